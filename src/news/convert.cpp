/*
 * Turns feed records into the items the news page draws. Each post's HTML is parsed once, and its
 * text length and folded preview are then worked out from the parsed blocks. Picture addresses go
 * through the lookup the caller passes in and count only when a regular file already stands at the
 * resulting path. Posts are taken by value, so their strings can be moved into the item once
 * nothing else needs them.
 */
#include <system_error>
#include <type_traits>

#include "media/paths.h"
#include "news/item.h"
#include "rich/parse.h"

namespace news {

namespace fs = std::filesystem;

namespace {

std::size_t char_count(std::string_view s) {
  // UTF-8 continuation bytes (10xxxxxx) are not counted: "é" is C3 A9, and only C3 adds one.
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return n;
}

std::size_t text_length(const rich::Spans& spans) {
  std::size_t n = 0;
  for (const auto& span : spans)
    if (const auto* text = std::get_if<rich::Text>(&span)) n += char_count(text->text);
  return n;
}

// Every character of text in the document, tables and captions included.
std::size_t text_length(const rich::RichDoc& doc) {
  std::size_t n = 0;
  for (const auto& block : doc.blocks) {
    std::visit(
        [&](const auto& b) {
          using B = std::decay_t<decltype(b)>;
          if constexpr (std::is_same_v<B, rich::List>) {
            for (const auto& item : b.items) n += text_length(item);
          } else if constexpr (std::is_same_v<B, rich::Figure>) {
            n += text_length(b.caption);
          } else if constexpr (std::is_same_v<B, rich::Table>) {
            for (const auto& cell : b.head) n += text_length(cell);
            for (const auto& row : b.rows)
              for (const auto& cell : row) n += text_length(cell);
          } else {
            // Every other block kind must have a `spans` member, or this branch doesn't compile.
            n += text_length(b.spans);
          }
        },
        block);
  }
  return n;
}

// The first ten characters (not bytes) of the publication time: the day of
// an RFC 3339 time.
std::string day_of(const std::optional<std::string>& posted_at) {
  if (!posted_at) return {};
  const std::string& s = *posted_at;
  std::size_t i = 0;
  for (int chars = 0; i < s.size() && chars < 10; ++chars) {
    // Steps over the lead byte, then its continuation bytes, so the cut never splits a character.
    // A shorter text is returned whole.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

}  // namespace

PathForUrl media_cache() {
  return [](std::string_view url) { return media::path_for_url(url); };
}

std::optional<fs::path> cached_file(const PathForUrl& path_for_url, std::string_view url) {
  if (!path_for_url) return std::nullopt;
  auto path = path_for_url(url);
  if (!path) return std::nullopt;
  // With an error code the test doesn't throw: a file that can't be examined counts as not cached.
  std::error_code ec;
  if (!fs::is_regular_file(*path, ec)) return std::nullopt;
  return path;
}

NewsItem convert_item(Raw post, const PathForUrl& path_for_url) {
  NewsItem item;
  item.body = rich::parse(post.content_html);
  item.text_len = text_length(item.body);
  item.preview = rich::preview_blocks(item.body.blocks);
  if (post.cover) {
    if (auto file = cached_file(path_for_url, *post.cover)) {
      item.cover = ui::ImageHandle::from_path(*file);
      item.cover_path = std::move(file);
    }
  }
  if (post.subject) {
    auto& s = *post.subject;
    item.accent = rich::parse_hex_color_strict(s.color).value_or(brand_gold);
    item.subject = Subject{std::move(s.key), std::move(s.name), s.type == "app"};
  }
  for (const auto& image : post.images) {
    // The thumbnail, where there is one, decides: if it isn't cached the picture is left out, even
    // when the full-size file is there.
    auto file = cached_file(path_for_url, image.thumb ? *image.thumb : image.url);
    if (!file) continue;
    auto full = image.thumb ? cached_file(path_for_url, image.url) : std::nullopt;
    // This push comes first because it may still copy `*file`, which the next line moves away.
    // Both lists grow together, so one index names the same picture in each.
    item.gallery_full.push_back(ui::ImageHandle::from_path(full ? std::move(*full) : *file));
    item.gallery.push_back(ui::ImageHandle::from_path(std::move(*file)));
  }
  item.posted = day_of(post.posted_at);
  item.id = std::move(post.id);
  item.label = std::move(post.label);
  item.discord_url = std::move(post.discord_url);
  return item;
}

std::vector<NewsItem> convert_items(std::vector<Raw> posts, const PathForUrl& path_for_url) {
  std::vector<NewsItem> items;
  items.reserve(posts.size());
  for (auto& post : posts) items.push_back(convert_item(std::move(post), path_for_url));
  return items;
}

}  // namespace news
