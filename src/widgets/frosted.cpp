#include "widgets/frosted.h"

#include <cmath>
#include <variant>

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

namespace {

// The picture's own pixel grid: a picture made in memory knows its size, and
// a brightness grid has one cell a pixel; an encoded picture or a file is
// taken at the pixel size the pane was given for it.
ui::Size pixel_grid(const blur::WindowSnapshot& snapshot, ui::Size given) {
  if (const auto* source = snapshot.image.source()) {
    if (const auto* p = std::get_if<ui::ImageHandle::Rgba>(source)) return ui::Size{float(p->width), float(p->height)};
    if (const auto* p = std::get_if<ui::ImageHandle::Premultiplied>(source))
      return ui::Size{float(p->width), float(p->height)};
  }
  if (snapshot.luma && snapshot.columns)
    return ui::Size{float(snapshot.columns), float(snapshot.luma->size() / snapshot.columns)};
  return given;
}

// The card's corners that the shown part of the picture reaches; where the
// picture stops short of the card it ends square.
ui::Radius card_corners(const ui::Rect& shown, const ui::Rect& card, float radius) {
  auto same = [](float a, float b) { return std::abs(a - b) < 1e-3f; };
  const bool left = same(shown.x, card.x), top = same(shown.y, card.y);
  const bool right = same(shown.right(), card.right()), bottom = same(shown.bottom(), card.bottom());
  return {left && top ? radius : 0, right && top ? radius : 0, right && bottom ? radius : 0,
          left && bottom ? radius : 0};
}

}  // namespace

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
    const ui::Size grid = pixel_grid(*snapshot, picture_size);
    // Only the part under the card, drawn where it lies, so the card's
    // rounded corners round the picture and none of it shows outside them.
    if (grid.width > 0 && grid.height > 0 && full.width > 0 && full.height > 0 && shown.width > 0 && shown.height > 0) {
      img.crop = ui::Rect{(shown.x - full.x) / full.width * grid.width, (shown.y - full.y) / full.height * grid.height,
                          shown.width / full.width * grid.width, shown.height / full.height * grid.height};
      img.radius = card_corners(shown, card, radius);
      f.draw_image(shown, img);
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
