// One news card as the page builds it: the cover band and its NEW badge, the
// subject line by install state, the folded body, the picture strip with its
// count, the footer and the frame of a new post; and the rich paragraph, one
// text or word by word with the emoji pictures inline.
#include <gtest/gtest.h>

#include <map>

#include "app/widget_walk.h"
#include "news/view.h"
#include "ui/runtime/headless.h"
#include "ui/widget/button.h"
#include "ui/widget/container.h"
#include "ui/widget/dynamic.h"
#include "ui/widget/extra.h"
#include "ui/widget/image.h"
#include "ui/widget/space.h"
#include "ui_widgets/fixtures.h"
#include "widgets/text.h"

namespace {

using namespace news;

rich::RichBlock paragraph(std::string text) { return rich::Paragraph{{rich::Text{std::move(text)}}}; }

// Block and picture counts are free so that each test can cross the limit it is about. preview is
// the number of blocks drawn while the post is folded. The pictures differ in their bytes, and the
// blocks carry their index, so a test can tell which ones were drawn.
NewsItem post(std::size_t blocks, std::size_t preview, std::size_t pictures) {
  NewsItem item;
  item.id = "1001";
  item.label = "Spring update";
  item.posted = "2026-03-04";
  for (std::size_t i = 0; i < blocks; ++i) item.body.blocks.push_back(paragraph("Block " + std::to_string(i)));
  item.preview = preview;
  for (std::size_t i = 0; i < pictures; ++i)
    item.gallery.push_back(ui::ImageHandle::from_rgba(1, 1, std::vector<std::uint8_t>(4, std::uint8_t(i))));
  return item;
}

// Everything but the posts keeps its default, so no post starts out expanded or new; tests that
// need either add the post's id themselves.
News with(std::vector<NewsItem> items) {
  News news;
  news.items = std::move(items);
  return news;
}

// Answers the same install state for whatever subject is asked about. Without titled,
// product_title stays unset, as for a catalog that can't name the product; with it, the "Styled "
// prefix shows in the card whether the lookup's text was used.
Lookups lookups(std::uint8_t state, bool titled = false) {
  Lookups l;
  l.install_state = [state](const Subject&) { return state; };
  if (titled)
    l.product_title = [](const Subject&, std::string_view text) {
      return std::optional(catalog::TitleText{"Styled " + std::string(text), ui::Font{"Cinzel"}});
    };
  return l;
}

// What every button of the card sends, by the text it shows (or "picture j").
std::vector<std::pair<std::string, Message>> presses(const ui::AnyElement& root) {
  std::vector<std::pair<std::string, Message>> out;
  for (const ui::ButtonWidget* b : walk::all<ui::ButtonWidget>(root)) {
    // A button without a handler can't be pressed and sends nothing, so it is left out of the
    // list.
    if (!b->on_press) continue;
    ui::AnyElement content = b->children().empty() ? ui::AnyElement() : b->children()[0];
    const auto shown = walk::texts(content);
    // Calling on_press builds the message without a click, so no layout is needed. Buttons without
    // text are all listed as "picture"; which one it was can be read from the index inside its
    // message.
    out.emplace_back(shown.empty() ? std::string("picture") : shown.front(), std::any_cast<Message>(b->on_press()));
  }
  return out;
}

bool has_text(const ui::AnyElement& root, std::string_view text) { return walk::shows(root, text); }

std::optional<ui::Color> look_fill(const ui::ContainerWidget& box) {
  const ui::ContainerStyle look = box.style(ui::Theme::light());
  if (const auto* fill = std::get_if<ui::Color>(&look.background)) return *fill;
  return std::nullopt;
}

TEST(NewsCard, SubjectLineFollowsTheInstallState) {
  struct Case {
    std::uint8_t state;
    bool is_app;
    std::optional<std::string> said, button;
  };
  // State 0 is installed and current, 1 has an update waiting, and 2 draws neither line nor
  // button. The last row repeats state 1 for an app: the words stay the same and only the flag in
  // the message changes.
  const std::vector<Case> cases{
      {0, false, "You have Kestrel installed \u00B7 up to date.", "OPEN KESTREL \u2192"},
      {1, false, "You have Kestrel installed.", "UPDATE AVAILABLE \u2192"},
      {2, false, std::nullopt, std::nullopt},
      {1, true, "You have Kestrel installed.", "UPDATE AVAILABLE \u2192"},
  };
  for (const Case& c : cases) {
    NewsItem item = post(1, 1, 0);
    item.subject = Subject{"kestrel", "Kestrel", c.is_app};
    const News news = with({item});
    const ui::AnyElement card = news::card(news, 0, lookups(c.state), Palette::dark_table());
    const auto texts = walk::texts(card);
    const bool any_line =
        std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("You have"); });
    EXPECT_EQ(any_line, c.said.has_value()) << int(c.state);
    if (!c.said) continue;
    EXPECT_TRUE(has_text(card, *c.said)) << int(c.state);
    // The checks on the message run only when the button is found, so this flag is what fails the
    // test if it is missing.
    bool sent = false;
    for (const auto& [label, message] : presses(card))
      if (label == *c.button) {
        const auto* open = std::get_if<OpenSubject>(&message);
        // Has to stop the test here, since the next lines read through the pointer.
        ASSERT_NE(open, nullptr) << label;
        EXPECT_EQ(open->key, "kestrel");
        EXPECT_EQ(open->is_app, c.is_app);
        sent = true;
      }
    EXPECT_TRUE(sent) << *c.button;
  }
}

