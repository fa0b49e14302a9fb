// Media batches and pruning against the local service.
#include "media/fetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "api/files.h"
#include "media/document.h"
#include "media/paths.h"
#include "media/picture.h"
#include "pictures.h"
#include "service_test.h"

namespace {

using namespace local_service;
namespace fs = std::filesystem;

// Pairs the address of a served file with its place in the cache: url and file take the same
// relative path, so a test can name a file once and check both sides.
class MediaFetch : public ServiceTest {
 protected:
  std::string url(const std::string& path) { return service.media_url(path); }
  fs::path file(const std::string& path) { return media::path_for_url(url(path)).value(); }
  // Writes straight to disk, past the checks a download goes through, so even the one byte "x" can
  // stand in for a cached picture.
  void put(const fs::path& p, const std::string& bytes = "x") {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::size_t media_requests() {
    std::size_t n = 0;
    // Counts only requests under /m/, so any other traffic to the server does not disturb the
    // checks.
    for (const auto& r : server.requests())
      if (r.path.starts_with("/m/")) ++n;
    return n;
  }
};

TEST_F(MediaFetch, NothingMissingMeansNoRequest) {
  EXPECT_EQ(media::fetch_all({}), 0u);
  put(file("m/a.png"));
  put(file("m/b.png"));
  // The two cached files hold just "x", so being present is enough to be left alone. The address
  // on another host is not counted either.
  EXPECT_EQ(media::fetch_all({url("m/a.png"), url("m/b.png"), "https://foreign.test/m/c.png"}), 0u);
  EXPECT_EQ(media_requests(), 0u);
}

TEST_F(MediaFetch, ErrorStatusSkipsOneFile) {
  service.set_media("m/1.png", tiny_gif("one"));
  service.set_media("m/3.png", tiny_gif("three"));
  // Nothing is set for m/2.png, so it fails by status. The count of 2 and the third file on disk
  // show that the batch went on past it.
  EXPECT_EQ(media::fetch_all({url("m/1.png"), url("m/2.png"), url("m/3.png")}), 2u);
  EXPECT_EQ(api::read_file(file("m/1.png")), tiny_gif("one"));
  EXPECT_EQ(api::read_file(file("m/3.png")), tiny_gif("three"));
  EXPECT_FALSE(fs::exists(file("m/2.png")));
  EXPECT_EQ(server.requests_to("/m/1.png").front().header("User-Agent"), "Tarnwick/1.2.0");
}

TEST_F(MediaFetch, NetworkDownStopsTheBatch) {
  std::string base;
  {
    // A server is started only to obtain an origin, then destroyed, so that connections to that
    // origin find nobody listening.
    Server gone;
    base = gone.origin();
  }
  // The service address points at the dead origin as well, so the media addresses below share its
  // origin instead of looking foreign.
  ScopedEnv down("TARNWICK_API", base + "/api/v1/");
  std::vector<std::string> urls;
  for (int i = 0; i < 40; ++i) urls.push_back(base + "/m/" + std::to_string(i) + ".png");
  EXPECT_EQ(media::fetch_all(urls), 0u);
}

TEST_F(MediaFetch, CutAnswersStopAfterOneExchangePerWorker) {
  std::vector<std::string> urls;
  for (int i = 0; i < 12; ++i) {
    service.set_media("m/" + std::to_string(i) + ".png", tiny_gif("data"));
    urls.push_back(url("m/" + std::to_string(i) + ".png"));
  }
  // Cut every answer short: a failure of the network, not of one file.
  server.fault("*", {.cut_after_bytes = 1});
  EXPECT_EQ(media::fetch_all(urls), 0u);
  // The fault has no limit on its uses, so every exchange fails. Four requests for twelve files is
  // the ceiling: each worker must give up after its first cut answer instead of taking the next
  // file.
  EXPECT_LE(media_requests(), 4u);
}

TEST_F(MediaFetch, OversizeAnswerStopsAndWritesNothing) {
  service.set_media("m/huge.bin", std::string(70'000'000, 'z'));
  EXPECT_EQ(media::fetch_all({url("m/huge.bin")}), 0u);
  EXPECT_FALSE(fs::exists(file("m/huge.bin")));
  fs::path part = file("m/huge.bin");
  // Appends to the file name itself, giving huge.bin.part; the slash operator would add a path
  // component instead.
  part += ".part";
  EXPECT_FALSE(fs::exists(part));
}

// A file on disk is never fetched again: only a whole 2xx picture may
// become one, and the batch goes on past the other answers.
TEST_F(MediaFetch, OnlyAWholePictureIsKept) {
  const std::string gif = tiny_gif("kept");
  struct Case {
    const char* what;
    int status;
    std::string body;
  };
  // The first three rows come with status 200, so only a look at the body can refuse them. The
  // last has a whole picture, so only its status can.
  const Case refused[] = {
      {"an error page", 200, "<html><body>502 Bad Gateway</body></html>"},
      {"an empty answer", 200, ""},
      {"a picture cut short", 200, gif.substr(0, gif.size() - 3)},
      {"a picture with a status that is not 2xx", 302, gif},
  };
  std::vector<std::string> urls;
  for (std::size_t i = 0; i < std::size(refused); ++i) {
    const std::string path = "/m/bad/" + std::to_string(i) + ".jpg";
    // The capture holds its own copy of the case, so the handler does not depend on the loop.
    server.handle("GET", path, [c = refused[i]](const Request&) { return Response{c.status, {}, c.body}; });
    // Handlers are registered with a leading slash while url takes the path without one.
    urls.push_back(url(path.substr(1)));
  }
  service.set_media("m/good.gif", gif);
  urls.push_back(url("m/good.gif"));
  // The cache holds documents too: they are kept as they come.
  service.set_media("m/list.json", R"({"phases":[]})");
  urls.push_back(url("m/list.json"));
  // Six addresses go in and four are refused, which leaves the picture and the JSON document.
  EXPECT_EQ(media::fetch_all(urls), 2u);
  for (std::size_t i = 0; i < std::size(refused); ++i) {
    EXPECT_FALSE(fs::exists(file("m/bad/" + std::to_string(i) + ".jpg"))) << refused[i].what;
    fs::path part = file("m/bad/" + std::to_string(i) + ".jpg");
    part += ".part";
    EXPECT_FALSE(fs::exists(part)) << refused[i].what;
  }
  EXPECT_EQ(api::read_file(file("m/good.gif")), gif);
  EXPECT_EQ(api::read_file(file("m/list.json")), R"({"phases":[]})");
}

// A checklist document served wrong once is not kept, so the next batch asks
// for it again and keeps it once the service serves it right.
TEST_F(MediaFetch, OnlyAWholeJsonDocumentIsKept) {
  const std::string good = R"({"phases":[{"name":"Before start","items":[]}]})";
  // Far deeper than the limit tested below, so a reader that recursed without a bound could
  // exhaust its stack on it.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  // As deep as a checklist may nest, its outermost object counted, and one level more.
  const std::string deepest = "{\"phases\":[],\"x\":" + std::string(127, '[') + std::string(127, ']') + "}";
  // The object is one level, so 127 arrays inside it make 128 levels, which is accepted, and 128
  // arrays make 129, which is not.
  const std::string too_deep = "{\"phases\":[],\"x\":" + std::string(128, '[') + std::string(128, ']') + "}";
  // Each body breaks one rule: not JSON, empty, cut short, nested too deep, a raw NUL inside a
  // string, a byte order mark, text after the end, or a byte that is not valid UTF-8. The NUL case
  // passes its length of 18, since a plain literal would end at the NUL.
  const std::string refused[] = {
      "<html><body>Service unavailable</body></html>",
      "",
      good.substr(0, good.size() - 4),
      "{\"phases\":" + deep + "}",
      too_deep,
      std::string("{\"phases\":[\"a\0b\"]}", 18),
      "\xEF\xBB\xBF" + good,
      good + " trailing",
      "{\"phases\":[\"caf\xe9\"]}",
  };
  for (const std::string& body : refused) {
    // Some bodies run to hundreds of thousands of bytes, so only the start goes into the trace.
    SCOPED_TRACE(body.substr(0, 40));
    server.handle("GET", "/m/lists/a.json", [body](const Request&) { return Response{200, {}, body}; });
    EXPECT_EQ(media::fetch_all({url("m/lists/a.json")}), 0u);
    EXPECT_FALSE(fs::exists(file("m/lists/a.json")));
  }
  server.handle("GET", "/m/lists/a.json", [good](const Request&) { return Response{200, {}, good}; });
  EXPECT_EQ(media::fetch_all({url("m/lists/a.json")}), 1u);
  EXPECT_EQ(api::read_file(file("m/lists/a.json")), good);
  // Nine refused bodies and one good one make ten requests: every batch asked again, and none
  // asked twice.
  EXPECT_EQ(server.requests_to("/m/lists/a.json").size(), std::size(refused) + 1);
  service.set_media("m/lists/deepest.json", deepest);
  EXPECT_EQ(media::fetch_all({url("m/lists/deepest.json")}), 1u);
  EXPECT_EQ(api::read_file(file("m/lists/deepest.json")), deepest);
}

// The partial file is the cache's own: whatever stands under its name is
// replaced, never written through, and the checklist lands as a plain file.
TEST_F(MediaFetch, APartFileOfAnotherKindIsReplacedNotWrittenThrough) {
  const std::string list = R"({"phases":[{"name":"Before start","items":[]}]})";
  const std::string mine = "the user's own notes\n";
  const fs::path user_file = local.path() / "Documents" / "notes.txt";
  // Each case puts something different under the .part name before the download starts.
  struct Case {
    const char* what;
    std::function<void(const fs::path& part)> stand;
  };
  const Case cases[] = {
      {"a link to a file of the user's", [&](const fs::path& part) { fs::create_symlink(user_file, part); }},
      {"a link that leads nowhere",
       [&](const fs::path& part) { fs::create_symlink(part.parent_path() / "gone", part); }},
      {"a file left by a cut download", [&](const fs::path& part) { put(part, "half"); }},
  };
  service.set_media("m/lists/a.json", list);
  const fs::path checklist = file("m/lists/a.json");
  fs::path part = checklist;
  part += ".part";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every pass starts afresh. The user's file gets its text back, the folder must exist before a
    // link can be made in it, and the checklist has to go because a cached file would not be
    // fetched again.
    put(user_file, mine);
    fs::create_directories(part.parent_path());
    fs::remove(checklist);
    // Some systems do not let an ordinary user create links; that skips the test instead of
    // failing it.
    try {
      c.stand(part);
    } catch (const fs::filesystem_error& e) {
      GTEST_SKIP() << "links cannot be made here: " << e.what();
    }
    EXPECT_EQ(media::fetch_all({url("m/lists/a.json")}), 1u);
    // Opening the .part link for writing would have put the checklist into the user's notes.
    EXPECT_EQ(api::read_file(user_file), mine);
    // symlink_status does not follow links, so a checklist that was itself a link to a regular
    // file would fail here.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(checklist)));
    EXPECT_EQ(api::read_file(checklist), list);
    // A plain exists follows links and reports a dangling one as absent; this form would still see
    // it.
    EXPECT_FALSE(fs::exists(fs::symlink_status(part)));
  }
}

// A cached file that does not read as what it stands for goes, so that it is
// fetched again; nothing outside the media folder, and nothing of the mirror.
TEST_F(MediaFetch, DiscardDeletesOnlyFilesOfTheMediaFolder) {
  const fs::path bad = file("m/lists/b.json");
  put(bad, "{}");
  const fs::path outside = media::cache_dir().value() / "catalog.json";
  put(outside, "{}");
  // In mirror mode discard must leave even a file it would otherwise delete. The mode is switched
  // off again at once, because the later calls need deletion to be possible.
  media::set_mirror_mode(true);
  media::discard(bad, "is not a checklist document");
  media::set_mirror_mode(false);
  EXPECT_TRUE(fs::exists(bad));
  media::discard(outside, "is not a checklist document");
  // This path begins with the media folder but climbs out of it through "..", so comparing the
  // leading text alone would let the deletion through.
  media::discard(media::dir().value() / ".." / "catalog.json", "is not a checklist document");
  EXPECT_TRUE(fs::exists(outside));
  // A folder of the cache that is a link to one of the user's own: its files
  // stay, though their names lie inside the cache.
  const fs::path own = media::cache_dir().value() / "own-lists";
  put(own / "merrow.json", "{}");
  // The m folder already exists here because putting the first file created it.
  fs::create_directory_symlink(own, media::dir().value() / "m" / "linked");
  media::discard(file("m/linked/merrow.json"), "is not a checklist document");
  EXPECT_TRUE(fs::exists(own / "merrow.json"));
  // The same call that mirror mode held back now deletes the file, and the fetch below shows that
  // the address counts as missing again.
  media::discard(bad, "is not a checklist document");
  EXPECT_FALSE(fs::exists(bad));
  service.set_media("m/lists/b.json", R"({"phases":[]})");
  EXPECT_EQ(media::fetch_all({url("m/lists/b.json")}), 1u);
}

// Every picture the demo service serves is whole; cut short anywhere, none is.
TEST(WholePicture, TheDemoPicturesAndTheirCutCopies) {
  std::size_t seen = 0;
  for (const auto& e : fs::recursive_directory_iterator(TARNWICK_FIXTURES_DIR)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".jpg" && ext != ".png" && ext != ".gif" && ext != ".webp")) continue;
    const std::string bytes = api::read_file(e.path()).value();
    ++seen;
    EXPECT_TRUE(media::whole_picture(bytes)) << e.path();
    // Cuts range from nothing at all to just two bytes off the end, so a check that reads only the
    // header is not enough.
    for (std::size_t cut : {std::size_t{0}, std::size_t{10}, bytes.size() / 2, bytes.size() - 2})
      EXPECT_FALSE(media::whole_picture(std::string_view(bytes).substr(0, cut))) << e.path() << " cut at " << cut;
  }
  // Guards against a wrong or empty fixtures folder, where the loop would check nothing and still
  // pass.
  EXPECT_GT(seen, 200u);
  EXPECT_TRUE(media::whole_picture(tiny_gif()));
  // A correct signature with nothing after it is not a whole picture.
  EXPECT_FALSE(media::whole_picture("GIF89a"));
  EXPECT_FALSE(media::whole_picture("{\"error\":\"not found\"}"));
}

