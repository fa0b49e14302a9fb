// The numbers and texts the articles pages draw from: minutes left, card date
// labels, the reading bar's stripes, the hover ease, the grid, the reader's
// metrics and the active contents entry.
#include "articles/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/canvas/frame.h"
#include "ui/widget/container.h"
#include "ui/widget/mouse_area.h"
#include "ui/widget/space.h"
#include "ui/widget/text.h"

namespace {

using namespace articles;
using std::chrono::milliseconds;

// A fraction is how much of the article is read and the result is the minutes that remain, rounded
// with halves going up and held at 1 or more, so that a finished article still names a time.
TEST(ArticlesView, MinutesLeftRoundHalfAwayAndNeverZero) {
  struct Case {
    float fraction;
    std::uint32_t minutes, want;
  };
  // Worked through: 10 × 0.75 = 7.5 gives 8, 9 × 0.5 = 4.5 gives 5, and 3 × 0.01 = 0.03 would
  // round to 0 but is raised to 1. A fraction above 1 ends at 1 as well, while a negative one is
  // not clamped to 0: 2 × (1 + 1) = 4.
  const Case cases[] = {{0.25f, 10, 8}, {0.99f, 3, 1}, {1.0f, 5, 1}, {0.0f, 7, 7},
                        {1.5f, 4, 1},   {-1.0f, 2, 4}, {0.5f, 9, 5}};
  for (const Case& c : cases) EXPECT_EQ(minutes_left(c.fraction, c.minutes), c.want) << c.fraction << " " << c.minutes;
  // A product far beyond the integer's range must saturate at the largest value. Converting such a
  // float directly to an unsigned integer is undefined behaviour in C++, so the limit has to be
  // applied before the conversion.
  EXPECT_EQ(minutes_left(-1e30f, 1), std::numeric_limits<std::uint32_t>::max());
}

TEST(ArticlesView, CardDateLabels) {
  // The label takes malformed dates without failing: month 13 is held at December, month 0 at
  // January, and a missing or unreadable month falls back to January. "+3" still reads as 3. An
  // empty date leaves the month and its trailing space. In the last case a two-byte character
  // fills bytes 4 and 5, so the place where a month normally starts lies in the middle of a
  // character.
  const std::pair<const char*, const char*> cases[] = {
      {"2025-03-14", "MAR 2025"}, {"2024-12-01", "DEC 2024"}, {"2024-13-01", "DEC 2024"},
      {"2024-00-01", "JAN 2024"}, {"2024", "JAN 2024"},       {"", "JAN "},
      {"2024-+3-01", "MAR 2024"}, {"2024-xx-01", "JAN 2024"}, {"2024\xC3\xA9-01", "JAN 2024"},
  };
  for (const auto& [date, want] : cases) EXPECT_EQ(card_date_label(date), want) << date;
}

TEST(ArticlesView, HeaderCountsArticles) {
  // Zero takes the plural, so the singular belongs to exactly 1 and not to "fewer than 2".
  EXPECT_EQ(header_text(0), "Stories from the workshop \u00B7 0 articles");
  EXPECT_EQ(header_text(1), "Stories from the workshop \u00B7 1 article");
  EXPECT_EQ(header_text(9), "Stories from the workshop \u00B7 9 articles");
}

TEST(ArticlesView, StripesClampToTheFilledWidth) {
  // The stripe starts at 10 and spans 14, ending at 24. That is well inside the filled width of
  // 50, so no point is moved and the bounds show the stripe's full extent, slant included.
  const ui::Rect inside = slanted_bar_path(50, 10, 5, 8).bounds();
  EXPECT_FLOAT_EQ(inside.x, 10);
  EXPECT_FLOAT_EQ(inside.width, 14);
  // Entirely past the filled width: every point clamps onto the right edge.
  const ui::Rect beyond = slanted_bar_path(50, 80, 5, 8).bounds();
  EXPECT_FLOAT_EQ(beyond.x, 50);
  EXPECT_FLOAT_EQ(beyond.width, 0);
}

TEST(ArticlesView, ReadingBarDrawsTrackOnlyUntilHalfAPixelIsFilled) {
  struct Case {
    float fraction;
    std::size_t commands;
  };
  // An 80 × 8 bar: track, then the read base and one stripe every 15 px from x = −14.
  const Case cases[] = {{0, 1}, {0.005f, 1}, {-0.2f, 1}, {0.5f, 1 + 1 + 4}, {1.3f, 1 + 1 + 7}};
  // With 80 px, 0.005 fills 0.4 px, which is under half a pixel, and a negative fraction fills
  // nothing, so the track stands alone. At 0.5 the fill is 40 px and stripes start at −14, 1, 16
  // and 31: four. 1.3 is held at the full 80 px, with stripes at −14, 1, 16, 31, 46, 61 and 76:
  // seven, since the next one would start at 91.
  for (const Case& c : cases) {
    ui::canvas::Frame frame({80, 8});
    ReadingBar(ui::Color::black(), c.fraction, ui::Color::white()).paint(frame);
    EXPECT_EQ(frame.command_count(), c.commands) << c.fraction;
  }
  // Without a track colour and with nothing read, the bar must leave the frame untouched, not even
  // issuing a transparent fill.
  ui::canvas::Frame bare({80, 8});
  ReadingBar(std::nullopt, 0, ui::Color::white()).paint(bare);
  EXPECT_EQ(bare.command_count(), 0u);
}

TEST(ArticlesView, HoverEasesInAndOutOver220Milliseconds) {
  Articles s;
  // One time point is taken and every later moment is an offset from it, so the expected amounts
  // don't depend on how fast the test runs.
  const auto t0 = Clock::now();
  s.hovered = "b";
  s.hovered_at = t0;
  s.leaving = Leaving{"a", t0};
  EXPECT_FLOAT_EQ(hover_amount(s, "b", t0), 0);
  EXPECT_FLOAT_EQ(hover_amount(s, "a", t0), 1);
  // Halfway through the 220 ms the ease-out cubic gives 1 − (1 − 0.5)³ = 0.875. The card being
  // left runs the same curve backwards, so the two amounts add up to 1 at the same moment: 0.125
  // for "a".
  EXPECT_NEAR(hover_amount(s, "b", t0 + milliseconds(110)), 0.875f, 1e-3);
  EXPECT_NEAR(hover_amount(s, "a", t0 + milliseconds(110)), 0.125f, 1e-3);
  // Past the end of the ease the amounts stay at their final values instead of running on beyond 1
  // or below 0.
  EXPECT_FLOAT_EQ(hover_amount(s, "b", t0 + milliseconds(500)), 1);
  EXPECT_FLOAT_EQ(hover_amount(s, "a", t0 + milliseconds(500)), 0);
  // A card that is neither hovered nor being left rests at 0, whatever the two time stamps say.
  EXPECT_FLOAT_EQ(hover_amount(s, "c", t0), 0);
}

TEST(ArticlesView, GridColumnsAndThumbnails) {
  // 900 is the first width with three columns; 899 still has two. The thumbnail height below uses
  // the same width, so a moved threshold changes both expectations.
  EXPECT_EQ(grid_columns(899), 2u);
  EXPECT_EQ(grid_columns(900), 3u);
  // The value is 9/16 of a 441.5 px column, which is (899 − 16) / 2. The same sum for a width of
  // 100 gives about 23.6, so the second check shows the floor of 90 taking over.
  EXPECT_FLOAT_EQ(thumbnail_height(899), 248.34375f);
  EXPECT_FLOAT_EQ(thumbnail_height(100), 90);
}

// Each case sets the scroll state, asks for the metrics and compares all five results. The same
// state object serves every case, which works because the loop overwrites all three scroll fields
// each time.
TEST(ArticlesView, ReaderMetricsFollowWidthAndScroll) {
  Article a;
  a.reading_minutes = 10;
  Articles s;
  struct Case {
    float width, y, viewport, content;
    bool wide;
    float content_width, fraction, shift;
    std::uint32_t left;
  };
  // The wide layout starts at 996. The text column is capped at 700 and otherwise leaves 56 px:
  // 700 − 56 = 644. In the second case 500 / (2800 − 800) = 0.25, the cover moves 500 × 0.35 =
  // 175, and 7.5 minutes round to 8. Content only 0.5 px taller than the view counts as fully
  // read. An offset of 3000 is held at fraction 1 and shift 400. A content height of 0, as before
  // any measuring, counts as nothing read.
  const Case cases[] = {
      {995, 0, 800, 2800, false, 700, 0, 0, 10},  {996, 500, 800, 2800, true, 700, 0.25f, 175, 8},
      {700, 0, 800, 800.5f, false, 644, 1, 0, 1}, {1400, 3000, 800, 1800, true, 700, 1, 400, 1},
      {1400, 0, 800, 0, true, 700, 0, 0, 10},
  };
  for (const Case& c : cases) {
    s.scroll_y = c.y;
    s.view_height = c.viewport;
    s.content_height = c.content;
    const ReaderMetrics m = reader_metrics(s, a, c.width);
    EXPECT_EQ(m.wide, c.wide) << c.width;
    EXPECT_FLOAT_EQ(m.content_width, c.content_width) << c.width;
    EXPECT_FLOAT_EQ(m.fraction, c.fraction) << c.width;
    EXPECT_FLOAT_EQ(m.cover_shift, c.shift) << c.width;
    EXPECT_EQ(m.minutes_left, c.left) << c.width;
  }
}

TEST(ArticlesView, ActiveSectionIsTheLastOneWithin190PixelsOfTheOffset) {
  // Each pair is the half-open range of blocks that a section covers, so one section's end is the
  // next one's start.
  const std::vector<Section> three{{0, 2}, {2, 4}, {4, 5}};
  Heights none;
  // An unmeasured section is taken as 400 px tall with 16 px after it, so the second one starts at
  // 430 + 400 + 16 = 846. It becomes active when the offset plus 190 reaches that: 655 gives 845,
  // one short, and 656 gives exactly 846, so the comparison includes equality.
  EXPECT_EQ(active_section(three, none, 0), 0u);    // top(0) = 430 > 190, still section 0
  EXPECT_EQ(active_section(three, none, 655), 0u);  // top(1) = 846 > 845
  EXPECT_EQ(active_section(three, none, 656), 1u);
  // A measured height replaces the estimate. With 100 px the second section starts at 546, which
  // is 356 + 190, so changes in measured heights move the active entry even when the offset stays
  // put.
  EXPECT_EQ(active_section(three, {{0, 100}}, 356), 1u);  // top(1) = 430 + 116
}

TEST(ArticlesView, FigurePicturesIndexTheBodyList) {
  ArticleBody body;
  // "a" is listed twice to fix which place wins: the first. A url the list doesn't hold also
  // yields 0, so a caller can't tell it from the first picture by the result alone.
  body.images = {"a", "b", "a"};
  EXPECT_EQ(picture_index(body, "b"), 1u);
  EXPECT_EQ(picture_index(body, "a"), 0u);
  EXPECT_EQ(picture_index(body, "zzz"), 0u);
}

}  // namespace

