// What the news page decides before it draws: month headings of the side
// index, when the index shows, the deep accent of cover placeholders, the
// viewer card's size and the source line.
#include "news/view.h"

#include <gtest/gtest.h>

#include "widgets/picture_viewer.h"

namespace {

using namespace news;

TEST(NewsView, MonthHeadings) {
  const std::pair<const char*, const char*> cases[] = {
      {"2026-03", "MARCH 2026"},
      {"2026-13", "DECEMBER 2026"},
      {"2026-00", "JANUARY 2026"},
      {"2026-+4", "APRIL 2026"},
      {"2026-x1", "JANUARY 2026"},
      {"2026", "JANUARY 2026"},
      {"2026-99999999999", "DECEMBER 2026"},
  };
  for (const auto& [key, want] : cases) EXPECT_EQ(month_heading(key), want) << key;
}

TEST(NewsView, SideIndexNeedsWidthAndTwoPosts) {
  EXPECT_FALSE(side_index_shown(900, 5));
  EXPECT_TRUE(side_index_shown(900.5f, 2));
  EXPECT_FALSE(side_index_shown(2000, 1));
  EXPECT_FALSE(side_index_shown(2000, 0));
}

TEST(NewsView, DeepAccentDarkensUntilWhiteReadsButKeepsTheBrandGold) {
  const ui::Color gold{0.7607843f, 0.6f, 0.11764706f, 1};
  EXPECT_EQ(deep_accent(gold), gold);
  EXPECT_EQ(deep_accent({0.763f, 0.597f, 0.12f, 1}), (ui::Color{0.763f, 0.597f, 0.12f, 1}));
  const ui::Color light{0.9f, 0.9f, 0.2f, 1};
  const ui::Color deep = deep_accent(light);
  EXPECT_LT(deep.r, light.r);
  EXPECT_GE(contrast_ratio(relative_luminance(deep), 1.0f), 4.5f);
  // One step less would not have been enough.
  const float t = 1 - deep.r / light.r - 0.02f;
  const ui::Color before{light.r * (1 - t), light.g * (1 - t), light.b * (1 - t), 1};
  EXPECT_LT(contrast_ratio(relative_luminance(before), 1.0f), 4.5f);
}

// The news and the article viewers share this card.
TEST(NewsView, ViewerCardFollowsTheWindow) {
  using widgets::viewer_card_size;
  EXPECT_EQ(viewer_card_size(600, 462), (ui::Size{480, 392}));
  EXPECT_EQ(viewer_card_size(2000, 1162), (ui::Size{1600, 1092}));
  EXPECT_EQ(viewer_card_size(2000, 1262), (ui::Size{1600, 1100}));
  EXPECT_EQ(viewer_card_size(300, 200), (ui::Size{480, 360}));
}

TEST(NewsView, SourceLineCountsOnlyNewPosts) {
  EXPECT_EQ(source_line(0), "From #announcements on Discord");
  EXPECT_EQ(source_line(3), "From #announcements on Discord \u00B7 3 new since your last visit");
}

}  // namespace
