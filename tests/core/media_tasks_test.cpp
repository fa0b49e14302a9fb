// Media-list and save-picture tasks against the local service.
#include "main/media_tasks.h"

#include <gtest/gtest.h>

#include <fstream>

#include "api/files.h"
#include "media/paths.h"
#include "pictures.h"
#include "run_task.h"
#include "service_test.h"

namespace {

using namespace local_service;
namespace fs = std::filesystem;

// Gives each test a local service, and url() turns a path stored there into the full address that
// the tasks expect.
class MediaTasks : public ServiceTest {
 protected:
  std::string url(const std::string& path) { return service.media_url(path); }
};

}  // namespace

// m/2.png is never stored on the service, so two of three downloads succeed and the rest of the
// list isn't held up by the gap. The callback turns the count into the caller's message, which may
// be of any type, as the text and the plain number show.
TEST_F(MediaTasks, ListAnswersWithTheNumberDownloaded) {
  service.set_media("m/1.png", tiny_gif("one"));
  service.set_media("m/3.png", tiny_gif("three"));
  auto task = tasks::fetch_media_list_task({url("m/1.png"), url("m/2.png"), url("m/3.png")},
                                           [](std::uint64_t n) { return std::to_string(n) + " stored"; });
  EXPECT_EQ(run_task(std::move(task)), "2 stored");
  // Everything cached now: the next list downloads nothing.
  auto again = tasks::fetch_media_list_task({url("m/1.png"), url("m/3.png")}, [](std::uint64_t n) { return n; });
  EXPECT_EQ(run_task(std::move(again)), 0u);
  // An empty list must still answer, or a caller waiting for the message would wait for ever.
  auto empty = tasks::fetch_media_list_task({}, [](std::uint64_t n) { return n; });
  EXPECT_EQ(run_task(std::move(empty)), 0u);
}

// The text of the result depends on its kind: the target path after a save, a sentence for the
// person after a failure.
TEST_F(MediaTasks, SavePictureCopiesFromTheCacheOrSaysWhy) {
  service.set_media("j/box.jpg", tiny_gif("box"));
  auto to = local.path() / "Quillmoor - Harbour.jpg";
  auto saved = tasks::save_picture_worker(url("j/box.jpg"), to);
  EXPECT_EQ(saved, (tasks::SavedPicture{tasks::SavedPicture::Kind::Saved, to.string()}));
  EXPECT_EQ(api::read_file(to), tiny_gif("box"));
  // An existing file is replaced.
  service.set_media("j/other.jpg", tiny_gif("other"));
  EXPECT_EQ(tasks::save_picture_worker(url("j/other.jpg"), to).kind, tasks::SavedPicture::Kind::Saved);
  EXPECT_EQ(api::read_file(to), tiny_gif("other"));

  auto missing = tasks::save_picture_worker(url("j/none.jpg"), to);
  EXPECT_EQ(missing, (tasks::SavedPicture{tasks::SavedPicture::Kind::Failed, "The picture couldn't be downloaded."}));

  // This picture could be saved a moment ago, so the failure comes from the target, whose folders
  // don't exist. The test asks only for some text, not for fixed words.
  auto nowhere = tasks::save_picture_worker(url("j/box.jpg"), local.path() / "no" / "such" / "folder.jpg");
  EXPECT_EQ(nowhere.kind, tasks::SavedPicture::Kind::Failed);
  EXPECT_FALSE(nowhere.text.empty());
}

// The last value, true, turns screenshot mode on. The task must still answer, with Nothing, and
// must not ask the service for the picture.
TEST_F(MediaTasks, ScreenshotModeSavesNothingWithoutADialog) {
  auto task = tasks::save_picture_task({"Quillmoor - Harbour.jpg", url("j/box.jpg"), true},
                                       [](tasks::SavedPicture s) { return s; });
  EXPECT_EQ(run_task(std::move(task)).kind, tasks::SavedPicture::Kind::Nothing);
  EXPECT_EQ(service.server().requests().size(), 0u);
}

