// What the scene draws for the state of a run at real airports: the board's
// layers, the aircraft's callouts, the hover hints of a selected aircraft,
// and the stack counts, closure badges and runway marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tower/game/tower.h"
#include "tower/scene/draw_kit.h"
#include "tower/scene/scene.h"

namespace tower {
namespace {

namespace op = ui::canvas::op;
// The view and the frame are both made at this size, and drawn() compares fill bounds with it, so
// a fill counts as covering the whole view only while the three agree.
constexpr float kW = 1400, kH = 900;

// Gets to a running game by messages alone, Open before StartRun. What a case needs beyond that is
// then written straight into t.game or sent as a further message.
Tower running(std::string_view icao) {
  Tower t = Tower::create(true);
  t.update(msg::Open{});
  t.update(msg::StartRun{icao});
  return t;
}

// A summary of one layer: the texts in the order they were drawn, copied so that they outlive the
// geometry, and two counts that stand in for shapes too many to name.
struct Drawn {
  std::vector<std::string> texts;
  std::size_t commands = 0;
  std::size_t fills_of_full_view = 0;  // rectangles over the whole view: fog, veils

  // The whole text must match. That lets a test tell "9" from "09", and a helipad's "H" from a
  // callout that merely contains the letter.
  bool has(const std::string& t) const { return std::find(texts.begin(), texts.end(), t) != texts.end(); }
  bool has_part(const std::string& p) const {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find(p) != std::string::npos; });
  }
};

// Draws one layer of the Tower as it stands. The selection, the hover and the clock are copied
// into the view by hand after make_view, so a field that a test writes on the Tower shows in the
// next call without an update in between.
Drawn drawn(const Tower& t, scene::Layer layer, bool dark = false) {
  scene::View v = scene::make_view(*t.game, kW, kH, false);
  v.palette = &scene::ScenePalette::of(dark);
  v.selected = t.selected;
  v.hover = t.hover;
  v.clock = t.clock;
  ui::canvas::Frame frame({kW, kH});
  scene::draw(v, frame, layer);
  Drawn d;
  // into_geometry takes the frame by move, so the frame is spent here. The geometry gets a name
  // because the loop below reads commands that belong to it.
  const auto geometry = std::move(frame).into_geometry();
  for (const auto& c : geometry.commands()) {
    ++d.commands;
    if (const auto* text = std::get_if<op::FillText>(&c)) d.texts.push_back(text->text.content);
    if (const auto* fill = std::get_if<op::FillPath>(&c)) {
      const ui::Rect b = fill->path.bounds();
      // Inequalities rather than equality: a veil that spills over the edges of the view counts as
      // well as one that fits it exactly.
      if (b.x <= 0 && b.y <= 0 && b.width >= kW && b.height >= kH) ++d.fills_of_full_view;
    }
  }
  return d;
}

// Returns the id and not a reference, so the caller can spawn more aircraft and still find this
// one. The new arrival is read from the end of the list, so nothing may be added between the
// message and that read.
std::uint32_t spawn(Tower& t, const char* kind) {
  t.update(msg::SpawnArrival{kind});
  return t.game->aircraft.back().id;
}

// Writes the selection directly, so no message handling runs. Hovering a half goes through update
// instead, which takes the half by its name.
void select(Tower& t, std::uint32_t id) { t.selected = id; }

void hover_half(Tower& t, const char* half) { t.update(msg::HoverHalf{half}); }

