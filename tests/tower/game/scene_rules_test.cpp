// The rules that choose what the scene draws, read from the drawing
// commands rather than the pixels: the board's streaks, lane, exits and
// marks; the aircraft's routes, chevrons, callouts and hints; the stacks,
// runway bands and aircraft marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "tower/game/tower.h"
#include "tower/scene/draw_kit.h"
#include "tower/scene/scene.h"
#include "tower/sprites/sprites.h"

namespace tower {
namespace {

namespace op = ui::canvas::op;
using scene::AMBER;
using scene::GREEN;
using scene::ORANGE;
using scene::RED;
using scene::WHITE;
// The projection, the frame, the glint culling and the full-view test of the veils all use this
// one size.
constexpr float kW = 1400, kH = 900;

// Alpha is left out, so a faded colour still counts as itself; callers that care test it
// separately. The tolerance is about half of one 8-bit step (1/255), so neighbouring 8-bit shades
// stay distinct while float rounding passes.
bool same_rgb(ui::Color a, ui::Color b) {
  const auto near = [](float x, float y) { return std::abs(x - y) < 1.f / 512; };
  return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
}

// Gives nothing for a paint that is not a plain colour. The predicates below treat that as no
// match instead of failing.
std::optional<ui::Color> colour_of(const ui::canvas::Paint& paint) {
  if (const auto* c = std::get_if<ui::Color>(&paint)) return *c;
  return std::nullopt;
}

// One layer's drawing commands, with the questions the cases ask of them.
struct Drawn {
  // The view that the commands were drawn with. The checks project points and scale lengths
  // through it, so their expected values use the same scale as the drawing.
  scene::View view;
  std::vector<ui::canvas::Command> commands;