TEST(NewsCard, TitleIsTheProductsOwnUnlessTheSubjectIsAnApp) {
  struct Case {
    std::optional<Subject> subject;
    bool titled;
    std::string title;
  };
  // The post's own label is drawn in capitals, while a product's title keeps its case, so the text
  // alone tells which source won. The last row sets a title lookup that would answer, and the app
  // must still get the plain label.
  const std::vector<Case> cases{
      {std::nullopt, true, "SPRING UPDATE"},
      {Subject{"kestrel", "Kestrel", false}, true, "Styled Spring update"},
      {Subject{"kestrel", "Kestrel", false}, false, "SPRING UPDATE"},  // the catalog lacks it
      {Subject{"glimmick", "Glimmick", true}, true, "SPRING UPDATE"},
  };
  for (const Case& c : cases) {
    NewsItem item = post(1, 1, 0);
    item.subject = c.subject;
    const News news = with({item});
    // Not installed: the title still follows the product, and no subject line shows.
    const ui::AnyElement card = news::card(news, 0, lookups(2, c.titled), Palette::light());
    EXPECT_TRUE(has_text(card, c.title)) << c.title;
  }
}

// At most three pictures become buttons and the counter holds the remainder: 4 pictures give "+1"
// and 7 give "+4", while exactly 3 give no counter.
TEST(NewsCard, StripShowsThreePicturesAndCountsTheRest) {
  struct Case {
    std::size_t pictures;
    std::size_t buttons;
    std::optional<std::string> count;
  };
  for (const Case& c : {Case{0, 0, std::nullopt}, Case{1, 1, std::nullopt}, Case{3, 3, std::nullopt}, Case{4, 3, "+1"},
                        Case{7, 3, "+4"}}) {
    // Another post stands in front, so the card under test has index 1. A card that sent a fixed 0
    // in its messages would fail below.
    const News news = with({post(0, 0, 0), post(1, 1, c.pictures)});
    const ui::AnyElement card = news::card(news, 1, lookups(2), Palette::dark_table());
    std::vector<std::size_t> opened;
    for (const auto& [label, message] : presses(card))
      if (const auto* open = std::get_if<OpenViewer>(&message)) {
        EXPECT_EQ(open->item, 1u);
        opened.push_back(open->image);
      }
    // The order matters as well as the number: the buttons must open pictures 0, 1, 2 from first
    // to last.
    std::vector<std::size_t> want;
    for (std::size_t j = 0; j < c.buttons; ++j) want.push_back(j);
    EXPECT_EQ(opened, want) << c.pictures;
    const auto texts = walk::texts(card);
    // Looks for any text with a plus sign, so a stray "+0" would be caught when no counter is
    // expected.
    const bool counted =
        std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("+"); });
    EXPECT_EQ(counted, c.count.has_value()) << c.pictures;
    if (c.count) {
      EXPECT_TRUE(has_text(card, *c.count)) << c.pictures;
    }
  }
}

