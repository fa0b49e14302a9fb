// The tower's own view pieces where a wrong result passes unseen on screen:
// a press that reaches the scene from outside it, the wind's three digits,
// the pause panel's scroll and frosted layers, and LFPM's runway order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "palette/palette.h"
#include "tower/game/views.h"
#include "ui/widget/scrollable.h"
#include "widgets/frosted.h"
#include "widgets/running_light.h"

namespace tower {
namespace {

ui::Event press(ui::MouseButton b) { return ui::Event(ui::mouse::Event(ui::mouse::ButtonPressed{b})); }

TEST(TowerSceneCanvas, EveryPressDeselectsUnlessItLandsOnATarget) {
  Tower t = Tower::create(true);
  t.start_run("KBOS");
  ASSERT_TRUE(t.game);
  SceneProgram program;
  program.sim = &*t.game;
  const ui::Rect bounds{100, 50, 1280, 760};
  struct Case {
    const char* what;
    ui::MouseButton button;
    ui::Cursor cursor;
  };
  const Case cases[] = {
      {"left press on empty ground", ui::MouseButton::Left, ui::Cursor{ui::Point{105, 55}, true}},
      {"left press outside the canvas", ui::MouseButton::Left, ui::Cursor{ui::Point{10, 10}, true}},
      {"left press with the pointer gone", ui::MouseButton::Left, ui::Cursor{std::nullopt, true}},
      {"right press anywhere", ui::MouseButton::Right, ui::Cursor{ui::Point{700, 400}, true}},
  };
  for (const Case& c : cases) {
    SceneProgram::State state;
    auto action = program.update(state, press(c.button), bounds, c.cursor);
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

TEST(TowerHud, WindDirectionIsRoundedToThreeDigitsWithoutWrapping) {
  const std::pair<float, const char*> cases[] = {{0, "000"},      {45.2f, "045"},  {359.4f, "359"},
                                                 {359.5f, "360"}, {359.9f, "360"}, {360, "000"},
                                                 {-0.4f, "360"},  {-90, "270"},    {725.2f, "005"}};
  for (const auto& [degrees, text] : cases) EXPECT_EQ(wind_direction_text(degrees), text) << degrees;
}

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
    const auto plain = parts_of(panel(ui::text("PAUSED"), palette, nullptr));
    EXPECT_EQ(plain.scrolls, 1);
    EXPECT_EQ(plain.frosted_panes, 0);
    auto snapshot = std::make_shared<blur::WindowSnapshot>();
    snapshot->pixel_size = {320, 200};
    snapshot->logical_size = {320, 200};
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
  ASSERT_GE(t.game->halves.size(), 4u);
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
  t.update(msg::SetWind{90, 20, 6});
  const std::uint32_t wave = t.game->wave;
  for (int i = 0; i < 900 && t.game->wave < wave + 2; ++i) t.update(msg::AutoPlay{1});
  ASSERT_GE(t.game->wave, wave + 2) << "two wave starts pass";
  EXPECT_EQ(t.game->wind_dir, 90);
  EXPECT_EQ(t.game->wind_speed, 20);
  EXPECT_EQ(t.game->wind_gust, 6);
}

}  // namespace
}  // namespace tower