// Each case gets a fresh run at its own airport, changes it, and then has the Labels layer drawn
// once. Runs are not shared, so a closure or an upgrade set by one case cannot leak into the next.
TEST(TowerSceneLabels, CalloutsAndHoverHintsTellTheState) {
  struct Case {
    const char* what;
    const char* icao;
    std::function<void(Tower&)> set;
    // Whole texts that must be drawn.
    std::vector<std::string> shows;
    // Fragments that must occur inside some text, for callouts that end in a number the case does
    // not fix.
    std::vector<std::string> parts;
    // Whole texts that must be absent. A longer text that contains one of them does not count as a
    // match.
    std::vector<std::string> hides;
  };
  const Case cases[] = {
      {"a ready departure",
       "LFKJ",
       [](Tower& t) {
         t.update(msg::PlaceReady{"airliner", "20"});
       },
       {"READY \u00B7 20"},
       {},
       {}},
      {"the ready departure selected",
       "LFKJ",
       [](Tower& t) {
         t.update(msg::PlaceReady{"airliner", "20"});
         // Selecting comes after placing, since the message carries no id and needs a ready
         // departure to be there.
         t.update(msg::SelectReady{});
       },
       {"CLEAR FOR TAKEOFF"},
       {},
       {"READY \u00B7 20"}},
      {"an arrival low on fuel",
       "KBOS",
       [](Tower& t) {
         const auto id = spawn(t, "merrow");
         // Fuel is a fraction of a full tank: 0.2 is shown as 20 %. It is set by hand so that the
         // case does not depend on the fuel an arrival spawns with.
         t.game->find(id)->fuel = 0.2f;
       },
       {},
       {"FUEL "},
       {}},
      {"the arrival low on fuel selected",
       "KBOS",
       [](Tower& t) {
         const auto id = spawn(t, "merrow");
         t.game->find(id)->fuel = 0.2f;
         select(t, id);
       },
       {},
       {"MERROW \u00B7 FUEL "},
       {}},
      {"a vantor never runs short",
       "KBOS",
       [](Tower& t) {
         const auto id = spawn(t, "vantor");
         // Half of what gives the merrow its FUEL callout above, so a rule that looked at the
         // fraction alone would warn here too.
         t.game->find(id)->fuel = 0.1f;
       },
       {},
       {},
       {"FUEL \u221E"}},
      {"a VIP flight",
       "KDCA",
       [](Tower& t) {
         const auto id = spawn(t, "bizjet");
         t.game->find(id)->vip = true;
       },
       {},
       {"VIP \u00B7 "},
       {}},
      {"the VIP flight selected",
       "KDCA",
       [](Tower& t) {
         const auto id = spawn(t, "bizjet");
         t.game->find(id)->vip = true;
         select(t, id);
       },
       {},
       {"VIP BIZJET \u00B7 "},
       {}},
      {"an airliner over the water lane",
       "LXGB",
       [](Tower& t) {
         select(t, spawn(t, "airliner"));
         // The last half in LXGB's list belongs to the water lane, which an airliner cannot use.
         t.hover = Hit::half(t.game->halves.size() - 1);
       },
       {},
       {" \u00B7 NOT FOR THIS AIRCRAFT"},
       {}},
      {"a half whose runway is closed",
       "KBOS",
       [](Tower& t) {
         select(t, spawn(t, "airliner"));
         hover_half(t, "33L");
         const auto h = t.game->half_named("33L");
         // Closing is kept per runway, not per half, so the half is first resolved to its runway.
         // A time 30 s ahead of the clock keeps it closed while the layer is drawn.
         t.game->runways[t.game->halves[*h].runway].closed_until = t.game->clock + 30;
       },
       {"33L \u00B7 CLOSED"},
       {},
       {}},
      {"an ILS runway hovered",
       "KBOS",
       [](Tower& t) {
         select(t, spawn(t, "airliner"));
         // Upgrade 4 is the ILS and 3 the crosswind kit, as the suffix test and the Board test
         // below show by their texts.
         t.update(msg::ApplyUpgrade{"33L", 4});
         t.update(msg::ApplyUpgrade{"33L", 3});
         hover_half(t, "33L");
       },
       {},
       {"33L \u00B7 "},
       {}},
      {"a stack hovered with room",
       "KBOS",
       [](Tower& t) {
         select(t, spawn(t, "airliner"));
         // A spawned arrival already holds in a stack. Making it fly frees it, so that the pointer
         // over stack 1 offers a place to join instead of reporting the one it has.
         t.game->find(*t.selected)->state = sim::Flying{};
         t.hover = Hit::stack(1);
       },
       {"HOLD HERE"},
       {},
       {"HOLD FULL"}},
      {"the stack it already holds in",
       "KBOS",
       [](Tower& t) {
         const auto id = spawn(t, "airliner");
         select(t, id);
         // std::get throws unless the state is Holding, so this line relies on a spawned airliner
         // going straight into a stack.
         t.hover = Hit::stack(std::get<sim::Holding>(t.game->find(id)->state).stack);
       },
       {"ALREADY HOLDING HERE"},
       {},
       {}},
      {"a helipad hovered by a helicopter",
       "LFKJ",
       [](Tower& t) {
         select(t, spawn(t, "brakka"));
         // Pads are indexed from 0 and labelled from 1, hence H1 for pad 0.
         t.hover = Hit::pad(0);
       },
       {"H1 \u00B7 CLEAR TO LAND"},
       {},
       {}},
  };
  for (const auto& c : cases) {
    Tower t = running(c.icao);
    ASSERT_TRUE(t.game) << c.what;
    c.set(t);
    const Drawn d = drawn(t, scene::Layer::Labels);
    for (const auto& text : c.shows) EXPECT_TRUE(d.has(text)) << c.what << ": " << text;
    for (const auto& p : c.parts) EXPECT_TRUE(d.has_part(p)) << c.what << ": " << p;
    for (const auto& text : c.hides) EXPECT_FALSE(d.has(text)) << c.what << ": " << text;
  }
}

