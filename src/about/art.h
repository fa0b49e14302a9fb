#pragma once
// One frame of the About picture: the grid drawn as coloured monospace
// glyphs that build up, flicker, catch the sweeping ray and, after an unlock,
// burst outwards from the seventh quill. Everything follows from the clock.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "about/grid.h"
#include "ui/canvas/frame.h"
#include "ui/core/color.h"
#include "ui/widget/canvas.h"

namespace about {

inline constexpr std::size_t layer_count = 6;
inline constexpr float art_width = 64 * column_pitch;  // 387.2

struct Clock {
  float since_open = 0;               // seconds
  std::optional<float> since_unlock;  // seconds, only for an unlock in this opening
};

struct Glyph {
  char ch = ' ';
  std::uint8_t layer = 0;
};

// One row as six strings of 64 glyphs, one per colour layer, and its shake.
struct RowLayers {
  std::array<std::string, layer_count> layers;
  std::int32_t shift = 0;  // in columns
};

Glyph cell_glyph(const Grid& grid, std::uint32_t column, std::uint32_t row, const Clock& clock);
std::vector<RowLayers> frame_rows(const Grid& grid, const Clock& clock);

struct Colours {
  ui::Color base, accent;
  bool dark = true;
};
std::array<ui::Color, layer_count> layer_colours(const Colours& colours);

// Draws the frame centred in `bounds`.
void draw_art(ui::canvas::Frame& frame, const Grid& grid, const Clock& clock, const Colours& colours, ui::Size bounds);

// The cell under a point of the canvas, when the point lies on the grid.
struct Cell {
  std::uint32_t column = 0, row = 0;
};
std::optional<Cell> cell_at(const Grid& grid, ui::Point point, ui::Size bounds);

// The canvas program; presses on the picture publish the cell.
template <class M>
struct AsciiCanvas : ui::canvas::Program<M> {
  std::shared_ptr<const Grid> grid;
  Clock clock;
  Colours colours;
  std::function<M(Cell)> on_press;

  std::vector<ui::canvas::Geometry> draw(const std::monostate&, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override {
    ui::canvas::Frame frame(bounds.size());
    draw_art(frame, *grid, clock, colours, bounds.size());
    std::vector<ui::canvas::Geometry> out;
    out.push_back(std::move(frame).into_geometry());
    return out;
  }
  ui::canvas::Action<M> update(std::monostate&, const ui::Event& event, const ui::Rect& bounds,
                               const ui::Cursor& cursor) override {
    const auto* mouse = std::get_if<ui::mouse::Event>(&event);
    if (!mouse) return {};
    const auto* press = std::get_if<ui::mouse::ButtonPressed>(mouse);
    if (!press || press->button != ui::MouseButton::Left || !cursor.is_over(bounds)) return {};
    const ui::Point p = *cursor.position;
    const auto cell = cell_at(*grid, {p.x - bounds.x, p.y - bounds.y}, bounds.size());
    if (!cell) return {};
    return ui::canvas::Action<M>::publish(on_press(*cell)).and_capture();
  }
};

}  // namespace about
