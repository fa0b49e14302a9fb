#pragma once
// The library's state as the rest of the window sees it: the catalog's
// products, what the account owns, the add-on folders of each simulator and
// what a rescan found in them, the download queue, the open overlays, the
// "since your last visit" lines and the pictures the library pages draw.
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "blur/picture.h"
#include "catalog/simulator.h"
#include "catalog/version.h"
#include "checklists/summary.h"
#include "library/queue.h"
#include "library/requests.h"
#include "mover/mover.h"
#include "product/order.h"
#include "product/product.h"
#include "transfer/scan.h"
#include "ui/core/image.h"
#include "widgets/view_callbacks.h"

namespace library {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;
namespace fs = std::filesystem;

enum class VisitKind : std::uint8_t { News, Product, Articles, App };

// One line of the "since your last visit" summary.
struct VisitNote {
  std::string text;
  VisitKind kind = VisitKind::News;
  std::optional<std::string> key;
  friend bool operator==(const VisitNote&, const VisitNote&) = default;
};

// A simulator's folders: where add-ons are kept, and its Community folder.
struct SimFolders {
  std::optional<fs::path> addons;
  std::optional<fs::path> community;
};

using FolderLink = sims::Link;
using FoundPackage = sims::Package;

// Whether the simulator loads an installed add-on's folder.
enum class LinkKind : std::uint8_t { Unchecked, Loaded, NotLoaded };
struct CommunityLink {
  LinkKind kind = LinkKind::Unchecked;
  std::optional<std::string> dead_link;         // a link named like a package that leads nowhere
  std::optional<std::string> other_build_link;  // a link that loads the product's other build
  friend bool operator==(const CommunityLink&, const CommunityLink&) = default;
};

struct Installed {
  std::string build;               // the build id whose packages hold the folder's name
  std::optional<fs::path> folder;  // absent for demo records and simulated installs
  CommunityLink link;
  catalog::Version version;
};

using InstalledKey = std::pair<Simulator, std::string>;

struct JustUpdated {
  std::string slug;
  catalog::Version from;
  Simulator sim = Simulator::fs2020;
  TimePoint at;
};

struct MoveDialog {
  std::string slug;
  std::vector<Simulator> sims;
  fs::path from;
  fs::path to;
  std::optional<std::string> error;
  std::optional<std::string> advice;
  TimePoint checked_at;
  std::uint64_t size = 0;
  std::optional<std::string> hint;
  std::optional<Simulator> running_sim;
};

struct MoveJob {
  std::string slug;
  std::vector<Simulator> sims;
  fs::path target;
  std::uint64_t size = 0;
  std::shared_ptr<mover::Job> job;  // none: a simulated move
  std::optional<std::string> hint;
  float sim_progress = 0;
};

// What `update` and `poll` ask the App to do, in order.
namespace effect {
struct Notify {
  std::string title;
  std::string body;
  ui::Color color{0, 0, 0, 0};
  bool sticky = false;
};
struct App {
  AppRequest request;
};
struct AwaitPurchase {
  std::string slug;
};
struct PickFolder {
  std::string slug;
  std::optional<fs::path> start;
  Simulator sim = Simulator::fs2020;
  bool for_move = false;
};
struct SetAddonFolder {
  std::string slug;
  std::optional<fs::path> folder;
  Simulator sim = Simulator::fs2020;
};
// A link or folder for the desktop's default handler; the handler may block,
// so the App hands it over off the interface thread.
struct Open {
  std::string address;
  // One of the program's own folders, shown in the file manager; otherwise a
  // web address from the catalog.
  bool folder = false;
};
// The chime of a queue that has nothing left to run.
struct QueueDone {};
}  // namespace effect
using LibraryEffect = std::variant<effect::Notify, effect::App, effect::AwaitPurchase, effect::PickFolder,
                                   effect::SetAddonFolder, effect::Open, effect::QueueDone>;
using Effects = std::vector<LibraryEffect>;

struct Message;

struct LibraryState {
  std::vector<product::Product> products;  // catalog order
  std::array<std::vector<FolderLink>, 2> links;
  std::vector<QueueEntry> downloads;
  std::optional<TimePoint> catalog_confirmed_at;
  std::vector<VisitNote> since_last_visit;

  std::array<SimFolders, 2> folders;      // install root and Community folder of each simulator
  std::optional<fs::path> second_folder;  // the 2024 simulator's plain Community folder
  std::optional<std::string> awaiting_purchase;
  std::optional<std::string> selected;
  std::optional<std::string> previous_selected;
  TimePoint unselected_at{};
  std::optional<JustUpdated> just_updated;
  std::optional<std::string> showcase_tab;
  std::optional<std::string> viewer;
  std::uint64_t viewer_index = 0;
  std::optional<std::string> menu;
  std::optional<std::string> changelog;
  Simulator changelog_sim = Simulator::fs2020;
  std::optional<std::string> confirm;
  Simulator confirm_sim = Simulator::fs2020;
  std::optional<std::string> manage;
  Simulator manage_sim = Simulator::fs2020;
  std::optional<MoveDialog> move_dialog;
  std::optional<MoveJob> moving;
  bool moving_shown = false;
  catalog::Filter catalog_filter = catalog::FilterAll{};
  TimePoint selected_at = Clock::now();
  TimePoint products_at = Clock::now();
  std::optional<TimePoint> tab_changed_at;
  std::array<float, 2> tab_from{0, 0};
  std::optional<TimePoint> last_tick;
  float sim_download_speed = 0.08f;  // progress per second of the simulated downloads queued next
  std::map<InstalledKey, Installed> installed_map;
  // An add-on's own folder per (simulator index, slug), when not the install root.
  std::map<std::pair<std::uint8_t, std::string>, fs::path> product_folders;
  std::set<std::string> owned;
  std::map<std::string, ui::ImageHandle> preview_pictures;  // video previews by video id
  std::map<fs::path, blur::BlurredPicture> blurred_covers;
  std::optional<std::pair<std::map<InstalledKey, Installed>, std::set<std::string>>> newcomer_stash;
  // Folders shown under another name (real folder, shown folder): a
  // screenshot run's throw-away disk is shown as the demo disk it stands for.
  std::vector<std::pair<fs::path, fs::path>> shown_folders;
  std::array<bool, 2> hidden{false, false};
  bool owned_known = true;
  bool folders_known = false;
  bool description_expanded = false;
  bool features_expanded = false;
  catalog::Sort sort = catalog::Sort::Featured;
  bool demo = false;

