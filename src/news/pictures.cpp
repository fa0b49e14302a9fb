/*
 * Collects the picture addresses of news posts and turns those with a cached file into pictures or
 * GIF decodings. Emoji are gathered by walking the blocks of each body; the addresses are then
 * looked up through the path_for_url callback, and one without a file is skipped. The caller owns
 * the picture map and the set of requested addresses, which carry the progress from one call to
 * the next.
 */
#include "news/pictures.h"

#include <algorithm>

#include "rich/parse.h"

namespace news {

namespace {

void append_span_emoji(const rich::Spans& spans, std::vector<std::string>& out) {
  for (const auto& span : spans)
    if (const auto* emoji = std::get_if<rich::Emoji>(&span)) out.push_back(emoji->src);
}

}  // namespace

void append_emoji_urls(const rich::RichDoc& body, std::vector<std::string>& out) {
  for (const auto& block : body.blocks) {
    std::visit(
        [&](const auto& b) {
          using B = std::decay_t<decltype(b)>;
          // A list holds one run of spans per item. The last branch needs a `spans` member, so a
          // new block kind without one does not compile until it is handled here.
          if constexpr (std::is_same_v<B, rich::List>) {
            for (const auto& item : b.items) append_span_emoji(item, out);
          } else if constexpr (!std::is_same_v<B, rich::Figure> && !std::is_same_v<B, rich::Table>) {
            append_span_emoji(b.spans, out);
          }
        },
        block);
  }
}

std::vector<std::string> emoji_urls(const std::vector<NewsItem>& items) {
  std::vector<std::string> urls;
  for (const auto& item : items) append_emoji_urls(item.body, urls);
  return urls;
}

void cached_pictures(std::vector<std::string> urls, PictureMap& map, const PathForUrl& path_for_url) {
  for (auto& url : urls) {
    if (auto file = cached_file(path_for_url, url))
      map.insert_or_assign(std::move(url), ui::ImageHandle::from_path(*file));
  }
}

bool is_gif_url(std::string_view url) {
  // Without a "?" the find gives npos and the whole address is kept; "a/b.GIF?size=48" is cut to
  // "a/b.GIF", whose tail matches.
  const std::string_view path = url.substr(0, url.find('?'));
  if (path.size() < 4) return false;
  const std::string_view tail = path.substr(path.size() - 4);
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return tail[0] == '.' && lower(tail[1]) == 'g' && lower(tail[2]) == 'i' && lower(tail[3]) == 'f';
}

std::vector<std::string> gif_urls(const PictureMap& map, const std::unordered_set<std::string>& requested) {
  std::vector<std::string> urls;
  for (const auto& [url, picture] : map)
    if (is_gif_url(url) && !requested.contains(url)) urls.push_back(url);
  return urls;
}

std::vector<GifLoad> start_gif_loads(std::vector<std::string> urls, std::unordered_set<std::string>& requested,
                                     const PathForUrl& path_for_url) {
  std::vector<GifLoad> loads;
  for (auto& url : urls) {
    auto file = cached_file(path_for_url, url);
    if (!file) continue;
    // Recorded before the next line moves the text out of `url`.
    requested.insert(url);
    loads.push_back(GifLoad{std::move(url), std::move(*file)});
  }
  return loads;
}

std::pair<std::vector<std::string>, std::vector<std::string>> media_urls(std::string_view feed_text) {
  auto doc = Doc::from_json(feed_text);
  if (!doc) return {};
  std::vector<std::string> ahead, later;
  for (const auto& post : doc->news) {
    if (post.cover) ahead.push_back(*post.cover);
    append_emoji_urls(rich::parse(post.content_html), ahead);
    // With five pictures, numbers 0 to 2 go ahead and 3 and 4 later.
    for (std::size_t p = 0; p < post.images.size(); ++p) {
      const auto& image = post.images[p];
      (p < 3 ? ahead : later).push_back(image.thumb ? *image.thumb : image.url);
      // The full picture is only seen in the viewer, so it comes afterwards.
      if (image.thumb) later.push_back(image.url);
    }
  }
  // unique drops only neighbouring repeats, so the sort has to come first.
  std::sort(ahead.begin(), ahead.end());
  ahead.erase(std::unique(ahead.begin(), ahead.end()), ahead.end());
  return {std::move(ahead), std::move(later)};
}

}  // namespace news
