/*
 * Checks what widgets remember between rebuilds of the view, and how events, overlays and drawing
 * reach nested parts. The harness sends input or a message, update changes Page or returns a
 * widget operation, the view is built anew, and the test reads the logged messages, the state or
 * the operations recorded by a RecordingPainter. Scroll offsets, focus and canvas state are not in
 * Page: they belong to a widget's place in the tree, so tests swap or disturb the view to see when
 * they last and when they start afresh. Steps within a test depend on the ones before them.
 */
#include <gtest/gtest.h>

#include "fixtures.h"
#include "ui/runtime/headless.h"
#include "ui/ui.h"

namespace {

using Msg = std::string;
using ui::Length;
using ui::space;
using Strings = std::vector<std::string>;

struct Page {
  int rebuild = 0;  // changes the view a little on every message
  // Flipped by the "swap" message; views use it to put something else in the same place.
  bool swap = false;
  std::string field;
  std::vector<ui::Viewport> scrolled;
  // The latest scroll report, kept whole, so tests can compare what on_scroll said with what was
  // drawn.
  std::string last_scroll;
};

// The update function understands one set of text commands shared by all the tests. Some change
// Page, others return an operation aimed at the widget with the id "page" or "name", and unknown
// text merely counts as a rebuild.
ui::runtime::Application<Page, Msg> app(std::function<ui::Element<Msg>(const Page&)> view,
                                        std::function<ui::Subscription<Msg>(const Page&)> subs = nullptr) {
  ui::runtime::Application<Page, Msg> a;
  a.state = std::make_shared<Page>();
  a.update = [](Page& p, Msg m) -> ui::Task<Msg> {
    // Messages published by widgets count too, so a scroll report or a typed letter also alters
    // the next view.
    ++p.rebuild;
    if (m == "swap") p.swap = !p.swap;
    // "input:" is six characters long; the rest becomes the field's new value.
    if (m.rfind("input:", 0) == 0) p.field = m.substr(6);
    if (m.rfind("scrolled", 0) == 0) p.last_scroll = m;
    // scroll_to takes an offset in layout units, while snap_to below takes a share of the range,
    // where 1 is the end. Both leave the horizontal part unset.
    if (m == "to 150") return ui::scroll_to<Msg>("page", {std::nullopt, 150.f});
    if (m == "to end") return ui::snap_to<Msg>("page", {std::nullopt, 1.f});
    if (m == "by 30") return ui::scroll_by<Msg>("page", 0, 30);
    if (m == "by 300") return ui::scroll_by<Msg>("page", 0, 300);
    if (m == "focus") return ui::focus<Msg>(std::optional<std::string>("name"));
    return ui::Task<Msg>::none();
  };
  a.view = std::move(view);
  a.subscription = std::move(subs);
  return a;
}

// Ten 50-high rows in a 100-high window.
ui::Element<Msg> long_page_with_id(const Page& p, const std::optional<std::string>& id) {
  ui::Column rows;
  // A trailing blank comes and goes with each message, so the row texts differ between rebuilds.
  // Reading the row number back still works, because std::stoi stops at the blank.
  for (int i = 0; i < 10; ++i)
    rows.push(ui::container(ui::text("row " + std::to_string(i) + (p.rebuild % 2 ? "" : " "))).height(50));
  auto s = ui::scrollable(rows.width(Length::fill())).height(Length::fill()).on_scroll([](ui::Viewport v) {
    return "scrolled " + std::to_string(int(v.offset.y));
  });
  // Without an id the scrollable is told apart by its place alone, which the swap test relies on.
  if (id) s.id(*id);
  return s;
}
ui::Element<Msg> long_page(const Page& p) { return long_page_with_id(p, "page"); }

// The first row drawn tells the offset: row k lies at 50 k - offset.
float drawn_offset(ui::runtime::Harness<Page, Msg>& h) {
  fixtures::RecordingPainter p;
  h.draw(p);
  // A label is "row " and a number, so the number starts at character 4. With an offset of 150,
  // row 3 drawn at y 0 gives 50 x 3 - 0 = 150, and any other drawn row gives the same answer.
  auto texts = p.of_kind("text");
  // No offset in these tests is negative, so -1 makes a comparison fail instead of passing by
  // chance.
  if (texts.empty()) return -1;
  return 50.f * std::stoi(texts.front()->label.substr(4)) - texts.front()->rect.y;
}

TEST(State, ScrollOffsetsSurviveRebuildsAndFollowOperations) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<Page, Msg> h(app(long_page), {200, 100}, {&engine, nullptr});
  struct Step {
    const char* what;
    std::function<void()> act;
    float expect_y;
  };
  // The steps run in order on one harness, and each expected offset starts from the one before. A
  // wheel line moves 60, and the range ends at 500 of content less 100 of window, which is 400.
  const Step steps[] = {
      {"wheel down two lines",
       [&] {
         // The wheel acts on what is under the pointer, so the pointer has to be moved over the
         // page first. It stays there for the next step.
         h.move_to({50, 50});
         h.wheel(0, -2);
       },
       120},
      {"wheel up one line", [&] { h.wheel(0, 1); }, 60},
      {"a rebuild keeps the offset", [&] { h.send("noop"); }, 60},
      {"scroll_to by id", [&] { h.send("to 150"); }, 150},
      {"scroll_by by id", [&] { h.send("by 30"); }, 180},
      {"scroll_by is clamped to the content",
       [&] {
         // From 180 this asks for 210 and then 510, which is cut to 400.
         h.send("by 30");
         h.send("by 300");
       },
       400},
      {"snap_to the end", [&] { h.send("to end"); }, 400},
  };
  for (const auto& s : steps) {
    s.act();
    // Row k is drawn at 50 k - offset.
    fixtures::RecordingPainter p;
    h.draw(p);
    auto texts = p.of_kind("text");
    // The texts are indexed next, so an empty drawing has to end the test here.
    ASSERT_FALSE(texts.empty()) << s.what;
    const int k = std::stoi(texts.front()->label.substr(4));
    EXPECT_NEAR(texts.front()->rect.y, 50.f * k - s.expect_y, 1e-3) << s.what;
    // The report must agree with the drawing. A step that leaves the offset alone, such as the
    // rebuild at 60, still finds the earlier report in the state.
    EXPECT_EQ(h.state().last_scroll, "scrolled " + std::to_string(int(s.expect_y))) << s.what;
  }
}

