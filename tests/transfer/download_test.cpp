// Downloads and installs over real HTTP against the local service.
#include <gtest/gtest.h>

#include "transfer/faults.h"
#include "transfer/scan.h"
#include "transfer/service_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using fixtures::kTop;
using transfer::outcome_text;

// gtest builds a new object for each test, so the service, the folders and the request start
// afresh every time.
class Transfer : public ::testing::Test, public fixtures::ServiceFixture {};

TEST_F(Transfer, FullInstallIntoAnEmptyCommunityFolder) {
  std::string archive = publish("1.0.0");
  auto s = transfer::start(request);
  EXPECT_EQ(outcome_text(finish(s)), "Installed");
  EXPECT_TRUE(s.finished);
  EXPECT_TRUE(fixtures::holds_addon(community, kTop, "1.0.0"));
  // The .part file must be gone: the finished archive is the one thing left in the cache.
  EXPECT_EQ(fixtures::tree(cache_folder()), std::vector<std::string>{file_name("1.0.0")});
  EXPECT_EQ(fixtures::sha256(fixtures::read(cache_folder() / file_name("1.0.0"))), fixtures::sha256(archive));
  auto downloads = service.server().requests_to(file_path("1.0.0"));
  ASSERT_EQ(downloads.size(), 1u);
  EXPECT_EQ(downloads[0].header("Range"), std::nullopt);
  EXPECT_EQ(downloads[0].header("User-Agent"), "Tarnwick/1.2.0");
  // The token goes to the service's API, as checked below, and must not travel with the request
  // for the file itself.
  EXPECT_EQ(downloads[0].header("X-QM-Token"), std::nullopt);
  auto asks = service.server().requests_to("/api/v1/downloads/vantor/fs2020");
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].method, "POST");
  EXPECT_EQ(asks[0].header("X-QM-Token"), service.valid_token());

  // The archive still in the cache: no new download, straight to the checks.
  service.server().clear_requests();
  // The request log was just cleared, so an empty list below speaks for this run alone.
  auto again = transfer::start(request);
  std::set<std::string> phases;
  EXPECT_EQ(
      outcome_text(finish(again, [&](transfer::Job& j) { phases.insert(std::string(transfer::phase_text(j.phase))); })),
      "Installed");
  EXPECT_TRUE(service.server().requests_to(file_path("1.0.0")).empty());
  EXPECT_FALSE(phases.count("Downloading"));
}

TEST_F(Transfer, PausedDownloadResumesExactlyWhereItStopped) {
  // Big enough to pause half-way; stored so the bytes are what they are.
  std::string archive = publish("1.0.0", 6, 1 << 20);
  // 2 << 20 is 2,097,152 bytes. The server stalls at that same count, so no further bytes arrive
  // while the pause takes effect and the size of the partial file can be checked exactly.
  constexpr std::uint64_t kPauseAt = 2 << 20;
  local_service::Fault slow;
  slow.stall_after_bytes = kPauseAt;
  slow.stall = 3000ms;
  // One stall only, so the resumed request runs at full speed.
  slow.times = 1;
  service.server().fault(file_path("1.0.0"), slow);

  auto first = transfer::start(request);
  bool asked = false;
  auto o = finish(first, [&](transfer::Job& j) {
    // The callback runs again and again; asked makes it set the pause once.
    if (!asked && j.done >= kPauseAt) {
      j.control = transfer::kPause;
      asked = true;
    }
  });
  EXPECT_EQ(outcome_text(o), "Paused");
  fs::path part = cache_folder() / (file_name("1.0.0") + ".part");
  std::uint64_t kept = fs::file_size(part);
  EXPECT_EQ(kept, kPauseAt);
  // Resuming appends to this file, so it must be an exact prefix of the archive.
  EXPECT_EQ(fixtures::read(part), archive.substr(0, kept));
  EXPECT_TRUE(fs::is_empty(community));

  // The pair hands the first job's done and total to the new one as its starting figures.
  auto second = transfer::start(request, std::pair{first.job->done.load(), first.job->total.load()});
  EXPECT_EQ(second.job->done.load(), kept);  // progress does not fall back on screen
  EXPECT_EQ(outcome_text(finish(second)), "Installed");
  // "-" marks a request without a Range header. The second asks for "bytes=2097152-", the first
  // byte not yet on disk.
  EXPECT_EQ(ranges(), (std::vector<std::string>{"-", "bytes=" + std::to_string(kept) + "-"}));
  EXPECT_EQ(fixtures::sha256(fixtures::read(cache_folder() / file_name("1.0.0"))), fixtures::sha256(archive));
  EXPECT_TRUE(fixtures::holds_addon(community, kTop, "1.0.0", 6, 1 << 20));
}

