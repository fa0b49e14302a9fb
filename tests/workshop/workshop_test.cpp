// The companion-apps page's state, messages and job queue, in demo mode with
// the built-in feed and in real mode with a finished elevated run.
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "workshop/update.h"

namespace {

using namespace std::chrono_literals;
using workshop::InstallState;
using workshop::Instant;
namespace wm = workshop::msg;

// The built-in feed in demo mode. The media cache is empty here, so the
// screenshots the feed names are made up: Parlowen gets five, Caddry one.
Workshop demo() {
  // Screenshots are replaced for every app, with none for those not named, so the counts the
  // gallery tests rely on do not depend on what the feed or the cache holds.
  Workshop w = Workshop::create(false, false);
  for (auto& app : w.apps) {
    const std::size_t n = app.key == "parlowen" ? 5 : app.key == "caddry" ? 1 : 0;
    app.screenshots.assign(n, apps::AppShot{});
  }
  return w;
}

TEST(WorkshopState, DemoInstallStates) {
  const Workshop w = demo();
  const struct {
    const char* key;
    InstallState state;
  } cases[] = {{"caddry", InstallState::UpToDate},       {"glimmick", InstallState::UpdateAvailable},
               {"kettlow", InstallState::UpToDate},      {"parlowen", InstallState::NotInstalled},
               {"tarnwick", InstallState::NotInstalled},  // installed, but not in the feed
               {"nobody", InstallState::NotInstalled}};
  // The state needs both sides: an entry in the feed and an installed version. Tarnwick lacks the
  // first and "nobody" lacks both, and both come out as not installed instead of failing.
  for (const auto& c : cases) EXPECT_EQ(w.install_state(c.key), c.state) << c.key;
  EXPECT_TRUE(w.installed.contains("tarnwick"));
  EXPECT_EQ(w.installed.at("glimmick").version, (catalog::Version{1, 6, 1}));
  // The update it lags behind came out on the screenshot runs' previous
  // visit day, so the library's since-last-visit strip has an app to name.
  const apps::WorkshopApp* glimmick = w.app("glimmick");
  ASSERT_NE(glimmick, nullptr);
  EXPECT_EQ(glimmick->released, "2026-10-15");
}

TEST(WorkshopState, UpdateComparesNumbers) {
  Workshop w = demo();
  const apps::WorkshopApp& app = *w.app("caddry");
  // The third row is the one a comparison of texts would get wrong: as text "1.10.0" sorts before
  // "1.9.0", but 10 is above 9, so no update is offered. An installed version newer than the
  // feed's is no update either.
  const struct {
    catalog::Version installed, feed;
    bool update;
  } cases[] = {{{2, 0, 0}, {1, 9, 9}, false},
               {{1, 2, 0}, {1, 2, 1}, true},
               {{1, 10, 0}, {1, 9, 0}, false},
               {{1, 1, 1}, {1, 1, 1}, false}};
  for (const auto& c : cases) {
    // Only a copy gets the row's version; the feed in w stays as it is. The installed version is
    // looked up by the copy's key, which is why it is set in w.
    apps::WorkshopApp changed = app;
    changed.version = c.feed;
    w.installed["caddry"].version = c.installed;
    EXPECT_EQ(w.update_available(changed), c.update) << c.installed.to_string() << " vs " << c.feed.to_string();
  }
}

TEST(WorkshopState, HoverEasingAndAnimation) {
  Workshop w = demo();
  const Instant t0 = workshop::Clock::now();
  w.hovered = "caddry";
  w.hovered_at = t0;
  w.unhovered = "glimmick";
  w.unhovered_at = t0;
  EXPECT_FLOAT_EQ(w.hover_amount("caddry", t0), 0);
  // 0.125 is 0.5 cubed, what a cubic ease-out still has to go at its half-way point. The card
  // being entered has covered the rest, 0.875, and the card being left is down to 0.125 at the
  // same moment.
  EXPECT_FLOAT_EQ(w.hover_amount("caddry", t0 + 90ms), 1 - 0.125f);
  EXPECT_FLOAT_EQ(w.hover_amount("glimmick", t0 + 90ms), 0.125f);
  EXPECT_FLOAT_EQ(w.hover_amount("caddry", t0 + 1s), 1);
  EXPECT_FLOAT_EQ(w.hover_amount("kettlow", t0 + 90ms), 0);
  // Left and entered again: the rising curve wins.
  w.unhovered = "caddry";
  // Caddry is now both the hovered and the unhovered card, with the same start time. After a
  // second the falling curve would give 0, so a result of 1 shows which one is used.
  EXPECT_FLOAT_EQ(w.hover_amount("caddry", t0 + 1s), 1);

  EXPECT_TRUE(w.is_animating(t0 + 100ms));
  w.selected = "caddry";
  // The hover curves have run out after a second, as the check at 1 s above shows, so what still
  // animates at that time is the picture shown and switched at t0. By 2 s that has ended too.
  w.shot_shown_at = t0;
  w.shot_switched_at = t0;
  EXPECT_TRUE(w.is_animating(t0 + 1s));
  EXPECT_FALSE(w.is_animating(t0 + 2s));  // an open details page alone does not animate
}

TEST(WorkshopState, OverlayKey) {
  Workshop w = demo();
  EXPECT_EQ(w.overlay_key(), std::nullopt);
  // The viewer's key carries the selected app and ends after the colon when there is none. A
  // confirmation takes over while the viewer is still open, so the key changes with whichever
  // overlay is on top.
  w.viewer = 2;
  EXPECT_EQ(w.overlay_key(), "ws-viewer:");
  w.selected = "parlowen";
  EXPECT_EQ(w.overlay_key(), "ws-viewer:parlowen");
  w.confirm_uninstall = "caddry";
  EXPECT_EQ(w.overlay_key(), "ws-confirm:caddry");
}

TEST(WorkshopState, DemoSetFeedKeepsInstalled) {
  Workshop w = demo();
  const auto before = w.installed.size();
  w.set_feed({}, {});
  // An installed list rebuilt from the empty feed would shrink to the single entry checked next,
  // so an unchanged size shows that demo mode keeps what it had.
  EXPECT_EQ(w.installed.size(), before);
  EXPECT_EQ(workshop::demo_installed({}).size(), 1u);  // the program's own entry alone
}

TEST(WorkshopMessages, OverlaysAndViewerSteps) {
  Workshop w = demo();
  (void)workshop::select_app(w, "parlowen");  // five screenshots
  workshop::update(w, wm::OpenViewer{0}, true);
  workshop::update(w, wm::AskUninstall{"caddry"}, true);
  // With both overlays open, one Dismiss closes the confirmation and leaves the viewer under it. A
  // second one is needed for the viewer, as the end of this part shows.
  workshop::update(w, wm::Dismiss{}, true);
  EXPECT_FALSE(w.confirm_uninstall);
  EXPECT_TRUE(w.viewer);
  // Steps wrap around at both ends of the five pictures: one back from 0 gives 4, and two on from
  // 4 gives 6, which is 1 after taking off 5.
  workshop::update(w, wm::StepViewer{-1}, true);
  EXPECT_EQ(w.viewer, 4u);
  workshop::update(w, wm::StepViewer{2}, true);
  EXPECT_EQ(w.viewer, 1u);
  workshop::update(w, wm::Dismiss{}, true);
  EXPECT_FALSE(w.viewer);

  (void)workshop::select_app(w, std::nullopt);
  // An index left over from before is brought back in range by the step: with one picture, 3 + 1
  // wraps to 0.
  w.viewer = 3;
  workshop::update(w, wm::StepViewer{1}, true);
  EXPECT_EQ(w.viewer, 0u);  // no app: one picture
}

TEST(WorkshopMessages, GalleryMoves) {
  Workshop w = demo();
  (void)workshop::select_app(w, "parlowen");
  // Read after the app was selected, since the checks compare against the chain of timers that
  // belongs to this gallery.
  const auto generation = w.shot_generation;
  (void)workshop::show_shot(w, 0);  // the current one: nothing
  EXPECT_EQ(w.shot_generation, generation);
  (void)workshop::show_shot(w, 7);
  // 7 wraps to 2 among five pictures. The move also remembers the picture it came from and raises
  // the generation, which makes timers started earlier stale.
  EXPECT_EQ(w.shot, 2u);
  EXPECT_EQ(w.previous_shot, 0u);
  EXPECT_EQ(w.shot_generation, generation + 1);
  // A stale timer does nothing.
  workshop::update(w, wm::NextShot{generation}, true);
  EXPECT_EQ(w.shot, 2u);
  // The generation is the current one here, so it is the last argument, false, that stops the
  // move. With true the same message advances from 2 to 3.
  workshop::update(w, wm::NextShot{w.shot_generation}, false);  // another page is shown
  EXPECT_EQ(w.shot, 2u);
  workshop::update(w, wm::NextShot{w.shot_generation}, true);
  EXPECT_EQ(w.shot, 3u);

  (void)workshop::select_app(w, "caddry");  // one screenshot: no gallery moves
  (void)workshop::show_shot(w, 1);
  EXPECT_EQ(w.shot, 0u);
}

TEST(WorkshopMessages, ListRotationEndsOnceAnAppIsOpen) {
  Workshop w = demo();
  (void)workshop::select_app(w, std::nullopt);
  // A rotation message counts only while the list is shown and the generation matches. The number
  // is kept here to send the same message again once an app is open.
  const auto generation = w.list_generation;
  workshop::update(w, wm::RotateList{generation}, true);
  EXPECT_EQ(w.list_step, 1u);
  (void)workshop::select_app(w, "glimmick");
  workshop::update(w, wm::RotateList{generation}, true);
  EXPECT_EQ(w.list_step, 1u);
  (void)workshop::select_app(w, "no such app");  // the list again, a new chain
  // An unknown key is stored as selected, yet the page falls back to the list and starts a new
  // rotation. The generation rose by one in total, so opening Glimmick did not raise it.
  EXPECT_EQ(w.list_generation, generation + 1);
  EXPECT_EQ(w.selected, "no such app");
}

TEST(WorkshopMessages, RoutesHoverAndUninstallConfirmation) {
  Workshop w = demo();
  auto routed = workshop::update(w, wm::OpenApp{"kettlow"}, true);
  ASSERT_EQ(routed.effects.size(), 1u);
  // Opening an app from the list is handed to the caller as an effect that carries the key.
  EXPECT_EQ(std::get<workshop::RouteEffect>(routed.effects[0]).key, "kettlow");

  workshop::update(w, wm::Hover{"caddry"}, true);
  workshop::update(w, wm::Hover{"glimmick"}, true);
  // Entering Glimmick already made Caddry the card that is left. The late leave message for Caddry
  // must not clear the hover of the card now under the pointer.
  workshop::update(w, wm::Unhover{"caddry"}, true);  // already left: nothing
  EXPECT_EQ(w.hovered, "glimmick");
  EXPECT_EQ(w.unhovered, "caddry");

  workshop::update(w, wm::Install{"caddry"}, true);
  workshop::update(w, wm::AskUninstall{"caddry"}, true);
  // Caddry has an install job from two lines up. The answer still closes the question, but an app
  // with a job gets no second one, so the uninstall is not queued.
  workshop::update(w, wm::ConfirmUninstall{}, true);
  EXPECT_FALSE(w.confirm_uninstall);
  ASSERT_EQ(w.jobs.size(), 1u);  // the install job only
  EXPECT_EQ(w.jobs[0].action, workshop::JobAction::Install);
}

TEST(WorkshopJobs, UpdateAllAndTheRuntimeRefusal) {
  Workshop w = demo();
  auto all = workshop::update(w, wm::UpdateAll{}, true);
  EXPECT_TRUE(all.effects.empty());
  // Glimmick is the one app of the demo feed with an update, so one job is queued, and asking
  // again adds none.
  ASSERT_EQ(w.jobs.size(), 1u);
  EXPECT_EQ(w.jobs[0].key, "glimmick");
  workshop::update(w, wm::UpdateAll{}, true);  // it has a job already
  EXPECT_EQ(w.jobs.size(), 1u);

  Workshop missing = demo();
  missing.dotnet_present = false;
  // Without the runtime the update is refused before a job is made. The reason comes back as a
  // notice effect that stays up until closed, and the queue remains empty.
  auto refused = workshop::update(missing, wm::UpdateAll{}, true);
  ASSERT_EQ(refused.effects.size(), 1u);
  const auto& n = std::get<workshop::NoticeEffect>(refused.effects[0]).notice;
  EXPECT_EQ(n.title, "Glimmick needs the .NET 9 Desktop Runtime");
  EXPECT_EQ(n.body, "It's free, from Microsoft: install it first, then come back. The link is in the requirements.");
  EXPECT_TRUE(n.sticky);
  EXPECT_TRUE(missing.jobs.empty());
  // Neither requirements nor tags of Tesserin say ".NET 9" exactly in its tags,
  // but its requirements do.
  EXPECT_FALSE(missing.enqueue_install("tesserin", workshop::Clock::now()).empty());
}

TEST(WorkshopJobs, QueueStepsDropByKeyAndCollectUpdatesWithoutAJob) {
  Workshop w = demo();
  // 0.0.1 is low enough to make Caddry and Glimmick lag behind. Tarnwick gets it too but is not in
  // the feed, so it must not turn up among the collected names.
  for (const char* key : {"caddry", "glimmick", "tarnwick"}) w.installed[key].version = {0, 0, 1};
  std::vector<std::string> all;
  for (const auto& a : w.apps)
    if (w.update_available(a)) all.push_back(a.key);
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(workshop::collect_names(w.apps, w), all) << "feed order, every app with an update";

  const auto job = [](const char* key) {
    workshop::WorkshopJob j;
    j.key = key;
    return j;
  };
  // The keys to be dropped appear twice, with others between them, to show that every match goes
  // and not just the first. Kettlow is up to date, so its job changes nothing in the collected
  // names.
  w.jobs = {job("tarnwick"), job(all[0].c_str()), job("tarnwick"), job("kettlow"), job(all[0].c_str())};
  std::vector<std::string> rest(all.begin() + 1, all.end());
  EXPECT_EQ(workshop::collect_names(w.apps, w), rest) << "an app with a job is left out";

  const auto keys = [&] {
    std::vector<std::string> out;
    for (const auto& j : w.jobs) out.push_back(j.key);
    return out;
  };
  workshop::drop_self_entry(w.jobs);
  // Both Tarnwick jobs are gone and the others keep their order, which is the order they run in
  // the list.
  EXPECT_EQ(keys(), (std::vector<std::string>{all[0], "kettlow", all[0]}));
  workshop::drop_entry(w.jobs, all[0]);
  EXPECT_EQ(keys(), (std::vector<std::string>{"kettlow"}));
  workshop::drop_entry(w.jobs, "Kettlow");
  EXPECT_EQ(keys(), (std::vector<std::string>{"kettlow"})) << "keys match exactly";
}

TEST(WorkshopJobs, DemoProgressStatusAndOutcomes) {
  Workshop w = demo();
  const Instant t0 = workshop::Clock::now();
  EXPECT_TRUE(w.enqueue_install("parlowen", t0).empty());
  // Asking a second time while the job is queued gives no notice and no second job.
  EXPECT_TRUE(w.enqueue_install("parlowen", t0).empty());
  ASSERT_EQ(w.jobs.size(), 1u);

  EXPECT_TRUE(w.poll_jobs(t0).empty());  // the first poll adds nothing
  EXPECT_FLOAT_EQ(std::get<workshop::phase::Simulated>(w.jobs[0].phase).progress, 0);
  w.poll_jobs(t0 + 2s);  // a long gap counts as 0.1 s
  // 0.035 for 0.1 s is the simulated pace, 0.35 a second. The cap keeps a stalled window from
  // finishing a job in one jump: two full seconds would have added 0.7.
  EXPECT_FLOAT_EQ(std::get<workshop::phase::Simulated>(w.jobs[0].phase).progress, 0.035f);
  auto status = workshop::job_status(w, "parlowen");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->text, "Downloading");
  EXPECT_TRUE(status->measured);
  // The download takes the first 0.6 of the simulated progress and its bar fills over that part,
  // so 0.035 shows as about 0.058. Past 0.6, as with 0.7 below, the job is installing and has no
  // measured share.
  EXPECT_NEAR(status->fraction, 0.035f / 0.6f, 1e-6);