// One page scrolled to 150, then another shown in its place ("swap").
TEST(State, AnotherScrollableInTheSamePlaceOpensAtItsOwnOffset) {
  using Id = std::optional<std::string>;
  struct Case {
    const char* what;
    Id before, after;
    float after_swap, back_again;
  };
  // The two offsets are those expected after the first swap and after swapping back. Where the ids
  // differ, the first page does not get its 150 back either, as its state is gone once another
  // took the place.
  const Case cases[] = {
      {"another id starts at the top", "page", "product", 0, 0},
      {"the same id keeps its offset", "page", "page", 150, 150},
      {"an id where none was starts at the top", std::nullopt, "product", 0, 0},
      {"no id where one was starts at the top", "page", std::nullopt, 0, 0},
  };
  for (const auto& c : cases) {
    fixtures::MonoTextEngine engine;
    // The view refers to c rather than copying it, which holds because the harness ends with the
    // same loop pass.
    ui::runtime::Harness<Page, Msg> h(
        app([&](const Page& p) { return long_page_with_id(p, p.swap ? c.after : c.before); }), {200, 100},
        {&engine, nullptr});
    h.move_to({50, 50});
    // Two and a half lines of 60 make 150.
    h.wheel(0, -2.5f);
    ASSERT_NEAR(drawn_offset(h), 150, 1e-3) << c.what;
    h.send("swap");
    EXPECT_NEAR(drawn_offset(h), c.after_swap, 1e-3) << c.what;
    // The application must hear of the reset as well: a page that opens at the top reports
    // "scrolled 0", although nobody scrolled it.
    EXPECT_EQ(h.state().last_scroll, "scrolled " + std::to_string(int(c.after_swap))) << c.what;
    h.send("swap");
    EXPECT_NEAR(drawn_offset(h), c.back_again, 1e-3) << c.what;
  }
}

TEST(State, ScrollablesDrawOnlyWhatMeetsTheViewport) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<Page, Msg> h(app(long_page), {200, 100}, {&engine, nullptr});
  h.send("to 150");
  fixtures::RecordingPainter p;
  h.draw(p);
  const auto texts = p.of_kind("text");
  // Rows 3 and 4 are visible; shadows may reach from rows close by, so a few
  // neighbours are drawn too, but not the whole list.
  EXPECT_LT(texts.size(), 10u);
  // At offset 150 rows 3 and 4 fill the window exactly, from 150 to 250, so two is the least that
  // can be right.
  EXPECT_GE(texts.size(), 2u);
  ASSERT_FALSE(p.of_kind("clip").empty());
  // The clip is the scrollable's own area in the window and does not move with the offset.
  EXPECT_EQ(p.of_kind("clip").front()->rect, (ui::Rect{0, 0, 200, 100}));
}