// Builds pairs of made-up addresses and paths, "u0" with "f0" and so on. They are never opened,
// because the tests pass their own download function.
media::Missing fake_list(std::size_t n) {
  media::Missing out;
  for (std::size_t i = 0; i < n; ++i) out.emplace_back("u" + std::to_string(i), "f" + std::to_string(i));
  return out;
}

std::thread start_thread(std::function<void()> body) { return std::thread(std::move(body)); }

// A download that throws ends its thread, not the program; the files the
// other threads stored still count.
TEST(DownloadAll, AThrowingDownloadEndsOnlyItsThread) {
  // Atomic because the download function runs on several threads at once.
  std::atomic<int> calls{0};
  const auto one = [&](const std::string& url, const fs::path&) {
    ++calls;
    if (url == "u0") throw std::runtime_error("broken");
    return media::Download::Downloaded;
  };
  // Only u0 fails, so 11 of 12 files count. Twelve calls show that the remaining threads took over
  // the rest of the list and that the failed file was not tried again.
  EXPECT_EQ(media::download_all(fake_list(12), one, start_thread), 11u);
  EXPECT_EQ(calls.load(), 12);
}

// A thread that cannot start stops the batch whatever the cause, but what
// the running ones stored is the answer.
TEST(DownloadAll, AThreadThatCannotStartStillCountsTheStoredFiles) {
  // The last refusal throws an int, which no handler for std::exception would catch.
  const std::function<void()> refusals[] = {
      [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); },
      [] { throw std::bad_alloc(); },
      [] { throw std::runtime_error("no room for a stack"); },
      [] { throw 7; },
  };
  for (const auto& refuse : refusals) {
    std::atomic<std::uint64_t> stored{0};
    const auto one = [&](const std::string&, const fs::path&) {
      ++stored;
      return media::Download::Downloaded;
    };
    int started = 0;
    const media::StartThread start = [&](std::function<void()> body) {
      // The first two threads start normally and the third attempt is refused. Waiting for two
      // stored files first makes the lower bound below hold on a slow machine too.
      if (started++ < 2) return std::thread(std::move(body));
      while (stored.load() < 2) std::this_thread::yield();  // the first two have stored files
      refuse();
      // Never reached, since each refusal throws, but the lambda needs a thread to return on this
      // path.
      return std::thread();
    };
    const std::uint64_t got = media::download_all(fake_list(1000), one, start);
    EXPECT_GE(got, 2u);
    // The two counts agree only if download_all waits for the running threads before it answers;
    // otherwise they could go on storing files after the total was taken.
    EXPECT_EQ(got, stored.load());
    EXPECT_EQ(started, 3) << "no thread is started after a refusal";
  }
}

