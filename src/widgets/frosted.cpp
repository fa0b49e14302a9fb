#include "widgets/frosted.h"

#include <cmath>

namespace widgets {

ui::Rect FrostedPane::picture_rect(ui::Size size) const {
  const ui::Point at = anchor.place(area_size, size);
  const float W = area_size.width, H = area_size.height;
  const float pw = picture_size.width, ph = picture_size.height;
  const float a = W / pw, b = H / ph;
  const float s = std::isnan(a) ? b : (std::isnan(b) ? a : std::max(a, b));
  const float ox = (W - pw * s) / 2, oy = (H - ph * s) / 2;
  return {ox - at.x, oy - at.y, pw * s, ph * s};
}

std::vector<ui::canvas::Geometry> FrostedPane::draw_at(ui::Size size) const {
  if (!snapshot && bands.empty()) return {};
  ui::canvas::Frame f(size);
  if (snapshot) {
    ui::canvas::Image img;
    img.handle = snapshot->image;
    img.opacity = opacity;
    const ui::Rect full = picture_rect(size);
    const ui::Rect card{0, 0, size.width, size.height};
    const ui::Rect shown = full.intersection(card);
    const float columns = float(snapshot->columns);
    const float rows = snapshot->luma && snapshot->columns ? float(snapshot->luma->size() / snapshot->columns) : 0;
    if (shown == card && columns > 0 && rows > 0 && full.width > 0 && full.height > 0) {
      // Only the part under the card, so the card's rounded corners round it.
      img.crop = ui::Rect{(shown.x - full.x) / full.width * columns, (shown.y - full.y) / full.height * rows,
                          shown.width / full.width * columns, shown.height / full.height * rows};
      img.radius = ui::Radius(radius);
      f.draw_image(card, img);
    } else {
      img.radius = ui::Radius(radius);
      f.with_clip(card, [&](ui::canvas::Frame& inner) { inner.draw_image(full, img); });
    }
  }
  const ui::Point at = anchor.place(area_size, size);
  const auto shape = ui::canvas::Path::make_rounded_rectangle({0, 0}, size, ui::Radius(radius));
  for (const auto& band : bands) {
    ui::canvas::LinearGradient g{
        {band.start.x - at.x, band.start.y - at.y}, {band.end.x - at.x, band.end.y - at.y}, {}};
    for (std::size_t i = 0; i < band.stops.size() && i < 8; ++i) g.add_stop(band.stops[i].offset, band.stops[i].color);
    f.fill(shape, g);
  }
  return {std::move(f).into_geometry()};
}

std::vector<ui::canvas::Geometry> FrostedPane::draw(const State&, const ui::Theme&, const ui::Rect& bounds,
                                                    const ui::Cursor&) const {
  return draw_at(bounds.size());
}

}  // namespace widgets
