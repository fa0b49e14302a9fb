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

// ---- The page built -------------------------------------------------------------

#include <set>

#include "app/widget_walk.h"
#include "ui/widget/container.h"
#include "ui/widget/image.h"
#include "widgets/icons.h"
#include "widgets/text.h"

namespace {

using namespace news;
using Controls = std::vector<walk::Control<Message>>;

NewsItem dated(std::string id, std::string label, std::string posted) {
  NewsItem item;
  item.id = std::move(id);
  item.label = std::move(label);
  item.posted = std::move(posted);
  item.body.blocks.push_back(rich::Paragraph{{rich::Text{"Words"}}});
  item.preview = 1;
  return item;
}

// The page's own controls and texts, state by state: the header with its
// count and "Mark all as read", the empty box, and the side index with its
// month headings, the anchor's entry and the marks of unread posts.
TEST(NewsPage, ShowsEachStateAndSendsItsControls) {
  struct Entry {
    std::string label;
    bool marked;
  };
  struct Case {
    const char* name;
    std::size_t posts;
    std::set<std::string> fresh, read;
    std::size_t anchor;
    float width;
    std::string source;
    bool mark_all, empty;
    std::vector<std::string> months;  // none: no side index
    std::vector<Entry> entries;
  };
  const std::vector<NewsItem> all{dated("3", "Spring update", "2026-03-04"), dated("2", "Hangar notes", "2026-03-01"),
                                  dated("1", "Winter wrap", "2026-02-20")};
  const std::vector<Case> cases{
      {"no posts", 0, {}, {}, 0, 1200, "From #announcements on Discord", false, true, {}, {}},
      {"one post, wide", 1, {}, {"3"}, 0, 1200, "From #announcements on Discord", false, false, {}, {}},
      {"three posts, narrow",
       3,
       {"3"},
       {"2", "1"},
       0,
       900,
       "From #announcements on Discord \u00B7 1 new since your last visit",
       true,
       false,
       {},
       {}},
      {"three posts, wide, two new",
       3,
       {"3", "2"},
       {"2", "1"},
       1,
       1200,
       "From #announcements on Discord \u00B7 2 new since your last visit",
       true,
       false,
       {"MARCH 2026", "FEBRUARY 2026"},
       // "2" was read during this visit and keeps its mark; "1" is read and old.
       {{"Spring update", true}, {"Hangar notes", true}, {"Winter wrap", false}}},
      {"three posts, wide, all read",
       3,
       {},
       {"3", "2", "1"},
       2,
       1200,
       "From #announcements on Discord",
       false,
       false,
       {"MARCH 2026", "FEBRUARY 2026"},
       {{"Spring update", false}, {"Hangar notes", false}, {"Winter wrap", false}}},
  };
  const Palette palette = Palette::dark_table();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    News news;
    news.items.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.posts));
    news.new_ids = {c.fresh.begin(), c.fresh.end()};
    news.read.ids = c.read;
    news.anchor = c.anchor;
    const ui::AnyElement page = news::view(news, {}, palette, c.width);
    const Controls controls = walk::controls<Message>(page);

    EXPECT_TRUE(walk::shows(page, "NEWS"));
    EXPECT_TRUE(walk::shows(page, c.source));
    const auto mark = walk::labelled(controls, "Mark all as read");
    EXPECT_EQ(mark.size(), c.mark_all ? 1u : 0u);
    for (const auto& link : mark) EXPECT_TRUE(link.press && std::holds_alternative<MarkAllRead>(*link.press));
    EXPECT_EQ(walk::shows(page, "No news yet. They will show up here as soon as the site answers."), c.empty);
    for (const NewsItem& item : news.items) EXPECT_TRUE(walk::shows(page, widgets::upper(item.label))) << item.label;

    // The header reports its height; every card reports its own with its id.
    std::vector<std::string> measured;
    float header = 0;
    for (const Message& m : walk::resized<Message>(page, {900, 57})) {
      if (const auto* h = std::get_if<HeaderMeasured>(&m)) header = h->height;
      if (const auto* item = std::get_if<ItemMeasured>(&m)) measured.push_back(item->id);
    }
    EXPECT_FLOAT_EQ(header, 57);
    std::vector<std::string> ids;
    for (const NewsItem& item : news.items) ids.push_back(item.id);
    EXPECT_EQ(measured, ids);

    // The list's scroll area reports the absolute offset and the viewport's
    // height; the index's own scroll area reports nothing.
    const ui::Viewport viewport = walk::viewport_at(240, 0.5f, {900, 700}, {900, 1180});
    const auto scrolls = walk::scrolled<Message>(page, viewport);
    ASSERT_EQ(scrolls.size(), 1u);
    const auto* scrolled = std::get_if<Scrolled>(&scrolls[0]);
    ASSERT_NE(scrolled, nullptr);
    EXPECT_FLOAT_EQ(scrolled->offset_y, 240);
    EXPECT_FLOAT_EQ(scrolled->view_height, 700);

    // The side index: its heading, month headings in order, one entry per
    // post sending its index, the anchor's label and bar in the accent, and a
    // second dot on every marked post.
    EXPECT_EQ(walk::shows(page, "ALL NEWS"), !c.months.empty());
    std::vector<std::string> months;
    for (const std::string& t : walk::texts(page))
      if (t.ends_with(" 2026") && t == widgets::upper(t)) months.push_back(t);
    EXPECT_EQ(months, c.months);
    std::size_t i = 0;
    for (const ui::ButtonWidget* b : walk::all<ui::ButtonWidget>(page)) {
      const auto to = walk::sent_by<Message>(b->on_press);
      const auto* scroll = to ? std::get_if<ScrollToItem>(&*to) : nullptr;
      if (!scroll) continue;
      ASSERT_LT(i, c.entries.size());
      const Entry& want = c.entries[i];
      EXPECT_EQ(scroll->index, i);
      EXPECT_EQ(walk::label_of(b->content), want.label);
      const bool anchor = i == c.anchor;
      const auto* label = walk::text_starting(b->content, want.label);
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->color, anchor ? palette[8] : palette[5]) << want.label;
      std::size_t dots = 0;
      std::optional<ui::Color> bar;
      for (const ui::ContainerWidget* box : walk::all<ui::ContainerWidget>(b->content)) {
        if (box->width == ui::Length::fixed(6)) ++dots;
        if (box->width != ui::Length::fixed(2) || !box->style) continue;
        const ui::ContainerStyle look = box->style(ui::Theme::light());
        if (const auto* fill = std::get_if<ui::Color>(&look.background)) bar = *fill;
      }
      EXPECT_EQ(dots, want.marked ? 2u : 1u) << want.label;
      EXPECT_EQ(bar, anchor ? palette[8] : palette[6]) << want.label;
      ++i;
    }
    EXPECT_EQ(i, c.entries.size());
  }
}

}  // namespace

