#pragma once
// Arranging helpers: the kit's scroll area, the grid of equal cells, the
// band of a blurred cover, the icon tile and the breadcrumb.
#include <optional>
#include <string>
#include <vector>

#include "palette/palette.h"
#include "ui/style/scrollable.h"
#include "ui/widget/button.h"
#include "ui/widget/element.h"
#include "ui/widget/linear.h"
#include "widgets/button_styles.h"
#include "widgets/text.h"

namespace widgets {

// One row of a grid: n equal cells; every cell is as tall as the tallest.
class GridRowWidget : public ui::Widget {
 public:
  std::vector<ui::AnyElement> cells;
  std::size_t columns = 1;
  float spacing = 14;

  ui::SizeHint size() const override { return {ui::Length::fill(), ui::Length::shrink()}; }
  std::span<const ui::AnyElement> children() const override { return cells; }
  ui::Node layout(ui::Tree& tree, const ui::Limits& limits, const ui::Services& services) override;
  void draw(const ui::Tree& tree, const ui::DrawContext& ctx, const ui::Layout& layout,
            const ui::Cursor& cursor) const override;
};

// Width of one of n cells in a row `available` wide; 0 when nothing is left.
float grid_cell_width(float available, std::size_t columns, float spacing);

// Rows of n equal cells (n = 0 counts as 1), 14 apart, 16 free below.
ui::AnyElement grid(std::vector<ui::AnyElement> elements, std::size_t columns);

// The vertical scroll area with the kit's thin bar; an `id` lets a scroll
// request (a script's, a snap) find it.
ui::AnyElement scroll(ui::AnyElement content, const Palette& palette);
ui::AnyElement scroll(ui::AnyElement content, const Palette& palette, std::string id);

// Source pixels of the shrunk (factor 3) picture that a band between `top`
// and `top + height` of a cover-fitted box `width` wide shows.
ui::Rect cover_crop(ui::Size source, float width, float top, float height);
ui::AnyElement cover_band(const ui::ImageHandle& picture, ui::Size source, ui::Size available, float top, float height,
                          ui::Radius radii, float opacity);

// A 32-square tile with a 16-pixel icon centred in it: muted on the card
// colours, or in the caller's colour on the caller's box.
ui::AnyElement icon_tile(std::string_view body, const Palette& palette);
ui::AnyElement icon_tile(std::string_view body, ui::Color colour, ui::ContainerStyleFn box);

// Where a pop-up menu whose box is `menu` goes so it stays in the window:
// where it is when it fits, else moved up by `flip` (opening above its
// anchor), else as far up as keeps its top in the window.
ui::Vector menu_fit_offset(ui::Rect menu, ui::Rect window, float flip);

template <class M>
struct Crumb {
  std::string label;
  std::optional<M> message;
};

template <class M>
ui::Element<M> breadcrumb(std::vector<Crumb<M>> items, const Palette& palette, float size) {
  auto row = ui::row().spacing(8).align_items(ui::Alignment::Center);
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto& item = items[i];
    if (i > 0) row.push(plain_text("\u203A", size + 2, palette[5]));
    if (item.message) {
      std::string label = i == 0 ? "\u2039  " + item.label : std::move(item.label);
      row.push(ui::button(ui::text(std::move(label)).font(jost()).size(size).line_height(kLineHeight))
                   .padding({2, 4})
                   .style(style::breadcrumb_link(palette[4], palette[5], palette[7]))
                   .on_press(std::move(*item.message)));
    } else {
      const bool last = i + 1 == items.size();
      row.push(
          kit_text(std::move(item.label), jost(last ? ui::Weight::SemiBold : ui::Weight::Medium), size, palette[4]));
    }
  }
  return row;
}

}  // namespace widgets

namespace style {
// The kit's vertical bar: muted, stronger while hovered or dragged, fading
// with the page.
ui::ScrollableStyleFn scrollbar(ui::Color muted, float fade);
}  // namespace style
