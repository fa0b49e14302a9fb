// A screenshot run driven by a script of our own: its pacing, what its
// messages do to the App, and the shots it writes.
#include <QColor>
#include <QImage>
#include <fstream>

#include "app_fixture.h"
#include "capture/builders.h"
#include "checklists/screen.h"
#include "library/state.h"
#include "main/boot.h"
#include "main/capture_step.h"
#include "main/startup.h"
#include "ui/qt/run.h"
#include "ui/render/services.h"

namespace {

using std::chrono::milliseconds;

template <class Kind>
bool is(const Task& task) {
  return std::holds_alternative<Kind>(task.node()->kind);
}

// The window's picture under an opening modal, as its frames would take it.
void backdrop_arrives(App& app) {
  app.overlay_capture_armed = false;
  (void)app.update(msg::BackdropShot{});
}

// A short script: theme, navigation, an overlay, a shot, End.
capture::Script own_script() {
  using namespace capture;
  return {theme(100, ThemeChoice::Dark),
          message(0, msg::Navigate{Page::News}),
          message(0, msg::ToggleRailCompact{}),
          message(50, msg::OpenAbout{}),
          shot(200, "about"),
          end()};
}

TEST_F(AppTest, CaptureStepsRunOnePerTickEachCountedFromTheOneBefore) {
  App app = make(true);
  const Instant t0 = now_instant();
  app.capture->steps = own_script();
  app.capture->last_step_at = t0;

  struct Tick {
    int at_ms;
    std::size_t next_after;  // index of the next step once the tick has run
  };
  const Tick ticks[] = {
      {99, 0},    // the first delay counts from the script's start
      {100, 1},   // theme
      {100, 2},   // delay 0: due at once, but only on a later tick
      {5000, 3},  // long overdue: the rail and the overlay are both due, one runs
      {5000, 3},  // the overlay's 50 ms count from the rail's run
      {5049, 3},  //
      {5050, 4},  // about
      {5249, 4},  //
      {5250, 5},  // shot
      {5550, 6},  // End
      {9000, 6},  // nothing after End
  };
  for (const Tick& t : ticks) {
    const std::size_t before = app.capture->next_step;
    // The About overlay opens at once here: no window takes its backdrop.
    if (app.pending_overlay) backdrop_arrives(app);
    const Task task = run_capture_step(app, t0 + milliseconds(t.at_ms));
    EXPECT_EQ(app.capture->next_step, t.next_after) << "tick at " << t.at_ms << " ms";
    const bool ran = app.capture->next_step != before;
    if (!ran) {
      EXPECT_TRUE(is_none(task)) << "tick at " << t.at_ms << " ms";
    }
    if (ran) {
      EXPECT_EQ(app.capture->last_step_at, t0 + milliseconds(t.at_ms)) << "the tick's instant, not later";
    }
    if (ran && before == 4) {
      EXPECT_FALSE(is_none(task)) << "the shot asks for the window's picture";
    }
    if (ran && before == 5) {
      EXPECT_TRUE(is<ui::task_detail::Exit>(task)) << "End closes the program";
    }
  }
  EXPECT_EQ(app.theme_mode, ThemeChoice::Dark);
  EXPECT_TRUE(app.palette.dark);
  EXPECT_EQ(app.page, Page::News);
  EXPECT_TRUE(app.rail_compact);
  EXPECT_TRUE(app.about_opened_at) << "the About overlay is open";
  EXPECT_FALSE(app.save_deadline) << "a script's changes are never saved";
}

TEST_F(AppTest, CaptureStepsWaitForAnOpeningModalsBackdropButNotForever) {
  App app = make(true);
  const Instant t0 = now_instant();
  app.capture->steps = {capture::message(0, msg::OpenAbout{}), capture::shot(160, "rising"), capture::end()};
  app.capture->last_step_at = t0;
  (void)run_capture_step(app, t0);
  ASSERT_TRUE(app.pending_overlay) << "the About overlay waits for the window's picture";

  // A slow machine: the backdrop takes 400 ms. The shot's 160 ms count from
  // the moment the overlay shows.
  for (int ms = 16; ms <= 400; ms += 16) (void)run_capture_step(app, t0 + milliseconds(ms));
  EXPECT_EQ(app.capture->next_step, 1u) << "no step runs while the overlay is on its way";
  backdrop_arrives(app);
  ASSERT_TRUE(app.about_opened_at);
  (void)run_capture_step(app, t0 + milliseconds(500));
  EXPECT_EQ(app.capture->next_step, 1u) << "only 100 ms since the overlay opened";
  (void)run_capture_step(app, t0 + milliseconds(560));
  EXPECT_EQ(app.capture->next_step, 2u);

  // A backdrop that never comes holds the script twelve seconds at most.
  app.capture->steps = {capture::message(0, msg::OpenAbout{}), capture::message(0, msg::ToggleRailCompact{}),
                        capture::end()};
  app.capture->next_step = 0;
  app.about_opened_at.reset();
  (void)run_capture_step(app, t0 + milliseconds(1000));
  ASSERT_TRUE(app.pending_overlay);
  (void)run_capture_step(app, t0 + milliseconds(1016));
  (void)run_capture_step(app, t0 + milliseconds(13000));
  EXPECT_EQ(app.capture->next_step, 1u);
  (void)run_capture_step(app, t0 + milliseconds(13030));
  EXPECT_EQ(app.capture->next_step, 2u) << "the script goes on without the overlay";
}

// A checklist opens behind a page wipe, which starts once the window's
// picture is made; a wipe still on its way or still sliding turns a second
// opening away. On a loaded machine the picture lands late (a shot being
// written holds the interface thread) and no frame comes to end the wipe
// before the next step is due.
capture::Step open_checklist(std::uint64_t delay_ms, const char* key) {
  return capture::message(delay_ms, msg::Checklists{checklists::msg::Open{key}});
}
void wipe_picture_lands(App& app, const char* key) {
  (void)app.update(msg::WipePictureReady{WipeTarget{WipeKind::Checklist, key}, ui::ImageHandle{}});
}

TEST_F(AppTest, CaptureStepsWaitForTheWipeTheStepBeforeAskedFor) {
  App app = make(true);
  const Instant t0 = now_instant();
  app.capture->steps = {open_checklist(0, "corvane"), open_checklist(1200, "dunmore"), capture::end()};
  app.capture->last_step_at = t0;
  (void)run_capture_step(app, t0);
  ASSERT_TRUE(app.shot_pending) << "the first opening asks for the window's picture";

  // The picture takes 1.3 s: the second opening waits for it, then its
  // 1200 ms count from when the wipe began.
  (void)run_capture_step(app, t0 + milliseconds(1300));
  EXPECT_EQ(app.capture->next_step, 1u) << "no step runs while the wipe's picture is on its way";
  wipe_picture_lands(app, "corvane");
  ASSERT_TRUE(app.wipe);
  (void)run_capture_step(app, t0 + milliseconds(1340));
  (void)run_capture_step(app, t0 + milliseconds(2400));
  EXPECT_EQ(app.capture->next_step, 1u) << "1200 ms from the last tick that waited";
  // No frame has come since: the wipe's 900 ms are over by the step's
  // instant, so it ends there and the second opening is taken.
  (void)run_capture_step(app, t0 + milliseconds(2540));
  EXPECT_EQ(app.capture->next_step, 2u);
  EXPECT_FALSE(app.wipe) << "the wipe ended at the step's instant";
  EXPECT_TRUE(app.shot_pending) << "the second opening asked for its wipe";
}

TEST_F(AppTest, CaptureTicksRearmThemselvesOnlyInACaptureRun) {
  App app = make(true);
  app.capture->steps = {capture::message(0, msg::Navigate{Page::Contact}), capture::end()};
  app.capture->last_step_at = now_instant() - milliseconds(10);
  EXPECT_FALSE(is_none(app.update(msg::CaptureTick{})));
  EXPECT_EQ(app.page, Page::Contact) << "a due step runs on the tick";
  EXPECT_FALSE(is_none(app.update(msg::CaptureTick{}))) << "the next tick is armed while nothing is due";

  App normal = make();
  EXPECT_TRUE(is_none(normal.update(msg::CaptureTick{})));
  EXPECT_TRUE(is_none(run_capture_step(normal, now_instant())));
}

struct PngHeader {
  std::uint32_t width = 0, height = 0;
  int depth = 0, color = 0;
};
std::optional<PngHeader> png_header(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char b[26] = {};
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return std::nullopt;
  const unsigned char magic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(magic, magic + 8, b)) return std::nullopt;
  auto be = [&](int at) { return std::uint32_t(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]; };
  return PngHeader{be(16), be(20), b[24], b[25]};
}

