/*
 * Holds the arranging code: a grid whose rows equalise their cells, scroll areas, the crop of a
 * shrunk cover picture, menu placement and icon tiles. The grid function cuts its elements into
 * GridRowWidget rows, which get their cell width from grid_cell_width during layout. The
 * cover_band function shows the part of the picture that cover_crop selects. Both scroll overloads
 * go through thin_scroll and so share one bar style.
 */
#include "widgets/layout_helpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "ui/widget/container.h"
#include "ui/widget/image.h"
#include "ui/widget/scrollable.h"
#include "widgets/container_styles.h"
#include "widgets/icons.h"

namespace widgets {
namespace {

// A float to an unsigned 32-bit count, saturating; negative and NaN give 0.
std::uint32_t saturate_u32(float v) {
  if (!(v > 0)) return 0;
  // The constant becomes 2^32 as a float, so any float below it fits the cast, which drops
  // fractions; callers that want rounding do it first.
  if (v >= 4294967295.f) return 4294967295u;
  return static_cast<std::uint32_t>(v);
}

}  // namespace

float grid_cell_width(float available, std::size_t columns, float spacing) {
  const float n = float(std::max<std::size_t>(columns, 1));
  // 448 wide with 3 columns and spacing 14 gives (448 - 28) / 3 = 140.
  const float c = (available - (n - 1) * spacing) / n;
  // An unbounded row has no width to share out either.
  return c > 0 && std::isfinite(c) ? c : 0;
}

// Works in two passes, because the tallest height is known only after every cell has been measured
// at the common width. The tree must hold one child per cell, in the same order.
ui::Node GridRowWidget::layout(ui::Tree& tree, const ui::Limits& limits, const ui::Services& services) {
  const float available = limits.max.width;
  const float c = grid_cell_width(available, columns, spacing);
  std::vector<ui::Node> nodes;
  nodes.reserve(cells.size());
  float h = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    nodes.push_back(cells[i]->layout(tree.children[i], {{c, 0}, {c, ui::kUnbounded}}, services));
    h = std::max(h, nodes.back().size().height);
  }
  // Cells within half a unit of the tallest keep their first layout, which saves a second pass
  // over their contents. With 140-wide cells and spacing 14 the cells start at 0, 154 and 308.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (std::abs(nodes[i].size().height - h) > 0.5f)
      nodes[i] = cells[i]->layout(tree.children[i], ui::Limits::exact({c, h}), services);
    nodes[i].move_to({float(i) * (c + spacing), 0});
  }
  // An infinite maximum must not become the node's own width, so the row reports 0 instead.
  const float width = std::isfinite(available) ? available : 0;
  return ui::Node({width, h}, std::move(nodes));
}

void GridRowWidget::draw(const ui::Tree& tree, const ui::DrawContext& ctx, const ui::Layout& layout,
                         const ui::Cursor& cursor) const {
  // Taking the smallest count keeps every index valid if cells, tree and layout differ in length.
  const std::size_t n = std::min({cells.size(), tree.children.size(), layout.child_count()});
  for (std::size_t i = 0; i < n; ++i) {
    const ui::Layout child = layout.child(i);
    if (!child.bounds().intersects(ctx.viewport)) continue;
    cells[i]->draw(tree.children[i], ctx, child, cursor);
  }
}

ui::AnyElement grid(std::vector<ui::AnyElement> elements, std::size_t columns) {
  const std::size_t n = std::max<std::size_t>(columns, 1);
  auto rows = ui::column().spacing(14);
  for (std::size_t start = 0; start < elements.size(); start += n) {
    auto row = std::make_shared<GridRowWidget>();
    // Set to n even for a short last row: 7 elements in 3 columns give rows of 3, 3 and 1, and the
    // single cell keeps the width of those above.
    row->columns = n;
    for (std::size_t i = start; i < std::min(start + n, elements.size()); ++i)
      row->cells.push_back(std::move(elements[i]));
    rows.push(ui::AnyElement(row));
  }
  return ui::container(rows).padding({0, 0, 16, 0});
}

namespace {
ui::Scrollable thin_scroll(ui::AnyElement content, const Palette& palette) {
  ui::Scrollable s = ui::scrollable(std::move(content));
  // The alpha of palette[4] serves as the bar's fade, so the bar dims along with that colour.
  s.direction(ui::ScrollDirection::Vertical)
      .vertical_scrollbar({10, 3, 10, std::nullopt})
      .style(style::scrollbar(palette[5], palette[4].a));
  return s;
}
}  // namespace

