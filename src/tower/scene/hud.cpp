/*
 * Builds the small coloured blocks and text rows of the display from plain numbers and strings.
 * Each builder takes the row or column by value, pushes its items and hands it back, so the caller
 * decides the layout and can chain calls. Nothing is kept between calls; blinking and theme come
 * in as arguments.
 */
#include "tower/scene/hud.h"

#include "ui/widget/container.h"
#include "ui/widget/space.h"
#include "ui/widget/text.h"

namespace tower {

namespace {

constexpr ui::Color kRed = ui::Color::rgb8(217, 83, 79);
constexpr ui::Color kGreen = ui::Color::rgb8(47, 174, 111);
constexpr ui::Color kAmber = ui::Color::rgb8(224, 165, 38);

ui::Color with_alpha(ui::Color c, float a) { return {c.r, c.g, c.b, a}; }

// The child is an empty space, so only the background shows; a radius of half the side, as in 6 by
// 6 with 3, makes a disc.
ui::Container block(float w, float h, float radius, ui::Color color) {
  ui::ContainerStyle s;
  s.background = color;
  s.border.radius = ui::Radius(radius);
  return ui::container(ui::space()).width(w).height(h).style(s);
}

}  // namespace

ui::Row hud_pip_row(std::uint32_t begin, std::uint32_t end, std::uint32_t filled, ui::Color fill, ui::Color empty,
                    ui::Row row) {
  // Indices are absolute, so one tally can span several rows: begin 5, end 10, filled 7 fills pips
  // 5 and 6.
  for (std::uint32_t i = begin; i < end; ++i) row.push(block(6, 6, 3, i < filled ? fill : with_alpha(empty, 0.35f)));
  return row;
}

ui::Row hud_strike_pips(std::uint32_t begin, std::uint32_t end, std::uint32_t strikes, bool blink, bool dark,
                        ui::Color base, ui::Row row) {
  constexpr float heights[] = {17, 21, 15, 19};
  for (std::uint32_t i = begin; i < end; ++i) {
    ui::Color c = base;
    if (i < strikes) {
      if (blink && i + 1 == strikes)
        c = kRed;
      else
        c = dark ? ui::Color::rgb8(74, 74, 80) : ui::Color::rgb8(207, 204, 196);
    }
    // The first four marks vary in height; the check on i also keeps later ones, 16 high, from
    // reading past the array.
    row.push(block(6, i < 4 ? heights[i] : 16, 2, c));
  }
  return row;
}

ui::Row hud_wave_pips(std::span<const std::uint8_t> queue_status, ui::Color pending, ui::Color flying, ui::Row row) {
  for (std::uint8_t s : queue_status) {
    // Status 2, like any value above 4, ends up green.
    const ui::Color c = s == 0   ? with_alpha(pending, 0.35f)
                        : s == 1 ? flying
                        : s == 3 ? kAmber
                        : s == 4 ? kRed
                                 : kGreen;
    row.push(block(7, 16, 2, c));
  }
  return row;
}

ui::Column next_wave_rows(std::span<const std::pair<std::string, std::string>> rows, ui::Color subtitle,
                          ui::Column column) {
  for (const auto& [title, sub] : rows) {
    auto head = ui::text("NEXT WAVE \u00b7 " + title)
                    .font(ui::Font{"Jost", ui::Weight::SemiBold})
                    .size(15)
                    .line_height(1.3f)
                    .color(kAmber);
    auto lines = ui::column({head, ui::text(sub).size(12).line_height(1.3f).color(subtitle)}).spacing(2);
    column.push(ui::container(lines).padding(ui::Padding{10, 22, 10, 22}));
  }
  return column;
}

}  // namespace tower