TEST_F(AppTest, ShotsArePngsOfTheWholeWindowAtItsPhysicalSize) {
  struct Case {
    float width, height, zoom;  // logical size
  };
  // The offscreen screen (800 x 600) is far smaller than both windows; a
  // zoom above 1 falls back to 1 on it, so the sizes are taken at zoom 1.
  const Case cases[] = {{1000, 700, 1.0f}, {2400, 1600, 1.0f}};
  for (const Case& c : cases) {
    BootOptions boot;
    boot.prefs.width = c.width * c.zoom;
    boot.prefs.height = c.height * c.zoom;
    boot.prefs.zoom = c.zoom;
    boot.shots = ShotsArgs{folder / "shots", std::nullopt};
    const auto window = window_settings(boot, std::nullopt);
    ui::qt::AppSettings settings;
    settings.zoom = c.zoom;
    auto a = application(std::move(boot));
    a.state->capture->steps = {capture::theme(0, ThemeChoice::Light), capture::shot(300, "whole"), capture::end()};
    ui::runtime::Runtime runtime(ui::runtime::erase(std::move(a)),
                                 {&ui::render::default_text_engine(), &ui::render::default_image_info()});
    EXPECT_EQ(ui::qt::run(runtime, window, settings), 0);

    const auto header = png_header(folder / "shots" / "whole.png");
    ASSERT_TRUE(header) << "no PNG for " << c.width << "x" << c.height;
    EXPECT_EQ(header->width, std::uint32_t(c.width * c.zoom));
    EXPECT_EQ(header->height, std::uint32_t(c.height * c.zoom));
    EXPECT_EQ(header->depth, 8);
    EXPECT_EQ(header->color, 6) << "8-bit RGBA";
    std::filesystem::remove(folder / "shots" / "whole.png");
  }
}