TEST(State, FocusAndKeyCaptureReachSubscriptions) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<Page, Msg> h(
      app(
          [](const Page& p) -> ui::Element<Msg> {
            // The text makes a round trip: an edit is published as "input:...", update stores it,
            // and the next view passes it back in. Focus and caret are not part of that trip and
            // have to survive the rebuild in the widget's state. The space below changes height
            // with every message to disturb the layout.
            return ui::column({ui::text_input("Your name", p.field)
                                   .id("name")
                                   .on_input([](std::string s) { return "input:" + s; })
                                   .width(150),
                               space(Length::fixed(10), Length::fixed(p.rebuild % 2 ? 30.f : 31.f))});
          },
          [](const Page&) {
            // Lets through key presses only; pointer events, key releases and the rest give no
            // message. The status says whether a widget had already taken the press.
            return ui::subscription::events([](const ui::Event& e, ui::EventStatus s) -> std::optional<Msg> {
              auto k = std::get_if<ui::keyboard::Event>(&e);
              if (!k || !std::holds_alternative<ui::keyboard::KeyPressed>(*k)) return std::nullopt;
              return std::string(s == ui::EventStatus::Captured ? "key taken" : "key free");
            });
          }),
      {300, 200}, {&engine, nullptr});
  // Nothing has the focus yet, so the press passes by the text field.
  h.key(ui::keyboard::Named::Space, " ");
  EXPECT_EQ(h.messages(), (Strings{"key free"}));
  h.clear_messages();
  // The point lies within the field, and the press gives it the focus.
  h.click({10, 10});
  h.type("Ab");
  h.key(ui::keyboard::Named::Space, " ");
  h.key(ui::keyboard::Named::Backspace);
  h.type("c");
  EXPECT_EQ(h.state().field, "Abc");
  // Five presses: A, b, the blank, Backspace and c. The Backspace removes the blank again, which
  // leaves "Abc".
  EXPECT_EQ(std::count(h.messages().begin(), h.messages().end(), "key taken"), 5);
  EXPECT_EQ(std::count(h.messages().begin(), h.messages().end(), "key free"), 0);
  // A press elsewhere takes the focus away; an operation gives it back.
  h.click({250, 150});
  h.clear_messages();
  h.type("x");
  // The log holds no "input:" message, so the letter did not reach the field.
  EXPECT_EQ(h.messages(), (Strings{"key free"}));
  h.send("focus");
  h.clear_messages();
  h.type("d");
  // The "x" typed without focus is missing, and the "d" went in at the end of the text.
  EXPECT_EQ(h.state().field, "Abcd");
}

// Counts presses in its own state.
struct Tally : ui::canvas::Program<Msg, int> {
  // Nothing is drawn, since the test looks at messages and the mouse cursor.
  std::vector<ui::canvas::Geometry> draw(const int&, const ui::Theme&, const ui::Rect&,
                                         const ui::Cursor&) const override {
    return {};
  }
  // The count is handed in by reference from the state kept for the widget's place, not stored in
  // Tally. A new Tally made by the next view therefore goes on counting from the old number.
  ui::canvas::Action<Msg> update(int& count, const ui::Event& e, const ui::Rect& bounds,
                                 const ui::Cursor& cursor) override {
    // The count is raised before it is published, so the first press says "count 1". Capturing
    // marks the press as taken.
    if (ui::widget_util::pressed_button(e) && cursor.is_over(bounds))
      return ui::canvas::Action<Msg>::publish("count " + std::to_string(++count)).and_capture();
    return {};
  }
  ui::MouseInteraction mouse_interaction(const int&, const ui::Rect& bounds, const ui::Cursor& c) const override {
    return c.is_over(bounds) ? ui::MouseInteraction::Crosshair : ui::MouseInteraction::None;
  }
};

