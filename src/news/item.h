#pragma once
// A post as the news page shows it, converted once from its feed record.
// Pictures come only from media-cache files that already exist: converting
// never downloads and never reads picture bytes.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "news/records.h"
#include "rich/doc.h"
#include "ui/core/color.h"
#include "ui/core/image.h"

namespace news {

struct Subject {
  std::string key;
  std::string name;
  bool is_app = false;  // the subject's type is exactly "app"
  friend bool operator==(const Subject&, const Subject&) = default;
};

// The accent of a post without a usable subject colour.
inline constexpr ui::Color brand_gold = ui::Color::from_hex(0xC2991E);

struct NewsItem {
  std::string id;
  std::string label;
  std::optional<std::string> discord_url;
  rich::RichDoc body;
  std::size_t text_len = 0;  // the body's text length
  std::size_t preview = 0;   // leading blocks the card shows folded; never above the block count
  std::optional<Subject> subject;
  ui::Color accent = brand_gold;
  std::optional<ui::ImageHandle> cover;
  std::optional<std::filesystem::path> cover_path;  // present exactly when `cover` is
  std::vector<ui::ImageHandle> gallery;             // cached gallery pictures, in feed order
  // The same pictures at full size where that file is cached too (the viewer
  // shows these; a thumbnail blown up to the viewer's size is blurred).
  std::vector<ui::ImageHandle> gallery_full;
  std::string posted;  // the day of posted_at ("YYYY-MM-DD"), or empty
};

// The media-cache file an address would have (not tested for existence), or
// none for a foreign or unsafe address.
using PathForUrl = std::function<std::optional<std::filesystem::path>(std::string_view url)>;

// The media cache of the service host.
PathForUrl media_cache();

// The cached file of an address when it exists as a regular file.
std::optional<std::filesystem::path> cached_file(const PathForUrl& path_for_url, std::string_view url);

// One item per post, in feed order; never fails.
std::vector<NewsItem> convert_items(std::vector<Raw> posts, const PathForUrl& path_for_url = media_cache());
NewsItem convert_item(Raw post, const PathForUrl& path_for_url);

}  // namespace news
