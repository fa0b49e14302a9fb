// The rules that choose what the scene draws, read from the drawing
// commands rather than the pixels: the board's streaks, lane, exits and
// marks; the aircraft's routes, chevrons, callouts and hints; the stacks,
// runway bands and aircraft marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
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
constexpr float kW = 1400, kH = 900;

bool same_rgb(ui::Color a, ui::Color b) {
  const auto near = [](float x, float y) { return std::abs(x - y) < 1.f / 512; };
  return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
}

std::optional<ui::Color> colour_of(const ui::canvas::Paint& paint) {
  if (const auto* c = std::get_if<ui::Color>(&paint)) return *c;
  return std::nullopt;
}

// One layer's drawing commands, with the questions the cases ask of them.
struct Drawn {
  scene::View view;
  std::vector<ui::canvas::Command> commands;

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
    return strokes([&](const op::StrokePath& s) {
             const auto colour = colour_of(s.stroke.style);
             return colour && same_rgb(*colour, c) && std::abs(s.stroke.width - width) < 1e-3f;
           })
        .size();
  }
  std::size_t filled(ui::Color c) const {
    return fills([&](const op::FillPath& f) {
             const auto colour = colour_of(f.fill.style);
             return colour && same_rgb(*colour, c);
           })
        .size();
  }
  const op::FillText* text(const std::string& t) const {
    for (const auto& c : commands)
      if (const auto* f = std::get_if<op::FillText>(&c); f && f->text.content == t) return f;
    return nullptr;
  }
  const op::FillText* text_starting(const std::string& prefix) const {
    for (const auto& c : commands)
      if (const auto* f = std::get_if<op::FillText>(&c); f && f->text.content.rfind(prefix, 0) == 0) return f;
    return nullptr;
  }
};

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

sim::Aircraft& spawn(Tower& t, const char* kind) {
  t.update(msg::SpawnArrival{kind});
  return t.game->aircraft.back();
}

std::uint64_t half(const Tower& t, std::string_view name) {
  const auto h = t.game->half_named(name);
  EXPECT_TRUE(h) << name;
  return h.value_or(0);
}

struct Case {
  const char* what;
  const char* icao;
  scene::Layer layer;
  std::function<void(Tower&)> set;
  std::function<void(const Tower&, const Drawn&)> check;
};

void run(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tower t = running(c.icao);
    ASSERT_TRUE(t.game);
    c.set(t);
    c.check(t, drawn(t, c.layer));
  }
}