TEST(State, CanvasProgramStateSurvivesRebuildsWhileItsPlaceHoldsIt) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<Page, Msg> h(app([](const Page& p) -> ui::Element<Msg> {
                                      ui::AnyElement c = ui::canvas_widget(Tally{}).width(100).height(100);
                                      // The replacement has the same size but is another kind of
                                      // widget, so the integer state cannot carry over to it.
                                      if (p.swap) c = ui::mouse_area(space(Length::fixed(100), Length::fixed(100)));
                                      // The padding shifts the content by one unit with each
                                      // message. The state must survive that, and the point (50,
                                      // 50) stays inside either way.
                                      return ui::container(c).padding(p.rebuild % 2 ? 0.f : 1.f);
                                    }),
                                    {300, 200}, {&engine, nullptr});
  h.click({50, 50});
  h.click({50, 50});
  h.click({50, 50});
  EXPECT_EQ(h.messages().back(), "count 3");
  EXPECT_EQ(h.window().cursor, ui::MouseInteraction::Crosshair);
  // The first swap puts the mouse area in the canvas's place and the second brings a canvas back.
  h.send("swap");
  h.send("swap");
  h.clear_messages();
  h.click({50, 50});
  EXPECT_EQ(h.messages(), (Strings{"count 1"})) << "another widget took the place: the state starts afresh";
}

TEST(State, PickListMenuOpensOverEverythingAndSelects) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<Page, Msg> h(
      app([](const Page& p) -> ui::Element<Msg> {
        std::vector<std::string> options{"Red", "Green", "Blue"};
        // The stack lays a filling space over the column, so the menu has to appear above a later
        // layer as well. The button reaches from y 23 to 83, right where the menu opens.
        return ui::stack({ui::column({ui::pick_list(options, std::optional<std::string>(p.field),
                                                    [](const std::string& s) { return "input:" + s; })
                                          .placeholder("Colour")
                                          .text_size(10),
                                      ui::button(space(Length::fixed(100), Length::fixed(60)))
                                          .padding(0)
                                          .on_press(Msg("button under the menu"))}),
                          space(Length::fill(), Length::fill())});
      }),
      {300, 200}, {&engine, nullptr});
  // The path goes by child index from the root: the column is the stack's child 0 and the pick
  // list is the column's child 0.
  const ui::Rect list = h.bounds_of({0, 0});
  EXPECT_EQ(list.height, 23);  // 10 x 1.3 + [5, 10] padding
  h.click({5, 5});
  fixtures::RecordingPainter p;
  h.draw(p);
  // The menu is drawn last, below the list, one 23-high row per option.
  auto quads = p.of_kind("quad");
  ASSERT_FALSE(quads.empty());
  // The last quad is the menu, and its top edge touches the lower edge of the 23-high list.
  EXPECT_EQ(quads.back()->rect.y, 23);
  EXPECT_GE(p.of_kind("text").size(), 5u);
  // The first entry covers y 23 to 46 and the second 46 to 69, so y 51 falls on "Green".
  h.click({5, 23 + 23 + 5});  // second entry, over the button
  EXPECT_EQ(h.state().field, "Green");
  // The menu must keep the press to itself, though the button lies at the same point.
  EXPECT_EQ(std::count(h.messages().begin(), h.messages().end(), "button under the menu"), 0);
  h.clear_messages();
  h.click({5, 30});  // menu closed: the button is reachable again
  EXPECT_EQ(h.messages(), (Strings{"button under the menu"}));
}