// An ILS with a crosswind kit names both in the hint's suffixes.
TEST(TowerSceneLabels, AHalfHintCarriesItsRunwaysUpgrades) {
  Tower t = running("KBOS");
  select(t, spawn(t, "airliner"));
  t.update(msg::ApplyUpgrade{"33L", 4});
  t.update(msg::ApplyUpgrade{"33L", 3});
  hover_half(t, "33L");
  const Drawn d = drawn(t, scene::Layer::Labels);
  // rfind with position 0 is a starts-with test. It picks the hint by its half name and leaves the
  // wind part and the order of the suffixes open.
  const auto it =
      std::find_if(d.texts.begin(), d.texts.end(), [](const std::string& s) { return s.rfind("33L", 0) == 0; });
  ASSERT_NE(it, d.texts.end());
  EXPECT_NE(it->find(" \u00B7 ILS"), std::string::npos) << *it;
  EXPECT_NE(it->find(" \u00B7 XW KIT +8"), std::string::npos) << *it;
}

TEST(TowerSceneBoard, StackCountsClosureBadgesAndMarks) {
  Tower t = running("KBOS");
  for (int i = 0; i < 3; ++i) spawn(t, "merrow");
  const std::uint32_t id = spawn(t, "merrow");
  // KBOS has two stacks here, numbered 0 and 1, so 1 - own names the other one whichever the
  // merrow joined.
  const std::uint64_t own = std::get<sim::Holding>(t.game->find(id)->state).stack, other = 1 - own;
  // Builds the expected label from the sim at the moment of the call, such as "2/4" for two
  // aircraft and a capacity of four. The capacity includes extra_holding, so the label stays right
  // when that is raised.
  const auto count = [&](std::uint64_t stack) {
    return std::to_string(t.game->stack_occupancy(stack)) + "/" +
           std::to_string(t.game->data().game.stacks[stack].cap + t.game->extra_holding);
  };
  EXPECT_FALSE(drawn(t, scene::Layer::Overlay).has(count(other))) << "no counts without a selection";
  select(t, id);
  Drawn d = drawn(t, scene::Layer::Overlay);
  EXPECT_TRUE(d.has(count(other))) << "the stack it may join";
  // Its own stack is not one it can join, so its count appears only once the pointer is over it.
  // The other stack's count must stay beside it.
  t.hover = Hit::stack(own);
  d = drawn(t, scene::Layer::Overlay);
  EXPECT_TRUE(d.has(count(own)) && d.has(count(other))) << "the hovered stack it holds in, too";

  EXPECT_FALSE(drawn(t, scene::Layer::Board).has("ILS"));
  t.update(msg::ApplyUpgrade{"33L", 4});
  EXPECT_TRUE(drawn(t, scene::Layer::Board).has("ILS"));
  const auto h = t.game->half_named("33L");
  // 9.2 s left must read "10s": the badge rounds up, while rounding down or to the nearest would
  // give 9.
  t.game->runways[t.game->halves[*h].runway].closed_until = t.game->clock + 9.2f;
  EXPECT_TRUE(drawn(t, scene::Layer::Overlay).has("10s")) << "the closure badge counts down";
  const Drawn board = drawn(t, scene::Layer::Board);
  // An equality of two booleans: the letter must be there when the airport has helipads and
  // missing when it has none.
  EXPECT_EQ(board.has("H"), !t.game->helipads.empty());
}

