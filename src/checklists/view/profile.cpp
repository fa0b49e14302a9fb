/*
 * Draws a checklist's phases as a flight profile and turns clicks on it into phase selections; it
 * also draws the progress ring. Phases are grouped into stations with a relative position and
 * altitude, which the layout converts to pixel nodes for a given size. Drawing and hit testing
 * both go through that layout, so the circles and their clickable areas stay together. The
 * stations are computed once on construction, while ticks and choices are read from the flight at
 * each draw. Only the hovered phase is kept as interaction state.
 */
#include "checklists/view/profile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "widgets/text.h"

namespace checklists::profile {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Slightly more than the drawn radius of 18, which makes the circles easier to hit. Alternatives
// are 48 apart, so two reaches of 22 do not overlap within a column.
constexpr float kReach = 22;

// One column of the drawing: an anchor, a station or the cruise point.
struct Column {
  float t = 0;
  std::vector<ui::Point> points;
  std::vector<std::optional<std::size_t>> phases;  // none for anchors and the cruise point
};

float x_of(float t, float w) { return t * (w - 68) + 34; }

ui::canvas::Stroke stroke(ui::Color c, float width, ui::canvas::LineCap cap = ui::canvas::LineCap::Round) {
  ui::canvas::Stroke s;
  s.style = c;
  s.width = width;
  s.cap = cap;
  // A closed circle meets itself at its start: a mitred join would spike there.
  s.join = ui::canvas::LineJoin::Round;
  return s;
}

}  // namespace

// Matches the step names exactly. Any other step, an unknown one included, counts as ground, so it
// is placed at altitude 0.
PhaseKind phase_kind(std::string_view step) {
  if (step == "FLIGHT_TAKEOFF") return PhaseKind::Takeoff;
  if (step == "FLIGHT_CRUISE") return PhaseKind::Cruise;
  if (step == "FLIGHT_DESCENT" || step == "LANDING_APPROACH" || step == "LANDING_APPROACH_IFR" ||
      step == "LANDING_APPROACH_VFR")
    return PhaseKind::Descent;
  if (step == "LANDING_TOUCHDOWN" || step == "LANDING_GROUNDROLL" || step == "LANDING_TAXI_IN" ||
      step == "LANDING_GATE")
    return PhaseKind::Landed;
  return PhaseKind::Ground;
}

// Works in two passes because a station's place depends on totals: the first classifies the groups
// and counts the kinds, the second hands out positions and altitudes. No phases give no stations,
// and the division by `n` is then not reached.
Stations stations(const std::vector<Phase>& phases) {
  const auto groups = progress::phase_groups(phases);
  std::vector<PhaseKind> kinds;
  std::size_t takeoffs = 0, descents = 0;
  bool cruise = false;
  std::optional<std::size_t> first_down;
  for (std::size_t k = 0; k < groups.size(); ++k) {
    // A group is classified by its first phase, so its alternatives share one kind. Groups must
    // not be empty.
    const PhaseKind kind = phase_kind(phases[groups[k].front()].step);
    kinds.push_back(kind);
    takeoffs += kind == PhaseKind::Takeoff;
    descents += kind == PhaseKind::Descent;
    cruise |= kind == PhaseKind::Cruise;
    if (!first_down && (kind == PhaseKind::Descent || kind == PhaseKind::Landed)) first_down = k;
  }
  Stations out;
  // The artificial cruise point is added only when no group is a cruise, there is some takeoff or
  // descent, and a descending or landed group exists with something before it.
  out.has_cruise_marker = !cruise && takeoffs + descents > 0 && first_down && *first_down > 0;
  const float n = static_cast<float>(groups.size() + (out.has_cruise_marker ? 1 : 0));
  std::size_t slot = 0, takeoff_i = 0, descent_j = 0;
  for (std::size_t k = 0; k < groups.size(); ++k) {
    // The marker takes a slot of its own just before the first way down. Ground, takeoff, descent,
    // landed make five slots: the stations sit at 0.1, 0.3, 0.7 and 0.9, and the marker at 0.5.
    if (out.has_cruise_marker && k == *first_down) out.cruise_t = (static_cast<float>(slot++) + 0.5f) / n;
    Station s;
    s.phases = groups[k];
    s.t = (static_cast<float>(slot++) + 0.5f) / n;
    switch (kinds[k]) {
      case PhaseKind::Cruise:
        s.alt = 1;
        break;
      case PhaseKind::Takeoff:
        // The first takeoff group starts on the ground and later ones climb: two of them get 0 and
        // 0.5. Full altitude is left to the cruise.
        s.alt = static_cast<float>(takeoff_i++) / static_cast<float>(takeoffs);
        break;
      case PhaseKind::Descent:
        // Counted up before use and divided by one more than the total, so descents stay strictly
        // between cruise and ground: one gives 0.5, two give about 0.67 and 0.33.
        s.alt = 1 - static_cast<float>(++descent_j) / static_cast<float>(descents + 1);
        break;
      default:
        s.alt = 0;
    }
    out.stations.push_back(std::move(s));
  }
  return out;
}