#include <QGuiApplication>

#include "rich/parse.h"
#include "ui/render/fonts.h"
#include "ui/render/services.h"
#include "ui/runtime/headless.h"

namespace {

// Creates the process's one Qt application on first use and returns the same one afterwards. A
// test whose text is measured by the real engine calls it first, because Qt's font handling needs
// an application object to exist.
QGuiApplication& qt() {
  // Qt keeps references to the argument count and array for as long as the application lives, so
  // they are static rather than locals of the initialiser.
  static int argc = 1;
  static char name[] = "articles_view_test";
  static char* argv[] = {name, nullptr};
  // The static's initialiser runs once, so the fonts are registered a single time and only after
  // the application exists. The object is deliberately not deleted here, which keeps it out of the
  // order in which statics are destroyed at exit.
  static auto* a = [] {
    auto* app = new QGuiApplication(argc, argv);
    ui::register_embedded_fonts();
    return app;
  }();
  return *a;
}

// The state of a list of one article "s" with this body.
Articles one_article(ArticleBody body) {
  Articles s;
  Article a;
  a.slug = "s";
  a.title = "T";
  s.articles.push_back(a);
  // Bodies are looked up by slug, so this key has to equal the slug set above; under another key
  // the reader would treat the article as one whose body hasn't come.
  s.bodies["s"] = std::move(body);
  return s;
}

// Long paragraphs wrap at the article column's width, and each section is as
// tall as its wrapped text, so sections follow one another without overlap.
TEST(ArticlesReader, SectionsStackAtTheirWrappedHeights) {
  // Must come before the harness is built, since that takes the default text engine and wrapping
  // is measured with the registered fonts.
  qt();
  std::string long_text;
  // Forty repeats of 21 characters make 840, far more than one line of the article column can
  // hold.
  for (int i = 0; i < 40; ++i) long_text += "many words that wrap ";
  // The heading opens a new section, so the parsed body has two: the first paragraph alone, then
  // the heading with the quote and the second paragraph.
  Articles s = one_article(ArticleBody{
      rich::parse("<p>" + long_text + "</p><h2>Two</h2><blockquote>q</blockquote><p>" + long_text + "</p>").blocks,
      {}});
  ui::runtime::Application<Articles, Message> app;
  app.state = std::make_shared<Articles>(s);
  // Only opening changes the state. The height messages are left unanswered here because the test
  // reads them from the harness's record instead of from the state.
  app.update = [](Articles& st, Message m) {
    if (const auto* open = std::get_if<Open>(&m)) st.open = open->slug;
    return ui::Task<Message>::none();
  };
  app.view = [](const Articles& st) -> ui::Element<Message> {
    if (!st.open)
      return ui::row({ui::space(ui::Length::fixed(220), ui::Length::fill()),
                      ui::stack({ui::scrollable(ui::column({ui::text("list")}))
                                     .width(ui::Length::fill())
                                     .height(ui::Length::fill())})
                          .width(ui::Length::fill())
                          .height(ui::Length::fill())})
          .width(ui::Length::fill())
          .height(ui::Length::fill());
    Palette faded = Palette::dark_table();
    for (ui::Color& c : faded.colors) c = c.scale_alpha(0.5f);
    // The reader's optional is dereferenced without a check because this branch runs with "s" open
    // and "s" is in the list. The width handed over is what the row leaves for the page: 1440 −
    // 220 = 1220.
    auto page = ui::stack({*reader_view(st, {}, faded, 1220, Clock::now())})
                    .width(ui::Length::fill())
                    .height(ui::Length::fill());
    return ui::row({ui::space(ui::Length::fixed(220), ui::Length::fill()), page})
        .width(ui::Length::fill())
        .height(ui::Length::fill());
  };
  // The harness gets the real text engine, since the heights checked below come from wrapping
  // actual text. The application is moved in, so from here on the state is reached through the
  // harness.
  ui::runtime::Harness<Articles, Message> h(
      std::move(app), {1440, 882}, ui::Services{&ui::render::default_text_engine(), &ui::render::default_image_info()});
  // The reader replaces a page at the same place in the tree, as the window does.
  h.send(Message(Open{"s"}));
  // The order matters: the message opens the article, the posted work is run, and the layout is
  // then asked for so that the sections have been sized before the messages are read. The layout's
  // own result isn't needed.
  h.window().run_posted();
  (void)h.layout();
  std::vector<float> heights;
  for (const Message& m : h.messages())
    if (const auto* measured = std::get_if<SectionMeasured>(&m)) heights.push_back(measured->height);
  // An assertion that stops the test, because the next line reads the first element. One report
  // per section is expected, so a second report of the same section would fail here too.
  ASSERT_EQ(heights.size(), 2u);
  // Body text is 14 px, so a single line stays far below 100 and only a wrapped paragraph gets
  // past it.
  EXPECT_GT(heights[0], 100) << "the first section wraps onto several lines";
}

// The viewer's strip leaves out pictures not cached yet, but every thumbnail
// still steps to its own place in the article's picture list.
TEST(ArticlesViewer, StripSkipsUncachedPicturesAndStepsToTheOneClicked) {
  // The viewer is laid out with the default text engine, so the application has to exist before
  // the harness does.
  qt();
  std::vector<std::string> urls;
  for (int i = 0; i < 5; ++i) urls.push_back("https://example.test/p" + std::to_string(i) + ".png");
  Articles s = one_article(ArticleBody{{}, urls});
  // Picture 2 is the one left out of the cache, which makes the strip's slots and the list's
  // indices differ from the third thumbnail on. Each cached picture is 8 × 8 pixels of four bytes.
  for (int i = 0; i < 5; ++i)
    if (i != 2)
      s.cached_pictures[urls[i]] = ui::ImageHandle::from_rgba(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 120));
  s.open = "s";
  // The viewer stands on list index 1, and the expected steps below are counted from it.
  s.viewer = 1;
  ui::runtime::Application<Articles, Message> app;
  app.state = std::make_shared<Articles>(s);
  // Messages change nothing, so the viewer stays on picture 1 through all the clicks and each step
  // is measured from the same place.
  app.update = [](Articles&, Message) { return ui::Task<Message>::none(); };
  app.view = [](const Articles& st) -> ui::Element<Message> {
    return *image_viewer_view(st, Palette::dark_table(), 1440, 882, nullptr, 1);
  };
  ui::runtime::Harness<Articles, Message> h(
      std::move(app), {1440, 882}, ui::Services{&ui::render::default_text_engine(), &ui::render::default_image_info()});
  (void)h.layout();
  // The card is 1280 x 812 in the middle; four thumbnails of 88 px, 10 apart,
  // are centred in the strip along its bottom, 40 px above the card's edge.
  const float y = (882 - 812) / 2.f + 812 - 40;
  // The strip is 4 × 88 + 3 × 10 = 382 wide, so it starts at 720 − 191 = 529, and half a thumbnail
  // further, at 573, is the first centre. The following centres are 98 px apart (88 + 10): 671,
  // 769 and 867.
  const float first = 720 - (4 * 88 + 3 * 10) / 2.f + 44;
  // Slot to step: the slots hold list indices 0, 1, 3 and 4, and taking away the current index 1
  // gives −1, 0, 2 and 3. A strip that used the slot number instead would send 1 for the third
  // thumbnail.
  const std::pair<int, std::int32_t> cases[] = {{0, -1}, {1, 0}, {2, 2}, {3, 3}};
  for (const auto& [slot, step] : cases) {
    // Clearing first means that the steps collected below come from this click alone.
    h.clear_messages();
    h.click({first + 98 * slot, y});
    std::vector<std::int32_t> steps;
    for (const Message& m : h.messages())
      if (const auto* st = std::get_if<StepImage>(&m)) steps.push_back(st->step);
    // Comparing whole vectors asks for exactly one step per click. The thumbnail of the picture
    // already shown sends a step of 0 rather than nothing.
    EXPECT_EQ(steps, std::vector<std::int32_t>{step}) << "thumbnail " << slot;
  }
  h.clear_messages();
  // The card covers 80 to 1360 across and 35 to 847 down, so this point lies on the backdrop. One
  // message is required, so the press may not also reach something else.
  h.click({20, 20});
  ASSERT_EQ(h.messages().size(), 1u);
  EXPECT_TRUE(std::holds_alternative<CloseImage>(h.messages().front())) << "a press beside the card closes";
}

