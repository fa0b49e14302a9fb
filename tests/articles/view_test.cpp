// The numbers and texts the articles pages draw from: minutes left, card date
// labels, the reading bar's stripes, the hover ease, the grid, the reader's
// metrics and the active contents entry.
#include "articles/view.h"

#include <gtest/gtest.h>

#include <limits>

#include "ui/canvas/frame.h"
#include "ui/widget/container.h"
#include "ui/widget/mouse_area.h"
#include "ui/widget/space.h"
#include "ui/widget/text.h"

namespace {

using namespace articles;
using std::chrono::milliseconds;

TEST(ArticlesView, MinutesLeftRoundHalfAwayAndNeverZero) {
  struct Case {
    float fraction;
    std::uint32_t minutes, want;
  };
  const Case cases[] = {{0.25f, 10, 8}, {0.99f, 3, 1}, {1.0f, 5, 1}, {0.0f, 7, 7},
                        {1.5f, 4, 1},   {-1.0f, 2, 4}, {0.5f, 9, 5}};
  for (const Case& c : cases) EXPECT_EQ(minutes_left(c.fraction, c.minutes), c.want) << c.fraction << " " << c.minutes;
  EXPECT_EQ(minutes_left(-1e30f, 1), std::numeric_limits<std::uint32_t>::max());
}

TEST(ArticlesView, CardDateLabels) {
  const std::pair<const char*, const char*> cases[] = {
      {"2025-03-14", "MAR 2025"}, {"2024-12-01", "DEC 2024"}, {"2024-13-01", "DEC 2024"},
      {"2024-00-01", "JAN 2024"}, {"2024", "JAN 2024"},       {"", "JAN "},
      {"2024-+3-01", "MAR 2024"}, {"2024-xx-01", "JAN 2024"}, {"2024\xC3\xA9-01", "JAN 2024"},
  };
  for (const auto& [date, want] : cases) EXPECT_EQ(card_date_label(date), want) << date;
}

TEST(ArticlesView, HeaderCountsArticles) {
  EXPECT_EQ(header_text(0), "Stories from the workshop \u00B7 0 articles");
  EXPECT_EQ(header_text(1), "Stories from the workshop \u00B7 1 article");
  EXPECT_EQ(header_text(9), "Stories from the workshop \u00B7 9 articles");
}

TEST(ArticlesView, StripesClampToTheFilledWidth) {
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
  for (const Case& c : cases) {
    ui::canvas::Frame frame({80, 8});
    ReadingBar(ui::Color::black(), c.fraction, ui::Color::white()).paint(frame);
    EXPECT_EQ(frame.command_count(), c.commands) << c.fraction;
  }
  ui::canvas::Frame bare({80, 8});
  ReadingBar(std::nullopt, 0, ui::Color::white()).paint(bare);
  EXPECT_EQ(bare.command_count(), 0u);
}

TEST(ArticlesView, HoverEasesInAndOutOver220Milliseconds) {
  Articles s;
  const auto t0 = Clock::now();
  s.hovered = "b";
  s.hovered_at = t0;
  s.leaving = Leaving{"a", t0};
  EXPECT_FLOAT_EQ(hover_amount(s, "b", t0), 0);
  EXPECT_FLOAT_EQ(hover_amount(s, "a", t0), 1);
  EXPECT_NEAR(hover_amount(s, "b", t0 + milliseconds(110)), 0.875f, 1e-3);
  EXPECT_NEAR(hover_amount(s, "a", t0 + milliseconds(110)), 0.125f, 1e-3);
  EXPECT_FLOAT_EQ(hover_amount(s, "b", t0 + milliseconds(500)), 1);
  EXPECT_FLOAT_EQ(hover_amount(s, "a", t0 + milliseconds(500)), 0);
  EXPECT_FLOAT_EQ(hover_amount(s, "c", t0), 0);
}

TEST(ArticlesView, GridColumnsAndThumbnails) {
  EXPECT_EQ(grid_columns(899), 2u);
  EXPECT_EQ(grid_columns(900), 3u);
  EXPECT_FLOAT_EQ(thumbnail_height(899), 248.34375f);
  EXPECT_FLOAT_EQ(thumbnail_height(100), 90);
}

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
  const std::vector<Section> three{{0, 2}, {2, 4}, {4, 5}};
  Heights none;
  EXPECT_EQ(active_section(three, none, 0), 0u);    // top(0) = 430 > 190, still section 0
  EXPECT_EQ(active_section(three, none, 655), 0u);  // top(1) = 846 > 845
  EXPECT_EQ(active_section(three, none, 656), 1u);
  EXPECT_EQ(active_section(three, {{0, 100}}, 356), 1u);  // top(1) = 430 + 116
}

