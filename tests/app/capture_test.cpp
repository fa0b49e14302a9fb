// A screenshot run driven by a script of our own: its pacing, what its
// messages do to the App, and the shots it writes.
#include <QColor>
#include <QImage>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <fstream>
#include <future>
#include <map>
#include <thread>

#include "app_fixture.h"
#include "capture/builders.h"
#include "capture/shot_writer.h"
#include "checklists/screen.h"
#include "library/state.h"
#include "main/boot.h"
#include "main/capture_step.h"
#include "main/startup.h"
#include "tasks/delay_task.h"
#include "ui/qt/run.h"
#include "ui/render/image_store.h"
#include "ui/render/services.h"
#include "ui/runtime/headless.h"
#include "ui/widget/image.h"
#include "ui/widget/linear.h"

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

// A window beside the App whose messages set work going as a step's message
// does ("step NAME") and as the window's own timer does ("timer NAME"): an
// awaited job that answers once its gate opens, or a picture whose file is a
// pipe, which decodes only once the pipe is written and closed. The runner
// waits on what the whole program has out, so the App's steps feel both.
struct SideWork {
  std::map<std::string, std::shared_future<void>> gates;  // the jobs' work
  std::map<std::string, std::filesystem::path> pictures;  // the pictures' work
  std::vector<std::filesystem::path> shown;
};
using SideMsg = std::string;

ui::Task<SideMsg> side_work(SideWork& side, const std::string& name) {
  if (auto gate = side.gates.find(name); gate != side.gates.end())
    return ui::awaited(ui::perform(
        [opened = gate->second] {
          opened.wait();
          return 0;
        },
        [name](int) { return SideMsg("landed " + name); }));
  if (side.pictures.contains(name)) return ui::done<SideMsg>("show " + name);
  return ui::Task<SideMsg>::none();
}

ui::Task<SideMsg> side_update(SideWork& side, const SideMsg& m) {
  const auto after = [&m](std::string_view head) { return m.substr(head.size()); };
  if (m.starts_with("step ")) return ui::step_work(side_work(side, after("step ")));
  if (m.starts_with("timer "))
    return tasks::to_task(tasks::delay_task(std::chrono::nanoseconds(0), SideMsg("fire " + after("timer "))));
  if (m.starts_with("fire ")) return side_work(side, after("fire "));
  if (m == "step") return ui::step_work(ui::Task<SideMsg>::none());
  // The run's own pace, which changes nothing by itself.
  if (m == "pace") return ui::pacing(tasks::to_task(tasks::delay_task(std::chrono::nanoseconds(0), SideMsg("paced"))));
  if (m.starts_with("show ")) side.shown.push_back(side.pictures.at(after("show ")));
  return ui::Task<SideMsg>::none();
}

std::unique_ptr<ui::runtime::Harness<SideWork, SideMsg>> side_window(std::shared_ptr<SideWork> side) {
  ui::runtime::Application<SideWork, SideMsg> app;
  app.state = std::move(side);
  app.update = side_update;
  app.view = [](const SideWork& s) -> ui::Element<SideMsg> {
    std::vector<ui::AnyElement> pictures;
    for (const auto& path : s.shown) pictures.push_back(ui::image(ui::ImageHandle::from_path(path)));
    return ui::column(std::move(pictures));
  };
  return std::make_unique<ui::runtime::Harness<SideWork, SideMsg>>(std::move(app), ui::Size{200, 200});
}

// A picture file that holds its decoder until `let_go_pipe` (POSIX only).
bool make_pipe(const std::filesystem::path& file) {
#ifdef _WIN32
  (void)file;
  return false;
#else
  return mkfifo(file.c_str(), 0600) == 0;
#endif
}
void let_go_pipe(const std::filesystem::path& file) {
#ifndef _WIN32
  // The decoder reads an empty file: a picture that failed, decoded.
  if (const int writer = open(file.c_str(), O_WRONLY); writer >= 0) close(writer);
#else
  (void)file;
#endif
}

bool decoding(const std::filesystem::path& picture) {
  return ui::render::ImageStore::instance().decoding().contains(ui::ImageHandle::from_path(picture).id());
}
// The decoders tell no window when they are done: this asks until they are.
bool decoded(const std::filesystem::path& picture) {
  for (int i = 0; i < 5000 && decoding(picture); ++i) std::this_thread::sleep_for(milliseconds(1));
  return !decoding(picture);
}