// The board: streaks by the wind's strength, the lane's buoys, where the
// fast exit leaves the runway, and which runways carry upgrade marks.
TEST(TowerSceneRules, TheBoardDrawsWhatTheRunHolds) {
  const ui::Color streak = scene::ScenePalette::of(false).streak;
  const auto streaks = [streak](float kt, std::size_t n) {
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
                  const ui::Point from = green.front()->path.elements().front().p[0];
                  const ui::Point threshold = scene::project(d.view, h.threshold);
                  const ui::Point ahead = scene::project(d.view, {h.threshold.x + h.dir.x, h.threshold.y + h.dir.y});
                  const float dx = ahead.x - threshold.x, dy = ahead.y - threshold.y, l = std::hypot(dx, dy);
                  const float along = ((from.x - threshold.x) * dx + (from.y - threshold.y) * dy) / l;
                  EXPECT_NEAR(along, exit_m * d.view.scale + 16 * d.view.ui * 0.866025f, 0.5f) << length_m;
                }};
  };
  run({
      streaks(3.9f, 0),
      streaks(4, 8),
      streaks(30, 52),
      {"the water lane's buoys", "LXGB", scene::Layer::Board, [](Tower&) {},
       [](const Tower&, const Drawn& d) {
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
         auto& s = *t.game;
         s.fast_exit.assign(s.runways.size(), true);
         s.ils.assign(s.runways.size(), true);
       },
       [](const Tower& t, const Drawn& d) {
         std::size_t paved_halves = 0;
         for (const auto& h : t.game->halves) paved_halves += t.game->is_paved(h.runway);
         ASSERT_LT(paved_halves, t.game->halves.size()) << "LXGB has its water lane";
         std::size_t ils = 0;
         for (const auto& c : d.commands)
           if (const auto* f = std::get_if<op::FillText>(&c)) ils += f->text.content == "ILS";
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
  const auto route = [](const Drawn& d) {
    return d.strokes([](const op::StrokePath& s) {
      const auto c = colour_of(s.stroke.style);
      return c && same_rgb(*c, WHITE) && s.stroke.width == 2 && std::abs(c->a - 0.85f) < 1e-3f;
    });
  };
  const auto cleared = [](float left_of_final) {
    return [left_of_final](Tower& t) {
      auto& a = spawn(t, "airliner");
      t.update(msg::Advance{1});
      ASSERT_TRUE(t.game->clear_to_land(a.id, half(t, "31R")));
      auto& f = std::get<sim::Flying>(t.game->find(a.id)->state);
      if (left_of_final >= 0) f.flown = f.cum.back() - f.final_len * left_of_final;
    };
  };
  const auto hint = [](const char* half_name, std::function<void(Tower&)> more) {
    return [half_name, more](Tower& t) {
      t.selected = spawn(t, "merrow").id;
      more(t);
      t.update(msg::HoverHalf{half_name});
    };
  };
  const auto shows = [](std::string text) {
    return [text](const Tower&, const Drawn& d) { EXPECT_TRUE(d.text_starting(text)) << text; };
  };
  run({
      {"a route far from the runway is dashed", "KJFK", scene::Layer::Board, cleared(-1),
       [&](const Tower&, const Drawn& d) {
         const auto r = route(d);
         ASSERT_EQ(r.size(), 1u);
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
         cleared(0)(t);
         auto& f = std::get<sim::Flying>(t.game->aircraft.back().state);
         f.flown = f.cum.back() + 1;
       },
       [&](const Tower&, const Drawn& d) { EXPECT_TRUE(route(d).empty()); }},
      {"chevrons: one per usable half in its light, the hovered one larger", "LXGB", scene::Layer::Overlay,
       [](Tower& t) {
         t.selected = spawn(t, "airliner").id;
         t.update(msg::HoverHalf{"09"});
       },
       [](const Tower& t, const Drawn& d) {
         std::vector<int> lights(3, 0);
         for (std::uint64_t h = 0; h < t.game->halves.size(); ++h)
           if (const auto l = t.game->runway_fit(sim::AircraftKind::AIRLINER, h).light; l < 3) ++lights[l];
         const ui::Color tones[] = {GREEN, AMBER, RED};
         std::vector<float> sizes;
         for (int l = 0; l < 3; ++l) {
           const auto c = d.fills([&](const op::FillPath& f) {
             const auto colour = colour_of(f.fill.style);
             const auto& e = f.path.elements();
             return colour && same_rgb(*colour, tones[l]) && colour->a == 1 && e.size() == 5;
           });
           EXPECT_EQ(static_cast<int>(c.size()), lights[l]) << "light " << l;
           for (const auto* f : c) sizes.push_back(f->path.bounds().width);
         }
         ASSERT_FALSE(sizes.empty());
         EXPECT_NEAR(*std::max_element(sizes.begin(), sizes.end()), 18 * 1.4f, 1e-3f) << "the hovered 09";
         EXPECT_EQ(std::count_if(sizes.begin(), sizes.end(), [](float w) { return std::abs(w - 18 * 1.4f) < 1e-3f; }),
                   1);
       }},
      {"a message fades from 3 s and is drawn at half at 3.3 s", "KBOS", scene::Layer::Labels,
       [](Tower& t) {
         auto& a = spawn(t, "merrow");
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
         a.label = sim::AircraftLabel{"GO AROUND", std::nullopt, sim::kStyleBad, t.game->clock - 3.6f};
       },
       [](const Tower&, const Drawn& d) { EXPECT_FALSE(d.text("GO AROUND")); }},
      {"a cleared arrival names its half", "KJFK", scene::Layer::Labels, cleared(-1), shows("\u2192 31R")},
      {"a helicopter bound for a pad names it", "LFKJ", scene::Layer::Labels,
       [](Tower& t) {
         const auto id = spawn(t, "brakka").id;
         ASSERT_TRUE(t.game->send_to_helipad(id, 0));
       },
       shows("\u2192 H1")},
      {"a helicopter waiting for its runway", "LFKJ", scene::Layer::Labels,
       [](Tower& t) {
         auto& a = spawn(t, "brakka");
         a.state = sim::ToPad{0, t.game->helipads[0], true};
       },
       shows("RUNWAY IN USE \u00B7 HOLDING")},
      {"tailwind", "LXGB", scene::Layer::Labels,
       hint("09",
            [](Tower& t) {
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
              t.game->event = sim::ActiveEvent{std::nullopt, t.game->clock - 4, t.game->clock + 20, 0, 10};
            }),
       shows("28L \u00B7 NO VISUAL \u00B7 ILS ONLY")},
      {"too short for a tallow", "LXGB", scene::Layer::Labels,
       [](Tower& t) {
         t.selected = spawn(t, "tallow").id;
         t.update(msg::HoverHalf{"09"});
       },
       shows("09 \u00B7 TOO SHORT")},
  });
}

// The holding stacks, the runway bands of a selected aircraft and the marks
// around the aircraft.
TEST(TowerSceneRules, StacksBandsAndMarksFollowTheSelection) {
  const scene::ScenePalette& light = scene::ScenePalette::of(false);
  const auto band_width = [](const Drawn& d) { return 16 * d.view.ui + 14; };
  const auto bands = [band_width](const Drawn& d) {
    const float glow = scene::ScenePalette::of(false).pad_glow_alpha;
    return d
        .strokes([&](const op::StrokePath& s) {
          const auto c = colour_of(s.stroke.style);
          return c && std::abs(c->a - glow) < 1e-3f && std::abs(s.stroke.width - band_width(d)) < 1e-3f;
        })
        .size();
  };
  // The halves an airliner may use: open and paved; a strip or the water
  // lane, unusable for it, gets no band at all.
  const auto usable_halves = [](const Tower& t) {
    std::size_t n = 0;
    for (std::uint64_t h = 0; h < t.game->halves.size(); ++h) {
      const auto r = t.game->halves[h].runway;
      n += t.game->is_paved(r) && t.game->runways[r].closed_until <= t.game->clock &&
           t.game->runway_fit(sim::AircraftKind::AIRLINER, h).light < 3;
    }
    return n;
  };
  const auto fill_stack = [](Tower& t) {
    // Arrivals join the fuller of the stacks with room; fill the first one.
    const auto cap = t.game->data().game.stacks[0].cap;
    while (t.game->stack_occupancy(0) < cap) {
      auto& a = spawn(t, "merrow");
      a.state = sim::Holding{0, 0};
    }
  };
  run({
      {"a full stack counts in red", "KBOS", scene::Layer::Board, fill_stack,
       [](const Tower& t, const Drawn& d) {
         const auto cap = std::to_string(t.game->data().game.stacks[0].cap);
         const auto* count = d.text(cap + "/" + cap);
         ASSERT_TRUE(count);
         EXPECT_TRUE(same_rgb(count->text.color, RED));
       }},
      {"after EXTRA HOLDING the same stack has room", "KBOS", scene::Layer::Board,
       [&](Tower& t) {
         fill_stack(t);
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
         fill_stack(t);
         t.selected = spawn(t, "airliner").id;
         t.game->find(*t.selected)->state = sim::Flying{};
       },
       [&](const Tower& t, const Drawn& d) {
         const auto cap = std::to_string(t.game->data().game.stacks[0].cap);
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
         ASSERT_EQ(red.size(), 1u);
         EXPECT_EQ(red[0]->stroke.dash.segments, (std::vector<float>{7, 6}));
       }},
      {"an arrival gets a band on every open half", "KBOS", scene::Layer::Overlay,
       [](Tower& t) { t.selected = spawn(t, "airliner").id; },
       [&](const Tower& t, const Drawn& d) { EXPECT_EQ(bands(d), usable_halves(t)); }},
      {"a closed runway's halves get none", "KBOS", scene::Layer::Overlay,
       [](Tower& t) {
         t.selected = spawn(t, "airliner").id;
         t.game->runways[t.game->halves[half(t, "33L")].runway].closed_until = t.game->clock + 9;
       },
       [&](const Tower& t, const Drawn& d) {
         EXPECT_EQ(bands(d), usable_halves(t));
         EXPECT_GT(usable_halves(t), 0u);
       }},
      {"a ready departure gets its own half only", "LFKJ", scene::Layer::Overlay,
       [](Tower& t) {
         t.update(msg::PlaceReady{"airliner", "20"});
         t.update(msg::SelectReady{});
         ASSERT_TRUE(t.selected);
       },
       [&](const Tower&, const Drawn& d) { EXPECT_EQ(bands(d), 1u); }},
      {"the hovered half's band is outlined", "KBOS", scene::Layer::Overlay,
       [](Tower& t) {
         t.selected = spawn(t, "airliner").id;
         t.update(msg::HoverHalf{"33L"});
       },
       [](const Tower&, const Drawn& d) {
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
         f.flown = f.cum.back() - f.final_len / 2;
       },
       [](const Tower&, const Drawn& d) {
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
         ASSERT_TRUE(t.game->clear_to_land(a.id, half(t, "31R")));
       },
       [](const Tower&, const Drawn& d) {
         EXPECT_TRUE(d.fills([](const op::FillPath& f) {
                        const auto b = f.path.bounds();
                        return std::abs(b.width - 12) < 1e-3f && std::abs(b.height - 9) < 1e-3f;
                      }).empty());
       }},
      {"a ready timer with more than a quarter left is green", "LFKJ", scene::Layer::Overlay,
       [](Tower& t) {
         t.update(msg::PlaceReady{"tallow", "20"});
         std::get<sim::Ready>(t.game->aircraft.back().state).elapsed = 29;
       },
       [](const Tower&, const Drawn& d) {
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

// Where an aircraft is drawn while another is selected: the selection paints
// the runways again above its veil, so whatever stands on or flies over one
// is drawn after them; the rest stays in its own layer, under the veil.
TEST(TowerSceneRules, WhatStandsOnARunwayIsDrawnAboveItsHighlight) {
  struct Place {
    scene::Layer layer = scene::Layer::Board;
    std::ptrdiff_t index = -1;  // in that layer's commands; -1 when not drawn
  };
  // The last command of the aircraft's body: its sprite picture, or the fill
  // of its outline in its livery, centred on its screen point.
  const auto body_of = [](const Tower& t, const sim::Aircraft& a) {
    const ui::Color generic = ui::Color::rgb(0.87451f, 0.866667f, 0.839216f);
    const auto& table = sprites::table();
    const auto sprite = table.find(static_cast<std::uint8_t>(a.kind));
    Place at;
    for (auto layer : {scene::Layer::Board, scene::Layer::Sprites, scene::Layer::Overlay, scene::Layer::Selected}) {
      const Drawn d = drawn(t, layer);
      const ui::Point p = scene::project(d.view, a.pos);
      for (std::size_t i = 0; i < d.commands.size(); ++i) {
        bool body = false;
        if (const auto* img = std::get_if<op::DrawImage>(&d.commands[i]); img && sprite != table.end()) {
          const ui::Rect b = img->bounds;
          const bool centred = std::abs(b.x + b.width / 2 - p.x) < 0.5f && std::abs(b.y + b.height / 2 - p.y) < 0.5f;
          for (const auto& size : sprite->second.sizes) body = body || (centred && img->image.handle == size.image);
        } else if (const auto* f = std::get_if<op::FillPath>(&d.commands[i]); f && sprite == table.end()) {
          const auto c = colour_of(f->fill.style);
          const ui::Rect b = f->path.bounds();
          body =
              c && same_rgb(*c, generic) && b.x <= p.x && p.x <= b.x + b.width && b.y <= p.y && p.y <= b.y + b.height;
        }
        if (body) at = {layer, static_cast<std::ptrdiff_t>(i)};
      }
    }
    return at;
  };
  // The last runway body the selection paints above its veil.
  const auto last_runway = [](const Tower& t) {
    const Drawn d = drawn(t, scene::Layer::Overlay);
    std::ptrdiff_t last = -1;
    for (std::size_t i = 0; i < d.commands.size(); ++i)
      if (const auto* s = std::get_if<op::StrokePath>(&d.commands[i])) {
        const auto c = colour_of(s->stroke.style);
        if (c && same_rgb(*c, d.view.palette->pad_fill) && std::abs(s->stroke.width - 16 * d.view.ui) < 1e-3f)
          last = static_cast<std::ptrdiff_t>(i);
      }
    return last;
  };
  // An aircraft of that kind rolling out 300 m past the threshold of 20.
  const auto rolling = [](const char* kind) {
    return [kind](Tower& t) {
      auto& a = spawn(t, kind);
      const auto h = half(t, "20");
      const auto& half = t.game->halves[h];
      a.state = sim::Rollout{h, 300, 30, half.length_m - 30, 0, sim::LandingGrade::Smooth, false, false};
      a.altitude = 0;
      a.pos = {half.threshold.x + half.dir.x * 300, half.threshold.y + half.dir.y * 300};
      a.heading = std::atan2(half.dir.y, half.dir.x);
    };
  };
  const auto select_arrival = [](Tower& t) { t.selected = spawn(t, "merrow").id; };
  struct Case {
    const char* what;
    std::function<void(Tower&)> other;  // the aircraft looked for is the one this adds
    std::function<void(Tower&)> select;
    bool above_runways;
    scene::Layer otherwise;
  };
  const Case cases[] = {
      {"a sprite rolling out under a selected arrival", rolling("tallow"), select_arrival, true, {}},
      {"an outline rolling out under a selected arrival", rolling("airliner"), select_arrival, true, {}},
      {"a ready departure waits beside its runway, under the veil",
       [](Tower& t) {
         t.update(msg::PlaceReady{"tallow", "20"});
       },
       select_arrival, false, scene::Layer::Sprites},
      {"an arrival low over the runway",
       [rolling](Tower& t) {
         rolling("tallow")(t);
         t.game->aircraft.back().state = sim::Flying{};
         t.game->aircraft.back().altitude = 1;
       },
       select_arrival,
       true,
       {}},
      {"a sprite rolling out with nothing selected", rolling("tallow"), [](Tower&) {}, false, scene::Layer::Sprites},
      {"an outline rolling out with nothing selected", rolling("airliner"), [](Tower&) {}, false, scene::Layer::Board},
      {"a sprite holding far from the runways", [](Tower& t) { spawn(t, "tallow"); }, select_arrival, false,
       scene::Layer::Sprites},
      {"an outline holding far from the runways", [](Tower& t) { spawn(t, "airliner"); }, select_arrival, false,
       scene::Layer::Board},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tower t = running("LFKJ");
    ASSERT_TRUE(t.game);
    c.other(t);
    const std::uint32_t other = t.game->aircraft.back().id;
    c.select(t);
    const sim::Aircraft& a = *t.game->find(other);
    const Place at = body_of(t, a);
    ASSERT_GE(at.index, 0) << "drawn at all";
    if (c.above_runways) {
      EXPECT_EQ(at.layer, scene::Layer::Overlay);
      EXPECT_GT(at.index, last_runway(t));
    } else {
      EXPECT_EQ(at.layer, c.otherwise);
    }
  }
}

}  // namespace
}  // namespace tower