  std::get<workshop::phase::Simulated>(w.jobs[0].phase).progress = 0.7f;
  status = workshop::job_status(w, "parlowen");
  EXPECT_EQ(status->text, "Installing\u2026");
  EXPECT_FALSE(status->measured);

  workshop::Notices notices;
  Instant t = t0 + 2s;
  // The remaining 0.3 takes 9 polls at 0.035 each, well within 20. Each poll replaces the notices,
  // and the loop ends with the queue, so the ones kept are those of the poll that finished the
  // job.
  for (int i = 0; i < 20 && !w.jobs.empty(); ++i) notices = w.poll_jobs(t += 100ms);
  ASSERT_TRUE(w.jobs.empty());
  // The clock is cleared with the last job, so the time until the next one is not counted as
  // progress. That is why the uninstall below again starts with a poll that only sets the clock.
  EXPECT_FALSE(w.last_tick);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, "Parlowen 2.2.0 installed");
  EXPECT_EQ(notices[0].body, "Ready to use: open it from here or from the Start menu.");
  EXPECT_EQ(notices[0].sound, 8);
  EXPECT_EQ(w.install_state("parlowen"), InstallState::UpToDate);

  workshop::update(w, wm::AskUninstall{"parlowen"}, true);
  workshop::update(w, wm::ConfirmUninstall{}, true);
  EXPECT_EQ(workshop::job_status(w, "parlowen")->text, "Uninstalling\u2026");
  w.poll_jobs(t);
  for (int i = 0; i < 40 && !w.jobs.empty(); ++i) notices = w.poll_jobs(t += 100ms);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, "Parlowen uninstalled");
  EXPECT_EQ(notices[0].body, "Its settings stay on this PC, ready for a reinstall.");
  EXPECT_EQ(w.install_state("parlowen"), InstallState::NotInstalled);
}

