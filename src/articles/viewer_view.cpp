/*
 * Builds the full-window picture viewer for the article being read by filling in a description for
 * the shared viewer widget. It yields nothing unless a picture index is set and both the open
 * article and its body are found.
 */
#include "articles/view.h"

#include <algorithm>

#include "widgets/picture_viewer.h"

namespace articles {

std::optional<ui::Element<Message>> image_viewer_view(const Articles& state, const Palette& base, float window_width,
                                                      float window_height, const widgets::SharedSnapshot& snapshot,
                                                      float fade) {
  if (!state.viewer || !state.open) return std::nullopt;
  const Article* article = state.find(*state.open);
  const ArticleBody* body = state.open_body();
  if (!article || !body) return std::nullopt;
  const Palette palette = base.faded(fade);
  const std::size_t count = body->images.size();

  widgets::PictureViewer<Message> v{.close = Message(CloseImage{}), .wheel = Message(Ignore{})};
  v.title = article->title;
  v.count = count;
  // An index past the end falls back to the last picture: with 3 pictures, 7 becomes 2. The check
  // for an empty list keeps count - 1 from wrapping around.
  v.current = std::min<std::size_t>(*state.viewer, count == 0 ? 0 : count - 1);
  // Pictures not cached yet have no thumbnail and leave the area empty.
  for (std::size_t i = 0; i < count; ++i)
    if (const auto it = state.cached_pictures.find(body->images[i]); it != state.cached_pictures.end()) {
      // The body index travels with the picture because gaps shift positions: with only 0 and 2
      // cached, the second thumbnail still carries 2.
      v.thumbs.push_back({i, it->second});
      if (i == v.current) v.picture = it->second;
    }
  v.frame = Palette::accent(palette, article->accent);
  v.strip_spacing = 10;
  v.strip_scrolls = true;
  v.step = [](std::int32_t step) { return Message(StepImage{step}); };
  return widgets::picture_viewer(v, palette, window_width, window_height, snapshot, fade);
}

}  // namespace articles
