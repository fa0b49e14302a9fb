#include <gtest/gtest.h>

#include <QFontInfo>
#include <cstdlib>

#include "support.h"
#include "ui/render/fonts.h"
#include "ui/render/text_engine.h"

namespace {

ui::ParagraphText paragraph_text(std::string text, float size = 16, float factor = 1.3f, std::string family = "Jost") {
  ui::ParagraphText s;
  s.spans.push_back(ui::Span{std::move(text)});
  s.font.family = std::move(family);
  s.size = size;
  s.line_height = ui::LineHeight::relative(factor);
  return s;
}

// Registered on a worker while the program builds its state, the embedded
// faces are waited for by the first text made: a font asked for at once is
// the embedded face, not whatever the system offered before it was there.
[[noreturn]] void make_text_while_the_fonts_register() {
  static int argc = 1;
  static char name[] = "ui_render_test";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
  ui::fonts::start_registering_embedded_fonts();
  // One of the last faces registered.
  const ui::Font late{std::string(ui::fonts::kRajdhaniMedium), ui::Weight::Medium};
  const bool embedded = QFontInfo(ui::render::make_font(late, 16)).family() == "Rajdhani Medium";
  const bool complete = ui::register_embedded_fonts().families.size() == ui::fonts::embedded_fonts().size();
  // No teardown: the worker may still be ending, and a leak check at exit would
  // count what it has not yet freed.
  std::_Exit(embedded && complete ? 0 : 1);
}

// In a process of its own, where nothing has registered them yet.
TEST(Fonts, TextMadeWhileTheFontsRegisterInTheBackgroundWaitsForThem) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(make_text_while_the_fonts_register(), testing::ExitedWithCode(0), "");
}

TEST(Fonts, EmbeddedFilesRegisterInOrderWithTheirTableNames) {
  test::app();
  const auto& registered = ui::register_embedded_fonts();
  EXPECT_EQ(registered.error, "");
  const auto& files = ui::fonts::embedded_fonts();
  ASSERT_EQ(registered.families.size(), files.size());
  const char* order[] = {
      "Jost-Regular.ttf",          "Jost-Medium.ttf",     "Jost-SemiBold.ttf",           "RussoOne-Regular.ttf",
      "PlayfairDisplay-Bold.ttf",  "DMSans-Bold.ttf",     "Rajdhani-Bold.ttf",           "SairaStencilOne-Regular.ttf",
      "RacingSansOne-Regular.ttf", "Rajdhani-Medium.ttf", "PlayfairDisplay-Regular.ttf", "DMSans-Medium.ttf"};
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(files[i].file, order[i]);
    EXPECT_EQ(registered.families[i], files[i].family) << files[i].file;
  }
  EXPECT_EQ(ui::fonts::kDmSans9pt, "DM Sans 9pt");
}

TEST(Fonts, MissingSystemFamiliesFallBackToARealFace) {
  test::app();
  for (auto family : {ui::fonts::kVerdana, ui::fonts::kCourierNew, ui::fonts::kConsolas}) {
    auto p = ui::render::shared_text_engine().shape(paragraph_text("Hello", 16, 1.3f, std::string(family)));
    EXPECT_GT(p->min_bounds().width, 20) << family;
  }
  // Monospace stand-in: every character advances the same.
  auto narrow = ui::render::shared_text_engine().shape(paragraph_text("iiiiiiiiii", 11, 1.3f, "Courier New"));
  auto wide = ui::render::shared_text_engine().shape(paragraph_text("WWWWWWWWWW", 11, 1.3f, "Courier New"));
  EXPECT_NEAR(narrow->min_bounds().width, wide->min_bounds().width, 0.5);
}

TEST(Text, LineBoxIsSizeTimesFactor) {
  test::app();
  ui::render::QtTextEngine engine;
  struct Case {
    std::string text;
    float size, factor, max_width;
    int lines;
  };
  const Case cases[] = {
      {"Install", 13, 1.3f, ui::kUnbounded, 1},
      {"Install", 12.5f, 1.6f, ui::kUnbounded, 1},
      {"", 16, 1.3f, ui::kUnbounded, 1},  // an empty text still takes a line
      {"one\ntwo\nthree", 10, 1.8f, ui::kUnbounded, 3},
      {"a few words that wrap inside a narrow column", 14, 1.3f, 80, 0},
  };
  for (const auto& c : cases) {
    auto s = paragraph_text(c.text, c.size, c.factor);
    s.max_width = c.max_width;
    auto p = std::static_pointer_cast<const ui::render::QtParagraph>(engine.shape(s));
    const int lines = p->line_count();
    if (c.lines > 0)
      EXPECT_EQ(lines, c.lines) << c.text;
    else
      EXPECT_GT(lines, 2) << c.text;
    EXPECT_FLOAT_EQ(p->min_bounds().height, float(lines) * c.size * c.factor) << c.text;
    if (std::isfinite(c.max_width)) {
      EXPECT_LE(p->min_bounds().width, c.max_width) << c.text;
    }
  }
  auto fixed = paragraph_text("x", 11);
  fixed.line_height = ui::LineHeight::pixels(12);
  EXPECT_FLOAT_EQ(engine.shape(fixed)->min_bounds().height, 12);
  EXPECT_EQ(engine.shape(paragraph_text(""))->min_bounds().width, 0);
}

