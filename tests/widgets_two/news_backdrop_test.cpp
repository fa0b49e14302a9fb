/*
 * Checks the backdrop behind a news page in two stages. The plan is a plain record holding
 * visibility, cover opacities, tint and side band, and it is tested on its own numbers first. The
 * built widget tree is then flattened into one string per layer and compared with the expected
 * stack. Plan and tree must be made from the same state, palette, width and time, because the tint
 * and glow in the plan are used to recognise the washes in the tree.
 */
#include "widgets/news_backdrop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A state in the middle of changing from a to b, with a picture and a tint colour for both. Tests
// alter single fields of it to reach the incomplete cases.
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
  // At 800 ms half of the 1600 ms fade has passed. The new cover is already at 0.875, which is 1 -
  // 0.5 * 0.5 * 0.5, and the old one has the remaining 0.125.
  EXPECT_NEAR(plan.layers[0].opacity, 0.125f, 1e-5f);
  EXPECT_NEAR(plan.layers[1].opacity, 0.875f, 1e-5f);
  EXPECT_EQ(plan.layers[1].picture, s.backdrop_pictures.at("b"));
  // Toward a by 0.125, then toward b by 0.875.
  ui::Color t = p[8];
  // The order matters, as the second blend starts from the result of the first. Blue, for
  // instance, is raised an eighth of the way to 1 and then loses seven eighths of that result.
  t = {t.r + 0.125f * (0 - t.r), t.g + 0.125f * (0 - t.g), t.b + 0.125f * (1 - t.b), 1};
  EXPECT_NEAR(plan.tint.r, t.r + 0.875f * (1 - t.r), 1e-5f);
  EXPECT_NEAR(plan.tint.b, t.b + 0.875f * (0 - t.b), 1e-5f);
  EXPECT_TRUE(plan.side_band);
  // The limit is exclusive: a width of 900 has no side band and 901 has one.
  EXPECT_FALSE(widgets::plan_news_backdrop(s, p, 900, t0).side_band);
  EXPECT_TRUE(widgets::plan_news_backdrop(s, p, 901, t0).side_band);
}

TEST(NewsBackdrop, MissingPicturesAndTheEndOfTheFade) {
  const auto t0 = Clock::now();
  auto s = reading(t0);
  // Without a current key only the previous cover is left, so the backdrop stays visible while
  // that cover fades and disappears exactly at 1600 ms.
  s.backdrop_key.reset();
  EXPECT_TRUE(widgets::plan_news_backdrop(s, Palette::light(), 1200, t0 + 1s).visible);
  EXPECT_FALSE(widgets::plan_news_backdrop(s, Palette::light(), 1200, t0 + 1600ms).visible);
  auto waiting = reading(t0);
  waiting.backdrop_previous_key.reset();
  waiting.backdrop_key = "c";  // its cover has not arrived
  const auto plan = widgets::plan_news_backdrop(waiting, Palette::light(), 1200, t0 + 2s);
  // A key without a picture still counts as a backdrop: there is no cover to draw and no colour to
  // blend, so the tint stays at the palette's entry 8.
  EXPECT_TRUE(plan.visible);
  EXPECT_TRUE(plan.layers.empty());
  EXPECT_EQ(plan.tint, Palette::light()[8]);
}