TEST(ArticlesView, FigurePicturesIndexTheBodyList) {
  ArticleBody body;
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

QGuiApplication& qt() {
  static int argc = 1;
  static char name[] = "articles_view_test";
  static char* argv[] = {name, nullptr};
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
  s.bodies["s"] = std::move(body);
  return s;
}

// Long paragraphs wrap at the article column's width, and each section is as
// tall as its wrapped text, so sections follow one another without overlap.
TEST(ArticlesReader, SectionsStackAtTheirWrappedHeights) {
  qt();
  std::string long_text;
  for (int i = 0; i < 40; ++i) long_text += "many words that wrap ";
  Articles s = one_article(ArticleBody{
      rich::parse("<p>" + long_text + "</p><h2>Two</h2><blockquote>q</blockquote><p>" + long_text + "</p>").blocks,
      {}});
  ui::runtime::Application<Articles, Message> app;
  app.state = std::make_shared<Articles>(s);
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
    auto page = ui::stack({*reader_view(st, {}, faded, 1220, Clock::now())})
                    .width(ui::Length::fill())
                    .height(ui::Length::fill());
    return ui::row({ui::space(ui::Length::fixed(220), ui::Length::fill()), page})
        .width(ui::Length::fill())
        .height(ui::Length::fill());
  };
  ui::runtime::Harness<Articles, Message> h(
      std::move(app), {1440, 882}, ui::Services{&ui::render::default_text_engine(), &ui::render::default_image_info()});
  // The reader replaces a page at the same place in the tree, as the window does.
  h.send(Message(Open{"s"}));
  h.window().run_posted();
  (void)h.layout();
  std::vector<float> heights;
  for (const Message& m : h.messages())
    if (const auto* measured = std::get_if<SectionMeasured>(&m)) heights.push_back(measured->height);
  ASSERT_EQ(heights.size(), 2u);
  EXPECT_GT(heights[0], 100) << "the first section wraps onto several lines";
}

// The viewer's strip leaves out pictures not cached yet, but every thumbnail
// still steps to its own place in the article's picture list.
TEST(ArticlesViewer, StripSkipsUncachedPicturesAndStepsToTheOneClicked) {
  qt();
  std::vector<std::string> urls;
  for (int i = 0; i < 5; ++i) urls.push_back("https://example.test/p" + std::to_string(i) + ".png");
  Articles s = one_article(ArticleBody{{}, urls});
  for (int i = 0; i < 5; ++i)
    if (i != 2)
      s.cached_pictures[urls[i]] = ui::ImageHandle::from_rgba(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 120));
  s.open = "s";
  s.viewer = 1;
  ui::runtime::Application<Articles, Message> app;
  app.state = std::make_shared<Articles>(s);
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
  const float first = 720 - (4 * 88 + 3 * 10) / 2.f + 44;
  const std::pair<int, std::int32_t> cases[] = {{0, -1}, {1, 0}, {2, 2}, {3, 3}};
  for (const auto& [slot, step] : cases) {
    h.clear_messages();
    h.click({first + 98 * slot, y});
    std::vector<std::int32_t> steps;
    for (const Message& m : h.messages())
      if (const auto* st = std::get_if<StepImage>(&m)) steps.push_back(st->step);
    EXPECT_EQ(steps, std::vector<std::int32_t>{step}) << "thumbnail " << slot;
  }
  h.clear_messages();
  h.click({20, 20});
  ASSERT_EQ(h.messages().size(), 1u);
  EXPECT_TRUE(std::holds_alternative<CloseImage>(h.messages().front())) << "a press beside the card closes";
}

// ---- Card pieces -----------------------------------------------------------

TEST(ArticlesCardPieces, NewBadgeIsWhiteOnTheAccentMadeReadable) {
  const ui::Color gold{0.7607843f, 0.6f, 0.11764706f, 1}, pale{0.95f, 0.9f, 0.4f, 1};
  for (const auto& [accent, alpha] : {std::pair{gold, 1.f}, std::pair{pale, 1.f}, std::pair{pale, 0.5f}}) {
    const ui::AnyElement badge = new_badge(accent, alpha);
    const auto* box = dynamic_cast<const ui::ContainerWidget*>(badge.widget().get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->padding, ui::Padding(2, 8));
    const ui::ContainerStyle look = box->style(ui::Theme::light());
    EXPECT_EQ(look.border.radius, ui::Radius(6));
    const auto* fill = std::get_if<ui::Color>(&look.background);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(*fill, readable_on_white(accent).scale_alpha(alpha));
    if (accent == gold) EXPECT_EQ(*fill, gold) << "the brand gold is kept";
    if (accent == pale)
      EXPECT_GE(contrast_ratio(relative_luminance(fill->with_alpha(1)), relative_luminance(ui::Color::white())), 4.5f);
    const auto* text = dynamic_cast<const ui::TextWidget*>(box->children()[0].widget().get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->paragraph_text.spans.at(0).text, "NEW");
    EXPECT_FLOAT_EQ(text->paragraph_text.size, 10.5f);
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
  EXPECT_FLOAT_EQ(g->angle, 2.3561945f);
  ASSERT_EQ(g->stops.size(), 2u);
  EXPECT_EQ(g->stops[0].color, ui::Color::rgba(0.4f * 0.45f, 0.6f * 0.45f, 0.8f * 0.45f, 0.5f));
  EXPECT_EQ(g->stops[1].color, ui::Color::rgba(0.4f, 0.6f, 0.8f, 0.25f));
}

TEST(ArticlesCardPieces, ClickableCardOpensAndReportsTheHover) {
  const ui::AnyElement card = card_hover_area(ui::Element<Message>(ui::space()), "slug-a");
  const auto* area = dynamic_cast<const ui::MouseAreaWidget*>(card.widget().get());
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(std::get<Open>(std::any_cast<Message>(area->on_press())).slug, "slug-a");
  EXPECT_EQ(std::get<Hover>(std::any_cast<Message>(area->on_enter())).slug, std::optional<std::string>("slug-a"));
  EXPECT_EQ(std::get<Unhover>(std::any_cast<Message>(area->on_exit())).slug, "slug-a");
  EXPECT_EQ(area->interaction, ui::MouseInteraction::Pointer);
  EXPECT_FALSE(area->on_release || area->on_double_click || area->on_right_press || area->on_move || area->on_scroll)
      << "no other event is handled";
}

}  // namespace