// ---- Card pieces -----------------------------------------------------------

TEST(ArticlesCardPieces, NewBadgeIsWhiteOnTheAccentMadeReadable) {
  // The two accents stand on either side of the rule: gold must come back unchanged, although it
  // reaches only about 2.7:1 against white, while the pale one has to be darkened.
  const ui::Color gold{0.7607843f, 0.6f, 0.11764706f, 1}, pale{0.95f, 0.9f, 0.4f, 1};
  for (const auto& [accent, alpha] : {std::pair{gold, 1.f}, std::pair{pale, 1.f}, std::pair{pale, 0.5f}}) {
    const ui::AnyElement badge = new_badge(accent, alpha);
    // The pointer looks into the widget that the badge holds, so the badge is kept in a variable
    // for as long as the pointer is used.
    const auto* box = dynamic_cast<const ui::ContainerWidget*>(badge.widget().get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->padding, ui::Padding(2, 8));
    const ui::ContainerStyle look = box->style(ui::Theme::light());
    EXPECT_EQ(look.border.radius, ui::Radius(6));
    const auto* fill = std::get_if<ui::Color>(&look.background);
    ASSERT_NE(fill, nullptr);
    // The opacity is applied after the colour has been made readable. The other way round, a faded
    // badge could end up with a different hue than the same badge at full strength.
    EXPECT_EQ(*fill, readable_on_white(accent).scale_alpha(alpha));
    if (accent == gold) {
      EXPECT_EQ(*fill, gold) << "the brand gold is kept";
    }
    if (accent == pale) {
      // The alpha is set back to 1 so that the half-transparent case measures the colour itself.
      // 4.5:1 is the least contrast WCAG AA asks of normal text.
      EXPECT_GE(contrast_ratio(relative_luminance(fill->with_alpha(1)), relative_luminance(ui::Color::white())), 4.5f);
    }
    const auto* text = dynamic_cast<const ui::TextWidget*>(box->children()[0].widget().get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->paragraph_text.spans.at(0).text, "NEW");
    EXPECT_FLOAT_EQ(text->paragraph_text.size, 10.5f);
    // The text fades with its ground: white at the badge's alpha, so both disappear together.
    EXPECT_EQ(text->color, std::optional(ui::Color::rgba(1, 1, 1, alpha)));
  }
}

TEST(ArticlesCardPieces, PlaceholderRunsFromTheShadeToTheColour) {
  const ui::Color c{0.4f, 0.6f, 0.8f, 0.5f};
  const ui::Radius radii(11, 11, 0, 0);
  const ui::AnyElement box = color_placeholder(c, 0.5f, radii);
  const auto* container = dynamic_cast<const ui::ContainerWidget*>(box.widget().get());
  ASSERT_NE(container, nullptr);
  const ui::ContainerStyle look = container->style(ui::Theme::light());
  EXPECT_EQ(look.border.radius, radii);
  const auto* g = std::get_if<ui::Gradient>(&look.background);
  ASSERT_NE(g, nullptr);
  // The angle is 3π/4 radians, or 135 degrees.
  EXPECT_FLOAT_EQ(g->angle, 2.3561945f);
  ASSERT_EQ(g->stops.size(), 2u);
  // The shade is 45 % of each channel and takes the given opacity of 0.5 alone, while the last
  // stop keeps the colour and multiplies its own alpha by the opacity: 0.5 × 0.5 = 0.25. With an
  // opaque accent at full opacity the last stop therefore equals the accent, and covers_shown
  // relies on that to recognise placeholders.
  EXPECT_EQ(g->stops[0].color, ui::Color::rgba(0.4f * 0.45f, 0.6f * 0.45f, 0.8f * 0.45f, 0.5f));
  EXPECT_EQ(g->stops[1].color, ui::Color::rgba(0.4f, 0.6f, 0.8f, 0.25f));
}

TEST(ArticlesCardPieces, ClickableCardOpensAndReportsTheHover) {
  const ui::AnyElement card = card_hover_area(ui::Element<Message>(ui::space()), "slug-a");
  const auto* area = dynamic_cast<const ui::MouseAreaWidget*>(card.widget().get());
  ASSERT_NE(area, nullptr);
  // The callbacks hand back their message as std::any, so the cast must name the message type
  // itself. A wrong type or a wrong alternative throws, which fails the test just as a mismatch
  // would.
  EXPECT_EQ(std::get<Open>(std::any_cast<Message>(area->on_press())).slug, "slug-a");
  EXPECT_EQ(std::get<Hover>(std::any_cast<Message>(area->on_enter())).slug, std::optional<std::string>("slug-a"));
  EXPECT_EQ(std::get<Unhover>(std::any_cast<Message>(area->on_exit())).slug, "slug-a");
  EXPECT_EQ(area->interaction, ui::MouseInteraction::Pointer);
  // An unset callback converts to false, so this holds as long as none of the five is given.
  EXPECT_FALSE(area->on_release || area->on_double_click || area->on_right_press || area->on_move || area->on_scroll)
      << "no other event is handled";
}

}  // namespace

// ---- The list page built ------------------------------------------------------

#include <set>

#include "app/widget_walk.h"
#include "ui/widget/canvas.h"
#include "ui/widget/image.h"
#include "ui/widget/linear.h"
#include "ui_widgets/fixtures.h"

