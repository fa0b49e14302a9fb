// The companion-apps page inside the App: its messages and effects, the
// held-back viewer, the tick that moves its jobs, and the program's own
// update started from the offer.
#include <zip.h>

#include <fstream>
#include <thread>

#include "app_fixture.h"
#include "apps/update.h"
#include "capture/script.h"
#include "library/state.h"
#include "mover/mover.h"
#include "setup/installer.h"
#include "workshop/state.h"

namespace {

namespace wm = workshop::msg;
using namespace std::chrono_literals;

// Frame ticks 50 ms apart until the page's queue is empty.
void tick_until_idle(App& app) {
  Instant t = now_instant();
  for (int i = 0; i < 200 && !app.workshop->jobs.empty(); ++i) app.update(msg::Tick{t += 50ms});
}

bool has_notice(const App& app, const std::string& title) {
  return std::any_of(app.notices.begin(), app.notices.end(), [&](const Notice& n) { return n.title == title; });
}

TEST_F(AppTest, WorkshopInstallEndsWithItsNotice) {
  App app = make(true);  // demo mode: simulated jobs
  ASSERT_FALSE(app.workshop->real);
  app.update(msg::Workshop{wm::Install{"parlowen"}});
  ASSERT_EQ(app.workshop->jobs.size(), 1u);
  tick_until_idle(app);
  EXPECT_TRUE(app.workshop->jobs.empty());
  EXPECT_TRUE(has_notice(app, "Parlowen 2.2.0 installed"));
  EXPECT_EQ(app.workshop->install_state("parlowen"), workshop::InstallState::UpToDate);
}

TEST_F(AppTest, WorkshopViewerWaitsForTheWindowPicture) {
  App app = make(true);
  app.update(msg::Navigate{Page::Workshop});
  app.workshop->selected = "parlowen";
  app.update(msg::Workshop{wm::OpenViewer{1}});
  EXPECT_FALSE(app.workshop->viewer);
  ASSERT_TRUE(app.pending_overlay);
  app.overlay_capture_armed = false;  // the capture was taken
  app.update(msg::BackdropShot{});
  EXPECT_EQ(app.workshop->viewer, 1u);
  app.dispatch(msg::Escape{});
  EXPECT_FALSE(app.workshop->viewer);
}

TEST_F(AppTest, NavigatingToTheWorkshopOpensItsList) {
  App app = make(true);
  app.workshop->selected = "caddry";
  app.update(msg::Navigate{Page::Workshop});
  EXPECT_EQ(app.page, Page::Workshop);
  EXPECT_FALSE(app.workshop->selected);
}

// The offer covers the window only when the running 1.2.0 is below its
// minimum and its version is above 1.2.0.
TEST_F(AppTest, TheUpdateOfferShowsOnlyBelowItsMinimumVersion) {
  using V = catalog::Version;
  struct Case {
    std::optional<V> min;
    V version;
    bool shown;
  };
  const Case cases[] = {{std::nullopt, {2, 0, 0}, false}, {V{1, 2, 0}, {1, 3, 0}, false},
                        {V{1, 2, 1}, {1, 3, 0}, true},    {V{1, 3, 0}, {1, 2, 0}, false},
                        {V{1, 3, 0}, {1, 2, 1}, true},    {V{2, 0, 0}, {2, 0, 0}, true}};
  for (const Case& c : cases) {
    App app = make(true);
    apps::UpdateManifest offer;
    offer.min_version = c.min;
    offer.version = c.version;
    app.update(msg::UpdateOfferFetched{offer});
    EXPECT_EQ(app.update_offer.has_value(), c.shown) << c.version.to_string();
    EXPECT_EQ(app.pending_overlay.has_value(), c.shown) << c.version.to_string();
  }
}

TEST_F(AppTest, OwnUpdateStartsFromTheOffer) {
  App app = make(true);
  app.update(msg::StartSelfUpdate{});  // no offer: nothing
  EXPECT_TRUE(app.workshop->jobs.empty());

  apps::UpdateManifest offer;
  offer.version = {1, 3, 0};
  app.update(msg::UpdateOfferFetched{offer});  // no min_version: no offer
  EXPECT_FALSE(app.update_offer);
  offer.min_version = offer.version;
  app.update(msg::UpdateOfferFetched{offer});
  ASSERT_TRUE(app.update_offer);

  app.update(msg::StartSelfUpdate{});
  ASSERT_EQ(app.workshop->jobs.size(), 1u);
  EXPECT_EQ(app.workshop->jobs[0].key, "tarnwick");
  EXPECT_TRUE(workshop::job_status(app.workshop, "tarnwick"));
  // Every demo job is simulated: the self-update finishes as an install does.
  tick_until_idle(app);
  EXPECT_TRUE(app.workshop->jobs.empty());
  EXPECT_EQ(app.workshop->installed.at("tarnwick").version, offer.version);
}

// The program's own update as the screenshot run shows it: every shot taken
// while the offer covers the window has the page's download of 1.3.0 still
// under way behind it, so no screen calls 1.3.0 installed while the offer
// says the running 1.2.0 can no longer work. Paced like the run, with frame
// ticks 40 ms apart and each shot's own tick.
TEST_F(AppTest, TheOwnUpdateScenarioNeverShowsTwoVersionsAtOnce) {
  App app = make(true);
  Instant t = now_instant();
  int offer_shots = 0;
  for (const capture::Step& step : capture::script("maj-tarnwick")) {
    for (std::uint64_t waited = 0; waited <= step.delay_ms; waited += 40) app.update(msg::Tick{t += 40ms});
    if (app.pending_overlay) {
      app.overlay_capture_armed = false;
      app.update(msg::BackdropShot{});
    }
    if (const auto* message = std::get_if<Message>(&step.action)) {
      app.update(Message(*message));
    } else if (const auto* shot = std::get_if<capture::Shot>(&step.action); shot && app.update_offer) {
      ++offer_shots;
      EXPECT_TRUE(workshop::job_status(app.workshop, "tarnwick")) << shot->name << ": the download still runs";
      const auto own = app.workshop->installed.find("tarnwick");
      EXPECT_FALSE(own != app.workshop->installed.end() && own->second.version == (catalog::Version{1, 3, 0}))
          << shot->name;
      EXPECT_FALSE(has_notice(app, "Tarnwick updated to 1.3.0")) << shot->name;
    }
  }
  EXPECT_EQ(offer_shots, 2);
}

std::string zip_of(const std::string& name, const std::string& content) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(src);
  zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &error);
  zip_file_add(z, name.c_str(), zip_source_buffer(z, content.data(), content.size(), 0), ZIP_FL_ENC_UTF_8);
  zip_close(z);
  zip_source_open(src);
  zip_source_seek(src, 0, SEEK_END);
  const auto size = zip_source_tell(src);
  zip_source_seek(src, 0, SEEK_SET);
  std::string out(static_cast<std::size_t>(size), '\0');
  zip_source_read(src, out.data(), static_cast<zip_uint64_t>(size));
  zip_source_close(src);
  zip_source_free(src);
  return out;
}