TEST_F(Transfer, ServerThatIgnoresTheRangeRestartsTheFileCleanly) {
  std::string archive = publish("1.0.0", 4, 300000);
  fs::create_directories(cache_folder());
  // Planted by hand as if an earlier run had stopped after 100,000 bytes.
  fixtures::write(cache_folder() / (file_name("1.0.0") + ".part"), archive.substr(0, 100000));
  local_service::Fault whole;
  // The server answers the range request with the whole file. Appending that to the 100,000 bytes
  // on disk would spoil the archive, so the file must be written again from byte 0; the hash below
  // proves it.
  whole.ignore_range = true;
  service.server().fault(file_path("1.0.0"), whole);
  auto s = transfer::start(request);
  EXPECT_EQ(outcome_text(finish(s)), "Installed");
  // A single request: the full answer is used as it comes, not thrown away and asked for again.
  EXPECT_EQ(ranges(), std::vector<std::string>{"bytes=100000-"});
  EXPECT_EQ(fixtures::sha256(fixtures::read(cache_folder() / file_name("1.0.0"))), fixtures::sha256(archive));
}

TEST_F(Transfer, CutConnectionResumesWithARange) {
  std::string archive = publish("1.0.0", 4, 300000);
  local_service::Fault cut;
  cut.cut_after_bytes = 500000;
  // The fault hits the first request alone, so the retry inside the same job can finish. Nobody
  // calls start a second time here.
  cut.times = 1;
  service.server().fault(file_path("1.0.0"), cut);
  auto s = transfer::start(request);
  EXPECT_EQ(outcome_text(finish(s)), "Installed");
  auto r = ranges();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0], "-");
  // The cut came after 500,000 bytes, and the range starts there: nothing received is fetched
  // twice.
  EXPECT_EQ(r[1], "bytes=500000-");
  EXPECT_EQ(fixtures::sha256(fixtures::read(cache_folder() / file_name("1.0.0"))), fixtures::sha256(archive));
}

TEST_F(Transfer, ExpiredAddressAsksForANewLink) {
  publish("1.0.0");
  local_service::Fault gone;
  // A 404 on the file address is taken as a link that has run out, not as a final failure.
  gone.status = 404;
  gone.body = "";
  gone.times = 1;
  service.server().fault(file_path("1.0.0"), gone);
  auto s = transfer::start(request);
  EXPECT_EQ(outcome_text(finish(s)), "Installed");
  // One request for the first link, one more after the 404.
  EXPECT_EQ(service.server().requests_to("/api/v1/downloads/vantor/fs2020").size(), 2u);
}

TEST_F(Transfer, OversizedPartialFileStartsOver) {
  std::string archive = publish("1.0.0");
  fs::create_directories(cache_folder());
  // A partial file longer than the archive can't be a prefix of it, so there is nothing to resume
  // from.
  fixtures::write(cache_folder() / (file_name("1.0.0") + ".part"), archive + "trailing garbage");
  // A finished archive is reused only if its size matches the link's, so this one must not go
  // straight to the checks.
  fixtures::write(cache_folder() / file_name("1.0.0"), "an old archive of the wrong size");
  auto s = transfer::start(request);
  EXPECT_EQ(outcome_text(finish(s)), "Installed");
  EXPECT_EQ(ranges(), std::vector<std::string>{"-"});
}