TEST(NewsCard, FooterFoldsTheBodyAndLinksTheDiscussion) {
  struct Case {
    std::size_t blocks, preview;
    bool expanded, discord;
    std::optional<std::string> fold;  // the fold button's label
    std::size_t shown;                // body blocks drawn
  };
  // The fold button depends on there being more blocks than the preview holds: 4 against 2 has
  // one, 3 against 3 has none. The discussion link varies separately, to show that neither button
  // depends on the other.
  const std::vector<Case> cases{
      {4, 2, false, true, "READ MORE \u2193", 2},
      {4, 2, true, false, "SHOW LESS \u2191", 4},
      {3, 3, false, true, std::nullopt, 3},
      {3, 3, false, false, std::nullopt, 3},
  };
  for (const Case& c : cases) {
    NewsItem item = post(c.blocks, c.preview, 0);
    if (c.discord) item.discord_url = "https://discord.example/m/1";
    News news = with({item});
    // The expanded state is kept by post id in News, not in the post itself.
    if (c.expanded) news.expanded.insert(item.id);
    const ui::AnyElement card = news::card(news, 0, lookups(2), Palette::dark_table());
    std::size_t drawn = 0;
    // has_text gives a bool, which adds 0 or 1, so drawn ends up as the number of blocks visible.
    for (std::size_t i = 0; i < c.blocks; ++i) drawn += has_text(card, "Block " + std::to_string(i));
    EXPECT_EQ(drawn, c.shown) << c.blocks << "/" << c.preview;
    std::optional<std::string> fold;
    std::optional<std::string> url;
    for (const auto& [label, message] : presses(card)) {
      if (const auto* set = std::get_if<SetExpanded>(&message)) {
        fold = label;
        EXPECT_EQ(set->id, item.id);
        // The message carries the state to change to, not a request to flip it: a folded post
        // sends true and an expanded one false.
        EXPECT_EQ(set->expanded, !c.expanded);
      }
      if (const auto* open = std::get_if<OpenUrl>(&message)) url = open->url;
    }
    EXPECT_EQ(fold, c.fold);
    // Without a discussion address no button may send OpenUrl at all, so url stays empty.
    EXPECT_EQ(url, c.discord ? std::optional<std::string>("https://discord.example/m/1") : std::nullopt)
        << "the link opens the post's own discussion";
  }
}

