/*
 * Checks the layout helpers: the grid, the cover crop, breadcrumbs, icon tiles, menu placement and
 * the scroll area. The pure calculations are called directly with tables of numbers, while the
 * widgets are laid out in a harness and measured by index path, or clicked to see which messages
 * come out. The scroll area is inspected as a built widget, and its style function is called for
 * single states.
 */
#include <gtest/gtest.h>

#include "support.h"
#include "ui/widget/scrollable.h"
#include "ui/widget/space.h"
#include "widgets/layout_helpers.h"

namespace {

using kit_test::Msg;
using ui::Length;

// Fills the width and fixes the height, so a cell's measured width comes from the grid and a
// changed height from its row rule.
ui::AnyElement box(float h) { return ui::space(Length::fill(), Length::fixed(h)); }

struct CellCase {
  float available;
  std::size_t n;
  float width;
};

TEST(Grid, CellWidthSharesTheRowMinusTheSpacing) {
  // Three cells have two gaps of 14, so (600 - 28) / 3 = 190.67. A count of 0 is treated like 1, a
  // row narrower than its gaps gives 0 rather than a negative width, and an unbounded row gives 0
  // too.
  const CellCase cases[] = {{600, 3, (600 - 28) / 3.f}, {600, 1, 600}, {600, 0, 600}, {20, 3, 0}, {28, 3, 0},
                            {ui::kUnbounded, 2, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(widgets::grid_cell_width(c.available, c.n, 14), c.width) << c.n;
}

// grid > column > rows > cells
TEST(Grid, RowsOfEqualCellsAndAShortLastRow) {
  auto h = kit_test::harness(
      [] {
        std::vector<ui::AnyElement> cells;
        for (int i = 0; i < 5; ++i) cells.push_back(box(50));
        return widgets::grid(std::move(cells), 3);
      },
      {600, 400});
  const float c = (600 - 28) / 3.f;
  const ui::Rect first = h.bounds_of({0, 0, 0});
  const ui::Rect third = h.bounds_of({0, 0, 2});
  // The fifth cell is the second one of the short row. It keeps the width of a full row's cell
  // instead of sharing the 600 with one neighbour, so the columns stay aligned.
  const ui::Rect last = h.bounds_of({0, 1, 1});
  EXPECT_FLOAT_EQ(first.width, c);
  EXPECT_FLOAT_EQ(third.x, 2 * (c + 14));
  EXPECT_FLOAT_EQ(last.width, c);
  EXPECT_FLOAT_EQ(last.x, c + 14);
  EXPECT_FLOAT_EQ(last.y, 50 + 14);
  EXPECT_FLOAT_EQ(h.bounds_of({0, 1}).width, 600);
  // Two rows and one gap make 114; the other 16 is space that the grid adds around its rows.
  EXPECT_FLOAT_EQ(h.bounds_of({}).height, 50 + 14 + 50 + 16);
}

// Cells differing from the tallest by more than half a unit are laid out
// again at its height; closer ones keep their own.
TEST(Grid, RelayoutRuleMakesARowEquallyTall) {
  struct Case {
    std::vector<float> heights;
    std::vector<float> expected;
  };
  // In the second row 140 is 0.4 short of 140.4 and stays; in the last, 60 is raised to 140.3
  // while 140, just 0.3 short, is not.
  const Case cases[] = {
      {{100, 140}, {140, 140}},
      {{140.4f, 140}, {140.4f, 140}},
      {{140, 141}, {141, 141}},
      {{60, 140, 140.3f}, {140.3f, 140, 140.3f}},
  };
  for (const auto& c : cases) {
    auto h = kit_test::harness(
        [&] {
          // As many columns as cells, so everything lands in one row.
          std::vector<ui::AnyElement> cells;
          for (float v : c.heights) cells.push_back(box(v));
          return widgets::grid(std::move(cells), c.heights.size());
        },
        {600, 400});
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_FLOAT_EQ(h.bounds_of({0, 0, i}).height, c.expected[i]) << c.heights[0] << " cell " << i;
    // The row takes the height of its tallest cell even where a slightly lower one was left alone.
    EXPECT_FLOAT_EQ(h.bounds_of({0, 0}).height, *std::max_element(c.heights.begin(), c.heights.end()));
  }
}

TEST(CoverBand, CropOfTheShrunkPicture) {
  struct Case {
    ui::Size source;
    float w, d, e;
    ui::Rect crop;
  };
  // The crop is in units of the picture at a third of its size: 900 x 600 becomes 300 x 200.
  // Covering 300 x (120 + 58) cuts (200 - 178) / 2 = 11 off the top, so the band starts at 11 +
  // 120 = 131. Unusable sizes still give a crop of at least 1 x 1, and so does the last case,
  // whose height would be 0.1.
  const Case cases[] = {
      {{900, 600}, 300, 120, 58, {0, 131, 300, 58}}, {{900, 600}, 300, 0, 178, {0, 11, 300, 178}},
      {{0, 0}, 300, 120, 58, {0, 0, 1, 1}},          {{std::nanf(""), 600}, 300, 120, 58, {0, 135, 1, 65}},
      {{90, 60}, 3000, 0, 10, {0, 10, 30, 1}},
  };
  for (const auto& c : cases) {
    const ui::Rect r = widgets::cover_crop(c.source, c.w, c.d, c.e);
    EXPECT_EQ(r, c.crop) << c.source.width << "x" << c.source.height;
  }
}

TEST(Breadcrumb, LinksSeparatorsAndTheLastItem) {
  auto h = kit_test::harness([] {
    std::vector<widgets::Crumb<Msg>> items{{"Airports", Msg("home")}, {"Europe", Msg("eu")}, {"EGLL", std::nullopt}};
    return widgets::breadcrumb(std::move(items), Palette::light(), 13);
  });
  // link, separator, link, separator, text
  ASSERT_GT(h.bounds_of({4}).width, 0);
  h.click({h.bounds_of({0}).x + 5, h.bounds_of({0}).y + 5});
  h.click({h.bounds_of({2}).x + 5, h.bounds_of({2}).y + 5});
  // The last item has no message, so this click must add nothing to the two before it.
  h.click({h.bounds_of({4}).x + 5, h.bounds_of({4}).y + 5});
  EXPECT_EQ(h.messages(), (std::vector<Msg>{"home", "eu"}));
  EXPECT_FLOAT_EQ(h.bounds_of({2}).x - (h.bounds_of({1}).x + h.bounds_of({1}).width), 8);
}

TEST(IconTile, IsA32SquareWithTheIconCentred) {
  auto h = kit_test::harness([] { return widgets::icon_tile(R"(<path d="M5 12l5 5 9-10"/>)", Palette::light()); });
  EXPECT_EQ(h.bounds_of({}), (ui::Rect{0, 0, 32, 32}));
  // The 16-unit icon leaves (32 - 16) / 2 = 8 on each side.
  EXPECT_EQ(h.bounds_of({0}), (ui::Rect{8, 8, 16, 16}));
}

}  // namespace

namespace {

// A menu where it would open below its anchor, and the vertical shift expected for it; 0 leaves it
// in place.
struct MenuFitCase {
  const char* what;
  ui::Rect menu;
  float dy;
};

// A 720-high window; menus 180 high, flipped above their anchor by 214.
TEST(MenuFit, OpensWhereItFitsInTheWindow) {
  const ui::Rect window{0, 0, 1280, 720};
  // The choices in order: stay if the bottom is within 720, flip by 214 if the top stays at 0 or
  // more, else move up. At 600 the menu would end at 780, and 600 - 214 = 386 fits. At 150 with
  // height 700 the flip fails and the overshoot of 130 is taken back; with height 900 the shift
  // stops at 150 to keep the top visible.
  const MenuFitCase cases[] = {
      {"fits below", {100, 300, 196, 180}, 0},
      {"touches the bottom", {100, 540, 196, 180}, 0},
      {"past the bottom opens above", {100, 600, 196, 180}, -214},
      {"no room above moves up to the window's bottom", {100, 150, 196, 700}, -130},
      {"taller than the window keeps its top in", {100, 150, 196, 900}, -150},
      {"partly past the bottom, not enough room above", {100, 200, 196, 560}, -40},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(widgets::menu_fit_offset(c.menu, window, 214).y, c.dy) << c.what;
}

// The kit's scroll area scrolls vertically behind a 10-wide bar 3 from the
// edge, with an id when asked; its bar has no rail, a muted scroller rounded
// by 5 that strengthens from 0.35 to 0.7 while the vertical bar is hovered or
// dragged, fading with the page.
TEST(Scroll, ThinVerticalBarThatStrengthensUnderThePointer) {
  const Palette& p = Palette::light();
  const auto plain = widgets::scroll(box(900), p);
  const auto named = widgets::scroll(box(900), p, "settings");
  for (const ui::AnyElement* e : {&plain, &named}) {
    const auto* s = dynamic_cast<const ui::ScrollableWidget*>(e->widget().get());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->direction, ui::ScrollDirection::Vertical);
    EXPECT_FLOAT_EQ(s->vertical_bar.width, 10);
    EXPECT_FLOAT_EQ(s->vertical_bar.margin, 3);
    EXPECT_FLOAT_EQ(s->vertical_bar.scroller_width, 10);
    EXPECT_FALSE(s->vertical_bar.spacing);
    ASSERT_TRUE(s->style);
  }
  EXPECT_FALSE(dynamic_cast<const ui::ScrollableWidget*>(plain.widget().get())->id);
  EXPECT_EQ(dynamic_cast<const ui::ScrollableWidget*>(named.widget().get())->id, "settings");

  using Kind = ui::ScrollableStatus::Kind;
  // The first flag stands for the vertical bar, the second for the horizontal one. The kind alone
  // does not decide: the last case is hovered, yet keeps 0.35.
  struct Case {
    ui::ScrollableStatus status;
    float fade, k;
  };
  const Case cases[] = {
      {{Kind::Active, false, false}, 1, 0.35f},
      {{Kind::Hovered, true, false}, 1, 0.7f},
      {{Kind::Dragged, true, false}, 0.5f, 0.7f},
      {{Kind::Hovered, false, true}, 1, 0.35f},  // the horizontal bar is not the kit's
  };
  const ui::Color muted = ui::Color::rgba(0.4f, 0.4f, 0.4f, 0.8f);
  for (const Case& c : cases) {
    const ui::ScrollableStyle st = style::scrollbar(muted, c.fade)(ui::Theme::light(), c.status);
    const ui::Rail& rail = st.vertical_rail;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(rail.background));
    EXPECT_FLOAT_EQ(rail.border.width, 0);
    const ui::Color scroller = std::get<ui::Color>(rail.scroller.background);
    EXPECT_FLOAT_EQ(scroller.r, muted.r);
    // The three factors multiply: the dragged case gives 0.8 * 0.7 * 0.5 = 0.28.
    EXPECT_NEAR(scroller.a, muted.a * c.k * c.fade, 1e-6);
    EXPECT_EQ(rail.scroller.border.radius, ui::Radius(5));
    EXPECT_FLOAT_EQ(rail.scroller.border.width, 0);
  }
}

}  // namespace
