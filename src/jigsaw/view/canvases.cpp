/*
 * Paints the board table, the hatching over covered pieces and the minimap, and turns mouse events
 * into messages. Drawing and input share one convention: table coordinates start at the board's
 * top left corner, the camera maps them to canvas pixels, and a board without a camera uses
 * default_camera for the canvas size. The update methods leave the Board as it is and publish
 * messages; a later draw reads whatever their handling changed. TableCanvas::draw records the
 * canvas size in view_size, which MinimapCanvas::draw reads to outline the visible part of the
 * table.
 */
#include "jigsaw/view/canvases.h"

#include <algorithm>
#include <cmath>

#include "jigsaw/outline.h"
#include "ui/canvas/path.h"
#include "widgets/event_mappers.h"

namespace jigsaw {

namespace {

using ui::Color;
using ui::canvas::Fill;
using ui::canvas::Frame;
using ui::canvas::Path;
using ui::canvas::Stroke;
constexpr float W = cut::board_width;
constexpr float H = cut::board_height;

Color rgb8(int r, int g, int b, float a = 1) { return Color::rgba(r / 255.0f, g / 255.0f, b / 255.0f, a); }

pieces::View view_of(const Camera& cam, ui::Size size) { return {cam.x, cam.y, cam.zoom, size.width, size.height}; }

// Tries the image of the whole group, then the largest cached images of parts of it, then single
// pieces. They share g.off and one look, so the parts line up as one body.
void draw_group(Frame& frame, const Board& b, const Group& g, bool lifted, bool grown, const pieces::View& view,
                float base) {
  const pieces::PieceLook look{g.placed, lifted, grown};
  if (g.cells.size() >= 2) {
    if (auto it = b.group_images.find(g.cells); it != b.group_images.end()) {
      pieces::draw_piece(frame, it->second, g.off, look, view, base);
      return;
    }
  }
  // Largest cached sub-groups first, single pieces for the rest.
  std::vector<const std::pair<const CellList, pieces::PieceBitmap>*> parts;
  // binary_search needs g.cells sorted in Cell order; otherwise a fitting image could be missed.
  // The pointers stay good because group_images is not changed while they are in use.
  if (g.cells.size() >= 2)
    for (const auto& entry : b.group_images)
      if (std::all_of(entry.first.begin(), entry.first.end(),
                      [&](const Cell& c) { return std::binary_search(g.cells.begin(), g.cells.end(), c); }))
        parts.push_back(&entry);
  std::stable_sort(parts.begin(), parts.end(), [](auto* a, auto* z) { return a->first.size() > z->first.size(); });
  std::vector<Cell> drawn;
  for (const auto* part : parts) {
    // Skips an image that shares a cell with one already drawn, so no cell is painted twice: after
    // {A, B, C}, the image {C, D} is dropped and {D, E} still fits.
    if (std::any_of(part->first.begin(), part->first.end(),
                    [&](const Cell& c) { return std::find(drawn.begin(), drawn.end(), c) != drawn.end(); }))
      continue;
    pieces::draw_piece(frame, part->second, g.off, look, view, base);
    drawn.insert(drawn.end(), part->first.begin(), part->first.end());
  }
  for (const Cell& c : g.cells) {
    if (!drawn.empty() && std::find(drawn.begin(), drawn.end(), c) != drawn.end()) continue;
    // Row-major index: with 10 columns, row 2 and column 3 give 23. A cell past the end of
    // piece_images, or without a bitmap there, is left out of the frame.
    const std::size_t i = std::size_t(c.row) * b.geometry->cols + c.col;
    if (i < b.piece_images.size() && b.piece_images[i])
      pieces::draw_piece(frame, *b.piece_images[i], g.off, look, view, base);
  }
}

}  // namespace

// Paints from the bottom up: background, board area, peek picture, edge shade, groups, selection
// outlines, marquee. Moving a step changes what covers what.
void draw_table(Frame& frame, const Board& b, const Palette& palette) {
  const ui::Size size = frame.size();
  const Camera cam = b.camera.value_or(default_camera(size));
  const bool dark = palette.dark;
  frame.fill_rectangle({0, 0}, size, Fill(dark ? rgb8(21, 21, 25) : rgb8(238, 235, 228)));
  const ui::Point o = table_to_screen(cam, size, {0, 0});
  const float bw = W * cam.zoom, bh = H * cam.zoom;
  frame.fill_rectangle({o.x - 2, o.y - 2}, {bw + 4, bh + 4}, Fill(dark ? rgb8(14, 14, 17) : rgb8(219, 215, 206)));
  if (b.peeking && b.peek_picture) {
    ui::canvas::Image img;
    img.handle = *b.peek_picture;
    img.opacity = dark ? 0.22f : 0.32f;
    frame.draw_image({o.x, o.y, bw, bh}, img);
  }
  frame.fill_rectangle({o.x - 2, o.y - 2}, {bw + 4, 5}, Fill(Color::black().with_alpha(dark ? 0.35f : 0.12f)));
  frame.stroke(Path::make_rectangle({o.x - 3, o.y - 3}, {bw + 6, bh + 6}),
               Stroke().with_color(dark ? Color::white().with_alpha(0.10f) : Color::black().with_alpha(0.12f)));
  const pieces::View view = view_of(cam, size);
  const float base = dark ? 0.6f : 0.32f;
  frame.reserve(b.groups.size() * 2 + 8);
  // List order is paint order, so a later group covers an earlier one, and the index has to match
  // b.held.
  for (std::size_t i = 0; i < b.groups.size(); ++i) {
    const Group& g = b.groups[i];
    // The first cell stands for the whole group in the selection. The outline pass below makes the
    // same test, and the two must agree.
    const bool selected = !g.cells.empty() && b.selection.contains(g.cells.front());
    const bool lifted = b.held == i || selected;
    const bool grown = b.held == i || (selected && b.multi_drag);
    draw_group(frame, b, g, lifted, grown, view, base);
  }
  const Color accent = palette[8];
  // A second pass, so that no piece drawn later covers a selection outline; the wide faint stroke
  // goes under the narrow one as a glow.
  for (const Group& g : b.groups) {
    if (g.cells.empty() || !b.selection.contains(g.cells.front())) continue;
    const Path outline = group_outline(*b.geometry, g, cam, size);
    frame.stroke(outline, Stroke().with_color(accent.with_alpha(accent.a * 0.45f)).with_width(6));
    frame.stroke(outline, Stroke().with_color(accent).with_width(2.2f));
  }
  if (b.marquee) {
    const auto [a, z] = *b.marquee;
    // A marquee can be dragged in any direction: corners 300, 200 and 100, 250 give a top left of
    // 100, 200 and a size of 200 by 50.
    const ui::Point tl{std::min(a.x, z.x), std::min(a.y, z.y)};
    const ui::Size sz{std::fabs(a.x - z.x), std::fabs(a.y - z.y)};
    frame.fill_rectangle(tl, sz, Fill(accent.with_alpha(accent.a * 0.08f)));
    frame.stroke(Path::make_rectangle(tl, sz),
                 Stroke().with_color(accent.with_alpha(accent.a * 0.9f)).with_width(1.5f).with_dash({6, 4}, 0));
  }
}

// Writes the canvas size through board->view_size before it draws, which this const method may do
// because the pointer's target is not const. The toolbar and the minimap work from that size.
std::vector<ui::canvas::Geometry> TableCanvas::draw(const bool&, const ui::Theme&, const ui::Rect& bounds,
                                                    const ui::Cursor&) const {
  *board->view_size = bounds.size();
  Frame frame(bounds.size());
  // Pieces far out on the table stay inside the canvas, off the rail.
  frame.with_clip({0, 0, bounds.width, bounds.height}, [&](Frame& f) { draw_table(f, *board, palette); });
  std::vector<ui::canvas::Geometry> out;
  out.push_back(std::move(frame).into_geometry());
  return out;
}

// Positions are sent relative to the canvas. ctrl is widget state kept up to date by modifier
// events, so that a press can report it.
ui::canvas::Action<Message> TableCanvas::update(bool& ctrl, const ui::Event& event, const ui::Rect& bounds,
                                                const ui::Cursor& cursor) {
  using Action = ui::canvas::Action<Message>;
  if (const auto* k = std::get_if<ui::keyboard::Event>(&event)) {
    if (const auto* mods = std::get_if<ui::keyboard::ModifiersChanged>(k)) ctrl = mods->modifiers.control;
    return Action::ignore();
  }
  const auto* mouse = std::get_if<ui::mouse::Event>(&event);
  if (!mouse) return Action::ignore();
  const Board& b = *board;
  // Left-button gestures only; a pan is tested apart through b.pan because other buttons end it.
  const bool gesture = b.held || b.multi_drag || b.marquee;
  const auto at = cursor.available_position();
  const bool over = at && bounds.contains(*at);
  const ui::Point rel = at ? ui::Point{at->x - bounds.x, at->y - bounds.y} : ui::Point{};
  const ui::Size size = bounds.size();
  if (const auto* press = std::get_if<ui::mouse::ButtonPressed>(mouse)) {
    if (!over) return Action::ignore();
    if (press->button == ui::MouseButton::Left)
      return Action::publish(Message(msg::PointerDown{rel, size, ctrl})).and_capture();
    if (press->button == ui::MouseButton::Right || press->button == ui::MouseButton::Middle)
      return Action::publish(Message(msg::PanStart{rel})).and_capture();
    return Action::ignore();
  }
  if (std::holds_alternative<ui::mouse::CursorMoved>(*mouse)) {
    // Outside the canvas counts (a drag may leave it), under a higher layer
    // (the toolbar, the box preview) does not: the held piece waits there.
    if (!(gesture || b.pan) || !at) return Action::ignore();
    // rel is not clamped: with the canvas starting at x 80, a pointer at 50 sends -30.
    return Action::publish(Message(msg::PointerMove{rel, size})).and_capture();
  }
  if (const auto* release = std::get_if<ui::mouse::ButtonReleased>(mouse)) {
    // No position test here, so letting go outside the canvas or over another layer still ends the
    // gesture.
    if (release->button == ui::MouseButton::Left && gesture) return Action::publish(Message(msg::PointerUp{size}));
    if ((release->button == ui::MouseButton::Right || release->button == ui::MouseButton::Middle) && b.pan)
      return Action::publish(Message(msg::PanEnd{}));
    return Action::ignore();
  }
  if (const auto* wheel = std::get_if<ui::mouse::WheelScrolled>(mouse)) {
    if (!over) return Action::ignore();
    return Action::publish(Message(msg::Wheel{rel, size, widgets::wheel_step(*wheel)})).and_capture();
  }
  return Action::ignore();
}

// Running gestures are tested before the position, which keeps their cursor even when the pointer
// leaves the canvas.
ui::MouseInteraction TableCanvas::mouse_interaction(const bool&, const ui::Rect& bounds,
                                                    const ui::Cursor& cursor) const {
  const Board& b = *board;
  if (b.held || b.multi_drag || b.pan) return ui::MouseInteraction::Grabbing;
  if (b.marquee) return ui::MouseInteraction::Crosshair;
  const auto at = cursor.available_position();
  if (!at || !bounds.contains(*at) || b.paused || b.loading || b.solved) return ui::MouseInteraction::None;
  // The same fallback camera as in draw_table, so the hit test finds pieces where they were
  // painted.
  const cut::Point p = screen_to_table(b.camera.value_or(default_camera(bounds.size())), bounds.size(),
                                       {at->x - bounds.x, at->y - bounds.y});
  const auto hit = play::hit_test(b.groups, *b.geometry, *b.piece_polygons, p.x, p.y);
  return hit && !b.groups[*hit].placed ? ui::MouseInteraction::Grab : ui::MouseInteraction::None;
}

// Marks the groups whose indices buried_groups returns, and yields no geometry when there are
// none. Tint and lines are gathered over the whole group, so each is painted once per group.
std::vector<ui::canvas::Geometry> HatchCanvas::draw(const std::monostate&, const ui::Theme&, const ui::Rect& bounds,
                                                    const ui::Cursor&) const {
  const Board& b = *board;
  const auto buried = play::buried_groups(b.groups, *b.geometry);
  std::vector<ui::canvas::Geometry> out;
  if (buried.empty()) return out;
  Frame frame(bounds.size());
  const Camera cam = b.camera.value_or(default_camera(bounds.size()));
  const Color red = palette[12];
  for (std::size_t i : buried) {
    const Group& g = b.groups[i];
    Path tint, lines;
    for (const Cell& c : g.cells) {
      const std::size_t k = std::size_t(c.row) * b.geometry->cols + c.col;
      if (k >= b.piece_polygons->size()) continue;
      std::vector<ui::Point> polygon;
      for (const cut::Point& p : (*b.piece_polygons)[k])
        polygon.push_back(table_to_screen(cam, bounds.size(), {p.x + g.off[0], p.y + g.off[1]}));
      if (polygon.empty()) continue;
      tint.move_to(polygon.front());
      for (std::size_t n = 1; n < polygon.size(); ++n) tint.line_to(polygon[n]);
      tint.close();
      // Copies the lines into the group's path. Every verb but Move is taken as a line to its
      // first point, so hatch must give straight segments.
      const Path cell_hatch = hatch(polygon, phase);
      for (const auto& e : cell_hatch.elements()) {
        if (e.verb == Path::Verb::Move)
          lines.move_to(e.p[0]);
        else
          lines.line_to(e.p[0]);
      }
    }
    frame.fill(tint, Fill(red.with_alpha(red.a * 0.16f)));
    frame.stroke(lines, Stroke().with_color(red.with_alpha(red.a * 0.75f)).with_width(1.5f));
    frame.stroke(group_outline(*b.geometry, g, cam, bounds.size()), Stroke().with_color(red).with_width(2));
  }
  out.push_back(std::move(frame).into_geometry());
  return out;
}

std::vector<ui::canvas::Geometry> MinimapCanvas::draw(const bool&, const ui::Theme&, const ui::Rect& bounds,
                                                      const ui::Cursor&) const {
  const Board& b = *board;
  Frame frame(bounds.size());
  // The minimap spans 1.66 board widths by 2.14 board heights; at 190 pixels wide the board takes
  // about 114 of them. board_screen derives the minimap's height from the same factors, so change
  // them together.
  const float sx = bounds.width / (1.66f * W), sy = bounds.height / (2.14f * H);
  auto map = [&](float x, float y) { return ui::Point{(x - table_left) * sx, (y - table_top) * sy}; };
  const bool dark = palette.dark;
  const Color ink = palette[4];
  frame.fill(Path::make_rounded_rectangle({0, 0}, bounds.size(), ui::Radius(8)),
             Fill(palette[1].with_alpha(palette[1].a * 0.94f)));
  const ui::Point o = map(0, 0);
  frame.fill_rectangle(o, {W * sx, H * sy}, Fill(ink.with_alpha(ink.a * 0.06f)));
  const ui::Size block{std::max(b.geometry->cell_w * sx, 1.0f), std::max(b.geometry->cell_h * sy, 1.0f)};
  for (const Group& g : b.groups) {
    const Fill fill(ink.with_alpha(ink.a * (g.placed ? 0.22f : 0.5f)));
    for (const Cell& c : g.cells)
      frame.fill_rectangle(map(c.col * b.geometry->cell_w + g.off[0], c.row * b.geometry->cell_h + g.off[1]), block,
                           fill);
  }
  frame.stroke(Path::make_rectangle(o, {W * sx, H * sy}), Stroke().with_color(ink.with_alpha(ink.a * 0.45f)));
  // The camera belongs to the table canvas, so its size is needed here and not the minimap's own
  // bounds.
  const ui::Size view = *b.view_size;
  const Camera cam = b.camera.value_or(default_camera(view));
  const cut::Point tl = screen_to_table(cam, view, {0, 0}), br = screen_to_table(cam, view, {view.width, view.height});
  const ui::Point a = map(tl.x, tl.y), z = map(br.x, br.y);
  frame.stroke(Path::make_rectangle(a, {z.x - a.x, z.y - a.y}), Stroke().with_color(palette[8]).with_width(1.5f));
  frame.stroke(Path::make_rounded_rectangle({0.5f, 0.5f}, {bounds.width - 1, bounds.height - 1}, ui::Radius(8)),
               Stroke().with_color(dark ? Color::white().with_alpha(0.12f) : Color::black().with_alpha(0.08f)));
  std::vector<ui::canvas::Geometry> out;
  out.push_back(std::move(frame).into_geometry());
  return out;
}

// dragging is widget state: a left press inside sets it, and moves then keep jumping even outside
// the minimap until the button is released.
ui::canvas::Action<Message> MinimapCanvas::update(bool& dragging, const ui::Event& event, const ui::Rect& bounds,
                                                  const ui::Cursor& cursor) {
  using Action = ui::canvas::Action<Message>;
  const auto* mouse = std::get_if<ui::mouse::Event>(&event);
  if (!mouse) return Action::ignore();
  // Sends a fraction of the minimap: 95 pixels into a width of 190 is 0.5. Nothing is clamped, so
  // a drag past the edge gives values below 0 or above 1.
  auto jump = [&](ui::Point p) {
    return Message(msg::MinimapJump{(p.x - bounds.x) / bounds.width, (p.y - bounds.y) / bounds.height});
  };
  if (const auto* press = std::get_if<ui::mouse::ButtonPressed>(mouse)) {
    const auto at = cursor.available_position();
    if (press->button != ui::MouseButton::Left || !at || !bounds.contains(*at)) return Action::ignore();
    dragging = true;
    return Action::publish(jump(*at)).and_capture();
  }
  if (const auto at = cursor.available_position();
      std::holds_alternative<ui::mouse::CursorMoved>(*mouse) && dragging && at)
    return Action::publish(jump(*at)).and_capture();
  if (const auto* release = std::get_if<ui::mouse::ButtonReleased>(mouse);
      release && release->button == ui::MouseButton::Left && dragging) {
    dragging = false;
    // The same message that ends a pan on the table.
    return Action::publish(Message(msg::PanEnd{}));
  }
  return Action::ignore();
}

}  // namespace jigsaw