// What the band and the body show by what the post holds: the cover picture
// or the placeholder from the shade to the deep accent, the date line, and
// each kind of body block in its own type, with the quote bar and the list
// bullets in the accent.
TEST(NewsCard, BandAndBodyFollowWhatThePostHolds) {
  struct Case {
    const char* name;
    bool cover;
    rich::RichBlock block;
    std::vector<std::string> texts;  // of the body, in order
    float size;
    bool jost, italic;
    std::size_t bars, bullets;
  };
  const auto spans = [](const char* t) { return rich::Spans{rich::Text{t}}; };
  // Headings are set in the Jost family at size 16 and the other kinds at 13.5. Quotes and
  // callouts share the italic type and the bar, and a list draws one bullet for each entry, so two
  // entries give two.
  const std::vector<Case> cases{
      {"paragraph under a cover",
       true,
       rich::Paragraph{spans("Plain words")},
       {"Plain words"},
       13.5f,
       false,
       false,
       0,
       0},
      {"heading", false, rich::Heading{spans("Big news")}, {"Big news"}, 16, true, false, 0, 0},
      {"subheading", false, rich::Subheading{spans("Smaller news")}, {"Smaller news"}, 16, true, false, 0, 0},
      {"quote", false, rich::Quote{spans("Said once")}, {"Said once"}, 13.5f, false, true, 1, 0},
      {"callout", true, rich::Callout{spans("Mind this")}, {"Mind this"}, 13.5f, false, true, 1, 0},
      {"list",
       false,
       rich::List{{spans("First item"), spans("Second item")}},
       {"First item", "Second item"},
       13.5f,
       false,
       false,
       0,
       2},
  };
  const Palette palette = Palette::dark_table();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewsItem item = post(0, 0, 0);
    // A known accent lets the gradient's colours be worked out by hand further down.
    item.accent = ui::Color::rgba(0.3f, 0.6f, 0.9f, 1);
    item.body.blocks = {c.block};
    // One block with a preview of one leaves nothing to fold.
    item.preview = 1;
    if (c.cover) item.cover = ui::ImageHandle::from_rgba(1, 1, std::vector<std::uint8_t>(4, 77));
    const News news = with({item});
    const ui::AnyElement card = news::card(news, 0, lookups(2), palette);

    const auto* date = walk::text_starting(card, "Mar 4, 2026");
    ASSERT_NE(date, nullptr) << "the date line";
    // The date is white at 85 percent in each case, whether a cover or the placeholder lies behind
    // it.
    EXPECT_EQ(date->color, ui::Color::rgba(1, 1, 1, 0.85f));
    const auto images = walk::all<ui::ImageWidget>(card);
    EXPECT_EQ(images.size(), c.cover ? 1u : 0u);
    if (c.cover) {
      EXPECT_EQ(images[0]->handle, *item.cover);
    }
    std::size_t placeholders = 0;
    for (const ui::ContainerWidget* box : walk::all<ui::ContainerWidget>(card)) {
      if (!box->style) continue;
      const ui::ContainerStyle look = box->style(ui::Theme::light());
      const auto* g = std::get_if<ui::Gradient>(&look.background);
      // The placeholder has no name to search for, so it is recognised by its background: a
      // gradient of exactly two stops that ends in the deep accent. Other boxes with a style are
      // passed over.
      if (!g || g->stops.size() != 2 || g->stops[1].color != deep_accent(item.accent)) continue;
      // The first stop is the accent with each colour channel times 0.45: 0.3, 0.6 and 0.9 become
      // 0.135, 0.27 and 0.405, at full opacity.
      EXPECT_EQ(g->stops[0].color, ui::Color::rgba(0.3f * 0.45f, 0.6f * 0.45f, 0.9f * 0.45f, 1));
      ++placeholders;
    }
    EXPECT_EQ(placeholders, c.cover ? 0u : 1u);

    std::vector<std::string> body;
    for (const ui::TextWidget* t : walk::all<ui::TextWidget>(card)) {
      const std::string text = walk::text_of(*t);
      // The card also holds the title, the date and other texts; those are skipped, so that the
      // type is checked on the block's own words alone and their order can be compared afterwards.
      if (std::find(c.texts.begin(), c.texts.end(), text) == c.texts.end()) continue;
      body.push_back(text);
      EXPECT_FLOAT_EQ(t->paragraph_text.size, c.size) << text;
      EXPECT_EQ(t->paragraph_text.font.family == widgets::jost().family, c.jost) << text;
      EXPECT_EQ(t->paragraph_text.font.style == ui::FontStyle::Italic, c.italic) << text;
    }
    EXPECT_EQ(body, c.texts);
    std::size_t bars = 0;
    // A bar is known by its fixed width of 3 and its accent fill together, as either alone could
    // fit another box. The style is tested first because look_fill calls it.
    for (const ui::ContainerWidget* box : walk::all<ui::ContainerWidget>(card))
      if (box->width == ui::Length::fixed(3) && box->style) bars += look_fill(*box) == std::optional(palette[8]);
    EXPECT_EQ(bars, c.bars);
    std::size_t bullets = 0;
    // Bullets are texts of their own beside the entries, which is why they can be counted and
    // their colour checked separately.
    for (const ui::TextWidget* t : walk::all<ui::TextWidget>(card))
      if (walk::text_of(*t) == "\u2022") {
        ++bullets;
        EXPECT_EQ(t->color, palette[8]);
      }
    EXPECT_EQ(bullets, c.bullets);
  }
}

TEST(NewsCard, FiguresAndTablesDrawNothing) {
  NewsItem item = post(0, 0, 0);
  item.body.blocks = {rich::Figure{{"https://x/a.png"}, {rich::Text{"Caption"}}}, rich::Table{}, paragraph("Words")};
  // The preview covers all three blocks, so the caption is missing because of the block's kind and
  // not because the post is folded.
  item.preview = 3;
  const News news = with({item});
  const ui::AnyElement card = news::card(news, 0, lookups(2), Palette::dark_table());
  EXPECT_FALSE(has_text(card, "Caption"));
  EXPECT_TRUE(has_text(card, "Words"));
}

