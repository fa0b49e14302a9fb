// The board's pointer input: holding and dropping groups, the lasso, moving
// a selection (and tidying it by a shake), the camera, and the staging
// messages of the screenshot scripts.
#include <algorithm>
#include <cmath>

#include "jigsaw/state.h"

namespace jigsaw {

namespace {

// Limits the camera's centre to the table and leaves the zoom alone.
Camera clamped(Camera c) {
  c.x = std::clamp(c.x, table_left, table_right);
  c.y = std::clamp(c.y, table_top, table_bottom);
  return c;
}

// Scroll speed for a pointer this many pixels from a canvas edge. It is zero from 56 outward and
// grows with the square of the closeness: 28 gives 0.5 * 0.5 * 900 = 225. A pointer beyond the
// edge has a negative distance and is held at the full 900.
float edge_speed(float distance) {
  if (!(distance < 56)) return 0;
  const float k = std::clamp(1 - distance / 56, 0.0f, 1.0f);
  return k * k * 900;
}

// While the board has no stored camera, the default for this canvas size is used; PanStart and
// Wheel store one.
Camera camera_for(const Board& b, ui::Size canvas) { return b.camera.value_or(default_camera(canvas)); }

// The shift that keeps a released group out from under the box preview in the
// table's lower-right corner; none when it is clear or when a group too large
// for the corner shows cells outside it.
std::optional<Offset> corner_clearance(const Group& g, const cut::Cut& cut, const Camera& cam, ui::Size canvas,
                                       ui::Size box) {
  if (g.cells.empty()) return std::nullopt;
  const float pw = cut.cell_w, ph = cut.cell_h;
  const auto screen = [&](float x, float y) {
    return ui::Point{(x - cam.x) * cam.zoom + canvas.width / 2, (y - cam.y) * cam.zoom + canvas.height / 2};
  };
  const play::GroupBox b = play::group_box(g, pw, ph);
  const ui::Point tl = screen(b.x, b.y), br = screen(b.x + b.w * pw, b.y + b.h * ph);
  // L is the top-left corner of the preview, which sits 20 pixels in from the right and bottom of
  // the canvas.
  const ui::Point L{canvas.width - box.width - 20, canvas.height - box.height - 20};
  // A group wholly off the canvas to the right or below, or clear of the preview's corner area,
  // needs no shift.
  if (tl.x >= canvas.width || tl.y >= canvas.height || br.x <= L.x || br.y <= L.y) return std::nullopt;
  // The corner area includes the 20 pixel margin, so a group up to that much larger than the
  // preview still counts as fitting.
  const bool fits = br.x - tl.x <= box.width + 20 && br.y - tl.y <= box.height + 20;
  for (const Cell& c : g.cells) {
    const ui::Point a = screen(c.col * pw + g.off[0], c.row * ph + g.off[1]);
    const ui::Point z = screen((c.col + 1) * pw + g.off[0], (c.row + 1) * ph + g.off[1]);
    if (z.x > canvas.width || z.y > canvas.height || a.x < 0 || a.y < 0) continue;
    // Looks for a cell wholly on screen and clear of the preview. If there is one, a group too
    // large for the corner can still be reached there and stays put. A group that fits is shifted
    // either way, so the search can stop.
    if (z.x <= L.x || z.y <= L.y) {
      if (!fits) return std::nullopt;
      break;
    }
  }
  // Measures how far the group must go left or up to clear the preview by 8 pixels, then takes the
  // shorter way. Dividing by the zoom turns pixels into table units: ox = 40, oy = 60 at zoom 0.5
  // gives a shift of {-80, 0}.
  const float ox = br.x - L.x + 8, oy = br.y - L.y + 8;
  if (oy >= ox) return Offset{-ox / cam.zoom, 0};
  return Offset{0, -oy / cam.zoom};
}

// For groups moved together: the component-wise minimum of their shifts.
Offset combined_clearance(const std::vector<const Group*>& groups, const cut::Cut& cut, const Camera& cam,
                          ui::Size canvas, ui::Size box) {
  // Single shifts are zero or negative, so the minimum is the largest move on each axis: {-80, 0}
  // and {0, -30} combine to {-80, -30}. One common shift keeps the groups' arrangement.
  Offset shift{0, 0};
  for (const Group* g : groups)
    if (auto s = corner_clearance(*g, cut, cam, canvas, box)) {
      shift[0] = std::min(shift[0], (*s)[0]);
      shift[1] = std::min(shift[1], (*s)[1]);
    }
  return shift;
}

// Pulls the dragged groups toward a tidy layout around the pointer, one step per call. The layout
// is worked out on the first call of a drag and kept in targets, so later shakes head for the same
// arrangement.
void tidy_selection(Board& b, cut::Point p, std::optional<std::vector<std::pair<Cell, Offset>>>& targets) {
  if (!b.multi_drag) return;
  const float cw = b.geometry->cell_w, ch = b.geometry->cell_h;
  if (!targets) {
    std::vector<play::GroupBox> boxes;
    // Runs parallel to boxes, skipping groups that are not found, so that corners[k] belongs to
    // firsts[k].
    std::vector<Cell> firsts;
    for (const auto& [first, off] : *b.multi_drag)
      if (auto i = play::group_by_first(b.groups, first)) {
        boxes.push_back(play::group_box(b.groups[*i], cw, ch));
        firsts.push_back(first);
      }
    const auto corners = play::tidy_layout(boxes, cw, ch, p.x, p.y);
    targets.emplace();
    // Corners are stored relative to the pointer, so the layout travels with it on later calls.
    for (std::size_t k = 0; k < firsts.size(); ++k)
      targets->emplace_back(firsts[k], Offset{corners[k].x - p.x, corners[k].y - p.y});
  }
  for (auto& [first, off] : *b.multi_drag) {
    auto i = play::group_by_first(b.groups, first);
    if (!i) continue;
    Group& g = b.groups[*i];
    const play::GroupBox box = play::group_box(g, cw, ch);
    cut::Point goal = p;
    for (const auto& [cell, rel] : *targets)
      if (cell == first) goal = {p.x + rel[0], p.y + rel[1]};
    // Covers 45% of the remaining distance, so three calls leave about 0.55 * 0.55 * 0.55 = 17% of
    // it.
    const float lx = (goal.x - box.x) * 0.45f, ly = (goal.y - box.y) * 0.45f;
    // The step goes into the drag's starting offset as well as the group's current one.
    // PointerMove recomputes the current offset from the starting one, and would otherwise undo
    // the step.
    off[0] += lx, off[1] += ly;
    g.off[0] += lx, g.off[1] += ly;
  }
}

}  // namespace

// Handles one board message and returns the sounds and tasks it causes. Groups are reordered as
// they are raised, so the selection and a multi-drag name a group by its first cell and look it up
// each time; held is an index and must be taken after the raise.
Update Jigsaw::board_input(Message message, Instant t) {
  Board* b = board ? &*board : nullptr;
  // Ends a single drop: a solved board is recorded and gets its sound, any other board is saved.
  auto solved_or_saved = [&](Update& u) {
    if (board && play::is_solved(board->groups, board->geometry->cols, board->geometry->rows)) {
      record_solved();
      u.sounds.push_back({5, false});
    } else {
      save_play();
    }
  };
  return std::visit(
      [&](auto&& m) -> Update {
        using M = std::decay_t<decltype(m)>;
        // Staging messages may reorder the groups under a held one.
        if (b && b->held && *b->held >= b->groups.size()) b->held.reset();
        if constexpr (std::is_same_v<M, msg::PointerDown>) {
          if (!b || b->paused || b->loading || b->solved) return {};
          const Camera cam = camera_for(*b, m.canvas);
          const cut::Point p = screen_to_table(cam, m.canvas, m.pointer);
          const auto hit = play::hit_test(b->groups, *b->geometry, *b->piece_polygons, p.x, p.y);
          if (hit) {
            const Cell first = b->groups[*hit].cells.front();
            if (m.toggle) {
              // erase returns 0 when the cell was not in the selection, so one line covers both
              // directions of the toggle.
              if (!b->selection.erase(first)) b->selection.insert(first);
              return {};
            }
            if (b->groups[*hit].placed) {
              b->selection.clear();
              return {};
            }
            // Grabbing one of several selected groups drags them all; a lone selected group falls
            // through to the ordinary hold below.
            if (b->selection.size() > 1 && b->selection.contains(first)) {
              play::raise_selected(b->groups, b->selection);
              b->multi_drag.emplace();
              // A toggle click can select a placed group too, so placed groups are left out of the
              // drag here.
              for (const Group& g : b->groups)
                if (!g.placed && b->selection.contains(g.cells.front()))
                  b->multi_drag->emplace_back(g.cells.front(), g.off);
              b->group_grab = {p.x, p.y};
              // Clearing the shake and the layout makes a new drag compute its own targets from
              // the groups it holds.
              b->shake.reset();
              b->tidy_targets.reset();
              return {};
            }
            b->selection.clear();
            // Raising the group changes its index, so everything below uses the returned one
            // instead of the hit.
            const std::size_t top = play::bring_to_top(b->groups, *hit);
            b->held = top;
            b->grab = {p.x - b->groups[top].off[0], p.y - b->groups[top].off[1]};
            return {};
          }
          if (!m.toggle) b->selection.clear();
          // The lasso is kept in canvas pixels and converted to table units on release. Without
          // the toggle it starts from an empty selection, with it the new groups are added.
          b->marquee = std::pair{m.pointer, m.pointer};
          return {};
        } else if constexpr (std::is_same_v<M, msg::PointerMove>) {
          if (!b) return {};
          const Camera cam = camera_for(*b, m.canvas);
          const cut::Point p = screen_to_table(cam, m.canvas, m.pointer);
          if (b->held || b->multi_drag) {
            b->last_pointer = std::pair{m.pointer, m.canvas};
            // Positive near the right edge and negative near the left: 28 pixels from the right
            // gives 225 - 0 on a wide canvas.
            const float vx = edge_speed(m.canvas.width - m.pointer.x) - edge_speed(m.pointer.x);
            const float vy = edge_speed(m.canvas.height - m.pointer.y) - edge_speed(m.pointer.y);
            b->edge_velocity = {vx, vy};
            if (vx != 0 || vy != 0) {
              // Keeps the moment the pointer entered the edge zone; further moves inside the zone
              // do not restart it.
              if (!b->edge_scroll_since) b->edge_scroll_since = t;
            } else {
              b->edge_scroll_since.reset();
            }
          }
          if (b->held) {
            Group& g = b->groups[*b->held];
            g.off = {p.x - b->grab[0], p.y - b->grab[1]};
          } else if (b->marquee) {
            b->marquee->second = m.pointer;
          } else if (b->multi_drag) {
            // Tidying runs before the loop, which then applies the changed starting offsets in the
            // same move.
            if (b->shake.feed(m.pointer, t)) tidy_selection(*b, p, b->tidy_targets);
            for (const auto& [first, off] : *b->multi_drag)
              if (auto i = play::group_by_first(b->groups, first))
                b->groups[*i].off = {off[0] + (p.x - b->group_grab[0]), off[1] + (p.y - b->group_grab[1])};
          } else if (b->pan) {
            const float zoom = cam.zoom;
            // The camera moves against the pointer, measured from where the pan began so that
            // errors do not add up. At zoom 0.5, dragging 100 pixels right moves it 200 units
            // left.
            b->camera = Camera{
                std::clamp(b->pan->cam_x - (m.pointer.x - b->pan->start.x) / zoom, table_left, table_right),
                std::clamp(b->pan->cam_y - (m.pointer.y - b->pan->start.y) / zoom, table_top, table_bottom), zoom};
          }
          return {};
        } else if constexpr (std::is_same_v<M, msg::PointerUp>) {
          if (!b) return {};
          // Cleared for every release, whatever was being dragged, so that edge scrolling ends
          // with it.
          b->edge_velocity = {0, 0};
          b->edge_scroll_since.reset();
          b->last_pointer.reset();
          const Camera cam = camera_for(*b, m.canvas);
          const ui::Size box = minimap_open ? ui::Size{520, 292.5f} : ui::Size{200, 112.5f};
          if (b->marquee) {
            const auto [a, z] = *b->marquee;
            b->marquee.reset();
            const cut::Point p = screen_to_table(cam, m.canvas, a), q = screen_to_table(cam, m.canvas, z);
            // The lasso can be drawn in any direction, so its corners are sorted first.
            const float x0 = std::min(p.x, q.x), x1 = std::max(p.x, q.x), y0 = std::min(p.y, q.y),
                        y1 = std::max(p.y, q.y);
            for (const Group& g : b->groups) {
              if (g.placed) continue;
              for (const play::Rect& r : play::cell_rects(g, b->geometry->cell_w, b->geometry->cell_h))
                if (r.x1 > x0 && r.x0 < x1 && r.y1 > y0 && r.y0 < y1) {
                  b->selection.insert(g.cells.front());
                  break;
                }
            }
            return {};
          }
          if (auto drag = std::move(b->multi_drag)) {
            // A moved-from optional still counts as holding a value, so it has to be reset for the
            // drag to end.
            b->multi_drag.reset();
            std::vector<const Group*> dragged;
            for (const auto& [first, off] : *drag)
              if (auto i = play::group_by_first(b->groups, first)) dragged.push_back(&b->groups[*i]);
            const Offset shift = combined_clearance(dragged, *b->geometry, cam, m.canvas, box);
            if (shift[0] != 0 || shift[1] != 0)
              for (const auto& [first, off] : *drag)
                if (auto i = play::group_by_first(b->groups, first))
                  b->groups[*i].off[0] += shift[0], b->groups[*i].off[1] += shift[1];
            // Groups dropped together are moved and saved but not snapped.
            save_play();
            return {};
          }
          if (!b->held) return {};
          std::size_t index = *b->held;
          b->held.reset();
          // The clearance shift comes before the snap, so the snap judges the position where the
          // group really ends up.
          if (auto shift = corner_clearance(b->groups[index], *b->geometry, cam, m.canvas, box)) {
            b->groups[index].off[0] += (*shift)[0];
            b->groups[index].off[1] += (*shift)[1];
          }
          Update u;
          // The reach is 16 screen pixels at any zoom: at zoom 0.5 it is 32 table units.
          if (play::snap(b->groups, index, 16 / cam.zoom, b->geometry->cols, b->geometry->rows) > 0)
            u.sounds.push_back({0, true});
          solved_or_saved(u);
          u.task = group_image_tasks();
          return u;
        } else if constexpr (std::is_same_v<M, msg::PanStart>) {
          if (!b) return {};
          // PanStart carries no canvas size, so view_size must already be set when it arrives.
          const Camera cam = camera_for(*b, *b->view_size);
          b->camera = cam;
          b->pan = Pan{m.pointer, cam.x, cam.y};
          return {};
        } else if constexpr (std::is_same_v<M, msg::PanEnd>) {
          if (b) b->pan.reset();
          save_play();
          return {};
        } else if constexpr (std::is_same_v<M, msg::Wheel>) {
          if (!b) return {};
          const Camera cam = camera_for(*b, m.canvas);
          const float zoom =
              std::clamp(cam.zoom * std::pow(1.15f, m.steps), fit_zoom(m.canvas), max_zoom(*b->geometry, m.canvas));
          // Taken with the old camera; the new centre is solved so that this table point stays
          // under the pointer, unless the table limits move it.
          const cut::Point under = screen_to_table(cam, m.canvas, m.pointer);
          b->camera = clamped(Camera{under.x - (m.pointer.x - m.canvas.width / 2) / zoom,
                                     under.y - (m.pointer.y - m.canvas.height / 2) / zoom, zoom});
          return {};
        } else if constexpr (std::is_same_v<M, msg::ZoomStep>) {
          if (!b) return {};
          const ui::Size view = *b->view_size;
          // Zooms about the middle of the view by reusing the wheel, with each step counting as
          // two.
          return board_input(msg::Wheel{{view.width / 2, view.height / 2}, view, 2 * m.steps}, t);
        } else if constexpr (std::is_same_v<M, msg::PlaceCells>) {
          if (!b) return {group_image_tasks(), std::nullopt, {}};
          for (const Cell& cell : m.cells) {
            auto i = play::group_of_cell(b->groups, cell);
            if (!i || b->groups[*i].placed) continue;
            // A zero offset is the group's home, since cells are laid out at column and row times
            // the cell size plus the offset.
            b->groups[*i].off = {0, 0};
            std::size_t index = *i;
            play::snap(b->groups, index, 1, b->geometry->cols, b->geometry->rows);
          }
          Update u;
          if (play::is_solved(b->groups, b->geometry->cols, b->geometry->rows)) {
            record_solved();
            u.sounds.push_back({5, false});
          }
          u.task = group_image_tasks();
          return u;
        } else if constexpr (std::is_same_v<M, msg::MoveCells>) {
          if (!b) return {group_image_tasks(), std::nullopt, {}};
          for (const Cell& cell : m.cells) {
            auto i = play::group_of_cell(b->groups, cell);
            if (!i || b->groups[*i].placed) continue;
            b->groups[*i].off = m.to;
            // The raise returns the group's new index, which the snap needs.
            std::size_t index = play::bring_to_top(b->groups, *i);
            play::snap(b->groups, index, 1, b->geometry->cols, b->geometry->rows);
          }
          return {group_image_tasks(), std::nullopt, {}};
        } else if constexpr (std::is_same_v<M, msg::GrabCell>) {
          if (!b) return {};
          auto i = play::group_of_cell(b->groups, m.cell);
          if (!i) return {};
          const std::size_t top = play::bring_to_top(b->groups, *i);
          const float cw = b->geometry->cell_w, ch = b->geometry->cell_h;
          // Grabs the cell by its centre: column 3 with cells 480 wide gives 3.5 * 480 = 1680.
          // Subtracting this from the pointer puts that centre under it, and later moves keep it
          // there.
          b->grab = {(m.cell.col + 0.5f) * cw, (m.cell.row + 0.5f) * ch};
          const cut::Point p = screen_to_table(camera_for(*b, m.canvas), m.canvas, m.pointer);
          b->groups[top].off = {p.x - b->grab[0], p.y - b->grab[1]};
          b->held = top;
          return {};
        } else {
          return {};
        }
      },
      static_cast<MessageVariant&&>(message));
}

}  // namespace jigsaw