bool exits(const Task& task) {
  const auto& kind = task.node()->kind;
  if (std::holds_alternative<ui::task_detail::Exit>(kind)) return true;
  if (const auto* b = std::get_if<ui::task_detail::Batch>(&kind))
    return std::any_of(b->parts.begin(), b->parts.end(), [](const auto& p) { return exits(Task(p)); });
  return false;
}

// The library reports a move as busy from the moment it starts until its
// result has been taken; the tick below is handed the flag that way.
void flag_library(App& app) {
  app.library_busy =
      app.library->moving.has_value() || std::any_of(app.library->downloads.begin(), app.library->downloads.end(),
                                                     [](const auto& e) { return !e.paused; });
}

TEST_F(AppTest, OwnUpdateWaitsUntilAFolderMoveHasFinishedWhole) {
  namespace fs = std::filesystem;
  App app = make(false);
  app.workshop->real = true;

  // A downloaded, checked installer that leaves a mark when it is started.
  const fs::path mark = folder / "installer-ran";
  const std::string archive = zip_of("Tarnwick-Setup.exe", "#!/bin/sh\necho started > '" + mark.string() + "'\n");
  const fs::path archive_path = folder / "Tarnwick-Setup-1.3.0.zip";
  std::ofstream(archive_path, std::ios::binary) << archive;
  apps::Installer installer;
  installer.sha256 = setup::sha256_hex(archive);
  app.workshop->update_installer = installer;
  app.workshop->jobs.push_back(workshop::WorkshopJob{
      "tarnwick", workshop::phase::Downloaded{archive_path}, workshop::JobAction::Install, {1, 3, 0}, now_instant()});

  // An add-on folder of several files on its way to another folder; the
  // test plays the mover, one file per frame.
  const fs::path source = folder / "Community" / "quillmoor-vantor";
  const fs::path staging = folder / "Elsewhere" / "quillmoor-vantor.moving";
  const fs::path target = folder / "Elsewhere" / "quillmoor-vantor";
  fs::create_directories(source);
  fs::create_directories(staging);
  const std::vector<std::string> files = {"manifest.json", "layout.json", "model.bin", "textures.bin"};
  for (const auto& f : files) std::ofstream(source / f) << f;
  auto mover_job = std::make_shared<mover::Job>();
  app.library->moving = library::MoveJob{"vantor", {Simulator::fs2020}, target, 4, mover_job, std::nullopt, 0};

  Instant t = now_instant();
  std::size_t copied = 0;
  bool exited = false;
  bool finished = false;
  for (int frame = 0; frame < 40 && !exited; ++frame) {
    if (copied < files.size()) {
      fs::copy_file(source / files[copied], staging / files[copied]);
      ++copied;
    } else if (!finished) {
      fs::rename(staging, target);
      fs::remove_all(source);
      mover_job->store_result(target);
      finished = true;
    }
    flag_library(app);
    exited = exits(app.update(msg::Tick{t += 50ms}));
    // The tick that takes the move's result may start the installer; none
    // before it may.
    if (!finished) {
      ASSERT_FALSE(exited) << "frame " << frame;
      EXPECT_EQ(workshop::job_status(app.workshop, "tarnwick")->text, "Waiting for the other installs\u2026");
    }
  }
  ASSERT_TRUE(exited);
  EXPECT_FALSE(app.library->moving);
  for (const auto& f : files) EXPECT_TRUE(fs::exists(target / f)) << f;
  EXPECT_FALSE(fs::exists(source));
  for (int i = 0; i < 200 && !fs::exists(mark); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(fs::exists(mark));
}

TEST_F(AppTest, AFreshAppsFeedReplacesTheList) {
  App app = make(true);
  api::Fresh fresh;
  fresh.body =
      R"({"apps":[{"key":"solo","name":"Solo","version":"1.0.0","installer":{"url":"u","sha256":"s","registry_key":"k"}}]})";
  app.update(msg::AppsFetched{fresh});
  ASSERT_EQ(app.workshop->apps.size(), 1u);
  EXPECT_EQ(app.workshop->apps[0].key, "solo");
  fresh.body = "not a feed";
  app.update(msg::AppsFetched{fresh});
  EXPECT_EQ(app.workshop->apps.size(), 1u);  // the previous list stays
}

}  // namespace