TEST_F(Transfer, AccountAndServiceRefusals) {
  publish("1.0.0");
  // The account is valid but owns nothing, which has an outcome of its own and not a Failed text.
  service.set_me(R"({"email":"p@example.com","owned":[],"emails":[],"notices":false,"devices":[]})");
  auto s = transfer::start(request);
  EXPECT_EQ(outcome_text(finish(s)), "NotOwned");

  // The last argument overwrites the value already set. The new token counts for the next start
  // although request is unchanged.
  setenv("TARNWICK_TOKEN", "not-a-token", 1);
  auto expired = transfer::start(request);
  EXPECT_EQ(outcome_text(finish(expired)), "Failed(\"Your session has expired. Sign in again to download.\")");

  // Nothing is expected to listen on port 1 of the loopback address, so the connection is refused
  // at once. The bad token is still set, but with no answer from the service the network error is
  // what gets reported.
  setenv("TARNWICK_API", "http://127.0.0.1:1/api/v1/", 1);
  auto offline = transfer::start(request);
  // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
  // text is left open.
  EXPECT_EQ(outcome_text(finish(offline)).rfind("Failed(\"Can't reach ", 0), 0u);
}

TEST_F(Transfer, WrongSizeOrDamagedArchiveLeavesTheOldAddOn) {
  fixtures::install_folder(community, kTop, "1.0.0");
  std::string good = publish("1.1.0");
  // The link promises more bytes than the file has.
  service.server().handle("POST", "/api/v1/downloads/vantor/fs2020", [&](const local_service::Request&) {
    // The link claims 1000 bytes more than the server will send, so the transfer ends short of the
    // promised size.
    return local_service::Response::json(R"({"version":"1.1.0","filename":"vantor-1.1.0.zip","size":)" +
                                         std::to_string(good.size() + 1000) + R"(,"url":")" +
                                         service.server().url(file_path("1.1.0")) + "\"}");
  });
  auto s = transfer::start(request);
  EXPECT_EQ(outcome_text(finish(s)), "Failed(\"The download is incomplete. Try again.\")");
  EXPECT_TRUE(fixtures::holds_addon(community, kTop, "1.0.0"));
  EXPECT_EQ(fixtures::tree(community).front(), kTop);

  // Right size, damaged bytes.
  std::string bad = good;
  // Flips one bit in the middle: the length stays right, so the size check passes and the damage
  // has to be found later.
  bad[bad.size() / 2] ^= 0x20;
  service.add_download("vantor", "fs2020", "1.1.0", "vantor-1.1.0.zip", bad);
  // Registered again for the same path, now with the true size. The lambda holds bad by reference,
  // so bad must outlive the requests below.
  service.server().handle("POST", "/api/v1/downloads/vantor/fs2020", [&](const local_service::Request&) {
    return local_service::Response::json(R"({"version":"1.1.0","filename":"vantor-1.1.0.zip","size":)" +
                                         std::to_string(bad.size()) + R"(,"url":")" +
                                         service.server().url(file_path("1.1.0")) + "\"}");
  });
  auto damaged = transfer::start(request);
  // Which check notices the flipped bit depends on what lies in the middle of the archive, so just
  // the kind of outcome is compared.
  EXPECT_EQ(outcome_text(finish(damaged)).rfind("Failed(\"", 0), 0u);
  EXPECT_TRUE(fixtures::holds_addon(community, kTop, "1.0.0"));
  // The add-on's own tree plus 1 for its top folder: any staging or backup folder left behind
  // would raise the count.
  EXPECT_EQ(fixtures::tree(community).size(), fixtures::tree(community / kTop).size() + 1);
  // An archive of the right size in the cache would be reused without a download, so leaving the
  // damaged one there would make the next try fail as well.
  EXPECT_FALSE(fs::exists(cache_folder() / "vantor-1.1.0.zip"));
}

