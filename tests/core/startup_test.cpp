#include "main/startup.h"

#include <gtest/gtest.h>

#include "ui/runtime/headless.h"
#include "ui/widget/space.h"

namespace {
// Runs the start-up tasks of `app` on a window that is only memory.
std::vector<std::string> actions_of(App app, std::vector<Message>* messages = nullptr) {
  ui::runtime::Application<App, Message> application;
  application.state = std::make_shared<App>(std::move(app));
  application.update = [](App& a, Message m) { return update(a, std::move(m)); };
  application.view = [](const App&) -> ui::Element<Message> { return ui::space(); };
  application.boot = startup_tasks(*application.state);
  ui::runtime::Harness<App, Message> h(std::move(application), {1280, 800});
  h.pump();
  if (messages) *messages = h.messages();
  return h.window().actions;
}
}  // namespace

TEST(Startup, PlacementShowsTheWindowAndMaximizesWhenSaved) {
  App normal;
  EXPECT_EQ(actions_of(normal), (std::vector<std::string>{"show"}));
  App maximized;
  maximized.prefs.maximized = true;
  maximized.prefs.placement = placement::Rect{0, 0, 800, 600};
  EXPECT_EQ(actions_of(maximized), (std::vector<std::string>{"show", "maximize"}));
  App shots;
  shots.shots = ShotsArgs{"out", std::nullopt};
  shots.prefs.maximized = true;
  std::vector<Message> messages;
  EXPECT_TRUE(actions_of(shots, &messages).empty());  // already shown, not placed
  ASSERT_FALSE(messages.empty());
  EXPECT_TRUE(std::holds_alternative<ScaleFactorChanged>(messages[0]));
}

TEST(Startup, MeasurementsReachTheState) {
  App app;
  app.monitor = placement::AreaSize{1920, 1040};
  update(app, ScaleFactorChanged{1.5f});
  EXPECT_EQ(app.scale_factor, 1.5f);
  update(app, MonitorMeasured{std::nullopt});
  EXPECT_EQ(app.monitor, (placement::AreaSize{1920, 1040}));
  update(app, MonitorMeasured{placement::AreaSize{2560, 1400}});
  EXPECT_EQ(app.monitor, (placement::AreaSize{2560, 1400}));
}