namespace {

// Numbered words keep the text from repeating itself, so a cut at one length can't be mistaken for
// a cut at another. The 320 characters exceed the longest cut tested, 230, which means that each
// cut really shortens the text.
std::string long_excerpt(const std::string& word) {
  std::string text;
  for (int i = 0; text.size() < 320; ++i) text += word + std::to_string(i) + " ";
  return text;
}

Article listed(std::string slug, std::string title, std::string date, std::uint32_t minutes) {
  Article a;
  a.slug = std::move(slug);
  a.title = std::move(title);
  a.date = std::move(date);
  a.reading_minutes = minutes;
  // The excerpt is built from the stored slug because the parameter has already been moved from.
  // Using the slug as its word also makes each article's excerpt different, so finding one on a
  // page tells whose it is.
  a.excerpt = long_excerpt(a.slug);
  // All listed articles share this author unless a test changes it, which lets the list test count
  // the name to learn how many bylines a page shows.
  a.author = "Mara Quell";
  return a;
}

std::optional<std::string> opened(const std::optional<Message>& m) {
  // Both a missing message and one of another kind give no slug, so callers can pass on whatever a
  // widget sent without checking it first.
  if (const auto* open = m ? std::get_if<Open>(&*m) : nullptr) return open->slug;
  return std::nullopt;
}

// The catalog of one product, "kestrel", whose titles read "Styled …" in its own font.
std::optional<catalog::TitleText> kestrel_title(std::string_view key, std::string_view text) {
  // Other keys get no title, which sends the view to its fallback of the article's own title in
  // upper case.
  if (key != "kestrel") return std::nullopt;
  return catalog::TitleText{"Styled " + std::string(text), ui::Font{"Cinzel"}};
}

// Two by two pixels of four bytes need the 16 bytes. Callers give each picture its own shade so
// that covers and author pictures can be told apart by their handles.
ui::ImageHandle picture(std::uint8_t shade) {
  return ui::ImageHandle::from_rgba(2, 2, std::vector<std::uint8_t>(16, shade));
}

// What stands in each cover's place, in tree order: the slug whose cover
// picture is drawn, or "~" and the slug whose accent fills a placeholder.
std::vector<std::string> covers_shown(const ui::AnyElement& root, const std::vector<Article>& articles) {
  std::vector<std::string> out;
  // The widgets form the outer loop and the articles the inner one, so the result follows the tree
  // and not the article list. Accents must differ between the listed articles, or one placeholder
  // would be reported under several slugs.
  walk::each(root, [&](const ui::Widget& w) {
    for (const Article& a : articles) {
      if (const auto* image = dynamic_cast<const ui::ImageWidget*>(&w); image && a.cover && image->handle == *a.cover)
        out.push_back(a.slug);
      const auto* box = dynamic_cast<const ui::ContainerWidget*>(&w);
      // A container may have no style function, and calling an empty std::function throws, so
      // those are passed over before the look is asked for.
      if (!box || !box->style) continue;
      const ui::ContainerStyle look = box->style(ui::Theme::light());
      // The comparison is with the article's raw accent, not the one adapted to the theme, and
      // matches only a placeholder drawn at full opacity.
      if (const auto* g = std::get_if<ui::Gradient>(&look.background); g && g->stops.back().color == a.accent)
        out.push_back("~" + a.slug);
    }
  });
  return out;
}

struct GeometryPainter : fixtures::RecordingPainter {
  // Geometries are stored as copies, so they can be examined after drawing has finished.
  std::vector<ui::canvas::Geometry> drawn;
  void draw_geometry(const ui::canvas::Geometry& g, ui::Point) override { drawn.push_back(g); }
};

// A reading bar as drawn: how far it reads as filled (its read base over the
// width it is drawn at) and the colour of its stripes.
struct BarDrawn {
  float fraction = 0;
  // Stays empty when the bar has no stripes, which keeps "not drawn" apart from any real colour.
  std::optional<ui::Color> stripes;
};

// Every reading bar of the view, in tree order; a bar with a track draws the
// track first.
std::vector<BarDrawn> bars_drawn(const ui::AnyElement& root, bool tracked) {
  std::vector<BarDrawn> out;
  for (const ui::CanvasWidget* c : walk::all<ui::CanvasWidget>(root)) {
    // The view may hold canvases with other programs; these are skipped and don't take a place in
    // the result.
    if (!dynamic_cast<const ui::CanvasProgram<ReadingBar>*>(c->program.get())) continue;
    GeometryPainter painter;
    // The bar is drawn at a size chosen here, not at its size in the page. Since the read base's
    // width is divided by this same width, the fraction doesn't depend on the layout: 0.3 paints
    // 300 of 1000.
    const ui::Rect bounds{0, 0, 1000, 6};
    c->program->draw(*c->program->make_state(), ui::DrawContext(painter, ui::Theme::light(), {}, bounds), bounds, {});
    // These pointers look into the painter's list, so they are gathered after the draw call, when
    // that list no longer grows.
    std::vector<const ui::canvas::op::FillPath*> fills;
    for (const auto& g : painter.drawn)
      for (const auto& command : g.commands())
        if (const auto* f = std::get_if<ui::canvas::op::FillPath>(&command)) fills.push_back(f);
    // With a track the first fill is the track and the second the read base; without one the read
    // base comes first. A wrong flag would report the track's full width as the fraction.
    const std::size_t base = tracked ? 1 : 0;
    BarDrawn bar;
    // A bar with nothing read has no base fill, so its fraction stays 0 instead of reading past
    // the end.
    if (fills.size() > base) bar.fraction = fills[base]->path.bounds().width / bounds.width;
    // Anything after the base is a stripe, and the last fill stands for them all.
    if (fills.size() > base + 1)
      if (const auto* colour = std::get_if<ui::Color>(&fills.back()->fill.style)) bar.stripes = *colour;
    out.push_back(bar);
  }
  return out;
}

// What the pointer areas of a view show, by the slug each opens: which cards
// stand lifted (their shadow shows), and which carry the NEW badge.
struct Pointed {
  std::set<std::string> lifted, badged;
};

Pointed pointed_cards(const ui::AnyElement& root) {
  Pointed out;
  // Areas that don't open an article are left out, so a page may carry other pointer areas without
  // disturbing the sets.
  for (const ui::MouseAreaWidget* area : walk::all<ui::MouseAreaWidget>(root)) {
    const auto slug = opened(walk::sent_by<Message>(area->on_press));
    if (!slug) continue;
    if (walk::shows(area->content, "NEW")) out.badged.insert(*slug);
    const auto* box = dynamic_cast<const ui::ContainerWidget*>(area->content.widget().get());
    // The lift is read from the area's outermost container: a shadow with any opacity counts, so a
    // card still partway through its ease is reported as lifted.
    if (box && box->style && box->style(ui::Theme::light()).shadow.color.a > 0) out.lifted.insert(*slug);
  }
  return out;
}

// The author pictures shown, by the slug of the article whose picture it is.
std::vector<std::string> avatars_shown(const ui::AnyElement& root, const std::vector<Article>& articles) {
  std::vector<std::string> out;
  // Pictures without a matching author picture, such as covers, simply add nothing, and one that
  // appears twice is listed twice.
  for (const ui::ImageWidget* image : walk::all<ui::ImageWidget>(root))
    for (const Article& a : articles)
      if (a.avatar && image->handle == *a.avatar) out.push_back(a.slug);
  return out;
}

// The two children of the box that holds the byline (with the author's name)
// and the featured action: side by side in a row, or stacked.
std::optional<ui::flex::Axis> byline_beside(const ui::AnyElement& root, std::string_view author,
                                            std::string_view action) {
  std::optional<ui::flex::Axis> out;
  for (const ui::LinearWidget* line : walk::all<ui::LinearWidget>(root)) {
    const auto kids = line->children();
    // The second child is matched by its beginning, since the action's label can be followed by
    // the minutes left. Without a match the result stays empty, and comparing it with an axis then
    // fails the check.
    if (kids.size() == 2 && walk::label_of(kids[0]).find(author) != std::string::npos &&
        walk::label_of(kids[1]).starts_with(action))
      out = line->axis;
  }
  return out;
}

// The list page by state, in both themes: the empty text, the featured
// block's title, cut, byline (with or without the author's picture, beside
// the action when wide and above it otherwise) and action by progress on
// both sides of 2 %, "EARLIER" with its count, each card's status and NEW
// badge, every cover or its placeholder, the reading bars of both
// "Continue" forms at the article's progress in its accent for the theme,
// and the cards the pointer lifts; the hover areas of the featured block
// and the cards and the buttons that open an article.
TEST(ArticlesList, ShowsEachStateAndOpensByProgress) {
  // One row describes a page's input (article count, width, saved progress, new slugs, pointer)
  // and what should be seen. "featured" is the progress of article "f" and "third" that of "c";
  // that of "b" is the same for all rows and is set in the loop.
  struct Case {
    const char* name;
    std::size_t count;
    float w;
    bool app_subject;
    std::optional<Progress> featured, third;
    std::set<std::string> fresh;
    std::string title, action;
    std::optional<std::string> action_left;           // the featured action's minutes left
    std::size_t cut;                                  // of the featured excerpt
    std::vector<std::string> statuses;                // of the cards, in order
    std::set<std::string> covered;                    // the articles that have a cover picture
    std::vector<std::pair<std::string, float>> bars;  // each reading bar's article and fraction, in order
    bool avatars = false;                             // every article has its author's picture
    std::optional<std::string> pointed, left;         // the card under the pointer, the one it just left
  };
  // The middle two lie on either side of the 2 % threshold. Exactly 0.02 still counts as unread,
  // and 0.0201 as begun.
  const Progress fresh_read{0.02f, 0, false}, past{0.0201f, 0, false}, half{0.5f, 0, false};
  // The minutes follow from the progress: 0.3 of 10 minutes leaves 7, 0.5 of 8 leaves 4, and
  // 0.0201 leaves 9.8 and 7.8, shown as 10 and 8. Width 1130 is still narrow, with a cut of 160,
  // and 1200 is wide, with 230. A finished article offers "READ AGAIN" whatever its fraction, and
  // an app subject doesn't get the product's styled title even though its key is in the catalog.
  const std::vector<Case> cases{
      {"no articles", 0, 1200, false, {}, {}, {}, "", "", {}, 0, {}},
      {"one article, narrow", 1, 1000, false, {}, {}, {"f"}, "Styled Flight notes", "READ THE ARTICLE", {}, 160, {}},
      {"four, wide, featured begun",
       4,
       1200,
       false,
       Progress{0.3f, 0, false},
       half,
       {"d"},
       "Styled Flight notes",
       "CONTINUE",
       "7 min left",
       230,
       {"READ", "CONTINUE 4 min left", "5 min read"},
       {"f", "c"},
       {{"f", 0.3f}, {"c", 0.5f}},
       true,
       "c",
       "f"},
      {"four, just narrow, featured finished",
       4,
       1130,
       true,
       Progress{0.4f, 0, true},
       fresh_read,
       {"f", "c"},
       "FLIGHT NOTES",
       "READ AGAIN",
       {},
       160,
       {"READ", "8 min read", "5 min read"},
       {"b", "d"},
       {},
       true,
       "f"},
      {"two, at the threshold",
       2,
       1200,
       false,
       fresh_read,
       {},
       {},
       "Styled Flight notes",
       "READ THE ARTICLE",
       {},
       230,
       {"READ"},
       {},
       {},
       false,
       {},
       "b"},
      {"three, just past the threshold",
       3,
       1200,
       false,
       past,
       past,
       {},
       "Styled Flight notes",
       "CONTINUE",
       "10 min left",
       230,
       {"READ", "CONTINUE 8 min left"},
       {"f", "b", "c"},
       {{"f", 0.0201f}, {"c", 0.0201f}}},
  };
  const ProductTitle lookup = kestrel_title;
  // One moment serves all pages, so the hover states set relative to it are the same for every
  // case and theme.
  const auto now = Clock::now();
  for (const Case& c : cases)
    for (const Palette* theme : {&Palette::light(), &Palette::dark_table()}) {
      const Palette& palette = *theme;
      SCOPED_TRACE(std::string(c.name) + (palette.dark ? ", dark" : ", light"));
      // The dates of the later articles include month 13 and a bare year, so the cards also
      // exercise the label's fallbacks.
      std::vector<Article> all{listed("f", "Flight notes", "2025-03-14", 10),
                               listed("b", "Second story", "2024-12-01", 6),
                               listed("c", "Third story", "2024-13-01", 8), listed("d", "Fourth story", "2024", 5)};
      all[0].subject = Subject{"kestrel", "Kestrel", c.app_subject};
      for (std::size_t i = 0; i < all.size(); ++i) {
        // Red rises by 0.1 per article, giving four different opaque accents, as covers_shown
        // needs to name each placeholder's article.
        all[i].accent = ui::Color::rgba(0.1f * static_cast<float>(i + 1), 0.25f, 0.45f, 1);
        if (c.covered.contains(all[i].slug)) all[i].cover = picture(static_cast<std::uint8_t>(10 + i));
        if (c.avatars) all[i].avatar = picture(static_cast<std::uint8_t>(70 + i));
      }
      Articles s;
      // Only the first articles go into the state, while the full set stays at hand for lookups by
      // slug or index.
      s.articles.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.count));
      s.new_slugs = {c.fresh.begin(), c.fresh.end()};
      if (c.featured) s.saved.progress["f"] = *c.featured;
      // "b" is finished after only 10 %, so its card must read "READ": the finished mark outranks
      // the fraction. It is set even when "b" isn't listed, which must have no effect.
      s.saved.progress["b"] = Progress{0.1f, 0, true};
      if (c.third) s.saved.progress["c"] = *c.third;
      s.hovered = c.pointed;
      // 1000 ms is well past the 220 ms ease, so the pointed card is fully lifted. The card just
      // left is caught halfway, at 110 ms, where an amount of 0.125 still leaves it a shadow.
      s.hovered_at = now - milliseconds(1000);
      if (c.left) s.leaving = Leaving{*c.left, now - milliseconds(110)};
      const ui::AnyElement page = list_view(s, lookup, palette, c.w, now);
      const ui::AnyElement header = header_view(s, palette);
      EXPECT_TRUE(walk::shows(header, header_text(c.count)));
      EXPECT_EQ(walk::shows(page, "No articles yet. They will show up here as soon as the site answers."),
                c.count == 0);
      EXPECT_EQ(walk::shows(page, "EARLIER"), c.count > 1);
      if (c.count > 1) {
        EXPECT_TRUE(walk::shows(page, std::to_string(c.count - 1)));
      }
      // The checks from here on describe the featured article, and an empty list has none.
      if (c.count == 0) continue;