namespace {

ui::ImageHandle picture(std::uint8_t shade) {
  return ui::ImageHandle::from_rgba(1, 1, std::vector<std::uint8_t>(4, shade));
}

// The pop-out viewer by state: nothing while closed or off the list; the
// label, the counter, the arrows only for more than one picture, the shown
// picture (the last one past the end) and its frame in the strip; and what
// the close button, the arrows, the strip and the backdrop send.
TEST(NewsViewer, ShowsTheGalleryAndStepsThroughIt) {
  struct Case {
    const char* name;
    bool open;
    std::size_t item, image, pictures;
    bool full;                           // the full-size files are cached too
    std::optional<std::string> counter;  // none: no viewer at all
    std::size_t shown;                   // the picture shown and framed
    std::vector<std::int32_t> strip;     // what each thumbnail steps by
  };
  const std::vector<Case> cases{
      {"closed", false, 0, 0, 3, false, std::nullopt, 0, {}},
      {"off the list", true, 2, 0, 3, false, std::nullopt, 0, {}},
      {"one picture", true, 1, 0, 1, false, "1 / 1", 0, {0}},
      {"second of three", true, 1, 1, 3, true, "2 / 3", 1, {-1, 0, 1}},
      {"past the end", true, 1, 7, 3, false, "3 / 3", 2, {-2, -1, 0}},
  };
  const Palette palette = Palette::dark_table();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewsItem item = dated("9", "Spring update", "2026-03-04");
    item.accent = ui::Color::rgba(0.2f, 0.5f, 0.9f, 1);
    for (std::size_t j = 0; j < c.pictures; ++j) {
      item.gallery.push_back(picture(static_cast<std::uint8_t>(j)));
      if (c.full) item.gallery_full.push_back(picture(static_cast<std::uint8_t>(100 + j)));
    }
    News news;
    news.items = {dated("10", "Other", "2026-03-05"), item};
    news.viewer = {c.open, c.item, c.image};
    const auto viewer = viewer_view(news, palette, 1280, 722, {}, 1);
    ASSERT_EQ(viewer.has_value(), c.counter.has_value());
    if (!viewer) continue;
    const ui::AnyElement shown = *viewer;
    EXPECT_TRUE(walk::shows(shown, "SPRING UPDATE"));
    EXPECT_TRUE(walk::shows(shown, *c.counter));

    // The first picture of the tree is the large one, above the strip.
    const auto images = walk::all<ui::ImageWidget>(shown);
    ASSERT_EQ(images.size(), c.pictures + 1);
    EXPECT_EQ(images[0]->handle, c.full ? item.gallery_full[c.shown] : item.gallery[c.shown]);

    std::vector<std::int32_t> strip, arrows;
    std::size_t closes = 0;
    std::vector<std::size_t> framed;
    for (const ui::ButtonWidget* b : walk::all<ui::ButtonWidget>(shown)) {
      const auto m = walk::sent_by<Message>(b->on_press);
      ASSERT_TRUE(m);
      const std::string label = walk::label_of(b->content), icons = walk::icons_of(b->content);
      if (std::holds_alternative<CloseViewer>(*m)) {
        EXPECT_NE(icons.find(widgets::kCrossIcon), std::string::npos) << "the close button shows the cross";
        ++closes;
      } else if (const auto* step = std::get_if<GalleryStep>(&*m)) {
        if (label.empty() && icons.empty()) {  // a thumbnail
          strip.push_back(step->step);
          const auto* frame = dynamic_cast<const ui::ContainerWidget*>(b->content.widget().get());
          ASSERT_NE(frame, nullptr);
          if (frame->style(ui::Theme::light()).border.color == Palette::accent(palette, item.accent))
            framed.push_back(strip.size() - 1);
        } else {
          const bool back = icons.find(widgets::kChevronLeftIcon) != std::string::npos;
          const bool on = icons.find(widgets::kChevronRightIcon) != std::string::npos;
          EXPECT_TRUE(back != on) << icons;
          EXPECT_EQ(step->step, back ? -1 : 1);
          arrows.push_back(step->step);
        }
      } else {
        ADD_FAILURE() << "unexpected press from " << label;
      }
    }
    EXPECT_EQ(closes, 1u);
    EXPECT_EQ(strip, c.strip);
    EXPECT_EQ(framed, std::vector<std::size_t>{c.shown});
    const std::vector<std::int32_t> both{-1, 1};
    EXPECT_EQ(arrows, c.pictures > 1 ? both : std::vector<std::int32_t>());

    // The backdrop closes on a press and keeps the wheel from the page below.
    std::size_t backdrops = 0;
    for (const auto& area : walk::controls<Message>(shown)) {
      if (!area.wheel) continue;
      ++backdrops;
      EXPECT_TRUE(area.press && std::holds_alternative<CloseViewer>(*area.press));
      EXPECT_TRUE(std::holds_alternative<Noop>(*area.wheel));
    }
    EXPECT_EQ(backdrops, 1u);
  }
}

}  // namespace