TEST_F(AppTest, CaptureStepsWaitForTheirOwnWorkNotForTheWindowsTimers) {
  struct Case {
    const char* what;
    bool picture;  // else an awaited job
    bool by_step;  // else by the window's own timer
  };
  const Case cases[] = {
      {"an awaited blur of the window's own timer", false, false},
      {"a picture decoding for the window's own timer", true, false},
      {"an awaited job of the step", false, true},
      {"a picture decoding for the step's view", true, true},
  };
  int made = 0;
  for (const Case& c : cases) {
#ifdef _WIN32
    if (c.picture) continue;  // no pipe to hold a decode with
#endif
    SCOPED_TRACE(c.what);
    const std::string name = "work" + std::to_string(made++);
    auto side = std::make_shared<SideWork>();
    std::promise<void> gate;
    const std::filesystem::path pipe = folder / (name + ".png");
    if (c.picture) {
      ASSERT_TRUE(make_pipe(pipe));
      side->pictures[name] = pipe;
    } else {
      side->gates[name] = gate.get_future().share();
    }
    auto window = side_window(side);

    App app = make(true);
    const Instant t0 = now_instant();
    app.capture->steps = {capture::message(0, msg::ToggleRailCompact{}),
                          capture::message(500, msg::Navigate{Page::News}), capture::end()};
    app.capture->last_step_at = t0;
    (void)run_capture_step(app, t0);
    ASSERT_EQ(app.capture->next_step, 1u);

    // During the next step's delay the work is set going, and it is still
    // out when the step is due.
    window->send((c.by_step ? "step " : "timer ") + name);
    if (c.picture) {
      ASSERT_TRUE(window->wait_until([&] { return decoding(pipe); })) << "the picture is drawn";
    } else if (!c.by_step) {
      ASSERT_TRUE(window->wait_until([&] {
        const auto& seen = window->messages();
        return std::find(seen.begin(), seen.end(), "fire " + name) != seen.end();
      }));
    }
    (void)run_capture_step(app, t0 + milliseconds(250));
    (void)run_capture_step(app, t0 + milliseconds(500));
    EXPECT_EQ(app.capture->next_step, c.by_step ? 1u : 2u) << "the step is due at 500 ms";

    // Once the work lands the step's delay counts from there.
    if (c.picture) {
      let_go_pipe(pipe);
      ASSERT_TRUE(decoded(pipe));
    } else {
      gate.set_value();
      ASSERT_TRUE(window->wait_until([&] { return ui::runtime::awaited_jobs(t0 - std::chrono::hours(1)) == 0; }));
    }
    if (c.by_step) {
      (void)run_capture_step(app, t0 + milliseconds(600));
      EXPECT_EQ(app.capture->next_step, 1u) << "500 ms from the last tick that waited";
      (void)run_capture_step(app, t0 + milliseconds(1000));
      EXPECT_EQ(app.capture->next_step, 2u);
    }
  }
}

// A step's page may draw a picture only a few frames after the step (under
// a wipe, in an animation): it is still the step's work after the run's own
// tick, and the window's own once a timer has answered since.
TEST_F(AppTest, APictureDrawnFramesAfterAStepIsItsWorkUntilATimerAnswers) {
#ifdef _WIN32
  GTEST_SKIP() << "no pipe to hold a decode with";
#endif
  struct Case {
    const char* between;  // what comes between the step and the frame that draws the picture
    const char* answer;
    bool counted;
  };
  const Case cases[] = {{"pace", "paced", true}, {"timer x", "fire x", false}};
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.between);
    const std::string name = "late" + std::to_string(made++);
    auto side = std::make_shared<SideWork>();
    const std::filesystem::path pipe = folder / (name + ".png");
    ASSERT_TRUE(make_pipe(pipe));
    side->pictures[name] = pipe;
    auto window = side_window(side);
    window->send("step");
    window->send(c.between);
    ASSERT_TRUE(window->wait_until([&] {
      const auto& seen = window->messages();
      return std::find(seen.begin(), seen.end(), c.answer) != seen.end();
    }));
    // A frame's message: neither a step's nor a timer's.
    window->send("show " + name);
    ASSERT_TRUE(decoding(pipe));
    EXPECT_EQ(ui::runtime::decodes_in_flight(), c.counted ? 1u : 0u);
    let_go_pipe(pipe);
    ASSERT_TRUE(decoded(pipe));
    EXPECT_EQ(ui::runtime::decodes_in_flight(), 0u);
  }
}

