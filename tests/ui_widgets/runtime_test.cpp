/*
 * Drives small applications headlessly through a Harness and checks how the runtime moves
 * messages. A message given to send reaches update, whose returned task may yield further messages
 * that are fed back the same way, and the harness logs them in order. Subscriptions are derived
 * from the state, so changing a Counter field is how a test starts, replaces or ends one. Tests
 * build their own state, engine and harness, so nothing carries over between them, while the steps
 * inside one test build on each other.
 */
#include <gtest/gtest.h>

#include <thread>

#include "fixtures.h"
#include "ui/runtime/headless.h"
#include "ui/runtime/window.h"
#include "ui/widget/space.h"

namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;
using Msg = std::string;

struct Counter {
  int frames_left = 0;
  // Read as a set of bits by the frame interval test and as a subscription identity by the diffing
  // test.
  int key = 1;
  bool subscribed = true;
  std::vector<std::uint64_t> ticks;
};

using Update = std::function<ui::Task<Msg>(Counter&, Msg)>;

// The view is an empty space, so whatever a test observes comes from update, its tasks and the
// subscriptions.
ui::runtime::Application<Counter, Msg> app(Update update,
                                           std::function<ui::Subscription<Msg>(const Counter&)> subs = nullptr) {
  ui::runtime::Application<Counter, Msg> a;
  a.state = std::make_shared<Counter>();
  a.update = std::move(update);
  a.view = [](const Counter&) -> ui::Element<Msg> { return ui::space(); };
  a.subscription = std::move(subs);
  return a;
}

ui::Task<Msg> sleep_then(std::chrono::milliseconds d, Msg m) {
  // The blocking work returns a dummy int, because the message is known beforehand and is captured
  // by the second function.
  return ui::perform(
      [d] {
        std::this_thread::sleep_for(d);
        return 0;
      },
      [m](int) { return m; });
}

TEST(Tasks, EachTaskYieldsOneMessageInArrivalOrder) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<Counter, Msg> h(
      app([](Counter&, Msg m) {
        if (m == "start")
          return ui::batch<Msg>({sleep_then(150ms, "slow"), sleep_then(10ms, "fast"), ui::done<Msg>("now"),
                                 sleep_then(60ms, "middle").map([](Msg s) { return s + " mapped"; })});
        return ui::Task<Msg>::none();
      }),
      {100, 100}, {&engine, nullptr});
  h.send("start");
  // The immediate message is fed in the same turn; the workers' answers come
  // in the order they finish, not the order they were started.
  EXPECT_EQ(h.messages(), (Strings{"start", "now"}));
  // Five is "start", "now" and the three sleepers' answers. Stopping here on a timeout avoids
  // comparing a half-filled log.
  ASSERT_TRUE(h.wait_until([&] { return h.messages().size() >= 5; }));
  EXPECT_EQ(h.messages(), (Strings{"start", "now", "fast", "middle mapped", "slow"}));
  // Leaves time for a stray sixth message, which pump would then feed in.
  std::this_thread::sleep_for(50ms);
  h.pump();
  EXPECT_EQ(h.messages().size(), 5u);
}

TEST(Tasks, ThenChainsWindowOperationsAndExitStops) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<Counter, Msg> h(
      app([](Counter&, Msg m) {
        // The current state decides the next operation. discard drops the result of maximize and
        // yields no bool, so the last step has nothing to run on and "never" must not show up in
        // the log.
        if (m == "toggle")
          return ui::window::is_maximized()
              .then([](bool was) { return ui::window::maximize<Msg>(!was).discard<bool>(); })
              .then([](bool) { return ui::done<Msg>("never"); });
        if (m == "ask") return ui::window::is_maximized().map([](bool b) { return Msg(b ? "max" : "normal"); });
        // The exit comes first in the batch, so the message behind it must not reach the log.
        if (m == "quit") return ui::batch<Msg>({ui::exit<Msg>(), ui::done<Msg>("after exit")});
        return ui::Task<Msg>::none();
      }),
      {100, 100}, {&engine, nullptr});
  h.send("ask");
  h.send("toggle");
  h.send("ask");
  h.send("toggle");
  h.send("ask");
  // The window starts out normal, the first toggle maximizes it and the second restores it, so the
  // three answers are normal, max, normal.
  EXPECT_EQ(h.messages(), (Strings{"ask", "normal", "toggle", "ask", "max", "toggle", "ask", "normal"}));
  EXPECT_EQ(h.window().actions, (Strings{"maximize", "restore"}));
  h.clear_messages();
  h.send("quit");
  EXPECT_EQ(h.messages(), (Strings{"quit"}));
  EXPECT_TRUE(h.window().closed);
  EXPECT_TRUE(h.runtime().exited());
}