// The frame's look: a new post has the badge, the accent border and the glow.
TEST(NewsCard, NewPostsWearTheBadgeAndTheGlow) {
  for (bool is_new : {false, true}) {
    NewsItem item = post(1, 1, 0);
    News news = with({item});
    if (is_new) news.new_ids.insert(item.id);
    const Palette palette = Palette::dark_table();
    const ui::AnyElement card = news::card(news, 0, lookups(2), palette);
    EXPECT_EQ(has_text(card, "NEW"), is_new);
    // The outermost widget is the sensor that measures the card, and the frame is its content.
    // Wrapping the card in something else would break this lookup, so both casts are asserted
    // before use.
    const auto* sensor = dynamic_cast<const ui::SensorWidget*>(card.widget().get());
    ASSERT_NE(sensor, nullptr) << "the card reports its height";
    const auto* frame = dynamic_cast<const ui::ContainerWidget*>(sensor->content.widget().get());
    ASSERT_NE(frame, nullptr);
    const ui::ContainerStyle look = frame->style(ui::Theme::light());
    EXPECT_EQ(look.border.radius, ui::Radius(14));
    // An ordinary post may still have a shadow value, but its colour must be fully transparent.
    EXPECT_EQ(look.shadow.color.a > 0, is_new);
    // Ordinary posts take the palette's entry 6 for the border; a new one must have some other
    // colour.
    EXPECT_EQ(look.border.color == palette[6], !is_new);
  }
}

// The sensor reports the post's id with the card's height once it is laid out.
TEST(NewsCard, ReportsItsHeightWithThePostsId) {
  struct Shown {
    News news;
  };
  fixtures::MonoTextEngine engine;
  ui::runtime::Application<Shown, Message> app;
  app.state = std::make_shared<Shown>(Shown{with({post(2, 1, 2)})});
  // The update does nothing, so the state stays as it was built and the messages can be read from
  // the harness alone.
  app.update = [](Shown&, Message) { return ui::Task<Message>::none(); };
  app.view = [](const Shown& s) { return news::card(s.news, 0, lookups(2), Palette::dark_table()); };
  // Heights exist only after a layout, so this test needs a real window size and a text engine,
  // unlike those that just walk the widget tree.
  ui::runtime::Harness<Shown, Message> harness(std::move(app), ui::Size{700, 2000}, ui::Services{&engine, nullptr});
  std::optional<ItemMeasured> measured;
  // Keeps the last measurement if the card reports more than one.
  for (const Message& m : harness.messages())
    if (const auto* got = std::get_if<ItemMeasured>(&m)) measured = *got;
  ASSERT_TRUE(measured);
  EXPECT_EQ(measured->id, "1001");
  // The band's 210 and the strip's 118 make 328, so the two body blocks must add something on top.
  EXPECT_GT(measured->height, 210 + 118) << "the band and the strip at least";
}

// ---- Rich paragraph ------------------------------------------------------------

TEST(NewsRichParagraph, WithoutEmojiOneTextOfAllRuns) {
  const News news;
  // The runs mix plain text, a link, a line break and a run with its third field set. None of them
  // is an emoji, so they can share one text widget, with the break turned into a newline.
  const rich::Spans runs{rich::Text{"Read "}, rich::Text{"the notes", std::string("https://x/notes")}, rich::Break{},
                         rich::Text{"now", std::nullopt, true}};
  const ui::AnyElement p = rich_paragraph(news, runs, 13.5f, ui::Color::white(), ui::Font{}, Palette::dark_table());
  const auto texts = walk::all<ui::TextWidget>(p);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(walk::text_of(*texts[0]), "Read the notes\nnow");
  EXPECT_FLOAT_EQ(texts[0]->paragraph_text.line_height.factor, 1.6f);
  ASSERT_TRUE(texts[0]->on_link);
  // The one handler serves the whole text and is given the address of the link that was pressed,
  // which it wraps in OpenUrl.
  const auto sent = std::any_cast<Message>(texts[0]->on_link("https://x/notes"));
  EXPECT_EQ(std::get<OpenUrl>(sent).url, "https://x/notes");
}

