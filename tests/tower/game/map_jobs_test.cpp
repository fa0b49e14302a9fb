// The airport picker's thumbnails: asked for once each, drawn one after
// another, and every one answered.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tower/airport_list.h"
#include "tower/game/tower.h"
#include "ui/runtime/headless.h"
#include "ui/widget/space.h"

namespace tower {
namespace {

using namespace std::chrono_literals;

struct Picker {
  Tower tower = Tower::create(true);
  std::vector<std::string> answered;  // in the order the answers came
  int with_picture = 0;
};

TEST(TowerThumbnails, EveryAirportIsDrawnOnceInTheListsOrder) {
  ui::runtime::Application<Picker, Message> app;
  app.state = std::make_shared<Picker>();
  app.state->tower.shown = true;
  app.update = [](Picker& p, Message m) -> TowerTask {
    if (const auto* ready = std::get_if<msg::ThumbReady>(&m)) {
      p.answered.push_back(ready->key.first);
      p.with_picture += ready->picture ? 1 : 0;
      return TowerTask::none();
    }
    return p.tower.game_map_jobs(1280, 800, 1, true);
  };
  app.view = [](const Picker&) -> ui::Element<Message> { return ui::space(); };
  ui::runtime::Harness<Picker, Message> h(std::move(app), ui::Size{100, 100});
  h.send(msg::Open{});
  h.send(msg::Open{});  // asked again while the first are drawn: nothing new is sent
  ASSERT_TRUE(h.wait_until([&] { return h.state().answered.size() >= AIRPORT_LIST.size(); }, 30s));
  std::this_thread::sleep_for(50ms);
  h.pump();
  std::vector<std::string> expected(AIRPORT_LIST.begin(), AIRPORT_LIST.end());
  EXPECT_EQ(h.state().answered, expected);
  EXPECT_EQ(h.state().with_picture, static_cast<int>(AIRPORT_LIST.size()));
}

}  // namespace
}  // namespace tower