TEST(Subscriptions, AFrameSubscriptionRunsWhileItExists) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<Counter, Msg> h(
      app(
          [](Counter& c, Msg m) {
            if (m == "animate") c.frames_left = 3;
            if (m.rfind("tick ", 0) == 0) {
              // Skips the five characters of "tick " to read the frame time. Each tick uses up one
              // frame, and at zero the subscription below disappears.
              c.ticks.push_back(std::stoull(m.substr(5)));
              --c.frames_left;
            }
            return ui::Task<Msg>::none();
          },
          [](const Counter& c) {
            if (c.frames_left <= 0) return ui::Subscription<Msg>::none();
            return ui::subscription::frames([](std::uint64_t now) { return "tick " + std::to_string(now); });
          }),
      {100, 100}, {&engine, nullptr});
  EXPECT_FALSE(h.runtime().wants_frames());
  h.send("animate");
  // The time is advanced before each call, so the first tick is 1016 and three frames end at 1048.
  // The bound of 10000 ends the loop even if the subscription stays.
  std::uint64_t now = 1000;
  while (h.runtime().wants_frames() && now < 10000) h.frame(now += 16);
  EXPECT_EQ(h.state().ticks, (std::vector<std::uint64_t>{1016, 1032, 1048}));
  EXPECT_FALSE(h.runtime().wants_frames());
  // With nothing animating a frame asks for no further frame.
  const auto asked = h.window().redraw_requests;
  // These two frames, with a draw between them, come after the last tick, so they must add neither
  // a tick nor a redraw request.
  h.frame(now += 16);
  fixtures::RecordingPainter p;
  h.draw(p);
  h.frame(now += 16);
  EXPECT_EQ(h.state().ticks.size(), 3u);
  EXPECT_EQ(h.window().redraw_requests, asked);
  h.move_to({1, 1});
  EXPECT_GT(h.window().redraw_requests, asked) << "input asks for a frame";
}

// The window may wait between frames as long as every frame subscription
// allows: the shortest interval wins, one that wants every frame gives 0,
// and mapping a subscription keeps its interval.
TEST(Subscriptions, FramesComeAsOftenAsTheFastestSubscriptionNeeds) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<Counter, Msg> h(
      app(
          [](Counter& c, Msg m) {
            c.key = std::stoi(m);
            return ui::Task<Msg>::none();
          },
          [](const Counter& c) {
            const auto tick = [](std::uint64_t now) { return std::to_string(now); };
            std::vector<ui::Subscription<Msg>> subs;
            // Each bit of key adds one subscription: 1 gives an interval of 80, 2 a mapped one of
            // 50, and 4 one that wants every frame. The distinct keys tell them apart inside the
            // batch.
            if (c.key & 1) subs.push_back(ui::subscription::frames_every(80, tick).with_key(1));
            if (c.key & 2)
              subs.push_back(
                  ui::subscription::frames_every(50, tick).map([](Msg m) { return "mapped " + m; }).with_key(2));
            if (c.key & 4) subs.push_back(ui::subscription::frames(tick).with_key(4));
            return ui::Subscription<Msg>::batch(std::move(subs));
          }),
      {100, 100}, {&engine, nullptr});
  struct Case {
    int key;
    std::uint64_t interval;
  };
  // Key 3 holds 80 and 50, so 50 wins; 5 and 7 include bit 4, so the interval is 0. One harness
  // runs through all the cases, so going from 3 to 2 also drops a running subscription.
  for (const Case c : {Case{1, 80}, Case{3, 50}, Case{2, 50}, Case{7, 0}, Case{5, 0}}) {
    h.send(std::to_string(c.key));
    EXPECT_TRUE(h.runtime().wants_frames()) << c.key;
    EXPECT_EQ(h.runtime().frame_interval_ns(), c.interval) << c.key;
  }
}