// A real-mode page whose jobs sit in a finished elevated run.
struct FinishedRun {
  // Built in demo mode for its feed and installed apps, then switched to real mode, so that
  // polling follows the elevated run instead of simulating progress.
  Workshop w = [] {
    Workshop x = demo();
    x.real = true;
    return x;
  }();
  // Shared with the setup run in w. The tests write the outcome through this pointer and the page
  // reads it on its next poll.
  std::shared_ptr<setup::ElevatedJob> job = std::make_shared<setup::ElevatedJob>();

  FinishedRun() {
    // The poll that ends a run scans the installed apps again. An empty fake registry keeps the
    // result independent of the PC the test runs on; the destructor takes it away again for the
    // tests that follow.
    platform::install_fake_registry(platform::FakeRegistry{});
    const Instant now = workshop::Clock::now();
    // The number in InSetupRun is the job's place in the run's list and in its results, so Caddry
    // must stay at 0 and Kettlow at 1 in both.
    w.jobs.push_back({"caddry", workshop::phase::InSetupRun{0}, workshop::JobAction::Install, {1, 1, 1}, now});
    w.jobs.push_back({"kettlow", workshop::phase::InSetupRun{1}, workshop::JobAction::Uninstall, {}, now});
    w.setup_run = workshop::SetupRun{
        {{"caddry", workshop::JobAction::Install, {1, 1, 1}}, {"kettlow", workshop::JobAction::Uninstall, {}}},
        {},
        job};
  }
  ~FinishedRun() { platform::install_fake_registry(std::nullopt); }
  // In results an empty optional means the step succeeded and a text is the reason it failed. A
  // list shorter than the run leaves the later steps unfinished. The error speaks for the run as a
  // whole.
  workshop::Notices finish(std::vector<std::optional<std::string>> results, std::optional<std::string> error) {
    EXPECT_EQ(workshop::job_status(w, "kettlow")->text, "Waiting for Windows' permission\u2026");
    // Until the run has started its jobs wait for the permission; afterwards a job whose turn has
    // not come is next in line. Both texts are checked before the outcome is filled in.
    job->started = true;
    EXPECT_EQ(workshop::job_status(w, "kettlow")->text, "Next in line");
    job->results = std::move(results);
    job->error = std::move(error);
    job->done = true;
    return w.poll_jobs(workshop::Clock::now());
  }
};