// Finds the height of the cruise level. Each extra alternative there lowers it by half the node
// distance, so the topmost circle stays at 58: three alternatives give 106, and the upper one sits
// 48 above that.
float top_of(const std::vector<Station>& stations) {
  std::size_t n_max = 0;
  for (const auto& s : stations)
    if (s.alt >= 1) n_max = std::max(n_max, s.phases.size());
  return n_max == 0 ? 58.f : 58.f + 24.f * static_cast<float>(n_max - 1);
}

std::vector<ProfileNode> layout(const std::vector<Station>& stations, float w, float h) {
  const float ground = h - 66, top = top_of(stations);
  std::vector<ProfileNode> nodes;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const Station& s = stations[i];
    const float c = static_cast<float>(s.phases.size());
    for (std::size_t j = 0; j < s.phases.size(); ++j) {
      const float y = ground - s.alt * (ground - top) + (static_cast<float>(j) - (c - 1) / 2) * 48;
      nodes.push_back({s.phases[j], x_of(s.t, w), y, i});
    }
  }
  return nodes;
}

// Takes a point in the drawing's own coordinates. Where the reaches of two nodes overlap, the
// earlier node wins.
std::optional<std::size_t> hit_node(const std::vector<ProfileNode>& nodes, ui::Point p) {
  for (const auto& n : nodes)
    if (std::hypot(n.x - p.x, n.y - p.y) <= kReach) return n.phase;
  return std::nullopt;
}

// Both control points lie halfway across at the height of their own end, so the curve leaves and
// arrives level and successive links join without a kink. From (0, 100) to (100, 50) they are (50,
// 100) and (50, 50).
ui::canvas::Path link_path(ui::Point a, ui::Point b) {
  const float half = (b.x - a.x) / 2;
  return ui::canvas::Path().move_to(a).bezier_to({a.x + half, a.y}, {b.x - half, b.y}, b);
}

ui::canvas::Path check_path(ui::Point p) {
  return ui::canvas::Path()
      .move_to({p.x - 6, p.y + 0.5f})
      .line_to({p.x - 1.5f, p.y + 5})
      .line_to({p.x + 6.5f, p.y - 4.5f});
}

// Keeps pointers to the checklist and the flight, so both must outlive the profile. The current
// phase and the stations are fixed here and do not follow later changes.
Profile::Profile(const product::Checklist& list, const Flight& fl, ui::Color accent_colour, Palette pal)
    : current(fl.current_group(phases_of(list))),
      columns(stations(phases_of(list))),
      checklist(&list),
      flight(&fl),
      accent(accent_colour),
      palette(pal) {}

std::vector<ui::canvas::Geometry> Profile::draw(const ProfileState& state, const ui::Theme&, const ui::Rect& bounds,
                                                const ui::Cursor&) const {
  return draw_at(state, bounds.size());
}

