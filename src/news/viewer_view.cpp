/*
 * Fills a picture_viewer description from the news state, with closing, the wheel and stepping
 * each handed over as a message.
 */
#include "news/view.h"

#include <algorithm>

#include "widgets/picture_viewer.h"

namespace news {

std::optional<ui::Element<Message>> viewer_view(const News& news, const Palette& base, float window_width,
                                                float window_height, const widgets::SharedSnapshot& snapshot, float p) {
  if (!news.viewer.open || news.viewer.item >= news.items.size()) return std::nullopt;
  const Palette palette = base.faded(p);
  const NewsItem& item = news.items[news.viewer.item];
  const std::size_t n = item.gallery.size();

  widgets::PictureViewer<Message> v{.close = Message(CloseViewer{}), .wheel = Message(Noop{})};
  v.title = widgets::upper(item.label);
  v.count = n;
  // The stored index can lie past the gallery's end, so it is held to n - 1: index 7 of 3 pictures
  // becomes 2. An empty gallery gives 0, which fails the test below and leaves the picture unset.
  v.current = std::min(news.viewer.image, n == 0 ? 0 : n - 1);
  if (v.current < n)
    v.picture = v.current < item.gallery_full.size() ? item.gallery_full[v.current] : item.gallery[v.current];
  for (std::size_t j = 0; j < n; ++j) v.thumbs.push_back({j, item.gallery[j]});
  v.frame = Palette::accent(palette, item.accent);
  v.step = [](std::int32_t step) { return Message(GalleryStep{step}); };
  return widgets::picture_viewer(v, palette, window_width, window_height, snapshot, p);
}

}  // namespace news
