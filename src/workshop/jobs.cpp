// The job queue: downloads on worker threads, then one elevated run for every
// install and removal that is ready; each outcome becomes a notice.
#include <algorithm>

#include "setup/probes.h"
#include "workshop/state.h"

namespace workshop {

namespace {

constexpr std::string_view dotnet_mark = ".NET 9";
constexpr std::uint8_t installed_clip = 8;

bool mentions_dotnet9(const std::vector<std::string>& texts) {
  return std::any_of(texts.begin(), texts.end(),
                     [](const std::string& t) { return (t.find(dotnet_mark) != std::string::npos); });
}

// Falls back to the key itself, so a notice has a name even when the app isn't in the list.
std::string name_of(const Workshop& w, std::string_view key) {
  if (const apps::WorkshopApp* a = w.app(key)) return a->name;
  return std::string(key);
}

// u8string gives UTF-8 whatever the system's code page; its char8_t units are copied one by one
// into a plain string.
std::string file_name_text(const std::filesystem::path& path) {
  const std::u8string s = path.filename().u8string();
  return std::string(s.begin(), s.end());
}

}  // namespace

void drop_entry(std::vector<WorkshopJob>& jobs, std::string_view key) {
  std::erase_if(jobs, [&](const WorkshopJob& j) { return j.key == key; });
}

void drop_self_entry(std::vector<WorkshopJob>& jobs) { drop_entry(jobs, apps::own_key); }

// The result holds keys. Apps that already have a job are left out, so passing the keys on doesn't
// ask for the same app twice.
std::vector<std::string> collect_names(const std::vector<apps::WorkshopApp>& apps, const Workshop& workshop) {
  std::vector<std::string> keys;
  for (const apps::WorkshopApp& a : apps)
    if (workshop.update_available(a) && !workshop.job(a.key)) keys.push_back(a.key);
  return keys;
}

// An unknown key or one that already has a job is ignored without a notice, which keeps this path
// to one job per key. The runtime check comes before the download starts, so a refused install
// leaves nothing behind.
Notices Workshop::enqueue_install(std::string_view key, Instant now) {
  const apps::WorkshopApp* a = app(key);
  if (!a || job(key)) return {};
  if (!dotnet_present && (mentions_dotnet9(a->requirements) || mentions_dotnet9(a->tags)))
    return {WorkshopNotice{a->name + " needs the .NET 9 Desktop Runtime",
                           "It's free, from Microsoft: install it first, then come back. The link is in the "
                           "requirements.",
                           a->color, true}};
  JobPhase phase = phase::Simulated{};
  // The download starts right here; poll_jobs only collects its result later.
  if (real) phase = phase::Downloading{setup::spawn_download(a->key, a->installer)};
  jobs.push_back(WorkshopJob{a->key, std::move(phase), JobAction::Install, a->version, now});
  return {};
}

void Workshop::start_self_update(const apps::UpdateManifest& offer, Instant now) {
  if (job(apps::own_key)) return;
  JobPhase phase = phase::Simulated{};
  if (real) phase = phase::Downloading{setup::spawn_download(std::string(apps::own_key), offer.installer)};
  // Kept for self_update_ready, which needs the hash of the offered installer and not that of the
  // listed app.
  update_installer = offer.installer;
  jobs.push_back(WorkshopJob{std::string(apps::own_key), std::move(phase), JobAction::Install, offer.version, now});
}

// Moves the queue one step and returns the notices that arose. Simulated jobs only advance their
// progress. Real ones go from Downloading to Downloaded, then into a shared setup run, and leave
// the queue when that run is done. It needs to be called repeatedly, since nothing here waits for
// a worker.
Notices Workshop::poll_jobs(Instant now) {
  Notices notices;
  // The first tick counts as no time, and a later one as at most 0.1 s, so a stall doesn't finish
  // a job at once: a gap of 0.5 s adds only 0.035. At 0.35 per second a simulated job takes about
  // 2.9 s.
  const float dt = last_tick ? std::min(seconds_since(*last_tick, now), 0.1f) * 0.35f : 0.0f;
  last_tick = now;

  if (!real) {
    std::vector<std::size_t> finished;
    for (std::size_t i = 0; i < jobs.size(); ++i)
      if (auto* sim = std::get_if<phase::Simulated>(&jobs[i].phase)) {
        sim->progress += dt;
        if (sim->progress >= 1.0f) finished.push_back(i);
      }
    // Erasing from the back keeps the remaining smaller indices valid.
    for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
      // Copied because the key and version are still needed after the entry is erased.
      const WorkshopJob done = jobs[*it];
      jobs.erase(jobs.begin() + static_cast<std::ptrdiff_t>(*it));
      auto n = job_done_notice(*this, done.key, done.action, done.version, std::nullopt);
      notices.insert(notices.end(), n.begin(), n.end());
    }
  } else {
    // Failures are gathered first, since drop_entry erases from jobs and would break the loop that
    // is walking it.
    std::vector<std::pair<std::string, std::string>> failed;
    for (WorkshopJob& j : jobs) {
      auto* downloading = std::get_if<phase::Downloading>(&j.phase);
      if (!downloading) continue;
      auto result = downloading->download->take_result();
      // No result yet: the job stays in Downloading until a later tick.
      if (!result) continue;
      if (auto* archive = std::get_if<std::filesystem::path>(&*result))
        j.phase = phase::Downloaded{std::move(*archive)};
      else
        failed.emplace_back(j.key, std::get<std::string>(*result));
    }
    for (const auto& [key, text] : failed) {
      drop_entry(jobs, key);
      notices.push_back({name_of(*this, key) + " couldn't be installed", text, notice_color(*this, key), true});
    }

    if (setup_run && setup_run->progress->done.load(std::memory_order_acquire)) {
      // The run is taken out of setup_run before its results are handled, so the block further
      // down can start the next batch in this same tick.
      SetupRun run = std::move(*setup_run);
      setup_run.reset();
      const auto outcomes = run.progress->results_copy();
      const auto error = run.progress->error_copy();
      // Rescans before the outcomes are reported, because the relaunch below checks installed.
      scan_installed();
      for (std::size_t i = 0; i < run.entries.size(); ++i) {
        const RunEntry& entry = run.entries[i];
        drop_entry(jobs, entry.key);
        if (error) {
          // An error concerns the whole run: each of its entries is dropped, but only the first
          // adds a notice.
          if (i == 0) notices.push_back({"Windows' permission wasn't given", *error, ui::Color{0, 0, 0, 0}, true});
          continue;
        }
        // Outcomes match entries by position. If the run stopped early, entries past the end of
        // the list are reported as unfinished and not as successes.
        const std::optional<std::string> outcome =
            i < outcomes.size() ? outcomes[i] : std::optional<std::string>("The installation didn't finish.");
        auto n = job_done_notice(*this, entry.key, entry.action, entry.version, outcome);
        notices.insert(notices.end(), n.begin(), n.end());
      }
      for (const auto& [key, program] : run.relaunch)
        if (installed.contains(key)) (void)setup::open_app(program);
    }

    const bool downloading = std::any_of(jobs.begin(), jobs.end(), [](const WorkshopJob& j) {
      return std::holds_alternative<phase::Downloading>(j.phase);
    });
    // A batch starts only when no download is running and no run is active, so everything ready by
    // then shares one elevated run. One slow download therefore holds back the other jobs.
    if (!setup_run && !downloading) {
      SetupRun run;
      std::vector<setup::Request> requests;
      for (WorkshopJob& j : jobs) {
        const apps::WorkshopApp* a = app(j.key);
        if (!a) continue;
        // The program's own update is left out of the batch; self_update_ready hands its archive
        // to the caller instead.
        if (auto* ready = std::get_if<phase::Downloaded>(&j.phase);
            ready && j.action == JobAction::Install && j.key != apps::own_key) {
          requests.push_back(setup::InstallRequest{ready->archive, a->installer.sha256});
          // Checked before the run starts: only an app that is running now is noted for reopening
          // afterwards.
          if (const auto found = installed.find(j.key); found != installed.end() && found->second.exe)
            if (setup::process_running(file_name_text(*found->second.exe)))
              run.relaunch.emplace_back(j.key, *found->second.exe);
        } else if (std::holds_alternative<phase::AwaitingRemoval>(j.phase) && j.action == JobAction::Uninstall) {
          requests.push_back(setup::UninstallRequest{a->installer.registry_key});
        } else {
          continue;
        }
        // Requests and entries grow together, one each per accepted job, so a shared index links
        // them. The second accepted job gets position 1, which job_status later compares with the
        // number finished.
        run.entries.push_back({j.key, j.action, j.version});
        j.phase = phase::InSetupRun{run.entries.size() - 1};
      }
      if (!requests.empty()) {
        run.progress = setup::spawn_elevated(std::move(requests));
        setup_run = std::move(run);
      }
    }
  }
  // With the queue empty the clock is forgotten, so the next job begins with a step of 0 and not
  // with the idle time.
  if (jobs.empty()) last_tick.reset();
  return notices;
}