ui::AnyElement scroll(ui::AnyElement content, const Palette& palette) {
  return thin_scroll(std::move(content), palette);
}

ui::AnyElement scroll(ui::AnyElement content, const Palette& palette, std::string id) {
  ui::Scrollable s = thin_scroll(std::move(content), palette);
  s.id(std::move(id));
  return s;
}

// Scales the source to cover a box w wide and d + e high, centres it, then turns the band into
// pixels of the third-size picture. A 1200 x 900 source with w = 400, d = 100 and e = 100 has s =
// 1/3 and r = 1, which gives x 0, y (300 - 200) / 2 + 100 = 150, width 400 and height 100.
ui::Rect cover_crop(ui::Size source, float w, float d, float e) {
  const float W = source.width, H = source.height;
  const float tall = (d + e) / H;
  // fmax ignores a quotient that is not a number.
  const float s = std::fmax(w / W, tall);
  const float r = 1 / (3 * s);
  // At least 1, so that the unsigned wp - 1 and hp - 1 below cannot wrap round.
  const std::uint32_t wp = std::max<std::uint32_t>(saturate_u32(W) / 3, 1);
  const std::uint32_t hp = std::max<std::uint32_t>(saturate_u32(H) / 3, 1);
  std::uint32_t x = saturate_u32(std::round((W * s - w) / 2 * r));
  std::uint32_t y = saturate_u32(std::round(((H * s - (d + e)) / 2 + d) * r));
  std::uint32_t cw = saturate_u32(std::round(w * r));
  std::uint32_t ch = saturate_u32(std::round(e * r));
  // The origin is limited before the size: with x below wp, wp - x is at least 1, and the crop
  // stays inside the picture and is never empty.
  x = std::min(x, wp - 1);
  y = std::min(y, hp - 1);
  cw = cw == 0 ? 1 : std::min(cw, wp - x);
  ch = ch == 0 ? 1 : std::min(ch, hp - y);
  return {float(x), float(y), float(cw), float(ch)};
}

// The picture must be the one shrunk by 3, while source is the full size, since the crop is
// counted in thirds.
ui::AnyElement cover_band(const ui::ImageHandle& picture, ui::Size source, ui::Size available, float top, float height,
                          ui::Radius radii, float opacity) {
  // Our image widget rounds its corners in the containers' order, so the
  // radii pass unchanged.
  return ui::image(picture)
      .crop(cover_crop(source, available.width, top, height))
      .width(ui::Length::fill())
      .height(height)
      .content_fit(ui::ContentFit::Fill)
      .filter(ui::FilterMethod::Linear)
      .border_radius(radii)
      .opacity(opacity);
}

// In a window from 0 to 600, a menu at 500 and 200 high overflows. With flip 240 it moves to 260;
// with flip 520 that would pass the top, so it moves up by 100. If it were 700 high, it would move
// up by 500 and start at 0.
ui::Vector menu_fit_offset(ui::Rect menu, ui::Rect window, float flip) {
  if (menu.bottom() <= window.bottom()) return {};
  if (menu.y - flip >= window.y) return {0, -flip};
  return {0, std::max(window.bottom() - menu.bottom(), window.y - menu.y)};
}

ui::AnyElement icon_tile(std::string_view body, const Palette& palette) {
  return icon_tile(body, palette[5], style::icon_tile(palette[2], palette[6]));
}
ui::AnyElement icon_tile(std::string_view body, ui::Color colour, ui::ContainerStyleFn box) {
  return ui::container(icon(body, 16, colour)).width(32).height(32).center().style(std::move(box));
}

}  // namespace widgets

namespace style {

ui::ScrollableStyleFn scrollbar(ui::Color muted, float fade) {
  return [muted, fade](const ui::Theme& theme, ui::ScrollableStatus status) {
    ui::ScrollableStyle s = ui::style::default_scrollable(theme, status);
    const bool active = status.kind != ui::ScrollableStatus::Kind::Active && status.vertical;
    const float f = active ? 0.7f : 0.35f;
    s.vertical_rail.background = std::monostate{};
    s.vertical_rail.border = {};
    // The three factors multiply: a hovered bar at fade 0.5 with an opaque colour gets alpha 0.35.
    s.vertical_rail.scroller.background = muted.with_alpha(f * fade * muted.a);
    s.vertical_rail.scroller.border = {ui::Color::transparent(), 0, ui::Radius(5)};
    return s;
  };
}

}  // namespace style
