// The tower's own view pieces where a wrong result passes unseen on screen:
// a press that reaches the scene from outside it, the wind's three digits,
// the pause panel's scroll and frosted layers, and LFPM's runway order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "palette/palette.h"
#include "tower/game/views.h"
#include "tower/scene/scene.h"
#include "ui/widget/scrollable.h"
#include "widgets/frosted.h"
#include "widgets/running_light.h"

namespace tower {
namespace {

// Runs the game's view pieces without a window. SceneProgram receives hand-made events, bounds and
// cursors, and its returned action is checked for the message and for whether the event was
// captured; its State carries what it remembers from one event to the next. The wind dial is
// judged by the drawing commands it emits, panels by the widgets found while walking their tree,
// and the remaining cases by text or by the state of a run.
ui::Event press(ui::MouseButton b) { return ui::Event(ui::mouse::Event(ui::mouse::ButtonPressed{b})); }

TEST(TowerSceneCanvas, EveryPressDeselectsUnlessItLandsOnATarget) {
  Tower t = Tower::create(true);
  t.start_run("KBOS");
  ASSERT_TRUE(t.game);
  SceneProgram program;
  program.sim = &*t.game;
  // The canvas does not start at the window's origin, so mixing up window and canvas coordinates
  // would show in the results.
  const ui::Rect bounds{100, 50, 1280, 760};
  struct Case {
    const char* what;
    ui::MouseButton button;
    ui::Cursor cursor;
  };
  // The second and third presses have no position on the canvas at all and must still deselect.
  // The first lands 5 px in from the canvas corner, on empty ground.
  const Case cases[] = {
      {"left press on empty ground", ui::MouseButton::Left, ui::Cursor{ui::Point{105, 55}, true}},
      {"left press outside the canvas", ui::MouseButton::Left, ui::Cursor{ui::Point{10, 10}, true}},
      {"left press with the pointer gone", ui::MouseButton::Left, ui::Cursor{std::nullopt, true}},
      {"right press anywhere", ui::MouseButton::Right, ui::Cursor{ui::Point{700, 400}, true}},
  };
  for (const Case& c : cases) {
    SceneProgram::State state;
    auto action = program.update(state, press(c.button), bounds, c.cursor);
    // The press is captured even when it hits nothing, so it goes no further than the scene.
    EXPECT_EQ(action.status, ui::EventStatus::Captured) << c.what;
    ASSERT_TRUE(action.message) << c.what;
    const auto* click = std::get_if<msg::SceneClick>(&*action.message);
    ASSERT_TRUE(click) << c.what;
    EXPECT_EQ(click->hit, Hit::nothing()) << c.what;
  }
  program.compact = true;  // the title board never answers
  SceneProgram::State state;
  EXPECT_FALSE(
      program.update(state, press(ui::MouseButton::Left), bounds, ui::Cursor{ui::Point{10, 10}, true}).message);
}

// The pointer over the in-game scene, one step after another on the same
// canvas: a hover is published only when what lies under the pointer
// changes, the first time even over empty ground; leaving reports nothing
// under it once. The pointing hand shows over a hovered target only.
TEST(TowerSceneCanvas, HoverIsPublishedWhenItChangesAndThePointingHandFollowsIt) {
  Tower t = Tower::create(true);
  t.start_run("KBOS");
  ASSERT_TRUE(t.game);
  t.update(msg::SpawnArrival{"airliner"});
  const sim::Aircraft& a = t.game->aircraft.back();
  SceneProgram program;
  program.sim = &*t.game;
  const ui::Rect bounds{100, 50, 1280, 760};
  const ui::Point at = scene::project(program.view_for(bounds), a.pos);
  // project gives a position relative to the canvas, while a cursor is in window coordinates, so
  // the canvas origin is added.
  const ui::Point over{bounds.x + at.x, bounds.y + at.y};
  const ui::Event moved(ui::mouse::Event(ui::mouse::CursorMoved{}));
  const ui::Event left(ui::mouse::Event(ui::mouse::CursorLeft{}));
  struct Step {
    const char* what;
    const ui::Event* event;
    ui::Cursor cursor;
    // Empty means that no message may be sent. That differs from Hit::nothing(), which is a
    // message saying that the pointer has left its target.
    std::optional<Hit> published;
  };
  const Step steps[] = {
      {"a first move over empty ground", &moved, {ui::Point{105, 55}, true}, Hit::nothing()},
      {"still over empty ground", &moved, {ui::Point{110, 60}, true}, std::nullopt},
      {"onto the aircraft", &moved, {over, true}, Hit::aircraft(a.id)},
      {"within its radius", &moved, {ui::Point{over.x + 2, over.y + 1}, true}, std::nullopt},
      {"out of the window", &left, {std::nullopt, true}, Hit::nothing()},
      {"out again", &left, {std::nullopt, true}, std::nullopt},
      {"back onto the aircraft", &moved, {over, true}, Hit::aircraft(a.id)},
      {"off the canvas", &moved, {ui::Point{10, 10}, true}, Hit::nothing()},
  };
  // One State serves all steps, because it remembers the last hover. The order of the steps
  // matters: "out again" is silent only because the step before has already reported nothing.
  SceneProgram::State state;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    auto action = program.update(state, *s.event, bounds, s.cursor);
    // Pointer moves are left uncaptured, unlike presses, so that other widgets can react to them
    // too.
    EXPECT_NE(action.status, ui::EventStatus::Captured);
    if (!s.published) {
      EXPECT_FALSE(action.message);
      continue;
    }
    ASSERT_TRUE(action.message);
    const auto* hover = std::get_if<msg::SceneHover>(&*action.message);
    ASSERT_TRUE(hover);
    EXPECT_EQ(hover->hit, *s.published);
  }

