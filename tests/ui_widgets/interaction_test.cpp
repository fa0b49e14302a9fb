/*
 * Drives small views through a headless harness with simulated clicks, moves, wheel turns and
 * frames, then checks the messages that arrive or what a recording painter received. The shared
 * update step only appends each message's text to a log in the state, and the views never read
 * that state. The text engine or painter is declared before the harness that gets its address, so
 * it is destroyed after it.
 */
#include <gtest/gtest.h>

#include "fixtures.h"
#include "ui/canvas/frame.h"
#include "ui/runtime/headless.h"
#include "ui/ui.h"

namespace {

using ui::Length;
using ui::space;
using Strings = std::vector<std::string>;

// A screen with its own message type, mapped into the application's.
namespace screen {
enum class Message { Pressed, Picked, Linked };
ui::Element<Message> view() {
  std::vector<std::string> options{"one", "two"};
  return ui::column({ui::button(space(Length::fixed(40), Length::fixed(20))).padding(0).on_press(Message::Pressed),
                     ui::pick_list(options, std::optional<std::string>(), [](const std::string&) {
                       return Message::Picked;
                     }).text_size(10)});
}
}  // namespace screen

struct App {
  std::vector<std::string> log;
};
struct Msg {
  std::string text;
  friend bool operator==(const Msg&, const Msg&) = default;
};

// Wraps a view that takes no arguments, so messages change the log but not the elements that are
// built.
template <class V>
ui::runtime::Application<App, Msg> app(V view) {
  ui::runtime::Application<App, Msg> a;
  a.state = std::make_shared<App>();
  a.update = [](App& s, Msg m) {
    s.log.push_back(m.text);
    return ui::Task<Msg>::none();
  };
  a.view = [view](const App&) -> ui::Element<Msg> { return view(); };
  return a;
}

TEST(Interaction, MappedScreensAndTheirMenusSendTheParentsMessages) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<App, Msg> h(app([] {
                                     // Everything but Pressed becomes "screen picked", so the log
                                     // shows whether the message sent from the menu went through
                                     // the mapping too.
                                     return screen::view().map([](screen::Message m) {
                                       return Msg{m == screen::Message::Pressed ? "screen pressed" : "screen picked"};
                                     });
                                   }),
                                   {300, 200}, {&engine, nullptr});
  h.click({5, 5});
  // The list is the column's second child, and its place is asked for rather than computed. The
  // last click goes one list height past the list's bottom to step over the first entry.
  const ui::Rect list = h.bounds_of({1});
  h.click({list.x + 5, list.y + 5});                       // opens the menu (an overlay)
  h.click({list.x + 5, list.bottom() + list.height + 5});  // the second entry
  EXPECT_EQ(h.state().log, (Strings{"screen pressed", "screen picked"}));
}

TEST(Interaction, LinksInRichTextReportTheirTarget) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<App, Msg> h(app([] {
                                     ui::Span link = ui::text_span("here");
                                     link.link = "https://example.invalid/a";
                                     link.underline = true;
                                     return ui::rich_text({ui::text_span("Read "), link, ui::text_span(" now")})
                                         .size(10)
                                         .on_link([](std::string url) { return Msg{"open " + url}; });
                                   }),
                                   {300, 200}, {&engine, nullptr});
  struct Case {
    float x;
    bool opens;
  };
  // "Read " takes 25 px, "here" the next 20.
  for (const Case& c : {Case{10, false}, Case{30, true}, Case{44, true}, Case{50, false}}) {
    // The harness is shared by all the cases, so the log is emptied before each click. The link
    // covers 25 up to but not including 45: 44 still opens it, while 50 is already in " now".
    h.state().log.clear();
    h.click({c.x, 5});
    EXPECT_EQ(h.state().log, c.opens ? Strings{"open https://example.invalid/a"} : Strings{}) << c.x;
  }
  h.move_to({30, 5});
  EXPECT_EQ(h.window().cursor, ui::MouseInteraction::Pointer);
  h.move_to({10, 5});
  EXPECT_EQ(h.window().cursor, ui::MouseInteraction::Idle);
}