// Letter-spaced titles space their letters with narrow no-break spaces and
// their words with thin spaces: a narrow line breaks between the words only.
TEST(Text, NoBreakSpacesKeepALetterSpacedWordWhole) {
  test::app();
  ui::render::QtTextEngine engine;
  const std::string the = "T\u202FH\u202FE";
  const std::string on = "O\u202FN";
  auto shape = [&](const std::string& text, float width) {
    auto s = paragraph_text(text, 30, 1.1f, "Rajdhani");
    s.max_width = width;
    return std::static_pointer_cast<const ui::render::QtParagraph>(engine.shape(s));
  };
  const float word = shape(the, ui::kUnbounded)->min_bounds().width;
  EXPECT_EQ(shape(the, word / 2)->line_count(), 1);  // too long for its line, yet whole
  const auto two = shape(on + "\u2009 \u2009" + the, word + 1);
  EXPECT_EQ(two->line_count(), 2);
  EXPECT_GE(two->min_bounds().width, word - 0.5f);
  const std::string loose = "T\u2009H\u2009E";  // thin spaces alone break, and are as wide
  EXPECT_GT(shape(loose, word / 2)->line_count(), 1);
  EXPECT_FLOAT_EQ(shape(loose, ui::kUnbounded)->min_bounds().width, word);
}

TEST(Text, FractionalSizesAndWeightsChangeTheMeasure) {
  test::app();
  ui::render::QtTextEngine engine;
  const float w12 = engine.shape(paragraph_text("Measure this text", 12))->min_bounds().width;
  const float w125 = engine.shape(paragraph_text("Measure this text", 12.5f))->min_bounds().width;
  EXPECT_NEAR(w125 / w12, 12.5f / 12, 0.02);
  auto bold = paragraph_text("Measure this text", 12);
  bold.font.weight = ui::Weight::SemiBold;
  EXPECT_GT(engine.shape(bold)->min_bounds().width, w12);
}

TEST(Text, ShapesEachTextOnce) {
  test::app();
  ui::render::QtTextEngine engine;
  auto a = engine.shape(paragraph_text("same"));
  auto b = engine.shape(paragraph_text("same"));
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(engine.shaped_count(), 1u);
  engine.shape(paragraph_text("same", 17));
  EXPECT_EQ(engine.shaped_count(), 2u);
}

TEST(Text, SymbolsComeFromAFallbackFace) {
  // Jost has none of these; they must still be drawn.
  for (std::string symbol : {"◆", "→", "›", "∞", "✓", "▸"}) {
    auto img = test::draw(40, 40, [&](ui::Painter& p) {
      auto para = p.text().shape(paragraph_text(symbol, 24));
      EXPECT_GT(para->min_bounds().width, 4) << symbol;
      p.draw_paragraph(*para, {4, 4}, ui::Color::black(), {0, 0, 40, 40});
    });
    int inked = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) inked += test::at(img, x, y).a > 128;
    EXPECT_GT(inked, 10) << symbol;
  }
}

TEST(Text, GlyphsSitCentredInTheirLineBox) {
  // "H" at 40 px in a 2x line box: the ink is centred vertically.
  auto img = test::draw(100, 100, [&](ui::Painter& p) {
    auto para = p.text().shape(paragraph_text("H", 40, 2));
    p.draw_paragraph(*para, {0, 0}, ui::Color::black(), {0, 0, 100, 100});
  });
  int top = 100, bottom = -1;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (test::at(img, x, y).a > 128) top = std::min(top, y), bottom = std::max(bottom, y);
  ASSERT_GE(bottom, 0);
  const int cap = bottom - top + 1;
  EXPECT_NEAR(cap, 40 * 0.7, 6);  // Jost's capitals are about 0.7 em
  EXPECT_GT(top, 20);
  EXPECT_LT(bottom, 62);
}

