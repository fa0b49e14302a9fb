// Rich spans as toolkit runs: fonts, colours, underline and links per span
// kind, in the three colour variants the pages use.
#include "rich/runs.h"

#include <gtest/gtest.h>

namespace {

using namespace rich;

// Three different pure channels, so a colour taken from the wrong source cannot pass as the right
// one.
constexpr ui::Color link_c{1, 0, 0, 1}, strong_c{0, 1, 0, 1}, body_c{0, 0, 1, 1};

// The base weight is SemiBold, which tells an inherited weight apart from both a Regular default
// and the Bold of a bold span.
RunStyle style(bool with_strong) {
  ui::Font base;
  base.family = "Jost";
  base.weight = ui::Weight::SemiBold;
  return {base, link_c, with_strong ? std::optional<ui::Color>(strong_c) : std::nullopt, body_c};
}

TEST(RichRuns, TextSpansTakeFontColourAndLinkFromTheirFlags) {
  struct Case {
    const char* name;
    Text span;
    bool with_strong;
    ui::Weight weight;
    ui::FontStyle slant;
    ui::Color colour;
    bool underline;
  };
  // The rows fix the order of colours: a link beats the strong colour even when bold, strong beats
  // body, and bold text without a strong colour falls back to body. An empty address still counts
  // as a link.
  const Case cases[] = {
      {"plain", {"a", std::nullopt, false, false}, true, ui::Weight::SemiBold, ui::FontStyle::Normal, body_c, false},
      {"bold italic link", {"a", "https://x", true, true}, true, ui::Weight::Bold, ui::FontStyle::Italic, link_c, true},
      {"bold, strong colour",
       {"a", std::nullopt, true, false},
       true,
       ui::Weight::Bold,
       ui::FontStyle::Normal,
       strong_c,
       false},
      {"bold, no strong colour",
       {"a", std::nullopt, true, false},
       false,
       ui::Weight::Bold,
       ui::FontStyle::Normal,
       body_c,
       false},
      {"empty link is a link",
       {"a", "", false, false},
       true,
       ui::Weight::SemiBold,
       ui::FontStyle::Normal,
       link_c,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = to_span(style(c.with_strong), c.span);
    // Asserted, not expected, because the run is dereferenced from here on.
    ASSERT_TRUE(run);
    EXPECT_EQ(run->text, "a");
    ASSERT_TRUE(run->font);
    EXPECT_EQ(run->font->family, "Jost");
    EXPECT_EQ(run->font->weight, c.weight);
    EXPECT_EQ(run->font->style, c.slant);
    EXPECT_EQ(run->color, c.colour);
    EXPECT_EQ(run->underline, c.underline);
    EXPECT_EQ(run->link, c.span.link);
    EXPECT_FALSE(run->strikethrough);
    // The size stays unset although the style has a base font.
    EXPECT_FALSE(run->size);
  }
}

TEST(RichRuns, BreaksAreBareLineFeedsAndEmojiGiveNoRun) {
  // Four spans give two runs: both emoji vanish and the order of the others is kept.
  const Spans spans{Emoji{"a.gif"}, Text{"x", std::nullopt, false, false}, Break{}, Emoji{"b.png"}};
  const auto runs = collect_runs(spans, style(true));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "x");
  EXPECT_EQ(runs[1].text, "\n");
  EXPECT_FALSE(runs[1].font);
  EXPECT_FALSE(runs[1].color);
  EXPECT_FALSE(runs[1].underline);
  // Spans made up of emoji alone give an empty list, not blank runs.
  EXPECT_TRUE(collect_runs({Emoji{"a"}, Emoji{"b"}}, style(true)).empty());
}

}  // namespace
