// The window's and the router's small rules: the checked line, the content
// width, the simulator switch, the page fade, the overlays' entrance, the
// overlay palette, the notices' clocks, the Catalog tint and which pages show
// the blurred backdrop picture; and the window chrome: the title strips'
// controls and the resize frame's edges and corners.
#include "app_fixture.h"
#include "checklists/screen.h"
#include "library/state.h"
#include "main/router.h"
#include "main/title_strip.h"
#include "main/view_parts.h"
#include "ui/runtime/headless.h"
#include "view_reading.h"
#include "widget_walk.h"
#include "widgets/text.h"

namespace {

using namespace std::chrono_literals;

// Elapsed seconds are cut down to whole minutes, not rounded: 119 still reads as 1 minute.
// Anything under 60 reads "just now", and so does a negative age, as when the check is stamped
// later than the clock being compared. The line never changes over to hours in these cases, so
// 3600 gives 60 minutes.
TEST(WindowParts, CheckedLineInWholeMinutes) {
  const std::vector<std::pair<float, std::string>> cases{{-5, "Checked just now"},         {0, "Checked just now"},
                                                         {59.9f, "Checked just now"},      {60, "Checked 1 min ago"},
                                                         {119, "Checked 1 min ago"},       {3600, "Checked 60 min ago"},
                                                         {3 * 3600, "Checked 180 min ago"}};
  for (const auto& [elapsed, text] : cases) EXPECT_EQ(checked_text(elapsed), text) << elapsed;
}

// The width left after the rail and 56 of padding. Below 1000 the rail is 64 wide even when it
// isn't set to compact, so 999 gives 879, while 1000 gives 724 with the full 220 rail. The limit
// of 1400 applies before the padding comes off: at 2000 the space beside the rail would be 1780,
// so the result is 1400 - 56 = 1344.
TEST_F(AppTest, ContentWidthFollowsTheRail) {
  App app = make(true);
  struct Case {
    float window;
    bool compact;
    float width;
  };
  for (const Case& c : {Case{999, false, 999 - 64 - 56}, Case{1000, false, 1000 - 220 - 56},
                        Case{1000, true, 1000 - 64 - 56}, Case{2000, false, 1400 - 56}}) {
    app.window_size.width = c.window;
    app.rail_compact = c.compact;
    EXPECT_FLOAT_EQ(content_width(app), c.width) << c.window << (c.compact ? " compact" : "");
  }
}

TEST(WindowParts, TheSimulatorSwitchWantsBothSimulatorsShown) {
  struct Case {
    bool folder_2020, folder_2024, hide_2020, hide_2024, shown;
  };
  // With neither folder set the switch is still shown, so a missing folder counts against it only
  // when the other one is there. Hiding either simulator removes it even with both folders set.
  for (const Case& c : {Case{true, true, false, false, true}, Case{false, false, false, false, true},
                        Case{false, true, false, false, false}, Case{true, true, true, false, false},
                        Case{true, true, false, true, false}}) {
    // A fresh state for each case, because the lines below only ever set a folder and never clear
    // one.
    library::LibraryState l;
    if (c.folder_2020) l.folders[0].addons = "/a";
    if (c.folder_2024) l.folders[1].addons = "/b";
    l.hidden = {c.hide_2020, c.hide_2024};
    EXPECT_EQ(simulator_switch_shown(l), c.shown) << c.folder_2020 << c.folder_2024 << c.hide_2020 << c.hide_2024;
  }
}

// The page fade is measured against the app's last tick, while the overlay's progress takes its
// instant as an argument. That lets both be checked at exact ages without waiting.
TEST_F(AppTest, PageFadeAndOverlayEntrance) {
  App app = make(true);
  app.page_switched_at.reset();
  EXPECT_FLOAT_EQ(page_fade(app), 1);
  app.page_switched_at = app.last_tick;
  EXPECT_FLOAT_EQ(page_fade(app), 0) << "the first drawing after a switch";
  app.page_switched_at = app.last_tick - 80ms;
  EXPECT_NEAR(page_fade(app), 0.5f, 1e-3f);
  // A switch stamped after the last tick has a negative age, which must hold at 0 rather than go
  // below it.
  app.page_switched_at = app.last_tick + 1s;
  EXPECT_FLOAT_EQ(page_fade(app), 0);

  // The three marks that steer the overlay's progress are cleared first, so each one can be
  // brought in alone. With none set there is nothing to animate and the progress is 1.
  const Instant t0 = now_instant();
  app.fade_override.reset();
  app.page_fade_mark.reset();
  app.overlay_key.reset();
  EXPECT_FLOAT_EQ(modal_progress(app, t0), 1);
  app.overlay_key = "x";
  app.overlay_key_at = t0;
  EXPECT_FLOAT_EQ(modal_progress(app, t0), 0);
  // The entrance eases out: the remainder at 90 ms is 0.125, or 0.5 cubed, which fits a cubic
  // curve halfway through 180 ms.
  EXPECT_NEAR(modal_progress(app, t0 + 90ms), 1 - 0.125f, 1e-3f);
  EXPECT_FLOAT_EQ(modal_progress(app, t0 + 1s), 1);
  // The fade-out begins a second after the overlay appeared, when the entrance alone already gives
  // 1. The 0.125 read 90 ms later can therefore come only from the fade mark, running the same
  // curve downwards.
  app.page_fade_mark = t0 + 1s;
  EXPECT_NEAR(modal_progress(app, t0 + 1s + 90ms), 0.125f, 1e-3f) << "the fade-out holds it down";
  // The override wins over both clocks: at t0 the entrance by itself would give 0.
  app.fade_override = 0.3f;
  EXPECT_FLOAT_EQ(modal_progress(app, t0), 0.3f);
}

// Slots 5 and 11 get fixed colours chosen by the palette's brightness; slots 0 to 16 otherwise
// have to come through unchanged. Both a light and a dark palette are run so that each branch of
// the choice is covered.
TEST(WindowParts, TheOverlayPaletteReplacesTwoColours) {
  for (const Palette& p : {Palette::light(), Palette::dark_table()}) {
    const Palette o = overlay_palette(p);
    for (std::size_t i = 0; i < 17; ++i)
      if (i != 5 && i != 11) {
        EXPECT_EQ(o[i], p[i]) << i;
      }
    EXPECT_EQ(o[5], ui::Color::from_hex(p.dark ? 0xC4C0B6 : 0x5C5C5C));
    EXPECT_EQ(o[11], ui::Color::from_hex(p.dark ? 0x8FD3B2 : 0x1D6B4D));
  }
}

// The two shares of a notice's life are out of 1000 and meet at 500 after 2.5 seconds, which fits
// a life of 5 seconds. Each share is kept between 1 and 1000, so the pair can add up to 1001 at
// either end, as it does at ages 0 and 9.
TEST(WindowParts, NoticeClocks) {
  EXPECT_EQ(life_shares(0).left, 1000);
  EXPECT_EQ(life_shares(0).spent, 1) << "a share of 0 counts as 1";
  EXPECT_EQ(life_shares(2.5f).left, 500);
  EXPECT_EQ(life_shares(2.5f).spent, 500);
  EXPECT_EQ(life_shares(9).left, 1) << "an old notice keeps a sliver";
  EXPECT_EQ(life_shares(9).spent, 1000);
  const Instant tick = now_instant();
  Notice n;
  // A notice created after the tick has a negative age and stays hidden until a tick reaches it;
  // one created exactly on the tick is already visible.
  n.created = tick + 1ms;
  EXPECT_FALSE(notice_visible(n, tick)) << "pushed since the last frame";
  n.created = tick;
  EXPECT_TRUE(notice_visible(n, tick));
  EXPECT_FLOAT_EQ(notice_entrance(0), 0);
  EXPECT_FLOAT_EQ(notice_entrance(0.35f), 1);
}

// Layers are laid over one another in list order, each with its weight as alpha, on top of the
// accent. An empty list leaves the accent as it is.
TEST(WindowParts, CatalogTint) {
  const ui::Color accent = ui::Color::rgb(0.76f, 0.6f, 0.12f), red = ui::Color::rgb(1, 0, 0),
                  blue = ui::Color::rgb(0, 0, 1);
  EXPECT_EQ(backdrop_tint({}, accent), accent);
  EXPECT_EQ(backdrop_tint({{red, 1}}, accent), red);
  EXPECT_EQ(backdrop_tint({{red, 0}}, accent), accent) << "weights of 0 leave the accent";
  // The top layer at alpha 1 hides the one under it.
  EXPECT_EQ(backdrop_tint({{red, 1}, {blue, 1}}, accent), blue);
  // Blue at 0.5 covers half of the solid red: red is 1 * 0.5 and blue is 0.5. The accent adds
  // nothing, because the red layer under the blue one has a weight of 1.
  const ui::Color half = backdrop_tint({{red, 1}, {blue, 0.5f}}, accent);
  EXPECT_FLOAT_EQ(half.r, 0.5f);
  EXPECT_FLOAT_EQ(half.b, 0.5f);
}

// Builds a product whose slug and checklist share one key, so the same string can open either the
// product page or the checklist. The key is copied into the list before it is moved into the slug;
// swapping those steps would leave the list with a moved-from string. The document is empty but
// not null.
product::Product with_checklist(std::string key) {
  product::Checklist list;
  list.key = key;
  list.doc = std::make_shared<const checklists::ChecklistDoc>();
  product::Product p;
  p.slug = std::move(key);
  p.checklists.push_back(std::move(list));
  return p;
}

// The blurred picture shows only when it was made for the chosen box and the
// theme's brightness, and on a page that allows it.
TEST_F(AppTest, BackdropPictureFollowsTheSettingTheThemeAndThePage) {
  App app = make(true);
  app.library->products = {with_checklist("kestrel")};
  // One opaque white pixel, four bytes of 255. Its content doesn't matter; its id is what later
  // shows that the picture returned is this one.
  const auto picture = ui::ImageHandle::from_rgba(1, 1, std::vector<std::uint8_t>(4, 255));
  struct Case {
    std::optional<std::string> setting;
    std::string made_for;
    bool made_dark;
    Page page;
    bool product_open, checklist_open, shown;
  };
  // Read from the app, so the cases hold whichever theme the fixture starts with.
  const bool dark = app.palette.dark;
  const std::vector<Case> cases{
      {"harbour", "harbour", dark, Page::Library, false, false, true},
      {std::nullopt, "harbour", dark, Page::Library, false, false, false},  // no box chosen
      {"harbour", "meadow", dark, Page::Library, false, false, false},      // made for another box
      {"harbour", "harbour", !dark, Page::Library, false, false, false},    // made for the other theme
      {"harbour", "harbour", dark, Page::Library, true, false, false},      // a product page is open
      {"harbour", "harbour", dark, Page::Catalog, true, false, false},
      {"harbour", "harbour", dark, Page::News, true, false, false},
      {"harbour", "harbour", dark, Page::Account, true, false, false},
      {"harbour", "harbour", dark, Page::News, false, false, true},
      {"harbour", "harbour", dark, Page::Checklists, true, false, true},   // a product page doesn't matter there...
      {"harbour", "harbour", dark, Page::Checklists, false, true, false},  // ...an open checklist does
      {"harbour", "harbour", dark, Page::Articles, true, false, true},
      {"harbour", "harbour", dark, Page::Contact, false, false, true},
  };
  // The same app serves all the cases, so each pass writes every input, passing an empty optional
  // to close what an earlier case opened.
  for (const Case& c : cases) {
    app.prefs.backdrop = c.setting;
    app.jigsaw_picture = JigsawPicture{picture, {c.made_for, c.made_dark}};
    app.page = c.page;
    app.open_product = c.product_open ? std::optional<std::string>("kestrel") : std::nullopt;
    app.checklists->open(c.checklist_open ? std::optional<std::string>("kestrel") : std::nullopt);
    const ui::ImageHandle* shown = backdrop_picture(app);
    EXPECT_EQ(shown != nullptr, c.shown) << c.made_for << (c.made_dark ? " dark " : " light ") << page_title(c.page)
                                         << (c.product_open ? " product" : "")
                                         << (c.checklist_open ? " checklist" : "");
    if (shown) {
      EXPECT_EQ(shown->id(), picture.id());
    }
  }
  // Back to a state that would show the picture, so that only the brightness it was made for
  // stands in the way below.
  app.prefs.backdrop = "harbour";
  app.page = Page::Library;
  app.open_product.reset();
  app.checklists->open(std::nullopt);
  app.jigsaw_picture = JigsawPicture{picture, {"harbour", !dark}};
  // The key asks for the current theme while the picture at hand is for the other one; the old
  // picture must not stand in meanwhile.
  app.jigsaw_picture_key = JigsawPictureKey{"harbour", dark};
  EXPECT_EQ(backdrop_picture(app), nullptr) << "the radar shows while this theme's picture loads";
  app.jigsaw_picture_key.reset();
  app.jigsaw_picture.reset();
  EXPECT_EQ(backdrop_picture(app), nullptr) << "no picture yet";
}

}  // namespace

