/*
 * Checks which widget gets a press, a wheel turn or the hover state when widgets overlap, nest or
 * move. Each test builds a view over a small state, feeds input to a headless harness and compares
 * the messages the harness has collected, or the button statuses a style callback has seen.
 * Messages sent in by a test change that state and so the next layout, while the pointer stays
 * where it was. The services are declared before the harness in each test, so the text engine
 * outlives it.
 */
#include <gtest/gtest.h>

#include "fixtures.h"
#include "ui/runtime/headless.h"
#include "ui/widget/button.h"
#include "ui/widget/canvas.h"
#include "ui/widget/container.h"
#include "ui/widget/linear.h"
#include "ui/widget/mouse_area.h"
#include "ui/widget/space.h"
#include "ui/widget/stack.h"

namespace {

using Msg = std::string;
using ui::Length;
using ui::Point;
using ui::space;
using Strings = std::vector<std::string>;

// An application whose view is a function of a small state and whose update
// records every message and may change the state.
struct Scene {
  float offset = 0;
  bool shown = true;
  int layer = 0;
};

template <class View>
ui::runtime::Application<Scene, Msg> app(View view) {
  ui::runtime::Application<Scene, Msg> a;
  a.state = std::make_shared<Scene>();
  // Only these five names change the state; others, such as "enter" or "pressed", leave it as it
  // was. Tests read what was sent from the harness, not from here.
  a.update = [](Scene& s, Msg m) {
    if (m == "shift") s.offset = 100;
    if (m == "unshift") s.offset = 0;
    if (m == "hide") s.shown = false;
    if (m == "show") s.shown = true;
    if (m == "next") ++s.layer;
    return ui::Task<Msg>::none();
  };
  a.view = [view](const Scene& s) -> ui::Element<Msg> { return view(s); };
  return a;
}

// The services point at the engine next to them, so a copied Fixture would still point at the
// first one's engine.
struct Fixture {
  fixtures::MonoTextEngine engine;
  ui::Services services{&engine, nullptr};
};

TEST(Routing, HoverFollowsTheNewLayoutAcrossRebuilds) {
  Fixture f;
  ui::runtime::Harness<Scene, Msg> h(
      app([](const Scene& s) -> ui::Element<Msg> {
        ui::AnyElement area =
            ui::mouse_area(space(Length::fixed(100), Length::fixed(50))).on_enter(Msg("enter")).on_exit(Msg("exit"));
        // The spacer's height is the offset, so "shift" moves the area from y 0..50 to 100..150.
        // Hiding swaps in an empty space, which keeps the number of children the same.
        return ui::column({space(Length::fixed(0), Length::fixed(s.offset)), s.shown ? area : ui::AnyElement(space())});
      }),
      {400, 300}, f.services);
  struct Step {
    const char* what;
    std::function<void()> act;
    Strings expect;  // messages the widgets sent (the step's own message excluded)
  };
  // The steps share one harness and depend on their order, since each starts from the pointer and
  // layout the last one left. After "shift" the pointer is still at 20,20 while the area begins at
  // y 100, so the exit comes from the new layout alone. A removed area reports no exit, but
  // showing it again counts as an entry.
  const Step steps[] = {
      {"pointer moves in",
       [&] {
         h.move_to({10, 10});
       },
       {"enter"}},
      {"pointer moves inside",
       [&] {
         h.move_to({20, 20});
       },
       {}},
      {"area moves away under a still pointer", [&] { h.send("shift"); }, {"exit"}},
      {"pointer follows",
       [&] {
         h.move_to({10, 120});
       },
       {"enter"}},
      {"area moves back", [&] { h.send("unshift"); }, {"exit"}},
      {"pointer follows again",
       [&] {
         h.move_to({10, 10});
       },
       {"enter"}},
      {"area removed: nothing reported", [&] { h.send("hide"); }, {}},
      {"area appears under the pointer", [&] { h.send("show"); }, {"enter"}},
      {"pointer leaves the window", [&] { h.leave(); }, {"exit"}},
  };
  for (const auto& step : steps) {
    h.clear_messages();
    step.act();
    Strings got;
    // A message sent by a step also shows up in this list, so only the area's own two are kept.
    for (const auto& m : h.messages())
      if (m == "enter" || m == "exit") got.push_back(m);
    EXPECT_EQ(got, step.expect) << step.what;
  }
}

TEST(Routing, ButtonsSendOnReleaseOverThemAfterAPressOnThem) {
  struct Case {
    const char* name;
    Point press_at, release_at;
    bool sends;
  };
  const Case cases[] = {
      {"press and release inside", {5, 5}, {20, 10}, true},
      {"press inside, release outside", {5, 5}, {200, 10}, false},
      {"press outside, release inside", {200, 10}, {5, 5}, false},
  };
  for (const auto& c : cases) {
    // A fresh harness per case keeps a press from one case out of the next.
    Fixture f;
    ui::runtime::Harness<Scene, Msg> h(
        app([](const Scene&) -> ui::Element<Msg> {
          return ui::button(space(Length::fixed(40), Length::fixed(20))).on_press(Msg("pressed"));
        }),
        {400, 300}, f.services);
    h.move_to(c.press_at);
    h.press();
    // Pressing alone must not send; the message waits for the release.
    EXPECT_TRUE(h.messages().empty()) << c.name;
    h.move_to(c.release_at);
    h.release();
    EXPECT_EQ(h.messages(), c.sends ? Strings{"pressed"} : Strings{}) << c.name;
  }
}

TEST(Routing, DisabledButtonsSendNothingAndLookDisabled) {
  Fixture f;
  std::vector<ui::ButtonStatus> seen;
  ui::runtime::Harness<Scene, Msg> h(app([&seen](const Scene&) -> ui::Element<Msg> {
                                       // Leaving out on_press is what makes the button disabled.
                                       return ui::button(space(Length::fixed(40), Length::fixed(20)))
                                           .style([&seen](const ui::Theme&, ui::ButtonStatus s) {
                                             seen.push_back(s);
                                             return ui::ButtonStyle{};
                                           });
                                     }),
                                     {400, 300}, f.services);
  h.click({5, 5});
  fixtures::RecordingPainter p;
  // Drawing calls the style callback, so the last status recorded belongs to this drawing, after
  // the click.
  h.draw(p);
  EXPECT_TRUE(h.messages().empty());
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), ui::ButtonStatus::Disabled);
}