// Paved halves carry their designators without leading zeros; the water
// lane and the bush strip carry none.
TEST(TowerSceneBoard, DesignatorsOnPavedRunwaysOnly) {
  // LXGB has both cases in one run: the halves named 09 and 27 on a paved runway, and the water
  // lane.
  Tower t = running("LXGB");
  const Drawn d = drawn(t, scene::Layer::Board);
  EXPECT_TRUE(d.has("9"));
  EXPECT_TRUE(d.has("27"));
  EXPECT_FALSE(d.has("09"));
  for (const auto& h : t.game->halves)
    if (!t.game->is_paved(h.runway)) {
      EXPECT_FALSE(d.has(h.name)) << h.name;
    }
}

// The generic kinds' silhouettes: each shape filled and outlined in turn,
// from the last shape to the first, so a later shape covers the outline of
// the one under it.
TEST(TowerSceneSilhouettes, ShapesAreFilledAndOutlinedOneByOneFromTheLast) {
  // The colour of the generic kinds' bodies. It is compared with == below, so these literals must
  // be the very values the scene uses.
  const ui::Color generic = ui::Color::rgb(0.87451f, 0.866667f, 0.839216f);
  for (const char* kind : {"airliner", "bizjet", "regional", "military"}) {
    Tower t = running("KJFK");
    sim::Aircraft& a = *t.game->find(spawn(t, kind));
    // With no heading and no crab the body is drawn unturned. Bounding boxes change with rotation,
    // so only then can the widths be compared with those of the plain shapes below.
    a.heading = 0;
    a.crab = 0;
    scene::View v = scene::make_view(*t.game, kW, kH, false);
    v.palette = &scene::ScenePalette::of(false);
    ui::canvas::Frame frame({kW, kH});
    // The silhouette is drawn on its own and not through a layer, so the board, the rings and the
    // callouts add no commands.
    scene::draw_silhouette(v, frame, a);
    const auto geometry = std::move(frame).into_geometry();
    std::vector<float> widths;
    std::string order;  // f for a body fill, s for an outline of width 1.4
    for (const auto& c : geometry.commands()) {
      if (const auto* fill = std::get_if<op::FillPath>(&c)) {
        const auto* colour = std::get_if<ui::Color>(&fill->fill.style);
        if (colour && colour->r == generic.r && colour->g == generic.g && colour->b == generic.b) {
          widths.push_back(fill->path.bounds().width);
          order += 'f';
        }
      }
      if (const auto* st = std::get_if<op::StrokePath>(&c); st && st->stroke.width == 1.4f) order += 's';
    }
    const auto shapes = scene::aircraft_outline(scene::outline_of(a.kind));
    ASSERT_EQ(widths.size(), shapes.size()) << kind;
    std::string expected;
    // Three shapes give "fsfsfs". Filling all of them first and outlining them afterwards would
    // give "fffsss" and fail, although it uses the same commands.
    for (std::size_t i = 0; i < shapes.size(); ++i) expected += "fs";
    EXPECT_EQ(order, expected) << kind;
    std::vector<float> unit;
    for (const auto& shape : shapes) {
      ui::canvas::Path p;
      scene::polyline_path(p, shape, scene::Placement{});
      unit.push_back(p.bounds().width);
    }
    // Dividing by the first drawn width removes the scale, so only proportions are compared. The
    // index runs backwards: with three shapes, k = 1 compares the middle shape with the last one,
    // which was drawn first.
    for (std::size_t k = 0; k < widths.size(); ++k)
      EXPECT_NEAR(widths[k] / widths[0], unit[shapes.size() - 1 - k] / unit.back(), 1e-3f) << kind << " " << k;
  }
}