  // Gives the matching strokes in the order drawn. The pointers lead into commands, so they hold
  // only while this Drawn lives and its list is left alone.
  std::vector<const op::StrokePath*> strokes(const std::function<bool(const op::StrokePath&)>& pred) const {
    std::vector<const op::StrokePath*> out;
    for (const auto& c : commands)
      if (const auto* s = std::get_if<op::StrokePath>(&c); s && pred(*s)) out.push_back(s);
    return out;
  }
  std::vector<const op::FillPath*> fills(const std::function<bool(const op::FillPath&)>& pred) const {
    std::vector<const op::FillPath*> out;
    for (const auto& c : commands)
      if (const auto* f = std::get_if<op::FillPath>(&c); f && pred(*f)) out.push_back(f);
    return out;
  }
  // Strokes of that colour (red, green and blue) and width.
  std::size_t stroked(ui::Color c, float width) const {
    // Colour without alpha, and width within a thousandth, since widths such as 16 * ui + 8 are
    // computed and may differ in the last bits.
    return strokes([&](const op::StrokePath& s) {
             const auto colour = colour_of(s.stroke.style);
             return colour && same_rgb(*colour, c) && std::abs(s.stroke.width - width) < 1e-3f;
           })
        .size();
  }
  std::size_t filled(ui::Color c) const {
    // Counts fills of any shape in that colour. A caller that needs one shape among several of the
    // same colour uses fills() with a test on the bounds.
    return fills([&](const op::FillPath& f) {
             const auto colour = colour_of(f.fill.style);
             return colour && same_rgb(*colour, c);
           })
        .size();
  }
  const op::FillText* text(const std::string& t) const {
    // The first text with exactly this content, or null, so that it can be used both for presence
    // and for absence.
    for (const auto& c : commands)
      if (const auto* f = std::get_if<op::FillText>(&c); f && f->text.content == t) return f;
    return nullptr;
  }
  const op::FillText* text_starting(const std::string& prefix) const {
    // A starts-with search, for hints whose tail is a computed number: "09 · TAILWIND " is found
    // whatever figure follows.
    for (const auto& c : commands)
      if (const auto* f = std::get_if<op::FillText>(&c); f && f->text.content.rfind(prefix, 0) == 0) return f;
    return nullptr;
  }
};

// Copies the selection, the hover and the clock into the view after make_view. Without that the
// scene would draw as if nothing were selected or hovered, whatever the case had set on the Tower.
Drawn drawn(const Tower& t, scene::Layer layer, bool dark = false) {
  Drawn d;
  d.view = scene::make_view(*t.game, kW, kH, false);
  d.view.palette = &scene::ScenePalette::of(dark);
  d.view.selected = t.selected;
  d.view.hover = t.hover;
  d.view.clock = t.clock;
  ui::canvas::Frame frame({kW, kH});
  scene::draw(d.view, frame, layer);
  d.commands = std::move(frame).into_geometry().commands();
  return d;
}

Tower running(std::string_view icao) {
  Tower t = Tower::create(true);
  t.update(msg::Open{});
  t.update(msg::StartRun{icao});
  return t;
}

// Hands back a reference into the aircraft list, good for setting fields at once. A later spawn
// may move the list's elements, so cases that add another aircraft keep the id and look it up
// again.
sim::Aircraft& spawn(Tower& t, const char* kind) {
  t.update(msg::SpawnArrival{kind});
  return t.game->aircraft.back();
}

// An unknown name fails the test but still returns index 0, so the case runs on with a valid index
// instead of reading an empty optional.
std::uint64_t half(const Tower& t, std::string_view name) {
  const auto h = t.game->half_named(name);
  EXPECT_TRUE(h) << name;
  return h.value_or(0);
}

// Arrivals join the fuller of the stacks with room; fill the first one.
void fill_first_stack(Tower& t) {
  // The plain capacity, without extra_holding. A case that wants room to spare raises
  // extra_holding after the stack has been filled.
  const auto cap = t.game->data().game.stacks[0].cap;
  while (t.game->stack_occupancy(0) < cap) {
    auto& a = spawn(t, "merrow");
    // The spawned merrow may have joined another stack, so it is put into stack 0 by hand. Each
    // pass therefore adds one there, which ends the loop: a capacity of 3 takes three merrows.
    a.state = sim::Holding{0, 0};
  }
}

// The colour of the chip a callout's title sits on: the last fill before it.
std::optional<ui::Color> chip_under(const Drawn& d, const std::string& title) {
  // Follows the drawing order: every fill replaces the remembered colour, and the title stops the
  // search. A title that is not drawn gives nothing, as does one whose last fill is not a plain
  // colour.
  std::optional<ui::Color> chip;
  for (const auto& c : d.commands) {
    if (const auto* f = std::get_if<op::FillPath>(&c)) chip = colour_of(f->fill.style);
    if (const auto* t = std::get_if<op::FillText>(&c); t && t->text.content == title) return chip;
  }
  return std::nullopt;
}

struct Case {
  const char* what;
  const char* icao;
  scene::Layer layer;
  // Prepares the run before the one drawing of the case.
  std::function<void(Tower&)> set;
  // Gets the Tower as it was when drawn, so expected numbers can be worked out from the sim's own
  // state.
  std::function<void(const Tower&, const Drawn&)> check;
};

// Plays each case in a run of its own and draws only the layer it names. SCOPED_TRACE puts the
// case's name on failures inside the lambdas. The ASSERT leaves run() itself, so a game that does
// not start also skips the cases after it.
void run(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tower t = running(c.icao);
    ASSERT_TRUE(t.game);
    c.set(t);
    c.check(t, drawn(t, c.layer));
  }
}

// The turn of the frame the windsock is drawn in, and its sock's length.
struct Sock {
  // The turn is in radians. The length is measured in the turned frame, before the rotation is
  // applied, so it does not depend on the wind's direction.
  float turn = 0, length = 0;
};
// Finds the first orange five-element fill inside a rotation. Other orange fills, such as the
// buoys, are kept out by the two conditions together. Any Restore ends the rotation, so the search
// does not follow nested frames.
std::optional<Sock> windsock(const Drawn& d) {
  float turn = 0;
  bool turned = false;  // inside a rotation not yet restored
  for (const auto& c : d.commands) {
    if (const auto* r = std::get_if<op::Rotate>(&c)) {
      turn = r->radians;
      turned = true;
    }
    if (std::holds_alternative<op::Restore>(c)) turned = false;
    if (const auto* f = std::get_if<op::FillPath>(&c); f && turned) {
      const auto colour = colour_of(f->fill.style);
      if (colour && same_rgb(*colour, ORANGE) && f->path.elements().size() == 5)
        return Sock{turn, f->path.bounds().width};
    }
  }
  return std::nullopt;
}

// The board: streaks by the wind's strength, the lane's buoys, where the
// fast exit leaves the runway, and which runways carry upgrade marks.
TEST(TowerSceneRules, TheBoardDrawsWhatTheRunHolds) {
  const ui::Color streak = scene::ScenePalette::of(false).streak;
  const auto streaks = [streak](float kt, std::size_t n) {
    // A streak is known by its colour, its width of 1.4 and a path of two elements, a move and a
    // line. The count n is exact, so the cases fix the threshold as well as the growth: none at
    // 3.9 kt, 8 at 4 kt and 52 at 30 kt.
    return Case{"wind streaks", "LXGB", scene::Layer::Board,
                [kt](Tower& t) {
                  t.update(msg::SetWind{270, kt, 0});
                },
                [streak, n, kt](const Tower&, const Drawn& d) {
                  EXPECT_EQ(d.strokes([&](const op::StrokePath& s) {
                               const auto c = colour_of(s.stroke.style);
                               return c && same_rgb(*c, streak) && s.stroke.width == 1.4f &&
                                      s.path.elements().size() == 2;
                             }).size(),
                            n)
                      << kt << " kt";
                }};
  };
  // The exit mark starts 16 ui px past the exit point, 30° off the runway.
  const auto exit_at = [](float length_m, float exit_m) {
    // Upgrade 0 gives the runway its fast exit, then the half's length is overwritten to reach
    // each branch of the rule. For 5000 m, 0.35 of the length would be 1750 m, so the 1300 m limit
    // decides; for 3000 m the same share gives 1050 m.
    return Case{"fast exit", "LXGB", scene::Layer::Board,
                [length_m](Tower& t) {
                  t.update(msg::ApplyUpgrade{"09", 0});
                  t.game->halves[half(t, "09")].length_m = length_m;
                },
                [length_m, exit_m](const Tower& t, const Drawn& d) {
                  const auto& h = t.game->halves[half(t, "09")];
                  const auto green = d.strokes([](const op::StrokePath& s) {
                    const auto c = colour_of(s.stroke.style);
                    return c && same_rgb(*c, GREEN) && std::abs(c->a - 0.9f) < 1e-3f && s.stroke.width == 2;
                  });
                  ASSERT_FALSE(green.empty()) << length_m;
                  // The first point of the first green stroke is where the exit mark begins.
                  const ui::Point from = green.front()->path.elements().front().p[0];
                  const ui::Point threshold = scene::project(d.view, h.threshold);
                  // A second point one metre down the runway, also projected. The difference gives
                  // the runway's direction on the screen with the flip of the y axis already in
                  // it.
                  const ui::Point ahead = scene::project(d.view, {h.threshold.x + h.dir.x, h.threshold.y + h.dir.y});
                  const float dx = ahead.x - threshold.x, dy = ahead.y - threshold.y, l = std::hypot(dx, dy);
                  // The dot product with that direction, divided by its length, is the distance
                  // along the runway in pixels. How far the mark stands to the side drops out.
                  const float along = ((from.x - threshold.x) * dx + (from.y - threshold.y) * dy) / l;
                  // 0.866025 is the cosine of 30°: of the 16 ui px between the exit point and the
                  // mark, only that share lies along the runway.
                  EXPECT_NEAR(along, exit_m * d.view.scale + 16 * d.view.ui * 0.866025f, 0.5f) << length_m;
                }};
  };
  // The sock turns to point downwind; its length follows the clamped strength.
  const auto sock = [](float from_deg, float kt, float turn, float length) {
    // The expected turn is the wind's direction plus 90°: 0° gives a quarter turn, which points
    // down because y grows downwards, and 270° gives 360°, which is no turn at all. The length is
    // the strength held between 7.5 and 15, so 2 kt gives 7.5 and 30 kt gives 15.
    return Case{"the windsock", "LXGB", scene::Layer::Board,
                [from_deg, kt](Tower& t) {
                  t.update(msg::SetWind{from_deg, kt, 0});
                },
                [from_deg, kt, turn, length](const Tower&, const Drawn& d) {
                  const auto w = windsock(d);
                  ASSERT_TRUE(w) << from_deg << " " << kt;
                  // remainder brings the difference into the range from -π to π. Turns that differ
                  // by a full circle, such as -90° and 270°, then compare as equal.
                  EXPECT_NEAR(std::remainder(w->turn - turn, 2 * std::numbers::pi_v<float>), 0, 1e-4f) << from_deg;
                  EXPECT_NEAR(w->length, length, 1e-3f) << kt << " kt";
                  // The white band and the mast dot stand with it.
                  EXPECT_EQ(d.fills([](const op::FillPath& f) {
                               const auto b = f.path.bounds();
                               return std::abs(b.width - 3) < 1e-3f && std::abs(b.height - 6.4f) < 1e-3f;
                             }).size(),
                            1u);
                  EXPECT_EQ(d.filled(d.view.palette->board_ink), 1u);
                }};
  };
  const float quarter = std::numbers::pi_v<float> / 2;
  // The glints the board shows, each at its own phase: k-th water point,
  // culled 20 px beyond the canvas.
  const auto glints_as_drawn = [](const Drawn& d) {
    // Gives the opacity of each glint in the order drawn, so the list can be compared item by item
    // with the one worked out from the rule.
    const ui::Color glint = d.view.palette->glint;
    std::vector<float> alphas;
    for (const auto* st : d.strokes([&](const op::StrokePath& s) {
           const auto c = colour_of(s.stroke.style);
           return c && same_rgb(*c, glint) && s.stroke.width == 1.2f;
         }))
      alphas.push_back(colour_of(st->stroke.style)->a);
    return alphas;
  };
  // Works out the same opacities from the water points. The two lists line up only if the scene
  // visits the points in order and skips the same ones as here.
  const auto glints_by_rule = [](const Tower& t, const Drawn& d) {
    std::vector<float> alphas;
    const auto& points = t.game->airport->water_points;
    for (std::size_t k = 0; k < points.size(); ++k) {
      const ui::Point p = scene::project(d.view, points[k]);
      // Skipping a point does not renumber the others: k still counts it. A glint therefore keeps
      // its phase when the view culls its neighbours.
      if (p.x < -20 || p.y < -20 || p.x > kW + 20 || p.y > kH + 20) continue;
      // The modulus of 628 with the division by 100 spreads the phases over about one full turn of
      // 2π: k = 1 starts at 1.31, and k = 5 at 0.27 because 655 wraps. The clock then adds 0.35
      // rad per second.
      const float phase = static_cast<float>((131 * k) % 628) / 100 + 0.35f * d.view.clock;
      // The sum runs from -0.10 to 1 and is cut at 0. A glint at 0 is not drawn at all, so it must
      // not enter the list either. For k = 0 at 7.3 s the phase is 2.555 and the intensity about
      // 0.75.
      const float intensity = std::max(0.f, 0.55f * std::sin(phase) + 0.45f);
      if (intensity > 0) alphas.push_back(d.view.palette->glint.a * intensity);
    }
    return alphas;
  };
  // The green lights of a crosswind kit: two every 9 px along each paved runway that has one.
  const auto kit_lights = [](const Drawn& d) {
    // A light is a green fill 3 px wide. The width keeps it apart from other green fills on the
    // Board.
    return d
        .fills([](const op::FillPath& f) {
          const auto c = colour_of(f.fill.style);
          return c && same_rgb(*c, GREEN) && std::abs(f.path.bounds().width - 3) < 1e-3f;
        })
        .size();
  };
  const auto lights_by_rule = [](const Tower& t, const Drawn& d) {
    std::size_t n = 0;
    for (std::uint64_t r = 0; r < t.game->runways.size(); ++r) {
      // A kit on an unpaved runway adds nothing. The case below gives a kit to every runway at
      // LXGB, water lane included, so this condition is really put to the test.
      if (!t.game->is_paved(r) || !t.game->crosswind_kit[r]) continue;
      const ui::Point a = scene::project(d.view, t.game->runways[r].a),
                      b = scene::project(d.view, t.game->runways[r].b);
      // Lights stand at 0, 9, 18 px and so on, with the start counted, hence the + 1. A runway 100
      // px long has 11 + 1 = 12 places and 24 lights.
      n += 2 * (static_cast<std::size_t>(std::floor(std::hypot(b.x - a.x, b.y - a.y) / 9)) + 1);
    }
    return n;
  };
  // Sets up a runway pick directly: the card waiting, one runway already fitted (that of 33L), and
  // the pointer over a half or nowhere. Card 3 is the crosswind kit.
  const auto pick = [](std::uint8_t pending, const char* hovered) {
    return [pending, hovered](Tower& t) {
      // All flags are cleared before one is set, so the number of eligible runways depends only on
      // this setter and on which runways are paved.
      t.game->crosswind_kit.assign(t.game->runways.size(), false);
      t.game->crosswind_kit[t.game->halves[half(t, "33L")].runway] = true;
      t.game->cards.pending_runway_upgrade = pending;
      if (hovered) t.hover = Hit::half(half(t, hovered));
    };
  };
  // The eligible runways are redrawn white and dark; the hovered one first, in green.
  const auto picked = [](std::size_t eligible, std::size_t green) {
    // The dark body lies over a white stroke 8 px wider, which leaves a white rim of 4 px on each
    // side. The green glow is 16 px wider than the body and so shows 4 px beyond the white.
    return [eligible, green](const Tower&, const Drawn& d) {
      EXPECT_EQ(d.stroked(WHITE, 16 * d.view.ui + 8), eligible);
      EXPECT_EQ(d.stroked(d.view.palette->pad_fill, 16 * d.view.ui), eligible);
      const auto glow = d.strokes([&](const op::StrokePath& s) {
        const auto c = colour_of(s.stroke.style);
        return c && same_rgb(*c, GREEN) && std::abs(c->a - 0.85f) < 1e-3f &&
               std::abs(s.stroke.width - (16 * d.view.ui + 16)) < 1e-3f;
      });
      EXPECT_EQ(glow.size(), green);
      // The veil is recognised by its size. There must be exactly one, since a second one would
      // darken the view twice.
      EXPECT_EQ(d.fills([&](const op::FillPath& f) {
                   const auto b = f.path.bounds();
                   return b.width >= kW && b.height >= kH;
                 }).size(),
                1u)
          << "the veil";
    };
  };
  // The emphasised helipads of a selected helicopter: glow discs (green, or
  // amber when occupied), the hovered pad a quarter larger with a white rim.
  const auto pads = [](bool hover_first, bool occupy_first) {
    return Case{"emphasised helipads", "LFKJ", scene::Layer::Overlay,
                [hover_first, occupy_first](Tower& t) {
                  // The id is taken at once, before the second helicopter is spawned, so the
                  // selection stays on the first.
                  t.selected = spawn(t, "brakka").id;
                  if (hover_first) t.hover = Hit::pad(0);
                  if (occupy_first) {
                    auto& other = spawn(t, "brakka");
                    // It is the other helicopter that stands on pad 0. The selected one would not
                    // make the pad occupied for itself.
                    other.state = sim::OnPad{0, 0};
                  }
                },
                [hover_first, occupy_first](const Tower& t, const Drawn& d) {
                  // The pad's radius is 13 ui px but at least 10 px, so that it can still be hit
                  // in a small view.
                  const float r = std::max(13 * d.view.ui, 10.f), glow_alpha = d.view.palette->pad_glow_alpha;
                  const auto glows = [&](ui::Color c) {
                    return d.fills([&](const op::FillPath& f) {
                      const auto colour = colour_of(f.fill.style);
                      return colour && same_rgb(*colour, c) && std::abs(colour->a - glow_alpha) < 1e-3f;
                    });
                  };
                  const auto green = glows(GREEN), amber = glows(AMBER);
                  // Each helipad must have one glow, in one of the two colours. This also makes
                  // sure that the front() calls below have something to return.
                  ASSERT_EQ(green.size() + amber.size(), t.game->helipads.size());
                  EXPECT_EQ(amber.size(), occupy_first ? 1u : 0u);
                  // Pads are drawn in their own order, so pad 0 is the first of its colour: the
                  // only amber one when occupied, the first green one otherwise.
                  const auto* first = occupy_first ? amber.front() : green.front();
                  const float radius = hover_first ? 1.25f * r : r;
                  // The glow reaches 9 px beyond the pad. At the least radius of 10 the disc is 38
                  // px wide, and 43 px when the hovered pad grows to 12.5.
                  EXPECT_NEAR(first->path.bounds().width, 2 * (radius + 9), 1e-2f);
                  EXPECT_EQ(d.stroked(WHITE, 2.5f), hover_first ? 1u : 0u);
                }};
  };
  run({
      sock(0, 15, quarter, 15),          // from the north: points down the screen
      sock(90, 15, 2 * quarter, 15),     // from the east: points west
      sock(270, 30, 0, 15),              // a gale is no longer than 15 kt
      sock(180, 2, -quarter, 7.5f),      // a calm sock is half as long
      sock(0, 11.25f, quarter, 11.25f),  // in between it grows with the wind
      {"glints, each at its own phase", "LXGB", scene::Layer::Board, [](Tower& t) { t.clock = 7.3f; },
       [&](const Tower& t, const Drawn& d) {
         const auto drawn_alphas = glints_as_drawn(d), rule = glints_by_rule(t, d);
         // Without this, two empty lists would agree and the case would show nothing.
         ASSERT_FALSE(rule.empty());
         ASSERT_EQ(drawn_alphas.size(), rule.size());
         for (std::size_t i = 0; i < rule.size(); ++i) EXPECT_NEAR(drawn_alphas[i], rule[i], 1e-4f) << i;
       }},
      {"crosswind-kit lights on paved runways with a kit", "LXGB", scene::Layer::Board,
       [](Tower& t) { t.game->crosswind_kit.assign(t.game->runways.size(), true); },
       [&](const Tower& t, const Drawn& d) {
         // Some paved runway must have lights by the rule, or the equality below could hold at
         // zero.
         EXPECT_GT(lights_by_rule(t, d), 0u);
         EXPECT_EQ(kit_lights(d), lights_by_rule(t, d));
       }},
      {"no lights without a kit", "LXGB", scene::Layer::Board, [](Tower&) {},
       [&](const Tower&, const Drawn& d) { EXPECT_EQ(kit_lights(d), 0u); }},
      {"the kit's runway pick, the hovered runway in green", "KBOS", scene::Layer::Overlay, pick(3, "27"),
       [picked](const Tower& t, const Drawn& d) {
         // Eligible means paved and without the kit yet. It is counted from the sim, so the case
         // does not rest on how many runways KBOS has.
         std::size_t eligible = 0;
         for (std::uint64_t r = 0; r < t.game->runways.size(); ++r)
           eligible += t.game->is_paved(r) && !t.game->crosswind_kit[r];
         picked(eligible, 1)(t, d);
       }},
      {"the runway that has the kit is neither lit nor offered", "KBOS", scene::Layer::Overlay, pick(3, "33L"),
       [picked](const Tower& t, const Drawn& d) {
         std::size_t eligible = 0;
         for (std::uint64_t r = 0; r < t.game->runways.size(); ++r)
           eligible += t.game->is_paved(r) && !t.game->crosswind_kit[r];
         // The pointer is over 33L, whose runway has the kit. The others stay lit while no green
         // glow appears, since this one cannot be picked.
         picked(eligible, 0)(t, d);
       }},
      {"another upgrade waiting: the veil only", "KBOS", scene::Layer::Overlay, pick(1, "27"), picked(0, 0)},
      pads(false, false),
      pads(true, false),
      pads(false, true),
      streaks(3.9f, 0),
      streaks(4, 8),
      streaks(30, 52),
      {"the water lane's buoys", "LXGB", scene::Layer::Board, [](Tower&) {},
       [](const Tower&, const Drawn& d) {
         // The windsock is orange too, but its sock is at least 7.5 px long, so a width of 6
         // selects the buoys alone.
         EXPECT_EQ(d.fills([](const op::FillPath& f) {
                      const auto c = colour_of(f.fill.style);
                      const auto b = f.path.bounds();
                      return c && same_rgb(*c, ORANGE) && std::abs(b.width - 6) < 0.01f;
                    }).size(),
                   8u);
       }},
      exit_at(1000, 600),   // shorter than 1 167 m: at 0.6 of the half
      exit_at(3000, 1050),  // 0.35 of the half
      exit_at(5000, 1300),  // no further than 1 300 m
      {"marks on paved runways only", "LXGB", scene::Layer::Board,
       [](Tower& t) {
         // The flags are set for every runway, the water lane included. Its lack of marks then
         // comes from its not being paved and not from a missing upgrade.
         auto& s = *t.game;
         s.fast_exit.assign(s.runways.size(), true);
         s.ils.assign(s.runways.size(), true);
       },
       [](const Tower& t, const Drawn& d) {
         std::size_t paved_halves = 0;
         for (const auto& h : t.game->halves) paved_halves += t.game->is_paved(h.runway);
         // If every half were paved, the counts below would hold even for a scene that ignored the
         // surface.
         ASSERT_LT(paved_halves, t.game->halves.size()) << "LXGB has its water lane";
         std::size_t ils = 0;
         for (const auto& c : d.commands)
           if (const auto* f = std::get_if<op::FillText>(&c)) ils += f->text.content == "ILS";
         // Both marks are drawn once for each half, not once for each runway, so a paved runway
         // with two halves shows two of each.
         EXPECT_EQ(ils, paved_halves);
         EXPECT_EQ(d.strokes([](const op::StrokePath& s) {
                      const auto c = colour_of(s.stroke.style);
                      return c && same_rgb(*c, GREEN) && std::abs(c->a - 0.9f) < 1e-3f && s.stroke.width == 2;
                    }).size(),
                   paved_halves);
       }},
  });
}

// The aircraft: routes, verdict chevrons, callouts and the hints over the
// half under the pointer.
TEST(TowerSceneRules, AircraftRoutesChevronsAndHintsFollowTheirState) {
  // A route is recognised by white at 0.85 and a width of 2. Other white strokes in these layers
  // differ in opacity or width.
  const auto route = [](const Drawn& d) {
    return d.strokes([](const op::StrokePath& s) {
      const auto c = colour_of(s.stroke.style);
      return c && same_rgb(*c, WHITE) && s.stroke.width == 2 && std::abs(c->a - 0.85f) < 1e-3f;
    });
  };
  // Clears an airliner to land on 31R and places it along its path. The parameter is the share of
  // the final stretch still ahead: 0.5 is halfway down it and 0 is its end. A negative value
  // leaves the aircraft where the clearance put it.
  const auto cleared = [](float left_of_final) {
    return [left_of_final](Tower& t) {
      auto& a = spawn(t, "airliner");
      t.update(msg::Advance{1});
      // The clearance has to be accepted first: the line after it reads the state as Flying, and
      // std::get throws on any other.
      ASSERT_TRUE(t.game->clear_to_land(a.id, half(t, "31R")));
      auto& f = std::get<sim::Flying>(t.game->find(a.id)->state);
      // cum.back() is the path's whole length. With a path of 20 000 and a final of 6 000, a share
      // of 0.5 sets flown to 17 000.
      if (left_of_final >= 0) f.flown = f.cum.back() - f.final_len * left_of_final;
    };
  };
  // Selects a merrow, lets the case change wind, weather or runway, and only then moves the
  // pointer over the half. The hint is thus drawn for the changed conditions.
  const auto hint = [](const char* half_name, std::function<void(Tower&)> more) {
    return [half_name, more](Tower& t) {
      t.selected = spawn(t, "merrow").id;
      more(t);
      t.update(msg::HoverHalf{half_name});
    };
  };
  const auto shows = [](std::string text) {
    // Tests the start of a text only, so the wind figures and suffixes after it are free.
    return [text](const Tower&, const Drawn& d) { EXPECT_TRUE(d.text_starting(text)) << text; };
  };
  // A callout: its title, its second line when it has one, and its chip's
  // colour (the plain chip when none is given).
  const auto callout = [](std::string title, std::optional<std::string> detail, std::optional<ui::Color> colour) {
    return [title, detail, colour](const Tower&, const Drawn& d) {
      EXPECT_TRUE(d.text(title)) << title;
      if (detail) {
        EXPECT_TRUE(d.text(*detail)) << *detail;
      }
      // Looking up the chip again by its title ties the colour to this very callout, not just to
      // some chip in the layer.
      const auto chip = chip_under(d, title);
      ASSERT_TRUE(chip) << title;
      // The plain chip's colour comes from the palette the layer was drawn with, so callers do not
      // name it.
      EXPECT_TRUE(same_rgb(*chip, colour.value_or(d.view.palette->chip))) << title;
    };
  };
  const auto hidden = [](std::string text) {
    // The whole text must be missing. A longer callout with the same words inside would not make
    // this fail.
    return [text](const Tower&, const Drawn& d) { EXPECT_FALSE(d.text(text)) << text; };
  };
  // This aircraft is neither hovered nor selected, which makes it the plain counterpart of the two
  // setters below.
  const auto holding = [](const char* kind, float fuel) {
    return [kind, fuel](Tower& t) { spawn(t, kind).fuel = fuel; };
  };
  const auto hovered = [](const char* kind, float fuel) {
    // The pointer is set on the aircraft by its id, without a message. The fuel is fixed so that
    // the callout's percentage is known: 0.5 gives "50 %".
    return [kind, fuel](Tower& t) {
      auto& a = spawn(t, kind);
      a.fuel = fuel;
      t.hover = Hit::aircraft(a.id);
    };
  };
  const auto selected = [](const char* kind, float fuel, bool vip = false) {
    return [kind, fuel, vip](Tower& t) {
      auto& a = spawn(t, kind);
      a.fuel = fuel;
      a.vip = vip;
      t.selected = a.id;
    };
  };
  // Places an airliner ready on 20, then applies the chosen conditions. The hover reads the last
  // aircraft in the list, so it must follow the placing with no spawn between them. Closing the
  // runway comes last, after the departure has been placed on it and selected.
  const auto ready = [](bool hover, bool select, bool closed) {
    return [hover, select, closed](Tower& t) {
      t.update(msg::PlaceReady{"airliner", "20"});
      if (hover) t.hover = Hit::aircraft(t.game->aircraft.back().id);
      if (select) t.update(msg::SelectReady{});
      if (closed) t.game->runways[t.game->halves[half(t, "20")].runway].closed_until = t.game->clock + 30;
    };
  };
  // The body colour of kinds without a maker's livery. The VIP cases use it to show that gold
  // replaces this colour instead of being painted over it.
  const ui::Color generic = ui::Color::rgb(0.87451f, 0.866667f, 0.839216f);
  // The strokes around an outline: ink 8 and white 4.5 when selected, white 3 when hovered.
  const auto outlined = [](std::size_t ink8, std::size_t white45, std::size_t white3) {
    // Takes all three counts, so a case also says which strokes must be missing. A hovered
    // outline, for instance, must have neither of the selected ones.
    return [ink8, white45, white3](const Tower&, const Drawn& d) {
      EXPECT_EQ(d.stroked(scene::INK, 8), ink8);
      EXPECT_EQ(d.stroked(WHITE, 4.5f), white45);
      EXPECT_EQ(d.stroked(WHITE, 3), white3);
    };
  };
  run({
      {"a route far from the runway is dashed", "KJFK", scene::Layer::Board, cleared(-1),
       [&](const Tower&, const Drawn& d) {
         const auto r = route(d);
         ASSERT_EQ(r.size(), 1u);
         // An aircraft just cleared still has its whole path ahead, and a dash pattern marks a
         // route that is not yet on its final stretch.
         EXPECT_FALSE(r[0]->stroke.dash.segments.empty());
       }},
      {"a route on its final stretch is solid", "KJFK", scene::Layer::Board, cleared(0.5f),
       [&](const Tower&, const Drawn& d) {
         const auto r = route(d);
         ASSERT_EQ(r.size(), 1u);
         EXPECT_TRUE(r[0]->stroke.dash.segments.empty());
       }},
      {"no route once no point is left", "KJFK", scene::Layer::Board,
       [&](Tower& t) {
         // Calls the setter built above to bring the aircraft to the end of its path; the lines
         // below push it one unit further.
         cleared(0)(t);
         auto& f = std::get<sim::Flying>(t.game->aircraft.back().state);
         // Past the end of the path there are no points left to join, and not even a stub of the
         // route may remain.
         f.flown = f.cum.back() + 1;
       },
       [&](const Tower&, const Drawn& d) { EXPECT_TRUE(route(d).empty()); }},
      {"chevrons: one per usable half in its light, the hovered one larger", "LXGB", scene::Layer::Overlay,
       [](Tower& t) {
         t.selected = spawn(t, "airliner").id;
         // Hovering through the message resolves the name, so the enlarged chevron can be traced
         // to 09 without knowing its index.
         t.update(msg::HoverHalf{"09"});
       },
       [](const Tower& t, const Drawn& d) {
         // The light is 0, 1 or 2 for green, amber and red, and 3 for a half the kind cannot use.
         // A light of 3 is left out of the count because such a half gets no chevron.
         std::vector<int> lights(3, 0);
         for (std::uint64_t h = 0; h < t.game->halves.size(); ++h)
           if (const auto l = t.game->runway_fit(sim::AircraftKind::AIRLINER, h).light; l < 3) ++lights[l];
         const ui::Color tones[] = {GREEN, AMBER, RED};
         std::vector<float> sizes;
         for (int l = 0; l < 3; ++l) {
           const auto c = d.fills([&](const op::FillPath& f) {
             const auto colour = colour_of(f.fill.style);
             const auto& e = f.path.elements();
             // Opaque, with five path elements: that picks chevrons and leaves out the translucent
             // glows in the same colours.
             return colour && same_rgb(*colour, tones[l]) && colour->a == 1 && e.size() == 5;
           });
           EXPECT_EQ(static_cast<int>(c.size()), lights[l]) << "light " << l;
           for (const auto* f : c) sizes.push_back(f->path.bounds().width);
         }
         // max_element on an empty list gives its end, which must not be read. Some half at LXGB
         // has to be usable for the airliner.
         ASSERT_FALSE(sizes.empty());
         // A hovered chevron is 1.4 times the usual 18 px, which makes 25.2. Being the largest is
         // not enough: the count after it requires exactly one of that size.
         EXPECT_NEAR(*std::max_element(sizes.begin(), sizes.end()), 18 * 1.4f, 1e-3f) << "the hovered 09";
         EXPECT_EQ(std::count_if(sizes.begin(), sizes.end(), [](float w) { return std::abs(w - 18 * 1.4f) < 1e-3f; }),
                   1);
       }},
      {"a message fades from 3 s and is drawn at half at 3.3 s", "KBOS", scene::Layer::Labels,
       [](Tower& t) {
         auto& a = spawn(t, "merrow");
         // The message is dated 3.3 s back. Between 3 s and 3.6 s it fades in a straight line, so
         // (3.6 - 3.3) / 0.6 leaves an opacity of 0.5.
         a.label = sim::AircraftLabel{"GO AROUND", std::nullopt, sim::kStyleBad, t.game->clock - 3.3f};
       },
       [](const Tower&, const Drawn& d) {
         const auto* text = d.text("GO AROUND");
         ASSERT_TRUE(text);
         EXPECT_NEAR(text->text.color.a, 0.5f, 1e-3f);
       }},
      {"a message is gone at 3.6 s", "KBOS", scene::Layer::Labels,
       [](Tower& t) {
         auto& a = spawn(t, "merrow");
         // The end of the fade: at 3.6 s the text must be missing from the commands, not drawn
         // with an opacity of 0.
         a.label = sim::AircraftLabel{"GO AROUND", std::nullopt, sim::kStyleBad, t.game->clock - 3.6f};
       },
       [](const Tower&, const Drawn& d) { EXPECT_FALSE(d.text("GO AROUND")); }},
      {"a cleared arrival names its half", "KJFK", scene::Layer::Labels, cleared(-1), shows("\u2192 31R")},
      {"a helicopter bound for a pad names it", "LFKJ", scene::Layer::Labels,
       [](Tower& t) {
         const auto id = spawn(t, "brakka").id;
         // Pad 0 is free in a new run, so the order is accepted. The callout is worth checking
         // only if it was.
         ASSERT_TRUE(t.game->send_to_helipad(id, 0));
       },
       shows("\u2192 H1")},
      {"a helicopter waiting for its runway", "LFKJ", scene::Layer::Labels,
       [](Tower& t) {
         auto& a = spawn(t, "brakka");
         // The state is set by hand with its last field true, and that brings the waiting callout.
         // No second aircraft has to be put on the runway for it.
         a.state = sim::ToPad{0, t.game->helipads[0], true};
       },
       shows("RUNWAY IN USE \u00B7 HOLDING")},
      {"tailwind", "LXGB", scene::Layer::Labels,
       hint("09",
            [](Tower& t) {
              // The direction is where the wind comes from. Half 09 heads roughly east, so a wind
              // from 270 comes from behind, one from 90 is in the face and one from 0 blows
              // across.
              t.update(msg::SetWind{270, 10, 0});
            }),
       shows("09 \u00B7 TAILWIND ")},
      {"headwind", "LXGB", scene::Layer::Labels,
       hint("09",
            [](Tower& t) {
              t.update(msg::SetWind{90, 10, 0});
            }),
       shows("09 \u00B7 HEADWIND ")},
      {"crosswind", "LXGB", scene::Layer::Labels,
       hint("09",
            [](Tower& t) {
              t.update(msg::SetWind{0, 12, 0});
            }),
       shows("09 \u00B7 CROSSWIND ")},
      {"fog without an ILS", "KSFO", scene::Layer::Labels,
       hint("28L",
            [](Tower& t) {
              // The same form of event as in the wet runway case further down; only the last value
              // differs. With 10 the half is closed to landings without an ILS, with 6 it is
              // slippery.
              t.game->event = sim::ActiveEvent{std::nullopt, t.game->clock - 4, t.game->clock + 20, 0, 10};
            }),
       shows("28L \u00B7 NO VISUAL \u00B7 ILS ONLY")},
      {"too short for a tallow", "LXGB", scene::Layer::Labels,
       [](Tower& t) {
         // A tallow needs far more runway than the merrow of the hint cases, 8 000 ft against 1
         // 500, and 09 is too short for it.
         t.selected = spawn(t, "tallow").id;
         t.update(msg::HoverHalf{"09"});
       },
       shows("09 \u00B7 TOO SHORT")},
      {"usable but shorter than it needs", "KBOS", scene::Layer::Labels,
       hint("33L", [](Tower& t) { t.game->halves[half(t, "33L")].length_ft = 1200; }),
       [](const Tower& t, const Drawn& d) {
         // Asks the sim for the same judgement as the scene. The needed length is read from it and
         // formatted the scene's way, so the expected text follows any change in the rule.
         const auto fit = t.game->runway_fit(sim::AircraftKind::MERROW, half(t, "33L"));
         // The half must still be usable. Otherwise this would repeat the case above, in which the
         // half is refused.
         ASSERT_LT(fit.light, 3);
         EXPECT_TRUE(d.text("33L \u00B7 TOO SHORT \u00B7 NEEDS " + scene::thousands(fit.needed_ft) + " ft"))
             << fit.needed_ft;
       }},
      {"a wet runway is slippery", "KBOS", scene::Layer::Labels,
       hint("33L",
            [](Tower& t) {
              t.game->event = sim::ActiveEvent{std::nullopt, t.game->clock - 4, t.game->clock + 20, 0, 6};
            }),
       [](const Tower&, const Drawn& d) {
         // The wind's part stands between the half's name and the suffix, so the hint is found by
         // its start and then searched for the warning.
         const auto* text = d.text_starting("33L \u00B7 ");
         ASSERT_TRUE(text);
         EXPECT_NE(text->text.content.find(" \u00B7 SLIPPERY"), std::string::npos) << text->text.content;
       }},
      {"a ready departure's chevron lies beyond the far end, in its verdict's tone", "LFKJ", scene::Layer::Overlay,
       [](Tower& t) {
         t.update(msg::PlaceReady{"airliner", "20"});
         t.update(msg::SelectReady{});
       },
       [](const Tower& t, const Drawn& d) {
         const auto& h = t.game->halves[half(t, "20")];
         // The chevron stands past the far end by 26 px turned into metres, but by at least 170 m.
         // At 0.1 px per metre that is 260 m; at 0.2 it would be 130 m, so 170 applies.
         const float m = std::max(26 / d.view.scale, 170.f), along = h.length_m + m;
         const ui::Point at =
             scene::project(d.view, {h.threshold.x + h.dir.x * along, h.threshold.y + h.dir.y * along});
         // The tone comes from the same verdict that words the callout, and its number indexes the
         // colours below in the order green, amber, red.
         const auto tone = scene::takeoff_verdict(*t.game, *t.selected).tone;
         const ui::Color tones[] = {GREEN, AMBER, RED};
         std::vector<ui::Point> places;
         ui::Point moved{};
         for (const auto& c : d.commands) {
           // A chevron is drawn around the origin of a moved frame, so its own path does not say
           // where it stands. The last translation before the fill does, and it is remembered for
           // that.
           if (const auto* tr = std::get_if<op::Translate>(&c)) moved = {tr->by.x, tr->by.y};
           if (const auto* f = std::get_if<op::FillPath>(&c)) {
             const auto colour = colour_of(f->fill.style);
             // Opaque, five elements and 18 px wide: the full-size chevron of a paved runway.
             if (colour && colour->a == 1 && f->path.elements().size() == 5 &&
                 std::abs(f->path.bounds().width - 18) < 1e-3f) {
               EXPECT_TRUE(same_rgb(*colour, tones[static_cast<int>(tone)]));
               places.push_back(moved);
             }
           }
         }
         // A departure leaves by one half, so there is one chevron, not one for each usable half
         // as for an arrival.
         ASSERT_EQ(places.size(), 1u);
         EXPECT_NEAR(places[0].x, at.x, 0.01f);
         EXPECT_NEAR(places[0].y, at.y, 0.01f);
       }},
      {"chevrons off paved runways are smaller", "KEDW", scene::Layer::Overlay,
       [](Tower& t) { t.selected = spawn(t, "bush").id; },
       [](const Tower& t, const Drawn& d) {
         // Counts what ought to be drawn, by surface. Closed runways and halves with a light above
         // 2 are skipped, since neither gets a chevron.
         std::size_t strips = 0, paved = 0;
         for (std::uint64_t h = 0; h < t.game->halves.size(); ++h) {
           if (t.game->runways[t.game->halves[h].runway].closed_until > t.game->clock) continue;
           if (t.game->runway_fit(sim::AircraftKind::BUSH_DUNMORE, h).light > 2) continue;
           (t.game->is_paved(t.game->halves[h].runway) ? paved : strips) += 1;
         }
         // KEDW must offer the bush aircraft at least one unpaved half, or the smaller size would
         // go untested.
         ASSERT_GT(strips, 0u);
         const auto chevrons = [&](float width) {
           return d
               .fills([&](const op::FillPath& f) {
                 const auto c = colour_of(f.fill.style);
                 return c && c->a == 1 && f.path.elements().size() == 5 &&
                        std::abs(f.path.bounds().width - width) < 1e-3f;
               })
               .size();
         };
         // The smaller size is 18 * 0.8 = 14.4 px. Checking both counts shows that the paved
         // halves keep the full size in the same picture.
         EXPECT_EQ(chevrons(18 * 0.8f), strips);
         EXPECT_EQ(chevrons(18), paved);
       }},
      {"a good message on a green chip", "KBOS", scene::Layer::Labels,
       [](Tower& t) {
         // One second old, so well before the fade that begins at 3 s. The detail takes the second
         // line of the callout.
         spawn(t, "merrow").label = sim::AircraftLabel{"BUTTER", "+120", sim::kStyleGood, t.game->clock - 1};
       },
       callout("BUTTER", "+120", GREEN)},
      {"a bad message on a red chip", "KBOS", scene::Layer::Labels,
       [](Tower& t) {
         spawn(t, "merrow").label = sim::AircraftLabel{"GO AROUND", std::nullopt, sim::kStyleBad, t.game->clock - 1};
       },
       callout("GO AROUND", std::nullopt, RED)},
      {"a neutral message on the plain chip", "KBOS", scene::Layer::Labels,
       [](Tower& t) {
         // The ordinary style has no colour of its own, so the chip must be the palette's plain
         // one.
         spawn(t, "merrow").label = sim::AircraftLabel{"HOLDING", std::nullopt, sim::kStyleOrdinary, t.game->clock - 1};
       },
       callout("HOLDING", std::nullopt, std::nullopt)},
      {"a full stack under the pointer: HOLD FULL in red", "KBOS", scene::Layer::Labels,
       [](Tower& t) {
         // The stack is filled before the airliner is spawned, and the airliner is then set to
         // Flying, so it takes no place itself and has no stack of its own.
         fill_first_stack(t);
         t.selected = spawn(t, "airliner").id;
         t.game->find(*t.selected)->state = sim::Flying{};
         t.hover = Hit::stack(0);
       },
       callout("HOLD FULL", std::nullopt, RED)},
      {"a stack with room under the pointer: HOLD HERE on the plain chip", "KBOS", scene::Layer::Labels,
       [](Tower& t) {
         t.selected = spawn(t, "airliner").id;
         // Without this it would hold in a stack from the start, and the pointer might be over the
         // one it already has.
         t.game->find(*t.selected)->state = sim::Flying{};
         t.hover = Hit::stack(0);
       },
       callout("HOLD HERE", std::nullopt, std::nullopt)},
      {"an occupied pad under the pointer", "LFKJ", scene::Layer::Labels,
       [](Tower& t) {
         // The first helicopter takes the pad and the second is selected. Both calls go through
         // the end of the list, so the state must be set before the second spawn.
         spawn(t, "brakka").state = sim::OnPad{0, 0};
         t.selected = spawn(t, "brakka").id;
         t.hover = Hit::pad(0);
       },
       callout("H1 \u00B7 OCCUPIED \u00B7 WAIT ABOVE", std::nullopt, std::nullopt)},
      {"a hovered arrival names its kind and fuel", "KBOS", scene::Layer::Labels, hovered("merrow", 0.5f),
       callout("MERROW \u00B7 50 %", std::nullopt, std::nullopt)},
      {"an arrival not hovered carries no label", "KBOS", scene::Layer::Labels, holding("merrow", 0.5f),
       hidden("MERROW \u00B7 50 %")},
      {"a hovered ready departure names its kind", "LFKJ", scene::Layer::Labels, ready(true, false, false),
       [callout](const Tower& t, const Drawn& d) {
         // The check is built and called in place, because this case has one more thing to ask:
         // the hovered title replaces the short "READY · 20" and does not join it.
         callout("AIRLINER \u00B7 READY \u00B7 20", std::nullopt, GREEN)(t, d);
         EXPECT_FALSE(d.text("READY \u00B7 20"));
       }},
      {"a selected ready departure, clear: its verdict on the plain chip", "LFKJ", scene::Layer::Labels,
       ready(false, true, false), callout("AIRLINER \u00B7 READY \u00B7 20", "CLEAR FOR TAKEOFF", std::nullopt)},
      {"a selected ready departure, blocked: its reason on a red chip", "LFKJ", scene::Layer::Labels,
       ready(false, true, true), callout("AIRLINER \u00B7 READY \u00B7 20", "RUNWAY CLOSED", RED)},
      {"a selected arrival: kind and fuel over its wake and length", "KBOS", scene::Layer::Labels,
       selected("merrow", 0.5f), callout("MERROW \u00B7 50 %", "light \u00B7 1 500 ft", std::nullopt)},
      {"a selected heavy: its length in thousands", "KBOS", scene::Layer::Labels, selected("tallow", 0.5f),
       callout("TALLOW \u00B7 50 %", "heavy \u00B7 8 000 ft", std::nullopt)},
      {"a selected bush aircraft lands on strips", "KEDW", scene::Layer::Labels, selected("bush", 0.5f),
       callout("BUSH DUNMORE \u00B7 50 %", "light \u00B7 any strip, taxiway", std::nullopt)},
      {"a selected seaplane on strips and water", "LXGB", scene::Layer::Labels, selected("sea", 0.5f),
       callout("SEA DUNMORE \u00B7 50 %", "light \u00B7 any strip, water", std::nullopt)},
      {"a selected helicopter on helipads only", "LFKJ", scene::Layer::Labels, selected("brakka", 0.5f),
       callout("BRAKKA \u00B7 50 %", "heavy \u00B7 helipads only", std::nullopt)},
      {"a selected VIP: gold, over its weight and runway line", "KDCA", scene::Layer::Labels,
       selected("bizjet", 0.5f, true),
       [callout](const Tower& t, const Drawn& d) {
         // The title ends in a fuel figure that this case leaves open. It is found by its start,
         // and its full content is then given to the callout check to find the chip.
         const auto* title = d.text_starting("VIP BIZJET \u00B7 ");
         ASSERT_TRUE(title);
         callout(title->text.content, "light \u00B7 3 500 ft", scene::VIP_GOLD)(t, d);
       }},
      {"a selected arrival low on fuel: red, over its weight and runway line", "KBOS", scene::Layer::Labels,
       selected("merrow", 0.2f), callout("MERROW \u00B7 FUEL 20 %", "light \u00B7 1 500 ft", RED)},
      {"a selected outline: ink, then white, around it", "KJFK", scene::Layer::Overlay, selected("airliner", 0.5f),
       [outlined](const Tower& t, const Drawn& d) {
         // One stroke of each for a selected aircraft, and none of the thinner white used for
         // hovering.
         outlined(1, 1, 0)(t, d);
         // Holds indices into the commands in rising order, so the first entry is the stroke that
         // lies underneath.
         std::vector<std::size_t> order;  // the two strokes, in the order drawn
         for (std::size_t i = 0; i < d.commands.size(); ++i) {
           if (const auto* s = std::get_if<op::StrokePath>(&d.commands[i])) {
             const auto c = colour_of(s->stroke.style);
             if (c && ((same_rgb(*c, scene::INK) && s->stroke.width == 8) ||
                       (same_rgb(*c, WHITE) && s->stroke.width == 4.5f)))
               order.push_back(i);
           }
         }
         ASSERT_EQ(order.size(), 2u);
         // The ink must come first. It is 8 px wide under 4.5 px of white and shows 1.75 px on
         // each side; drawn second, it would cover the white.
         EXPECT_TRUE(same_rgb(*colour_of(std::get<op::StrokePath>(d.commands[order[0]]).stroke.style), scene::INK));
       }},
      {"a hovered outline: a thinner white", "KJFK", scene::Layer::Board, hovered("airliner", 0.5f), outlined(0, 0, 1)},
      {"a plain outline: none", "KJFK", scene::Layer::Board, holding("airliner", 0.5f), outlined(0, 0, 0)},
      {"a VIP's outline is gold", "KJFK", scene::Layer::Board, [](Tower& t) { spawn(t, "bizjet").vip = true; },
       [generic](const Tower&, const Drawn& d) {
         // A body is made of several shapes and each is filled once, so the number of gold fills
         // equals the number of shapes. Zero generic fills shows that none was left in the usual
         // colour.
         const auto shapes = scene::aircraft_outline(scene::outline_of(sim::AircraftKind::BIZJET)).size();
         EXPECT_EQ(d.filled(scene::VIP_GOLD), shapes);
         EXPECT_EQ(d.filled(generic), 0u);
       }},
      {"an airline livery otherwise", "KJFK", scene::Layer::Board, holding("bizjet", 0.5f),
       [generic](const Tower&, const Drawn& d) {
         const auto shapes = scene::aircraft_outline(scene::outline_of(sim::AircraftKind::BIZJET)).size();
         // The reverse of the case above: same kind, not a VIP, and the two counts swapped.
         EXPECT_EQ(d.filled(generic), shapes);
         EXPECT_EQ(d.filled(scene::VIP_GOLD), 0u);
       }},
      {"a helicopter bound for a pad draws its dashed route there", "LFKJ", scene::Layer::Board,
       [](Tower& t) {
         const auto id = spawn(t, "brakka").id;
         ASSERT_TRUE(t.game->send_to_helipad(id, 0));
       },
       [&](const Tower& t, const Drawn& d) {
         const auto r = route(d);
         ASSERT_EQ(r.size(), 1u);
         // The dashes differ from those of a stack's outline, so the exact pattern is compared.
         EXPECT_EQ(r[0]->stroke.dash.segments, (std::vector<float>{6, 6}));
         const auto& e = r[0]->path.elements();
         // Two elements, a move and a line: a helicopter flies straight to its pad, with no path
         // of several points.
         ASSERT_EQ(e.size(), 2u);
         const ui::Point pad = scene::project(d.view, t.game->helipads[0]);
         // The line must end at the pad's centre, which is projected with the same view as the
         // drawing.
         EXPECT_NEAR(e.back().p[0].x, pad.x, 0.01f);
         EXPECT_NEAR(e.back().p[0].y, pad.y, 0.01f);
       }},
  });
}

// The holding stacks, the runway bands of a selected aircraft and the marks
// around the aircraft.
TEST(TowerSceneRules, StacksBandsAndMarksFollowTheSelection) {
  // The light palette, which drawn() uses unless told otherwise. The taxiway's colour below is
  // read from it.
  const scene::ScenePalette& light = scene::ScenePalette::of(false);
  // A band is 14 px wider than a runway's body at the same ui scale, so it shows 7 px on each
  // side.
  const auto band_width = [](const Drawn& d) { return 16 * d.view.ui + 14; };
  // The glow bands along the emphasised runways, drawn at the given alpha.
  const auto glow_bands = [band_width](const Drawn& d, float glow) {
    // Bands come in several colours, by verdict, so they are recognised by opacity and width and
    // the colour is left open.
    return d.strokes([&](const op::StrokePath& s) {
      const auto c = colour_of(s.stroke.style);
      return c && std::abs(c->a - glow) < 1e-3f && std::abs(s.stroke.width - band_width(d)) < 1e-3f;
    });
  };
  const auto bands = [glow_bands](const Drawn& d) {
    return glow_bands(d, scene::ScenePalette::of(false).pad_glow_alpha).size();
  };
  // The halves an airliner may use: open and paved; a strip or the water
  // lane, unusable for it, gets no band at all.
  const auto usable_halves = [](const Tower& t) {
    std::size_t n = 0;
    for (std::uint64_t h = 0; h < t.game->halves.size(); ++h) {
      const auto r = t.game->halves[h].runway;
      // A closing time equal to the clock already counts as open, hence <= and not <. A light of 3
      // means that the kind cannot use the half.
      n += t.game->is_paved(r) && t.game->runways[r].closed_until <= t.game->clock &&
           t.game->runway_fit(sim::AircraftKind::AIRLINER, h).light < 3;
    }
    return n;
  };
  const auto fill_stack = fill_first_stack;
  run({
      {"a full stack counts in red", "KBOS", scene::Layer::Board, fill_stack,
       [](const Tower& t, const Drawn& d) {
         const auto cap = std::to_string(t.game->data().game.stacks[0].cap);
         // Full is written as the same number twice, such as "3/3".
         const auto* count = d.text(cap + "/" + cap);
         ASSERT_TRUE(count);
         EXPECT_TRUE(same_rgb(count->text.color, RED));
       }},
      {"after EXTRA HOLDING the same stack has room", "KBOS", scene::Layer::Board,
       [&](Tower& t) {
         fill_stack(t);
         // Raised after the filling, which goes by the plain capacity. The stack keeps its
         // aircraft and gains a place: "3/3" becomes "3/4" and turns from red to white.
         t.game->extra_holding += 1;
       },
       [](const Tower& t, const Drawn& d) {
         const auto cap = t.game->data().game.stacks[0].cap;
         const auto* count = d.text(std::to_string(cap) + "/" + std::to_string(cap + 1));
         ASSERT_TRUE(count);
         EXPECT_TRUE(same_rgb(count->text.color, WHITE));
       }},
      {"a full stack is left out for an arrival that cannot join it", "KBOS", scene::Layer::Overlay,
       [&](Tower& t) {
         // Fill, spawn, then fly: the airliner ends up outside every stack, with stack 0 full
         // before it arrives.
         fill_stack(t);
         t.selected = spawn(t, "airliner").id;
         t.game->find(*t.selected)->state = sim::Flying{};
       },
       [&](const Tower& t, const Drawn& d) {
         const auto cap = std::to_string(t.game->data().game.stacks[0].cap);
         // Neither the count nor the red outline may show while the pointer is elsewhere. The next
         // case adds only the pointer and expects the outline.
         EXPECT_FALSE(d.text(cap + "/" + cap));
         EXPECT_EQ(d.stroked(RED, 2), 0u);
       }},
      {"and dashed red under the pointer", "KBOS", scene::Layer::Overlay,
       [&](Tower& t) {
         fill_stack(t);
         t.selected = spawn(t, "airliner").id;
         t.game->find(*t.selected)->state = sim::Flying{};
         t.hover = Hit::stack(0);
       },
       [](const Tower&, const Drawn& d) {
         const auto red = d.strokes([](const op::StrokePath& s) {
           const auto c = colour_of(s.stroke.style);
           return c && same_rgb(*c, RED) && s.stroke.width == 2;
         });
         // One outline, so the index below is valid and the stack is not ringed twice.
         ASSERT_EQ(red.size(), 1u);
         EXPECT_EQ(red[0]->stroke.dash.segments, (std::vector<float>{7, 6}));
       }},
      {"an arrival gets a band on every open half", "KBOS", scene::Layer::Overlay,
       [](Tower& t) { t.selected = spawn(t, "airliner").id; },
       [&](const Tower& t, const Drawn& d) { EXPECT_EQ(bands(d), usable_halves(t)); }},
      {"a closed runway's halves get none", "KBOS", scene::Layer::Overlay,
       [](Tower& t) {
         t.selected = spawn(t, "airliner").id;
         // Closes both halves of the runway at once, because the time belongs to the runway.
         t.game->runways[t.game->halves[half(t, "33L")].runway].closed_until = t.game->clock + 9;
       },
       [&](const Tower& t, const Drawn& d) {
         EXPECT_EQ(bands(d), usable_halves(t));
         // Makes sure that some halves stay open. Otherwise a scene that dropped all bands on any
         // closure would pass.
         EXPECT_GT(usable_halves(t), 0u);
       }},
      {"a ready departure gets its own half only", "LFKJ", scene::Layer::Overlay,
       [](Tower& t) {
         t.update(msg::PlaceReady{"airliner", "20"});
         t.update(msg::SelectReady{});
         // Needed because the message may leave nothing selected, and then no band at all would be
         // expected.
         ASSERT_TRUE(t.selected);
       },
       [&](const Tower&, const Drawn& d) { EXPECT_EQ(bands(d), 1u); }},
      {"the hovered half's band is outlined", "KBOS", scene::Layer::Overlay,
       [](Tower& t) {
         t.selected = spawn(t, "airliner").id;
         t.update(msg::HoverHalf{"33L"});
       },
       [](const Tower&, const Drawn& d) {
         // The outline is a closed path of five elements around the band. The size condition, over
         // 40 px on its longer side, keeps small white shapes with the same stroke out of the
         // count.
         const auto outlines = d.strokes([](const op::StrokePath& s) {
           const auto c = colour_of(s.stroke.style);
           const auto b = s.path.bounds();
           return c && same_rgb(*c, WHITE) && c->a == 1 && s.stroke.width == 2 && s.path.elements().size() == 5 &&
                  std::max(b.width, b.height) > 40;
         });
         EXPECT_EQ(outlines.size(), 1u);
       }},
      {"the strip shows only for a bush aircraft", "KEDW", scene::Layer::Overlay,
       [](Tower& t) { t.selected = spawn(t, "bush").id; },
       [&](const Tower& t, const Drawn& d) {
         // The strip is recognised by the taxiway's colour and a width of 4.5 ui px. It is drawn
         // once more in the Overlay, so that it shows above the veil.
         EXPECT_EQ(d.stroked(light.taxiway, 4.5f * d.view.ui), 1u);
         (void)t;
       }},
      {"but not for an airliner", "KEDW", scene::Layer::Overlay, [](Tower& t) { t.selected = spawn(t, "airliner").id; },
       [&](const Tower&, const Drawn& d) { EXPECT_EQ(d.stroked(light.taxiway, 4.5f * d.view.ui), 0u); }},
      {"a padlock once committed to the final stretch", "KJFK", scene::Layer::Overlay,
       [](Tower& t) {
         auto& a = spawn(t, "airliner");
         t.update(msg::Advance{1});
         ASSERT_TRUE(t.game->clear_to_land(a.id, half(t, "31R")));
         auto& f = std::get<sim::Flying>(t.game->find(a.id)->state);
         // Half of the final stretch is still ahead, the same place along the path as the solid
         // route in the test above.
         f.flown = f.cum.back() - f.final_len / 2;
       },
       [](const Tower&, const Drawn& d) {
         // The padlock's body is the one fill 12 px wide and 9 px high; its size is all that marks
         // it.
         EXPECT_EQ(d.fills([](const op::FillPath& f) {
                      const auto b = f.path.bounds();
                      return std::abs(b.width - 12) < 1e-3f && std::abs(b.height - 9) < 1e-3f;
                    }).size(),
                   1u);
       }},
      {"no padlock before it", "KJFK", scene::Layer::Overlay,
       [](Tower& t) {
         auto& a = spawn(t, "airliner");
         t.update(msg::Advance{1});
         // The same clearance without moving the aircraft along its path. The two cases differ in
         // that alone, so the padlock can be traced to the final stretch.
         ASSERT_TRUE(t.game->clear_to_land(a.id, half(t, "31R")));
       },
       [](const Tower&, const Drawn& d) {
         EXPECT_TRUE(d.fills([](const op::FillPath& f) {
                        const auto b = f.path.bounds();
                        return std::abs(b.width - 12) < 1e-3f && std::abs(b.height - 9) < 1e-3f;
                      }).empty());
       }},
      {"a joinable stack under the pointer is outlined solid", "KBOS", scene::Layer::Overlay,
       [](Tower& t) {
         t.selected = spawn(t, "airliner").id;
         // Counts down with an unsigned index: the test comes before the decrement, so 0 is still
         // visited and the loop ends without wrapping. The last match wins, which leaves the
         // pointer on the lowest stack it may join.
         for (std::uint64_t i = t.game->data().game.stacks.size(); i-- > 0;)
           if (t.game->can_hold(*t.selected, i)) t.hover = Hit::stack(i);
       },
       [](const Tower& t, const Drawn& d) {
         // If no stack could be joined, the pointer was not moved. This stops the case before it
         // looks for an outline that has no stack to go with.
         ASSERT_EQ(t.hover.kind, Hit::Kind::Stack) << "a stack it may join";
         // Solid means an empty dash pattern. The refused stack is dashed in red, so both the
         // colour and the pattern tell the two apart.
         const auto solid = d.strokes([&](const op::StrokePath& s) {
           const auto c = colour_of(s.stroke.style);
           return c && same_rgb(*c, d.view.palette->board_ink) && s.stroke.width == 3 && s.stroke.dash.segments.empty();
         });
         EXPECT_EQ(solid.size(), 1u);
       }},
      {"an arrival's bands reach half the runway less 15 m", "LFKJ", scene::Layer::Overlay,
       [](Tower& t) { t.selected = spawn(t, "merrow").id; },
       [&](const Tower& t, const Drawn& d) {
         const auto& rw = t.game->runways[0];
         const float l = std::hypot(rw.b.x - rw.a.x, rw.b.y - rw.a.y);
         const auto b = glow_bands(d, d.view.palette->pad_glow_alpha);
         // One runway with two halves, each with its own band.
         ASSERT_EQ(b.size(), 2u);
         for (const auto* band : b) {
           const auto& e = band->path.elements();
           ASSERT_EQ(e.size(), 2u);
           // Each band covers half of the runway less 15 m, which leaves a gap between the two. On
           // a 2 000 m runway that is 985 m, turned into pixels by the view's scale.
           EXPECT_NEAR(std::hypot(e[1].p[0].x - e[0].p[0].x, e[1].p[0].y - e[0].p[0].y), (l / 2 - 15) * d.view.scale,
                       0.05f);
         }
       }},
      {"a ready departure's band covers its whole run less 15 m", "LFKJ", scene::Layer::Overlay,
       [](Tower& t) {
         t.update(msg::PlaceReady{"airliner", "20"});
         t.update(msg::SelectReady{});
       },
       [&](const Tower& t, const Drawn& d) {
         const auto& rw = t.game->runways[0];
         const float l = std::hypot(rw.b.x - rw.a.x, rw.b.y - rw.a.y);
         const auto b = glow_bands(d, d.view.palette->pad_glow_alpha);
         // Only the half it departs from is lit, so the one band can be measured without looking
         // for it.
         ASSERT_EQ(b.size(), 1u);
         const auto& e = b[0]->path.elements();
         // A departure uses the whole runway: 2 000 m would give 1 985 m, where an arrival's band
         // has 985.
         EXPECT_NEAR(std::hypot(e[1].p[0].x - e[0].p[0].x, e[1].p[0].y - e[0].p[0].y), (l - 15) * d.view.scale, 0.05f);
       }},
      {"an unusable half is banded grey on a paved runway only", "LXGB", scene::Layer::Overlay,
       [](Tower& t) {
         t.selected = spawn(t, "tallow").id;
         // Makes a paved half too short for the tallow whatever its real length, so that both
         // surfaces have a half it cannot use.
         t.game->halves[half(t, "09")].length_ft = 1000;
       },
       [](const Tower& t, const Drawn& d) {
         std::size_t paved = 0, other = 0;
         for (std::uint64_t h = 0; h < t.game->halves.size(); ++h)
           if (t.game->runway_fit(sim::AircraftKind::TALLOW, h).light == 3)
             (t.game->is_paved(t.game->halves[h].runway) ? paved : other) += 1;
         // Both kinds of surface must be present. Without an unusable unpaved half the case could
         // not show that such a half is left plain.
         ASSERT_GT(paved, 0u);
         ASSERT_GT(other, 0u);
         // Scaled from the ink's own alpha, so the comparison below has to use grey.a and not 0.18
         // itself.
         const ui::Color grey = d.view.palette->board_ink.scale_alpha(0.18f);
         EXPECT_EQ(d.strokes([&](const op::StrokePath& s) {
                      const auto c = colour_of(s.stroke.style);
                      return c && same_rgb(*c, grey) && std::abs(c->a - grey.a) < 1e-3f;
                    }).size(),
                   paved);
       }},
      {"centre lines on runways at least 2.5 insets long", "KBOS", scene::Layer::Board,
       [](Tower& t) {
         // The inset is 46 ui px; make one runway just shorter than 2.5 of them.
         const scene::View v = scene::make_view(*t.game, kW, kH, false);
         // Turns the inset from pixels into metres, because the runway's ends are moved in the
         // sim's units.
         const float m = 46 * v.ui / v.scale;
         auto& rw = t.game->runways[0];
         const float l = std::hypot(rw.b.x - rw.a.x, rw.b.y - rw.a.y);
         // Keeps the runway's first end and direction and moves only the second end. The new
         // length is 2.45 insets, or 112.7 ui px, just under the 115 at which a centre line
         // begins.
         rw.b = {rw.a.x + (rw.b.x - rw.a.x) / l * 2.45f * m, rw.a.y + (rw.b.y - rw.a.y) / l * 2.45f * m};
         // Closes a second runway, so that one picture shows both reasons for leaving the line
         // out.
         t.game->runways[1].closed_until = t.game->clock + 9;
       },
       [](const Tower& t, const Drawn& d) {
         std::size_t expected = 0;
         // Starts at 2 because runway 0 is now too short and runway 1 is closed. The others are
         // expected to have a line if they are paved.
         for (std::uint64_t r = 2; r < t.game->runways.size(); ++r) expected += t.game->is_paved(r);
         const ui::Color ink = d.view.palette->pad_ink;
         const auto lines = d.strokes([&](const op::StrokePath& s) {
           const auto c = colour_of(s.stroke.style);
           // A centre line is dashed in 8 ui px and drawn at 0.8 of the ink's alpha. Together
           // these tell it from other markings in the same ink.
           return c && same_rgb(*c, ink) && std::abs(c->a - 0.8f * ink.a) < 1e-3f &&
                  s.stroke.dash.segments == std::vector<float>{8 * d.view.ui, 8 * d.view.ui};
         });
         EXPECT_EQ(lines.size(), expected) << "none on the short one nor on the closed one";
       }},
      {"a closed runway is striped from end to end", "LFKJ", scene::Layer::Board,
       [](Tower& t) { t.game->runways[0].closed_until = t.game->clock + 9; },
       [](const Tower& t, const Drawn& d) {
         const auto& rw = t.game->runways[0];
         const ui::Point a = scene::project(d.view, rw.a), b = scene::project(d.view, rw.b);
         const float len = std::hypot(b.x - a.x, b.y - a.y), hh = 16 * d.view.ui + 4;
         EXPECT_EQ(d.filled(scene::HAZARD), 1u);
         // One stripe every 11 px over the length plus the slant, which is as wide as the band is
         // high. With a length of 500 and a height of 20, 520 / 11 is 47.3, so 48 stripes.
         EXPECT_EQ(d.stroked(scene::INK, 4), static_cast<std::size_t>(std::ceil((len + hh) / 11)));
         // The stripes start and end outside the runway, so a clip has to cut them to it. Exactly
         // one is expected.
         EXPECT_EQ(std::count_if(d.commands.begin(), d.commands.end(),
                                 [](const ui::canvas::Command& c) { return std::holds_alternative<op::Clip>(c); }),
                   1);
       }},
      {"a ready timer with more than a quarter left is green", "LFKJ", scene::Layer::Overlay,
       [](Tower& t) {
         t.update(msg::PlaceReady{"tallow", "20"});
         // The elapsed time is set by hand on both sides of the change: 29 s is still green and 31
         // s is amber, so for a tallow the last quarter begins between them.
         std::get<sim::Ready>(t.game->aircraft.back().state).elapsed = 29;
       },
       [](const Tower&, const Drawn& d) {
         // The ring around the aircraft is also 3 px wide, but in another colour, so the colour
         // picks out the timer.
         EXPECT_EQ(d.stroked(GREEN, 3), 1u);
         EXPECT_EQ(d.stroked(AMBER, 3), 0u);
       }},
      {"and amber below a quarter", "LFKJ", scene::Layer::Overlay,
       [](Tower& t) {
         t.update(msg::PlaceReady{"tallow", "20"});
         std::get<sim::Ready>(t.game->aircraft.back().state).elapsed = 31;
       },
       [](const Tower&, const Drawn& d) {
         EXPECT_EQ(d.stroked(GREEN, 3), 0u);
         EXPECT_EQ(d.stroked(AMBER, 3), 1u);
       }},
  });
}

// Where an aircraft is drawn: the selected one in its own layers, above the
// veil and every other aircraft. The selection and a runway pick paint
// runways again above their veil, and a selected helicopter its helipads, so
// whatever stands on or flies over one is drawn after them; the rest stays in
// its own layer, under the veil.
TEST(TowerSceneRules, WhatStandsOnARunwayIsDrawnAboveItsHighlight) {
  // Where a body was drawn: its layer, and its index among the commands of that layer. Indices can
  // be compared only within one layer.
  struct Place {
    scene::Layer layer = scene::Layer::Board;
    std::ptrdiff_t index = -1;  // in that layer's commands
  };
  // Every command that ends the aircraft's body: its sprite picture, or the
  // fill of its outline in its livery, centred on its screen point.
  const auto bodies_of = [](const Tower& t, const sim::Aircraft& a) {
    const ui::Color generic = ui::Color::rgb(0.87451f, 0.866667f, 0.839216f);
    const auto& table = sprites::table();
    // The table is keyed by the kind's number. A kind that is missing from it is drawn as an
    // outline, and that decides which of the two searches below applies.
    const auto sprite = table.find(static_cast<std::uint8_t>(a.kind));
    std::vector<Place> at;
    for (auto layer : {scene::Layer::Board, scene::Layer::Sprites, scene::Layer::Overlay, scene::Layer::Selected}) {
      const Drawn d = drawn(t, layer);
      const ui::Point p = scene::project(d.view, a.pos);
      // Keeps the last match, since an outline is made of several fills and the body is complete
      // only after the last one.
      std::ptrdiff_t last = -1;
      for (std::size_t i = 0; i < d.commands.size(); ++i) {
        bool body = false;
        if (const auto* img = std::get_if<op::DrawImage>(&d.commands[i]); img && sprite != table.end()) {
          const ui::Rect b = img->bounds;
          const bool centred = std::abs(b.x + b.width / 2 - p.x) < 0.5f && std::abs(b.y + b.height / 2 - p.y) < 0.5f;
          // Any of the sprite's sizes will do, because the size depends on the scale. The centre
          // tells this aircraft from another of its kind.
          for (const auto& size : sprite->second.sizes) body = body || (centred && img->image.handle == size.image);
        } else if (const auto* f = std::get_if<op::FillPath>(&d.commands[i]); f && sprite == table.end()) {
          const auto c = colour_of(f->fill.style);
          const ui::Rect b = f->path.bounds();
          // An outline's shapes are not each centred on the aircraft, so the test asks only that
          // the shape's box contains its point. Two outlines therefore have to stand apart, as the
          // 300 m and 700 m of the rollouts below make them.
          body =
              c && same_rgb(*c, generic) && b.x <= p.x && p.x <= b.x + b.width && b.y <= p.y && p.y <= b.y + b.height;
        }
        if (body) last = static_cast<std::ptrdiff_t>(i);
      }
      if (last >= 0) at.push_back({layer, last});
    }
    return at;
  };
  // The last opaque highlight painted above a veil: a runway's body or a
  // helipad's letter.
  const auto last_highlight = [](const Tower& t) {
    const Drawn d = drawn(t, scene::Layer::Overlay);
    std::ptrdiff_t last = -1;
    for (std::size_t i = 0; i < d.commands.size(); ++i) {
      if (const auto* s = std::get_if<op::StrokePath>(&d.commands[i])) {
        const auto c = colour_of(s->stroke.style);
        if (c && same_rgb(*c, d.view.palette->pad_fill) && std::abs(s->stroke.width - 16 * d.view.ui) < 1e-3f)
          last = static_cast<std::ptrdiff_t>(i);
      }
      if (const auto* text = std::get_if<op::FillText>(&d.commands[i]); text && text->text.content == "H")
        last = static_cast<std::ptrdiff_t>(i);
    }
    return last;
  };
  // Where the view's veils are in the Overlay layer.
  const auto veils = [](const Drawn& d) {
    std::vector<std::ptrdiff_t> out;
    for (std::size_t i = 0; i < d.commands.size(); ++i)
      if (const auto* f = std::get_if<op::FillPath>(&d.commands[i])) {
        const auto b = f->path.bounds();
        if (b.width >= kW && b.height >= kH) out.push_back(static_cast<std::ptrdiff_t>(i));
      }
    return out;
  };
  using Expect = std::function<void(const Tower&, const sim::Aircraft&, const Place&)>;
  const Expect above_highlights = [&](const Tower& t, const sim::Aircraft&, const Place& at) {
    EXPECT_EQ(at.layer, scene::Layer::Overlay);
    // Only the order within the Overlay matters here: whatever comes later lies on top.
    EXPECT_GT(at.index, last_highlight(t));
  };
  // For an aircraft whose layer alone decides what covers it. The index is not looked at.
  const auto in_layer = [](scene::Layer layer) {
    return [layer](const Tower&, const sim::Aircraft&, const Place& at) { EXPECT_EQ(at.layer, layer); };
  };
  // The selected outline ends the Overlay, after the veils: nothing is
  // filled or pictured after its body.
  const Expect last_of_overlay = [&](const Tower& t, const sim::Aircraft&, const Place& at) {
    ASSERT_EQ(at.layer, scene::Layer::Overlay);
    const Drawn d = drawn(t, scene::Layer::Overlay);
    ASSERT_FALSE(veils(d).empty());
    // After the last veil, so neither the selection's nor the pick's can darken the selected
    // aircraft.
    EXPECT_GT(at.index, veils(d).back());
    // Strokes are still allowed after the body, since the outline's own lines follow its fills. A
    // fill or a picture would lie over the aircraft.
    for (std::size_t i = static_cast<std::size_t>(at.index) + 1; i < d.commands.size(); ++i)
      EXPECT_FALSE(std::holds_alternative<op::FillPath>(d.commands[i]) ||
                   std::holds_alternative<op::DrawImage>(d.commands[i]))
          << "command " << i << " after the body";
  };
  // The selected aircraft's ring opens the Labels layer, above the veil and
  // under the strike flash and the callouts; the Overlay draws none for it.
  const Expect ring_opens_labels = [](const Tower& t, const sim::Aircraft& a, const Place& at) {
    EXPECT_EQ(at.layer, scene::Layer::Selected);
    // Finds rings by colour, width and centre. The centre matters because other aircraft have
    // rings of the same look.
    const auto rings = [&](const Drawn& d) {
      const ui::Point p = scene::project(d.view, a.pos);
      std::vector<std::size_t> out;
      for (std::size_t i = 0; i < d.commands.size(); ++i)
        if (const auto* s = std::get_if<op::StrokePath>(&d.commands[i])) {
          const auto c = colour_of(s->stroke.style);
          const auto b = s->path.bounds();
          if (c && same_rgb(*c, d.view.palette->ring) && s->stroke.width == 3 &&
              std::abs(b.x + b.width / 2 - p.x) < 0.5f && std::abs(b.y + b.height / 2 - p.y) < 0.5f)
            out.push_back(i);
        }
      return out;
    };
    // A ring in both layers would be drawn twice, once of them under the labels' order, so the
    // Overlay must have none for the selected aircraft.
    EXPECT_TRUE(rings(drawn(t, scene::Layer::Overlay)).empty());
    const Drawn labels = drawn(t, scene::Layer::Labels);
    const auto ring = rings(labels);
    ASSERT_FALSE(ring.empty());
    // Index 0: nothing at all is drawn before the ring in the Labels layer.
    EXPECT_EQ(ring.front(), 0u);
    EXPECT_GT(labels.commands.size(), 1u) << "the strike flash and the callout follow";
  };
  // An aircraft of that kind rolling out that far past the threshold of 20.
  const auto rolling = [](const char* kind, float past = 300) {
    // Puts the aircraft on the runway by hand. No simulation step runs before the drawing, so the
    // position, the height and the heading have to be set to match the state; the state alone
    // would leave it where it spawned.
    return [kind, past](Tower& t) {
      auto& a = spawn(t, kind);
      // Resolved before the next line, where the local named half hides the function of that name
      // for the rest of the lambda.
      const auto h = half(t, "20");
      const auto& half = t.game->halves[h];
      a.state = sim::Rollout{h, past, 30, half.length_m - 30, 0, sim::LandingGrade::Smooth, false, false};
      a.altitude = 0;
      // The direction is a unit vector, so multiplying by metres gives a point that far from the
      // threshold on the centre line.
      a.pos = {half.threshold.x + half.dir.x * past, half.threshold.y + half.dir.y * past};
      a.heading = std::atan2(half.dir.y, half.dir.x);
    };
  };
  // A helicopter on pad 1, or hovering just beside it.
  const auto on_pad = [](Tower& t) {
    // The same as for a rollout: the pad state, the ground height and the pad's position are set
    // together, since nothing is simulated before the drawing.
    auto& a = spawn(t, "brakka");
    a.state = sim::OnPad{0, 0};
    a.altitude = 0;
    a.pos = t.game->helipads[0];
  };
  const auto over_pad = [](Tower& t) {
    auto& a = spawn(t, "brakka");
    a.state = sim::ToPad{0, t.game->helipads[0], false};
    a.altitude = 2;
    // Beside the pad and not on it, so that its centre differs from that of a helicopter standing
    // there. The body search can then tell the two apart.
    a.pos = {t.game->helipads[0].x + 15, t.game->helipads[0].y};
  };
  // Spawning makes the selected arrival the last in the list, so the aircraft under test is no
  // longer there. The loop at the end takes its id before it calls this.
  const auto select_arrival = [](Tower& t) { t.selected = spawn(t, "merrow").id; };
  const auto select_helicopter = [](Tower& t) { t.selected = spawn(t, "brakka").id; };
  // Adds nothing, so the selected aircraft and the one looked for are the same.
  const auto select_it = [](Tower& t) { t.selected = t.game->aircraft.back().id; };
  // A crosswind kit waiting for its runway; the runway of 20 may already have one.
  const auto pick_pending = [](std::uint8_t card, bool fitted_on_20 = false) {
    return [card, fitted_on_20](Tower& t) {
      // Clears all kits first, then fits the runway of 20 if asked. With it fitted, that runway is
      // no longer offered and is not painted over.
      t.game->crosswind_kit.assign(t.game->runways.size(), false);
      if (fitted_on_20) t.game->crosswind_kit[t.game->halves[half(t, "20")].runway] = true;
      t.game->cards.pending_runway_upgrade = card;
    };
  };
  struct Case {
    const char* what;
    // Builds the scene.
    std::function<void(Tower&)> other;  // the aircraft looked for is the last this adds
    std::function<void(Tower&)> select;
    Expect expect;
  };
  const Case cases[] = {
      {"a sprite rolling out under a selected arrival", rolling("tallow"), select_arrival, above_highlights},
      {"an outline rolling out under a selected arrival", rolling("airliner"), select_arrival, above_highlights},
      {"a ready departure waits beside its runway, under the veil",
       [](Tower& t) {
         t.update(msg::PlaceReady{"tallow", "20"});
       },
       select_arrival, in_layer(scene::Layer::Sprites)},
      {"an arrival low over the runway",
       [rolling](Tower& t) {
         // Reuses the rollout for its position above the runway, then turns it into a flight at a
         // height of 1. What counts is being low over the runway, not the state.
         rolling("tallow")(t);
         t.game->aircraft.back().state = sim::Flying{};
         t.game->aircraft.back().altitude = 1;
       },
       select_arrival, above_highlights},
      {"a sprite rolling out with nothing selected", rolling("tallow"), [](Tower&) {}, in_layer(scene::Layer::Sprites)},
      {"an outline rolling out with nothing selected", rolling("airliner"), [](Tower&) {},
       in_layer(scene::Layer::Board)},
      {"a sprite holding far from the runways", [](Tower& t) { spawn(t, "tallow"); }, select_arrival,
       in_layer(scene::Layer::Sprites)},
      {"an outline holding far from the runways", [](Tower& t) { spawn(t, "airliner"); }, select_arrival,
       in_layer(scene::Layer::Board)},
      {"the selected sprite, on its runway, in its own layer", rolling("tallow"), select_it,
       in_layer(scene::Layer::Selected)},
      {"the selected sprite, holding, in its own layer", [](Tower& t) { spawn(t, "tallow"); }, select_it,
       in_layer(scene::Layer::Selected)},
      {"the selected outline ends the overlay, above the aircraft on its runway",
       [rolling](Tower& t) {
         // Two aircraft on the same runway, 300 m and 700 m past the threshold. The second is
         // selected, and the first must not be drawn over it.
         rolling("tallow")(t);
         rolling("airliner", 700)(t);
       },
       select_it, last_of_overlay},
      {"the selected outline above the veil of a runway pick too",
       [rolling](Tower& t) {
         rolling("tallow")(t);
         spawn(t, "airliner");
       },
       [&](Tower& t) {
         // Both at once, a selection and a pick, each with its own veil. The selection is made
         // first, while the airliner is the last aircraft in the list.
         select_it(t);
         pick_pending(3)(t);
       },
       last_of_overlay},
      {"the selected aircraft's ring opens the labels", [](Tower& t) { spawn(t, "merrow"); },
       [](Tower& t) {
         t.selected = t.game->aircraft.back().id;
         // A strike notice dated now puts its flash into the Labels layer, so the ring has
         // something to come before.
         t.game->strike_notice = sim::StrikeNotice{t.game->clock, "GO AROUND"};
       },
       ring_opens_labels},
      {"a runway pick: a sprite rolling on an eligible runway", rolling("tallow"), pick_pending(3), above_highlights},
      {"a runway pick: an outline rolling on an eligible runway", rolling("airliner"), pick_pending(3),
       above_highlights},
      {"a runway pick: a sprite holding far from the runways stays under the veil",
       [](Tower& t) { spawn(t, "tallow"); }, pick_pending(3), in_layer(scene::Layer::Sprites)},
      {"a runway pick: the runway that has the kit is not painted over", rolling("tallow"), pick_pending(3, true),
       in_layer(scene::Layer::Sprites)},
      {"another card waiting paints no runway", rolling("tallow"), pick_pending(1), in_layer(scene::Layer::Sprites)},
      {"a helicopter on its pad under a selected helicopter", on_pad, select_helicopter, above_highlights},
      {"a helicopter hovering over an occupied pad",
       [&](Tower& t) {
         // An occupied pad with a second helicopter just above it. The one looked for is the
         // hovering one, as it was added last.
         on_pad(t);
         over_pad(t);
       },
       select_helicopter, above_highlights},
      {"a helicopter on its pad under a selected arrival, under the veil", on_pad, select_arrival,
       in_layer(scene::Layer::Sprites)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tower t = running("LFKJ");
    ASSERT_TRUE(t.game);
    c.other(t);
    // Taken before select runs, because select may add an aircraft and the last one would then be
    // another.
    const std::uint32_t other = t.game->aircraft.back().id;
    c.select(t);
    // Looked up after select for the same reason: adding an aircraft may move the others in
    // memory, so an earlier reference could be stale.
    const sim::Aircraft& a = *t.game->find(other);
    const auto at = bodies_of(t, a);
    // Exactly one place over all the layers. It also makes front() on the next line valid.
    ASSERT_EQ(at.size(), 1u) << "drawn once";
    c.expect(t, a, at.front());
  }
}

// A sprite: its shadow, its rings by selection and hover, then its picture,
// each at the size the screen needs and turned with the body; a helicopter's
// rotor over it, where its hub lies, turning with the clock.
TEST(TowerSceneRules, ASpriteIsDrawnInItsLayersAtTheSizeTheScreenNeeds) {
  struct Case {
    const char* what;
    const char* kind;
    enum { Plain, Hovered, Selected } emphasis;
    float needed;  // on-screen length in physical pixels, b x ui_scale
    float altitude;
    // The pictures expected, from the bottom to the top.
    std::vector<std::string> order;
    // Index of the expected picture size, from the smallest.
    std::size_t size;
  };
  // 53 px still takes the first picture and 54 the second, so the change lies between them. The
  // larger cases reach the third at 120 px. Shadow offsets differ too: on the ground there is
  // none.
  const Case cases[] = {
      {"plain, on the ground", "tallow", Case::Plain, 53, 0, {"shadow", "image"}, 0},
      {"a little larger takes the next picture", "tallow", Case::Plain, 54, 0, {"shadow", "image"}, 1},
      {"hovered", "merrow", Case::Hovered, 120, 0, {"shadow", "hover ring", "image"}, 2},
      {"selected, in the air", "merrow", Case::Selected, 100, 30, {"shadow", "halo", "ring", "image"}, 1},
      {"a helicopter's rotor over its body",
       "brakka",
       Case::Plain,
       40,
       12,
       {"shadow", "image", "rotor shadow", "rotor"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tower t = running("LFKJ");
    sim::Aircraft& a = spawn(t, c.kind);
    // Heading and crab are both different from zero and from each other, so the angle below comes
    // out right only if both are used.
    a.heading = 0.7f;
    a.crab = 0.1f;
    a.altitude = c.altitude;
    scene::View v = scene::make_view(*t.game, kW, kH, false);
    v.palette = &scene::ScenePalette::of(false);
    // Set apart from the sim's clock on purpose: the rotor is checked against the sim's clock
    // further down, so a rotor that followed the view's would be off.
    v.clock = 3;
    if (c.emphasis == Case::Selected) v.selected = a.id;
    if (c.emphasis == Case::Hovered) v.hover = Hit::aircraft(a.id);
    // A selected aircraft is drawn 18 % larger and a hovered one 8 % larger, and every picture of
    // it grows alike.
    const float e = c.emphasis == Case::Selected ? 1.18f : c.emphasis == Case::Hovered ? 1.08f : 1.f;
    const float b = scene::size_px(a.kind) * v.ui * e;
    // Solved backwards: the length on the canvas times ui_scale has to equal the wanted number of
    // physical pixels. With b = 40 and 53 needed, the scale is 1.325.
    v.ui_scale = c.needed / b;
    ui::canvas::Frame frame({kW, kH});
    scene::draw_sprite(v, frame, a);
    const auto commands = std::move(frame).into_geometry().commands();

    // at() throws for a kind without a sprite, so the table above may hold only sprite kinds.
    const sprites::Sprite& sprite = sprites::table().at(static_cast<std::uint8_t>(a.kind));
    const sprites::SizedSprite& pic = sprite.sizes[c.size];
    // Only the pictures of the expected size are named. One of another size comes out as "another
    // picture" and spoils the order, which is how a wrong choice of size shows.
    std::map<std::uint64_t, std::string> names{{pic.image.id(), "image"},
                                               {pic.shadow.id(), "shadow"},
                                               {pic.select_halo.id(), "halo"},
                                               {pic.select_ring.id(), "ring"},
                                               {pic.hover_ring.id(), "hover ring"}};
    if (sprite.rotor) {
      names[sprite.rotor->images[c.size].id()] = "rotor";
      names[sprite.rotor->shadows[c.size].id()] = "rotor shadow";
    }
    // The sign turns because headings grow anticlockwise while the screen's y points down. k turns
    // picture pixels into canvas pixels.
    const float angle = -(a.heading + a.crab), k = b / static_cast<float>(pic.size);
    const ui::Point p = scene::project(v, a.pos);
    const float terrain = t.game->airport->height_at(a.pos.x, a.pos.y);
    // The shadow moves right and down by 0.7 ui px for each unit of height above the ground; the
    // terrain is divided by 45 to bring it to the altitude's unit. High ground cannot pull it
    // below a height of 2: at altitude 12 over terrain 900, 12 - 20 is negative, so 2 is used and
    // the offset is 1.4 ui px.
    const float o = c.altitude <= 0 ? 0 : 0.7f * std::max(c.altitude - terrain / 45, std::min(c.altitude, 2.f)) * v.ui;
    std::vector<std::string> order;
    for (const auto& cmd : commands) {
      const auto* img = std::get_if<op::DrawImage>(&cmd);
      if (!img) continue;
      const auto name = names.find(img->image.handle.id());
      order.push_back(name == names.end() ? "another picture" : name->second);
      // The unknown picture is already in the order, which will fail below; there is no name to
      // measure it by.
      if (name == names.end()) continue;
      // The bounds are those of the unturned picture. It turns about its centre, so the centre is
      // the point that can be compared.
      const ui::Point centre{img->bounds.x + img->bounds.width / 2, img->bounds.y + img->bounds.height / 2};
      // True for the body's shadow and the rotor's, so both get the same offset and stay together.
      const bool shadow = name->second.find("shadow") != std::string::npos;
      if (name->second.rfind("rotor", 0) == 0) {
        const auto& rotor = *sprite.rotor;
        // The hub's distance from the picture's centre. The axis is a share of the body, which
        // sits inside a margin of 8 px on each side; when the width is the size plus 16, an axis
        // of 0.5 gives 0. The height has its margins taken off explicitly in the next line.
        const float rx = (static_cast<float>(pic.size) * rotor.axis[0] + 8 - static_cast<float>(pic.width) / 2) * k;
        const float ry =
            ((static_cast<float>(pic.height) - 16) * rotor.axis[1] + 8 - static_cast<float>(pic.height) / 2) * k;
        // The hub turns with the body, so its distance is rotated by the body's angle before the
        // position and the shadow's offset are added.
        const ui::Point hub{p.x + rx * std::cos(angle) - ry * std::sin(angle) + (shadow ? o : 0),
                            p.y + rx * std::sin(angle) + ry * std::cos(angle) + (shadow ? o : 0)};
        EXPECT_NEAR(centre.x, hub.x, 1e-2f) << name->second;
        EXPECT_NEAR(centre.y, hub.y, 1e-2f) << name->second;
        EXPECT_NEAR(img->bounds.width, static_cast<float>(rotor.widths[c.size]) * k, 1e-2f);
        // The rotor adds 14 rad for each second of the sim's clock to the body's angle, so it
        // stands still when the sim does.
        EXPECT_NEAR(img->image.rotation, angle + 14 * t.game->clock, 1e-3f) << name->second;
      } else {
        // The rings, the halo and the body share the aircraft's point. Only the shadow is moved
        // away from it.
        EXPECT_NEAR(centre.x, p.x + (shadow ? o : 0), 1e-2f) << name->second;
        EXPECT_NEAR(centre.y, p.y + (shadow ? o : 0), 1e-2f) << name->second;
        EXPECT_NEAR(img->bounds.width, static_cast<float>(pic.width) * k, 1e-2f) << name->second;
        EXPECT_NEAR(img->image.rotation, angle, 1e-4f) << name->second;
      }
      // The shadow fades along with the aircraft: its opacity is the palette's times the
      // aircraft's own. The rotor's shadow is weaker again, at 0.6 of that.
      const float shadow_alpha = v.palette->shadow_alpha * a.alpha;
      EXPECT_NEAR(img->image.opacity,
                  name->second == "shadow"         ? shadow_alpha
                  : name->second == "rotor shadow" ? 0.6f * shadow_alpha
                                                   : a.alpha,
                  1e-4f)
          << name->second;
    }
    // Comparing the whole list also fails on a picture that is missing, doubled or out of place,
    // which the checks inside the loop cannot see.
    EXPECT_EQ(order, c.order);
  }
}

}  // namespace
}  // namespace tower