// A canvas that draws nothing and reacts to nothing.
struct Passive : ui::canvas::Program<Msg> {
  std::vector<ui::canvas::Geometry> draw(const std::monostate&, const ui::Theme&, const ui::Rect&,
                                         const ui::Cursor&) const override {
    return {};
  }
};

TEST(Routing, TopLayersCaptureAndPassiveLayersLetThrough) {
  struct Case {
    const char* name;
    std::function<ui::AnyElement()> top;  // laid over a button that sends "below"
    Strings expect;
  };
  const Case cases[] = {
      {"a pressable area on top takes the press",
       [] { return ui::mouse_area(space(Length::fill(), Length::fill())).on_press(Msg("top")); },
       {"top"}},
      {"an area without handlers still blocks",
       [] { return ui::mouse_area(space(Length::fill(), Length::fill())); },
       {}},
      {"a canvas that reacts to nothing lets the press through",
       [] { return ui::canvas_widget(Passive{}); },
       {"below"}},
      {"empty space lets the press through", [] { return space(Length::fill(), Length::fill()); }, {"below"}},
      {"a button on top wins",
       [] { return ui::button(space(Length::fixed(30), Length::fixed(30))).on_press(Msg("top")).padding(0); },
       {"top"}},
  };
  for (const auto& c : cases) {
    Fixture f;
    auto top = c.top;
    ui::runtime::Harness<Scene, Msg> h(
        app([top](const Scene&) -> ui::Element<Msg> {
          return ui::stack(
              {ui::button(space(Length::fixed(100), Length::fixed(40))).on_press(Msg("below")).padding(0), top()});
        }),
        {400, 300}, f.services);
    // The point lies on the button below and also within the smallest sized layer, 30 x 30, so the
    // top layer's behaviour decides who gets the press.
    h.click({10, 10});
    EXPECT_EQ(h.messages(), c.expect) << c.name;
  }
}

TEST(Routing, CoveredWidgetsLoseHover) {
  Fixture f;
  std::vector<ui::ButtonStatus> seen;
  ui::runtime::Harness<Scene, Msg> h(
      app([&seen](const Scene& s) -> ui::Element<Msg> {
        auto below = ui::button(space(Length::fixed(100), Length::fixed(40)))
                         .on_press(Msg("below"))
                         .style([&seen](const ui::Theme&, ui::ButtonStatus st) {
                           seen.push_back(st);
                           return ui::ButtonStyle{};
                         });
        // Layer 0 uses an empty space, which lets the pointer through; from layer 1 on a mouse
        // area covers the button, and it blocks although it has no handlers.
        ui::AnyElement cover = s.layer > 0 ? ui::AnyElement(ui::mouse_area(space(Length::fill(), Length::fill())))
                                           : ui::AnyElement(space());
        return ui::stack({below, cover});
      }),
      {400, 300}, f.services);
  fixtures::RecordingPainter p;
  h.move_to({10, 10});
  h.draw(p);
  EXPECT_EQ(seen.back(), ui::ButtonStatus::Hovered);
  // The pointer doesn't move here: the new cover alone must turn the status from Hovered to
  // Active.
  h.send("next");
  h.draw(p);
  EXPECT_EQ(seen.back(), ui::ButtonStatus::Active);
}

TEST(Routing, ABackdropStopsTheWheel) {
  Fixture f;
  ui::runtime::Harness<Scene, Msg> h(
      app([](const Scene&) -> ui::Element<Msg> {
        auto page = ui::mouse_area(space(Length::fill(), Length::fill())).on_scroll([](ui::mouse::WheelScrolled) {
          return Msg("page scrolled");
        });
        auto backdrop = ui::mouse_area(space(Length::fill(), Length::fill()))
                            .on_press(Msg("close"))
                            .on_scroll([](ui::mouse::WheelScrolled) { return Msg("noop"); });
        // Later children lie on top, so the backdrop gets the wheel first; if it let the event
        // pass, "page scrolled" would show up in the list.
        return ui::stack({page, backdrop});
      }),
      {400, 300}, f.services);
  h.move_to({50, 50});
  h.wheel(0, -3);
  h.click({50, 50});
  EXPECT_EQ(h.messages(), (Strings{"noop", "close"}));
}

TEST(Routing, NestedButtonsCaptureTheirOwnPress) {
  Fixture f;
  ui::runtime::Harness<Scene, Msg> h(
      app([](const Scene&) -> ui::Element<Msg> {
        return ui::mouse_area(
                   ui::row({ui::button(space(Length::fixed(20), Length::fixed(20))).padding(0).on_press(Msg("inner")),
                            space(Length::fixed(50), Length::fixed(20))}))
            .on_press(Msg("outer"));
      }),
      {400, 300}, f.services);
  // The first click is on the 20 px button, which keeps the press from the area around it; the
  // second is on the plain space, so it reaches the area.
  h.click({5, 5});
  h.click({40, 5});
  EXPECT_EQ(h.messages(), (Strings{"inner", "outer"}));
}

}  // namespace