std::vector<ui::canvas::Geometry> Profile::draw_at(const ProfileState& state, ui::Size size) const {
  using ui::canvas::LineCap;
  const auto& phases = phases_of(*checklist);
  const float w = size.width, h = size.height, ground = h - 66, k = palette[4].a;
  // Every colour is passed through this, so the whole drawing fades with the text colour's alpha.
  auto col = [k](ui::Color c, float alpha = 1) { return c.scale_alpha(k * alpha); };
  ui::canvas::Frame f(size);

  for (float x = 0; x < w; x += 8) f.fill_rectangle({x, h - 46}, {2, 1.5f}, col(palette[6]));

  const auto nodes = layout(columns.stations, w, h);
  std::vector<Column> cols;
  // The route starts at the left edge and ends at the right one, both on the ground. These anchors
  // carry no phase and so count as being on any route.
  cols.push_back({0, {{0, ground}}, {std::nullopt}});
  bool marker_placed = !columns.has_cruise_marker;
  for (std::size_t i = 0; i < columns.stations.size(); ++i) {
    const Station& s = columns.stations[i];
    // The columns must stay ordered by position, because links are drawn between neighbours. The
    // marker is therefore inserted before the first station that lies beyond it.
    if (!marker_placed && s.t > columns.cruise_t) {
      cols.push_back({columns.cruise_t, {{x_of(columns.cruise_t, w), top_of(columns.stations)}}, {std::nullopt}});
      marker_placed = true;
    }
    Column c{s.t, {}, {}};
    for (const auto& n : nodes)
      if (n.station == i) c.points.push_back({n.x, n.y}), c.phases.push_back(n.phase);
    cols.push_back(std::move(c));
  }
  if (!marker_placed)
    cols.push_back({columns.cruise_t, {{x_of(columns.cruise_t, w), top_of(columns.stations)}}, {std::nullopt}});
  cols.push_back({1, {{w, ground}}, {std::nullopt}});

  // Everything up to `u` counts as reached. Without a current phase it lies just past 1, so even
  // the link to the right edge is reached; otherwise it stops just past the current station.
  float u = 1.0001f;
  if (current)
    for (const auto& s : columns.stations)
      if (std::find(s.phases.begin(), s.phases.end(), *current) != s.phases.end()) {
        u = s.t + 0.0001f;
        break;
      }
  // Decides whether a link through this phase may be drawn as flown. In a group of alternatives
  // only the chosen phase qualifies; while nothing is chosen, none of them does.
  auto on_route = [&](const std::optional<std::size_t>& phase) {
    if (!phase) return true;
    if (flight->is_unchosen(phases, *phase)) return false;
    const auto group = progress::group_containing(phases, *phase);
    if (!group || group->second.size() == 1) return true;
    return flight->chosen_phase(phases, group->second) == phase;
  };

  std::vector<ui::canvas::Path> travelled, pending;
  auto add = [&](ui::canvas::Path p, bool flown) { (flown ? travelled : pending).push_back(std::move(p)); };
  for (std::size_t i = 0; i + 1 < cols.size(); ++i) {
    const Column& a = cols[i];
    const Column& b = cols[i + 1];
    const bool reached = b.t <= u;
    // Two single points are joined directly, and the link is flown only if both ends are on the
    // route.
    if (a.points.size() == 1 && b.points.size() == 1) {
      add(link_path(a.points[0], b.points[0]), reached && on_route(a.phases[0]) && on_route(b.phases[0]));
      continue;
    }
    auto mean_y = [](const Column& c) {
      float sum = 0;
      for (const auto& p : c.points) sum += p.y;
      return sum / static_cast<float>(c.points.size());
    };
    // With alternatives on either side the links meet at a joint between the columns, at the
    // average of their mean heights. The min and max keep an edge anchor from pulling it outwards:
    // at a width of 468, with the next column at x = 134, the joint is at 84, counted from the
    // margin of 34 and not from 0.
    const ui::Point j{(std::min(x_of(b.t, w), b.points[0].x) + std::max(x_of(a.t, w), a.points[0].x)) / 2,
                      (mean_y(a) + mean_y(b)) / 2};
    // Each half is judged by its own phase, so the chosen alternative is lit up to the joint and
    // its siblings stay pending.
    for (std::size_t p = 0; p < a.points.size(); ++p) add(link_path(a.points[p], j), reached && on_route(a.phases[p]));
    for (std::size_t p = 0; p < b.points.size(); ++p) add(link_path(j, b.points[p]), reached && on_route(b.phases[p]));
  }
  // Pending links go first so that the flown route and its soft glow lie on top where they meet.
  for (const auto& p : pending) f.stroke(p, stroke(col(palette[6]), 3));
  for (const auto& p : travelled) {
    f.stroke(p, stroke(col(accent, 0.18f), 9));
    f.stroke(p, stroke(col(accent), 3));
  }

  const std::size_t n_columns = columns.stations.size() + (columns.has_cruise_marker ? 1 : 0);
  // Each column's share of the width less a gap of 6, but at least 60: five columns at a width of
  // 468 give 74, while ten would give 34 and are raised to 60.
  const float label_width = std::max((w - 68) / static_cast<float>(std::max<std::size_t>(n_columns, 1)) - 6, 60.f);
  const ui::Color ink = readable_on_white(accent);
  for (const auto& n : nodes) {
    const Phase& phase = phases[n.phase];
    const float a = flight->is_unchosen(phases, n.phase) ? 0.4f : 1.f;
    const bool is_current = current == n.phase, hovered = state.hovered == n.phase;
    const ui::Point c{n.x, n.y};
    if (is_current) {
      f.fill(ui::canvas::Path::make_circle(c, 27), col(accent, 0.16f * a));
      f.fill(ui::canvas::Path::make_circle(c, 22), col(accent, 0.28f * a));
    }
    // Covers the links, which run to the node's centre. The alpha stays at 0.85 or more even for
    // an unchosen phase, or the lines would show through its faded circle.
    f.fill(ui::canvas::Path::make_circle(c, 18), col(palette[0], std::max(a, 0.85f)));
    // A 3 wide stroke at 16.5 covers the band from 15 to 18, so it ends at the disc's edge and
    // leaves the inner 15 for the fill of a completed phase.
    f.stroke(ui::canvas::Path::make_circle(c, 16.5f),
             stroke(col(hovered ? palette[5] : palette[6], a), 3, LineCap::Butt));
    const std::size_t checked = flight->checked_count(phase);
    // Skipped at zero, where round caps could leave a dot. The arc starts at the top and runs
    // clockwise: a quarter of the items ends it at three o'clock.
    if (checked > 0) {
      const float frac = static_cast<float>(checked) / static_cast<float>(std::max<std::size_t>(phase.items.size(), 1));
      f.stroke(ui::canvas::Path().arc(c, 16.5f, -kPi / 2, -kPi / 2 + frac * 2 * kPi), stroke(col(accent, a), 3));
    }
    if (flight->is_complete(phase)) {
      f.fill(ui::canvas::Path::make_circle(c, 15), col(ink, a));
      auto s = stroke(col(ui::Color::white(), a), 2.4f);
      s.join = ui::canvas::LineJoin::Round;
      f.stroke(check_path(c), s);
    } else {
      ui::canvas::Text label;
      label.content = phase_label(phases, n.phase);
      label.position = c;
      label.size = 11;
      label.font = widgets::courier_bold();
      label.line_height = ui::LineHeight::relative(1.2f);
      label.color = col(is_current ? palette[4] : palette[5], a);
      label.align_x = ui::Horizontal::Center;
      label.align_y = ui::Vertical::Center;
      f.fill_text(std::move(label));
    }
    const Station& st = columns.stations[n.station];
    const bool last_of_group = st.phases.size() >= 2 && st.phases.back() == n.phase;
    // Names on the ground go below their circles. In the air they go above, except for the last
    // alternative, so a pair carries its names on the outside and the gap between stays free.
    const bool below = st.alt == 0 || last_of_group;
    // On the ground the upper of two alternatives has its sibling 48 px
    // below: the name sits in the gap, just under its own circle, so the
    // sibling's ring no longer covers it.
    const bool sibling_below = below && st.phases.size() >= 2 && !last_of_group;
    const float name_top = sibling_below ? 18.f : 26.f;
    ui::canvas::Text name;
    name.content = phase.name;
    name.position = {n.x, below ? n.y + name_top : n.y - 26};
    name.size = 10.5f;
    name.font = widgets::jost();
    name.line_height = ui::LineHeight::relative(1.2f);
    name.max_width = label_width;
    name.color = col(is_current || hovered ? palette[4] : palette[5], a);
    name.align_x = ui::Horizontal::Center;
    name.align_y = below ? ui::Vertical::Top : ui::Vertical::Bottom;
    f.fill_text(std::move(name));
  }
  std::vector<ui::canvas::Geometry> out;
  out.push_back(std::move(f).into_geometry());
  return out;
}

