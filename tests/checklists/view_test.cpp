// The flight profile's geometry, the summary of a flight, the index's order
// and when the page and the compact view have something to show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>
#include <string>

#include "checklists/summary.h"
#include "checklists/view/parts.h"
#include "checklists/view/profile.h"
#include "checklists/view/views.h"
#include "ui/qt/run.h"
#include "ui/render/services.h"
#include "ui/runtime/headless.h"
#include "ui/widget/scrollable.h"
#include "ui/widget/text.h"

namespace {

using namespace checklists;

Phase phase(std::string id, std::size_t items, std::string step = "", std::optional<std::string> variant = {}) {
  Phase p{id, "Phase " + id, std::move(step), std::move(variant), {}};
  for (std::size_t i = 0; i < items; ++i) p.items.push_back({"line " + std::to_string(i), "SET", ""});
  return p;
}

// The title is built from c.key and not from the parameter, because the parameter has already been
// moved from by then. The phases are moved into a shared constant document, which phases_of reads
// back in the tests below.
product::Checklist checklist(std::string key, std::vector<Phase> phases) {
  product::Checklist c;
  c.key = std::move(key);
  c.title = "Title " + c.key;
  c.doc = std::make_shared<const ChecklistDoc>(ChecklistDoc{std::move(phases)});
  return c;
}

product::Product product_with(std::string slug, std::vector<product::Checklist> lists) {
  product::Product p;
  p.slug = slug;
  p.name = "Name of " + slug;
  p.color = ui::Color::from_hex(0x3A6EA5);
  p.checklists = std::move(lists);
  return p;
}

// Ticks the whole phase p in one call, where Flight::toggle flips a single item. The full phase
// list goes along with the index, so p must be a valid position in it.
void check_all(Flight& flight, const std::vector<Phase>& phases, std::size_t p) { flight.set_phase(phases, p, true); }

// With n slots along the flight, slot i stands at t = (i + 0.5) / n, so three groups land at 1/6,
// 1/2 and 5/6. A cruise marker takes a slot of its own: in the second case three groups and the
// marker make four slots, and the marker in slot 1 gets 1.5 / 4 = 0.375. Of two takeoff groups the
// climb heights are 0 and 1/2; of two descent groups they are 2/3 and 1/3.
TEST(ProfileStations, PlacesGroupsAlongTheFlight) {
  struct Case {
    std::vector<std::string> steps;
    bool marker;
    float cruise_t;
    std::vector<std::pair<float, float>> t_alt;
  };
  const std::vector<Case> cases = {
      // no recognised step: everything on the ground, no cruise point
      {{"", "taxi", "flight_takeoff"}, false, 0, {{1 / 6.f, 0}, {0.5f, 0}, {5 / 6.f, 0}}},
      // no cruise phase: a cruise point stands before the approach
      {{"FLIGHT_TAKEOFF", "LANDING_APPROACH", "LANDING_GATE"},
       true,
       0.375f,
       {{0.125f, 0}, {0.625f, 0.5f}, {0.875f, 0}}},
      // two takeoff groups climb, two descent groups step down above the ground
      {{"FLIGHT_TAKEOFF", "FLIGHT_TAKEOFF", "FLIGHT_CRUISE", "FLIGHT_DESCENT", "LANDING_APPROACH_IFR"},
       false,
       0,
       {{0.1f, 0}, {0.3f, 0.5f}, {0.5f, 1}, {0.7f, 2 / 3.f}, {0.9f, 1 / 3.f}}},
      // a landing first: no point at cruise height before it
      {{"LANDING_GATE", "FLIGHT_TAKEOFF"}, false, 0, {{0.25f, 0}, {0.75f, 0}}},
  };
  // No phase here has a variant, so each one forms its own group and the stations match the steps
  // one to one.
  for (const auto& c : cases) {
    std::vector<Phase> phases;
    for (std::size_t i = 0; i < c.steps.size(); ++i) phases.push_back(phase(std::to_string(i), 1, c.steps[i]));
    const auto s = profile::stations(phases);
    SCOPED_TRACE(c.steps.front());
    EXPECT_EQ(s.has_cruise_marker, c.marker);
    if (c.marker) {
      EXPECT_FLOAT_EQ(s.cruise_t, c.cruise_t);
    }
    // A fatal check, because the loop below indexes the stations by the expected count.
    ASSERT_EQ(s.stations.size(), c.t_alt.size());
    for (std::size_t i = 0; i < c.t_alt.size(); ++i) {
      EXPECT_NEAR(s.stations[i].t, c.t_alt[i].first, 1e-6);
      EXPECT_NEAR(s.stations[i].alt, c.t_alt[i].second, 1e-6);
    }
  }
}

// Phases b and c share the variant "route", so four phases make three stations but four nodes. The
// middle station has t = 0.5, and x = 0.5 * 800 + 34 = 434 shows a margin of 34 px at both ends of
// the 868 px width.
TEST(ProfileLayout, StacksAlternativesAtCruiseAndHitsWithin22) {
  const std::vector<Phase> phases = {phase("a", 1, "FLIGHT_TAKEOFF"), phase("b", 1, "FLIGHT_CRUISE", "route"),
                                     phase("c", 1, "FLIGHT_CRUISE", "route"), phase("d", 1, "LANDING_GATE")};
  const auto s = profile::stations(phases);
  ASSERT_EQ(s.stations.size(), 3u);
  EXPECT_FLOAT_EQ(profile::top_of(s.stations), 82);
  const auto nodes = profile::layout(s.stations, 868, 280);
  ASSERT_EQ(nodes.size(), 4u);
  // the two alternatives stand 24 px above and below the cruise line
  EXPECT_FLOAT_EQ(nodes[1].y, 82 - 24);
  EXPECT_FLOAT_EQ(nodes[2].y, 82 + 24);
  EXPECT_FLOAT_EQ(nodes[1].x, 0.5f * 800 + 34);
  EXPECT_EQ(nodes[2].station, 1u);

  const ui::Point c{nodes[0].x, nodes[0].y};
  // The hit radius is inclusive: exactly 22 px from the centre still answers and 22.5 px does not.
  EXPECT_EQ(profile::hit_node(nodes, {c.x + 22, c.y}), 0u);
  EXPECT_EQ(profile::hit_node(nodes, {c.x + 22.5f, c.y}), std::nullopt);
  // between the stacked alternatives the nearer one answers, the gap none
  EXPECT_EQ(profile::hit_node(nodes, {nodes[2].x, nodes[2].y - 21}), 2u);
  EXPECT_EQ(profile::hit_node(nodes, {nodes[1].x, 82}), std::nullopt);
}

TEST(ProfileCanvas, HoverRedrawsOnceAndALeftClickOpensThePhase) {
  const auto list = checklist("k", {phase("a", 1, "FLIGHT_TAKEOFF"), phase("b", 1, "LANDING_GATE")});
  Flight flight;
  profile::Profile program(list, flight, ui::Color::from_hex(0x3A6EA5), Palette::dark_table());
  // The bounds start away from the origin on purpose. Nodes are laid out relative to the canvas
  // while the cursor is absolute, so a canvas that forgot to subtract its own position would miss
  // the node here.
  const ui::Rect bounds{100, 50, 868, 280};
  const auto nodes = profile::layout(program.columns.stations, bounds.width, bounds.height);
  const ui::Point over{bounds.x + nodes[1].x + 5, bounds.y + nodes[1].y};
  const ui::Cursor cursor{over, true};
  // The hovered node lives in this state and carries over from one update to the next. A redraw is
  // asked for when it changes, which is why repeating the same move below gives none.
  profile::ProfileState state;
  const ui::Event moved = ui::mouse::Event{ui::mouse::CursorMoved{over}};
  EXPECT_TRUE(program.update(state, moved, bounds, cursor).redraw);
  EXPECT_EQ(state.hovered, 1u);
  EXPECT_FALSE(program.update(state, moved, bounds, cursor).redraw);  // the same node: nothing new
  EXPECT_EQ(program.mouse_interaction(state, bounds, cursor), ui::MouseInteraction::Pointer);

  auto right =
      program.update(state, ui::mouse::Event{ui::mouse::ButtonPressed{ui::MouseButton::Right}}, bounds, cursor);
  EXPECT_FALSE(right.message);
  auto left = program.update(state, ui::mouse::Event{ui::mouse::ButtonPressed{ui::MouseButton::Left}}, bounds, cursor);
  ASSERT_TRUE(left.message);
  EXPECT_EQ(std::get<msg::SelectPhase>(*left.message).phase, 1u);
  EXPECT_EQ(left.status, ui::EventStatus::Captured);

  // Two pixels from the corner is out of reach of any node: the layout keeps them at least 34 px
  // from the left edge and the hit radius is 22. Leaving a node counts as a change, so it redraws
  // once and clears the hover.
  const ui::Cursor away{ui::Point{bounds.x + 2, bounds.y + 2}, true};
  EXPECT_TRUE(program.update(state, ui::mouse::Event{ui::mouse::CursorMoved{*away.position}}, bounds, away).redraw);
  EXPECT_FALSE(state.hovered);
  EXPECT_FALSE(
      program.update(state, ui::mouse::Event{ui::mouse::ButtonPressed{ui::MouseButton::Left}}, bounds, away).message);
}

// Matching is sensitive to case and to surrounding spaces, and a name that is not recognised falls
// back to Ground instead of failing.
TEST(ProfileKind, OnlyExactNamesCount) {
  EXPECT_EQ(profile::phase_kind("LANDING_APPROACH_VFR"), profile::PhaseKind::Descent);
  EXPECT_EQ(profile::phase_kind("LANDING_TAXI_IN"), profile::PhaseKind::Landed);
  EXPECT_EQ(profile::phase_kind("Flight_Cruise"), profile::PhaseKind::Ground);
  EXPECT_EQ(profile::phase_kind(" FLIGHT_CRUISE"), profile::PhaseKind::Ground);
}

// Every phase name the profile writes, with where it stands.
std::vector<ui::canvas::Text> names_drawn(const profile::Profile& program, const ui::Rect& bounds) {
  std::vector<ui::canvas::Text> out;
  // Drawn with a fresh state and an empty cursor, so no hover effect can add or move text. The
  // prefix test keeps out the numbers and ticks that are written on the nodes.
  for (const auto& g : program.draw(profile::ProfileState{}, ui::Theme{}, bounds, ui::Cursor{}))
    for (const auto& c : g.commands())
      if (const auto* t = std::get_if<ui::canvas::op::FillText>(&c); t && t->text.content.starts_with("Phase "))
        out.push_back(t->text);
  return out;
}

TEST(ProfileCanvas, NamesOfGroundAlternativesStayClearOfTheirNodes) {
  // Two alternatives on the ground and two at cruise height.
  const auto list = checklist(
      "k", {phase("a", 1, "PREFLIGHT_GATE"), phase("b", 1, "FLIGHT_TAKEOFF", "t"), phase("c", 1, "FLIGHT_TAKEOFF", "t"),
            phase("d", 1, "FLIGHT_CRUISE", "r"), phase("e", 1, "FLIGHT_CRUISE", "r"), phase("f", 1, "LANDING_GATE")});
  Flight flight;
  profile::Profile program(list, flight, ui::Color::from_hex(0x3A6EA5), Palette::dark_table());
  const ui::Rect bounds{0, 0, 868, 320};
  const auto nodes = profile::layout(program.columns.stations, bounds.width, bounds.height);
  const auto names = names_drawn(program, bounds);
  // Names and nodes are paired by position below, so the counts must agree before the loop starts.
  // The pairing also relies on names being drawn in layout order.
  ASSERT_EQ(names.size(), nodes.size());
  // A name may meet a circle's outer edge but never reach its ring.
  const float line = 10.5f * 1.2f, radius = 16.5f;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const ui::canvas::Text& name = names[i];
    // For top alignment the position is already the upper edge. Otherwise it is taken as the lower
    // edge, so the line height is subtracted to get the top.
    const float top = name.align_y == ui::Vertical::Top ? name.position.y : name.position.y - line;
    for (const auto& other : nodes) {
      // Alternatives of one group share an x, so this compares a name with its own node and with
      // the one stacked above or below it.
      if (std::abs(other.x - nodes[i].x) > 1) continue;  // only the nodes of its own column
      const bool clear = top >= other.y + radius || top + line <= other.y - radius;
      EXPECT_TRUE(clear) << name.content << " over the node at y " << other.y;
    }
  }
  // The upper ground alternative keeps its name below it, as every ground node does.
  EXPECT_EQ(names[1].align_y, ui::Vertical::Top);
  EXPECT_GT(names[1].position.y, nodes[1].y);
}