// Video previews: the bytes come straight from the address, the media cache
// untouched; any failure answers the key without bytes.
TEST_F(MediaTasks, BytesArriveUnderTheirKeyOrNotAtAll) {
  using Bytes = std::optional<std::vector<std::uint8_t>>;
  // Hands back the key along with the bytes, so the tests can see that a failure is still reported
  // under the key it was asked for.
  auto fetch = [&](const std::string& address) {
    return run_task(tasks::get_bytes_task("vid-1", address, [](std::string key, Bytes bytes) {
      return std::make_pair(std::move(key), std::move(bytes));
    }));
  };
  service.set_media("vi/vid-1/mqdefault.jpg", "preview");
  const auto got = fetch(url("vi/vid-1/mqdefault.jpg"));
  EXPECT_EQ(got.first, "vid-1");
  ASSERT_TRUE(got.second);
  EXPECT_EQ(std::string(got.second->begin(), got.second->end()), "preview");
  // No cache path at all is as good as a path without a file: both mean nothing was written.
  auto cached = media::path_for_url(url("vi/vid-1/mqdefault.jpg"));
  EXPECT_TRUE(!cached || !fs::exists(*cached)) << "the media cache is not written";

  struct Case {
    const char* what;
    std::string address;
  };
  // 10 MiB is 10 * 1024 * 1024 = 10485760 bytes, so this body is over the limit by a single byte.
  service.set_media("vi/big/mqdefault.jpg", std::string(10'485'761, 'x'));
  const Case failures[] = {
      {"missing on the service", url("vi/none/mqdefault.jpg")},
      {"over 10 MiB", url("vi/big/mqdefault.jpg")},
      {"no answer", "http://127.0.0.1:9/vi/vid-1/mqdefault.jpg"},
  };
  for (const Case& c : failures) {
    const auto r = fetch(c.address);
    EXPECT_EQ(r.first, "vid-1") << c.what;
    EXPECT_FALSE(r.second) << c.what;
  }
}

// The first setting sits in its own block so that it ends before the second one starts. The host
// given with a closing slash must not lead to a double slash before "vi".
TEST_F(MediaTasks, PreviewAddressesFollowTheHostSetting) {
  {
    ScopedEnv none{"TARNWICK_PREVIEW_HOST", std::nullopt};
    EXPECT_EQ(tasks::video_preview_url("abc"), "https://img.youtube.com/vi/abc/mqdefault.jpg");
  }
  ScopedEnv host{"TARNWICK_PREVIEW_HOST", "http://127.0.0.1:8080/"};
  EXPECT_EQ(tasks::video_preview_url("abc"), "http://127.0.0.1:8080/vi/abc/mqdefault.jpg");
}

// Screenshot runs never reach the network: the mirror's copy or nothing.
TEST_F(MediaTasks, InMirrorModeBytesComeFromTheMirror) {
  // The mirror repeats the path of an address without its host: /vi/vid-2/mqdefault.jpg on any
  // host is looked up as vi/vid-2/mqdefault.jpg below this folder.
  const fs::path mirror = local.path() / "mirror";
  fs::create_directories(mirror / "vi" / "vid-2");
  { std::ofstream(mirror / "vi" / "vid-2" / "mqdefault.jpg", std::ios::binary) << "mirrored"; }
  ScopedEnv media_root{"TARNWICK_MEDIA", mirror.string()};
  media::set_mirror_mode(true);
  auto on_mirror = tasks::get_bytes_worker("https://img.example/vi/vid-2/mqdefault.jpg");
  auto not_there = tasks::get_bytes_worker(url("vi/vid-1/mqdefault.jpg"));
  // Mirror mode outlives the test, so it is switched off before the first ASSERT. A failing ASSERT
  // leaves the function at once and would keep the mode on for the tests that follow.
  media::set_mirror_mode(false);
  ASSERT_TRUE(on_mirror);
  EXPECT_EQ(std::string(on_mirror->begin(), on_mirror->end()), "mirrored");
  EXPECT_FALSE(not_there);
  // The second address points at the local service, so a fall back to the network would show up
  // here as a request.
  EXPECT_EQ(service.server().requests().size(), 0u);
}
