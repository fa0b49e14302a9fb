// Media batches and pruning against the local service.
#include "media/fetch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "api/files.h"
#include "media/paths.h"
#include "service_test.h"

namespace {

using namespace local_service;
namespace fs = std::filesystem;

class MediaFetch : public ServiceTest {
 protected:
  std::string url(const std::string& path) { return service.media_url(path); }
  fs::path file(const std::string& path) { return media::path_for_url(url(path)).value(); }
  void put(const fs::path& p, const std::string& bytes = "x") {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::size_t media_requests() {
    std::size_t n = 0;
    for (const auto& r : server.requests())
      if (r.path.starts_with("/m/")) ++n;
    return n;
  }
};

TEST_F(MediaFetch, NothingMissingMeansNoRequest) {
  EXPECT_EQ(media::fetch_all({}), 0u);
  put(file("m/a.png"));
  put(file("m/b.png"));
  EXPECT_EQ(media::fetch_all({url("m/a.png"), url("m/b.png"), "https://foreign.test/m/c.png"}), 0u);
  EXPECT_EQ(media_requests(), 0u);
}

TEST_F(MediaFetch, ErrorStatusSkipsOneFile) {
  service.set_media("m/1.png", "one");
  service.set_media("m/3.png", "three");
  EXPECT_EQ(media::fetch_all({url("m/1.png"), url("m/2.png"), url("m/3.png")}), 2u);
  EXPECT_EQ(api::read_file(file("m/1.png")), "one");
  EXPECT_EQ(api::read_file(file("m/3.png")), "three");
  EXPECT_FALSE(fs::exists(file("m/2.png")));
  EXPECT_EQ(server.requests_to("/m/1.png").front().header("User-Agent"), "Tarnwick/1.2.0");
}

TEST_F(MediaFetch, NetworkDownStopsTheBatch) {
  std::string base;
  {
    Server gone;
    base = gone.origin();
  }
  ScopedEnv down("TARNWICK_API", base + "/api/v1/");
  std::vector<std::string> urls;
  for (int i = 0; i < 40; ++i) urls.push_back(base + "/m/" + std::to_string(i) + ".png");
  EXPECT_EQ(media::fetch_all(urls), 0u);
}

TEST_F(MediaFetch, CutAnswersStopAfterOneExchangePerWorker) {
  std::vector<std::string> urls;
  for (int i = 0; i < 12; ++i) {
    service.set_media("m/" + std::to_string(i) + ".png", "data");
    urls.push_back(url("m/" + std::to_string(i) + ".png"));
  }
  // Cut every answer short: a failure of the network, not of one file.
  server.fault("*", {.cut_after_bytes = 1});
  EXPECT_EQ(media::fetch_all(urls), 0u);
  EXPECT_LE(media_requests(), 4u);
}

TEST_F(MediaFetch, OversizeAnswerStopsAndWritesNothing) {
  service.set_media("m/huge.bin", std::string(70'000'000, 'z'));
  EXPECT_EQ(media::fetch_all({url("m/huge.bin")}), 0u);
  EXPECT_FALSE(fs::exists(file("m/huge.bin")));
  fs::path part = file("m/huge.bin");
  part += ".part";
  EXPECT_FALSE(fs::exists(part));
}

TEST_F(MediaFetch, PruneKeepsExactlyTheFilesInUse) {
  const fs::path root = media::dir().value();
  put(file("m/keep.png"));
  put(file("m/old.png"));
  put(file("m/deep/er/old.png"));
  fs::path partial = file("m/keep.png");
  partial += ".part";
  put(partial);
  put(root / "outside-scheme.txt");
  fs::create_directories(root / "empty");
  // A link inside the media folder, and what it points to outside it.
  TempDir elsewhere;
  put(elsewhere.path() / "target.png");
  fs::create_symlink(elsewhere.path() / "target.png", root / "m" / "link.png");
  fs::create_directory_symlink(elsewhere.path(), root / "m" / "linked-folder");

  media::prune({url("m/keep.png"), "https://foreign.test/m/old.png"});
  EXPECT_TRUE(fs::exists(file("m/keep.png")));
  EXPECT_FALSE(fs::exists(file("m/old.png")));
  EXPECT_FALSE(fs::exists(file("m/deep/er/old.png")));
  EXPECT_TRUE(fs::is_directory(root / "m" / "deep" / "er")) << "folders stay";
  EXPECT_FALSE(fs::exists(partial));
  EXPECT_FALSE(fs::exists(root / "outside-scheme.txt"));
  EXPECT_TRUE(fs::is_directory(root / "empty"));
  EXPECT_TRUE(fs::is_symlink(root / "m" / "link.png"));
  EXPECT_TRUE(fs::is_symlink(root / "m" / "linked-folder"));
  EXPECT_TRUE(fs::exists(elsewhere.path() / "target.png"));

  media::prune({});
  EXPECT_FALSE(fs::exists(file("m/keep.png")));
  EXPECT_TRUE(fs::is_directory(root / "m"));
  EXPECT_TRUE(fs::exists(elsewhere.path() / "target.png"));
}

TEST_F(MediaFetch, PartialFileIsPrunedAndTheFileFetchedAgain) {
  service.set_media("m/pic.png", "fresh");
  fs::path partial = file("m/pic.png");
  partial += ".part";
  put(partial, "half");
  EXPECT_TRUE(media::is_missing(url("m/pic.png")));
  media::prune({url("m/pic.png")});
  EXPECT_FALSE(fs::exists(partial));
  EXPECT_EQ(media::fetch(url("m/pic.png")), file("m/pic.png"));
  EXPECT_EQ(api::read_file(file("m/pic.png")), "fresh");
  EXPECT_FALSE(media::fetch(url("m/absent.png")));
  EXPECT_FALSE(media::fetch("https://foreign.test/m/pic.png"));
}

TEST_F(MediaFetch, GalleryPictures) {
  put(file("m/t.png"));
  put(file("m/f.png"));
  put(file("m/only-full.png"));
  EXPECT_EQ(media::local_if_cached(url("m/t.png"), url("m/f.png")),
            (media::CachedPicture{file("m/t.png"), file("m/f.png")}));
  EXPECT_EQ(media::local_if_cached(url("m/t.png"), url("m/missing.png")),
            (media::CachedPicture{file("m/t.png"), file("m/t.png")}));
  EXPECT_EQ(media::local_if_cached(url("m/t.png"), "https://foreign.test/f.png"),
            (media::CachedPicture{file("m/t.png"), file("m/t.png")}));
  EXPECT_FALSE(media::local_if_cached(url("m/missing.png"), url("m/only-full.png")));
}

TEST_F(MediaFetch, MirrorModeNeitherDownloadsNorPrunes) {
  service.set_media("m/a.png", "a");
  put(file("m/stale.png"));
  TempDir mirror;
  ScopedEnv root("TARNWICK_MEDIA", mirror.path().string());
  const fs::path stale = file("m/stale.png");
  media::set_mirror_mode(true);
  EXPECT_EQ(media::fetch_all({url("m/a.png")}), 0u);
  media::prune({});
  put(mirror.path() / "m" / "a.png");
  EXPECT_EQ(media::fetch(url("m/a.png")), mirror.path() / "m" / "a.png");
  media::set_mirror_mode(false);
  EXPECT_EQ(media_requests(), 0u);
  EXPECT_TRUE(fs::exists(stale));
}

TEST_F(MediaFetch, TwoBatchesAtOnceWriteWholeFiles) {
  std::vector<std::string> urls;
  for (int i = 0; i < 30; ++i) {
    const std::string path = "m/c/" + std::to_string(i) + ".bin";
    service.set_media(path, std::string(200'000, static_cast<char>('a' + i % 26)));
    urls.push_back(url(path));
  }
  std::uint64_t first = 0, second = 0;
  std::thread a([&] { first = media::fetch_all(urls); });
  std::thread b([&] { second = media::fetch_all(urls); });
  a.join();
  b.join();
  EXPECT_GE(first + second, 30u);
  for (int i = 0; i < 30; ++i) {
    auto bytes = api::read_file(file("m/c/" + std::to_string(i) + ".bin"));
    ASSERT_TRUE(bytes) << i;
    EXPECT_EQ(*bytes, std::string(200'000, static_cast<char>('a' + i % 26))) << i;
  }
}

}  // namespace
