#pragma once
// The news page's pictures: which addresses of the feed to fetch into the
// media cache, the emoji pictures of the bodies as cached files, and which
// animated emoji still need decoding.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "news/item.h"
#include "rich/doc.h"
#include "ui/core/image.h"

namespace news {

using PictureMap = std::unordered_map<std::string, ui::ImageHandle>;

// The emoji picture addresses of a body in document order, repeats included:
// those of paragraphs, headings, quotes, callouts and list items (figures
// and tables hold none the page draws as emoji).
void append_emoji_urls(const rich::RichDoc& body, std::vector<std::string>& out);
std::vector<std::string> emoji_urls(const std::vector<NewsItem>& items);

// Adds each address whose cached file exists, with a picture of that file
// (replacing an older entry); addresses without a file are left out.
void cached_pictures(std::vector<std::string> urls, PictureMap& map, const PathForUrl& path_for_url = media_cache());

// The part before the first "?" ends in ".gif", ASCII case ignored.
bool is_gif_url(std::string_view url);

// The GIF addresses of the map not yet in `requested`.
std::vector<std::string> gif_urls(const PictureMap& map, const std::unordered_set<std::string>& requested);

// One GIF decoding to start: the address it answers for and its cached file.
struct GifLoad {
  std::string url;
  std::filesystem::path file;
  friend bool operator==(const GifLoad&, const GifLoad&) = default;
};

// The decodings to start for these addresses. An address is recorded in
// `requested` only when its file exists, so a missing one is tried again at
// the next call and a present one is decoded at most once per run.
std::vector<GifLoad> start_gif_loads(std::vector<std::string> urls, std::unordered_set<std::string>& requested,
                                     const PathForUrl& path_for_url = media_cache());

// The pictures of a feed text to fetch ahead. The first list (sorted by
// bytes, each address once): every post's cover, its emoji pictures and the
// first three pictures of its gallery; the second list (feed order, repeats
// kept): the rest of the galleries. Gallery pictures are named by their
// thumbnail where the feed has one. A text that does not read gives nothing.
std::pair<std::vector<std::string>, std::vector<std::string>> media_urls(std::string_view feed_text);

}  // namespace news