TEST_F(AppTest, CaptureTicksRearmThemselvesOnlyInACaptureRun) {
  App app = make(true);
  app.capture->steps = {capture::message(0, msg::Navigate{Page::Contact}), capture::end()};
  app.capture->last_step_at = now_instant() - milliseconds(10);
  EXPECT_FALSE(is_none(app.update(msg::CaptureTick{})));
  EXPECT_EQ(app.page, Page::Contact) << "a due step runs on the tick";
  EXPECT_FALSE(is_none(app.update(msg::CaptureTick{}))) << "the next tick is armed while nothing is due";
  app.capture->last_step_at -= std::chrono::seconds(1);
  EXPECT_TRUE(is<ui::task_detail::Exit>(app.update(msg::CaptureTick{})))
      << "the end arms no further tick, which would answer a closed window";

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

// Runs `steps` in a window of `width` x `height` at zoom 1, its shots
// written into `shots`; the program's exit status.
int run_script(const std::filesystem::path& shots, float width, float height, capture::Script steps) {
  BootOptions boot;
  boot.prefs.width = width;
  boot.prefs.height = height;
  boot.shots = ShotsArgs{shots, std::nullopt};
  const auto window = window_settings(boot, std::nullopt);
  auto a = application(std::move(boot));
  a.state->capture->steps = std::move(steps);
  ui::runtime::Runtime runtime(ui::runtime::erase(std::move(a)),
                               {&ui::render::default_text_engine(), &ui::render::default_image_info()});
  return ui::qt::run(runtime, window, {});
}

// The About card must be in the very first shot taken after it opens, not
// only in later ones.
TEST_F(AppTest, TheFirstShotAfterAboutOpensShowsTheCard) {
  ASSERT_EQ(run_script(folder / "shots", 1000, 700,
                       {capture::theme(0, ThemeChoice::Dark), capture::shot(300, "before"),
                        capture::message(0, msg::OpenAbout{}), capture::shot(500, "about"), capture::end()}),
            0);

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

// After a resize the glass under an open panel fades out and is retaken a
// little later, on the window's own timer. A step due before that timer, in
// the script's time, runs first however late its tick comes; one due after
// it waits for the new glass.
TEST_F(AppTest, AStepDueBeforeAWindowTimerRunsFirstHoweverLateItsTick) {
  struct Case {
    const char* what;
    std::uint64_t shot_delay;     // after the resize step, at 100 ms
    std::optional<int> frame_at;  // a frame of the window's before the tick
    int tick_at;                  // the capture tick that finds the shot due
    bool shot_first;
  };
  // The resize lands at 105 ms, so the glass is retaken from 285 ms on.
  const Case cases[] = {
      {"a shot due at 260 ms, its tick at 400 ms", 160, std::nullopt, 400, true},
      {"a shot due at 260 ms, a frame at 300 ms, its tick at 400 ms", 160, 300, 400, true},
      {"a shot due at 1,000 ms, a frame at 300 ms", 900, 300, 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    App app = make(true);
    const Instant t0 = now_instant();
    app.capture->steps = {capture::message(0, msg::OpenAbout{}), capture::message(100, msg::ResizeWindow{{1300, 820}}),
                          capture::shot(c.shot_delay, "after-resize"), capture::end()};
    app.capture->last_step_at = t0;
    (void)run_capture_step(app, t0);
    backdrop_arrives(app);
    (void)run_capture_step(app, t0 + milliseconds(100));
    ASSERT_EQ(app.capture->next_step, 2u);
    note_window_resized(app, t0 + milliseconds(105));
    ASSERT_TRUE(app.detail_snapshot_due);

    if (c.frame_at) (void)app.update(msg::Tick{t0 + milliseconds(*c.frame_at)});
    EXPECT_EQ(app.detail_snapshot != SnapshotState::Idle, !c.shot_first) << "the retake after the frame";
    (void)run_capture_step(app, t0 + milliseconds(c.tick_at));
    EXPECT_EQ(app.capture->next_step, c.shot_first ? 3u : 2u) << "the shot on its tick";
    if (c.shot_first) {
      EXPECT_EQ(app.detail_snapshot, SnapshotState::Idle) << "the shot's view is the one before the retake";
      (void)app.update(msg::Tick{t0 + milliseconds(c.tick_at + 16)});
      EXPECT_EQ(app.detail_snapshot, SnapshotState::Armed) << "the retake follows the shot";
    }
  }
}

// The shots are written beside the interface thread, and the End step right
// after the last of them still leaves every one whole on the disk.
TEST_F(AppTest, TheRunEndsOnlyOnceEveryShotIsOnTheDisk) {
  const char* names[] = {"first", "second", "third"};
  ASSERT_EQ(
      run_script(folder / "shots", 2400, 1600,
                 {capture::theme(0, ThemeChoice::Dark), capture::shot(300, names[0]),
                  capture::message(0, msg::ToggleRailCompact{}), capture::shot(0, names[1]),
                  capture::theme(0, ThemeChoice::Light), capture::shot(0, names[2]), capture::Step{0, capture::End{}}}),
      0);
  for (const char* name : names) {
    const QImage shot(QString::fromStdString((folder / "shots" / (std::string(name) + ".png")).string()));
    EXPECT_EQ(shot.size(), QSize(2400, 1600)) << name;
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder / "shots"))
    EXPECT_EQ(entry.path().extension(), ".png") << "no file half-way: " << entry.path();
}

TEST_F(AppTest, AShotIsHandedToTheWriterNotWrittenOnTheInterfaceThread) {
  App app = make(true);
  std::vector<std::string> written;
  std::thread::id written_on;
  app.capture->writer = std::make_shared<capture::ShotWriter>(
      [&](const std::filesystem::path& folder, std::string_view name, const WindowShot&) {
        written.push_back((folder / std::string(name)).string());
        written_on = std::this_thread::get_id();
        return true;
      });
  auto pixels = std::make_shared<const std::vector<std::uint8_t>>(4 * 4 * 4, 255);
  EXPECT_TRUE(is_none(app.update(msg::ShotTaken{"12-essai", WindowShot{pixels, 4, 4, 1}})));
  EXPECT_TRUE(app.capture->writer->finish().empty());
  EXPECT_EQ(written, std::vector<std::string>{(app.capture->shots_dir / "12-essai").string()});
  EXPECT_NE(written_on, std::this_thread::get_id());
}
