// The library against the local service and real folders: install, pause
// and resume, update, a failed update, moves and the uninstall, each driven
// by library messages and frame-tick polls as the App drives them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "library/message.h"
#include "library/state.h"
#include "library/view.h"
#include "library_fixtures.h"
#include "transfer/service_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace m = library::msg;

class LibraryService : public ::testing::Test, public fixtures::ServiceFixture {
 protected:
  fs::path addons = dir / "addons";
  library::LibraryState state = libfix::empty_state({libfix::product("vantor", "1.0.0")});

  void SetUp() override {
    fs::create_directories(addons);
    state.owned = {"vantor"};
    state.set_folders({library::SimFolders{addons, community}, library::SimFolders{}});
  }

  // Polls as frame ticks would until `done` holds; the effects of every poll.
  template <class F>
  library::Effects poll_until(F done, std::chrono::seconds limit = 60s) {
    library::Effects all;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
      auto e = state.poll(library::Clock::now());
      all.insert(all.end(), e.begin(), e.end());
      std::this_thread::sleep_for(5ms);
    }
    return all;
  }
  library::Effects poll_until_idle() {
    return poll_until([&] { return state.downloads.empty(); });
  }
  // What the App does with the folder setting of a finished move.
  void apply(const library::Effects& effects) {
    for (const auto& e : effects)
      if (const auto* f = std::get_if<library::effect::SetAddonFolder>(&e)) {
        const std::pair<std::uint8_t, std::string> key{static_cast<std::uint8_t>(f->sim), f->slug};
        if (f->folder)
          state.product_folders[key] = *f->folder;
        else
          state.product_folders.erase(key);
        state.rescan();
      }
  }
  const library::Installed* vantor() const { return state.installed(Simulator::fs2020, "vantor"); }
};

TEST_F(LibraryService, InstallUpdateFailMoveAndUninstall) {
  // Install into the add-ons folder, which Community does not load yet.
  publish("1.0.0");
  state.update(m::Install{"vantor"}, Simulator::fs2020);
  auto effects = poll_until_idle();
  ASSERT_NE(vantor(), nullptr) << libfix::notice_body(effects, " couldn't be installed");
  EXPECT_EQ(vantor()->version, catalog::Version::parse("1.0.0"));
  EXPECT_TRUE(fixtures::holds_addon(addons, fixtures::kTop, "1.0.0"));
  EXPECT_EQ(libfix::notice_body(effects, "The vantor 1.0.0 installed"),
            "in " + addons.string() + ". Not linked in Community yet: activate it in your add-on manager.");

  // The catalog offers 1.1.0: the update replaces the folder where it is.
  publish("1.1.0");
  state.products[0].builds[0].version = "1.1.0";
  ASSERT_TRUE(state.can_update(Simulator::fs2020, state.products[0]));
  state.update(m::Update{"vantor"}, Simulator::fs2020);
  effects = poll_until_idle();
  ASSERT_NE(vantor(), nullptr);
  EXPECT_EQ(vantor()->version, catalog::Version::parse("1.1.0"));
  EXPECT_FALSE(state.can_update(Simulator::fs2020, state.products[0]));

  // A damaged 1.2.0: the job's sentence in a sticky notice, 1.1.0 stays whole.
  service.add_download("vantor", "fs2020", "1.2.0", file_name("1.2.0"), "this is not a zip archive at all");
  state.products[0].builds[0].version = "1.2.0";
  state.update(m::Update{"vantor"}, Simulator::fs2020);
  effects = poll_until_idle();
  ASSERT_TRUE(libfix::has_notice(effects, "The vantor couldn't be installed"));
  EXPECT_FALSE(libfix::notice_body(effects, "The vantor couldn't be installed").empty());
  EXPECT_TRUE(fixtures::holds_addon(addons, fixtures::kTop, "1.1.0"));
  state.rescan();
  EXPECT_EQ(vantor()->version, catalog::Version::parse("1.1.0"));

  // Move on the same volume: one rename, and the setting follows the folder.
  const fs::path other = dir / "collection";
  fs::create_directories(other);
  state.start_move(Simulator::fs2020, "vantor", other);
  ASSERT_TRUE(state.move_dialog);
  EXPECT_EQ(state.move_dialog->error, std::nullopt);
  state.update(m::ConfirmMove{}, Simulator::fs2020);
  ASSERT_TRUE(state.moving);
  effects = poll_until([&] { return !state.moving; });
  EXPECT_TRUE(libfix::has_notice(effects, "The vantor moved"))
      << libfix::notice_body(effects, "Couldn't move The vantor");
  apply(effects);
  ASSERT_NE(vantor(), nullptr);
  EXPECT_EQ(vantor()->folder, other / fixtures::kTop);
  EXPECT_TRUE(fixtures::holds_addon(other, fixtures::kTop, "1.1.0"));
  EXPECT_FALSE(fs::exists(addons / fixtures::kTop));

  // Moving into a folder that already holds it is refused inside the dialog.
  fs::create_directories(addons / fixtures::kTop);
  state.start_move(Simulator::fs2020, "vantor", addons);
  ASSERT_TRUE(state.move_dialog);
  EXPECT_EQ(state.move_dialog->error, (addons / fixtures::kTop).string() + " already exists. Choose another folder.");
  state.update(m::ConfirmMove{}, Simulator::fs2020);
  EXPECT_FALSE(state.moving);
  state.update(m::Back{}, Simulator::fs2020);
  fs::remove(addons / fixtures::kTop);

  // Uninstall: the record goes at once, the folder leaves the simulator's sight.
  state.update(m::AskUninstall{"vantor"}, Simulator::fs2020);
  effects = state.update(m::ConfirmUninstall{}, Simulator::fs2020);
  EXPECT_TRUE(libfix::has_notice(effects, "The vantor uninstalled from FS2020"));
  EXPECT_EQ(vantor(), nullptr);
  EXPECT_FALSE(fs::exists(other / fixtures::kTop));
}