namespace {

// The window chrome's controls by state: the main strip's drag area and
// caption buttons (the restore icon while maximised), the compact bar's pin,
// expand and close, and its drag area that has no double-click action.
TEST_F(AppTest, TheTitleStripsControlsSendTheirWindowActions) {
  constexpr std::string_view minimise = R"(<path d="M6 12h12"/>)";
  constexpr std::string_view maximise = R"(<rect x="6" y="6" width="12" height="12" rx="1"/>)";
  constexpr std::string_view restore = R"(<rect x="5" y="9" width="10" height="10" rx="1"/>)";
  constexpr std::string_view close = R"(<path d="M6 6l12 12M18 6L6 18"/>)";
  constexpr std::string_view expand = R"(<path d="M14 4h6v6M10 20H4v-6M20 4l-7 7M4 20l7-7"/>)";
  constexpr std::string_view pin = R"(<path d="M9 3h6l-1 6 3 3v2H7v-2l3-3z"/>)";
  // A control is looked up by its label and then by its icon, when one is given. An empty press or
  // double click is a claim too: the control must send nothing for it.
  struct Want {
    std::string label;
    std::string_view icon;
    std::optional<Message> press, double_click;
  };
  struct Case {
    const char* what;
    WindowMode mode;
    bool maximized, checklist_open;
    std::vector<Want> controls;
  };
  App app = make(true);
  // Points into the library's own list, so the products must stay as they are while the cases run.
  const product::Product* with_list = nullptr;
  for (const product::Product& p : app.library->products)
    if (!p.checklists.empty() && !with_list) with_list = &p;
  // Stops the test here, since the pointer is dereferenced right below.
  ASSERT_TRUE(with_list);
  const std::string product_name = widgets::upper(with_list->name);
  const Case cases[] = {
      {"main window",
       WindowMode::Full,
       false,
       false,
       {{"QM  TARNWICK", {}, msg::DragWindow{}, msg::ToggleMaximize{}},
        {"", minimise, msg::MinimizeWindow{}, {}},
        {"", maximise, msg::ToggleMaximize{}, {}},
        {"", close, msg::CloseWindow{}, {}}}},
      {"main window, maximised",
       WindowMode::Full,
       true,
       false,
       {{"QM  TARNWICK", {}, msg::DragWindow{}, msg::ToggleMaximize{}},
        {"", minimise, msg::MinimizeWindow{}, {}},
        {"", restore, msg::ToggleMaximize{}, {}},
        {"", close, msg::CloseWindow{}, {}}}},
      {"compact window",
       WindowMode::Compact,
       false,
       false,
       {{"QM", {}, msg::DragWindow{}, {}},
        {"PIN", pin, msg::TogglePin{}, {}},
        {"", expand, msg::LeaveCompactWindow{}, {}},
        {"", close, msg::CloseWindow{}, {}}}},
      {"compact window on top, a checklist open",
       WindowMode::CompactPinned,
       false,
       true,
       {{"QM " + product_name, {}, msg::DragWindow{}, {}},
        {"ON TOP", pin, msg::TogglePin{}, {}},
        {"", expand, msg::LeaveCompactWindow{}, {}},
        {"", close, msg::CloseWindow{}, {}}}},
  };
  // Mode, maximised state and open checklist are all set again for each case, so nothing carries
  // over from the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.window_mode = c.mode;
    app.maximized = c.maximized;
    app.checklists->open(c.checklist_open ? std::optional<std::string>(with_list->checklists.front().key)
                                          : std::nullopt);
    const ui::AnyElement strip = c.mode == WindowMode::Full ? title_strip(app) : compact_title_bar(app);
    const auto all = walk::controls<Message>(strip);
    // The lookups below find only the wanted controls; the count is what catches an extra one.
    EXPECT_EQ(all.size(), c.controls.size());
    for (const Want& want : c.controls) {
      std::vector<walk::Control<Message>> found = walk::labelled(all, want.label);
      // The caption buttons all have an empty label, so the label alone would match several; the
      // icon narrows them to one. It also tells the maximise button from the restore button, which
      // send the same message.
      if (!want.icon.empty()) found = walk::with_icon(found, want.icon);
      EXPECT_EQ(found.size(), 1u) << want.label << want.icon;
      // The mismatch is already reported, and going on would index an empty list or check the
      // wrong control.
      if (found.size() != 1) continue;
      EXPECT_EQ(reading::describe(found[0].press), reading::describe(want.press)) << want.label << want.icon;
      EXPECT_EQ(reading::describe(found[0].double_click), reading::describe(want.double_click))
          << want.label << want.icon;
    }
  }
}