TEST_F(Transfer, CancelDeletesThePartialFilePauseWhileWaitingKeepsIt) {
  std::string archive = publish("1.0.0", 4, 1 << 20);
  local_service::Fault slow;
  // The stall after 1 MiB holds the job in mid-download, so the cancel can't come too late.
  slow.stall_after_bytes = 1 << 20;
  slow.stall = 2000ms;
  slow.times = 1;
  service.server().fault(file_path("1.0.0"), slow);
  auto s = transfer::start(request);
  bool asked = false;
  EXPECT_EQ(outcome_text(finish(s,
                                [&](transfer::Job& j) {
                                  if (!asked && j.done >= (1u << 20)) {
                                    j.control = transfer::kCancel;
                                    asked = true;
                                  }
                                })),
            "Canceled");
  // A pause would have kept this file; a cancel removes it.
  EXPECT_FALSE(fs::exists(cache_folder() / (file_name("1.0.0") + ".part")));

  // A cut connection makes the job wait before the next attempt; a pause
  // there ends it at once with the partial file kept.
  transfer::retry_wait_unit_ms = 5000;
  local_service::Fault cut;
  cut.cut_after_bytes = 300000;
  cut.times = 1;
  service.server().fault(file_path("1.0.0"), cut);
  auto waiting = transfer::start(request);
  auto t0 = std::chrono::steady_clock::now();
  bool paused = false;
  auto o = finish(waiting, [&](transfer::Job& j) {
    if (!paused && j.done >= 300000) {
      // Gives the job time to notice the cut and enter its wait. Without it the pause could land
      // while the download is still being read, which is another path.
      std::this_thread::sleep_for(300ms);
      j.control = transfer::kPause;
      paused = true;
    }
  });
  EXPECT_EQ(outcome_text(o), "Paused");
  // The first wait is one unit, 5 seconds here. Ending in under 4 shows that the pause broke into
  // the wait and did not sit it out.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 4s);
  EXPECT_EQ(fs::file_size(cache_folder() / (file_name("1.0.0") + ".part")), 300000u);
}

TEST(LinkRecord, AllFourKeysOfTheRightType) {
  // The fifth key, "x", is ignored, so the service can add keys without breaking the reader.
  EXPECT_TRUE(transfer::read_link(R"({"version":"1.0.0","filename":"a.zip","size":10,"url":"http://x/a","x":1})"));
  // The size must be a whole number, not negative, and not a number in quotes. A missing key, a
  // version that isn't a string, JSON that isn't an object and text that isn't JSON are refused as
  // well.
  for (const char* bad : {R"({"version":"1.0.0","filename":"a.zip","size":-1,"url":"u"})",
                          R"({"version":"1.0.0","filename":"a.zip","size":1.5,"url":"u"})",
                          R"({"version":"1.0.0","filename":"a.zip","size":"10","url":"u"})",
                          R"({"version":"1.0.0","filename":"a.zip","url":"u"})",
                          R"({"version":1,"filename":"a","size":1,"url":"u"})", "[]", "nope"})
    EXPECT_FALSE(transfer::read_link(bad)) << bad;
}

TEST(CachePaths, NamesAreSanitised) {
  transfer::Request r{"van tor", "fs/2024", {}, {}, std::nullopt, Simulator::fs2024};
  struct Case {
    std::string filename, archive;
  };
  // Each character outside the permitted set becomes one underscore: the accented letter is two
  // bytes in UTF-8 but gives a single "_". With its slash replaced, "../.." is one plain name and
  // can't climb. A name of dots alone, or an empty one, falls back to download.zip.
  const Case cases[] = {{"A b.zip", "A_b.zip"},
                        {"../..", ".._.."},
                        {"...", "download.zip"},
                        {"", "download.zip"},
                        {"caf\xC3\xA9.zip", "caf_.zip"}};
  for (const auto& c : cases) {
    auto p = transfer::cache_paths("/c", r, c.filename);
    // In the folder name the space and the slash are dropped, not replaced: "van tor" and
    // "fs/2024" give vantor-fs2024.
    EXPECT_EQ(p.folder, std::filesystem::path("/c/downloads/vantor-fs2024"));
    EXPECT_EQ(p.archive.filename().string(), c.archive) << c.filename;
    EXPECT_EQ(p.part.filename().string(), c.archive + ".part");
  }
}

}  // namespace

namespace {

class Retries : public ::testing::Test, public fixtures::ServiceFixture {};

TEST_F(Retries, SixFailuresInARowAreSurvivedTheSeventhGivesUp) {
  std::string archive = publish("1.0.0");
  local_service::Fault broken;
  broken.status = 503;
  broken.body = "busy";
  broken.times = 6;
  service.server().fault(file_path("1.0.0"), broken);
  auto s = transfer::start(request);
  EXPECT_EQ(transfer::outcome_text(finish(s)), "Installed");
  // Six answers of 503 and then the one that succeeds.
  EXPECT_EQ(ranges().size(), 7u);

  // The cached archive has to go, or the second half would install from it and never meet the
  // fault.
  fs::remove_all(cache_folder());
  fs::remove_all(community / fixtures::kTop);
  service.server().clear_requests();
  broken.times = 7;
  service.server().fault(file_path("1.0.0"), broken);
  auto t0 = std::chrono::steady_clock::now();
  auto gives_up = transfer::start(request);
  EXPECT_EQ(transfer::outcome_text(finish(gives_up)),
            "Failed(\"The download keeps failing. Check your connection, then try again: it will resume where it "
            "stopped.\")");
  // The seventh failure in a row is final: no eighth request follows.
  EXPECT_EQ(ranges().size(), 7u);
  // Waits of 1 + 2 + ... + 6 units before the 2nd to 7th request.
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(21 * transfer::retry_wait_unit_ms));
  EXPECT_TRUE(fs::is_empty(community));
}

}  // namespace