      EXPECT_TRUE(walk::shows(page, c.title));
      EXPECT_TRUE(walk::shows(page, excerpt(all[0].excerpt, c.cut))) << "the featured excerpt's cut";
      // The other layout's cut must be absent. Looking for the right cut alone wouldn't show that
      // the wrong one isn't there too.
      EXPECT_FALSE(walk::shows(page, excerpt(all[0].excerpt, c.cut == 230 ? 160 : 230)));
      std::size_t badges = 0;
      // This counts the badges on the whole page, while the set below ties them to cards. Together
      // they rule out a badge that stands outside a card or appears twice on one.
      for (const std::string& t : walk::texts(page)) badges += t == "NEW";
      EXPECT_EQ(badges, c.fresh.size());
      const Pointed cards = pointed_cards(page);
      EXPECT_EQ(cards.badged, c.fresh) << "the NEW badge on the new articles' own cards";
      std::set<std::string> lifted;
      for (const auto& slug : {c.pointed, c.left})
        if (slug) lifted.insert(*slug);
      EXPECT_EQ(cards.lifted, lifted) << "the card under the pointer, and the one it is easing out of";

      // The featured byline: the author over the day and reading time, the
      // author's picture beside them; no card repeats it.
      std::size_t authors = 0;
      std::vector<std::string> bylines;
      for (const std::string& t : walk::texts(page)) {
        authors += t == "Mara Quell";
        // The middle dot marks a byline. The header's count text has one as well, but the header
        // is built separately and isn't part of this page.
        if (t.find("\u00B7") != t.npos) bylines.push_back(t);
      }
      EXPECT_EQ(authors, 1u);
      EXPECT_EQ(bylines, std::vector<std::string>{"14 March 2025 \u00B7 10 min read"});
      EXPECT_EQ(avatars_shown(page, s.articles),
                c.avatars ? std::vector<std::string>{"f"} : std::vector<std::string>{});
      EXPECT_EQ(byline_beside(page, "Mara Quell", c.action),
                c.cut == 230 ? ui::flex::Axis::Horizontal : ui::flex::Axis::Vertical)
          << "the byline beside the action in the wide layout, above it otherwise";

      // Cards: their date label, title as written, excerpt cut at 150, status.
      const char* dates[] = {"", "DEC 2024", "DEC 2024", "JAN 2024"};
      // Index 0 is the featured article, so the cards begin at 1; the date table has an empty
      // first entry to keep the same index.
      for (std::size_t i = 1; i < c.count; ++i) {
        EXPECT_TRUE(walk::shows(page, dates[i])) << all[i].slug;
        EXPECT_TRUE(walk::shows(page, all[i].title)) << all[i].slug;
        EXPECT_TRUE(walk::shows(page, excerpt(all[i].excerpt, 150))) << all[i].slug;
      }
      std::vector<std::string> statuses;
      // "READ" is matched whole, which keeps the featured actions "READ AGAIN" and "READ THE
      // ARTICLE" out of the list.
      for (const std::string& t : walk::texts(page))
        if ((t == "READ" || t.ends_with(" min read") || t.ends_with(" min left")) && t.find("\u00B7") == t.npos)
          statuses.push_back(t);  // the byline, read above, aside
      std::vector<std::string> want;
      // The featured block comes before the cards in the tree, so its minutes lead the expected
      // order.
      if (c.action_left) want.push_back(*c.action_left);
      for (const std::string& st : c.statuses) {
        if (st.starts_with("CONTINUE ")) {
          // A begun card shows its button and its minutes as separate texts; dropping the nine
          // characters of "CONTINUE " leaves the minutes.
          want.push_back(st.substr(9));
        } else {
          want.push_back(st);
        }
      }
      EXPECT_EQ(statuses, want);
      // The READ chip carries the check, a reading time the clock.
      std::size_t checks = 0, clocks = 0;
      for (const ui::SvgWidget* icon : walk::all<ui::SvgWidget>(page)) {
        // Icons are recognised by a piece of their path data, the one thing that tells the check
        // from the clock here. A redrawn icon needs its new path in this test.
        checks += icon->handle.data().find("M5 12.5l4.5 4.5L19 7.5") != std::string_view::npos;
        clocks += icon->handle.data().find("M12 7v5l3 2") != std::string_view::npos;
      }
      EXPECT_EQ(checks, static_cast<std::size_t>(std::count(want.begin(), want.end(), "READ")));
      EXPECT_EQ(clocks, static_cast<std::size_t>(std::count_if(
                            want.begin(), want.end(), [](const std::string& t) { return t.ends_with(" min read"); })));
      std::vector<std::string> covers;
      for (const Article& a : s.articles) covers.push_back(c.covered.contains(a.slug) ? a.slug : "~" + a.slug);
      EXPECT_EQ(covers_shown(page, s.articles), covers) << "the featured block's cover, then each card's";
      const std::vector<BarDrawn> bars = bars_drawn(page, true);
      // Stops the test on a different count, since the loop below uses one index for both lists.
      ASSERT_EQ(bars.size(), c.bars.size());
      for (std::size_t i = 0; i < bars.size(); ++i) {
        const auto& [slug, fraction] = c.bars[i];
        const ui::Color raw =
            std::find_if(all.begin(), all.end(), [&](const Article& a) { return a.slug == slug; })->accent;
        // If the theme left this colour unchanged, the check on the stripes would pass even for a
        // view that used the raw accent, so the fixture is checked first.
        ASSERT_NE(Palette::accent(palette, raw), raw) << "the fixture tells the accent from the raw colour";
        EXPECT_NEAR(bars[i].fraction, fraction, 1e-4) << "bar " << i;
        EXPECT_EQ(bars[i].stripes, Palette::accent(palette, raw)) << "bar " << i << " in its article's accent";
      }

      // The featured block and every card are hover areas of their own slug;
      // the action and a card's "Continue" open theirs.
      std::vector<std::string> areas, buttons;
      for (const auto& area : walk::hover_areas<Message>(page)) {
        const auto slug = opened(area.press);
        // An area that opens nothing ends the test, so the page may hold no hover area besides the
        // featured block and the cards.
        ASSERT_TRUE(slug) << area.label;
        ASSERT_TRUE(area.enter && area.exit);
        const auto* hover = std::get_if<Hover>(&*area.enter);
        ASSERT_NE(hover, nullptr);
        EXPECT_EQ(hover->slug, slug);
        const auto* unhover = std::get_if<Unhover>(&*area.exit);
        ASSERT_NE(unhover, nullptr);
        EXPECT_EQ(unhover->slug, *slug);
        areas.push_back(*slug);
      }
      for (const auto& control : walk::controls<Message>(page)) {
        // The walk also returns the clickable areas as controls; those were checked above, so only
        // real buttons are compared here.
        if (control.kind != walk::Control<Message>::Button) continue;
        const auto slug = opened(control.press);
        ASSERT_TRUE(slug) << control.label;
        buttons.push_back(control.label + " " + *slug);
      }
      std::vector<std::string> slugs;
      for (std::size_t i = 0; i < c.count; ++i) slugs.push_back(all[i].slug);
      // Equality of the lists also fixes the order, the featured article first and then the cards
      // as listed, with one area each.
      EXPECT_EQ(areas, slugs);
      // The featured action is present in each state, whereas a card has a button only when its
      // article has been begun. Statuses start with the first card, hence the index one lower.
      std::vector<std::string> want_buttons{c.action + " f"};
      for (std::size_t i = 1; i < c.count; ++i)
        if (c.statuses[i - 1].starts_with("CONTINUE")) want_buttons.push_back("CONTINUE " + all[i].slug);
      EXPECT_EQ(buttons, want_buttons);
    }
}

