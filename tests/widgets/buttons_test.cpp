/*
 * Checks the layout, the messages and the drawing of small clickable widgets and the decorations
 * on them. Most tests hand a view to a harness, find parts of it by their path of child indexes,
 * send pointer input at the bounds found and read the messages that come out. Animated and drawn
 * parts are instead called directly with a size and a time in seconds, so the results don't depend
 * on a clock. Messages pile up in a harness until they are cleared, so the order of input and
 * clearing matters.
 */
#include "widgets/buttons.h"

#include <gtest/gtest.h>

#include <map>

#include "app/widget_walk.h"
#include "redraw_cases.h"
#include "support.h"
#include "ui/qt/offscreen.h"
#include "widgets/link.h"
#include "widgets/rule_and_sheen.h"
#include "widgets/sim_switch.h"

namespace {

using kit_test::Msg;
const Palette& light = Palette::light();

ui::Point centre(const ui::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

struct PressCase {
  const char* name;
  std::function<ui::Element<Msg>()> view;
  // 0 stands for a button built without a message: it must still lay out, but stay silent when
  // clicked.
  std::size_t sent;  // messages after one click
};

// One full click sends the message once; a press released elsewhere sends
// nothing; a button without a message never sends.
TEST(KitButtons, APressSendsTheMessageOnceAndDisabledSendsNothing) {
  const PressCase cases[] = {
      {"primary", [] { return widgets::primary_button("Install", light, Msg("go")); }, 1},
      {"secondary", [] { return widgets::secondary_button("Cancel", light, std::optional<Msg>("go")); }, 1},
      {"secondary without message", [] { return widgets::secondary_button<Msg>("Cancel", light, std::nullopt); }, 0},
      {"text", [] { return widgets::text_button("Read more", light, Msg("go")); }, 1},
      {"close", [] { return widgets::close_button(16, light, Msg("go")); }, 1},
      {"danger", [] { return widgets::danger_button("Uninstall", Msg("go")); }, 1},
      {"link", [] { return widgets::link("details", 13, light[8], Msg("go")); }, 1},
  };
  for (const auto& c : cases) {
    auto h = kit_test::harness(c.view);
    const ui::Rect b = h.bounds_of({});
    // A button of no width would be missed by the click, and the case that expects no message
    // would then pass for the wrong reason.
    ASSERT_GT(b.width, 0) << c.name;
    h.click(centre(b));
    EXPECT_EQ(h.messages().size(), c.sent) << c.name;
    for (const auto& m : h.messages()) EXPECT_EQ(m, "go");
    // Without this the message from the full click would still be there and the check for none
    // would fail.
    h.clear_messages();
    h.move_to(centre(b));
    h.press();
    // 50 units past the right and bottom edges, so the release is clearly outside the button that
    // took the press.
    h.move_to({b.x + b.width + 50, b.y + b.height + 50});
    h.release();
    EXPECT_TRUE(h.messages().empty()) << c.name;
  }
}

TEST(KitButtons, SizesOfTheCloseAndCallToActionButtons) {
  auto close = kit_test::harness([] { return widgets::close_button(16, light, Msg("x")); });
  // The 16 passed in is not the outer size: the button comes out 12 units larger each way.
  EXPECT_EQ(close.bounds_of({}).width, 28);
  EXPECT_EQ(close.bounds_of({}).height, 28);

  auto cta = kit_test::harness([] { return widgets::cta_button("Buy now", ui::Color::from_hex(0x0F76EF), Msg("buy")); },
                               {360, 200});
  EXPECT_EQ(cta.bounds_of({}).width, 360);
  EXPECT_EQ(cta.bounds_of({}).height, 46);
  // Far from the centre of the 360 x 46 face, to show that the click area spans the whole width.
  cta.click({300, 40});
  EXPECT_EQ(cta.messages(), std::vector<Msg>{"buy"});
}

TEST(KitButtons, TheGlowFollowsThePointerWithoutTakingEvents) {
  auto h = kit_test::harness([] { return widgets::primary_button("Go", light, Msg("go")); });
  // Child 0 is the button and child 1 the light layer. Their bounds must be equal, so the click at
  // the centre lands where both lie and proves that the layer lets it through.
  const ui::Rect button = h.bounds_of({0});
  const ui::Rect light_layer = h.bounds_of({1});
  EXPECT_EQ(button, light_layer);
  // Compared as a difference, because building the view may already have asked for redraws.
  const auto before = h.window().redraw_requests;
  h.move_to(centre(button));
  EXPECT_GT(h.window().redraw_requests, before);
  h.click(centre(button));
  EXPECT_EQ(h.messages().size(), 1u);
}

TEST(KitLink, UnderlineSpansTheLabelOneRowBelowIt) {
  auto h = kit_test::harness([] { return widgets::link("Mixed Case", 13, light[8], Msg("l")); });
  // button > stack > [column > [label, spacer], holder > rule]
  const ui::Rect label = h.bounds_of({0, 0, 0});
  const ui::Rect rule = h.bounds_of({0, 1, 0});
  EXPECT_EQ(rule.width, label.width);
  EXPECT_EQ(rule.height, 1);
  // The rule starts one unit below the label's bottom edge, which leaves one empty row between
  // them.
  EXPECT_FLOAT_EQ(rule.y, label.y + label.height + 1);
}

TEST(KitLink, DotsEveryThreeUnitsAtHalfAlpha) {
  const widgets::DottedRule rule(ui::Color::rgba(1, 0, 0, 0.6f).scale_alpha(0.5f));
  struct Case {
    float width;
    std::size_t dots;
  };
  // The counts fit dots starting at 0, 3, 6 and so on, short of the width: 7 has room for 0, 3 and
  // 6, while 6 has only 0 and 3. Width 0 still gives one geometry, with nothing in it.
  for (const auto& c : {Case{7, 3}, Case{6, 2}, Case{0, 0}}) {
    const auto g = rule.draw_at({c.width, 1});
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].commands().size(), c.dots) << c.width;
  }
  EXPECT_NEAR(rule.color.a, 0.3f, 1e-6);
}

