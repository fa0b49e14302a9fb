#include "main/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "../ui_render/support.h"
#include "ui/runtime/headless.h"

namespace {
// Runs the first tasks of a screenshot-mode App on a window that is only memory.
TEST(Startup, AScreenshotRunMeasuresTheWindowWithoutPlacingIt) {
  test::app();  // the view measures text with the embedded fonts
  const auto dir = std::filesystem::temp_directory_path() / ("tw-startup-" + std::to_string(getpid()));
  setenv("APPDATA", (dir / "roaming").c_str(), 1);
  setenv("LOCALAPPDATA", (dir / "local").c_str(), 1);
  BootOptions boot;
  boot.shots = ShotsArgs{dir / "shots", std::nullopt};
  boot.prefs.maximized = true;
  ui::runtime::Harness<App, Message> h(application(std::move(boot)), {1280, 800});
  h.pump();
  EXPECT_TRUE(h.window().actions.empty());  // already shown, not placed
  bool scale = false;
  for (const Message& m : h.messages()) scale = scale || std::holds_alternative<msg::ScaleFactorChanged>(m);
  EXPECT_TRUE(scale);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "shots"));
  std::filesystem::remove_all(dir);
  unsetenv("APPDATA");
  unsetenv("LOCALAPPDATA");
}
}  // namespace