TEST_F(MediaFetch, PruneKeepsExactlyTheFilesInUse) {
  const fs::path root = media::dir().value();
  put(file("m/keep.png"));
  put(file("m/old.png"));
  put(file("m/deep/er/old.png"));
  fs::path partial = file("m/keep.png");
  partial += ".part";
  put(partial);
  // A file under the media folder but outside m/, which no address in the list stands for.
  put(root / "outside-scheme.txt");
  fs::create_directories(root / "empty");
  // A link inside the media folder, and what it points to outside it.
  TempDir elsewhere;
  put(elsewhere.path() / "target.png");
  fs::create_symlink(elsewhere.path() / "target.png", root / "m" / "link.png");
  // If prune descended through this link, it would find target.png unlisted and delete a file
  // outside the cache.
  fs::create_directory_symlink(elsewhere.path(), root / "m" / "linked-folder");

  // The foreign address has the same path as m/old.png but another host, so it must not protect
  // that file.
  media::prune({url("m/keep.png"), "https://foreign.test/m/old.png"});
  EXPECT_TRUE(fs::exists(file("m/keep.png")));
  EXPECT_FALSE(fs::exists(file("m/old.png")));
  EXPECT_FALSE(fs::exists(file("m/deep/er/old.png")));
  EXPECT_TRUE(fs::is_directory(root / "m" / "deep" / "er")) << "folders stay";
  // The partial file goes although the picture it belongs to is in use.
  EXPECT_FALSE(fs::exists(partial));
  EXPECT_FALSE(fs::exists(root / "outside-scheme.txt"));
  EXPECT_TRUE(fs::is_directory(root / "empty"));
  EXPECT_TRUE(fs::is_symlink(root / "m" / "link.png"));
  EXPECT_TRUE(fs::is_symlink(root / "m" / "linked-folder"));
  EXPECT_TRUE(fs::exists(elsewhere.path() / "target.png"));

  // An empty list means that nothing is in use, so the last picture goes too; it is not taken as a
  // request to do nothing.
  media::prune({});
  EXPECT_FALSE(fs::exists(file("m/keep.png")));
  EXPECT_TRUE(fs::is_directory(root / "m"));
  EXPECT_TRUE(fs::exists(elsewhere.path() / "target.png"));
}