// Handles mouse events only. Moving or leaving updates the hovered phase, and a left press on a
// node publishes its selection and captures the event; a press elsewhere is left for others to
// handle.
ui::canvas::Action<Message> Profile::update(ProfileState& state, const ui::Event& event, const ui::Rect& bounds,
                                            const ui::Cursor& cursor) {
  const auto* mouse = std::get_if<ui::mouse::Event>(&event);
  if (!mouse) return {};
  std::optional<ui::Point> inside;
  if (cursor.is_over(bounds)) inside = cursor.position;
  auto hit = [&]() -> std::optional<std::size_t> {
    if (!inside) return std::nullopt;
    // Window coordinates are made relative to the drawing, since the layout starts at its own
    // corner.
    return hit_node(layout(columns.stations, bounds.width, bounds.height),
                    {inside->x - bounds.x, inside->y - bounds.y});
  };
  if (std::holds_alternative<ui::mouse::CursorMoved>(*mouse) || std::holds_alternative<ui::mouse::CursorLeft>(*mouse)) {
    const auto node = hit();
    // A redraw is asked for only when the hovered node changes. Outside the bounds the hit is
    // empty, so leaving clears the highlight.
    if (node == state.hovered) return {};
    state.hovered = node;
    return ui::canvas::Action<Message>{}.and_redraw();
  }
  if (const auto* press = std::get_if<ui::mouse::ButtonPressed>(mouse); press && press->button == ui::MouseButton::Left)
    if (const auto node = hit()) return ui::canvas::Action<Message>::publish(msg::SelectPhase{*node}).and_capture();
  return {};
}