// Every kind drawn as its silhouette, as the sprite kinds are when their
// pictures fail to load: the shadow, then each shape of the body filled in its
// livery and outlined, then the kind's own pieces (the sea kind's floats, the
// Tallow's glyph), and nothing else; the Brakka's body draws no rotor.
TEST(TowerSceneSilhouettes, EachKindDrawsItsShadowBodyAndOwnPiecesOnly) {
  // S shadow, w maker body (white), f generic body, s body outline, F float,
  // g glyph fill, G glyph outline, x anything else.
  const std::pair<const char*, const char*> kinds[] = {
      {"bush", "Sws"},     {"sea", "SwsFF"},      {"merrow", "Sws"},   {"corvane", "Swswsws"},
      {"tallow", "SwsgG"}, {"vantor", "Sws"},     {"brakka", "Sws"},   {"airliner", "Sfsfsfs"},
      {"regional", "Sfs"}, {"bizjet", "Sfsfsfs"}, {"military", "Sfs"},
  };
  const auto rgb_is = [](const ui::Color& a, ui::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  for (const auto& [kind, expected] : kinds) {
    Tower t = running("KJFK");
    // Every kind starts from the same spawned airliner and is switched afterwards, so the arrival
    // rules for the various kinds play no part. kind_named is dereferenced, so the table may hold
    // only names it knows.
    sim::Aircraft& a = *t.game->find(spawn(t, "airliner"));
    a.kind = *kind_named(kind);
    t.game->clock = 3;  // a turning rotor would stand at some angle
    scene::View v = scene::make_view(*t.game, kW, kH, false);
    v.palette = &scene::ScenePalette::of(false);
    ui::canvas::Frame frame({kW, kH});
    scene::draw_silhouette(v, frame, a);
    const auto geometry = std::move(frame).into_geometry();
    std::string order;
    for (const auto& c : geometry.commands()) {
      if (const auto* fill = std::get_if<op::FillPath>(&c)) {
        const auto* colour = std::get_if<ui::Color>(&fill->fill.style);
        if (!colour)
          order += 'x';
        else if (rgb_is(*colour, v.palette->shadow_tint))
          order += 'S';
        else if (rgb_is(*colour, scene::WHITE))
          order += 'w';
        else if (rgb_is(*colour, ui::Color::rgb(0.87451f, 0.866667f, 0.839216f)))
          order += 'f';
        else if (rgb_is(*colour, ui::Color::rgb8(74, 79, 87)))
          order += 'F';
        else if (rgb_is(*colour, ui::Color::rgb8(228, 226, 220)))
          order += 'g';
        else
          order += 'x';
      } else if (const auto* st = std::get_if<op::StrokePath>(&c)) {
        // Strokes are told apart by width alone, 1.4 for the body and 1.2 for the glyph; their
        // colour is not looked at.
        order += st->stroke.width == 1.4f ? 's' : st->stroke.width == 1.2f ? 'G' : 'x';
      } else {
        // Saving, turning or moving the frame would land here as well, so the expected strings
        // also say that a silhouette is drawn with its points already placed.
        order += 'x';
      }
    }
    EXPECT_EQ(order, expected) << kind;
  }
}

// The strokes of width 3 (rings, arcs) and 3.5 (a low fuel arc) and the "!"
// badge of the Overlay layer.
struct Marks {
  int width3 = 0, width35 = 0;
  bool badge = false;
  bool operator==(const Marks&) const = default;
};

// The selection and the hover are deliberately not copied into the view, so the aircraft are drawn
// with their plain marks whatever the Tower holds.
Marks marks(const Tower& t) {
  scene::View v = scene::make_view(*t.game, kW, kH, false);
  v.palette = &scene::ScenePalette::of(true);
  ui::canvas::Frame frame({kW, kH});
  scene::draw(v, frame, scene::Layer::Overlay);
  const auto geometry = std::move(frame).into_geometry();
  Marks m;
  for (const auto& cmd : geometry.commands()) {
    if (const auto* st = std::get_if<op::StrokePath>(&cmd)) {
      // The comparison adds 0 or 1. Colour is ignored, so a ring and a fuel arc of the same width
      // both count here.
      m.width3 += st->stroke.width == 3;
      m.width35 += st->stroke.width == 3.5f;
    }
    if (const auto* text = std::get_if<op::FillText>(&cmd)) m.badge = m.badge || text->text.content == "!";
  }
  return m;
}

// The ring and fuel arc around an unselected aircraft, by its state and fuel.
TEST(TowerSceneMarks, RingsAndFuelArcsFollowTheStateAndTheFuel) {
  struct Case {
    const char* what;
    std::function<void(Tower&)> set;
    Marks marks;
  };
  // Returns a setter for the table. It captures by value because the kind and the fuel are used
  // only after this call has returned.
  const auto arrival = [](const char* kind, float fuel) {
    return [kind, fuel](Tower& t) { t.game->find(spawn(t, kind))->fuel = fuel; };
  };
  // With enough fuel the ring and the arc are both 3 wide, giving {2, 0}. Below the low mark the
  // arc becomes 3.5 wide and moves to the other count, giving {1, 1}, and the badge joins it.
  const Case cases[] = {
      {"holding, half a tank: ring and arc", arrival("merrow", 0.5f), {2, 0, false}},
      {"holding, low: ring, red arc and badge", arrival("merrow", 0.2f), {1, 1, true}},
      {"a vantor never runs low", arrival("vantor", 0.1f), {2, 0, false}},
      {"ready: ring and timer arc",
       [](Tower& t) {
         t.update(msg::PlaceReady{"tallow", "20"});
       },
       {2, 0, false}},
      {"rolling out: none",
       [](Tower& t) {
         t.game->place_on_runway("20");
         // ASSERT inside a lambda leaves only the lambda; the marks below are still drawn and
         // compared.
         ASSERT_TRUE(std::holds_alternative<sim::Rollout>(t.game->aircraft.back().state));
       },
       {0, 0, false}},
  };
  for (const auto& c : cases) {
    Tower t = running("LFKJ");
    c.set(t);
    const Marks m = marks(t);
    EXPECT_EQ(m.width3, c.marks.width3) << c.what;
    EXPECT_EQ(m.width35, c.marks.width35) << c.what;
    EXPECT_EQ(m.badge, c.marks.badge) << c.what;
  }
}

TEST(TowerSceneBoard, FogAndTheSelectionVeilCoverTheView) {
  Tower t = running("KSFO");
  EXPECT_EQ(drawn(t, scene::Layer::Board).fills_of_full_view, 0u);
  // The event's two times lie 4 s before and 20 s after the clock, so it is in force when the
  // Board is drawn. With these values KSFO gets fog.
  t.game->event = sim::ActiveEvent{std::nullopt, t.game->clock - 4, t.game->clock + 20, 0, 10};
  EXPECT_EQ(drawn(t, scene::Layer::Board).fills_of_full_view, 1u) << "fog";
  // The event stays in place, so the fog can vanish only because the run is over.
  t.game->run_state = sim::Over{false};
  EXPECT_EQ(drawn(t, scene::Layer::Board).fills_of_full_view, 0u) << "no fog over an ended run";
  // The Overlay may hold full-view fills of its own for an ended run. Taking them as the baseline
  // makes the test ask for exactly one more.
  const std::size_t plain = drawn(t, scene::Layer::Overlay).fills_of_full_view;
  select(t, spawn(t, "airliner"));
  EXPECT_EQ(drawn(t, scene::Layer::Overlay).fills_of_full_view, plain + 1) << "the selection veil";
}

// Counts the Board's commands of all types. The airport and the direction stay the same, so growth
// between the three counts comes from the wind's strength; only their order is checked, not the
// numbers.
TEST(TowerSceneBoard, WindStreaksGrowWithTheWind) {
  const auto board_commands = [](float speed) {
    Tower t = running("LXGB");
    t.update(msg::SetWind{90, speed, 0});
    return drawn(t, scene::Layer::Board).commands;
  };
  const std::size_t calm = board_commands(2), light = board_commands(8), strong = board_commands(30);
  EXPECT_LT(calm, light);
  EXPECT_LT(light, strong);
}

}  // namespace
}  // namespace tower
