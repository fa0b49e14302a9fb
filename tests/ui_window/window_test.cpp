// Opens real windows (under Xvfb) and checks that what they show is what the
// offscreen renderer draws.
#include "ui/qt/window.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "ui/qt/offscreen.h"
#include "ui/qt/run.h"

namespace {

using namespace ui;

// Draws a fixed scene; after its first frames it runs `check` and closes.
struct SceneClient : runtime::WindowClient {
  // Set by attach and not owned. The timer in draw uses it without a null check, so attach has to
  // run before the first draw.
  runtime::WindowControl* control = nullptr;
  int draws = 0;
  std::vector<Event> events;
  std::function<void(SceneClient&)> check;
  bool checked = false;

  void attach(runtime::WindowControl& w) override { control = &w; }
  void on_event(const Event& e) override { events.push_back(e); }
  // The client never asks for frames of its own, which lets the redraw test count a further draw
  // as the answer to its request.
  bool wants_frames() const override { return false; }
  void draw(Painter& p, Size viewport) override {
    ++draws;
    // The red channel of this background is 0.9 * 255 = 229.5, shown as 230; the large screenshot
    // test looks for that number.
    p.fill_quad({0, 0, viewport.width, viewport.height}, Color::rgb(0.9f, 0.92f, 0.95f), {}, {});
    // Covers x 40 to 200 and y 30 to 120, so the probe at (120, 75) is its centre, well away from
    // the rounded corners and the shadow.
    p.fill_quad({40, 30, 160, 90}, Color::rgb(0.8f, 0.1f, 0.1f), Border{Color::black(), 2, Radius(16)},
                Shadow{Color::rgba(0, 0, 0, 0.5f), {0, 8}, 20});
    Gradient g(3.14159265f / 2);
    g.add_stop(0, Color::rgb(0, 0, 1)).add_stop(1, Color::rgb(0, 1, 0));
    // Covers x 240 to 360, so the probes at x 250 and 350 lie 10 units inside its left and right
    // edges.
    p.fill_quad({240, 30, 120, 90}, g, {}, {});
    ParagraphText paragraph_text;
    paragraph_text.spans.push_back(Span{"Window ◆ text"});
    paragraph_text.font.family = "Jost";
    paragraph_text.size = 20;
    p.draw_paragraph(*p.text().shape(paragraph_text), {40, 150}, Color::black(),
                     {0, 0, viewport.width, viewport.height});
    // The flag is set as the check is scheduled, not when it ends: a check may cause more draws,
    // and each of them would otherwise queue another check. Running from a timer also keeps the
    // check out of draw, so it can take screenshots or process events itself.
    if (!checked && check) {
      checked = true;
      // Let the frame reach the screen before looking at it.
      QTimer::singleShot(300, [this] {
        check(*this);
        // A failed ASSERT in a check returns only from that check's lambda, so the window is still
        // closed here and run_window can return.
        control->close();
      });
    }
  }
};

// Mean absolute difference per colour channel, in levels of 0 to 255. Both images go to RGB32
// first, so the stored format and alpha play no part. Images of different size give 1e9, which
// fails any limit used here. For 400 x 240 the divisor is 3 * 96000 = 288000, so one pixel going
// from black to white adds 765 / 288000, about 0.0027.
double mean_difference(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  if (x.size() != y.size()) return 1e9;
  double sum = 0;
  for (int j = 0; j < x.height(); ++j)
    for (int i = 0; i < x.width(); ++i) {
      const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * x.width() * x.height());
}

// The QImage constructor only wraps the screenshot's buffer, four bytes a pixel with no padding
// between rows. The copy gives the result pixels of its own, so it may outlive the screenshot.
QImage from_screenshot(const runtime::Screenshot& s) {
  return QImage(s.rgba->data(), int(s.width), int(s.height), int(s.width * 4), QImage::Format_RGBA8888).copy();
}

runtime::WindowSettings settings(Size size) {
  runtime::WindowSettings w;
  w.title = "window test";
  w.size = size;
  w.decorations = false;
  return w;
}

class WindowTest : public ::testing::TestWithParam<qt::Renderer> {};

// Compares three pictures of one scene: the window's own screenshot, the pixels grabbed from the
// screen, and an offscreen render of the same client, which is the reference for both others.
TEST_P(WindowTest, ShowsWhatTheOffscreenRendererDraws) {
  ASSERT_TRUE(qt::ensure_application());
  // Only the Gpu case may be skipped; the Software case has to run everywhere.
  if (GetParam() == qt::Renderer::Gpu && !qt::opengl_available()) GTEST_SKIP() << "no OpenGL here";
  SceneClient client;
  client.check = [](SceneClient& c) {
    auto* core = dynamic_cast<qt::WindowCore*>(c.control);
    ASSERT_NE(core, nullptr);
    // The reference must be rendered at the scale the window really uses, or its size and its
    // edges would differ from both other pictures.
    const float scale = core->os_scale_factor() * core->zoom();
    const auto shot = c.control->screenshot();
    // Screenshot sizes are in physical pixels; they equal the 400 x 240 asked for because the test
    // expects to run at scale 1.
    EXPECT_EQ(shot.width, 400u);
    EXPECT_EQ(shot.height, 240u);
    EXPECT_FLOAT_EQ(shot.scale_factor, scale);
    const QImage offscreen = qt::render_frame(c, c.control->size(), scale, nullptr, Color::white());
    EXPECT_LT(mean_difference(from_screenshot(shot), offscreen), 0.01);
    // The pixels the window system shows.
    QImage shown = QGuiApplication::primaryScreen()->grabWindow(c.control->native_handle()).toImage();
    ASSERT_EQ(shown.size(), offscreen.size());
    // An average can hide a local error: the red box is 14400 of 96000 pixels, or 15%, so being 19
    // levels off in all of it would add only 2.85 and pass. The probes below close that gap with a
    // limit of 6 levels a channel at chosen points.
    EXPECT_LT(mean_difference(shown, offscreen), 3.0);
    // Probes inside the shapes agree exactly enough.
    for (QPoint p : {QPoint(120, 75), QPoint(250, 75), QPoint(350, 75), QPoint(20, 200)}) {
      const QColor a = shown.pixelColor(p), b = offscreen.pixelColor(p);
      EXPECT_NEAR(a.red(), b.red(), 6) << p.x() << "," << p.y();
      EXPECT_NEAR(a.green(), b.green(), 6) << p.x() << "," << p.y();
      EXPECT_NEAR(a.blue(), b.blue(), 6) << p.x() << "," << p.y();
    }
  };
  auto outcome = qt::run_window(client, settings({400, 240}), {}, GetParam());
  EXPECT_EQ(outcome.error, std::nullopt);
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_TRUE(client.checked);
  EXPECT_GE(client.draws, 1);
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowTest, ::testing::Values(qt::Renderer::Software, qt::Renderer::Gpu),
                         [](const auto& info) { return info.param == qt::Renderer::Gpu ? "Gpu" : "Software"; });

TEST(Window, ARedrawRequestRepaintsASoftwareWindow) {
  ASSERT_TRUE(qt::ensure_application());
  SceneClient client;
  int before = 0, after = 0;
  // The lambda refers to locals of the test, which is fine because run_window returns only after
  // the check has run.
  client.check = [&](SceneClient& c) {
    before = c.draws;
    // Nothing else marks the window dirty: only the request can draw again.
    c.control->request_redraw();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    // The check runs inside a timer callback, so the window's event loop is waiting for it and the
    // paint can only arrive if events are processed here. The deadline turns a lost request into a
    // failed expectation instead of a hang.
    while (c.draws == before && std::chrono::steady_clock::now() < until)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    after = c.draws;
  };
  auto outcome = qt::run_window(client, settings({300, 200}), {}, qt::Renderer::Software);
  EXPECT_TRUE(client.checked);
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_GT(after, before) << "the request drew no frame";
}

// A client whose every frame tick changes what it shows, as an animation
// does: the runtime asks for a redraw while the tick is handled.
struct TickingClient : runtime::WindowClient {
  runtime::WindowControl* control = nullptr;
  // Zero asks for every frame; the pacing test uses both zero and a real interval.
  std::uint64_t interval_ns = 0;
  int draws = 0;
  void attach(runtime::WindowControl& w) override { control = &w; }
  void on_event(const Event& e) override {
    // Asking for a redraw while one is being handled is the case under test: it must not bring the
    // next frame forward and so defeat the interval.
    if (const auto* w = std::get_if<window::Event>(&e); w && std::holds_alternative<window::RedrawRequested>(*w))
      control->request_redraw();
  }
  bool wants_frames() const override { return true; }
  std::uint64_t frame_interval_ns() const override { return interval_ns; }
  void draw(Painter& p, Size viewport) override {
    ++draws;
    p.fill_quad({0, 0, viewport.width, viewport.height}, Color::rgb(0.2f, 0.3f, 0.4f), {}, {});
  }
};

// Frames come at the pace the client asks for, also when each tick asks for
// a redraw, and at no more than 60 a second when it asks for every frame.
TEST(Window, FramesKeepThePaceTheClientAsksFor) {
  ASSERT_TRUE(qt::ensure_application());
  struct Case {
    std::uint64_t interval_ms;
    // An interval of 100 ms means 10 frames a second, with 12 allowed; interval 0 runs at up to
    // 60, with 66 allowed.
    int most;  // frames in one second, with room for a slow machine's jitter
  };
  for (const Case c : {Case{100, 12}, Case{0, 66}}) {
    TickingClient client;
    client.interval_ns = c.interval_ms * 1'000'000;
    int counted = 0;
    // Armed before the window exists, but it fires only once run_window turns the event loop. The
    // first 300 ms are left out of the count, so frames drawn while the window opens don't matter.
    QTimer::singleShot(300, [&] {
      const int start = client.draws;
      // start is captured by value because the outer lambda has returned by the time this one
      // fires; client and counted live in the loop body and can be taken by reference.
      QTimer::singleShot(1000, [&, start] {
        counted = client.draws - start;
        client.control->close();
      });
    });
    auto outcome = qt::run_window(client, settings({200, 120}), {}, qt::Renderer::Software);
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_LE(counted, c.most) << "interval " << c.interval_ms << " ms";
    // The lower bound catches a window that stops ticking, which the upper bound alone would let
    // pass with a count of 0.
    EXPECT_GE(counted, 4) << "interval " << c.interval_ms << " ms";
  }
}

TEST(Window, ScreenshotCoversAWindowLargerThanTheScreen) {
  ASSERT_TRUE(qt::ensure_application());
  SceneClient client;
  client.check = [](SceneClient& c) {
    const auto shot = c.control->screenshot();
    EXPECT_EQ(shot.width, 1500u);
    EXPECT_EQ(shot.height, 2300u);  // the screen is 1080 high
    const QImage img = from_screenshot(shot);
    // Row 2250 is far below the part a 1080-high screen can show, so the value can't come from
    // grabbed screen pixels.
    EXPECT_EQ(img.pixelColor(700, 2250).red(), 230);  // the background reaches the bottom
  };
  auto outcome = qt::run_window(client, settings({1500, 2300}), {}, qt::Renderer::Software);
  EXPECT_TRUE(client.checked);
  EXPECT_EQ(outcome.exit_code, 0);
}

// Layout units are window pixels divided by the zoom. The checks build on each other: from the
// second set_zoom on, every expected number assumes a zoom of 2.
TEST(Window, ZoomTurnsEventsAndSizesIntoLayoutUnits) {
  ASSERT_TRUE(qt::ensure_application());
  SceneClient client;
  client.check = [](SceneClient& c) {
    c.control->set_zoom(1.6f);
    EXPECT_NEAR(c.control->size().width, 400 / 1.6f, 1e-3);
    c.control->set_zoom(5);  // clamped
    EXPECT_FLOAT_EQ(c.control->zoom(), 2);
    c.control->set_min_size({300, 100});
    auto* core = dynamic_cast<qt::WindowCore*>(c.control);
    // The minimum is given in layout units and reaches the Qt window in pixels: 300 x 100 at zoom
    // 2 is 600 x 200.
    EXPECT_EQ(core->window()->minimumSize(), QSize(600, 200));
    // Drops whatever the zoom and size changes reported, so that the first event below is the
    // mouse move.
    c.events.clear();
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 50), QPointF(100, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers before it returns and doesn't take ownership, so the event can live on
    // the stack and its result can be read straight away.
    QCoreApplication::sendEvent(core->window(), &move);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 50), QPointF(100, 50), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(core->window(), &press);
    ASSERT_GE(c.events.size(), 2u);
    auto* first = std::get_if<mouse::Event>(&c.events[0]);
    ASSERT_NE(first, nullptr);
    auto* moved = std::get_if<mouse::CursorMoved>(first);
    ASSERT_NE(moved, nullptr);
    // Window position (100, 50) at zoom 2 is layout position (50, 25).
    EXPECT_FLOAT_EQ(moved->position.x, 50);
    EXPECT_FLOAT_EQ(moved->position.y, 25);
    bool pressed = false;
    for (auto& e : c.events)
      if (auto* m = std::get_if<mouse::Event>(&e))
        pressed = pressed || std::holds_alternative<mouse::ButtonPressed>(*m);
    EXPECT_TRUE(pressed);
    const auto shot = c.control->screenshot();
    EXPECT_FLOAT_EQ(shot.scale_factor, 2);  // physical pixels per layout unit
    EXPECT_EQ(shot.width, 400u);
    // The window system (a user's drag) makes the window smaller: the layout follows.
    c.control->set_min_size({100, 50});
    // The minimum was lowered first, to 200 x 100 pixels, because the earlier 600 x 200 would rule
    // out this size.
    core->window()->resize(QSize(360, 180));
    // The window system may answer a resize later, so this waits up to 100 rounds of at most 10 ms
    // each; the extra processEvents after it handles what is still queued.
    for (int i = 0; i < 100 && core->window()->width() != 360; ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(core->window()->width(), 360);
    EXPECT_FLOAT_EQ(c.control->size().width, 180);
    EXPECT_FLOAT_EQ(c.control->size().height, 90);
  };
  qt::run_window(client, settings({400, 240}), {}, qt::Renderer::Software);
  EXPECT_TRUE(client.checked);
}

#ifndef _WIN32
// The digit keys are known by their place (their X key codes): Shift, a
// French layout's top row and the keypad name the same keys as the digits.
TEST(Window, DigitKeysAreKnownByTheirPlace) {
  ASSERT_TRUE(qt::ensure_application());
  SceneClient client;
  client.check = [](SceneClient& c) {
    using P = keyboard::Physical;
    struct Case {
      int key;
      Qt::KeyboardModifiers mods;
      quint32 scan;
      const char* text;
      P physical;
    };
    // The first three rows share scan code 10 but differ in key and text, so only the scan code
    // can make them all Digit1. The last row has scan code 0 and must fall back on the Qt key.
    const Case cases[] = {
        {Qt::Key_1, Qt::NoModifier, 10, "1", P::Digit1},
        {Qt::Key_Exclam, Qt::ShiftModifier, 10, "!", P::Digit1},
        {Qt::Key_Ampersand, Qt::NoModifier, 10, "&", P::Digit1},
        {Qt::Key_Eacute, Qt::NoModifier, 11, "\xc3\xa9", P::Digit2},
        {Qt::Key_3, Qt::KeypadModifier, 89, "3", P::Numpad3},
        {Qt::Key_N, Qt::NoModifier, 57, "n", P::KeyN},
        {Qt::Key_2, Qt::NoModifier, 0, "2", P::Digit2},  // no scan code: by the key
    };
    auto* core = dynamic_cast<qt::WindowCore*>(c.control);
    for (const Case& k : cases) {
      c.events.clear();
      // The two zeros after the scan code are the native virtual key and the native modifiers,
      // which these cases leave unset.
      QKeyEvent press(QEvent::KeyPress, k.key, k.mods, k.scan, 0, 0, QString::fromUtf8(k.text));
      QCoreApplication::sendEvent(core->window(), &press);
      // Stays empty if no key press arrives, and an empty optional never equals a key, so a lost
      // event fails the case.
      std::optional<P> seen;
      for (auto& e : c.events)
        if (auto* kb = std::get_if<keyboard::Event>(&e))
          if (auto* p = std::get_if<keyboard::KeyPressed>(kb)) seen = p->physical;
      EXPECT_EQ(seen, k.physical) << k.text;
    }
  };
  qt::run_window(client, settings({400, 240}), {}, qt::Renderer::Software);
  EXPECT_TRUE(client.checked);
}
#endif

TEST(Window, JobsPostedFromOtherThreadsRunOnTheWindowThread) {
  ASSERT_TRUE(qt::ensure_application());
  SceneClient client;
  // Has no lock: the jobs are expected to run one after another on this thread, as the ids at the
  // end confirm.
  std::vector<std::thread::id> ran;
  const auto ui_thread = std::this_thread::get_id();
  client.check = [&](SceneClient& c) {
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
      workers.emplace_back([&c, &ran] { c.control->post([&ran] { ran.push_back(std::this_thread::get_id()); }); });
    // Joining first means all four jobs are posted before the wait begins. They can't run until
    // the loop below processes events, since this check is holding the window thread.
    for (auto& w : workers) w.join();
    for (int i = 0; i < 100 && ran.size() < 4; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  };
  qt::run_window(client, settings({200, 100}), {}, qt::Renderer::Software);
  ASSERT_EQ(ran.size(), 4u);
  for (auto id : ran) EXPECT_EQ(id, ui_thread);
}

// Run in a child process without a display: the window cannot open, the
// failure is printed as "Error: ..." and the exit code is 1.
TEST(Window, NoDisplayIsAnErrorLine) {
  // The test starts its own executable again with this variable set. The child takes this branch
  // and ends here; without it each child would start another.
  if (std::getenv("TW_NO_DISPLAY_CHILD")) {
    SceneClient client;
    const int code = qt::run(client, settings({400, 240}), {});
    std::fflush(stderr);
    // _Exit skips the test framework's own ending, so the process exits with the code from run. It
    // doesn't promise to flush streams, hence the fflush before it.
    std::_Exit(code);
  }
  const std::string err = ::testing::TempDir() + "no_display_err.txt";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // Removes both display variables and fixes the platform to xcb, so Qt can't fall back on another
  // one. The filter limits the child to this test, and its stderr goes to a file.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb TW_NO_DISPLAY_CHILD=1 '" + self +
                              "' --gtest_filter=Window.NoDisplayIsAnErrorLine 2> '" + err + "'";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code, so it has to be decoded.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::FILE* f = std::fopen(err.c_str(), "r");
  ASSERT_NE(f, nullptr);
  // Zeroed so that an empty file leaves an empty string, which then fails the prefix check.
  char line[256] = {};
  std::fgets(line, sizeof line, f);
  std::fclose(f);
  EXPECT_EQ(std::string(line).rfind("Error: ", 0), 0u) << line;
}

TEST(Window, RendererChoiceFollowsTheEnvironment) {
  struct Case {
    const char* value;
    qt::Renderer expect;
  };
  // " GPU " shows that case and surrounding spaces are ignored; an unknown word gives Auto, the
  // same as no variable.
  for (const auto& c : {Case{"software", qt::Renderer::Software}, Case{"gpu", qt::Renderer::Gpu},
                        Case{" GPU ", qt::Renderer::Gpu}, Case{"other", qt::Renderer::Auto}}) {
    setenv("TARNWICK_RENDERER", c.value, 1);
    EXPECT_EQ(qt::renderer_from_environment(), c.expect) << c.value;
  }
  // Covers the unset case and also keeps the last value from reaching tests that run later in this
  // process.
  unsetenv("TARNWICK_RENDERER");
  EXPECT_EQ(qt::renderer_from_environment(), qt::Renderer::Auto);
}

}  // namespace