TEST_F(MediaFetch, PartialFileIsPrunedAndTheFileFetchedAgain) {
  service.set_media("m/pic.png", tiny_gif("fresh"));
  fs::path partial = file("m/pic.png");
  partial += ".part";
  put(partial, "half");
  // A .part file does not count as the picture, so the address is still missing.
  EXPECT_TRUE(media::is_missing(url("m/pic.png")));
  media::prune({url("m/pic.png")});
  EXPECT_FALSE(fs::exists(partial));
  EXPECT_EQ(media::fetch(url("m/pic.png")), file("m/pic.png"));
  EXPECT_EQ(api::read_file(file("m/pic.png")), tiny_gif("fresh"));
  // An error status and a foreign address both give an empty result instead of a path.
  EXPECT_FALSE(media::fetch(url("m/absent.png")));
  EXPECT_FALSE(media::fetch("https://foreign.test/m/pic.png"));
}

TEST_F(MediaFetch, GalleryPictures) {
  put(file("m/t.png"));
  put(file("m/f.png"));
  put(file("m/only-full.png"));
  EXPECT_EQ(media::local_if_cached(url("m/t.png"), url("m/f.png")),
            (media::CachedPicture{file("m/t.png"), file("m/f.png")}));
  // When the second picture is not cached, or is not the service's own, the first fills both
  // places.
  EXPECT_EQ(media::local_if_cached(url("m/t.png"), url("m/missing.png")),
            (media::CachedPicture{file("m/t.png"), file("m/t.png")}));
  EXPECT_EQ(media::local_if_cached(url("m/t.png"), "https://foreign.test/f.png"),
            (media::CachedPicture{file("m/t.png"), file("m/t.png")}));
  // There is no fallback the other way: without the first picture the result is empty, even though
  // the second is on disk.
  EXPECT_FALSE(media::local_if_cached(url("m/missing.png"), url("m/only-full.png")));
}

