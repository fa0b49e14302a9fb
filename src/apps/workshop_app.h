#pragma once
// What the companion-apps page works with: the feed's groups and one
// WorkshopApp per app record, its pictures resolved to files already in the
// media cache (nothing is downloaded or decoded here), its description as
// rich text. A WorkshopApp is made once and never changed; a new feed replaces
// the whole list.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "apps/feed.h"
#include "catalog/version.h"
#include "rich/doc.h"
#include "ui/core/color.h"
#include "ui/core/image.h"

namespace apps {

// The brand gold, for an app without a usable colour.
inline constexpr ui::Color brand_color = ui::Color::rgb8(194, 153, 30);

struct AppShot {
  ui::ImageHandle thumb;
  ui::ImageHandle full;  // the thumbnail again while the full picture is not cached
  std::filesystem::path full_path;
  std::optional<std::string> caption;  // untrimmed; absent when blank
};

struct WorkshopApp {
  std::string key;
  std::string name;
  std::string tagline;
  std::optional<std::string> headline;  // untrimmed; absent when blank
  ui::Color color = brand_color;
  std::optional<std::uint32_t> group;
  std::vector<rich::RichBlock> description;
  std::vector<std::string> features;
  std::vector<std::string> requirements;
  std::vector<std::string> tags;
  std::optional<ui::ImageHandle> icon;
  std::vector<AppShot> screenshots;
  catalog::Version version;
  std::optional<std::string> released;
  std::string notes;  // English
  Installer installer;

  // Reads the media cache (existence only) as it is now; never fails.
  static WorkshopApp from_raw(Raw raw);
  bool needs_dotnet9() const { return apps::needs_dotnet9(requirements, tags); }
};

struct AppsFeed {
  std::vector<Group> groups;
  std::vector<WorkshopApp> apps;
};

// A feed text to groups and apps, in document order; none when it does not read.
std::optional<AppsFeed> parse_feed(std::string_view text);

// The cached copy of the feed when `use_cache` is set and it reads, else the
// built-in document. Never fails: a built-in document that does not read
// stops the program.
AppsFeed default_feed(bool use_cache);

// "#" (any number of them) and six hexadecimal digits, each pair optionally
// "+" and one digit; a pair that does not read gives 0 for its channel. Any
// other length, or no text, gives the brand gold.
ui::Color parse_color(std::optional<std::string_view> text);

// The screenshots whose thumbnail is in the media cache, in feed order.
std::vector<AppShot> media_paths(const std::vector<RawShot>& shots);

// The picture addresses of a feed text to fetch ahead: `first` holds each
// app's icon, all its thumbnails and its first full picture, `later` the
// other full pictures. Unchanged, duplicates kept; both empty when the text
// does not read.
struct MediaUrls {
  std::vector<std::string> first;
  std::vector<std::string> later;
  friend bool operator==(const MediaUrls&, const MediaUrls&) = default;
};
MediaUrls media_urls(std::string_view text);

// The other apps to suggest beside the app `shown`: those not installed
// first, then those of its group, then in list order. `installed` is any map
// keyed by app key.
template <class Installed>
std::vector<const WorkshopApp*> other_apps(const std::vector<WorkshopApp>& apps, const WorkshopApp& shown,
                                           const Installed& installed) {
  struct Ranked {
    bool installed;
    bool other_group;
    const WorkshopApp* app;
  };
  std::vector<Ranked> ranked;
  for (const auto& app : apps) {
    if (app.key == shown.key) continue;
    const bool same_group = app.group && shown.group && *app.group == *shown.group;
    ranked.push_back({installed.contains(app.key), !same_group, &app});
  }
  // Stable: list order decides between equals.
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    return std::tie(a.installed, a.other_group) < std::tie(b.installed, b.other_group);
  });
  std::vector<const WorkshopApp*> out;
  for (const auto& r : ranked) out.push_back(r.app);
  return out;
}

}  // namespace apps