// An empty state for the harness, as the resize frame is built without reading any.
struct Chrome {};

// Where a press starts a resize, and which: the left, top and bottom edges
// are 8 wide, the right one 5, and the 16-pixel corner squares win over the
// edges beneath them. The cursor follows the area under the pointer.
TEST(WindowParts, TheResizeFrameResizesFromTheEdgeOrCornerUnderThePress) {
  using Direction = ui::runtime::ResizeDirection;
  using ui::MouseInteraction;
  struct Case {
    ui::Point at;
    std::optional<Direction> direction;
    MouseInteraction cursor;
  };
  constexpr float w = 800, h = 600;
  // At (12, 3) the press is inside both the top edge and the corner square, and the corner wins;
  // at (20, 3) it is past the 16 pixels and only the top edge is left. A press 7 from the right
  // misses that edge, though 7.5 from the left still hits.
  const Case cases[] = {
      {{3, 300}, Direction::West, MouseInteraction::ResizeH},
      {{7.5f, 300}, Direction::West, MouseInteraction::ResizeH},
      {{w - 3, 300}, Direction::East, MouseInteraction::ResizeH},
      {{w - 7, 300}, std::nullopt, MouseInteraction::Idle},  // the right edge is 5 wide
      {{400, 3}, Direction::North, MouseInteraction::ResizeV},
      {{400, h - 3}, Direction::South, MouseInteraction::ResizeV},
      {{20, 3}, Direction::North, MouseInteraction::ResizeV},
      {{12, 3}, Direction::NorthWest, MouseInteraction::ResizeDiagonalDown},
      {{3, 12}, Direction::NorthWest, MouseInteraction::ResizeDiagonalDown},
      {{w - 12, 3}, Direction::NorthEast, MouseInteraction::ResizeDiagonalUp},
      {{12, h - 3}, Direction::SouthWest, MouseInteraction::ResizeDiagonalUp},
      {{w - 3, h - 12}, Direction::SouthEast, MouseInteraction::ResizeDiagonalDown},
      {{400, 300}, std::nullopt, MouseInteraction::Idle},
  };
  ui::runtime::Application<Chrome, Message> frame;
  frame.state = std::make_shared<Chrome>();
  // Messages change nothing here; the harness's own record of them is what gets checked.
  frame.update = [](Chrome&, Message) { return Task::none(); };
  frame.view = [](const Chrome&) { return resize_frame(); };
  ui::runtime::Harness<Chrome, Message> harness(std::move(frame), {w, h});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
    // One harness serves all the cases, so the previous click's message has to go before the next
    // click.
    harness.clear_messages();
    harness.click(c.at);
    const std::optional<Message> want =
        c.direction ? std::optional<Message>(msg::DragResize{static_cast<std::uint8_t>(*c.direction)}) : std::nullopt;
    // An edge and a corner that both answered the same press would send two messages, which the
    // comparison of the first one below would not notice.
    EXPECT_LE(harness.messages().size(), 1u);
    EXPECT_EQ(
        reading::describe(harness.messages().empty() ? std::nullopt : std::optional<Message>(harness.messages()[0])),
        reading::describe(want));
    // The click also leaves the pointer at that spot, so the cursor can be read without a separate
    // move.
    EXPECT_EQ(harness.window().cursor, c.cursor);
  }
}

}  // namespace
