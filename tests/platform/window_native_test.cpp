// Placement on a real window of the toolkit's kind (under a virtual display).
#include "platform/window_native.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "placement/placement.h"

namespace {

// Handling one event can bring in others from the window system, so a single pass is not enough
// after a change. The number of rounds is fixed and nothing waits between them.
void settle() {
  for (int i = 0; i < 20; ++i) QGuiApplication::processEvents();
}

struct WindowFixture : testing::Test {
  static void SetUpTestSuite() {
    // The application object keeps references to argc and argv for as long as it lives, so they
    // are static and not local to this call.
    static int argc = 1;
    static char name[] = "window_native_test";
    static char* argv[] = {name, nullptr};
    // One process can have only one application object, so an existing one is kept and shared.
    if (!qGuiApp) new QGuiApplication(argc, argv);
  }
  void SetUp() override {
    window = std::make_unique<QWindow>();
    window->setFlags(Qt::Window | Qt::FramelessWindowHint);
    window->resize(400, 300);
    // Creates the native window without showing it, so there is a valid handle while the window is
    // still hidden.
    window->create();
    handle = static_cast<platform::NativeHandle>(window->winId());
  }
  std::unique_ptr<QWindow> window;
  platform::NativeHandle handle = 0;
};

}  // namespace

TEST_F(WindowFixture, UnknownHandleAnswersNothing) {
  EXPECT_FALSE(platform::normal_rect(handle + 12345));
  EXPECT_FALSE(platform::work_area(0));
  EXPECT_FALSE(placement::read_normal_rect(0));
  placement::clamp_only(0);  // does nothing, does not crash
}

TEST_F(WindowFixture, RestoreHiddenThenClampKeepsTheWindowOnItsMonitor) {
  auto area = platform::work_area(handle);
  ASSERT_TRUE(area);
  EXPECT_GT(area->width(), 0);
  // A saved rectangle larger than the monitor shrinks to 94 % and is centred.
  placement::Rect saved{area->left - 100, area->top, area->right + 300, area->bottom + 200};
  placement::restore_hidden(handle, saved);
  settle();
  EXPECT_FALSE(window->isVisible());
  auto outer = platform::outer_rect(handle);
  ASSERT_TRUE(outer);
  // The expected value comes from the same clamping function, so this test covers its application
  // to a real window and not the arithmetic.
  auto want = placement::clamp_rect(saved, *area);
  ASSERT_TRUE(want);
  EXPECT_EQ(*outer, *want);
  // Shown and maximized, the restored rectangle stays the one applied.
  window->show();
  window->showMaximized();
  settle();
  // A maximized window must still report the rectangle it returns to, not the one that fills the
  // monitor.
  EXPECT_EQ(placement::read_normal_rect(handle), *want);
  EXPECT_EQ(placement::work_area(handle), (placement::AreaSize{static_cast<std::uint32_t>(area->width()),
                                                               static_cast<std::uint32_t>(area->height())}));
}

TEST_F(WindowFixture, RestoreShownAppliesTheRectangleAsItIs) {
  auto area = platform::work_area(handle);
  ASSERT_TRUE(area);
  // 500 by 400 differs from the fixture's 400 by 300, so a window left untouched fails the
  // comparison.
  placement::Rect r{area->left + 10, area->top + 20, area->left + 510, area->top + 420};
  placement::restore_shown(handle, r);
  settle();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(platform::outer_rect(handle), r);
  EXPECT_EQ(placement::read_normal_rect(handle), r);
  EXPECT_TRUE(platform::set_topmost(handle, true));
  settle();
  // Putting the window on top must not hide it as a side effect.
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
}
