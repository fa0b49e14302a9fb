/*
 * Builds the page's state and answers what the views and the update ask of it. create puts a feed
 * in place first and then fills the installed list, by a scan of uninstall entries in real mode or
 * with made-up ones in demo mode; set_feed repeats the scan in real mode only. Lookups by key lead
 * to the version comparison, which in turn decides the install state. The animation questions get
 * the current time from the caller and compare it with the instants kept in the state.
 */
#include "workshop/state.h"

#include <algorithm>

#include "setup/probes.h"

namespace workshop {

namespace {

constexpr auto hover_length = std::chrono::milliseconds(180);
constexpr auto fade_length = std::chrono::milliseconds(1200);

bool younger_than(const std::optional<Instant>& at, Instant now, Clock::duration limit) {
  return at && now - *at < limit;
}

}  // namespace

float seconds_since(Instant from, Instant to) {
  if (to <= from) return 0;
  return std::chrono::duration<float>(to - from).count();
}

InstalledApp own_entry() { return InstalledApp{std::nullopt, apps::running_version()}; }

Installed demo_installed(const std::vector<apps::WorkshopApp>& list) {
  Installed out;
  out.emplace(std::string(apps::own_key), own_entry());
  for (std::string_view key : {"caddry", "glimmick", "kettlow"}) {
    // A key the feed lacks is skipped, so demo mode invents no installed app the page has no card
    // for.
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& a) { return a.key == key; });
    if (found == list.end()) continue;
    // One of them lags behind its feed version, so an update shows.
    const catalog::Version version = key == "glimmick" ? catalog::Version{1, 6, 1} : found->version;
    out.insert_or_assign(std::string(key), InstalledApp{std::nullopt, version});
  }
  return out;
}

Installed installed_versions(const std::vector<apps::WorkshopApp>& list) {
  Installed out;
  for (const auto& app : list) {
    // Left out because scan_installed adds the program's own entry from the running version
    // instead.
    if (app.key == apps::own_key) continue;
    if (auto entry = setup::read_uninstall_entry(app.installer.registry_key))
      out.insert_or_assign(app.key, InstalledApp{std::move(entry->exe), entry->version});
  }
  return out;
}

bool is_ungrouped(const std::vector<std::uint32_t>& group_ids, const apps::WorkshopApp& app) {
  return !app.group || std::find(group_ids.begin(), group_ids.end(), *app.group) == group_ids.end();
}

Workshop Workshop::create(bool use_cached_feed, bool real) {
  Workshop w;
  apps::AppsFeed feed = apps::default_feed(use_cached_feed);
  w.groups = std::move(feed.groups);
  w.apps = std::move(feed.apps);
  w.real = real;
  if (real)
    w.scan_installed();
  else
    w.installed = demo_installed(w.apps);
  return w;
}

void Workshop::set_feed(std::vector<apps::Group> new_groups, std::vector<apps::WorkshopApp> new_apps) {
  groups = std::move(new_groups);
  apps = std::move(new_apps);
  // The scan walks apps, so it must follow the new list; demo mode keeps its earlier entries.
  if (real) scan_installed();
}

void Workshop::scan_installed() {
  if (!real) return;
  installed = installed_versions(apps);
  installed.insert_or_assign(std::string(apps::own_key), own_entry());
  dotnet_present = setup::dotnet_desktop_present();
}

// The pointer goes into apps, so it must not be held across set_feed, which replaces the list.
const apps::WorkshopApp* Workshop::app(std::string_view key) const {
  for (const auto& a : apps)
    if (a.key == key) return &a;
  return nullptr;
}

const WorkshopJob* Workshop::job(std::string_view key) const {
  for (const auto& j : jobs)
    if (j.key == key) return &j;
  return nullptr;
}

bool Workshop::update_available(const apps::WorkshopApp& a) const {
  const auto found = installed.find(a.key);
  return found != installed.end() && found->second.version < a.version;
}

InstallState Workshop::install_state(std::string_view key) const {
  const apps::WorkshopApp* a = app(key);
  // A key the feed lacks counts as not installed, even when installed holds it.
  if (!a || !installed.contains(key)) return InstallState::NotInstalled;
  return update_available(*a) ? InstallState::UpdateAvailable : InstallState::UpToDate;
}

// Eases cubically over hover_length, which 0.18 repeats in seconds. Halfway, at 90 ms, t is 0.5: a
// card being entered stands at 1 - 0.125 = 0.875, one being left at 0.125. The hovered check comes
// first, so a card entered again while it fades out counts as hovered.
float Workshop::hover_amount(std::string_view key, Instant now) const {
  auto eased = [&](Instant at) { return std::min(seconds_since(at, now) / 0.18f, 1.0f); };
  if (hovered && *hovered == key) {
    const float t = eased(hovered_at);
    return 1 - (1 - t) * (1 - t) * (1 - t);
  }
  if (unhovered && *unhovered == key) {
    const float t = 1 - eased(unhovered_at);
    return t * t * t;
  }
  return 0;
}

bool Workshop::is_animating(Instant now) const {
  if (!jobs.empty()) return true;
  if (younger_than(list_switched_at, now, fade_length)) return true;
  // shot_switched_at is not cleared on the way back to the list, so the fade counts only while a
  // shot is shown.
  if (shot_shown_at && younger_than(shot_switched_at, now, fade_length)) return true;
  if (hovered && now - hovered_at < hover_length) return true;
  if (unhovered && now - unhovered_at < hover_length) return true;
  return false;
}

std::optional<std::string> Workshop::overlay_key() const {
  // The confirmation outranks the viewer, the same order in which Dismiss closes them.
  if (confirm_uninstall) return "ws-confirm:" + *confirm_uninstall;
  if (viewer) return "ws-viewer:" + selected.value_or("");
  return std::nullopt;
}

ui::Color notice_color(const Workshop& workshop, std::string_view key) {
  if (const apps::WorkshopApp* a = workshop.app(key)) return a->color;
  return ui::Color{0, 0, 0, 0};
}

}  // namespace workshop