TEST(Interaction, MouseAreasReportMovesInTheirOwnCoordinates) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<App, Msg> h(
      app([] {
        return ui::container(ui::mouse_area(space(Length::fixed(100), Length::fixed(100)))
                                 .on_move([](ui::Point p) {
                                   return Msg{std::to_string(int(p.x)) + "," + std::to_string(int(p.y))};
                                 })
                                 .interaction(ui::MouseInteraction::Grab))
            .padding({20, 0, 0, 30});
      }),
      {300, 200}, {&engine, nullptr});
  // The padding is 20 at the top and 30 on the left, so the window point 35,27 becomes 5,7 inside
  // the area, which ends at x 130.
  h.move_to({35, 27});
  h.move_to({200, 27});  // outside: nothing
  EXPECT_EQ(h.state().log, (Strings{"5,7"}));
}

TEST(Interaction, ScrollbarsDragAndJump) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<App, Msg> h(
      app([] {
        return ui::scrollable(space(Length::fixed(50), Length::fixed(400)))
            .scrollbar({10, 0, 10, std::nullopt})
            .width(100)
            .height(100)
            .on_scroll([](ui::Viewport v) { return Msg{std::to_string(int(v.offset.y))}; });
      }),
      {300, 200}, {&engine, nullptr});
  // The scroller is a quarter of the rail (100 of 400 shown): 25 high.
  EXPECT_EQ(h.state().log, (Strings{"0"}));
  h.move_to({95, 10});
  h.press();
  h.move_to({95, 35});  // 25 of the 75 px of travel: a third of the 300 px overflow
  h.release();
  h.move_to({95, 35});
  // The scroller can travel no further than 75 px, so the jump ends at the full overflow of 300.
  h.click({95, 95});  // a press on the rail below jumps there
  EXPECT_EQ(h.state().log, (Strings{"0", "100", "300"}));
}

// Draws one rectangle filling its bounds.
struct Box : ui::canvas::Program<Msg> {
  std::vector<ui::canvas::Geometry> draw(const std::monostate&, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override {
    // The rectangle starts at 0,0 in the canvas's own space; its place in the window reaches the
    // painter as the origin.
    ui::canvas::Frame f(bounds.size());
    f.fill_rectangle({0, 0}, bounds.size(), ui::Color::black());
    return {std::move(f).into_geometry()};
  }
};

TEST(Interaction, CanvasesDrawAtTheirPlaceAndPicturesFitTheirBox) {
  fixtures::RecordingPainter p;
  const auto picture = ui::ImageHandle::from_rgba(2, 1, std::vector<std::uint8_t>(8, 255));
  // Layout takes the picture's size from this table, not from the 2 x 1 pixels. 200 x 100 scaled
  // to the column's width of 100 gives a height of 50, so the canvas below starts at y 50.
  p.image_info.sizes[picture.id()] = {200, 100};
  ui::runtime::Harness<App, Msg> h(app([picture] {
                                     return ui::column({ui::image(picture).width(Length::fill()),
                                                        ui::canvas_widget(Box{}).width(Length::fill()).height(46)})
                                         .width(100);
                                   }),
                                   {300, 200}, {&p.engine, &p.image_info});
  h.draw(p);
  ASSERT_EQ(p.of_kind("image").size(), 1u);
  EXPECT_EQ(p.of_kind("image")[0]->rect, (ui::Rect{0, 0, 100, 50}));
  ASSERT_EQ(p.of_kind("geometry").size(), 1u);
  EXPECT_EQ(p.of_kind("geometry")[0]->rect.position(), (ui::Point{0, 50}));
}

}  // namespace

namespace {

TEST(Interaction, FlowRowsWrapAndBreakOnFillingChildren) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<App, Msg> h(
      app([] {
        auto word = [] { return space(Length::fixed(25), Length::fixed(10)); };
        return ui::column({ui::flow_row({word(), word(), word(), space(Length::fill(), Length::shrink()), word(),
                                         ui::space(Length::fixed(25), Length::fixed(20))})})
            .width(60);
      }),
      {300, 200}, {&engine, nullptr});
  // Two words of 25 px fit in 60 and the third would reach 75, so it wraps to y 10. The filling
  // space takes a line of its own at y 20, 60 wide and 0 high. The last line is 20 high because of
  // its second child, so the 10 px word is centred at 20 + 5 = 25, and the total is 40.
  const ui::Rect expect[] = {{0, 0, 25, 10}, {25, 0, 25, 10}, {0, 10, 25, 10},
                             {0, 20, 60, 0}, {0, 25, 25, 10}, {25, 20, 25, 20}};
  for (std::size_t i = 0; i < std::size(expect); ++i) EXPECT_EQ(h.bounds_of({0, i}), expect[i]) << i;
  EXPECT_EQ(h.bounds_of({0}).height, 40);
}

