/*
 * Checks layout arithmetic directly, without the runtime: each case pairs an element and a window
 * size with the rectangles expected at chosen places in the result. The shared check builds a
 * widget tree, lays the element out within limits up to the window, and follows child indices from
 * the root node to each rectangle. An empty path is the root itself.
 */
#include <gtest/gtest.h>

#include "fixtures.h"
#include "ui/layout/flex.h"
#include "ui/widget/button.h"
#include "ui/widget/container.h"
#include "ui/widget/linear.h"
#include "ui/widget/space.h"
#include "ui/widget/stack.h"
#include "ui/widget/text.h"

namespace {

using ui::Length;
using ui::Rect;
using ui::Size;
using ui::space;

const Length fill = Length::fill();
const Length shrink = Length::shrink();
Length fixed(float v) { return Length::fixed(v); }
Length portion(std::uint16_t p) { return Length::fill_portion(p); }

// Absolute bounds of the node reached by following child indices.
Rect at(const ui::Node& root, std::vector<std::size_t> path) {
  ui::Layout l(root);
  for (auto i : path) l = l.child(i);
  return l.bounds();
}

struct Expect {
  std::vector<std::size_t> path;
  Rect rect;
};

struct Case {
  const char* name;
  ui::AnyElement element;
  Size window;
  std::vector<Expect> expect;
};

void check(const Case& c) {
  // The services hold a pointer to this engine, so it must live through the layout call. There is
  // no image service, so the cases cannot depend on picture sizes.
  fixtures::MonoTextEngine engine;
  ui::Services services{&engine, nullptr};
  ui::Tree tree = ui::Tree::make(*c.element);
  ui::Node root = c.element->layout(tree, ui::Limits::up_to(c.window), services);
  for (const auto& e : c.expect) {
    Rect r = at(root, e.path);
    std::string where = std::string(c.name) + " at [";
    for (auto i : e.path) where += std::to_string(i) + ",";
    where += "]";
    // Shares such as 220 / 3 have no exact float value, hence the tolerance. A mismatch doesn't
    // stop the loop, so one run reports every wrong rectangle.
    EXPECT_NEAR(r.x, e.rect.x, 1e-3) << where;
    EXPECT_NEAR(r.y, e.rect.y, 1e-3) << where;
    EXPECT_NEAR(r.width, e.rect.width, 1e-3) << where;
    EXPECT_NEAR(r.height, e.rect.height, 1e-3) << where;
  }
}

TEST(Layout, RowsShareTheRemainingSpaceByPortion) {
  // In the first case 300 loses 10 for padding, 20 for two gaps and 50 for the fixed child; the
  // 220 left splits 1 to 2. In the shrinking container there is nothing to share, so the fill
  // child ends up 0 wide. The empty child still has a gap on both sides: 10 + 8 + 0 + 8 + 10 = 36.
  const Case cases[] = {
      {"fixed, fill and portion 2 with spacing and padding",
       ui::row({space(fixed(50), fixed(20)), space(fill, fixed(20)), space(portion(2), fixed(20))})
           .width(300)
           .spacing(10)
           .padding(5),
       {800, 600},
       {{{}, {0, 0, 300, 30}},
        {{0}, {5, 5, 50, 20}},
        {{1}, {65, 5, 220.f / 3, 20}},
        {{2}, {65 + 220.f / 3 + 10, 5, 440.f / 3, 20}}}},
      {"a row with a fill child fills its parent",
       ui::row({space(fixed(40), fixed(10)), space(fill, fixed(10))}),
       {400, 300},
       {{{}, {0, 0, 400, 10}}, {{1}, {40, 0, 360, 10}}}},
      {"a portion of 0 takes nothing",
       ui::row({space(portion(0), fixed(10)), space(portion(1), fixed(10))}).width(100),
       {400, 300},
       {{{0}, {0, 0, 0, 10}}, {{1}, {0, 0, 100, 10}}}},
      {"fill children of a shrinking parent take their own size",
       ui::container(ui::row({space(fixed(40), fixed(10)), space(fill, fixed(10))})).width(shrink),
       {400, 300},
       {{{}, {0, 0, 40, 10}}, {{0, 1}, {40, 0, 0, 10}}}},
      {"spacing counts empty children",
       ui::row({space(fixed(10), fixed(10)), space(), space(fixed(10), fixed(10))}).spacing(8),
       {400, 300},
       {{{}, {0, 0, 36, 10}}, {{2}, {26, 0, 10, 10}}}},
  };
  for (const auto& c : cases) check(c);
}

TEST(Layout, ColumnsWithPaddingSpacingAndFixedHeight) {
  // In the first case 200 loses 20 for padding, 15 for three gaps and 20 for the fixed child; the
  // 145 left splits 1 to 3 into 36.25 and 108.75. Padding of 15 on each side needs 30, so the 20 x
  // 20 column grows to 30 x 30 and its child gets no room.
  const Case cases[] = {
      {"portions in a fixed height",
       ui::column({space(fixed(10), portion(1)), space(fixed(10), portion(3)), space(fixed(10), fixed(20)),
                   space(fixed(10), portion(0))})
           .height(200)
           .spacing(5)
           .padding({10, 0}),
       {800, 600},
       {{{}, {0, 0, 10, 200}},
        {{0}, {0, 10, 10, 36.25f}},
        {{1}, {0, 51.25f, 10, 108.75f}},
        {{2}, {0, 165, 10, 20}},
        {{3}, {0, 190, 10, 0}}}},
      {"max width caps a filling column, children fill across",
       ui::column({space(fill, fixed(10)), space(fixed(30), fixed(10))}).width(fill).max_width(200).spacing(14),
       {400, 300},
       {{{}, {0, 0, 200, 34}}, {{0}, {0, 0, 200, 10}}, {{1}, {0, 24, 30, 10}}}},
      {"centred items",
       ui::column({space(fixed(100), fixed(10)), space(fixed(30), fixed(10))}).align_x(ui::Horizontal::Center),
       {400, 300},
       {{{}, {0, 0, 100, 20}}, {{1}, {35, 10, 30, 10}}}},
      {"padding larger than the room leaves nothing",
       ui::column({space(fill, fill)}).width(20).height(20).padding(15),
       {400, 300},
       {{{}, {0, 0, 30, 30}}, {{0}, {15, 15, 0, 0}}}},
  };
  for (const auto& c : cases) check(c);
}

TEST(Layout, CrossAxisFillTakesTheLineSize) {
  // The line's size across comes from the children that don't fill it: 30 in the first case, which
  // the bar then takes, while the 12 px high child is centred at (30 - 12) / 2 = 9. In the last
  // case the child filling both ways gets 100 - 10 = 90 along the row and its neighbour's 40
  // across.
  const Case cases[] = {
      {"a bar as high as a shrinking row",
       ui::row({space(fixed(3), fill), space(fixed(50), fixed(30)), space(fixed(20), fixed(12))})
           .height(shrink)
           .spacing(4)
           .align_items(ui::Alignment::Center),
       {400, 300},
       {{{}, {0, 0, 81, 30}}, {{0}, {0, 0, 3, 30}}, {{2}, {61, 9, 20, 12}}}},
      {"a fill-width child as wide as a shrinking column",
       ui::container(ui::column({space(fill, fixed(2)), space(fixed(70), fixed(10))})).width(shrink),
       {400, 300},
       {{{}, {0, 0, 70, 12}}, {{0, 0}, {0, 0, 70, 2}}}},
      {"a fill child that fills both axes of a shrinking row shares the main axis",
       ui::row({space(fill, fill), space(fixed(10), fixed(40))}).width(100).height(shrink),
       {400, 300},
       {{{0}, {0, 0, 90, 40}}, {{1}, {90, 0, 10, 40}}}},
  };
  for (const auto& c : cases) check(c);
}

TEST(Layout, ContainersPadAlignAndClampFixedSizes) {
  // Four paddings run top, right, bottom, left, so the bottom right child sits at 200 - 2 - 20 =
  // 178 and 100 - 3 - 10 = 87. The wrapped text has chunks of 25, 25 and 20 px; the third would
  // pass 60, so there are two lines of 15.
  const Case cases[] = {
      {"centred in a fixed box",
       ui::container(space(fixed(20), fixed(10))).width(100).height(50).padding(5).center(),
       {400, 300},
       {{{}, {0, 0, 100, 50}}, {{0}, {40, 20, 20, 10}}}},
      {"bottom right with four paddings",
       ui::container(space(fixed(20), fixed(10)))
           .width(fill)
           .height(fill)
           .padding({1, 2, 3, 4})
           .align_x(ui::Horizontal::Right)
           .align_y(ui::Vertical::Bottom),
       {200, 100},
       {{{}, {0, 0, 200, 100}}, {{0}, {178, 87, 20, 10}}}},
      {"a fixed child is clamped by a fixed parent",
       ui::container(space(fixed(500), fixed(10))).width(300),
       {800, 600},
       {{{}, {0, 0, 300, 10}}, {{0}, {0, 0, 300, 10}}}},
      {"a button pads its content by [5, 10] unless told",
       ui::button(space(fixed(30), fixed(10))),
       {400, 300},
       {{{}, {0, 0, 50, 20}}, {{0}, {10, 5, 30, 10}}}},
      {"a text wraps in the width it fills",
       ui::column({ui::text("aaaa bbbb cccc").size(10).line_height(1.5f).width(fill)}).width(60),
       {400, 300},
       {{{0}, {0, 0, 60, 30}}}},
      {"a text shrinks to its content",
       ui::row({ui::text("abcd").size(10), space(fixed(5), fixed(5))}),
       {400, 300},
       {{{0}, {0, 0, 20, 13}}, {{1}, {20, 0, 5, 5}}}},
  };
  for (const auto& c : cases) check(c);
}

TEST(Layout, StacksAreSizedByTheirNonFillingLayers) {
  // A filling layer doesn't count towards the stack's size, even when it comes first: in the
  // second case it gets its 120 x 30 from the layer after it. With the height fixed at 46 the
  // width still comes from the 80 px layer, and the 10 px child is centred at (46 - 10) / 2 = 18.
  const Case cases[] = {
      {"fill layers take the base size",
       ui::column({ui::stack({space(fixed(100), fixed(50)), space(fill, fill)})}),
       {400, 300},
       {{{0}, {0, 0, 100, 50}}, {{0, 1}, {0, 0, 100, 50}}}},
      {"a larger fixed layer grows the stack, a filling base follows",
       ui::container(ui::stack({space(fill, fill), ui::container(space(fixed(120), fixed(30)))}))
           .width(shrink)
           .height(shrink),
       {400, 300},
       {{{0}, {0, 0, 120, 30}}, {{0, 0}, {0, 0, 120, 30}}}},
      {"a fixed stack height",
       ui::stack({space(fixed(80), fixed(20)), ui::container(space(fixed(10), fixed(10))).height(fill).center_y()})
           .height(46),
       {400, 300},
       {{{}, {0, 0, 80, 46}}, {{1, 0}, {0, 18, 10, 10}}}},
  };
  for (const auto& c : cases) check(c);
}

}  // namespace
