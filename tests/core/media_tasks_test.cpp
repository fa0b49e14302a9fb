// Media-list and save-picture tasks against the local service.
#include "main/media_tasks.h"

#include <gtest/gtest.h>

#include "api/files.h"
#include "media/paths.h"
#include "run_task.h"
#include "service_test.h"

namespace {

using namespace local_service;
namespace fs = std::filesystem;

class MediaTasks : public ServiceTest {
 protected:
  std::string url(const std::string& path) { return service.media_url(path); }
};

}  // namespace

TEST_F(MediaTasks, ListAnswersWithTheNumberDownloaded) {
  service.set_media("m/1.png", "one");
  service.set_media("m/3.png", "three");
  auto task = tasks::fetch_media_list_task({url("m/1.png"), url("m/2.png"), url("m/3.png")},
                                           [](std::uint64_t n) { return std::to_string(n) + " stored"; });
  EXPECT_EQ(run_task(std::move(task)), "2 stored");
  // Everything cached now: the next list downloads nothing.
  auto again = tasks::fetch_media_list_task({url("m/1.png"), url("m/3.png")}, [](std::uint64_t n) { return n; });
  EXPECT_EQ(run_task(std::move(again)), 0u);
  auto empty = tasks::fetch_media_list_task({}, [](std::uint64_t n) { return n; });
  EXPECT_EQ(run_task(std::move(empty)), 0u);
}

TEST_F(MediaTasks, SavePictureCopiesFromTheCacheOrSaysWhy) {
  service.set_media("j/box.jpg", "jpeg bytes");
  auto to = local.path() / "Quillmoor - Harbour.jpg";
  auto saved = tasks::save_picture_worker(url("j/box.jpg"), to);
  EXPECT_EQ(saved, (tasks::SavedPicture{tasks::SavedPicture::Kind::Saved, to.string()}));
  EXPECT_EQ(api::read_file(to), "jpeg bytes");
  // An existing file is replaced.
  service.set_media("j/other.jpg", "other");
  EXPECT_EQ(tasks::save_picture_worker(url("j/other.jpg"), to).kind, tasks::SavedPicture::Kind::Saved);
  EXPECT_EQ(api::read_file(to), "other");

  auto missing = tasks::save_picture_worker(url("j/none.jpg"), to);
  EXPECT_EQ(missing, (tasks::SavedPicture{tasks::SavedPicture::Kind::Failed, "The picture couldn't be downloaded."}));

  auto nowhere = tasks::save_picture_worker(url("j/box.jpg"), local.path() / "no" / "such" / "folder.jpg");
  EXPECT_EQ(nowhere.kind, tasks::SavedPicture::Kind::Failed);
  EXPECT_FALSE(nowhere.text.empty());
}

TEST_F(MediaTasks, ScreenshotModeSavesNothingWithoutADialog) {
  auto task = tasks::save_picture_task({"Quillmoor - Harbour.jpg", url("j/box.jpg"), true},
                                       [](tasks::SavedPicture s) { return s; });
  EXPECT_EQ(run_task(std::move(task)).kind, tasks::SavedPicture::Kind::Nothing);
  EXPECT_EQ(service.server().requests().size(), 0u);
}