// The face animates by asking the next frame on every redraw, and only then:
// it takes no event, sends nothing and asks nothing on any other event.
TEST(Shine, AsksTheNextFrameOnRedrawsOnly) {
  widgets::Shine shine(ui::Color::rgba(0.2f, 0.4f, 0.8f, 1), 10);
  std::monostate state;
  const ui::Rect bounds{0, 0, 200, 50};
  // Inside the bounds, so an ignored event can't be explained by the pointer being elsewhere.
  const ui::Cursor cursor{ui::Point{20, 20}};
  for (const auto& c : kit_test::redraw_only_cases()) {
    const auto action = shine.update(state, c.event, bounds, cursor);
    EXPECT_EQ(action.redraw, c.redraw) << c.what;
    EXPECT_EQ(action.status, ui::EventStatus::Ignored) << c.what;
    EXPECT_FALSE(action.message) << c.what;
  }
}

// The call to action's face: the band sweeps 2B along the 45-degree axis and
// back every 6 s; seven stops in shades of the colour, only the second one
// keeping its alpha; the light spot drifts on its own clocks; one face fill
// and eight spot rings a frame.
TEST(Shine, TheBandSweepsAcrossAndBackEverySixSeconds) {
  // An alpha below 1 is needed to tell the one stop that keeps it from the opaque others.
  const ui::Color colour = ui::Color::rgba(0.2f, 0.4f, 0.8f, 0.5f);
  const widgets::Shine shine(colour, 10);
  const ui::Size size{200, 50};
  // c is the cosine of 45 degrees and b the length of the box along that axis: (200 + 50) *
  // 0.7071, about 176.8. The product b * c used below is then 125.
  const float c = 0.70710677f, b = (size.width + size.height) * c;
  struct Case {
    float seconds;
    float p;  // where the sweep stands, 0 to 1
  };
  // The sweep goes out in 3 s and back in 3 s, so 1.5 s is halfway out and 6 s is the start again.
  for (const Case k : {Case{0, 0}, Case{1.5f, 0.5f}, Case{3, 1}, Case{6, 0}}) {
    SCOPED_TRACE(k.seconds);
    const auto g = shine.gradient(size, k.seconds);
    // How far the gradient's start lies up and left of the centre on each axis. At p = 0 it is
    // 62.5, so the start is (37.5, -37.5); at p = 1 it is 312.5, so the start is (-212.5, -287.5).
    // The end stays 375 further on both axes, so the band moves without changing length.
    const float d = (b / 2 + 2 * b * k.p) * c;
    EXPECT_NEAR(g.start.x, size.width / 2 - d, 1e-3);
    EXPECT_NEAR(g.start.y, size.height / 2 - d, 1e-3);
    EXPECT_NEAR(g.end.x - g.start.x, 3 * b * c, 1e-3);
    EXPECT_NEAR(g.end.y - g.start.y, 3 * b * c, 1e-3);
    ASSERT_EQ(g.stops.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
      EXPECT_FLOAT_EQ(g.stops[i].offset, i / 6.f);
      EXPECT_FLOAT_EQ(g.stops[i].color.a, i == 1 ? colour.a : 1) << "stop " << i;
    }
    // With red at 0.2 the three shades are 0.17 (darkened), 0.36 and 0.52 (moved 20% and 40% of
    // the way to white).
    EXPECT_NEAR(g.stops[0].color.r, colour.r * 0.85f, 1e-6);
    EXPECT_NEAR(g.stops[3].color.r, colour.r + (1 - colour.r) * 0.2f, 1e-6);
    EXPECT_NEAR(g.stops[5].color.r, colour.r + (1 - colour.r) * 0.4f, 1e-6);
    const auto frame = shine.draw_at(size, k.seconds);
    ASSERT_EQ(frame.size(), 1u);
    std::size_t fills = 0;
    // The test gives a bool, which adds 1 for each path fill; other commands add nothing.
    for (const auto& command : frame[0].commands()) fills += std::holds_alternative<ui::canvas::op::FillPath>(command);
    EXPECT_EQ(fills, 9u);
  }
  const ui::Point spot = shine.spot_centre(size, 0);
  EXPECT_NEAR(spot.x, 0.3f * size.width, 1e-4);
  EXPECT_NEAR(spot.y, 0.5f * size.height, 1e-4);
  const ui::Point later = shine.spot_centre(size, 5);
  EXPECT_NEAR(later.x, spot.x, 1e-3) << "across every 5 s";
  EXPECT_NE(later.y, spot.y) << "up and down on a clock of its own";
}

