// The jigsaw page's views laid out headless: the games card, the box grid and
// its tiles, the gallery, the board screen with its toolbar, box preview and
// solved panel; what each shows for its state and what each control sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "jigsaw/list/list.h"
#include "jigsaw/view/canvases.h"
#include "jigsaw/view/view.h"
#include "test_env.h"
#include "ui/runtime/headless.h"
#include "ui/widget/canvas.h"
#include "ui/widget/image.h"
#include "ui/widget/stack.h"
#include "ui/widget/text.h"
#include "ui_widgets/fixtures.h"

namespace {

using namespace jigsaw;
using Texts = std::vector<std::string>;

std::string text_of(const ui::TextWidget& t) {
  std::string all;
  for (const auto& span : t.paragraph_text.spans) all += span.text;
  return all;
}

bool has(const Texts& t, const std::string& s) { return std::find(t.begin(), t.end(), s) != t.end(); }
std::size_t count(const Texts& t, const std::string& s) { return std::count(t.begin(), t.end(), s); }

template <class M>
std::size_t count_of(const std::vector<Message>& ms) {
  return std::count_if(ms.begin(), ms.end(), [](const Message& m) { return std::holds_alternative<M>(m); });
}
template <class M>
std::optional<M> first_of(const std::vector<Message>& ms) {
  for (const Message& m : ms)
    if (const auto* p = std::get_if<M>(&m)) return *p;
  return std::nullopt;
}

// One view of a page state in a headless window of the page's size; the
// update only records, so the layout stays that of the state as built.
struct Shown {
  Jigsaw j;
  std::function<ui::Element<Message>(const Jigsaw&)> view;
};

struct Page {
  fixtures::MonoTextEngine engine;
  std::unique_ptr<ui::runtime::Harness<Shown, Message>> h;

  Page(Jigsaw j, std::function<ui::Element<Message>(const Jigsaw&)> view, ui::Size size) {
    ui::runtime::Application<Shown, Message> a;
    a.state = std::make_shared<Shown>(Shown{std::move(j), std::move(view)});
    a.update = [](Shown&, Message) { return Task::none(); };
    a.view = [](const Shown& s) { return s.view(s.j); };
    h = std::make_unique<ui::runtime::Harness<Shown, Message>>(std::move(a), size, ui::Services{&engine, nullptr});
  }
  static Page of(Jigsaw j, ui::Size page, Palette p = Palette::dark_table()) {
    return Page(
        std::move(j), [p, page](const Jigsaw& s) { return page_view(s, p, page); }, page);
  }