// The About card must be in the very first shot taken after it opens, not
// only in later ones.
TEST_F(AppTest, TheFirstShotAfterAboutOpensShowsTheCard) {
  BootOptions boot;
  boot.prefs.width = 1000;
  boot.prefs.height = 700;
  boot.shots = ShotsArgs{folder / "shots", std::nullopt};
  const auto window = window_settings(boot, std::nullopt);
  auto a = application(std::move(boot));
  a.state->capture->steps = {capture::theme(0, ThemeChoice::Dark), capture::shot(300, "before"),
                             capture::message(0, msg::OpenAbout{}), capture::shot(500, "about"), capture::end()};
  ui::runtime::Runtime runtime(ui::runtime::erase(std::move(a)),
                               {&ui::render::default_text_engine(), &ui::render::default_image_info()});
  ASSERT_EQ(ui::qt::run(runtime, window, {}), 0);

  const QImage before(QString::fromStdString((folder / "shots" / "before.png").string()));
  const QImage about(QString::fromStdString((folder / "shots" / "about.png").string()));
  ASSERT_FALSE(before.isNull());
  ASSERT_EQ(about.size(), before.size());
  // The card sits in the middle of the window: its surface and its text
  // change those pixels.
  double change = 0;
  int count = 0;
  for (int y = before.height() / 2 - 150; y < before.height() / 2 + 150; ++y)
    for (int x = before.width() / 2 - 150; x < before.width() / 2 + 150; ++x, ++count) {
      const QColor p = before.pixelColor(x, y), q = about.pixelColor(x, y);
      change += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
    }
  // Without the card the two shots are the same page (a change of 0); with
  // it the change is far above this.
  EXPECT_GT(change / count, 20.0) << "mean change of the middle's channels";
}

}  // namespace

namespace {

std::size_t task_count(const Task& task) {
  if (is_none(task)) return 0;
  if (const auto* b = std::get_if<ui::task_detail::Batch>(&task.node()->kind)) return b->parts.size();
  return 1;
}

TEST_F(AppTest, ThePicturePrefetchBlursOnlyWhatIsNotBlurredYetCoversFirst) {
  App app = make(true);
  app.library->products.resize(3);
  for (std::size_t i = 0; i < 3; ++i) {
    app.library->products[i].cover_path = folder / ("cover" + std::to_string(i));
    app.library->products[i].backdrop_path = folder / ("backdrop" + std::to_string(i));
  }
  app.library->products[2].backdrop_path.reset();
  app.library->blurred_covers[folder / "cover1"] = {};
  app.backdrop_pictures[folder / "backdrop0"] = {};

  auto jobs = catalog_blur_jobs(app, {folder / "c", folder / "c"}, {folder / "backdrop0", folder / "b"});
  std::vector<std::pair<prefetch::BlurKind, std::filesystem::path>> drawn;
  while (auto job = jobs.next()) drawn.emplace_back(job->kind, job->path);
  using K = prefetch::BlurKind;
  const decltype(drawn) want = {{K::Cover, folder / "c"}, {K::Cover, folder / "c"}, {K::Backdrop, folder / "b"}};
  EXPECT_EQ(drawn, want) << "covers first, duplicates kept, known backdrops skipped";

  // Covers 0 and 2, backdrop 1: three jobs.
  EXPECT_EQ(task_count(prefetch_catalog_media(app)), 3u);
  app.library->products.clear();
  EXPECT_TRUE(is_none(prefetch_catalog_media(app)));
}

}  // namespace