TEST(Subscriptions, AreDiffedByIdentity) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<Counter, Msg> h(
      app(
          [](Counter& c, Msg m) {
            if (m == "rekey") ++c.key;
            if (m == "off") c.subscribed = false;
            return ui::Task<Msg>::none();
          },
          [](const Counter& c) {
            if (!c.subscribed) return ui::Subscription<Msg>::none();
            // The resize subscription has the same identity on every pass, while the key press one
            // takes its identity from the state. The handler copies the key, so its message shows
            // which subscription answered.
            return ui::Subscription<Msg>::batch(
                {ui::subscription::window_resized([](ui::Size s) { return "resized " + std::to_string(int(s.width)); }),
                 ui::subscription::key_presses([k = c.key](ui::keyboard::Named n, ui::Modifiers) -> std::optional<Msg> {
                   if (n == ui::keyboard::Named::Escape) return "escape " + std::to_string(k);
                   return std::nullopt;
                 }).with_key(static_cast<std::size_t>(c.key))});
          }),
      {100, 100}, {&engine, nullptr});
  // subscriptions_started is a running total, while active_subscriptions is the present number.
  // After "rekey" they are 3 and 2, since one of the three was replaced.
  EXPECT_EQ(h.runtime().subscriptions_started(), 2u);
  h.send("noop");
  EXPECT_EQ(h.runtime().subscriptions_started(), 2u) << "same identities are kept, not restarted";
  h.send("rekey");
  EXPECT_EQ(h.runtime().subscriptions_started(), 3u) << "a new key starts a new subscription";
  EXPECT_EQ(h.runtime().active_subscriptions(), 2u);
  h.clear_messages();
  h.key(ui::keyboard::Named::Escape);
  h.resize({300, 200});
  EXPECT_EQ(h.messages(), (Strings{"escape 2", "resized 300"}));
  h.send("off");
  EXPECT_EQ(h.runtime().active_subscriptions(), 0u);
  h.clear_messages();
  h.key(ui::keyboard::Named::Escape);
  EXPECT_TRUE(h.messages().empty());
}

}  // namespace

namespace {

TEST(Window, ZoomChangesTheLayoutUnitsWithinItsRange) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Application<Counter, Msg> a;
  a.state = std::make_shared<Counter>();
  a.update = [](Counter&, Msg m) { return ui::window::set_zoom<Msg>(std::stof(m)); };
  // Filling both directions makes the root's size equal to the window's size in layout units.
  a.view = [](const Counter&) -> ui::Element<Msg> { return ui::space(ui::Length::fill(), ui::Length::fill()); };
  ui::runtime::Harness<Counter, Msg> h(std::move(a), {1200, 800}, {&engine, nullptr});
  struct Case {
    const char* zoom;
    ui::Size layout;
  };
  // The layout size is the window size divided by the zoom: 1200 / 2 = 600. Zoom 5 gives the same
  // as 2, so it is held to 2; zoom 0.5 gives 1200 / 0.75 = 1600, so it is held to 0.75.
  for (const Case& c :
       {Case{"2", {600, 400}}, Case{"5", {600, 400}}, Case{"0.5", {1600, 1066.6667f}}, Case{"1", {1200, 800}}}) {
    h.send(c.zoom);
    EXPECT_NEAR(h.layout().size().width, c.layout.width, 1e-2) << c.zoom;
    EXPECT_NEAR(h.layout().size().height, c.layout.height, 1e-2) << c.zoom;
  }
}

}  // namespace
