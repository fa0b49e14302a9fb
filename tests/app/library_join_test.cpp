// The library inside the App: its messages, the frame-tick poll that runs the
// demo queue, its effects, and the Back key closing its layers first.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "main/arms.h"
#include "main/dispatch.h"
#include "main/helpers.h"
#include "main/router_reading.h"

namespace {

namespace lm = library::msg;

TEST_F(AppTest, AnInstallQueuedFromTheLibraryEndsInANoticeAfterTicks) {
  App app = make(true);
  ASSERT_FALSE(app.library.folders_known);  // screenshot runs keep the demo library
  app.update(msg::Library{lm::Install{"747-tallow"}});
  ASSERT_EQ(app.library.downloads.size(), 1u);
  EXPECT_TRUE(wants_frames(app, now_instant()));
  Instant t = now_instant();
  for (int i = 0; i < 200 && !app.library.downloads.empty(); ++i, t += std::chrono::milliseconds(100))
    app.update(msg::Tick{t});
  EXPECT_TRUE(app.library.downloads.empty());
  EXPECT_NE(app.library.installed(app.simulator, "747-tallow"), nullptr);
  ASSERT_FALSE(app.notices.empty());
  EXPECT_NE(app.notices.back().title.find("installed"), std::string::npos);
  EXPECT_FALSE(app.library_busy);
}

TEST_F(AppTest, BackClosesTheLibraryLayerBeforeAnythingElse) {
  App app = make(true);
  app.update(msg::Library{lm::ToggleMenu{"corvane"}});
  app.update(msg::Library{lm::AskUninstall{"merrow"}});
  EXPECT_FALSE(app.library.menu) << "asking to uninstall closes the menu";
  ASSERT_TRUE(app.library.confirm);
  EXPECT_EQ(compute_overlay_key(app), "confirm:merrow");
  app.update(msg::Back{});
  EXPECT_FALSE(app.library.confirm);
  EXPECT_EQ(compute_overlay_key(app), std::nullopt);
}

TEST_F(AppTest, AMoveTargetOpensTheMoveDialog) {
  App app = make(true);
  app.update(msg::MoveTargetPicked{"vantor", std::filesystem::path("E:\\Elsewhere"), Simulator::fs2024});
  ASSERT_TRUE(app.library.move_dialog);
  EXPECT_EQ(app.library.move_dialog->to, std::filesystem::path("E:\\Elsewhere"));
  app.update(msg::MoveTargetPicked{"vantor", std::nullopt, Simulator::fs2024});  // a cancelled dialog
  EXPECT_TRUE(app.library.move_dialog);
}

// A post's subject line asks the library about both simulators (not only the
// selected one) and whether an update can be applied; apps ask the workshop.
TEST_F(AppTest, ANewsSubjectFollowsTheLibraryInEitherSimulatorAndTheWorkshop) {
  App app = make(true);
  app.library.installed_map.clear();
  app.library.owned_known = false;
  const product::Product* corvane = app.library.product("corvane");
  ASSERT_NE(corvane, nullptr);
  const Simulator other = app.simulator == Simulator::fs2020 ? Simulator::fs2024 : Simulator::fs2020;
  const catalog::Build* build = corvane->build_for(other);
  ASSERT_NE(build, nullptr);
  const news::Subject subject{"corvane", "Corvane C-22", false};
  EXPECT_EQ(news_install_state(app, subject), 2);

  app.library.installed_map[{other, "corvane"}] = {build->sim, std::nullopt, {}, catalog::Version::parse("0.0.1")};
  EXPECT_EQ(news_install_state(app, subject), 1) << "installed, older, in the simulator not selected";
  app.library.installed_map[{other, "corvane"}].version = catalog::Version::parse("999.0.0");
  EXPECT_EQ(news_install_state(app, subject), 0);

  app.library.installed_map[{other, "no-such-product"}] = {build->sim, std::nullopt, {}, {}};
  EXPECT_EQ(news_install_state(app, {"no-such-product", "?", false}), 2) << "not in the catalog";
  EXPECT_EQ(news_install_state(app, {"corvane", "Corvane C-22", true}), 2) << "an app of that key is not installed";

  ASSERT_FALSE(app.workshop.apps.empty());
  const std::string key = app.workshop.apps.front().key;
  app.workshop.installed.erase(key);
  EXPECT_EQ(news_install_state(app, {key, "app", true}), 2);
  app.workshop.installed[key] = {};
  EXPECT_EQ(news_install_state(app, {key, "app", true}), static_cast<std::uint8_t>(app.workshop.install_state(key)));
  EXPECT_NE(news_install_state(app, {key, "app", true}), 2);
}

}  // namespace