// The byline: the author's name in the main colour over "{day} · {n} min
// read" in the secondary one, beside the author's round picture when there
// is one and without any picture otherwise.
TEST(ArticlesCardPieces, BylineShowsTheAuthorTheDayAndThePicture) {
  struct Case {
    const char* date;
    std::uint32_t minutes;
    bool avatar;
    float alpha;
    std::string line;
  };
  // The day loses its leading zero: "04-01" becomes "1 April". One minute is written like any
  // other count, "1 min read".
  const Case cases[] = {
      {"2026-04-01", 7, true, 1, "1 April 2026 \u00B7 7 min read"},
      {"2025-12-25", 1, false, 1, "25 December 2025 \u00B7 1 min read"},
      {"2024-03-09", 12, true, 0.5f, "9 March 2024 \u00B7 12 min read"},
  };
  const ui::Color main = ui::Color::rgba(1, 1, 1, 1), secondary = ui::Color::rgba(0.6f, 0.6f, 0.6f, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Article a = listed("s", "Title", c.date, c.minutes);
    if (c.avatar) a.avatar = picture(77);
    const ui::AnyElement row = byline(a, main, secondary, c.alpha);
    std::vector<std::pair<std::string, std::optional<ui::Color>>> lines;
    for (const ui::TextWidget* t : walk::all<ui::TextWidget>(row)) lines.emplace_back(walk::text_of(*t), t->color);
    // The colours are expected exactly as passed in, even in the half-opaque case: the byline's
    // alpha reaches the picture alone, so fading the texts is up to whoever supplies the colours.
    const std::vector<std::pair<std::string, std::optional<ui::Color>>> want{{"Mara Quell", main}, {c.line, secondary}};
    EXPECT_EQ(lines, want);
    const auto pictures = walk::all<ui::ImageWidget>(row);
    ASSERT_EQ(pictures.size(), c.avatar ? 1u : 0u);
    for (const ui::ImageWidget* p : pictures) {
      EXPECT_EQ(p->handle, *a.avatar);
      EXPECT_EQ(p->width, ui::Length::fixed(34));
      EXPECT_EQ(p->height, ui::Length::fixed(34));
      // Half of the 34 px side makes the square picture a circle; a new size needs a new radius.
      EXPECT_EQ(p->options.radius, ui::Radius(17)) << "a round picture";
      EXPECT_FLOAT_EQ(p->options.opacity, c.alpha);
    }
  }
}

}  // namespace

// ---- The body's sections built -------------------------------------------------

#include "ui/widget/rule.h"
#include "widgets/text.h"

namespace {

// Makes a run of text with a single piece, carrying a link when one is given.
rich::Spans said(const char* text, std::optional<std::string> link = std::nullopt) {
  return {rich::Text{text, std::move(link)}};
}

// Each kind of block as the reader draws it: its type, the bar and bullets
// in the subject accent, figures as pictures that open the viewer or as
// placeholders until cached, a callout in its box tinted toward the accent,
// tables with a grounded head row, rules between
// rows and as many columns as the widest row; every link of a paragraph,
// heading, item, caption or cell sent as OpenLink; every section reporting
// its height under its index.
TEST(ArticlesBody, DrawsEachBlockKindAndSendsItsLinks) {
  // The defaults describe a plain paragraph in one section, so each row names only what sets its
  // block apart. Designated initialisers must follow the order in which these members are
  // declared, so a new member has to be placed with that in mind.
  struct Case {
    const char* name;
    std::vector<rich::RichBlock> blocks;
    std::string text;  // a text of the block, read for its type
    float size = 14;
    bool jost = false, italic = false;
    float top = 0;  // the padding above a heading
    std::vector<std::string> links;
    std::vector<std::uint32_t> pictures;  // what each picture opens
    std::size_t placeholders = 0, bars = 0, bullets = 0, rules = 0, cells = 0, grounds = 0, tinted = 0, sections = 1;
  };
  const std::string site = "https://site.test/";
  // In the figure, "b" is cached and listed at 1, "c" isn't cached and becomes the placeholder,
  // and "z" is cached but not listed, so it opens index 0. The headed table has three rows as wide
  // as its longest, 3 × 3 = 9 cells, with 2 rules between them. Of the last row's blocks, the
  // introduction and the two headings start sections; the subheading stays in the section it is
  // in. A body that begins with a heading gets no empty section before it.
  const std::vector<Case> cases{
      {.name = "paragraph",
       .blocks = {rich::Paragraph{said("Plain", site + "p")}},
       .text = "Plain",
       .links = {site + "p"}},
      {.name = "heading",
       .blocks = {rich::Heading{said("Big", site + "h")}},
       .text = "Big",
       .size = 21,
       .jost = true,
       .top = 16,
       .links = {site + "h"}},
      {.name = "subheading",
       .blocks = {rich::Subheading{said("Small")}},
       .text = "Small",
       .size = 17,
       .jost = true,
       .top = 8},
      {.name = "quote", .blocks = {rich::Quote{said("Once said")}}, .text = "Once said", .italic = true, .bars = 1},
      {.name = "list",
       .blocks = {rich::List{{said("One", site + "1"), said("Two")}}},
       .text = "One",
       .links = {site + "1"},
       .bullets = 2},
      {.name = "callout", .blocks = {rich::Callout{said("Mind")}}, .text = "Mind", .tinted = 1},
      {.name = "figure, one cached, one not, one unlisted",
       .blocks = {rich::Figure{{site + "b.png", site + "c.png", site + "z.png"}, said("Caption", site + "cap")}},
       .text = "Caption",
       .size = 12,
       .italic = true,
       .links = {site + "cap"},
       .pictures = {1, 0},
       .placeholders = 1,
       .grounds = 1},
      {.name = "table with a head",
       .blocks = {rich::Table{{said("H1"), said("H2")}, {{said("a"), said("b", site + "b"), said("c")}, {said("d")}}}},
       .text = "H1",
       .size = 13,
       .links = {site + "b"},
       .rules = 2,
       .cells = 9,
       .grounds = 1},
      {.name = "table without a head",
       .blocks = {rich::Table{{}, {{said("a")}, {said("b")}}}},
       .text = "a",
       .size = 13,
       .rules = 1,
       .cells = 2},
      {.name = "three sections",
       .blocks = {rich::Paragraph{said("Intro")}, rich::Heading{said("First")}, rich::Subheading{said("Part")},
                  rich::Heading{said("Second")}},
       .text = "Intro",
       .sections = 3},
  };
  const Palette palette = Palette::dark_table();
  const ui::Color accent = ui::Color::rgba(0.2f, 0.7f, 0.4f, 1);
  // The callout's ground: the panel colour moved 8 % toward the accent.
  const ui::Color ground = palette[2];
  // Worked out here channel by channel instead of by calling the palette, so the check doesn't
  // rest on the code it tests.
  const ui::Color toward{ground.r + (accent.r - ground.r) * 0.08f, ground.g + (accent.g - ground.g) * 0.08f,
                         ground.b + (accent.b - ground.b) * 0.08f, ground.a + (accent.a - ground.a) * 0.08f};
  // The mixed colour may differ in the last bits depending on the order of the arithmetic, so the
  // channels' differences are added up and compared with a small tolerance.
  auto near = [](ui::Color x, ui::Color y) {
    return std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b) + std::abs(x.a - y.a) < 1e-4f;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list's order gives the indices that opening a picture reports: a is 0, b is 1 and c is
    // 2.
    ArticleBody body{c.blocks, {site + "a.png", site + "b.png", site + "c.png"}};
    Articles s;
    s.cached_pictures[site + "b.png"] = ui::ImageHandle::from_rgba(2, 2, std::vector<std::uint8_t>(16, 90));
    s.cached_pictures[site + "z.png"] = ui::ImageHandle::from_rgba(2, 2, std::vector<std::uint8_t>(16, 60));
    const auto elements = section_elements(body, s, palette, accent);
    ASSERT_EQ(elements.size(), c.sections);
    auto all = ui::column().width(ui::Length::fill());
    for (const auto& e : elements) all.push(e);
    const ui::AnyElement shown = all;

    std::vector<std::size_t> measured;
    // Each widget that watches its size is told 700 × 321, and the answers must carry that height
    // and the indices 0, 1, 2 and so on in order. Those indices are the keys under which
    // active_section looks for heights.
    for (const Message& m : walk::resized<Message>(shown, {700, 321})) {
      const auto* got = std::get_if<SectionMeasured>(&m);
      ASSERT_NE(got, nullptr);
      EXPECT_FLOAT_EQ(got->height, 321);
      measured.push_back(got->index);
    }
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < c.sections; ++i) indices.push_back(i);
    EXPECT_EQ(measured, indices);