  struct Shape {
    const char* what;
    Hit hover;
    bool compact;
    ui::Cursor cursor;
    ui::MouseInteraction shape;
  };
  // The shape follows the program's hover field and not a new hit test: the second case has the
  // pointer on the aircraft but no hover set, and gets Idle. The first test is the canvas itself,
  // so a stale hover gives no hand outside it.
  const Shape shapes[] = {
      {"over a hovered target", Hit::aircraft(a.id), false, {over, true}, ui::MouseInteraction::Pointer},
      {"over empty ground", Hit::nothing(), false, {over, true}, ui::MouseInteraction::Idle},
      {"off the canvas", Hit::aircraft(a.id), false, {ui::Point{10, 10}, true}, ui::MouseInteraction::None},
      {"on the title board", Hit::aircraft(a.id), true, {over, true}, ui::MouseInteraction::None},
  };
  for (const Shape& s : shapes) {
    program.hover = s.hover;
    program.compact = s.compact;
    EXPECT_EQ(program.mouse_interaction(SceneProgram::State{}, bounds, s.cursor), s.shape) << s.what;
  }
  program.compact = true;
  // A new State has reported no hover yet, so this move onto the aircraft would send a message if
  // the program were not compact.
  SceneProgram::State fresh;
  EXPECT_FALSE(program.update(fresh, moved, bounds, ui::Cursor{over, true}).message) << "the title board is silent";
}

// The wind dial: a faint ring of radius 11, then the arrow from the centre
// to its tip 9 px downwind.
TEST(TowerHud, TheWindDialPointsDownwind) {
  const ui::Color ink = ui::Color::rgb8(0x25, 0x25, 0x25);
  // The angle says where the wind comes from, clockwise from north, and the tip lies opposite at
  // (12 - 9 sin, 12 + 9 cos), with y growing downwards. From 90, the east, the tip is 9 px to the
  // left at (3, 12); from 45 each offset is 9 x 0.7071 = 6.364.
  const std::pair<float, ui::Point> cases[] = {
      {0, {12, 21}}, {90, {3, 12}}, {180, {12, 3}}, {270, {21, 12}}, {45, {12 - 6.3639f, 12 + 6.3639f}}};
  for (const auto& [from, tip] : cases) {
    WindDial dial;
    dial.colour = ink;
    dial.direction = from;
    const auto geometry = dial.draw(std::monostate{}, ui::Theme{}, ui::Rect{0, 0, 24, 24}, ui::Cursor{});
    ASSERT_EQ(geometry.size(), 1u);
    const auto& commands = geometry[0].commands();
    // The order is fixed as well: the ring is drawn first and the arrow on top of it.
    ASSERT_EQ(commands.size(), 2u) << from;
    const auto* ring = std::get_if<ui::canvas::op::StrokePath>(&commands[0]);
    ASSERT_TRUE(ring) << from;
    // The path's bounds are those of the circle without its stroke: twice the radius of 11.
    EXPECT_NEAR(ring->path.bounds().width, 22, 0.05f);
    EXPECT_EQ(ring->stroke.width, 1);
    const auto* arrow = std::get_if<ui::canvas::op::FillPath>(&commands[1]);
    ASSERT_TRUE(arrow) << from;
    // The arrow's outline has to start at its tip, since the first path element is taken as the
    // tip here.
    const ui::Point first = arrow->path.elements().front().p[0];
    EXPECT_NEAR(first.x, tip.x, 1e-3f) << from;
    EXPECT_NEAR(first.y, tip.y, 1e-3f) << from;
  }
}

TEST(TowerHud, WindDirectionIsRoundedToThreeDigitsWithoutWrapping) {
  // The angle is brought into 0 to 360 before it is rounded, not after. So 360 itself reads "000",
  // while 359.5 rounds up to "360" and stays there. Likewise -0.4 becomes 359.6 and reads "360",
  // and 725.2 loses two turns and reads "005".
  const std::pair<float, const char*> cases[] = {{0, "000"},      {45.2f, "045"},  {359.4f, "359"},
                                                 {359.5f, "360"}, {359.9f, "360"}, {360, "000"},
                                                 {-0.4f, "360"},  {-90, "270"},    {725.2f, "005"}};
  for (const auto& [degrees, text] : cases) EXPECT_EQ(wind_direction_text(degrees), text) << degrees;
}

// Visits a widget before its children and skips empty elements, so the visitor can rely on getting
// a real widget.
void walk(const ui::AnyElement& e, const std::function<void(const ui::Widget&)>& visit) {
  if (!e.widget()) return;
  visit(*e);
  for (const auto& child : e->children()) walk(child, visit);
}

struct PanelParts {
  int scrolls = 0;
  int frosted_panes = 0;
  int running_lights = 0;
};

PanelParts parts_of(const ui::AnyElement& e) {
  PanelParts p;
  walk(e, [&](const ui::Widget& w) {
    if (dynamic_cast<const ui::ScrollableWidget*>(&w)) ++p.scrolls;
    // A canvas hides what it draws behind its program pointer, so the pane is recognised by the
    // program's type and not by the widget's.
    if (const auto* c = dynamic_cast<const ui::CanvasWidget*>(&w);
        c && dynamic_cast<const ui::CanvasProgram<widgets::FrostedPane>*>(c->program.get()))
      ++p.frosted_panes;
    if (const auto* c = dynamic_cast<const ui::CanvasWidget*>(&w);
        c && dynamic_cast<const ui::CanvasProgram<widgets::ModalGlow>*>(c->program.get()))
      ++p.running_lights;
  });
  return p;
}

TEST(TowerPanel, ScrollsItsContentAndFrostsTheGamePictureWhenThereIsOne) {
  for (bool dark : {false, true}) {
    const Palette palette = dark ? Palette::dark_table() : Palette::light();
    // A null snapshot stands for having no game picture; the panel must still scroll but gets no
    // frosted pane.
    const auto plain = parts_of(panel(ui::text("PAUSED"), palette, nullptr));
    EXPECT_EQ(plain.scrolls, 1);
    EXPECT_EQ(plain.frosted_panes, 0);
    auto snapshot = std::make_shared<blur::WindowSnapshot>();
    snapshot->pixel_size = {320, 200};
    snapshot->logical_size = {320, 200};
    // columns is the length of a row in luma, which holds one byte per pixel: 320 x 200 = 64000
    // values, all the same mid grey.
    snapshot->columns = 320;
    snapshot->luma = std::make_shared<const std::vector<std::uint8_t>>(320 * 200, 128);
    const auto frosted = parts_of(panel(ui::text("PAUSED"), palette, snapshot));
    EXPECT_EQ(frosted.scrolls, 1);
    EXPECT_EQ(frosted.frosted_panes, 1);
    // The game's panels carry no running light, with or without the picture.
    EXPECT_EQ(plain.running_lights, 0);
    EXPECT_EQ(frosted.running_lights, 0);
  }
}

TEST(TowerAirports, LfpmListsItsRunwaysInPublishedOrder) {
  Tower t = Tower::create(true);
  t.start_run("LFPM");
  ASSERT_TRUE(t.game);
  // Four halves make two runways. This must be an assertion that stops the test, because the lines
  // below index up to 3.
  ASSERT_GE(t.game->halves.size(), 4u);
  // The two halves of a runway stand next to each other, and 01/19 comes before 10/28. Sorting by
  // name would put 10 before 19 and split the pairs.
  EXPECT_EQ(t.game->halves[0].name, "01");
  EXPECT_EQ(t.game->halves[1].name, "19");
  EXPECT_EQ(t.game->halves[2].name, "10");
  EXPECT_EQ(t.game->halves[3].name, "28");
}

}  // namespace
}  // namespace tower

namespace tower {
namespace {

TEST(TowerScripts, AScriptedWindOutlastsTheWaveStartsThatFollow) {
  Tower t = Tower::create(true);
  t.update(msg::Open{});
  t.update(msg::StartRun{"LXGB"});
  ASSERT_TRUE(t.game);
  // Direction, speed and gust get three different values, so a mix-up between them would show at
  // the end.
  t.update(msg::SetWind{90, 20, 6});
  const std::uint32_t wave = t.game->wave;
  // Plays in steps of one second and stops at the second new wave. The limit of 900 steps keeps a
  // run that never gets there from looping for ever; the assertion below then reports it.
  for (int i = 0; i < 900 && t.game->wave < wave + 2; ++i) t.update(msg::AutoPlay{1});
  ASSERT_GE(t.game->wave, wave + 2) << "two wave starts pass";
  // Exact comparison is right here, because the wind must be left as it was set and not worked out
  // anew at a wave start.
  EXPECT_EQ(t.game->wind_dir, 90);
  EXPECT_EQ(t.game->wind_speed, 20);
  EXPECT_EQ(t.game->wind_gust, 6);
}

}  // namespace
}  // namespace tower
