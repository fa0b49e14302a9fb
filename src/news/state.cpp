/*
 * Turns feed texts, scroll reports and presses into changes of the page's state and into commands
 * for work done elsewhere. A feed is parsed, converted and handed to set_items; scrolling goes
 * through mark_visible_read, which marks posts as read, picks the anchor post and sets the
 * backdrop. request_pictures then works from that anchor, so it has to run after it is updated.
 * Results of decoding and blurring come back through update as messages.
 */
#include "news/state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "api/cache.h"

namespace news {

namespace {

// A text that does not parse gives an empty list, the same as a feed without posts.
std::vector<NewsItem> items_of(std::string_view text, const PathForUrl& path_for_url) {
  auto doc = Doc::from_json(text);
  if (!doc) return {};
  return convert_items(std::move(doc->news), path_for_url);
}

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

News load_from(std::optional<std::string_view> feed, bool persist, PathForUrl path_for_url, Clock::time_point now) {
  News news;
  news.path_for_url = std::move(path_for_url);
  std::vector<NewsItem> items = feed ? items_of(*feed, news.path_for_url) : std::vector<NewsItem>{};
  // The marks must be loaded before set_items, which looks at seed_pending.
  news.read = ReadMarks::load(persist);
  news.backdrop.changed_at = now;
  if (!persist) {
    // Screenshot runs: the first two posts are the unread ones.
    for (std::size_t i = 2; i < items.size(); ++i) news.read.ids.insert(items[i].id);
  }
  news.set_items(std::move(items));
  return news;
}

News load(bool real_data, bool persist, Clock::time_point now) {
  std::optional<std::string> cached;
  if (real_data) {
    cached = api::read_cache("news");
  } else {
    cached = std::string(demo_document());
  }
  // The view points into `cached`, which outlives the call.
  return load_from(cached ? std::optional<std::string_view>(*cached) : std::nullopt, persist, media_cache(), now);
}

void News::set_items(std::vector<NewsItem> list) {
  if (read.seed_pending && !list.empty()) {
    for (const auto& item : list) read.ids.insert(item.id);
    read.seed_pending = false;
    read.save();
  }
  // Built from nothing and then swapped in whole, so emoji the new posts no longer use drop out of
  // the map.
  PictureMap pictures;
  cached_pictures(emoji_urls(list), pictures, path_for_url);
  emoji_pictures = std::move(pictures);
  // Has to run before `items` is replaced, because the id being shown is read from the old list.
  // If the post is gone from the new list, the viewer closes.
  if (viewer.open && viewer.item < items.size()) {
    const std::string& shown = items[viewer.item].id;
    const auto found = std::find_if(list.begin(), list.end(), [&](const NewsItem& i) { return i.id == shown; });
    if (found != list.end()) {
      viewer.item = static_cast<std::size_t>(found - list.begin());
    } else {
      viewer.open = false;
    }
  }
  items = std::move(list);
  // With the anchor at 7 and a new list of 3 posts it becomes 2.
  anchor = items.empty() ? 0 : std::min(anchor, items.size() - 1);
}

std::vector<Command> News::apply_feed(std::string_view text) {
  auto doc = Doc::from_json(text);
  if (!doc) {
    std::fprintf(stderr, "annonces illisibles (%zu octets)\n", text.size());
    return {};
  }
  set_items(convert_items(std::move(doc->news), path_for_url));
  return request_pictures();
}

std::vector<Command> News::enter(float height, Clock::time_point now) {
  // The badges are fixed before mark_visible_read runs; the other way round, posts on screen at
  // entry would already be read and get no badge.
  new_ids.clear();
  for (const auto& item : items)
    if (!read.contains(item.id)) new_ids.insert(item.id);
  view_height = height;
  mark_visible_read(now);
  return request_pictures();
}

namespace {

// The height a card takes in the list, its spacing included.
float card_extent(const News& news, const NewsItem& item) {
  const auto h = news.heights.find(item.id);
  // A card measured at 300 takes 322.
  return h == news.heights.end() ? unmeasured_card : h->second + card_spacing;
}

float list_top(const News& news) { return news.header_height + space_above_header + space_below_header; }

}  // namespace

// With a header of 40 and no card measured, post 0 starts at 40 + 22 + 18 = 80 and post 1 at 80 +
// 432 = 512. An index past the end gives the end of the list.
float News::item_top(std::size_t i) const {
  float top = list_top(*this);
  const std::size_t end = std::min(i, items.size());
  for (std::size_t k = 0; k < end; ++k) top += card_extent(*this, items[k]);
  return top;
}

void News::mark_visible_read(Clock::time_point now) {
  bool grew = false;
  std::optional<std::size_t> candidate;
  // The same running sum as item_top, taken once for the whole list.
  float top = list_top(*this);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Only the bottom edge is tested, so posts scrolled past count as seen too. At offset 0 with a
    // view of 800 the limit is 720: tops at 80 and 512 are marked, one at 944 is not.
    if (top < scroll_y + view_height - seen_margin) grew |= read.insert(items[i].id);
    // Tops grow down the list, so the last match wins: the lowest post whose top is within reach.
    if (top <= scroll_y + anchor_reach) candidate = i;
    top += card_extent(*this, items[i]);
  }
  // Most scroll reports add nothing, and then no file is written.
  if (grew) read.save();
  anchor = candidate.value_or(0);
  update_backdrop(now);
}

void News::update_backdrop(Clock::time_point now) {
  std::optional<std::string> key;
  if (anchor < items.size() && !blurred_covers.empty() && blurred_covers.contains(items[anchor].id))
    key = items[anchor].id;
  // Leaving early keeps changed_at, so a repeated call does not restart the fade.
  if (key == backdrop.current) return;
  backdrop.previous = std::move(backdrop.current);
  backdrop.current = std::move(key);
  backdrop.changed_at = now;
}

std::vector<Command> News::request_pictures() {
  std::vector<Command> commands;
  for (auto& load : start_gif_loads(gif_urls(emoji_pictures, gif_requested), gif_requested, path_for_url))
    commands.emplace_back(std::move(load));
  // Covers the anchor and the post after it, so the next backdrop can be ready before the user
  // scrolls there.
  for (std::size_t i = anchor; i < anchor + 2 && i < items.size(); ++i) {
    const NewsItem& item = items[i];
    if (!item.cover_path || cover_requested.contains(item.id)) continue;
    // Recorded at the request, not at the answer, so a cover that fails to decode is not asked for
    // again.
    cover_requested.insert(item.id);
    commands.emplace_back(BlurCover{item.id, *item.cover_path});
  }
  return commands;
}

// The key changes with the post but not with the picture shown from its gallery.
std::optional<std::string> News::viewer_key() const {
  if (!viewer.open) return std::nullopt;
  return "news-viewer:" + std::to_string(viewer.item);
}

void News::arm_restore() {
  // Without a stored offset nothing is armed.
  if (pending_scroll) restore_tries = restore_attempts;
}

std::size_t News::unread_count() const {
  return static_cast<std::size_t>(
      std::count_if(items.begin(), items.end(), [&](const NewsItem& i) { return !read.contains(i.id); }));
}

Outcome update(News& news, Message message, Clock::time_point now) {
  Outcome out;
  auto scroll_to = [&](float y) { out.commands.emplace_back(ScrollTo{y}); };
  std::visit(Overloaded{
                 [&](Scrolled& m) {
                   if (news.restore_tries > 0 && news.pending_scroll) {
                     // While restoring, an offset more than a pixel off target costs one try and
                     // repeats the scroll. It returns before scroll_y changes, so offsets met on
                     // the way mark nothing as read. After four misses the next report is handled
                     // as ordinary scrolling.
                     if (std::fabs(*news.pending_scroll - m.offset_y) > 1.0f) {
                       news.view_height = m.view_height;
                       --news.restore_tries;
                       scroll_to(*news.pending_scroll);
                       return;
                     }
                     news.restore_tries = 0;
                     news.pending_scroll.reset();
                   } else if (news.restore_tries > 0) {
                     news.restore_tries = 0;
                   }
                   const std::size_t before = news.anchor;
                   news.scroll_y = m.offset_y;
                   news.view_height = m.view_height;
                   news.mark_visible_read(now);
                   // The commands are still empty on this path, so assigning loses nothing.
                   if (news.anchor != before) out.commands = news.request_pictures();
                 },
                 [&](ItemMeasured& m) { news.heights.insert_or_assign(std::move(m.id), m.height); },
                 [&](HeaderMeasured& m) {
                   news.header_height = m.height;
                   // A new header height moves the content below it, so the scroll is sent again,
                   // without using up a try.
                   if (news.restore_tries > 0) scroll_to(news.pending_scroll.value_or(0.f));
                 },
                 [&](ScrollToItem& m) { scroll_to(std::max(news.item_top(m.index) - 10.f, 0.f)); },
                 [&](SetExpanded& m) {
                   if (m.expanded) {
                     news.expanded.insert(std::move(m.id));
                   } else {
                     news.expanded.erase(m.id);
                   }
                 },
                 [&](MarkAllRead&) {
                   for (const auto& item : news.items) news.read.insert(item.id);
                   news.read.save();
                   // Scrolling leaves the badges alone, so they have to be cleared here.
                   news.new_ids.clear();
                 },
                 [&](OpenUrl& m) { out.commands.emplace_back(OpenInBrowser{std::move(m.url)}); },
                 [&](OpenSubject& m) {
                   // Only a product press stores the offset that arm_restore later brings back.
                   if (!m.is_app) news.pending_scroll = news.scroll_y;
                   out.requests.push_back(NewsRequest{m.is_app, std::move(m.key)});
                 },
                 [&](OpenViewer& m) {
                   news.viewer = Viewer{true, m.item, m.image};
                 },
                 [&](GalleryStep& m) {
                   if (!news.viewer.open) return;
                   // A missing post or an empty gallery counts as one picture, which keeps the
                   // modulo below from dividing by zero.
                   std::size_t count = 1;
                   if (news.viewer.item < news.items.size()) count = news.items[news.viewer.item].gallery.size();
                   const auto n = static_cast<std::int64_t>(std::max<std::size_t>(count, 1));
                   // 64-bit, so a far-off picture index plus the step cannot overflow.
                   const std::int64_t at =
                       static_cast<std::int64_t>(news.viewer.image % static_cast<std::size_t>(n)) + m.step;
                   // The remainder of a negative number is negative in C++, hence the added n:
                   // stepping back from picture 0 of 5 gives -1, then 4.
                   news.viewer.image = static_cast<std::size_t>(((at % n) + n) % n);
                 },
                 [&](CloseViewer&) { news.viewer.open = false; },
                 [&](Noop&) {},
                 [&](GifReady& m) {
                   // After a failed decoding the address stays in gif_requested and the still
                   // picture remains in use.
                   if (m.frames) news.gif_frames.insert_or_assign(std::move(m.url), std::move(*m.frames));
                 },
                 [&](CoverBlurred& m) {
                   if (!m.picture) return;
                   news.blurred_covers.insert_or_assign(std::move(m.id), std::move(*m.picture));
                   // The cover may belong to the anchor post, so the backdrop is set now instead
                   // of at the next scroll.
                   news.update_backdrop(now);
                 },
             },
             message);
  return out;
}

}  // namespace news