TEST(WorkshopJobs, ElevatedRunOutcomes) {
  {
    FinishedRun run;
    // One result for two steps: Caddry succeeded, and Kettlow has no entry at place 1, which
    // counts as not finished and not as success.
    auto n = run.finish({std::nullopt}, std::nullopt);
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].title, "Caddry 1.1.1 installed");
    EXPECT_EQ(n[1].title, "Kettlow couldn't be uninstalled");
    EXPECT_EQ(n[1].body, "The installation didn't finish.");
    EXPECT_TRUE(n[1].sticky);
    EXPECT_TRUE(run.w.jobs.empty());
    EXPECT_FALSE(run.w.setup_run);
    // Rescanned: the empty registry holds nothing but the program itself.
    EXPECT_EQ(run.w.installed.size(), 1u);
  }
  {
    FinishedRun run;
    // A refused permission concerns the whole run, so there is one notice for both jobs instead of
    // one each, and the queue is emptied all the same.
    auto n = run.finish({}, std::string(setup::permission_refused));
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].title, "Windows' permission wasn't given");
    EXPECT_EQ(n[0].body, setup::permission_refused);
    EXPECT_EQ(n[0].color, (ui::Color{0, 0, 0, 0}));
    EXPECT_TRUE(run.w.jobs.empty());
  }
  {
    FinishedRun run;
    // A failed step does not spoil the next: Caddry's notice carries its own reason and Kettlow is
    // reported as uninstalled.
    auto n = run.finish({std::string("Disk full"), std::nullopt}, std::nullopt);
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].title, "Caddry couldn't be installed");
    EXPECT_EQ(n[0].body, "Disk full");
    EXPECT_EQ(n[1].title, "Kettlow uninstalled");
  }
}