constexpr float kTurn = 2 * std::numbers::pi_v<float>;

// How much of a turn a path around `centre` sweeps from its first point,
// clockwise on screen.
float turns(const ui::canvas::Path& path, ui::Point centre) {
  float sweep = 0;
  std::optional<float> last;
  for (const auto& e : path.elements()) {
    // Closing adds no point of its own, so there is no angle to read from it.
    if (e.verb == ui::canvas::Path::Verb::Close) continue;
    // The end of a segment is its last control point: the third for a cubic, the second for a
    // quadratic and the first for a move or a line.
    const ui::Point p = e.verb == ui::canvas::Path::Verb::Cubic  ? e.p[2]
                        : e.verb == ui::canvas::Path::Verb::Quad ? e.p[1]
                                                                 : e.p[0];
    const float a = std::atan2(p.y - centre.y, p.x - centre.x);
    // The remainder folds the step into half a turn either way. Going from 3 rad to -3 rad is a
    // raw difference of -6, which becomes about +0.28, so crossing the angle's seam does not undo
    // the sweep.
    if (last) sweep += std::remainder(a - *last, kTurn);
    last = a;
  }
  return sweep / kTurn;
}

// Rounding to text lets shares of a turn be compared as strings, so an arc of 0.4999 and one of
// 0.5 both read "0.50".
std::string two_places(float v) {
  char out[16];
  std::snprintf(out, sizeof out, "%.2f", static_cast<double>(v));
  return out;
}

