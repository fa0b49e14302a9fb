/*
 * The canvas programs are light views built anew with the page: they keep a pointer to state owned
 * elsewhere, which must outlive them, and a copy of the palette or its dark flag. TableCanvas and
 * MinimapCanvas also handle input, with a bool of widget state that is handed back to update;
 * HatchCanvas and DemoCanvas draw and take no input.
 */
#pragma once
// The canvases of the board screen: the table with its pieces (which turns
// pointer input into messages), the hatching over buried pieces and the
// minimap of the table.
#include "jigsaw/state.h"
#include "palette/palette.h"
#include "ui/widget/canvas.h"

namespace jigsaw {

// The bool is whether Ctrl is held, as last reported by a modifier event.
struct TableCanvas : ui::canvas::Program<Message, bool> {
  // Not owned. draw writes through the board's view_size although the board itself is const here.
  const Board* board;
  Palette palette;
  TableCanvas(const Board& b, Palette p) : board(&b), palette(p) {}
  std::vector<ui::canvas::Geometry> draw(const bool& ctrl, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override;
  ui::canvas::Action<Message> update(bool& ctrl, const ui::Event& event, const ui::Rect& bounds,
                                     const ui::Cursor& cursor) override;
  ui::MouseInteraction mouse_interaction(const bool&, const ui::Rect& bounds, const ui::Cursor& cursor) const override;
};

// Draws one frame of the table into `frame` (also used by the benchmark).
void draw_table(ui::canvas::Frame& frame, const Board& board, const Palette& palette);

struct HatchCanvas : ui::canvas::Program<Message> {
  const Board* board;
  // Shift of the hatching; board_screen passes 0, 3 or 6, stepping with each nudge.
  float phase;
  Palette palette;
  HatchCanvas(const Board& b, float ph, Palette p) : board(&b), phase(ph), palette(p) {}
  std::vector<ui::canvas::Geometry> draw(const std::monostate&, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override;
};

// Draws the demo state it is given through a const pointer; advancing it is up to its owner.
struct DemoCanvas : ui::canvas::Program<Message> {
  const demo::DemoState* state;
  bool dark;
  DemoCanvas(const demo::DemoState& s, bool d) : state(&s), dark(d) {}
  std::vector<ui::canvas::Geometry> draw(const std::monostate&, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override {
    ui::canvas::Frame frame(bounds.size());
    demo::draw(frame, *state, dark);
    std::vector<ui::canvas::Geometry> out;
    out.push_back(std::move(frame).into_geometry());
    return out;
  }
};

// The bool is whether a drag that began on the minimap is running.
struct MinimapCanvas : ui::canvas::Program<Message, bool> {
  const Board* board;
  Palette palette;
  MinimapCanvas(const Board& b, Palette p) : board(&b), palette(p) {}
  std::vector<ui::canvas::Geometry> draw(const bool&, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override;
  ui::canvas::Action<Message> update(bool& dragging, const ui::Event& event, const ui::Rect& bounds,
                                     const ui::Cursor& cursor) override;
  ui::MouseInteraction mouse_interaction(const bool&, const ui::Rect& bounds, const ui::Cursor& cursor) const override {
    return cursor.is_over(bounds) ? ui::MouseInteraction::Pointer : ui::MouseInteraction::None;
  }
};

}  // namespace jigsaw