TEST(WorkshopJobs, SelfUpdateWaitsForEverythingElse) {
  Workshop w = demo();
  w.real = true;
  apps::UpdateManifest offer;
  offer.installer.sha256 = "abc";
  offer.version = {1, 3, 0};
  const Instant now = workshop::Clock::now();
  w.jobs.push_back(
      {"tarnwick", workshop::phase::Downloaded{"/cache/setup.zip"}, workshop::JobAction::Install, offer.version, now});
  // The download is complete, but the update is held back until the installer's digest is known,
  // because both are handed over together at the end.
  EXPECT_EQ(w.self_update_ready(), std::nullopt);  // no installer digest known
  w.update_installer = offer.installer;
  w.jobs.push_back({"caddry", workshop::phase::AwaitingRemoval{}, workshop::JobAction::Uninstall, {}, now});
  EXPECT_EQ(w.self_update_ready(), std::nullopt);
  EXPECT_EQ(workshop::job_status(w, "tarnwick")->text, "Waiting for the other installs\u2026");
  // Takes off Caddry's job, the last one added, and leaves the program's own. Installs elsewhere,
  // told by the flag set next, hold the restart back in the same way.
  w.jobs.pop_back();
  w.other_installs_busy = true;
  EXPECT_EQ(w.self_update_ready(), std::nullopt);
  w.other_installs_busy = false;
  EXPECT_EQ(workshop::job_status(w, "tarnwick")->text, "Restarting Tarnwick\u2026");
  auto ready = w.self_update_ready();
  ASSERT_TRUE(ready);
  EXPECT_EQ(ready->first, "/cache/setup.zip");
  EXPECT_EQ(ready->second, "abc");

  // The failure takes the job out of the queue and reports it in a notice that stays up, while the
  // installer's details are kept.
  auto failed = workshop::self_update_failed(w, "No installer in the archive.");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].title, "Tarnwick couldn't be updated");
  EXPECT_TRUE(failed[0].sticky);
  EXPECT_TRUE(w.jobs.empty());
  EXPECT_TRUE(w.update_installer);  // a new start downloads again
}