  // Visits every widget of the view as built, with its laid-out box, in tree order.
  void each(const std::function<void(const ui::Widget&, const ui::Rect&)>& visit) {
    const ui::Element<Message> e = h->state().view(h->state().j);
    std::function<void(const ui::Widget&, ui::Layout)> walk = [&](const ui::Widget& w, ui::Layout l) {
      visit(w, l.bounds());
      const auto children = w.children();
      for (std::size_t i = 0; i < children.size() && i < l.child_count(); ++i)
        if (children[i].widget()) walk(*children[i].widget(), l.child(i));
    };
    walk(*e.widget(), ui::Layout(h->layout()));
  }
  // Every text with its laid-out box, in tree order.
  std::vector<std::pair<std::string, ui::Rect>> placed() {
    std::vector<std::pair<std::string, ui::Rect>> out;
    each([&](const ui::Widget& w, const ui::Rect& r) {
      if (const auto* t = dynamic_cast<const ui::TextWidget*>(&w)) out.emplace_back(text_of(*t), r);
    });
    return out;
  }
  // The laid-out boxes of the canvases that run a program of type P, in tree order.
  template <class P>
  std::vector<ui::Rect> canvases() {
    std::vector<ui::Rect> out;
    each([&](const ui::Widget& w, const ui::Rect& r) {
      if (const auto* c = dynamic_cast<const ui::CanvasWidget*>(&w);
          c && dynamic_cast<const ui::CanvasProgram<P>*>(c->program.get()))
        out.push_back(r);
    });
    return out;
  }
  // Every picture: which one, how it is fitted and cropped, and where.
  struct Pictured {
    std::uint64_t id;
    ui::ImageDraw draw;
    ui::Rect bounds;
  };
  std::vector<Pictured> pictures() {
    std::vector<Pictured> out;
    each([&](const ui::Widget& w, const ui::Rect& r) {
      if (const auto* i = dynamic_cast<const ui::ImageWidget*>(&w)) out.push_back({i->handle.id(), i->options, r});
    });
    return out;
  }
  // The icon just left of a text in its row (the icon of a labelled button or
  // badge): its SVG document.
  std::optional<std::string> icon_before(const ui::Rect& text) {
    std::optional<std::string> out;
    each([&](const ui::Widget& w, const ui::Rect& r) {
      const auto* svg = dynamic_cast<const ui::SvgWidget*>(&w);
      const float gap = text.x - (r.x + r.width);
      if (svg && gap >= 0 && gap <= 10 && std::abs(centre(r).y - centre(text).y) < 3)
        out = std::string(svg->handle.data());
    });
    return out;
  }
  Texts texts() {
    Texts out;
    for (auto& [t, r] : placed()) out.push_back(t);
    return out;
  }
  std::optional<ui::Rect> find(const std::string& text, std::size_t nth = 0) {
    for (auto& [t, r] : placed())
      if (t == text && nth-- == 0) return r;
    return std::nullopt;
  }
  static ui::Point centre(const ui::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
  // The messages of a click on the nth text that reads `text`.
  std::vector<Message> click(const std::string& text, std::size_t nth = 0) {
    const auto r = find(text, nth);
    EXPECT_TRUE(r) << text;
    if (!r) return {};
    h->clear_messages();
    h->click(centre(*r));
    return h->messages();
  }
};

Jigsaw page() {
  Jigsaw j = Jigsaw::create(true, false);
  j.update(msg::Open{});
  return j;
}

// The boxes of the built-in list by level: 0-2 easy, 3-6 medium, 7-10 hard, 11-12 expert.

class JigsawViews : public ::testing::Test {
 protected:
  // The page outside screenshot mode reads its saves: from an empty profile.
  local_service::TempDir profile;
  local_service::ScopedEnv appdata{"APPDATA", profile.path().string()};
  void SetUp() override { ASSERT_TRUE(list::store({list::builtin().begin(), list::builtin().end()})); }
};

TEST_F(JigsawViews, HomeCardCountsTheBoxesAndOpensThePage) {
  struct Case {
    std::vector<std::pair<std::size_t, bool>> solved;  // box, without peeking
    const char* stats;
    std::optional<float> demo_clock;  // a demo running at this clock, or none
    float label_strength;             // of the label's text alpha, the card not hovered
  };
  // The label blinks with the demo: full for 62 % of each 1 / 0.9 s, a quarter for the rest.
  const std::vector<Case> cases = {
      {{}, "0 / 13 SOLVED", std::nullopt, 1},
      {{{0, false}, {4, false}}, "2 / 13 SOLVED", 0.5f, 1},
      {{{0, true}, {4, false}}, "2 / 13 SOLVED \u00B7 1 NO PEEK", 0.8f / 0.9f, 0.25f},
  };
  for (const Case& c : cases) {
    Jigsaw j = Jigsaw::create(true, false);
    for (auto [box, peekless] : c.solved) j.update(msg::SetSolved{box, 100, peekless});
    if (c.demo_clock) {
      j.demo.emplace();
      j.demo->clock = *c.demo_clock;
    }
    const Palette p = Palette::light();
    // The window reaches below the 300-high card, so the pointer can leave it.
    Page home(std::move(j), [p](const Jigsaw& s) { return home_card(s, p); }, {1100, 360});
    const Texts t = home.texts();
    SCOPED_TRACE(c.stats);
    EXPECT_TRUE(has(t, "ZI Ravozov"));
    EXPECT_TRUE(has(t, "13 pictures of the fleet, cut into pieces. Every piece stays where you left it."));
    EXPECT_TRUE(has(t, c.stats));
    const auto demo = home.canvases<DemoCanvas>();
    ASSERT_EQ(demo.size(), c.demo_clock ? 1u : 0u);
    if (c.demo_clock) {
      EXPECT_EQ(demo[0], (ui::Rect{1100 - 760, 0, 760, 300})) << "the demo stands at the card's right edge";
    }
    fixtures::RecordingPainter painter;
    home.h->draw(painter);
    std::optional<float> label_alpha;
    for (const auto& op : painter.ops)
      if (op.kind == "text" && op.label == "OPEN THE BOXES \u25B8") label_alpha = op.color.a;
    ASSERT_TRUE(label_alpha);
    EXPECT_FLOAT_EQ(*label_alpha, c.label_strength * p[4].a);

    const auto ms = home.click("OPEN THE BOXES \u25B8");
    EXPECT_EQ(count_of<msg::Open>(ms), 1u);
    ASSERT_TRUE(first_of<msg::CardHover>(ms));
    EXPECT_TRUE(first_of<msg::CardHover>(ms)->entered);
    home.h->clear_messages();
    home.h->move_to({550, 340});
    ASSERT_TRUE(first_of<msg::CardHover>(home.h->messages())) << "leaving the card";
    EXPECT_FALSE(first_of<msg::CardHover>(home.h->messages())->entered);
  }
}

TEST_F(JigsawViews, BoxGridColumnsAndTileWidthsFollowThePageWidth) {
  // Six easy boxes, so that a row of five shows.
  std::vector<JigsawBox> six;
  for (int k = 0; k < 6; ++k)
    six.push_back({"easy-" + std::to_string(k), "Box " + std::to_string(k), "", "", 8, 5, 1, JigsawLevel::Easy});
  ASSERT_TRUE(list::store(six));
  struct Case {
    float width;
    std::size_t columns;
    float tile;
  };
  // w = min(page, 1260) - 60; 3 columns below 760, 4 below 1000, else 5.
  const std::vector<Case> cases = {{700, 3, 202.6667f}, {820, 4, 178},     {1000, 4, 223},
                                   {1060, 5, 187.2f},   {1100, 5, 195.2f}, {2000, 5, 227.2f}};
  for (const Case& c : cases) {
    Page grid = Page::of(page(), {c.width, 900});
    SCOPED_TRACE(c.width);
    // Tiles of one row share the top of their number line.
    const auto first = grid.find("#01"), second = grid.find("#02");
    ASSERT_TRUE(first && second);
    std::size_t in_row = 0;
    for (auto& [t, r] : grid.placed())
      if (t.size() == 3 && t[0] == '#' && std::abs(r.y - first->y) < 0.5f) ++in_row;
    EXPECT_EQ(in_row, c.columns);
    EXPECT_NEAR(second->x - first->x, c.tile + 16, 0.01f) << "tiles stand 16 apart";
    EXPECT_TRUE(grid.find("0 / 6 SOLVED"));
    EXPECT_FALSE(grid.find("0 NO PEEK")) << "no no-peek count before a solve without peeking";
  }
}

// The share of a two-part bar that is filled, from the 4-high parts drawn in
// `region`: the filled part is drawn in `fill`'s colour.
float filled_share(const fixtures::RecordingPainter& painter, const ui::Rect& region, ui::Color fill) {
  float filled = 0, all = 0;
  for (const auto& op : painter.ops) {
    const auto* colour = std::get_if<ui::Color>(&op.background);
    if (op.kind != "quad" || !colour || std::abs(op.rect.height - 4) > 0.01f ||
        !region.contains({op.rect.x + op.rect.width / 2, op.rect.y + 2}))
      continue;
    all += op.rect.width;
    if (colour->r == fill.r && colour->g == fill.g && colour->b == fill.b) filled += op.rect.width;
  }
  return all > 0 ? filled / all : -1;
}

TEST_F(JigsawViews, BoxTilesShowTheirStateAndOpenTheirBox) {
  const auto boxes = list::boxes();
  const auto picture = [] { return ui::ImageHandle::from_rgba(4, 4, std::vector<std::uint8_t>(64, 200)); };
  const ui::ImageHandle thumb1 = picture(), thumb2 = picture(), thumb3 = picture(), locked3 = picture(),
                        card1 = picture(), preview1 = picture(), preview2 = picture();
  const auto state = [&] {
    Jigsaw j = Jigsaw::create(false, false);  // levels locked until boxes are solved
    j.update(msg::Open{});
    // Box 0 solved (no peek at 0:05:00, best 0:04:07), box 1 in progress, box 2 new, box 3 locked.
    j.update(msg::SetSolved{0, 300.2f, true});
    j.update(msg::SetSolved{0, 247.9f, false});
    const JigsawBox& second = boxes[1];
    Play play = play::scatter(cut::Cut::make(second.cols, second.rows, second.seed), second.seed);
    play.elapsed = 125.4f;
    for (std::size_t k = 0; k < 15; ++k) play.groups[k].placed = true;  // 15 of 60 cells
    j.saves.plays[second.slug] = play;
    j.thumbs[1] = thumb1, j.thumbs[2] = thumb2, j.thumbs[3] = thumb3;
    j.card_pictures[1] = card1, j.card_pictures[3] = locked3;
    j.previews[1] = preview1, j.previews[2] = preview2;  // box 2 has no play to preview
    return j;
  };
  Page grid = Page::of(state(), {1300, 900});
  const Texts t = grid.texts();
  for (const char* s : {"ZI RAVOZOV", "1 / 13 SOLVED", "1 NO PEEK", "?  HOW TO PLAY", "EASY", "A first box to warm up",
                        "MEDIUM", "Fewer landmarks, more patience", "#01", "40 PIECES", "Best 0:04:07",
                        "\u00B7 NO PEEK 0:05:00", "15 / 60 placed  \u00B7  0:02:05", "Ready, open the box",
                        "Solve the 3 easy jigsaws", "1/3", "Solve 2 medium jigsaws", "0/2"})
    EXPECT_TRUE(has(t, s)) << s;
  EXPECT_EQ(count(t, "SOLVED"), 1u) << "the solved chip";
  EXPECT_EQ(count(t, "NEW"), 1u) << "only the new box has the chip";
  for (const char* s : {"HARD", "EXPERT"}) EXPECT_TRUE(has(t, s)) << s;
  EXPECT_FALSE(has(t, "EXTREME")) << "a level without boxes has no header";

  // The bars: the locked medium tile's 1 of 3 easy boxes, the bottom edge of
  // the picture of the box in play with 15 of its 60 pieces placed.
  const Palette p = Palette::dark_table();
  fixtures::RecordingPainter painter;
  grid.h->draw(painter);
  const auto figures = grid.find("1/3"), second = grid.find("#02");
  ASSERT_TRUE(figures && second);
  EXPECT_NEAR(filled_share(painter, {figures->x - 160, figures->y, 160, figures->height}, p[8]), 333.f / 999, 0.002f);
  EXPECT_NEAR(filled_share(painter, {second->x - 12, second->y - 16, 227.2f, 8}, p[8]), 0.25f, 0.002f);

  // Each tile's picture: which one, and the crop that zooms it in under the
  // pointer (none on a locked tile, which never zooms). The preview of a box
  // in play is cropped like its thumbnail, so it zooms back as the pointer
  // leaves.
  struct Shows {
    std::optional<std::size_t> hovered;  // fully hovered
    const char* number;
    std::optional<std::uint64_t> picture;            // none: the placeholder
    std::optional<ui::Rect> crop;                    // none: the whole picture
    std::optional<std::size_t> left = std::nullopt;  // the pointer has just left it: the zoom is falling
  };
  const ui::Rect whole{0, 0, 640, 360}, zoomed{21, 12, 598, 336};
  const std::vector<Shows> shown = {
      {std::nullopt, "#01", std::nullopt, std::nullopt},  // no thumbnail yet
      {std::nullopt, "#02", preview1.id(), whole},       {std::nullopt, "#03", thumb2.id(), whole},
      {std::nullopt, "#04", locked3.id(), std::nullopt}, {1, "#02", thumb1.id(), zoomed},
      {std::nullopt, "#02", preview1.id(), zoomed, 1},   {3, "#04", locked3.id(), std::nullopt},
  };
  for (const Shows& c : shown) {
    SCOPED_TRACE(::testing::Message() << c.number << (c.hovered ? " hovered" : c.left ? " just left" : ""));
    Jigsaw j = state();
    if (c.hovered) {
      j.hovered_box = c.hovered;
      j.hover_changed_at = Clock::now() - std::chrono::seconds(1);
    }
    const Instant left = Clock::now();
    if (c.left) {
      j.hovered_box.reset();
      j.last_hovered_box = c.left;
      j.last_hover_left_at = left;
    }
    Page tiles = Page::of(std::move(j), {1300, 900});
    const auto number = tiles.find(c.number);
    ASSERT_TRUE(number);
    std::optional<Page::Pictured> drawn;  // the picture above the tile's number line
    for (const auto& pic : tiles.pictures())
      if (pic.bounds.contains({number->x, pic.bounds.y + 1}) &&
          std::abs(pic.bounds.y + pic.bounds.height + 10 - number->y) < 0.5f)
        drawn = pic;
    const Instant built = Clock::now();
    ASSERT_EQ(drawn.has_value(), c.picture.has_value());
    if (!drawn) continue;
    EXPECT_EQ(drawn->id, *c.picture);
    if (!c.left) {
      EXPECT_EQ(drawn->draw.crop, c.crop);
      continue;
    }
    // The zoom falls from full as (1 - t)^3 over 180 ms: the crop is somewhere
    // between the full zoom and the zoom that remained when the view was built.
    ASSERT_TRUE(drawn->draw.crop) << "the preview zooms like the thumbnail";
    const ui::Rect crop = *drawn->draw.crop;
    const float t = std::min(std::chrono::duration<float>(built - left).count() / 0.18f, 1.0f);
    const float widest = std::round(640 / (1 + 0.07f * (1 - t) * (1 - t) * (1 - t)));
    EXPECT_GE(crop.width, c.crop->width);
    EXPECT_LE(crop.width, widest);
    EXPECT_EQ(crop.x, std::floor((640 - crop.width) / 2));
    EXPECT_NEAR(crop.height, 360 * crop.width / 640, 1);
  }

  // A solved tile's record: the no-peek text and badge only after a solve
  // without peeking.
  struct Record {
    std::vector<std::pair<float, bool>> solves;  // seconds, without peeking
    const char* no_peek;                         // none: neither text nor badge
  };
  for (const Record& c : {Record{{{247.9f, true}}, "\u00B7 NO PEEK"}, Record{{{247.9f, false}}, nullptr},
                          Record{{{300.2f, true}, {247.9f, false}}, "\u00B7 NO PEEK 0:05:00"}}) {
    SCOPED_TRACE(c.no_peek ? c.no_peek : "peeked");
    Jigsaw j = page();
    for (auto [secs, peekless] : c.solves) j.update(msg::SetSolved{0, secs, peekless});
    Page tiles = Page::of(std::move(j), {1300, 900});
    const Texts shown = tiles.texts();
    EXPECT_TRUE(has(shown, "Best 0:04:07"));
    EXPECT_EQ(
        std::count_if(shown.begin(), shown.end(), [](const std::string& s) { return s.starts_with("\u00B7 NO PEEK"); }),
        c.no_peek ? 1 : 0);
    if (c.no_peek) {
      EXPECT_TRUE(has(shown, c.no_peek));
    }
    const auto number = tiles.find("#01");
    ASSERT_TRUE(number);
    const ui::Rect on_picture{number->x - 12, number->y - 10 - 227.2f * 9 / 16, 227.2f, 227.2f * 9 / 16};
    std::size_t badges = 0;
    tiles.each([&](const ui::Widget& w, const ui::Rect& r) {
      if (const auto* svg = dynamic_cast<const ui::SvgWidget*>(&w);
          svg && on_picture.contains(Page::centre(r)) && svg->handle.data().find("M3 3l18 18") != std::string::npos)
        ++badges;
    });
    EXPECT_EQ(badges, c.no_peek ? 1u : 0u) << "the no-peek badge on the picture";
  }

  struct Press {
    const char* title;
    std::size_t index;
    std::optional<Message> sent;
  };
  const std::vector<Press> presses = {
      {"Vantor \u00B7 Street Art", 0, Message(msg::OpenPicture{0})},  // solved, no play: the gallery
      {"Merrow \u00B7 St Barth", 1, Message(msg::OpenBox{1})},
      {"Corvane \u00B7 Dawn Clouds", 2, Message(msg::OpenBox{2})},
      {"Corvane \u00B7 High Altitude", 3, std::nullopt},  // locked: no press message
  };
  const auto away = grid.find("ZI RAVOZOV");
  ASSERT_TRUE(away);
  for (const Press& c : presses) {
    SCOPED_TRACE(c.title);
    const auto ms = grid.click(c.title);
    ASSERT_EQ(count_of<msg::HoverBox>(ms), 1u) << "every tile, locked too, reports the hover";
    EXPECT_EQ(first_of<msg::HoverBox>(ms)->index, c.index);
    grid.h->clear_messages();
    grid.h->move_to(Page::centre(*away));
    ASSERT_EQ(count_of<msg::LeaveBox>(grid.h->messages()), 1u) << "and leaving it";
    EXPECT_EQ(first_of<msg::LeaveBox>(grid.h->messages())->index, c.index);
    const std::size_t opens = count_of<msg::OpenBox>(ms) + count_of<msg::OpenPicture>(ms);
    if (!c.sent) {
      EXPECT_EQ(opens, 0u);
      continue;
    }
    ASSERT_EQ(opens, 1u);
    if (const auto* o = std::get_if<msg::OpenBox>(&*c.sent)) {
      const auto sent = first_of<msg::OpenBox>(ms);
      ASSERT_TRUE(sent) << "opens the box";
      EXPECT_EQ(sent->index, o->index);
    }
    if (const auto* o = std::get_if<msg::OpenPicture>(&*c.sent)) {
      const auto sent = first_of<msg::OpenPicture>(ms);
      ASSERT_TRUE(sent) << "opens the picture";
      EXPECT_EQ(sent->index, o->index);
    }
  }
  EXPECT_EQ(count_of<msg::ShowHelp>(grid.click("?  HOW TO PLAY")), 1u);
  EXPECT_EQ(count_of<msg::Close>(grid.click("\u2039  Games")), 1u);
}

// The picture covers the card's border: the same border is drawn again
// after it, all around the tile.
TEST_F(JigsawViews, TheTileBorderIsDrawnOverItsPicture) {
  Jigsaw j = page();
  j.thumbs[0] = ui::ImageHandle::from_rgba(4, 4, std::vector<std::uint8_t>(64, 200));
  Page grid = Page::of(std::move(j), {1300, 900});
  const auto number = grid.find("#01");
  ASSERT_TRUE(number);
  fixtures::RecordingPainter painter;
  grid.h->draw(painter);
  std::vector<std::size_t> frames;  // quads as wide as the tile around the number
  std::optional<std::size_t> picture;
  for (std::size_t i = 0; i < painter.ops.size(); ++i) {
    const auto& op = painter.ops[i];
    if (op.kind == "image" && op.rect.contains({number->x, op.rect.y + 1}) && op.rect.y < number->y) picture = i;
    if (op.kind == "quad" && op.rect.contains(Page::centre(*number)) && op.rect.width < 300 &&
        op.rect.height > op.rect.width / 2)
      frames.push_back(i);
  }
  ASSERT_TRUE(picture);
  ASSERT_EQ(frames.size(), 2u) << "the card and its border layer";
  EXPECT_LT(frames[0], *picture);
  EXPECT_GT(frames[1], *picture);
  EXPECT_EQ(painter.ops[frames[0]].rect, painter.ops[frames[1]].rect);
}

TEST_F(JigsawViews, GalleryShowsTheRecordAndStepsThroughTheSolvedBoxes) {
  enum class Loaded { Nothing, Thumbnail, Full };
  struct Case {
    std::vector<std::size_t> solved;
    std::size_t viewed;
    const char* counter;
    bool steps;
    Loaded loaded;
    bool backdrop;  // the viewed box's picture is the page backdrop
  };
  const std::vector<Case> cases = {{{2}, 2, "1 / 1", false, Loaded::Full, false},
                                   {{2, 5, 9}, 5, "2 / 3", true, Loaded::Full, true},
                                   {{2, 5}, 7, "0 / 2", true, Loaded::Thumbnail, false},
                                   {{2, 5}, 2, "1 / 2", true, Loaded::Nothing, true}};
  const ui::ImageHandle full = ui::ImageHandle::from_rgba(4, 4, std::vector<std::uint8_t>(64, 90));
  const ui::ImageHandle thumb = ui::ImageHandle::from_rgba(4, 4, std::vector<std::uint8_t>(64, 200));
  for (const Case& c : cases) {
    Jigsaw j = page();
    for (std::size_t box : c.solved) j.update(msg::SetSolved{box, 3725.9f, true});
    j.mode = Mode::Picture;
    j.picture_box = c.viewed;
    j.picture_zoom = c.steps ? 2.5f : 1;
    if (c.loaded != Loaded::Nothing) j.thumbs[c.viewed] = thumb;
    if (c.loaded == Loaded::Full) j.picture = full;
    if (c.backdrop) j.background = list::boxes()[c.viewed].slug;
    Page gallery = Page::of(std::move(j), {1600, 900});
    const Texts t = gallery.texts();
    SCOPED_TRACE(c.counter);
    EXPECT_TRUE(has(t, c.counter));
    EXPECT_TRUE(has(t, list::boxes()[c.viewed].title));
    const bool recorded = std::count(c.solved.begin(), c.solved.end(), c.viewed) > 0;
    EXPECT_EQ(has(t, "Best 1:02:05"), recorded);
    EXPECT_EQ(has(t, "\u00B7 NO PEEK"), recorded) << "the no-peek time equals the best one";
    EXPECT_TRUE(has(t, c.steps ? "\u00D72.5" : "SCROLL TO ZOOM"));
    EXPECT_EQ(has(t, "\u2039"), c.steps);
    const char* backdrop = c.backdrop ? "\u2713 TARNWICK BACKGROUND" : "USE AS TARNWICK BACKGROUND";
    for (const char* s : {"PLAY AGAIN", "DOWNLOAD", "SET AS DESKTOP WALLPAPER", backdrop}) EXPECT_TRUE(has(t, s)) << s;
    EXPECT_FALSE(has(t, c.backdrop ? "USE AS TARNWICK BACKGROUND" : "\u2713 TARNWICK BACKGROUND"));

    // The full picture cropped to the zoom, else the thumbnail covering the
    // frame, else nothing; the 1600 x 900 page's frame is about 1308.4 x 736.
    const auto pictures = gallery.pictures();
    ASSERT_EQ(pictures.size(), c.loaded == Loaded::Nothing ? 0u : 1u);
    if (!pictures.empty()) {
      const Page::Pictured& shown = pictures[0];
      EXPECT_NEAR(shown.bounds.width, 1308.44f, 0.01f);
      EXPECT_NEAR(shown.bounds.height, 736, 0.01f);
      if (c.loaded == Loaded::Full) {
        EXPECT_EQ(shown.id, full.id());
        EXPECT_EQ(shown.draw.fit, ui::ContentFit::Fill);
        // Zoom 2.5 about the centre shows 1536 x 864 of the 3840 x 2160 picture.
        EXPECT_EQ(shown.draw.crop, (c.steps ? ui::Rect{1152, 648, 1536, 864} : ui::Rect{0, 0, 3840, 2160}));
      } else {
        EXPECT_EQ(shown.id, thumb.id());
        EXPECT_EQ(shown.draw.fit, ui::ContentFit::Cover);
        EXPECT_FALSE(shown.draw.crop);
      }
    }

    ASSERT_TRUE(first_of<msg::PressBox>(gallery.click("PLAY AGAIN")));
    EXPECT_EQ(first_of<msg::PressBox>(gallery.click("PLAY AGAIN"))->index, c.viewed);
    EXPECT_EQ(count_of<msg::SavePicture>(gallery.click("DOWNLOAD")), 1u);
    EXPECT_EQ(count_of<msg::SetWallpaper>(gallery.click("SET AS DESKTOP WALLPAPER")), 1u);
    EXPECT_EQ(count_of<msg::ToggleBackground>(gallery.click(backdrop)), 1u);
    EXPECT_EQ(count_of<msg::ClosePicture>(gallery.click("ZI Ravozov")), 1u);
    EXPECT_EQ(count_of<msg::Close>(gallery.click("\u2039  Games")), 1u);
    if (c.steps) {
      EXPECT_EQ(first_of<msg::StepPicture>(gallery.click("\u2039"))->step, -1);
      EXPECT_EQ(first_of<msg::StepPicture>(gallery.click("\u203A", 1))->step, 1);
    }
  }
}

TEST_F(JigsawViews, GalleryActionsStandTwelveApartAndThePictureTakesPointAndWheel) {
  Jigsaw j = page();
  j.update(msg::SetSolved{2, 100, true});
  j.mode = Mode::Picture;
  j.picture_box = 2;
  Page gallery = Page::of(std::move(j), {1600, 900});
  const auto again = gallery.find("PLAY AGAIN"), download = gallery.find("DOWNLOAD"),
             wallpaper = gallery.find("SET AS DESKTOP WALLPAPER");
  ASSERT_TRUE(again && download && wallpaper);
  // Labels sit in buttons padded 18 (PLAY AGAIN) and 16 (the actions) left and right.
  EXPECT_NEAR(download->x - 16 - (again->x + again->width + 18), 12, 0.01f);
  EXPECT_NEAR(wallpaper->x - 16 - (download->x + download->width + 16), 12, 0.01f);

  // The 1600 x 900 page's picture is about 1308.4 x 736, centred; the hint
  // tag sits 10 + 3 inside its top-left corner.
  const auto hint = gallery.find("SCROLL TO ZOOM");
  ASSERT_TRUE(hint);
  const ui::Point corner{hint->x - 18, hint->y - 13};
  gallery.h->clear_messages();
  gallery.h->move_to({corner.x + 1308.44f / 2, corner.y + 736 / 4.0f});
  const auto point = first_of<msg::PicturePoint>(gallery.h->messages());
  ASSERT_TRUE(point);
  EXPECT_NEAR(point->u, 0.5f, 0.01f);
  EXPECT_NEAR(point->v, 0.25f, 0.01f);
  gallery.h->clear_messages();
  gallery.h->wheel(0, -120, ui::mouse::WheelScrolled::Unit::Pixels);
  ASSERT_TRUE(first_of<msg::PictureWheel>(gallery.h->messages()));
  EXPECT_FLOAT_EQ(first_of<msg::PictureWheel>(gallery.h->messages())->steps, -2);
  gallery.h->clear_messages();
  gallery.h->press();
  EXPECT_TRUE(gallery.h->messages().empty()) << "a press on the picture sends nothing";
}

// Keeps what the canvases draw, to read their commands.
struct GeometryPainter : fixtures::RecordingPainter {
  std::vector<ui::canvas::Geometry> geometries;
  void draw_geometry(const ui::canvas::Geometry& g, ui::Point origin) override {
    geometries.push_back(g);
    RecordingPainter::draw_geometry(g, origin);
  }
};

Jigsaw on_board(std::size_t box = 0) {
  Jigsaw j = page();
  j.update(msg::OpenBox{box});
  j.update(msg::PiecesReady{RenderedPieces{}, box});
  return j;
}

TEST_F(JigsawViews, BoardToolbarFollowsThePageWidth) {
  struct Case {
    float width;
    bool pieces;   // "{total} PIECES" and the progress bar
    bool one_row;  // both groups in one row
  };
  for (const Case c :
       {Case{999, false, false}, Case{1000, true, false}, Case{1399, true, false}, Case{1400, true, true}}) {
    Page board = Page::of(on_board(), {c.width, 900});
    SCOPED_TRACE(c.width);
    const Texts t = board.texts();
    EXPECT_EQ(has(t, "40 PIECES"), c.pieces);
    for (const char* s : {"PLACED", "0 / 40", "TIME", "NO PEEK", "PICTURE", "100 %", "?", "THE BOX"})
      EXPECT_TRUE(has(t, s)) << s;
    const auto placed = board.find("PLACED"), help = board.find("?");
    ASSERT_TRUE(placed && help);
    EXPECT_EQ(std::abs(Page::centre(*placed).y - Page::centre(*help).y) < 1, c.one_row);
  }
  // The picture button lights while the picture is shown; the badge tells
  // whether it was ever lit on this board.
  struct Lit {
    bool peeking, peeked;
    const char* badge;
  };
  const Palette p = Palette::dark_table();
  constexpr std::string_view eye = "M2 12s3.6-7", eye_off = "M3 3l18 18";
  for (const Lit c : {Lit{false, false, "NO PEEK"}, Lit{true, true, "PEEKED"}, Lit{false, true, "PEEKED"}}) {
    SCOPED_TRACE(::testing::Message() << c.peeking << c.peeked);
    Jigsaw j = on_board();
    j.board->peeking = c.peeking;
    j.board->peeked = c.peeked;
    Page board = Page::of(std::move(j), {1600, 900}, p);
    const auto picture = board.find("PICTURE"), badge = board.find(c.badge);
    ASSERT_TRUE(picture && badge);
    const auto button_icon = board.icon_before(*picture), badge_icon = board.icon_before(*badge);
    ASSERT_TRUE(button_icon && badge_icon);
    EXPECT_NE(button_icon->find(c.peeking ? eye : eye_off), std::string::npos);
    EXPECT_NE(badge_icon->find(c.peeked ? eye : eye_off), std::string::npos);
    fixtures::RecordingPainter painter;
    board.h->draw(painter);
    for (const auto& op : painter.ops) {
      if (op.kind == "text" && op.label == "PICTURE") {
        EXPECT_EQ(op.color, c.peeking ? p[4] : p[5]);
      }
      if (op.kind == "text" && op.label == c.badge) {
        EXPECT_EQ(op.color, c.peeked ? p[5] : p[8]);
      }
    }
  }

  Page board = Page::of(on_board(), {1400, 900});
  EXPECT_EQ(count_of<msg::TogglePeek>(board.click("PICTURE")), 1u);
  EXPECT_EQ(first_of<msg::ZoomStep>(board.click("\u2212"))->steps, -1);
  EXPECT_EQ(first_of<msg::ZoomStep>(board.click("+"))->steps, 1);
  EXPECT_EQ(count_of<msg::ShowHelp>(board.click("?")), 1u);
  EXPECT_EQ(count_of<msg::CloseBoard>(board.click("ZI Ravozov")), 1u);
  EXPECT_EQ(count_of<msg::Close>(board.click("\u2039  Games")), 1u);
}

TEST_F(JigsawViews, BoardZoomPercentStatusChipAndSolvedPanel) {
  struct Case {
    std::function<void(Board&)> set;
    std::vector<std::string> shown, hidden;
    bool minimap = false;  // 190 wide, 14 px in from the table's lower-left corner
    std::function<Jigsaw()> start = [] { return on_board(); };
    std::optional<float> hatch_phase;  // with a piece buried: where its hatch lines lie
  };
  // The piece of cell (2, 2) moved off its home and a block of four over it;
  // the buried-piece pulse has beaten `pulses` times.
  const auto buried = [](std::uint32_t pulses) {
    return [pulses] {
      Jigsaw j = on_board();
      Board& b = *j.board;
      const float cw = b.geometry->cell_w, ch = b.geometry->cell_h;
      b.groups = {{{{2, 2}}, {300, 150}, false},
                  {{{0, 0}, {0, 1}, {1, 0}, {1, 1}}, {2 * cw + 300, 2 * ch + 150}, false}};
      b.camera = Camera{1920, 1080, 0.4f};
      j.nudge_count = pulses;
      return j;
    };
  };
  const float fit = fit_zoom({1600, 900});
  const auto zoomed = [fit](float times, float view_width = 1600) {
    return [fit, times, view_width](Board& b) {
      *b.view_size = {view_width, 900};
      b.camera = Camera{1920, 1080, times * fit};
    };
  };
  const std::vector<Case> cases = {
      {zoomed(1.25f), {}, {}, true},
      {zoomed(1.2f), {}, {}, false},
      {zoomed(3, 0), {}, {}, false},
      {[](Board&) {}, {"100 %"}, {}, false},
      // A 1600 x 900 view: fit ~0.1947, so zoom 0.5 reads 257 %.
      {[](Board& b) {
         *b.view_size = {1600, 900};
         b.camera = Camera{1920, 1080, 0.5f};
       },
       {"257 %"},
       {"100 %", "SOLVED"},
       true},
      {[](Board& b) { b.loading = true; }, {"Opening the box\u2026"}, {}},
      {[](Board& b) {
         b.loading = true;
         b.render_failed = true;
       },
       {"The picture couldn't be loaded. Check your connection, then try again."},
       {"Opening the box\u2026"}},
      // As a failed load leaves the board, zoomed in: the chip stays, no minimap.
      {zoomed(1.25f),
       {"The picture couldn't be loaded. Check your connection, then try again.", "PLACED", "THE BOX"},
       {"Opening the box\u2026"},
       false,
       [] {
         Jigsaw j = page();
         j.update(msg::OpenBox{0});
         j.update(msg::PiecesReady{std::nullopt, 0});
         return j;
       }},
      {[](Board& b) {
         b.solved = true;
         b.elapsed = 3725.9f;
         b.new_best = b.new_best_peekless = true;
       },
       {"SOLVED", "Vantor \u00B7 Street Art  \u00B7  1:02:05", "NO PEEK: you never lit the picture",
        "NEW BEST TIME  \u00B7  NEW NO PEEK BEST", "WALLPAPER", "TARNWICK BACKGROUND", "OPEN IN GALLERY",
        "BACK TO THE BOXES"},
       {"SET AS DESKTOP WALLPAPER"}},
      {[](Board& b) { b.solved = b.peeked = b.new_best = true; },
       {"NEW BEST TIME", "PEEKED"},
       {"NO PEEK: you never lit the picture", "NEW BEST TIME  \u00B7  NEW NO PEEK BEST"}},
      // The hatch steps through 0, 3 and 6 as the pulse beats.
      {[](Board&) {}, {}, {}, true, buried(1), 3},
      {[](Board&) {}, {}, {}, true, buried(5), 6},
      {[](Board&) {}, {}, {}, true, buried(3), 0},
      // The solved box's picture is already the page backdrop.
      {[](Board& b) { b.solved = true; },
       {"\u2713 TARNWICK BACKGROUND", "WALLPAPER"},
       {"TARNWICK BACKGROUND"},
       false,
       [] {
         Jigsaw j = on_board();
         j.background = list::boxes()[0].slug;
         return j;
       }},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    Jigsaw j = cases[i].start();
    ASSERT_TRUE(j.board);
    cases[i].set(*j.board);
    Page board = Page::of(std::move(j), {1600, 900});
    SCOPED_TRACE(i);
    const Texts t = board.texts();
    for (const auto& s : cases[i].shown) EXPECT_TRUE(has(t, s)) << s;
    for (const auto& s : cases[i].hidden) EXPECT_FALSE(has(t, s)) << s;
    const auto minimap = board.canvases<MinimapCanvas>();
    ASSERT_EQ(minimap.size(), cases[i].minimap ? 1u : 0u);
    if (cases[i].minimap) {
      const auto table = board.canvases<TableCanvas>();
      ASSERT_EQ(table.size(), 1u);
      EXPECT_FLOAT_EQ(minimap[0].width, 190);
      EXPECT_NEAR(minimap[0].x - table[0].x, 14, 0.01f);
      EXPECT_NEAR(table[0].y + table[0].height - (minimap[0].y + minimap[0].height), 14, 0.01f);
    }
    if (cases[i].hatch_phase) {
      GeometryPainter painter;
      board.h->draw(painter);
      const ui::Color red = Palette::dark_table()[12];
      std::size_t lines = 0;
      for (const auto& g : painter.geometries)
        for (const auto& command : g.commands())
          if (const auto* st = std::get_if<ui::canvas::op::StrokePath>(&command)) {
            const auto* colour = std::get_if<ui::Color>(&st->stroke.style);
            if (st->stroke.width != 1.5f || !colour || colour->r != red.r || colour->g != red.g) continue;
            for (const auto& e : st->path.elements()) {
              const float k = (e.p[0].x + e.p[0].y - *cases[i].hatch_phase) / 9;
              EXPECT_NEAR(k, std::round(k), 1e-3f);
              ++lines;
            }
          }
      EXPECT_GT(lines, 0u) << "the buried piece is hatched";
    }
  }
  {
    // The round pause button stands right of the help button, with nothing to read on it.
    Page board = Page::of(on_board(), {1600, 900});
    const auto help = board.find("?");
    ASSERT_TRUE(help);
    board.h->clear_messages();
    board.h->click({Page::centre(*help).x + 15 + 12 + 13, Page::centre(*help).y});
    EXPECT_EQ(count_of<msg::Pause>(board.h->messages()), 1u);
  }
  Jigsaw j = on_board();
  j.board->solved = true;
  Page solved = Page::of(std::move(j), {1600, 900});
  EXPECT_EQ(count_of<msg::ViewSolvedPicture>(solved.click("OPEN IN GALLERY")), 1u);
  EXPECT_EQ(count_of<msg::CloseBoard>(solved.click("BACK TO THE BOXES")), 1u);
  EXPECT_EQ(count_of<msg::SetWallpaper>(solved.click("WALLPAPER")), 1u);
  EXPECT_EQ(count_of<msg::SavePicture>(solved.click("DOWNLOAD")), 1u);
  EXPECT_EQ(count_of<msg::ToggleBackground>(solved.click("TARNWICK BACKGROUND")), 1u);
}

TEST_F(JigsawViews, BoxPreviewCaptionAndPointerMessages) {
  enum class Loaded { Nothing, Thumbnail, Full };  // Full: the thumbnail too
  struct Case {
    bool open, pinned;
    float zoom;
    const char* caption;
    Loaded loaded;
    std::array<float, 2> pan = {0.5f, 0.5f};
  };
  const ui::ImageHandle full = ui::ImageHandle::from_rgba(4, 4, std::vector<std::uint8_t>(64, 90));
  const ui::ImageHandle thumb = ui::ImageHandle::from_rgba(4, 4, std::vector<std::uint8_t>(64, 200));
  const std::vector<Case> cases = {
      {false, false, 3, "THE BOX", Loaded::Full},
      {true, false, 1, "THE BOX \u00B7 SCROLL TO ZOOM \u00B7 CLICK TO PIN", Loaded::Full},
      {true, true, 2.44140625f, "PINNED \u00B7 \u00D72.4 \u00B7 CLICK TO UNPIN", Loaded::Thumbnail},
      {true, false, 2, "THE BOX \u00B7 \u00D72.0 \u00B7 CLICK TO PIN", Loaded::Full, {1, 1}},
      {false, false, 1, "THE BOX", Loaded::Nothing},
  };
  for (const Case& c : cases) {
    Jigsaw j = on_board();
    j.minimap_open = c.open;
    j.minimap_pinned = c.pinned;
    j.minimap_zoom = c.zoom;
    j.minimap_focus = c.pan;
    if (c.loaded != Loaded::Nothing) j.thumbs[0] = thumb;
    // The empty answer of on_board is no picture.
    if (c.loaded == Loaded::Full)
      j.board->full_picture.emplace(full);
    else
      j.board->full_picture.reset();
    Page board = Page::of(std::move(j), {1600, 900});
    SCOPED_TRACE(c.caption);
    const auto caption = board.find(c.caption);
    ASSERT_TRUE(caption);
    // The card's right edge lies 14 from the page's; its caption 7 + 8 inside its left edge.
    const float card_w = c.open ? 520 : 200;
    EXPECT_NEAR(caption->x - 15, 1600 - 14 - card_w, 0.01f);

    // The enlarged card shows the full picture, zoomed and panned, once it is
    // there; else, and always when small, the thumbnail covering the card.
    const auto pictures = board.pictures();
    ASSERT_EQ(pictures.size(), c.loaded == Loaded::Nothing ? 0u : 1u);
    if (!pictures.empty()) {
      const Page::Pictured& shown = pictures[0];
      EXPECT_EQ(shown.bounds, (ui::Rect{1600 - 14 - card_w, 900 - 14 - card_w * 9 / 16, card_w, card_w * 9 / 16}));
      if (c.open && c.loaded == Loaded::Full) {
        EXPECT_EQ(shown.id, full.id());
        EXPECT_EQ(shown.draw.fit, ui::ContentFit::Fill);
        // Zoom 2 panned to (1, 1) shows the lower-right quarter.
        EXPECT_EQ(shown.draw.crop, (c.zoom == 2 ? ui::Rect{1920, 1080, 1920, 1080} : ui::Rect{0, 0, 3840, 2160}));
      } else {
        EXPECT_EQ(shown.id, thumb.id());
        EXPECT_EQ(shown.draw.fit, ui::ContentFit::Cover);
        EXPECT_FALSE(shown.draw.crop);
      }
    }

    board.h->clear_messages();
    board.h->move_to(Page::centre(*caption));
    board.h->wheel(0, 1);
    board.h->press();
    board.h->release();
    const auto& ms = board.h->messages();
    ASSERT_TRUE(first_of<msg::MinimapHover>(ms));
    EXPECT_TRUE(first_of<msg::MinimapHover>(ms)->entered);
    EXPECT_EQ(count_of<msg::MinimapPoint>(ms), 1u);
    EXPECT_FLOAT_EQ(first_of<msg::MinimapWheel>(ms)->steps, 1);
    EXPECT_EQ(count_of<msg::MinimapPin>(ms), 1u);
    EXPECT_EQ(count_of<msg::PointerDown>(ms), 0u) << "the table under the preview takes nothing";
    board.h->clear_messages();
    board.h->move_to({200, 450});
    ASSERT_TRUE(first_of<msg::MinimapHover>(board.h->messages())) << "leaving the preview";
    EXPECT_FALSE(first_of<msg::MinimapHover>(board.h->messages())->entered);
  }
}

TEST_F(JigsawViews, KeyRowsJoinTheirKeysWithOr) {
  const Palette p = Palette::dark_table();
  for (auto [keys, ors] : std::vector<std::pair<std::vector<std::string>, std::size_t>>{
           {{}, 0}, {{"Wheel"}, 0}, {{"Right drag", "Wheel drag", "Ctrl"}, 2}}) {
    Page row(page(), [&, keys](const Jigsaw&) { return key_row(keys, "Move the table", p); }, {900, 60});
    const Texts t = row.texts();
    EXPECT_EQ(count(t, "or"), ors);
    EXPECT_EQ(t.size(), keys.size() + ors + 1);
    const auto description = row.find("Move the table");
    ASSERT_TRUE(description);
    EXPECT_FLOAT_EQ(description->x, 230 + 12) << "descriptions start at the same place";
  }
}

}  // namespace

namespace {

// The page with the card layer over it, as the application draws them.
Page with_card(Jigsaw j, ui::Size size, Palette p = Palette::dark_table()) {
  return Page(
      std::move(j),
      [p, size](const Jigsaw& s) {
        ui::Stack layers;
        layers.width(ui::Length::fill()).height(ui::Length::fill());
        layers.push(page_view(s, p, size));
        if (auto card = how_to_play(s, p, nullptr, 1, 0)) layers.push(std::move(*card));
        return ui::Element<Message>(layers);
      },
      size);
}

Jigsaw in_gallery() {
  Jigsaw j = page();
  for (std::size_t box : {2, 5}) j.update(msg::SetSolved{box, 100, true});
  j.update(msg::OpenPicture{2});
  return j;
}

}  // namespace

// Every card of the page is modal: a press, a move or a wheel turn beside it
// reaches nothing under it, and its own buttons send their messages.
TEST_F(JigsawViews, PressesBesideACardReachNothingAndItsButtonsSendTheirMessages) {
  using Make = std::function<Jigsaw()>;
  struct Case {
    const char* card;  // its title
    Make state;
    std::vector<std::string> beside;  // texts of the page outside the card
    std::optional<ui::Point> free;    // a bare spot of the page outside the card
    std::vector<std::pair<std::string, Message>> buttons;
    const char* body = nullptr;  // the card's text under its title
  };
  const auto paused = [](PauseCard shown) {
    return [shown] {
      Jigsaw j = on_board();
      j.update(msg::Pause{});
      j.board->pause_card = shown;
      return j;
    };
  };
  const std::vector<std::string> board_controls = {"PICTURE", "+", "ZI Ravozov", "THE BOX"};
  const std::vector<std::string> grid_controls = {"#01", "?  HOW TO PLAY", "\u2039  Games"};
  const std::vector<std::string> gallery_controls = {"PLAY AGAIN", "DOWNLOAD", "\u2039", "ZI Ravozov"};
  const std::vector<Case> cases = {
      {"HOW TO PLAY",
       [] {
         Jigsaw j = on_board();
         j.update(msg::ShowHelp{});
         return j;
       },
       board_controls,
       ui::Point{150, 450},
       {{"Got it", msg::HideHelp{}}}},
      {"PAUSED",
       paused(PauseCard::Menu),
       board_controls,
       ui::Point{150, 450},
       {{"Resume", msg::Resume{}},
        {"How to play", msg::ShowHelp{}},
        {"Start over", msg::AskRestart{}},
        {"Close the box", msg::AskClose{}},
        {"Back to the boxes", msg::CloseBoard{}},
        {"Quit to Games", msg::Close{}}},
       "Every piece stays where it is."},
      {"START OVER?",
       paused(PauseCard::StartOver),
       board_controls,
       ui::Point{150, 450},
       {{"Start over", msg::Restart{}}, {"Cancel", msg::CancelConfirm{}}},
       "All the pieces go back in the box and get shuffled again. Your best times and badges are kept."},
      {"CLOSE THE BOX?",
       paused(PauseCard::CloseBox),
       board_controls,
       ui::Point{150, 450},
       {{"Close the box", msg::Abandon{}}, {"Cancel", msg::CancelConfirm{}}},
       "All the pieces go back in the box, as new. Your best times and badges are kept."},
      {"HOW TO PLAY",
       [] {
         Jigsaw j = page();
         j.update(msg::ShowHelp{});
         return j;
       },
       grid_controls,
       std::nullopt,
       {{"Got it", msg::HideHelp{}}}},
      {"PLAY AGAIN?",
       [] {
         Jigsaw j = page();
         j.update(msg::SetSolved{1, 100, false});
         j.update(msg::PressBox{1});
         return j;
       },
       grid_controls,
       std::nullopt,
       {{"Play again", msg::ReleaseBox{}}, {"Cancel", msg::CancelConfirm{}}},
       "You already solved Merrow \u00B7 St Barth. Your best times stay unless you beat them, and badges are "
       "never lost."},
      {"PLAY AGAIN?",
       [] {
         Jigsaw j = in_gallery();
         j.update(msg::PressBox{2});
         return j;
       },
       gallery_controls,
       ui::Point{300, 450},
       {{"Play again", msg::ReleaseBox{}}, {"Cancel", msg::CancelConfirm{}}},
       "You already solved Corvane \u00B7 Dawn Clouds. Your best times stay unless you beat them, and badges are "
       "never lost."},
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(::testing::Message() << k << ": " << c.card);
    Page shown = with_card(c.state(), {1600, 900});
    // The card: the box around its texts, which the presses beside it keep clear of.
    const auto title = shown.find(c.card);
    ASSERT_TRUE(title) << "the card shows its title";
    if (c.body) {
      EXPECT_TRUE(shown.find(c.body)) << c.body;
    }
    std::optional<ui::Rect> card = title;
    for (const auto& [label, message] : c.buttons) {
      const auto r = shown.find(label);
      ASSERT_TRUE(r) << label;
      card = card->union_with(*r);
    }
    std::vector<ui::Point> spots;
    for (const std::string& text : c.beside) {
      const auto r = shown.find(text);
      ASSERT_TRUE(r) << text;
      spots.push_back(Page::centre(*r));
    }
    if (c.free) spots.push_back(*c.free);
    for (const ui::Point at : spots) {
      SCOPED_TRACE(::testing::Message() << "beside at " << at.x << ", " << at.y);
      ASSERT_FALSE(card->contains(at));
      shown.h->clear_messages();
      shown.h->click(at);
      shown.h->wheel(0, 2);
      EXPECT_TRUE(shown.h->messages().empty());
    }
    for (const auto& [label, message] : c.buttons) {
      SCOPED_TRACE(label);
      const auto r = shown.find(label);
      ASSERT_TRUE(r);
      shown.h->clear_messages();
      shown.h->click(Page::centre(*r));
      const auto& ms = shown.h->messages();
      ASSERT_EQ(ms.size(), 1u);
      EXPECT_EQ(ms[0].index(), message.index());
    }
  }
}

// The page dims under a confirmation and on a paused board; the help card
// over the box list leaves the list as it is.
TEST_F(JigsawViews, ThePageDimsUnderAConfirmationAndAPausedBoardOnly) {
  struct Case {
    const char* name;
    std::function<Jigsaw()> state;
    Palette palette;
    std::optional<float> veil;  // the veil's alpha, none for no veil
  };
  const std::vector<Case> cases = {
      {"help over the boxes",
       [] {
         Jigsaw j = page();
         j.update(msg::ShowHelp{});
         return j;
       },
       Palette::dark_table(), std::nullopt},
      {"play again over the boxes",
       [] {
         Jigsaw j = page();
         j.update(msg::PressBox{0});
         return j;
       },
       Palette::dark_table(), 0.45f},
      {"play again over the gallery, light",
       [] {
         Jigsaw j = in_gallery();
         j.update(msg::PressBox{2});
         return j;
       },
       Palette::light(), 0.28f},
      {"help over the board",
       [] {
         Jigsaw j = on_board();
         j.update(msg::ShowHelp{});
         return j;
       },
       Palette::light(), 0.28f},
      {"a running board", [] { return on_board(); }, Palette::dark_table(), std::nullopt},
      {"the boxes alone", [] { return page(); }, Palette::dark_table(), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page shown = Page::of(c.state(), {1600, 900}, c.palette);
    fixtures::RecordingPainter painter;
    shown.h->draw(painter);
    std::optional<float> veil;
    for (const auto& op : painter.ops)
      if (const auto* colour = std::get_if<ui::Color>(&op.background);
          op.kind == "quad" && colour && op.rect == ui::Rect{0, 0, 1600, 900} && colour->r == 0 && colour->a < 1)
        veil = colour->a;
    EXPECT_EQ(veil.has_value(), c.veil.has_value());
    if (veil && c.veil) {
      EXPECT_FLOAT_EQ(*veil, *c.veil);
    }
  }
}