TEST(NewsRichParagraph, WithEmojiWordByWordWithThePicturesInline) {
  News news;
  const std::string cached = "https://cdn/e/1.png", gif = "https://cdn/e/2.gif", missing = "https://cdn/e/3.png";
  news.emoji_pictures.emplace(cached, ui::ImageHandle::from_rgba(1, 1, std::vector<std::uint8_t>(4, 9)));
  news.emoji_pictures.emplace(gif, ui::ImageHandle::from_rgba(1, 1, std::vector<std::uint8_t>(4, 8)));
  // The gif address is in both maps, as a still picture and as frames. The test expects it
  // animated, so the frames must be looked up first.
  news.gif_frames.emplace(gif, std::make_shared<const ui::images::Animation>());
  // The two spaces after "see" are deliberate. Text is cut after each space, so they give "see "
  // and a lone " ", then "the " and "list", and each piece has to keep the link of the run it came
  // from.
  const rich::Spans runs{rich::Emoji{missing}, rich::Text{"see  the list", std::string("https://x/l")},
                         rich::Emoji{cached},  rich::Break{},
                         rich::Emoji{gif},     rich::Text{"ok"}};
  const ui::AnyElement p = rich_paragraph(news, runs, 13.5f, ui::Color::white(), ui::Font{}, Palette::dark_table());
  const auto* flow = dynamic_cast<const ui::FlowWidget*>(p.widget().get());
  ASSERT_NE(flow, nullptr);
  std::vector<std::string> pieces;
  for (const ui::AnyElement& child : flow->children()) {
    if (const auto* t = dynamic_cast<const ui::TextWidget*>(child.widget().get())) {
      std::string piece = "'" + walk::text_of(*t) + "'";
      if (t->on_link) {
        piece += " link";
        EXPECT_EQ(std::get<OpenUrl>(std::any_cast<Message>(t->on_link("https://x/l"))).url, "https://x/l");
      }
      pieces.push_back(piece);
    } else if (const auto* s = dynamic_cast<const ui::SpaceWidget*>(child.widget().get())) {
      // A space that fills the width pushes whatever follows onto the next line, which is how a
      // break is made in a flow of words.
      pieces.push_back(s->width.is_fill() ? "break" : "space");
    } else if (!walk::all<ui::AnimationWidget>(child).empty()) {
      pieces.push_back("animated");
    } else if (!walk::all<ui::ImageWidget>(child).empty()) {
      pieces.push_back("picture");
    } else {
      // An emoji not cached yet: an 18-wide space and the 4-wide gap.
      const auto spaces = walk::all<ui::SpaceWidget>(child);
      ASSERT_EQ(spaces.size(), 2u);
      EXPECT_EQ(spaces[0]->width, ui::Length::fixed(18));
      EXPECT_EQ(spaces[1]->width, ui::Length::fixed(4));
      pieces.push_back("empty");
    }
  }
  // Nine children in the order of the runs: the uncached emoji still holds its place, so the line
  // won't shift when its picture arrives.
  const std::vector<std::string> want{"empty",   "'see ' link", "' ' link", "'the ' link", "'list' link",
                                      "picture", "break",       "animated", "'ok'"};
  EXPECT_EQ(pieces, want);
}

}  // namespace

namespace {

// ---- Pop-out viewer ----

// A press on the card (its picture, title or counter) keeps the viewer open;
// only one on the backdrop closes it.
TEST(NewsViewer, APressInsideTheCardKeepsItOpen) {
  fixtures::MonoTextEngine engine;
  struct Open {
    News news;
  };
  ui::runtime::Application<Open, Message> app;
  News news = with({post(1, 1, 2)});
  // viewer_view's result is read without a check in the view below, which relies on the viewer
  // being open.
  news.viewer.open = true;
  app.state = std::make_shared<Open>(Open{std::move(news)});
  // CloseViewer is recorded but not acted on, so the viewer stays up and each click lands on the
  // same layout.
  app.update = [](Open&, Message) { return ui::Task<Message>::none(); };
  app.view = [](const Open& s) { return *viewer_view(s.news, Palette::dark_table(), 1280, 760, {}, 1); };
  ui::runtime::Harness<Open, Message> h(std::move(app), ui::Size{1280, 760}, ui::Services{&engine, nullptr});
  // Looks through all messages since the last clear, so they have to be cleared before each click
  // or an earlier close would be counted again.
  const auto closed = [&] {
    for (const Message& m : h.messages())
      if (std::holds_alternative<CloseViewer>(m)) return true;
    return false;
  };
  // The window is 1280 by 760, so these are its centre, a point near the top edge and one near the
  // upper left corner, all still within the card.
  for (ui::Point inside : {ui::Point{640, 380}, ui::Point{640, 60}, ui::Point{100, 60}}) {
    h.clear_messages();
    h.click(inside);
    EXPECT_FALSE(closed()) << inside.x << "," << inside.y;
  }
  h.clear_messages();
  // The corner itself lies outside the card. This click also proves that the harness does deliver
  // presses, without which the checks above would pass on nothing.
  h.click({8, 8});
  EXPECT_TRUE(closed()) << "a press on the backdrop";
}

}  // namespace
