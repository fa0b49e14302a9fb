/*
 * Turns a feed text into the groups and apps to show, and lists the picture addresses to fetch
 * ahead. parse_feed hands each record to WorkshopApp::from_raw, which looks its pictures up in the
 * media cache at that moment, so a picture that arrives later appears only when the feed is
 * converted again. default_feed sends the cached or the built-in text down the same path, while
 * media_urls works on the raw records alone.
 */
#include "apps/workshop_app.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "api/cache.h"
#include "api/text.h"
#include "media/paths.h"
#include "rich/parse.h"

namespace apps {

namespace {

// The media-cache file of an address, when it is there now.
std::optional<std::filesystem::path> cached_file(std::string_view url) {
  auto path = media::path_for_url(url);
  if (!path) return std::nullopt;
  std::error_code ec;
  // An error while looking counts as not cached.
  if (!std::filesystem::exists(*path, ec)) return std::nullopt;
  return path;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two bytes as one base-16 number: two digits, or "+" and one digit; else 0.
std::uint8_t hex_pair(char a, char b) {
  // "a7" gives 10 * 16 + 7 = 167, "+7" gives 7, and "g7" or "7+" gives 0.
  const int low = hex_digit(b);
  if (low < 0) return 0;
  if (a == '+') return static_cast<std::uint8_t>(low);
  const int high = hex_digit(a);
  return high < 0 ? 0 : static_cast<std::uint8_t>(high * 16 + low);
}

std::optional<std::string> unless_blank(std::optional<std::string> text) {
  if (text && api::blank(*text)) return std::nullopt;
  return text;
}

}  // namespace

ui::Color parse_color(std::optional<std::string_view> text) {
  if (!text) return brand_color;
  std::string_view rest = *text;
  while (!rest.empty() && rest.front() == '#') rest.remove_prefix(1);
  // The length test is also what keeps the six index accesses in range. "##C2991E" gives 194, 153,
  // 30; "zz00ff" has the right length, so it gives 0, 0, 255 and not the brand colour.
  if (rest.size() != 6) return brand_color;
  return ui::Color::rgb8(hex_pair(rest[0], rest[1]), hex_pair(rest[2], rest[3]), hex_pair(rest[4], rest[5]));
}

std::vector<AppShot> media_paths(const std::vector<RawShot>& shots) {
  std::vector<AppShot> out;
  for (const auto& shot : shots) {
    auto thumb = cached_file(shot.thumb);
    // Without its thumbnail a shot is left out even when the full picture is cached, so the result
    // can be shorter than the input and its indexes need not match the feed's.
    if (!thumb) continue;
    std::filesystem::path full = cached_file(shot.full).value_or(*thumb);
    AppShot s;
    s.thumb = ui::ImageHandle::from_path(*thumb);
    s.full = ui::ImageHandle::from_path(full);
    // Moved only after the handle above was made from it.
    s.full_path = std::move(full);
    s.caption = unless_blank(shot.caption);
    out.push_back(std::move(s));
  }
  return out;
}

// Takes the record by value and moves its members out, so each one must be used before the line
// that moves it.
WorkshopApp WorkshopApp::from_raw(Raw raw) {
  WorkshopApp app;
  app.screenshots = media_paths(raw.media.screenshots);
  if (raw.description_html) app.description = rich::parse(*raw.description_html).blocks;
  if (raw.media.icon) {
    if (auto icon = cached_file(*raw.media.icon)) app.icon = ui::ImageHandle::from_path(*icon);
  }
  // The view points into raw.color, which stays in place for the length of the call.
  app.color = parse_color(raw.color ? std::optional<std::string_view>(*raw.color) : std::nullopt);
  app.headline = unless_blank(std::move(raw.headline));
  app.version = catalog::Version::parse(raw.version);
  app.key = std::move(raw.key);
  app.name = std::move(raw.name);
  app.tagline = std::move(raw.tagline);
  app.group = raw.group;
  app.features = std::move(raw.features);
  app.requirements = std::move(raw.requirements);
  app.tags = std::move(raw.tags);
  app.released = std::move(raw.released);
  app.notes = std::move(raw.notes.en);
  app.installer = std::move(raw.installer);
  return app;
}

std::optional<AppsFeed> parse_feed(std::string_view text) {
  auto doc = read_doc(text);
  if (!doc) return std::nullopt;
  AppsFeed feed;
  feed.groups = std::move(doc->groups);
  feed.apps.reserve(doc->apps.size());
  for (auto& raw : doc->apps) feed.apps.push_back(WorkshopApp::from_raw(std::move(raw)));
  return feed;
}

AppsFeed default_feed(bool use_cache) {
  if (use_cache) {
    if (auto cached = api::read_cache("apps")) {
      if (auto feed = parse_feed(*cached)) return std::move(*feed);
    }
  }
  auto builtin = parse_feed(builtin_feed_bytes());
  if (!builtin) {
    // The built-in document is part of the program; one that does not read is a build fault.
    std::fputs("fixtures/apps.json\n", stderr);
    std::abort();
  }
  return std::move(*builtin);
}

MediaUrls media_urls(std::string_view text) {
  MediaUrls urls;
  auto doc = read_doc(text);
  if (!doc) return urls;
  for (const auto& app : doc->apps) {
    const auto& shots = app.media.screenshots;
    if (app.media.icon) urls.first.push_back(*app.media.icon);
    for (const auto& shot : shots) urls.first.push_back(shot.thumb);
    if (!shots.empty()) urls.first.push_back(shots.front().full);
    // Starts at 1 because the first full picture is already in `first`. An app with an icon and
    // three shots puts the icon, three thumbnails and full picture 0 in `first`, and full pictures
    // 1 and 2 in `later`.
    for (std::size_t i = 1; i < shots.size(); ++i) urls.later.push_back(shots[i].full);
  }
  return urls;
}

}  // namespace apps
