#include "main/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "../ui_render/support.h"
#include "library/state.h"
#include "ui/runtime/headless.h"

namespace {
// The pictures the start-up batch blurs: each answers once, a failed one too.
std::size_t start_up_blurs(const App& app) {
  std::size_t n = 0;
  for (const auto& p : app.library->products) {
    n += p.cover_path && !app.library->blurred_covers.contains(*p.cover_path);
    n += p.backdrop_path && !app.backdrop_pictures.contains(*p.backdrop_path);
  }
  return n;
}

std::size_t blurs_answered(const std::vector<Message>& messages) {
  std::size_t n = 0;
  for (const Message& m : messages)
    n += std::holds_alternative<msg::CoverBlurred>(m) || std::holds_alternative<msg::BackdropFileBlurred>(m);
  return n;
}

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
  const std::size_t blurs = start_up_blurs(h.state());
  h.pump();
  EXPECT_TRUE(h.window().actions.empty());  // already shown, not placed
  bool scale = false;
  for (const Message& m : h.messages()) scale = scale || std::holds_alternative<msg::ScaleFactorChanged>(m);
  EXPECT_TRUE(scale);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "shots"));
  // The blur workers read their pictures through Qt: a test that ended before
  // them would let the process tear Qt down under a running worker. The
  // script stops first, so waiting for them takes no shot.
  h.state().capture.reset();
  EXPECT_TRUE(h.wait_until([&] { return blurs_answered(h.messages()) == blurs; }, std::chrono::minutes(2)));
  std::filesystem::remove_all(dir);
  unsetenv("APPDATA");
  unsetenv("LOCALAPPDATA");
}
}  // namespace