// Drawn points come out of float arithmetic, so they are matched within a hundredth of a pixel and
// not by equality.
bool near(ui::Point a, ui::Point b) { return std::hypot(a.x - b.x, a.y - b.y) < 0.01f; }

// The path must have at least one element, and the same holds for last_point.
ui::Point first_point(const ui::canvas::Path& path) { return path.elements().front().p[0]; }

ui::Point last_point(const ui::canvas::Path& path) {
  const auto& e = path.elements().back();
  return e.verb == ui::canvas::Path::Verb::Cubic ? e.p[2] : e.p[0];
}

// What the profile's drawing tells a pilot: the links drawn in the accent
// (flown) and in the border colour (still ahead), each named by its ends
// (a phase's index, the start and end on the ground, J for a junction of a
// fan); and for each node, in layout order, its mark (the number or a tick),
// whether it has the current phase's halo, its progress arc and whether it
// is dimmed.
struct ProfileReading {
  // As sets, the links compare without regard to the order in which they are drawn.
  std::set<std::string> travelled, pending;
  std::vector<std::string> nodes;
};

// Recovers the meaning of the drawing from geometry alone: every text, fill and stroke is matched
// against the node positions that layout gives for the same size. The offsets and widths below
// therefore mirror those of the profile's drawing, and a change of a radius or tick shape there
// has to be repeated here.
ProfileReading read_profile(const profile::Profile& program, ui::Size size) {
  const auto nodes = profile::layout(program.columns.stations, size.width, size.height);
  const float ground = size.height - 66;
  // Any point that is neither an end of the ground line nor a node reads as J, so the two
  // junctions of a fan share one name and a link that ends in the wrong place shows up as an
  // unexpected J.
  const auto name_of = [&](ui::Point p) -> std::string {
    if (near(p, {0, ground})) return "start";
    if (near(p, {size.width, ground})) return "end";
    for (const auto& n : nodes)
      if (near(p, {n.x, n.y})) return std::to_string(n.phase);
    return "J";
  };
  struct Node {
    std::string mark;
    bool halo = false;
    std::optional<float> arc;
    bool dim = false;
  };
  std::vector<Node> read(nodes.size());
  std::set<std::string> glowing;  // links under the accent's wide glow
  ProfileReading out;
  for (const auto& g : program.draw_at(profile::ProfileState{}, size))
    for (const auto& command : g.commands()) {
      if (const auto* t = std::get_if<ui::canvas::op::FillText>(&command)) {
        // A node's number is placed exactly at its centre. Phase names are written elsewhere, so
        // they match no node and are dropped.
        for (std::size_t i = 0; i < nodes.size(); ++i)
          if (near(t->text.position, {nodes[i].x, nodes[i].y})) read[i].mark = t->text.content;
      } else if (const auto* f = std::get_if<ui::canvas::op::FillPath>(&command)) {
        const ui::Rect b = f->path.bounds();
        for (std::size_t i = 0; i < nodes.size(); ++i)
          if (near(b.center(), {nodes[i].x, nodes[i].y}) && std::abs(b.width - 54) < 0.01f) read[i].halo = true;
      } else if (const auto* s = std::get_if<ui::canvas::op::StrokePath>(&command)) {
        const ui::Point from = first_point(s->path);
        // Throws if a stroke is painted with anything but a plain colour, which fails the test.
        const ui::Color colour = std::get<ui::Color>(s->stroke.style);
        bool on_node = false;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
          const ui::Point c{nodes[i].x, nodes[i].y};
          // This must be tested before the outline. An arc of a full turn has the same centre and
          // the same 33 px width as the outline, and its start at the top is what tells them
          // apart.
          if (near(from, {c.x, c.y - 16.5f})) {
            read[i].arc = turns(s->path, c);
          } else if (near(from, {c.x - 6, c.y + 0.5f})) {
            // The tick is known by where its stroke begins, 6 px left of the centre and half a
            // pixel below it. It takes the place of the number as the mark.
            read[i].mark = "\u2713";
          } else if (near(s->path.bounds().center(), c) && std::abs(s->path.bounds().width - 33) < 0.01f) {
            read[i].dim = colour.a < 0.5f;  // the outline
          } else {
            continue;
          }
          on_node = true;
        }
        // A stroke that belongs to a node is finished here; whatever is left is taken for a link.
        if (on_node) continue;
        const std::string link = name_of(from) + "-" + name_of(last_point(s->path));
        // The glow is told by its width of 9 and kept apart, so that it can be compared with the
        // accent links after the loop. Without this branch the glow would be counted as a link in
        // its own right.
        if (s->stroke.width == 9)
          glowing.insert(link);
        else if (colour == program.accent)
          out.travelled.insert(link);
        else if (colour == program.palette[6])
          out.pending.insert(link);
        else
          out.pending.insert(link + " in another colour");
      }
    }
  EXPECT_EQ(glowing, out.travelled) << "every flown link glows, and only those";
  // The parts are joined in a fixed order, giving strings such as "01 halo arc 0.50". A node
  // without progress has no arc part at all, not "arc 0.00".
  for (const Node& n : read)
    out.nodes.push_back(n.mark + (n.halo ? " halo" : "") + (n.arc ? " arc " + two_places(*n.arc) : "") +
                        (n.dim ? " dim" : ""));
  return out;
}