// Yields the archive and its expected hash only when the own update is the sole job, its download
// is complete, and no setup run or other install is busy. The offered installer's hash is
// preferred to the listed app's.
std::optional<std::pair<std::filesystem::path, std::string>> Workshop::self_update_ready() const {
  if (jobs.size() != 1 || jobs.front().key != apps::own_key || other_installs_busy || setup_run) return std::nullopt;
  const auto* ready = std::get_if<phase::Downloaded>(&jobs.front().phase);
  if (!ready) return std::nullopt;
  if (update_installer) return std::pair{ready->archive, update_installer->sha256};
  if (const apps::WorkshopApp* own = app(apps::own_key)) return std::pair{ready->archive, own->installer.sha256};
  return std::nullopt;
}

Notices self_update_failed(Workshop& w, const std::string& text) {
  // The entry has to go, or start_self_update would see a job for this key and ignore a new
  // attempt.
  drop_self_entry(w.jobs);
  return {WorkshopNotice{"Tarnwick couldn't be updated", text, notice_color(w, apps::own_key), true}};
}

// An empty outcome means success, and a text is the reason for failure, shown as the notice's
// body. Simulated successes also update installed here. Failure notices are sticky and successes
// are not.
Notices job_done_notice(Workshop& w, std::string_view key, JobAction action, const catalog::Version& version,
                        const std::optional<std::string>& outcome) {
  // Every demo job is simulated, the program's own update too: it finishes
  // as an install does, its entry at the new version.
  if (!w.real && !outcome) {
    if (action == JobAction::Uninstall) {
      if (const auto found = w.installed.find(key); found != w.installed.end()) w.installed.erase(found);
    } else {
      w.installed.insert_or_assign(std::string(key), InstalledApp{std::nullopt, version});
    }
  }
  const apps::WorkshopApp* a = w.app(key);
  // An app that isn't in the list gives no notice, but a simulated change to installed has already
  // been made.
  if (!a) return {};
  WorkshopNotice n{{}, {}, a->color, false};
  if (action == JobAction::Install) {
    if (outcome) {
      n.title = a->name + " couldn't be installed";
      n.body = *outcome;
      n.sticky = true;
    } else if (key == apps::own_key) {
      n.title = "Tarnwick updated to " + version.to_string();
      n.body = a->notes;
      n.sound = installed_clip;
    } else {
      n.title = a->name + " " + version.to_string() + " installed";
      n.body = "Ready to use: open it from here or from the Start menu.";
      n.sound = installed_clip;
    }
  } else if (outcome) {
    n.title = a->name + " couldn't be uninstalled";
    n.body = *outcome;
    n.sticky = true;
  } else {
    n.title = a->name + " uninstalled";
    n.body = "Its settings stay on this PC, ready for a reinstall.";
  }
  return {n};
}

