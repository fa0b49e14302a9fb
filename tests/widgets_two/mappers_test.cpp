/*
 * Checks the small functions that turn raw scroll, wheel and pointer events into the values an
 * application's messages carry. Scroll offsets are clamped to what can really be scrolled, wheel
 * movement is brought to one unit, and pointer positions become fractions of a size. The message
 * mappers then wrap such values, or a nested message, into the caller's own type.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "widgets/event_mappers.h"

namespace {

// The limit is content minus viewport, never below zero. With 400 and 1000 the overflow is 600: an
// absolute 900 is cut to 600, a relative 0.5 gives 300, and content shorter than the view gives 0
// in both forms.
TEST(ScrollOffset, ClampedToTheOverflow) {
  struct Case {
    const char* name;
    widgets::VerticalOffset offset;
    float viewport, content, want;
  };
  const Case cases[] = {
      {"absolute inside", {false, 120}, 400, 1000, 120},
      {"absolute past the end", {false, 900}, 400, 1000, 600},
      {"absolute, content shorter", {false, 50}, 400, 300, 0},
      {"relative half", {true, 0.5f}, 400, 1000, 300},
      {"relative end", {true, 1}, 400, 1000, 600},
      {"relative, content shorter", {true, 1}, 400, 300, 0},
      {"relative, no overflow", {true, 0.7f}, 400, 400, 0},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(widgets::absolute_offset_y(c.offset, c.viewport, c.content), c.want) << c.name;
  // The overload taking a whole viewport applies the same limit: 750 becomes 1000 - 400 = 600.
  ui::Viewport v;
  v.offset = {0, 750};
  v.bounds = {300, 400};
  v.content = {300, 1000};
  EXPECT_FLOAT_EQ(widgets::absolute_offset_y(v), 600);
}

TEST(WheelAndPointer, StepsAndFractions) {
  using W = ui::mouse::WheelScrolled;
  // Sixty pixels count as one line, so -120 gives -2 and 30 gives half a step. Lines pass through
  // unchanged, and the sideways 3 in the next case is ignored.
  EXPECT_FLOAT_EQ(widgets::wheel_step(W{W::Unit::Pixels, 0, -120}), -2);
  EXPECT_FLOAT_EQ(widgets::wheel_step(W{W::Unit::Lines, 3, -1}), -1);
  EXPECT_FLOAT_EQ(widgets::wheel_step(W{W::Unit::Pixels, 0, 30}), 0.5f);
  const ui::Point corner = widgets::relative_position({640, 360}, {640, 360});
  EXPECT_FLOAT_EQ(corner.x, 1);
  EXPECT_FLOAT_EQ(corner.y, 1);
  const ui::Point mid = widgets::relative_position({160, 90}, {640, 360});
  EXPECT_FLOAT_EQ(mid.x, 0.25f);
  EXPECT_FLOAT_EQ(mid.y, 0.25f);
}

struct Link {
  std::string url;
};
struct Other {};
using Inner = std::variant<Link, Other>;
struct Outer {
  std::string link;  // empty for the fixed message
};

TEST(MessageMappers, LinksPassOthersCollapse) {
  // The first function decides: a string it returns goes through the second one, and nullopt
  // selects the fixed message given last.
  auto map = widgets::link_or<Outer, Inner>(
      [](const Inner& m) -> std::optional<std::string> {
        if (auto l = std::get_if<Link>(&m)) return l->url;
        return std::nullopt;
      },
      [](std::string s) { return Outer{std::move(s)}; }, Outer{});
  EXPECT_EQ(map(Link{"https://example.test/a"}).link, "https://example.test/a");
  EXPECT_EQ(map(Other{}).link, "");
  auto fixed = widgets::always<int, ui::mouse::WheelScrolled>(7);
  EXPECT_EQ(fixed({}), 7);
  struct Scrolled {
    float offset, height;
  };
  auto news = widgets::scrolled_with_height<Scrolled>([](float o, float h) { return Scrolled{o, h}; });
  ui::Viewport v;
  v.offset = {0, 5000};
  v.bounds = {300, 500};
  v.content = {300, 800};
  // The offset is clamped before it reaches the callback: 5000 becomes 800 - 500 = 300. The height
  // handed over is that of the visible area, not of the content.
  const Scrolled s = news(v);
  EXPECT_FLOAT_EQ(s.offset, 300);
  EXPECT_FLOAT_EQ(s.height, 500);
}

}  // namespace