  // ---- Setters the App calls ----
  void set_products(std::vector<product::Product> list);
  void set_owned(std::optional<std::set<std::string>> keys);
  std::map<std::string, checklists::ChecklistSummary> checklist_summaries;  // by checklist key
  void set_folders(std::array<SimFolders, 2> both);
  void clear_folders(Simulator sim);
  void set_newcomer_view(bool on);
  void store_picture(std::string key, ui::ImageHandle picture) { preview_pictures[std::move(key)] = picture; }
  void store_blurred_picture(fs::path path, blur::BlurredPicture picture) {
    blurred_covers.insert_or_assign(std::move(path), std::move(picture));
  }

  // ---- Queries ----
  const product::Product* product(std::string_view key) const;
  std::vector<std::reference_wrapper<const product::Product>> sorted_products(catalog::Sort sort) const;
  bool has_folder(Simulator sim) const;
  const std::optional<fs::path>& install_root(Simulator sim) const { return folders[index(sim)].addons; }
  const std::optional<fs::path>& community(Simulator sim) const { return folders[index(sim)].community; }
  const Installed* installed(Simulator sim, std::string_view slug) const;
  bool knows(std::string_view slug) const;
  bool update_available(Simulator sim, const product::Product& p) const;
  bool can_update(Simulator sim, const product::Product& p) const;
  std::optional<bool> has_update(std::string_view slug) const;
  widgets::UpdateState update_state(std::string_view slug) const;
  std::vector<std::reference_wrapper<const product::Product>> installed_list(Simulator sim) const;
  std::size_t update_count(Simulator sim) const;
  std::optional<std::string> overlay_key() const;
  CommunityLink link_state(Simulator sim, std::string_view slug) const;
  std::optional<fs::path> addon_folder(Simulator sim, std::string_view slug) const;
  // The add-on's folder on disk, and the same as the user is shown it.
  fs::path folder_path(std::string_view slug, Simulator sim) const;
  std::string folder_text(std::string_view slug, Simulator sim) const;
  // `path` as the user is shown it (`shown_folders` applied), as text.
  std::string shown_text(const fs::path& path) const;
  std::optional<std::string> claim_link(const product::Product& p) const;
  std::optional<fs::path> chosen_folder(Simulator sim, std::string_view slug, const fs::path& picked) const;
  bool has_own_folder(Simulator sim, std::string_view slug) const;
  std::optional<fs::path> custom_folder_of(Simulator sim, std::string_view slug) const;
  bool owns(std::string_view slug) const { return owned_known && owned.contains(std::string(slug)); }

  // ---- Disk, queue and messages ----
  void rescan();
  std::optional<effect::Notify> enqueue(Simulator sim, std::string_view slug);
  Effects poll(TimePoint now);
  Effects installed_notice(const QueueEntry& entry, TimePoint now);
  bool is_animating(TimePoint now) const;
  void start_move(Simulator sim, std::string_view slug, const fs::path& picked);
  Effects update(const Message& message, Simulator sim);

  static std::size_t index(Simulator sim) { return static_cast<std::size_t>(sim); }
};

// The name test of every scan: some product's build lists the folder name.
bool is_package_name(const std::vector<product::Product>& products, std::string_view name);
void add_found(std::vector<FoundPackage>& list, std::vector<FoundPackage> found);
fs::path strip_package_folder(const std::vector<product::Product>& products, std::string_view slug,
                              const fs::path& picked);
std::optional<fs::path> installed_parent(const Installed& record);
bool owned_not_installed(const LibraryState& state, Simulator sim, const product::Product& p);
bool has_update_filter(const LibraryState& state, Simulator sim, const product::Product& p);
// The slugs, in list order, of the products (or references to them) that
// have an update in `sim` and are known to be owned.
template <class Products>
std::vector<std::string> collect_slugs(const Products& products, const LibraryState& state, Simulator sim) {
  std::vector<std::string> slugs;
  for (const product::Product& p : products)
    if (has_update_filter(state, sim, p)) slugs.push_back(p.slug);
  return slugs;
}
bool loads_folder(const LibraryState& state, Simulator sim, const fs::path& folder);

struct CustomFolderRow {
  std::string slug;
  std::string name;
  std::optional<fs::path> fs2020;
  std::optional<fs::path> fs2024;
};
std::vector<CustomFolderRow> custom_folders(const LibraryState& state);

std::shared_ptr<mover::Job> start_mover(const fs::path& from, const fs::path& to);

// The library at start: the embedded demo catalog, or the cached one with real data.
LibraryState demo_installed(bool real_data);

}  // namespace library