TEST(Interaction, TooltipsShowWhileHoveredInsideTheWindow) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<App, Msg> h(
      app([] {
        return ui::container(ui::tooltip(space(Length::fixed(20), Length::fixed(20)), ui::text("tip").size(10),
                                         ui::TooltipPosition::Left))
            .padding({50, 0, 0, 10});
      }),
      {300, 200}, {&engine, nullptr});
  auto tips = [&] {
    // A fresh painter per call means only the current drawing is counted. The operations are
    // copied out because the pointers from of_kind die with the painter.
    fixtures::RecordingPainter p;
    h.draw(p);
    std::vector<fixtures::RecordingPainter::Op> out;
    for (const auto* op : p.of_kind("text")) out.push_back(*op);
    return out;
  };
  EXPECT_TRUE(tips().empty());
  // The anchor spans 10 to 30 across and 50 to 70 down, so this point is on it. The text is 3 x 5
  // = 15 px wide, more than the 10 px to the anchor's left.
  h.move_to({15, 55});
  auto shown = tips();
  ASSERT_EQ(shown.size(), 1u);
  // Left of the anchor there is no room: the tip is kept inside the window.
  EXPECT_EQ(shown[0].rect.x, 5);
  h.move_to({100, 100});
  EXPECT_TRUE(tips().empty());
}

TEST(Interaction, AnimatedPicturesAdvanceWithFrames) {
  auto frame = [](std::uint8_t v) { return ui::ImageHandle::from_rgba(1, 1, {v, v, v, 255}); };
  const auto first = frame(10), second = frame(20);
  auto anim = std::make_shared<ui::images::Animation>();
  anim->frames = {{first, std::chrono::milliseconds(100)}, {second, std::chrono::milliseconds(100)}};
  fixtures::RecordingPainter p;
  ui::runtime::Harness<App, Msg> h(app([anim] { return ui::animated_image(anim).width(10).height(10); }), {300, 200},
                                   {&p.engine, &p.image_info});
  auto shown = [&]() -> std::uint64_t {
    fixtures::RecordingPainter q;
    h.draw(q);
    auto images = q.of_kind("image");
    return images.size() == 1 ? images[0]->id : 0;
  };
  EXPECT_EQ(shown(), first.id());
  h.frame(1'000'000'000);
  EXPECT_TRUE(h.runtime().wants_frames());
  // Frame times are in nanoseconds: this is 150 ms after the previous one, past the first
  // picture's 100 ms and inside the second's.
  h.frame(1'150'000'000);
  EXPECT_EQ(shown(), second.id());
  EXPECT_TRUE(h.runtime().wants_frames());
}

}  // namespace

namespace {

TEST(Interaction, NestedScrollablesTakeTheWheelWhereThePointerIs) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<App, Msg> h(
      app([] {
        auto inner =
            ui::scrollable(space(Length::fixed(80), Length::fixed(300))).height(100).on_scroll([](ui::Viewport v) {
              return Msg{"inner " + std::to_string(int(v.offset.y))};
            });
        auto strip = ui::scrollable(ui::row({space(Length::fixed(500), Length::fixed(20))}))
                         .direction(ui::ScrollDirection::Horizontal)
                         .width(100)
                         .on_scroll([](ui::Viewport v) { return Msg{"strip " + std::to_string(int(v.offset.x))}; });
        return ui::scrollable(ui::column({inner, strip, space(Length::fixed(10), Length::fixed(400))}))
            .height(Length::fill())
            .on_scroll([](ui::Viewport v) { return Msg{"outer " + std::to_string(int(v.offset.y))}; });
      }),
      {200, 200}, {&engine, nullptr});
  // Drops whatever the scrollables reported at the start, such as their first offsets, so only the
  // wheel's effects remain.
  h.state().log.clear();
  // The inner list covers y 0 to 100, the strip 100 to 120 and the spacer the rest, so each point
  // picks a different scrollable. One wheel step moves 60 px, less than the overflow of each, so
  // no offset is clamped.
  h.move_to({40, 50});
  h.wheel(0, -1);  // over the inner list
  h.move_to({40, 110});
  h.wheel(0, -1);  // over the horizontal strip: a plain wheel moves it sideways
  h.move_to({50, 150});
  h.wheel(0, -1);  // below them: the page
  EXPECT_EQ(h.state().log, (Strings{"inner 60", "strip 60", "outer 60"}));
}

}  // namespace