// The overlay walk leaves out lazy parts that cannot make overlays; a menu
// inside one, however deep and however it got there, must still open.
TEST(State, PickListMenusInsideLazyPartsOpenAndSelect) {
  // The selected value stays empty here; the choice is seen in Page::field through the "input:"
  // message.
  auto list = [] {
    std::vector<std::string> options{"Red", "Green", "Blue"};
    return ui::pick_list(options, std::optional<std::string>(), [](const std::string& s) { return "input:" + s; })
        .placeholder("Colour")
        .text_size(10);
  };
  using View = std::function<ui::Element<Msg>(const Page&)>;
  struct Case {
    const char* what;
    View part;
    // Set when the menu must come into a lazy part that was first built without one.
    bool swap_first;
  };
  const Case cases[] = {
      {"in a lazy part", [=](const Page&) { return ui::Element<Msg>(ui::lazy(1, list)); }, false},
      {"in a responsive part inside a lazy one",
       [=](const Page&) {
         return ui::Element<Msg>(ui::lazy(1, [=] { return ui::responsive([=](ui::Size) { return list(); }); }));
       },
       false},
      {"in a lazy part inside a lazy one",
       [=](const Page&) { return ui::Element<Msg>(ui::lazy(1, [=] { return ui::lazy(2, list); })); }, false},
      {"in a lazy part that had no menu before its key changed",
       [=](const Page& p) {
         // The key is the flag itself, so the part is built again when it flips. The builder takes
         // a copy of the flag, since p is only a reference passed to this call of the view.
         return ui::Element<Msg>(ui::lazy(p.swap, [=, swap = p.swap]() -> ui::AnyElement {
           // As high as the pick list, so the button below begins at 23 before and after the
           // change.
           if (!swap) return space(Length::fixed(100), Length::fixed(23));
           return list();
         }));
       },
       true},
  };
  for (const Case& c : cases) {
    fixtures::MonoTextEngine engine;
    ui::runtime::Harness<Page, Msg> h(
        app([part = c.part](const Page& p) -> ui::Element<Msg> {
          return ui::stack({ui::column({part(p).any(), ui::button(space(Length::fixed(100), Length::fixed(60)))
                                                           .padding(0)
                                                           .on_press(Msg("button under the menu"))}),
                            space(Length::fill(), Length::fill())});
        }),
        {300, 200}, {&engine, nullptr});
    // Sent before any click, so the menu-less content has been laid out once before it is
    // replaced.
    if (c.swap_first) h.send("swap");
    h.click({5, 5});
    fixtures::RecordingPainter p;
    h.draw(p);
    auto quads = p.of_kind("quad");
    ASSERT_FALSE(quads.empty()) << c.what;
    EXPECT_EQ(quads.back()->rect.y, 23) << c.what << ": the menu is drawn last, under the list";
    h.click({5, 23 + 23 + 5});
    EXPECT_EQ(h.state().field, "Green") << c.what;
    EXPECT_EQ(std::count(h.messages().begin(), h.messages().end(), "button under the menu"), 0) << c.what;
  }
}

// Publishes on every frame tick.
struct Ticker : ui::canvas::Program<Msg, int> {
  std::vector<ui::canvas::Geometry> draw(const int&, const ui::Theme&, const ui::Rect&,
                                         const ui::Cursor&) const override {
    return {};
  }
  // Publishes at every redraw event, wherever the pointer is, so one frame gives one "tick".
  ui::canvas::Action<Msg> update(int&, const ui::Event& e, const ui::Rect&, const ui::Cursor&) override {
    if (ui::widget_util::is_redraw(e)) return ui::canvas::Action<Msg>::publish("tick");
    return {};
  }
};

// Window events skip lazy parts in which nothing takes them; whatever takes
// them inside one (a sensor, a canvas, a scroll report), however it got
// there, must still get them.
TEST(State, LazyPartsPassWindowEventsToWhatTakesThem) {
  // The space is 20 high, hence the report "size 20".
  auto sensor = [] {
    return ui::sensor(space(Length::fixed(10), Length::fixed(20))).on_resize([](ui::Size s) {
      return "size " + std::to_string(int(s.height));
    });
  };
  using View = std::function<ui::Element<Msg>(const Page&)>;
  struct Case {
    const char* what;
    View view;
    const char* then;  // "frame", "swap" or nothing
    // The message that must have arrived exactly once at the end of the case.
    const char* expect;
  };
  const Case cases[] = {
      {"a sensor in a lazy part", [=](const Page&) { return ui::Element<Msg>(ui::lazy(1, sensor)); }, "", "size 20"},
      {"a sensor in a responsive part inside a lazy one",
       [=](const Page&) {
         return ui::Element<Msg>(ui::lazy(1, [=] { return ui::responsive([=](ui::Size) { return sensor(); }); }));
       },
       "", "size 20"},
      {"a canvas in a lazy part inside a lazy one",
       [](const Page&) {
         // The canvas sits two lazy levels down, so both have to let the redraw event through.
         return ui::Element<Msg>(
             ui::lazy(1, [] { return ui::lazy(2, [] { return ui::canvas_widget(Ticker{}).width(10).height(10); }); }));
       },
       "frame", "tick"},
      {"a scroll report in a lazy part",
       [](const Page&) {
         return ui::Element<Msg>(ui::lazy(1, [] {
           return ui::scrollable(space(Length::fixed(10), Length::fixed(500)))
               .height(100)
               .on_scroll([](ui::Viewport v) { return "scrolled " + std::to_string(int(v.offset.y)); });
         }));
       },
       "", "scrolled 0"},
      {"a sensor in a lazy part that had none before its key changed",
       [=](const Page& p) {
         return ui::Element<Msg>(ui::lazy(p.swap, [=, swap = p.swap]() -> ui::AnyElement {
           // The same size as the sensor's content, so only the presence of a sensor differs, not
           // the layout.
           if (!swap) return space(Length::fixed(10), Length::fixed(20));
           return sensor();
         }));
       },
       "swap", "size 20"},
  };
  for (const Case& c : cases) {
    fixtures::MonoTextEngine engine;
    // The cases with no further step expect their message from starting up alone: a sensor reports
    // its first size and a scrollable its offset of 0.
    ui::runtime::Harness<Page, Msg> h(app(c.view), {300, 200}, {&engine, nullptr});
    if (std::string_view(c.then) == "frame") h.frame(1'000'000);
    if (std::string_view(c.then) == "swap") {
      // Shows that the later report comes from the new content and not from the start.
      EXPECT_EQ(std::count(h.messages().begin(), h.messages().end(), c.expect), 0) << c.what;
      h.send("swap");
    }
    // A count of one rules out both a lost event and one delivered twice.
    EXPECT_EQ(std::count(h.messages().begin(), h.messages().end(), c.expect), 1) << c.what;
  }
}

