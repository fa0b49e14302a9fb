/*
 * Runs seven picture-blurring tasks on real files and checks what each one answers. kinds() is the
 * table the tests loop over: an entry starts one task on a path and holds what to expect for a
 * 48x24 picture. The callbacks handed to the tasks turn their differing results into one Answer,
 * so the same loop can check them all, and drive() polls a future until that Answer comes. The
 * fixture writes the picture before each test and removes its folder afterwards.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <variant>

#include "main/blur_tasks.h"
#include "ui/render/image_codec.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Polls a task the way the executor does, again after every wake-up; the
// wake-up state outlives the call, since a worker may wake after the answer.
template <class M>
std::optional<M> drive(tasks::Future<M> future) {
  struct Wake {
    std::mutex m;
    std::condition_variable cv;
    bool woken = false;
  };
  auto wake = std::make_shared<Wake>();
  // One deadline for the whole call, not for each wait, so a task that keeps waking without an
  // answer cannot stretch it.
  const auto until = std::chrono::steady_clock::now() + 10s;
  for (;;) {
    auto p = future.poll([wake] {
      std::lock_guard g(wake->m);
      wake->woken = true;
      wake->cv.notify_all();
    });
    if (auto* value = std::get_if<M>(&p)) return std::move(*value);
    // An abandoned task gives nullopt, and so does running out of time below; the callers'
    // has_value() checks fail on both.
    if (std::holds_alternative<tasks::Abandoned>(p)) return std::nullopt;
    std::unique_lock lock(wake->m);
    // The flag is read under the mutex, so a wake-up that lands between the poll and this wait is
    // not lost: woken is already true and the wait returns at once.
    if (!wake->cv.wait_until(lock, until, [&] { return wake->woken; })) return std::nullopt;
    // Cleared before the next poll; clearing it after would wipe out the wake-up that poll asked
    // for.
    wake->woken = false;
  }
}

// What an answer carried, whichever task made it.
struct Answer {
  std::optional<ui::Size> picture_size;  // of the shrunk picture
  std::optional<ui::Size> source_size;   // only the answers with a whole BlurredPicture
  std::string key;
  std::uint64_t index = 0;
};

// Works only on an image whose source is raw RGBA; std::get throws for another kind of source.
ui::Size size_of(const ui::ImageHandle& image) {
  const auto& rgba = std::get<ui::ImageHandle::Rgba>(*image.source());
  return {static_cast<float>(rgba.width), static_cast<float>(rgba.height)};
}

Answer from_image(std::optional<ui::ImageHandle> image, std::string key) {
  Answer a;
  if (image) a.picture_size = size_of(*image);
  a.key = std::move(key);
  return a;
}

// Takes both sizes from the picture; without one, both stay empty and the key is still filled in.
Answer from_picture(std::optional<blur::BlurredPicture> picture, std::string key) {
  Answer a;
  if (picture) {
    a.picture_size = size_of(picture->image);
    a.source_size = picture->source_size;
  }
  a.key = std::move(key);
  return a;
}

using Start = std::function<tasks::Future<Answer>(const fs::path&)>;

struct Kind {
  const char* name;
  Start start;
  ui::Size shrunk;  // of a 48x24 picture
  // True where the task hands its callback a BlurredPicture, which also carries the size before
  // shrinking.
  bool whole_picture;
  // Left empty where the task answers with the path itself; the tests then expect the path they
  // started it with.
  std::string key;
  std::uint64_t index;
};

std::vector<Kind> kinds() {
  // Brings the path-keyed tasks to the same string key as the others.
  auto path_key = [](std::optional<blur::BlurredPicture> p, fs::path path) {
    return from_picture(std::move(p), path.string());
  };
  return {
      {"backdrop",
       [](const fs::path& p) { return tasks::blur_backdrop_task("nimbus", p, from_image); },
       {24, 12},
       false,
       "nimbus",
       0},
      {"cover", [=](const fs::path& p) { return tasks::blur_cover_task(p, path_key); }, {16, 8}, true, "", 0},
      {"backdrop file",
       [=](const fs::path& p) { return tasks::blur_backdrop_file_task(p, path_key); },
       {6, 3},
       true,
       "",
       0},
      {"backdrop media",
       [](const fs::path& p) {
         return tasks::blur_backdrop_media_task("nimbus", 3, p, [](auto picture, std::string slug, std::uint64_t i) {
           Answer a = from_picture(std::move(picture), std::move(slug));
           a.index = i;
           return a;
         });
       },
       {6, 3},
       true,
       "nimbus",
       3},
      {"app shot",
       [](const fs::path& p) { return tasks::blur_app_shot_task("logbook", p, from_image); },
       {8, 4},
       false,
       "logbook",
       0},
      {"news",
       [](const fs::path& p) { return tasks::blur_news_picture_task("n-17", p, from_image); },
       {24, 12},
       false,
       "n-17",
       0},
      {"article",
       [](const fs::path& p) { return tasks::blur_article_picture_task("winter-ops", p, from_picture); },
       {12, 6},
       true,
       "winter-ops",
       0},
  };
}

class BlurTasks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("tw-blur-tasks-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // Four bytes a pixel, 4608 in all, each 200, alpha included.
    std::vector<std::uint8_t> px(48 * 24 * 4, 200);
    auto png = ui::encode_image({48, 24, px}, "png");
    ASSERT_TRUE(png);
    picture_ = dir_ / "picture.png";
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // test opens it.
    std::ofstream(picture_, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_, picture_;
};

TEST_F(BlurTasks, EachBlursWithItsOwnFactorAndAnswersWithItsKey) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    auto answer = drive(kind.start(picture_));
    ASSERT_TRUE(answer.has_value());
    ASSERT_TRUE(answer->picture_size.has_value());
    EXPECT_EQ(*answer->picture_size, kind.shrunk);
    EXPECT_EQ(answer->source_size.has_value(), kind.whole_picture);
    if (kind.whole_picture) {
      // The source size stays that of the file, while picture_size is the shrunk one: the cover
      // task, for example, gives 16x8 from 48x24, a third of each side.
      EXPECT_EQ(*answer->source_size, (ui::Size{48, 24}));
    }
    EXPECT_EQ(answer->key, kind.key.empty() ? picture_.string() : kind.key);
    EXPECT_EQ(answer->index, kind.index);
  }
}

// Covers a path that does not exist and a file that is there but does not decode. Both must give
// an Answer with its key and no picture size, which is not the same as drive() returning nullopt.
TEST_F(BlurTasks, AFileThatIsNoPictureAnswersWithoutOne) {
  const fs::path missing = dir_ / "missing.jpg";
  const fs::path text = dir_ / "notes.txt";
  std::ofstream(text) << "not a picture";
  for (const Kind& kind : kinds()) {
    for (const fs::path& path : {missing, text}) {
      SCOPED_TRACE(std::string(kind.name) + " " + path.filename().string());
      auto answer = drive(kind.start(path));
      ASSERT_TRUE(answer.has_value());  // an answer always comes
      EXPECT_FALSE(answer->picture_size.has_value());
      EXPECT_EQ(answer->key, kind.key.empty() ? path.string() : kind.key);
    }
  }
}

TEST_F(BlurTasks, ManyAtOnceAllAnswer) {
  std::vector<tasks::Future<Answer>> started;
  // Starts all 24 before the first is driven. With seven kinds, 24 = 3 * 7 + 3, so the first three
  // kinds run four times and the others three. The table is a temporary here, so a future must not
  // depend on it.
  for (int i = 0; i < 24; ++i) started.push_back(kinds()[i % 7].start(picture_));
  for (auto& task : started) {
    auto answer = drive(std::move(task));
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->picture_size.has_value());
  }
}

}  // namespace