namespace {

class OverHttp : public ::testing::Test, public fixtures::ServiceFixture {
 protected:
  // The fault hook is shared by the whole process. Clearing it here, not at the end of a test,
  // also covers a test that stops at a failed assertion.
  void TearDown() override { transfer::faults::set({}); }
  // Lists the top level only, where a staging or backup folder left behind would show up by name.
  std::vector<std::string> community_names() {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(community)) out.push_back(e.path().filename().string());
    return out;
  }
};

TEST_F(OverHttp, UpdateThatFailsHalfWayPutsTheOldVersionBack) {
  fixtures::install_folder(community, fixtures::kTop, "1.0.0");
  publish("1.1.0");
  // The hook is called with the name of a step. An error makes that step fail, and an empty
  // error_code lets it go on, so "swap-in" alone is hit.
  transfer::faults::set([](std::string_view p) {
    return p == "swap-in" ? std::make_error_code(std::errc::permission_denied) : std::error_code{};
  });
  auto s = transfer::start(request);
  std::string o = transfer::outcome_text(finish(s));
  EXPECT_EQ(o.rfind("Failed(\"Can't install into ", 0), 0u) << o;
  EXPECT_TRUE(fixtures::holds_addon(community, fixtures::kTop, "1.0.0"));
  // The old version is back under its own name, with nothing of the failed update beside it.
  EXPECT_EQ(community_names(), std::vector<std::string>{fixtures::kTop});
}

TEST_F(OverHttp, ArchiveThatClimbsOutIsRefusedAndNothingLandsOutside) {
  auto entries = fixtures::addon_entries(fixtures::kTop, "1.0.0");
  // Added to a complete, valid add-on, so the paths are the sole reason for a refusal. From the
  // top folder, one ".." leads to the community folder and two lead to the directory above it;
  // both places are checked below.
  entries.push_back({std::string(fixtures::kTop) + "/../../outside.txt", "escaped"});
  entries.push_back({std::string(fixtures::kTop) + "/../sibling.txt", "escaped"});
  service.add_download("vantor", "fs2020", "1.0.0", "evil.zip", fixtures::zip_bytes(dir, entries));
  auto s = transfer::start(request);
  EXPECT_EQ(transfer::outcome_text(finish(s)), "Failed(\"This archive is unsafe: Tarnwick won't install it.\")");
  EXPECT_TRUE(fs::is_empty(community));
  EXPECT_FALSE(fs::exists(dir / "outside.txt"));
  EXPECT_FALSE(fs::exists(community / "sibling.txt"));
  // The refused archive is deleted from the cache, so a later try has to download again.
  EXPECT_FALSE(fs::exists(cache_folder() / "evil.zip"));
}

}  // namespace