TEST(State, SensorsReportSizesOnceAndOnChange) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<Page, Msg> h(
      app([](const Page& p) -> ui::Element<Msg> {
        // The first sensor grows from 20 to 40 on "swap". The second lies below 500 units of space
        // in a window 200 high, so it is out of sight and must stay silent.
        return ui::column(
            {ui::sensor(space(Length::fixed(10), Length::fixed(p.swap ? 40.f : 20.f))).on_resize([](ui::Size s) {
               return "size " + std::to_string(int(s.height));
             }),
             space(Length::fixed(10), Length::fixed(500)),
             ui::sensor(space(Length::fixed(10), Length::fixed(10))).on_resize([](ui::Size) {
               return Msg("far away");
             })});
      }),
      {300, 200}, {&engine, nullptr});
  EXPECT_EQ(h.messages(), (Strings{"size 20"}));
  h.send("noop");
  h.send("swap");
  // "noop" rebuilds the view with the same size and draws no report; "swap" changes the size and
  // is followed by one.
  EXPECT_EQ(h.messages(), (Strings{"size 20", "noop", "swap", "size 40"}));
}

TEST(State, FloatingLayersDrawAboveLaterSiblingsWhileDisplaced) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<Page, Msg> h(
      app([](const Page& p) -> ui::Element<Msg> {
        auto card = ui::container(space(Length::fixed(50), Length::fixed(50)))
                        .style(ui::ContainerStyle{std::nullopt, ui::Color::rgb(1, 0, 0), {}, {}, true});
        auto floating = ui::float_layer(card)
                            .offset([shift = p.swap](ui::Rect, ui::Rect) {
                              // A zero offset leaves the card in its place; with swap set it moves
                              // 20 to the right, over its neighbour.
                              return ui::Vector{shift ? 20.f : 0.f, 0};
                            })
                            .style(ui::FloatStyle{{ui::Color::rgba(0, 0, 0, 0.5f), {0, 10}, 30}, ui::Radius(10)});
        auto next = ui::container(space(Length::fixed(50), Length::fixed(50)))
                        .style(ui::ContainerStyle{std::nullopt, ui::Color::rgb(0, 0, 1), {}, {}, true});
        return ui::row({floating, next});
      }),
      {300, 200}, {&engine, nullptr});
  // Turns the recorded operations into a short list in drawing order. A quad with a visible shadow
  // adds "shadow", and one with a plain colour adds "red" for the floating card or "blue" for the
  // next one, so a quad with both adds two entries.
  auto order = [&] {
    fixtures::RecordingPainter p;
    h.draw(p);
    Strings out;
    for (const auto& op : p.ops) {
      if (op.kind == "quad" && op.shadow.color.a > 0) out.push_back("shadow");
      if (op.kind == "quad" && std::holds_alternative<ui::Color>(op.background))
        out.push_back(std::get<ui::Color>(op.background).r > 0.5f ? "red" : "blue");
      if (op.kind == "transform") out.push_back("transform");
    }
    return out;
  };
  // Undisplaced, the card is drawn as an ordinary child, before the sibling that follows it.
  EXPECT_EQ(order(), (Strings{"shadow", "red", "blue"}));
  h.send("swap");
  // Displaced, it is drawn after the sibling and inside a transform, with its shadow still beneath
  // it.
  EXPECT_EQ(order(), (Strings{"blue", "transform", "shadow", "red"}));
}

}  // namespace