TEST_F(LibraryService, PauseKeepsTheEntryFirstAndResumeContinuesTheDownload) {
  publish("1.0.0", 6, 1 << 20);
  local_service::Fault slow;
  slow.stall_after_bytes = 2 << 20;
  slow.stall = 3000ms;
  slow.times = 1;
  service.server().fault(file_path("1.0.0"), slow);
  state.owned.insert("merrow");
  state.products.push_back(libfix::product("merrow", "1.0.0"));
  state.update(m::Install{"vantor"}, Simulator::fs2020);
  state.update(m::Install{"merrow"}, Simulator::fs2020);  // waits behind vantor
  poll_until([&] { return state.downloads.front().job && state.downloads.front().job->done >= (2u << 20); });
  EXPECT_EQ(state.downloads[1].state, 2);  // one job at a time
  state.update(m::TogglePause{"vantor"}, Simulator::fs2020);
  poll_until([&] { return state.downloads.front().state == 1; });
  ASSERT_EQ(state.downloads.size(), 2u);
  EXPECT_EQ(state.downloads.front().slug, "vantor");
  EXPECT_EQ(state.downloads[1].state, 2);  // the paused head holds the queue
  EXPECT_TRUE(library::download_status(state.downloads.front(), false, state.products[0]).ends_with(" \u00B7 paused"));

  state.update(m::TogglePause{"vantor"}, Simulator::fs2020);
  state.update(m::Cancel{"merrow"}, Simulator::fs2020);
  auto effects = poll_until_idle();
  EXPECT_TRUE(libfix::has_notice(effects, "The vantor 1.0.0 installed"));
  EXPECT_TRUE(fixtures::holds_addon(addons, fixtures::kTop, "1.0.0", 6, 1 << 20));
  const auto r = ranges();
  ASSERT_GE(r.size(), 2u);
  EXPECT_NE(r.back(), "-");  // the second request resumed with a range
}

// /dev/shm is its own file system on the machines we test on: a move there
// cannot be a rename, so the copy, the swap and the clean-up all run.
TEST_F(LibraryService, AMoveToAnotherVolumeCopiesTheFolderAndTheSettingFollows) {
  const fs::path shm = "/dev/shm";
  struct stat here {
  }, there{};
  if (::stat(dir.root.c_str(), &here) != 0 || ::stat(shm.c_str(), &there) != 0 || here.st_dev == there.st_dev)
    GTEST_SKIP() << "no second volume to move to";
  const fs::path target = shm / ("tarnwick-move-" + std::to_string(::getpid()));
  fs::create_directories(target);
  publish("1.0.0");
  state.update(m::Install{"vantor"}, Simulator::fs2020);
  poll_until_idle();
  ASSERT_NE(vantor(), nullptr);

  state.start_move(Simulator::fs2020, "vantor", target);
  ASSERT_TRUE(state.move_dialog);
  EXPECT_EQ(state.move_dialog->error, std::nullopt);
  state.update(m::ConfirmMove{}, Simulator::fs2020);
  const auto effects = poll_until([&] { return !state.moving; });
  EXPECT_TRUE(libfix::has_notice(effects, "The vantor moved"))
      << libfix::notice_body(effects, "Couldn't move The vantor");
  apply(effects);
  ASSERT_NE(vantor(), nullptr);
  EXPECT_EQ(vantor()->folder, target / fixtures::kTop);
  EXPECT_TRUE(fixtures::holds_addon(target, fixtures::kTop, "1.0.0"));
  EXPECT_FALSE(fs::exists(addons / fixtures::kTop));
  std::error_code ec;
  fs::remove_all(target, ec);
}

}  // namespace