// One line per layer of the built backdrop, bottom to top: a cover with its
// opacity, or a wash named by the style whose gradient it carries and sized
// as it stands in the stack.
std::vector<std::string> layers_of(const ui::AnyElement& built, const widgets::NewsBackdropState& news,
                                   const Palette& p, const widgets::NewsBackdropPlan& plan) {
  const auto* stack = dynamic_cast<const ui::StackWidget*>(built.widget().get());
  // Anything but a stack yields an empty list, which is also what the fully faded case expects.
  if (!stack) return {};
  const ui::Theme& theme = ui::Theme::light();
  // A style function cannot be compared directly, so each candidate is built again with the
  // parameters the backdrop should have used. A wrong fade length or tint therefore shows up as an
  // unknown wash.
  const std::pair<const char*, ui::ContainerStyleFn> washes[] = {
      {"wash", style::backdrop_wash(p[0])},
      {"top fade", style::top_fade(p[0], news.header_height + 40)},
      {"side fade", style::side_fade(p[0], 282)},
      {"corner glow", style::corner_glow(plan.tint, plan.glow)},
  };
  auto size_of = [](ui::Length l) {
    return l == ui::Length::fill() ? std::string("fill") : std::to_string(int(l.value));
  };
  auto wash_of = [&](const ui::ContainerWidget& c) {
    std::string name = "unknown wash";
    for (const auto& [label, fn] : washes)
      if (c.style && c.style(theme).background == fn(theme).background) name = label;
    return name + " " + size_of(c.width) + "x" + size_of(c.height);
  };
  std::vector<std::string> out;
  for (const ui::AnyElement& layer : stack->layers) {
    if (const auto* image = dynamic_cast<const ui::ImageWidget*>(layer.widget().get())) {
      char line[48];
      // Three decimals make the opacities comparable as text and hide float noise; snprintf cuts
      // off at the buffer's size instead of overrunning it.
      std::snprintf(line, sizeof line, "cover %.3f", image->options.opacity);
      out.emplace_back(line);
    } else if (const auto* c = dynamic_cast<const ui::ContainerWidget*>(layer.widget().get())) {
      out.push_back(wash_of(*c));
    } else if (layer->children().size() == 2) {
      // The side band: an empty space pushing the wash to the right edge.
      const auto* c = dynamic_cast<const ui::ContainerWidget*>(layer->children()[1].widget().get());
      out.push_back(c ? "right: " + wash_of(*c) : "unknown row");
    } else {
      out.emplace_back("unknown layer");
    }
  }
  return out;
}

TEST(NewsBackdrop, TheCoversLieUnderFourWashes) {
  const auto t0 = Clock::now();
  // The previous cover is on its way out and nothing follows it.
  auto faded = reading(t0);
  faded.backdrop_key.reset();
  // Nothing came before, and the new key has no picture yet.
  auto waiting = reading(t0);
  waiting.backdrop_previous_key.reset();
  waiting.backdrop_key = "c";
  struct Case {
    const char* what;
    widgets::NewsBackdropState news;
    float width;
    Clock::duration after;
    std::vector<std::string> layers;
  };
  // The wash sizes follow from the fade lengths plus 140: the header gives 120 + 40 + 140 = 300,
  // the side band 282 + 140 = 422. After two seconds the old cover is still in the stack, at
  // opacity 0.
  const Case cases[] = {
      {"mid-fade on a wide window",
       reading(t0),
       1200,
       800ms,
       {"cover 0.125", "cover 0.875", "wash fillxfill", "top fade fillx300", "right: side fade 422xfill",
        "corner glow fillxfill"}},
      {"no side band at 900 wide",
       reading(t0),
       900,
       2s,
       {"cover 0.000", "cover 1.000", "wash fillxfill", "top fade fillx300", "corner glow fillxfill"}},
      {"the washes stand while the cover has not arrived",
       waiting,
       1200,
       2s,
       {"wash fillxfill", "top fade fillx300", "right: side fade 422xfill", "corner glow fillxfill"}},
      {"the previous cover fading out alone",
       faded,
       1200,
       800ms,
       {"cover 0.125", "wash fillxfill", "top fade fillx300", "right: side fade 422xfill", "corner glow fillxfill"}},
      {"nothing once it has faded out", faded, 1200, 1600ms, {}},
  };
  for (const Case& c : cases) {
    const Palette& p = Palette::dark_table();
    const auto plan = widgets::plan_news_backdrop(c.news, p, c.width, t0 + c.after);
    const ui::AnyElement built = widgets::news_backdrop<int>(c.news, p, c.width, t0 + c.after).any();
    EXPECT_EQ(layers_of(built, c.news, p, plan), c.layers) << c.what;
    // An empty list alone could also come from some other widget, so this requires a bare space
    // exactly when no layers are expected.
    EXPECT_EQ(dynamic_cast<const ui::SpaceWidget*>(built.widget().get()) != nullptr, c.layers.empty()) << c.what;
  }
}

}  // namespace
