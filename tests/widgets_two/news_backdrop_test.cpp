#include "widgets/news_backdrop.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

widgets::NewsBackdropState reading(Clock::time_point since) {
  widgets::NewsBackdropState s;
  s.backdrop_key = "b";
  s.backdrop_previous_key = "a";
  s.backdrop_since = since;
  s.backdrop_pictures = {{"a", ui::ImageHandle::from_rgba(1, 1, {0, 0, 0, 255})},
                         {"b", ui::ImageHandle::from_rgba(1, 1, {255, 0, 0, 255})}};
  s.items = {{"a", ui::Color::rgb(0, 0, 1)}, {"b", ui::Color::rgb(1, 0, 0)}};
  s.header_height = 120;
  return s;
}

TEST(NewsBackdrop, CrossFadesAndDriftsTheTint) {
  const auto t0 = Clock::now();
  const auto s = reading(t0);
  const Palette& p = Palette::dark_table();
  const auto plan = widgets::plan_news_backdrop(s, p, 1200, t0 + 800ms);
  ASSERT_TRUE(plan.visible);
  ASSERT_EQ(plan.layers.size(), 2u);
  EXPECT_NEAR(plan.layers[0].opacity, 0.125f, 1e-5f);
  EXPECT_NEAR(plan.layers[1].opacity, 0.875f, 1e-5f);
  EXPECT_EQ(plan.layers[1].picture, s.backdrop_pictures.at("b"));
  // Toward a by 0.125, then toward b by 0.875.
  ui::Color t = p[8];
  t = {t.r + 0.125f * (0 - t.r), t.g + 0.125f * (0 - t.g), t.b + 0.125f * (1 - t.b), 1};
  EXPECT_NEAR(plan.tint.r, t.r + 0.875f * (1 - t.r), 1e-5f);
  EXPECT_NEAR(plan.tint.b, t.b + 0.875f * (0 - t.b), 1e-5f);
  EXPECT_TRUE(plan.side_band);
  EXPECT_FALSE(widgets::plan_news_backdrop(s, p, 900, t0).side_band);
  EXPECT_TRUE(widgets::plan_news_backdrop(s, p, 901, t0).side_band);
}

TEST(NewsBackdrop, MissingPicturesAndTheEndOfTheFade) {
  const auto t0 = Clock::now();
  auto s = reading(t0);
  s.backdrop_key.reset();
  EXPECT_TRUE(widgets::plan_news_backdrop(s, Palette::light(), 1200, t0 + 1s).visible);
  EXPECT_FALSE(widgets::plan_news_backdrop(s, Palette::light(), 1200, t0 + 1600ms).visible);
  auto waiting = reading(t0);
  waiting.backdrop_previous_key.reset();
  waiting.backdrop_key = "c";  // its cover has not arrived
  const auto plan = widgets::plan_news_backdrop(waiting, Palette::light(), 1200, t0 + 2s);
  EXPECT_TRUE(plan.visible);
  EXPECT_TRUE(plan.layers.empty());
  EXPECT_EQ(plan.tint, Palette::light()[8]);
  // The element itself: a stack of the covers and washes, or an empty space.
  EXPECT_NE(widgets::news_backdrop<int>(reading(t0), Palette::light(), 1200, t0).widget(), nullptr);
  EXPECT_NE(widgets::news_backdrop<int>(s, Palette::light(), 1200, t0 + 5s).widget(), nullptr);
}

}  // namespace