// A ground phase, a takeoff, two alternatives at cruise and the gate.
TEST(ProfileCanvas, DrawsTheFlownLinksTheCurrentPhaseAndEachPhasesProgress) {
  const auto list =
      checklist("k", {phase("a", 2, "taxi"), phase("b", 1, "FLIGHT_TAKEOFF"), phase("c", 2, "FLIGHT_CRUISE", "route"),
                      phase("d", 1, "FLIGHT_CRUISE", "route"), phase("e", 1, "LANDING_GATE")});
  const auto& phases = phases_of(list);
  // Whole phases are ticked first and single items are toggled afterwards, so a tick on a phase
  // already listed as done would clear that item again.
  const auto flown = [&](std::vector<std::size_t> done, std::vector<std::pair<std::size_t, std::size_t>> ticks) {
    Flight f;
    for (const std::size_t p : done) check_all(f, phases, p);
    for (const auto& [p, i] : ticks) f.toggle(phases, p, i);
    return f;
  };
  struct Case {
    const char* what;
    Flight flight;
    std::set<std::string> travelled, pending;
    std::vector<std::string> nodes;
  };
  // Phase a has two items, so one tick gives an arc of 0.50. Phases c and d are alternatives and
  // share the number 3 as 3A and 3B, which is why the phase with index 4 is marked 04. Ticking an
  // item of one alternative chooses it: its link in from the junction counts as flown, the other
  // one is dimmed, and its link out turns flown once it is complete.
  const Case cases[] = {
      {"a fresh flight",
       flown({}, {}),
       {"start-0"},
       {"0-1", "1-J", "J-2", "J-3", "2-J", "3-J", "J-4", "4-end"},
       {"01 halo", "02", "3A", "3B", "04"}},
      {"half of the first phase",
       flown({}, {{0, 1}}),
       {"start-0"},
       {"0-1", "1-J", "J-2", "J-3", "2-J", "3-J", "J-4", "4-end"},
       {"01 halo arc 0.50", "02", "3A", "3B", "04"}},
      {"two groups done, no alternative chosen yet",
       flown({0, 1}, {}),
       {"start-0", "0-1", "1-J"},
       {"J-2", "J-3", "2-J", "3-J", "J-4", "4-end"},
       {"\u2713 arc 1.00", "\u2713 arc 1.00", "3A halo", "3B", "04"}},
      {"the first alternative under way",
       flown({0, 1}, {{2, 0}}),
       {"start-0", "0-1", "1-J", "J-2"},
       {"J-3", "2-J", "3-J", "J-4", "4-end"},
       {"\u2713 arc 1.00", "\u2713 arc 1.00", "3A halo arc 0.50", "3B dim", "04"}},
      {"the second alternative flown",
       flown({0, 1, 3}, {}),
       {"start-0", "0-1", "1-J", "J-3", "3-J", "J-4"},
       {"J-2", "2-J", "4-end"},
       {"\u2713 arc 1.00", "\u2713 arc 1.00", "3A dim", "\u2713 arc 1.00", "04 halo"}},
      {"every group done: the unchosen alternative stays ahead",
       flown({0, 1, 3, 4}, {}),
       {"start-0", "0-1", "1-J", "J-3", "3-J", "J-4", "4-end"},
       {"J-2", "2-J"},
       {"\u2713 arc 1.00", "\u2713 arc 1.00", "3A dim", "\u2713 arc 1.00", "\u2713 arc 1.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const profile::Profile program(list, c.flight, ui::Color::from_hex(0x3A6EA5), Palette::dark_table());
    const ProfileReading r = read_profile(program, {868, 280});
    EXPECT_EQ(r.travelled, c.travelled);
    EXPECT_EQ(r.pending, c.pending);
    EXPECT_EQ(r.nodes, c.nodes);
  }
}

// The ring draws its whole track, then its share of a turn from the top,
// clockwise, in the arc colour: nothing past a full turn, nothing below 0.
TEST(RingCanvas, DrawsTheTrackAndTheShareDone) {
  const ui::Color arc = ui::Color::from_hex(0x3A6EA5), track = ui::Color::from_hex(0x808080);
  // The share is clamped to 0..1: -0.2 draws the track alone, as 0 does, and 1.7 draws the same
  // full turn as 1.
  const struct {
    float progress;
    std::vector<std::string> strokes;
  } cases[] = {{-0.2f, {"track 1.00"}},
               {0, {"track 1.00"}},
               {0.25f, {"track 1.00", "arc 0.25"}},
               {1, {"track 1.00", "arc 1.00"}},
               {1.7f, {"track 1.00", "arc 1.00"}}};
  for (const auto& c : cases) {
    ui::canvas::Frame frame({150, 150});
    ring_draw(frame, ProgressRing(arc, track, c.progress, 10));
    const ui::canvas::Geometry drawn = std::move(frame).into_geometry();
    std::vector<std::string> strokes;
    for (const auto& command : drawn.commands()) {
      const auto* s = std::get_if<ui::canvas::op::StrokePath>(&command);
      // Unexpected commands are recorded instead of skipped, so an extra fill or text makes the
      // comparison below fail.
      if (!s) {
        strokes.push_back("something else");
        continue;
      }
      const ui::Color colour = std::get<ui::Color>(s->stroke.style);
      const std::string kind = colour == track ? "track" : colour == arc ? "arc" : "another colour";
      if (kind == "arc") {
        // The frame is 150 px wide and the stroke 10 px, so the middle of the stroke runs at
        // radius (150 - 10) / 2 = 70 and its top is at y 75 - 70 = 5.
        EXPECT_TRUE(near(first_point(s->path), {75, 5})) << "from the top, on the stroke's middle";
      }
      strokes.push_back(kind + " " + two_places(turns(s->path, {75, 75})));
    }
    EXPECT_EQ(strokes, c.strokes) << c.progress;
  }
}

// A ticked box in a faded row keeps its full ink, so ticked and open rows
// stay apart at a glance on a light page as on a dark one.
TEST(ItemRows, ATickedBoxKeepsItsInkInAFadedRow) {
  ASSERT_TRUE(ui::qt::ensure_application());
  const ui::Color accent = ui::Color::from_hex(0x3A6EA5);
  // Both palettes are tried because a see-through fill drifts towards the page behind it, lighter
  // on one and darker on the other.
  for (const Palette* base : {&Palette::light(), &Palette::dark_table()}) {
    struct Blank {};
    ui::runtime::Application<Blank, Message> box;
    box.state = std::make_shared<Blank>();
    box.update = [](Blank&, Message) { return ui::Task<Message>::none(); };
    box.view = [base, accent](const Blank&) -> view::El {
      // The accent and the palette are both passed at half strength, as for a faded row, while the
      // expected ink below is worked out from the full accent.
      return view::check_box(true, false, accent.scale_alpha(0.5f), base->faded(0.5f), 1, 22, 6, 14);
    };
    ui::runtime::Harness<Blank, Message> h(std::move(box), {22, 22},
                                           {&ui::render::default_text_engine(), &ui::render::default_image_info()});
    // Samples one pixel near the left edge at mid-height. If the fill kept the half alpha, the
    // page colour behind it would mix in and the channels would miss the 0.02 tolerance.
    const ui::Color fill = ui::runtime::pixel(h.render(1, (*base)[0]), 3, 11);
    const ui::Color ink = view::ink(accent);
    EXPECT_NEAR(fill.r, ink.r, 0.02f) << (base->dark ? "dark" : "light");
    EXPECT_NEAR(fill.g, ink.g, 0.02f) << (base->dark ? "dark" : "light");
    EXPECT_NEAR(fill.b, ink.b, 0.02f) << (base->dark ? "dark" : "light");
  }
}

// The laid-out box of the first text that reads `content`, and the box of
// the 64-high item row around it.
struct Found {
  std::optional<ui::Rect> text, row;
};
// Walks the widget tree and its layout side by side, depth first, so child i of a widget must
// match child i of the layout. The row is passed by value: each branch carries its own nearest
// enclosing 64 px box, and a sibling's row cannot leak into it.
void find_text(const ui::Widget& widget, ui::Layout layout, const std::string& content, std::optional<ui::Rect> row,
               Found& found) {
  if (found.text) return;
  if (std::abs(layout.bounds().height - 64) < 0.5f) row = layout.bounds();
  if (const auto* text = dynamic_cast<const ui::TextWidget*>(&widget)) {
    // A text may be split into several spans, so they are joined before comparing.
    std::string all;
    for (const auto& span : text->paragraph_text.spans) all += span.text;
    if (all == content) found = {layout.bounds(), row};
  }
  const auto children = widget.children();
  // Both counts bound the loop, and an empty child is skipped without shifting the index, which
  // keeps the two trees in step.
  for (std::size_t i = 0; i < children.size() && i < layout.child_count(); ++i)
    if (children[i].widget()) find_text(*children[i].widget(), layout.child(i), content, row, found);
}

// A line without a clue stands in the middle of its row, level with its box.
TEST(ItemRows, ALineWithoutAClueIsCentredInItsRow) {
  ASSERT_TRUE(ui::qt::ensure_application());
  Phase only{"p", "Only phase", "", std::nullopt, {{"with clue", "SET", "A hint under it."}, {"bare", "SET", ""}}};
  const product::Product aircraft = product_with("k", {checklist("k", {only})});
  struct Screen {
    Checklists state;
    Flight flight;
  };
  ui::runtime::Application<Screen, Message> page;
  page.state = std::make_shared<Screen>();
  page.update = [](Screen&, Message) { return ui::Task<Message>::none(); };
  // Used both as the harness's view and for the separate walk below. Building both from the same
  // state is what makes the second widget tree fit the harness's layout.
  const auto draw = [&aircraft](const Screen& s) {
    const view::Open open{aircraft, aircraft.checklists[0], s.flight, aircraft.color};
    return view::phase_view(s.state, open, Palette::dark_table(), 0);
  };
  page.view = draw;
  ui::runtime::Harness<Screen, Message> h(std::move(page), {1100, 700},
                                          {&ui::render::default_text_engine(), &ui::render::default_image_info()});
  Found bare;
  // The same view again, walked beside the harness's layout of it.
  const auto element = draw(h.state());
  // The page shows item names in capitals, so the item "bare" is searched for as "BARE".
  find_text(*element.widget(), ui::Layout(h.layout()), "BARE", std::nullopt, bare);
  ASSERT_TRUE(bare.text && bare.row);
  const float text_middle = bare.text->y + bare.text->height / 2, row_middle = bare.row->y + bare.row->height / 2;
  EXPECT_NEAR(text_middle, row_middle, 1.5f);
}

// While a group is open, the summary names its phase and gives the group's index. Once all groups
// are done the name is empty and the index equals the number of groups, as in the second
// expectation.
TEST(Summary, FollowsGroupsAndChoices) {
  const std::vector<Phase> one = {phase("w", 3)};
  Flight fresh;
  EXPECT_EQ(summary(one, fresh), (ChecklistSummary{"Phase w", 0, 1, 0, 3, false, false}));
  Flight done;
  check_all(done, one, 0);
  EXPECT_EQ(summary(one, done), (ChecklistSummary{"", 1, 1, 3, 3, true, true}));

  // A done, then B and C alternatives with nothing chosen
  const std::vector<Phase> alts = {phase("a", 2), phase("b", 4, "S", "v"), phase("c", 6, "S", "v")};
  Flight f;
  check_all(f, alts, 0);
  // With nothing chosen the first alternative stands for its group, so the total is 2 + 4 = 6.
  // After the tick on C it becomes 2 + 6 = 8, and the checked count is 2 + 1 = 3.
  EXPECT_EQ(summary(alts, f), (ChecklistSummary{"Phase b", 1, 2, 2, 6, true, false}));
  // a tick on C chooses it
  f.toggle(alts, 2, 0);
  const auto s = summary(alts, f);
  EXPECT_EQ(s.phase_name, "Phase c");
  EXPECT_EQ(s.total, 8u);
  EXPECT_EQ(s.checked, 3u);

  // a last phase without items never completes the flight
  const std::vector<Phase> empty_last = {phase("a", 1), phase("z", 0)};
  Flight g;
  check_all(g, empty_last, 0);
  // All existing items are ticked, so checked equals total, yet the flight is not complete.
  // Completion therefore cannot be worked out from those two counts.
  const auto t = summary(empty_last, g);
  EXPECT_FALSE(t.complete);
  EXPECT_EQ(t.group_index, 1u);
  EXPECT_EQ(t.checked, t.total);
}

TEST(IndexSections, OwnAircraftWithProgressFirst) {
  library::LibraryState library;
  for (const char* slug : {"a", "b", "c", "d", "x"})
    library.products.push_back(product_with(slug, {checklist(slug, {phase("p", 2), phase("q", 1)})}));
  library.set_owned(std::set<std::string>{"a", "b", "c", "d"});
  Checklists state;
  const auto& phases_b = phases_of(library.products[1].checklists[0]);
  // One tick of three makes b started but unfinished, while d is ticked completely below. Both
  // move ahead of the untouched a and c, and within the two halves the library's order is kept,
  // giving "bdac".
  state.progress.flight_mut("b").toggle(phases_b, 0, 0);
  const auto& phases_d = phases_of(library.products[3].checklists[0]);
  check_all(state.progress.flight_mut("d"), phases_d, 0);
  check_all(state.progress.flight_mut("d"), phases_d, 1);

  const auto sections = index_sections(state, library);
  std::string order;
  for (const auto& e : sections.own) order += e.checklist->key;
  EXPECT_EQ(order, "bdac");
  ASSERT_EQ(sections.others.size(), 1u);
  EXPECT_EQ(sections.others[0].checklist->key, "x");

  // before the account answers, nothing is the user's own
  library.set_owned(std::nullopt);
  EXPECT_TRUE(index_sections(state, library).own.empty());
}

// The page needs an open checklist that exists among the products. The compact view also needs a
// phase index within that checklist, so it stays empty in the overview, where the page still
// shows.
TEST(Views, NothingToShowWithoutAShownPhase) {
  const std::vector<product::Product> products = {product_with("a", {checklist("a", {phase("p", 2)})})};
  const Palette palette = Palette::dark_table();
  Checklists state;
  EXPECT_FALSE(page_view(state, products, palette, 900).has_value());
  EXPECT_FALSE(mini_view(state, products, palette).has_value());
  state.open("a");
  EXPECT_TRUE(page_view(state, products, palette, 900).has_value());
  EXPECT_FALSE(mini_view(state, products, palette).has_value());  // the overview has no phase shown
  state.phase = 0;
  EXPECT_TRUE(mini_view(state, products, palette).has_value());
  state.phase = 1;  // past the last phase: the page falls back to the overview
  EXPECT_TRUE(page_view(state, products, palette, 900).has_value());
  EXPECT_FALSE(mini_view(state, products, palette).has_value());
  state.open("gone");
  EXPECT_FALSE(page_view(state, products, palette, 900).has_value());
}

// Searches depth first and returns the first match, or null when there is none. The pointer leads
// into the given tree, so that tree must outlive its use.
const ui::ScrollableWidget* scrollable_named(const ui::Widget& w, std::string_view id) {
  if (const auto* s = dynamic_cast<const ui::ScrollableWidget*>(&w); s && s->id == id) return s;
  for (const auto& child : w.children())
    if (child.widget())
      if (const auto* found = scrollable_named(*child.widget(), id)) return found;
  return nullptr;
}

// The phase's item list draws one flat scroller in the muted colour at 0.35,
// whether the bar is idle, hovered or dragged.
TEST(PhaseView, TheItemListHasAFlatScroller) {
  Phase only{"p", "Only phase", "", std::nullopt, {{"one", "SET", ""}, {"two", "SET", ""}}};
  const product::Product aircraft = product_with("k", {checklist("k", {only})});
  const Checklists state;
  const Flight flight;
  const view::Open open{aircraft, aircraft.checklists[0], flight, aircraft.color};
  const Palette& p = Palette::dark_table();
  // Kept in a variable because the scrollable found below belongs to this element's tree.
  const auto element = view::phase_view(state, open, p, 0);
  const ui::ScrollableWidget* list = scrollable_named(*element.widget(), "checklist-items");
  // The style is an optional callback. Checking it here keeps the loop from calling an empty one.
  ASSERT_TRUE(list && list->style);
  const ui::Color expected = p[5].scale_alpha(0.35f);
  using K = ui::ScrollableStatus::Kind;
  for (K kind : {K::Active, K::Hovered, K::Dragged}) {
    const ui::ScrollableStyle st = list->style(ui::Theme::light(), {kind, true, false});
    // A background that is not a plain colour gives null here, so a gradient would fail the test
    // as not flat.
    const auto* colour = std::get_if<ui::Color>(&st.vertical_rail.scroller.background);
    ASSERT_TRUE(colour) << static_cast<int>(kind);
    EXPECT_EQ(*colour, expected) << static_cast<int>(kind);
    EXPECT_FLOAT_EQ(st.vertical_rail.scroller.border.radius.top_left, 4) << static_cast<int>(kind);
  }
}

}  // namespace