TEST(Text, RichSpansKeepTheirColoursAndLinksHitTest) {
  test::app();
  ui::ParagraphText s;
  s.font.family = "Jost";
  s.size = 20;
  s.spans.push_back(ui::Span{"Read "});
  ui::Span link{"the notes"};
  link.link = "https://example.org/notes";
  link.underline = true;
  link.color = ui::Color::rgb(0, 0, 1);
  s.spans.push_back(link);
  s.spans.push_back(ui::Span{" now"});
  ui::render::QtTextEngine engine;
  auto p = engine.shape(s);
  const float h = p->min_bounds().height;
  const float read_w = engine.shape(paragraph_text("Read ", 20))->min_bounds().width;
  EXPECT_EQ(p->link_at({2, h / 2}), std::nullopt);
  EXPECT_EQ(p->link_at({read_w + 10, h / 2}), "https://example.org/notes");
  EXPECT_EQ(p->link_at({read_w + 10, h + 5}), std::nullopt);  // below the text
  EXPECT_EQ(p->link_at({p->min_bounds().width - 2, h / 2}), std::nullopt);
  auto img = test::draw(300, 40, [&](ui::Painter& painter) {
    painter.draw_paragraph(*p, {0, 0}, ui::Color::rgb(1, 0, 0), {0, 0, 300, 40});
  });
  int blue = 0, red = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 300; ++x) {
      auto c = test::at(img, x, y);
      if (c.a < 200) continue;
      blue += c.b > 200 && c.r < 50;
      red += c.r > 200 && c.b < 50;
    }
  EXPECT_GT(blue, 20);
  EXPECT_GT(red, 20);
}

TEST(Text, CentredLinesAlignWithinTheWidestLine) {
  test::app();
  auto s = paragraph_text("a\nmuch longer line", 16);
  s.align_x = ui::Horizontal::Center;
  auto img = test::draw(300, 60, [&](ui::Painter& p) {
    p.draw_paragraph(*p.text().shape(s), {0, 0}, ui::Color::black(), {0, 0, 300, 60});
  });
  // First line ink is in the middle third of the paragraph.
  auto para = ui::render::shared_text_engine().shape(s);
  const float w = para->min_bounds().width;
  int left = 300, right = -1;
  for (int y = 0; y < int(16 * 1.3f); ++y)
    for (int x = 0; x < 300; ++x)
      if (test::at(img, x, y).a > 100) left = std::min(left, x), right = std::max(right, x);
  ASSERT_GE(right, 0);
  EXPECT_NEAR((left + right) / 2.f, w / 2, 2);
}

}  // namespace

namespace {

TEST(Text, UnderlineAndStrikethroughAreDrawnWhereTheyBelong) {
  // Rows nearly fully inked across "mmmm" only come from a decoration line.
  struct Case {
    bool underline, strike;
  };
  std::vector<int> full_rows[3];
  const Case cases[] = {{false, false}, {true, false}, {false, true}};
  int glyph_bottom = 0;
  for (int k = 0; k < 3; ++k) {
    ui::ParagraphText s = paragraph_text("", 24);
    s.spans = {ui::Span{"x"}, ui::Span{"mmmm"}};  // two spans: the rich path
    s.spans[1].underline = cases[k].underline;
    s.spans[1].strikethrough = cases[k].strike;
    const float x_w = ui::render::shared_text_engine().shape(paragraph_text("x", 24))->min_bounds().width;
    auto img = test::draw(200, 40, [&](ui::Painter& p) {
      p.draw_paragraph(*p.text().shape(s), {0, 0}, ui::Color::black(), {0, 0, 200, 40});
    });
    const int from = int(x_w) + 2;
    int right = from;
    for (int y = 0; y < 40; ++y)
      for (int x = from; x < 200; ++x)
        if (test::at(img, x, y).a > 100) right = std::max(right, x);
    for (int y = 0; y < 40; ++y) {
      int inked = 0;
      for (int x = from; x <= right; ++x) inked += test::at(img, x, y).a > 100;
      if (inked >= 0.9 * (right - from + 1)) full_rows[k].push_back(y);
      if (k == 0 && inked > 0) glyph_bottom = y;
    }
  }
  EXPECT_TRUE(full_rows[0].empty());
  ASSERT_FALSE(full_rows[1].empty());
  ASSERT_FALSE(full_rows[2].empty());
  EXPECT_GE(full_rows[1].front(), glyph_bottom - 1);  // under the letters
  EXPECT_LT(full_rows[2].back(), glyph_bottom - 3);   // through them
}

}  // namespace

namespace {

TEST(Text, AMissingWeightUsesTheNearestFaceOfTheFamily) {
  // No Jost Bold is embedded: bold Jost is the SemiBold face, not a smeared
  // synthetic emboldening; DejaVu (standing in for Verdana) has a real bold.
  auto ink = [](std::string family, ui::Weight w) {
    ui::ParagraphText s = paragraph_text("bold text", 14, 1.3f, std::move(family));
    s.font.weight = w;
    auto img = test::draw(120, 30, [&](ui::Painter& p) {
      p.draw_paragraph(*p.text().shape(s), {0, 0}, ui::Color::black(), {0, 0, 120, 30});
    });
    long sum = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 120; ++x) sum += test::at(img, x, y).a;
    return sum;
  };
  EXPECT_EQ(ink("Jost", ui::Weight::Bold), ink("Jost", ui::Weight::SemiBold));
  EXPECT_GT(ink("Jost", ui::Weight::SemiBold), ink("Jost", ui::Weight::Regular));
  EXPECT_GT(ink("Verdana", ui::Weight::Bold), ink("Verdana", ui::Weight::Regular) * 1.2);
}

}  // namespace