// Built at a position: which label shows as selected, where the thumb
// stands under them, and that both segments always send their message.
TEST(SimSwitch, ShowsTheChoiceUnderTheThumbAndSegmentsAlwaysSend) {
  struct Case {
    float t;
    const char* selected;
    float left, width;  // the thumb
  };
  // Two segments of 74 with a gap of 3 make up the width of 151. Halfway, the thumb shrinks to 37
  // and starts at 57, which centres it on 75.5, the middle of the switch. At exactly 0.5 the
  // second label already counts as selected.
  const Case cases[] = {{0, "FS2020", 0, 74}, {0.5f, "FS2024", 57, 37}, {1, "FS2024", 77, 74}};
  const ui::Color selected = ui::Color::white(), other = light[5];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const auto build = [&] { return widgets::sim_switch(c.t, light[8], selected, other, Msg("2020"), Msg("2024")); };
    std::map<std::string, ui::Color> labels;
    const ui::AnyElement built = build().any();
    // A label without a colour is recorded as transparent, so it can't pass for the selected
    // white.
    for (const ui::TextWidget* text : walk::all<ui::TextWidget>(built))
      labels[walk::text_of(*text)] = text->color.value_or(ui::Color::transparent());
    ASSERT_EQ(labels.size(), 2u);
    for (const auto& [label, colour] : labels) EXPECT_EQ(colour, label == c.selected ? selected : other) << label;
    auto h = kit_test::harness(build);
    EXPECT_EQ(h.bounds_of({}).width, 151);
    EXPECT_EQ(h.bounds_of({}).height, 26);
    const ui::Rect thumb = h.bounds_of({1, 0});
    EXPECT_NEAR(thumb.x, c.left, 1e-3);
    EXPECT_NEAR(thumb.width, c.width, 1e-3);
    EXPECT_EQ(thumb.height, 26);
    // x 30 lies in the first segment and x 120 in the second, which starts at 77. Both clicks must
    // send at every thumb position, also on the segment already chosen.
    h.click({30, 13});
    h.click({120, 13});
    EXPECT_EQ(h.messages(), (std::vector<Msg>{"2020", "2024"}));
  }
}

TEST(KitText, LabelsAreUpperCasedWithTheFullMapping) {
  // One letter becomes two here, which a mapping of character to character couldn't do; the digit
  // and the arrow stay as they are.
  EXPECT_EQ(widgets::upper("Straße 1 →"), "STRASSE 1 →");
  EXPECT_EQ(widgets::upper(""), "");
}

}  // namespace

namespace {

// Jost's heaviest embedded cut is SemiBold: a rich span asking for Bold must
// draw that cut, not a second, synthesised emboldening of it.
TEST(KitText, JostBoldIsTheSemiBoldCutNotASynthesisedOne) {
  kit_test::qt();
  auto render = [](ui::Weight w) {
    return ui::qt::render_painter(
        {300, 40}, 1,
        [w](ui::Painter& p) {
          ui::ParagraphText paragraph_text;
          paragraph_text.spans.push_back(ui::Span{"Rich: "});
          ui::Span bold{"Harbour Field 1.2"};
          // Only this span takes the weight under test; the one before it keeps the paragraph's
          // Regular, so any difference between two renders comes from here.
          bold.font = widgets::jost(w);
          paragraph_text.spans.push_back(bold);
          paragraph_text.font = widgets::jost(ui::Weight::Regular);
          paragraph_text.size = 20;
          p.draw_paragraph(*p.text().shape(paragraph_text), {4, 4}, ui::Color::black(), {0, 0, 1e5, 1e5});
        },
        nullptr, ui::Color::white());
  };
  EXPECT_EQ(render(ui::Weight::Bold), render(ui::Weight::SemiBold));
  // Guards the comparison above: if the weight of a span were ignored, all renders would be equal
  // and that check would pass without meaning anything.
  EXPECT_NE(render(ui::Weight::Medium), render(ui::Weight::SemiBold));
}

}  // namespace