TEST(WorkshopJobs, DemoSelfUpdateFinishesLikeAnInstall) {
  Workshop w = demo();
  apps::WorkshopApp own = w.apps.front();  // the program's entry, as an update's feed lists it
  own.key = "tarnwick";
  own.name = "Tarnwick";
  own.notes = "Faster start-up.";
  w.apps.push_back(own);
  apps::UpdateManifest offer;
  offer.version = {1, 3, 0};
  const Instant t0 = workshop::Clock::now();
  w.start_self_update(offer, t0);
  // Called twice on purpose: a second offer while the first is in the queue adds no job.
  w.start_self_update(offer, t0);
  ASSERT_EQ(w.jobs.size(), 1u);
  Instant t = t0;
  workshop::Notices notices;
  // Collects the notices of every poll, not just the last, so one sent too early would make the
  // count below wrong. The limit of 40 turns a job that does not end into a failed check instead
  // of an endless loop.
  for (int i = 0; i < 40 && !w.jobs.empty(); ++i)
    for (auto& n : w.poll_jobs(t += 100ms)) notices.push_back(n);
  EXPECT_TRUE(w.jobs.empty());
  // Simulated as every demo job is: the entry shows the new version, and the
  // notice says so with the program's release notes.
  EXPECT_EQ(w.installed.at("tarnwick").version, offer.version);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, "Tarnwick updated to 1.3.0");
  EXPECT_EQ(notices[0].body, "Faster start-up.");
  EXPECT_FALSE(notices[0].sticky);
  // The simulated update leaves nothing to hand over to an installer: its job is gone and no file
  // was downloaded.
  EXPECT_EQ(w.self_update_ready(), std::nullopt);
}

}  // namespace