    const auto* text = walk::text_starting(shown, c.text);
    ASSERT_NE(text, nullptr) << c.text;
    EXPECT_FLOAT_EQ(text->paragraph_text.size, c.size);
    // The comparison works both ways: headings must have the heading font, and the other blocks
    // must not.
    EXPECT_EQ(text->paragraph_text.font.family == widgets::jost().family, c.jost);
    EXPECT_EQ(text->paragraph_text.font.style == ui::FontStyle::Italic, c.italic);
    if (c.top > 0) {
      bool padded = false;
      // The padding may sit on any container around the text, so it is enough that one of them has
      // both the space and the heading inside it.
      for (const ui::ContainerWidget* box : walk::all<ui::ContainerWidget>(shown))
        padded |= box->padding.top == c.top && walk::text_starting(box->child, c.text) != nullptr;
      EXPECT_TRUE(padded) << "the space above a heading";
    }

    std::vector<std::string> links;
    for (const auto& [url, m] : walk::links<Message>(shown)) {
      const auto* open = std::get_if<OpenLink>(&m);
      ASSERT_NE(open, nullptr);
      EXPECT_EQ(open->url, url);
      links.push_back(url);
    }
    EXPECT_EQ(links, c.links);
    std::vector<std::uint32_t> pictures;
    for (const auto& control : walk::controls<Message>(shown)) {
      // These bodies offer no control besides pictures, so any control that sends something else
      // fails here.
      ASSERT_TRUE(control.press);
      const auto* open = std::get_if<OpenImage>(&*control.press);
      ASSERT_NE(open, nullptr) << control.label;
      EXPECT_TRUE(control.label.empty() && control.icons.empty()) << "a picture, nothing else";
      pictures.push_back(open->index);
    }
    EXPECT_EQ(pictures, c.pictures);

    std::size_t placeholders = 0, bars = 0, bullets = 0, cells = 0, grounds = 0, tinted = 0;
    for (const ui::ContainerWidget* box : walk::all<ui::ContainerWidget>(shown)) {
      // Booleans are added as 0 or 1. Placeholders and cells are known by their size and padding,
      // so they are counted before boxes without a style are skipped; moved below that line,
      // unstyled ones would be missed.
      placeholders += box->height == ui::Length::fixed(180);
      cells += box->padding == ui::Padding(8, 12) && box->width == ui::Length::fill_portion(1);
      if (!box->style) continue;
      const ui::ContainerStyle look = box->style(ui::Theme::light());
      const auto* fill = std::get_if<ui::Color>(&look.background);
      bars += box->width == ui::Length::fixed(3) && fill && *fill == accent;
      // An exact match with the panel colour leaves the callout out, because its ground is moved
      // toward the accent and counted on its own.
      grounds += fill && *fill == palette[2];
      tinted += fill && near(*fill, toward) && near(look.border.color, accent.scale_alpha(0.45f)) &&
                look.border.width == 1 && look.border.radius == ui::Radius(10) && box->padding == ui::Padding(14, 18) &&
                walk::text_starting(box->child, c.text) != nullptr;
    }
    for (const ui::TextWidget* t : walk::all<ui::TextWidget>(shown))
      if (walk::text_of(*t) == "\u2022") {
        ++bullets;
        EXPECT_EQ(t->color, accent);
      }
    EXPECT_EQ(placeholders, c.placeholders);
    EXPECT_EQ(bars, c.bars);
    EXPECT_EQ(bullets, c.bullets);
    EXPECT_EQ(walk::all<ui::RuleWidget>(shown).size(), c.rules);
    EXPECT_EQ(cells, c.cells) << "table cells of equal share";
    EXPECT_EQ(grounds, c.grounds);
    EXPECT_EQ(tinted, c.tinted) << "the callout's box";
  }
}

}  // namespace

// ---- The reader built ---------------------------------------------------------

#include <map>

#include "api/base.h"
#include "ui/widget/canvas.h"
#include "widgets/frosted.h"