// Gives the text and progress to show for a key, or nothing when it has no job. The middle field
// tells whether the fraction is meaningful; unmeasured sets it to false.
std::optional<JobStatus> job_status(const Workshop& w, std::string_view key) {
  const WorkshopJob* j = w.job(key);
  if (!j) return std::nullopt;
  const auto unmeasured = [](std::string text) { return JobStatus{std::move(text), false, 0}; };
  return std::visit(
      [&](const auto& p) -> JobStatus {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<P, phase::Simulated>) {
          if (j->action == JobAction::Uninstall) return {"Uninstalling\u2026", true, p.progress};
          // The first 60 percent of a simulated install is shown as the download, stretched to a
          // full bar: a progress of 0.3 shows as 0.5.
          if (p.progress < 0.6f) return {"Downloading", true, p.progress / 0.6f};
          return unmeasured("Installing\u2026");
        } else if constexpr (std::is_same_v<P, phase::Downloading>) {
          const auto total = p.download->total.load(std::memory_order_relaxed);
          const auto received = p.download->received.load(std::memory_order_relaxed);
          // A total of 0 means there is no size to measure against, so the bar stays empty and the
          // division is avoided. The cap holds the bar at full if more bytes arrive than the total
          // says.
          const float fraction =
              total == 0 ? 0.0f : std::min(static_cast<float>(static_cast<double>(received) / total), 1.0f);
          return {"Downloading", true, fraction};
        } else if constexpr (std::is_same_v<P, phase::Downloaded>) {
          if (key != apps::own_key) return {"Ready to install", true, 1.0f};
          // Repeats the conditions of self_update_ready, so the restart is announced only when the
          // update can go ahead; keep the two in step.
          if (!w.other_installs_busy && !w.setup_run && w.jobs.size() == 1)
            return unmeasured("Restarting Tarnwick\u2026");
          return unmeasured("Waiting for the other installs\u2026");
        } else if constexpr (std::is_same_v<P, phase::AwaitingRemoval>) {
          return unmeasured("Waiting\u2026");
        } else {
          if (!w.setup_run) return unmeasured("Waiting\u2026");
          const setup::ElevatedJob& run = *w.setup_run->progress;
          if (!run.started.load(std::memory_order_relaxed)) return unmeasured("Waiting for Windows' permission\u2026");
          // With two jobs finished, position 2 is being worked on and position 3 is still next in
          // line. Positions already finished keep the working text until poll_jobs ends the run.
          if (run.finished_count() < p.position) return unmeasured("Next in line");
          return unmeasured(j->action == JobAction::Install ? "Installing\u2026" : "Uninstalling\u2026");
        }
      },
      j->phase);
}

}  // namespace workshop
