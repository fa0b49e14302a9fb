// The library inside the App: its messages, the frame-tick poll that runs the
// demo queue, its effects, and the Back key closing its layers first.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "main/arms.h"
#include "main/dispatch.h"
#include "main/helpers.h"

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

}  // namespace