namespace {

// Counts the canvases whose program is of the given type. A failed cast yields null and adds 0, so
// canvases with other drawings don't matter.
template <class P>
std::size_t canvases_of(const ui::AnyElement& root) {
  std::size_t n = 0;
  for (const ui::CanvasWidget* c : walk::all<ui::CanvasWidget>(root))
    n += dynamic_cast<const ui::CanvasProgram<P>*>(c->program.get()) != nullptr;
  return n;
}

// The reader by state: nothing without an open, listed article; the subject
// label and the title, styled as its product's or in upper case; the byline
// with or without the author's picture; the cover or its placeholder in the
// header and on the next card; the frosted panel only over a blurred cover;
// the waiting text until the body comes; the next card except after the last
// article, lifted while pointed; the compact bar only past 340; the contents
// panel only when wide, with its active entry; the minutes left in the panel
// and the bar; the progress strip, read as far as the offset in the subject
// accent; and what its Back buttons, links, entries, next card and scroll
// area send.
TEST(ArticlesReader, ShowsEachStateAndSendsItsControls) {
  // The first members are the state the reader is given and those from "shown" on mostly what it
  // must display; "avatars" and "pointed" at the end are input again.
  struct Case {
    const char* name;
    std::optional<std::string> open;
    float width = 1400, y = 0;
    bool body = true, blurred = false;
    std::map<std::size_t, float> heights;
    std::string key = "kestrel";  // of the first article's subject
    bool app = false, covers = false;
    bool shown = true;
    std::string label, title;  // the header's
    bool styled = false, frosted = false, waiting = false, next = false, compact = false;
    std::optional<std::size_t> active;  // none: no contents panel
    std::vector<std::string> pictures;  // the header's, then the next card's
    std::vector<std::string> left;      // the minutes left, in the panel and the bar
    bool avatars = false;               // both authors have their picture
    bool pointed = false;               // the pointer rests on the next card
  };
  // The page can scroll 3000 − 800 = 2200. At 900 that leaves 10 × (1 − 0.409) = 5.9, shown as 6;
  // at 340 and 341 about 8.45, shown as 8; at 600 of a six-minute article 4.4, shown as 4. In the
  // scrolled case section 1 starts at 430 + 500 + 16 = 946, within 900 + 190 = 1090, so it is
  // active. At 340 the estimated 846 is beyond 530, so section 0 is. Without a body there is no
  // contents panel even at full width.
  const std::vector<Case> cases{
      {.name = "nothing open", .shown = false},
      {.name = "an unknown slug", .open = "gone", .shown = false},
      {.name = "wide at the top",
       .open = "first",
       .label = "KESTREL",
       .title = "Styled First story",
       .styled = true,
       .next = true,
       .active = 0,
       .pictures = {"~first", "~second"},
       .left = {"10 min left"}},
      {.name = "wide, scrolled, frosted, with covers",
       .open = "first",
       .y = 900,
       .blurred = true,
       .heights = {{0, 500}},
       .covers = true,
       .label = "KESTREL",
       .title = "Styled First story",
       .styled = true,
       .frosted = true,
       .next = true,
       .compact = true,
       .active = 1,
       .pictures = {"first", "second"},
       .left = {"6 min left", "6 min left"},
       .avatars = true,
       .pointed = true},
      {.name = "wide at 340, a product the catalog lacks",
       .open = "first",
       .width = 996,
       .y = 340,
       .key = "osprey",
       .label = "KESTREL",
       .title = "FIRST STORY",
       .next = true,
       .active = 0,
       .pictures = {"~first", "~second"},
       .left = {"8 min left"}},
      {.name = "narrow, an app of a product's key",
       .open = "first",
       .width = 995,
       .y = 341,
       .app = true,
       .label = "KESTREL",
       .title = "FIRST STORY",
       .next = true,
       .compact = true,
       .pictures = {"~first", "~second"},
       .left = {"8 min left"}},
      {.name = "the last, without its body, with its cover",
       .open = "second",
       .y = 600,
       .body = false,
       .blurred = true,
       .covers = true,
       .label = "ARTICLE",
       .title = "SECOND STORY",
       .frosted = true,
       .waiting = true,
       .compact = true,
       .pictures = {"second"},
       .left = {"4 min left"},
       .avatars = true},
  };
  const ProductTitle lookup = kestrel_title;
  const Palette palette = Palette::dark_table();
  const auto now = Clock::now();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Article first = listed("first", "First story", "2025-03-14", 10);
    first.subject = Subject{c.key, "Kestrel", c.app};
    first.accent = ui::Color::rgba(0.15f, 0.2f, 0.45f, 1);
    // Guards the later colour checks: with an accent the theme leaves alone, they couldn't tell
    // whether the view adapted it.
    ASSERT_NE(Palette::accent(palette, first.accent), first.accent)
        << "the fixture tells the accent from the raw colour";
    first.url = "https://site.test/articles/first";
    Article second = listed("second", "Second story", "2025-03-20", 6);
    second.url = "https://site.test/articles/second";
    second.author = "Ines Varga";
    if (c.covers) {
      first.cover = picture(30);
      second.cover = picture(40);
    }
    if (c.avatars) {
      first.avatar = picture(31);
      second.avatar = picture(41);
    }
    Articles s;
    s.articles = {first, second};
    s.open = c.open;
    // Only the first article is ever given a body, which is why the case that opens the second one
    // expects the waiting text.
    if (c.body)
      s.bodies["first"] = ArticleBody{{rich::Heading{said("Getting started")}, rich::Paragraph{said("Words")},
                                       rich::Heading{said("Going further")}, rich::Paragraph{said("More")}},
                                      {}};
    if (c.blurred)
      for (const char* slug : {"first", "second"})
        s.blurred_covers[slug] = {ui::ImageHandle::from_rgba(2, 2, std::vector<std::uint8_t>(16, 50)), {40, 22}};
    // The table uses an ordered map; the range copies its entries into the state's own container.
    s.section_heights = {c.heights.begin(), c.heights.end()};
    s.scroll_y = c.y;
    s.view_height = 800;
    s.content_height = 3000;
    if (c.pointed) {
      s.hovered = "second";
      s.hovered_at = now - milliseconds(1000);
    }
    const auto reader = reader_view(s, lookup, palette, c.width, now);
    // An absent reader is a valid result for the first two cases. The remaining checks need a
    // page, so the loop moves on when there is none.
    ASSERT_EQ(reader.has_value(), c.shown);
    if (!reader) continue;
    const ui::AnyElement page = *reader;
    // Both branches are variables of the same type, so this binds to the article itself without a
    // copy. The cases that get here open either "first" or "second".
    const Article& open = *c.open == "first" ? first : second;

    EXPECT_TRUE(walk::shows(page, c.label));
    std::vector<std::string> titles;
    for (const ui::TextWidget* t : walk::all<ui::TextWidget>(page))
      if (walk::text_of(*t) == c.title || walk::text_of(*t) == widgets::upper(open.title))
        titles.push_back(walk::text_of(*t) +
                         (t->paragraph_text.font == ui::Font{"Cinzel"} ? " in its product's font" : ""));
    std::vector<std::string> want_titles{c.title + (c.styled ? " in its product's font" : "")};
    // The compact bar uses the plain title in upper case even when the header shows the product's
    // styling. In the unstyled cases the two texts are equal, and the same title is expected
    // twice.
    if (c.compact) want_titles.push_back(widgets::upper(open.title));
    EXPECT_EQ(titles, want_titles) << "the header's title, then the compact bar's";
    EXPECT_EQ(covers_shown(page, s.articles), c.pictures);
    // The header's byline: the open article's author over its day and
    // reading time, beside the author's picture when there is one.
    const bool is_first = *c.open == "first";
    EXPECT_TRUE(walk::shows(page, is_first ? "Mara Quell" : "Ines Varga"));
    EXPECT_FALSE(walk::shows(page, is_first ? "Ines Varga" : "Mara Quell")) << "the next card names no author";
    std::vector<std::string> bylines;
    for (const std::string& t : walk::texts(page))
      if (t.find("\u00B7") != t.npos) bylines.push_back(t);
    EXPECT_EQ(bylines, std::vector<std::string>{is_first ? "14 March 2025 \u00B7 10 min read"
                                                         : "20 March 2025 \u00B7 6 min read"});
    EXPECT_EQ(avatars_shown(page, s.articles),
              c.avatars ? std::vector<std::string>{open.slug} : std::vector<std::string>{});
    EXPECT_EQ(pointed_cards(page).lifted, c.pointed ? std::set<std::string>{"second"} : std::set<std::string>{})
        << "the next card lifts under the pointer";
    std::vector<std::string> left;
    for (const std::string& t : walk::texts(page))
      if (t.ends_with(" min left")) left.push_back(t);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(canvases_of<widgets::FrostedPane>(page), c.frosted ? 1u : 0u);
    EXPECT_EQ(walk::shows(page, "This article will be readable here as soon as Tarnwick has received it."), c.waiting);
    EXPECT_EQ(walk::shows(page, "Getting started"), c.body);
    EXPECT_EQ(walk::shows(page, "NEXT ARTICLE"), c.next);
    EXPECT_EQ(walk::shows(page, "Second story"), c.next) << "the next title as written";
    EXPECT_EQ(walk::shows(page, "6 min read"), c.next) << "the next article's reading time";
    EXPECT_EQ(walk::shows(page, "CONTENTS"), c.active.has_value());
    const std::vector<BarDrawn> strips = bars_drawn(page, false);
    // The strip isn't merely empty at offset 0, it is absent: bars_drawn lists a bar even when
    // nothing is painted. It has no track, hence the false passed above.
    ASSERT_EQ(strips.size(), c.y > 0 ? 1u : 0u) << "the progress strip";
    for (const BarDrawn& strip : strips) {
      // At 900 the strip is filled to 900 / 2200, or about 0.409, the same fraction from which the
      // minutes left are worked out.
      EXPECT_NEAR(strip.fraction, c.y / (3000 - 800), 1e-4) << "read as far as the offset";
      EXPECT_EQ(strip.stripes, Palette::accent(palette, open.accent));
    }

    std::vector<std::string> backs, entries, others;
    std::optional<std::string> next;
    // Each control is sorted by the message it sends, and the final branch fails on any other, so
    // a control added to the reader has to be given a place here.
    for (const auto& control : walk::controls<Message>(page)) {
      ASSERT_TRUE(control.press) << control.label;
      const Message& m = *control.press;
      if (std::holds_alternative<Back>(m)) {
        backs.push_back(control.label);
      } else if (const auto* jump = std::get_if<JumpToSection>(&m)) {
        entries.push_back(std::to_string(jump->index) + " " + control.label);
      } else if (const auto* link = std::get_if<OpenLink>(&m)) {
        others.push_back(control.label + " > " + link->url);
      } else if (const auto* o = std::get_if<Open>(&m)) {
        next = o->slug;
        EXPECT_EQ(control.kind, walk::Control<Message>::Area);
      } else {
        ADD_FAILURE() << "unexpected press from " << control.label;
      }
    }
    // The header's and the bottom row's, then the compact bar's over the page.
    std::vector<std::string> want_backs{"\u2039 Articles", "\u2039 ALL ARTICLES"};
    if (c.compact) want_backs.push_back("\u2039");
    EXPECT_EQ(backs, want_backs);
    // The link out names the site's host in its label and opens the open article's own url, not
    // the next one's.
    EXPECT_EQ(others, std::vector<std::string>{"Read on " + api::site_host() + " \u2197 > " + open.url});
    EXPECT_EQ(next, c.next ? std::optional<std::string>("second") : std::nullopt);
    const auto hovers = walk::hover_areas<Message>(page);
    ASSERT_EQ(hovers.size(), c.next ? 1u : 0u) << "the next card follows the pointer";
    for (const auto& area : hovers) {
      ASSERT_TRUE(area.enter && area.exit);
      EXPECT_EQ(std::get<Hover>(*area.enter).slug, std::optional<std::string>("second"));
      EXPECT_EQ(std::get<Unhover>(*area.exit).slug, "second");
    }
    std::vector<std::string> want_entries;
    if (c.active) want_entries = {"0 Getting started", "1 Going further"};
    EXPECT_EQ(entries, want_entries);

    // The active entry reads in the subject's readable colour, the others muted.
    if (c.active) {
      std::vector<bool> lit;
      for (const ui::ButtonWidget* b : walk::all<ui::ButtonWidget>(page)) {
        const auto m = walk::sent_by<Message>(b->on_press);
        // Buttons such as Back are passed over, leaving the contents entries in their order.
        if (!m || !std::holds_alternative<JumpToSection>(*m)) continue;
        const auto texts = walk::all<ui::TextWidget>(b->content);
        ASSERT_EQ(texts.size(), 1u);
        // The marker beside the text: the subject accent when active, the border colour otherwise.
        std::vector<ui::Color> marks;
        for (const ui::ContainerWidget* box : walk::all<ui::ContainerWidget>(b->content))
          if (box->width == ui::Length::fixed(2) && box->style) {
            const ui::ContainerStyle look = box->style(ui::Theme::light());
            if (const auto* fill = std::get_if<ui::Color>(&look.background)) marks.push_back(*fill);
          }
        ASSERT_EQ(marks.size(), 1u);
        // Whether an entry is lit is decided by its text colour, and the marker is then required
        // to agree. An entry with only one of the two changed fails.
        const bool on = texts[0]->color == Palette::readable(palette, open.accent);
        EXPECT_EQ(marks[0], on ? Palette::accent(palette, open.accent) : palette[6]);
        lit.push_back(on);
      }
      std::vector<bool> want(2, false);
      // Exactly one of the two entries may be lit, so the comparison catches both a missing
      // highlight and a second one.
      want[*c.active] = true;
      EXPECT_EQ(lit, want);
    }

    // The numbers belong together: 300 of the 2800 − 800 = 2000 that can be scrolled is 0.15. The
    // message must carry the absolute offset and both heights, which are what the reader's metrics
    // are computed from.
    const ui::Viewport viewport = walk::viewport_at(300, 0.15f, {1000, 800}, {1000, 2800});
    const auto scrolls = walk::scrolled<Message>(page, viewport);
    // A single message means that one scroll area reports; a second would overwrite the reader's
    // offset with its own.
    ASSERT_EQ(scrolls.size(), 1u);
    const auto& sc = std::get<Scrolled>(scrolls[0]);
    EXPECT_FLOAT_EQ(sc.y, 300);
    EXPECT_FLOAT_EQ(sc.viewport, 800);
    EXPECT_FLOAT_EQ(sc.content, 2800);
  }
}

}  // namespace