ui::MouseInteraction Profile::mouse_interaction(const ProfileState&, const ui::Rect& bounds,
                                                const ui::Cursor& cursor) const {
  // Must come before the position is dereferenced, which needs a cursor that is present.
  if (!cursor.is_over(bounds)) return ui::MouseInteraction::None;
  const auto p = *cursor.position;
  if (hit_node(layout(columns.stations, bounds.width, bounds.height), {p.x - bounds.x, p.y - bounds.y}))
    return ui::MouseInteraction::Pointer;
  return ui::MouseInteraction::None;
}

}  // namespace checklists::profile

namespace checklists {

// Draws into the frame it is handed: the full track first, then the arc over it.
void ring_draw(ui::canvas::Frame& f, const ProgressRing& ring) {
  const ui::Point c = f.center();
  // Half the stroke width is taken off so the ring stays inside the frame: 150 across with a width
  // of 10 gives a radius of 70 and an outer edge at 75.
  const float r = std::min(f.width(), f.height()) / 2 - ring.width / 2;
  ui::canvas::Stroke track;
  track.style = ring.track;
  track.width = ring.width;
  track.join = ui::canvas::LineJoin::Round;  // no mitre spike where the circle closes
  f.stroke(ui::canvas::Path::make_circle(c, r), track);
  if (ring.progress > 0) {
    // Copied from the track so that width and join match; only the colour and the caps differ.
    ui::canvas::Stroke arc = track;
    arc.style = ring.arc;
    arc.cap = ui::canvas::LineCap::Round;
    const float pi = std::numbers::pi_v<float>;
    // Progress above 1 is cut to a full turn, so the arc does not run over itself.
    f.stroke(ui::canvas::Path().arc(c, r, -pi / 2, -pi / 2 + std::min(ring.progress, 1.f) * 2 * pi), arc);
  }
}

std::vector<ui::canvas::Geometry> ProgressRing::draw(const std::monostate&, const ui::Theme&, const ui::Rect& bounds,
                                                     const ui::Cursor&) const {
  ui::canvas::Frame f(bounds.size());
  ring_draw(f, *this);
  std::vector<ui::canvas::Geometry> out;
  out.push_back(std::move(f).into_geometry());
  return out;
}

}  // namespace checklists
