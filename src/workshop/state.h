#pragma once
// The companion-apps page: the feed as the page shows it, what is installed
// here and in which version, the queue of install and removal jobs, the
// selection and overlays, and the clocks of the page's small animations.
// Changed only on the user-interface thread.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "apps/installer_download.h"
#include "apps/update.h"
#include "apps/workshop_app.h"
#include "catalog/version.h"
#include "setup/elevated.h"
#include "ui/core/color.h"
#include "ui/core/image.h"
#include "workshop/notice.h"

namespace workshop {

using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;

struct InstalledApp {
  std::optional<std::filesystem::path> exe;  // none for the program itself and in demo mode
  catalog::Version version;
};
using Installed = std::map<std::string, InstalledApp, std::less<>>;

enum class InstallState : std::uint8_t { UpToDate = 0, UpdateAvailable = 1, NotInstalled = 2 };

enum class JobAction : std::uint8_t { Install, Uninstall };

namespace phase {
struct Simulated {
  float progress = 0;
};
struct Downloading {
  std::shared_ptr<setup::DownloadJob> download;
};
struct Downloaded {
  std::filesystem::path archive;
};
struct AwaitingRemoval {};
struct InSetupRun {
  std::size_t position = 0;
};
}  // namespace phase
using JobPhase =
    std::variant<phase::Simulated, phase::Downloading, phase::Downloaded, phase::AwaitingRemoval, phase::InSetupRun>;

struct WorkshopJob {
  std::string key;
  JobPhase phase;
  JobAction action = JobAction::Install;
  catalog::Version version;  // what an install puts in place
  Instant queued_at;
};

struct RunEntry {
  std::string key;
  JobAction action = JobAction::Install;
  catalog::Version version;
};
struct SetupRun {
  std::vector<RunEntry> entries;
  std::vector<std::pair<std::string, std::filesystem::path>> relaunch;  // apps that ran when it was put together
  std::shared_ptr<setup::ElevatedJob> progress;
};

struct JobStatus {
  std::string text;
  bool measured = false;  // false: the views draw a moving, full bar
  float fraction = 0;
};

struct Workshop {
  std::vector<apps::Group> groups;
  std::vector<apps::WorkshopApp> apps;
  Installed installed;
  bool dotnet_present = true;
  bool real = true;

  std::vector<WorkshopJob> jobs;
  std::optional<SetupRun> setup_run;
  bool other_installs_busy = false;  // the library downloads or moves an add-on
  std::optional<apps::Installer> update_installer;
  std::optional<Instant> last_tick;

  std::optional<std::string> selected;
  std::optional<std::string> confirm_uninstall;
  std::optional<std::uint64_t> viewer;
  std::optional<std::string> hovered;
  Instant hovered_at{};
  std::optional<std::string> unhovered;
  Instant unhovered_at{};

  std::uint64_t list_step = 0;
  std::uint32_t list_generation = 0;
  std::optional<Instant> list_switched_at;
  std::uint64_t shot = 0;
  std::uint64_t previous_shot = 0;
  std::optional<Instant> shot_shown_at;
  std::optional<Instant> shot_switched_at;
  std::uint32_t shot_generation = 0;
  std::map<std::string, ui::ImageHandle> backdrops;
  std::vector<ui::ImageHandle> kept_pictures;

  // The feed from the cache (when allowed) or the built-in document; in real
  // mode the installed programs are scanned, in demo mode made up.
  static Workshop create(bool use_cached_feed, bool real);
  void set_feed(std::vector<apps::Group> new_groups, std::vector<apps::WorkshopApp> new_apps);
  void scan_installed();

  const apps::WorkshopApp* app(std::string_view key) const;
  bool update_available(const apps::WorkshopApp& app) const;
  InstallState install_state(std::string_view key) const;
  float hover_amount(std::string_view key, Instant now) const;
  bool is_animating(Instant now) const;
  std::optional<std::string> overlay_key() const;
  const WorkshopJob* job(std::string_view key) const;

  // Jobs.
  Notices enqueue_install(std::string_view key, Instant now);
  void start_self_update(const apps::UpdateManifest& offer, Instant now);
  Notices poll_jobs(Instant now);
  std::optional<std::pair<std::filesystem::path, std::string>> self_update_ready() const;
};

// The program's own entry: always installed, at the running version.
InstalledApp own_entry();
// What demo mode pretends is installed with this feed.
Installed demo_installed(const std::vector<apps::WorkshopApp>& apps);
// The uninstall entries of the feed's apps (the program's own entry left out).
Installed installed_versions(const std::vector<apps::WorkshopApp>& apps);

bool is_ungrouped(const std::vector<std::uint32_t>& group_ids, const apps::WorkshopApp& app);

// The job queue's removals, in place (the other jobs keep their order), and
// the apps an "update all" queues: those with an update and no job yet.
void drop_self_entry(std::vector<WorkshopJob>& jobs);
void drop_entry(std::vector<WorkshopJob>& jobs, std::string_view key);
std::vector<std::string> collect_names(const std::vector<apps::WorkshopApp>& apps, const Workshop& workshop);

std::optional<JobStatus> job_status(const Workshop& workshop, std::string_view key);
Notices job_done_notice(Workshop& workshop, std::string_view key, JobAction action, const catalog::Version& version,
                        const std::optional<std::string>& outcome);
Notices self_update_failed(Workshop& workshop, const std::string& text);
// The notice colour: the app's, or all zero when the feed lacks it.
ui::Color notice_color(const Workshop& workshop, std::string_view key);

// Seconds from `from` to `to`, never negative.
float seconds_since(Instant from, Instant to);

}  // namespace workshop

using Workshop = workshop::Workshop;
using WorkshopJob = workshop::WorkshopJob;