TEST_F(MediaFetch, MirrorModeNeitherDownloadsNorPrunes) {
  service.set_media("m/a.png", tiny_gif("a"));
  put(file("m/stale.png"));
  TempDir mirror;
  ScopedEnv root("TARNWICK_MEDIA", mirror.path().string());
  // Worked out before mirror mode is on, so it names the file in the cache and not one in the
  // mirror folder.
  const fs::path stale = file("m/stale.png");
  media::set_mirror_mode(true);
  // The service does have this picture, so the count of 0 comes from the mode and not from a
  // failed download.
  EXPECT_EQ(media::fetch_all({url("m/a.png")}), 0u);
  media::prune({});
  put(mirror.path() / "m" / "a.png");
  // With the file placed in the mirror by hand, fetch answers with its path there and sends no
  // request.
  EXPECT_EQ(media::fetch(url("m/a.png")), mirror.path() / "m" / "a.png");
  media::set_mirror_mode(false);
  EXPECT_EQ(media_requests(), 0u);
  EXPECT_TRUE(fs::exists(stale));
}

TEST_F(MediaFetch, TwoBatchesAtOnceWriteWholeFiles) {
  std::vector<std::string> urls;
  for (int i = 0; i < 30; ++i) {
    const std::string path = "m/c/" + std::to_string(i) + ".bin";
    // Large bodies give the two batches time to overlap on the same file. The fill letter changes
    // with the index, so neighbouring files differ; only those 26 apart, such as 0 and 26, are
    // alike.
    service.set_media(path, tiny_gif(std::string(200'000, static_cast<char>('a' + i % 26))));
    urls.push_back(url(path));
  }
  // Each total is written by one thread and read only after both joins, so neither needs to be
  // atomic.
  std::uint64_t first = 0, second = 0;
  std::thread a([&] { first = media::fetch_all(urls); });
  std::thread b([&] { second = media::fetch_all(urls); });
  a.join();
  b.join();
  // Both batches may store the same file and count it, so the sum can exceed 30, but every file
  // must have been stored at least once.
  EXPECT_GE(first + second, 30u);
  for (int i = 0; i < 30; ++i) {
    auto bytes = api::read_file(file("m/c/" + std::to_string(i) + ".bin"));
    // Stops before the dereference below if the file could not be read.
    ASSERT_TRUE(bytes) << i;
    EXPECT_EQ(*bytes, tiny_gif(std::string(200'000, static_cast<char>('a' + i % 26)))) << i;
  }
}

}  // namespace
