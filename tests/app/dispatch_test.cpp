// The dispatch filter, the input maps and when the window draws frames.
#include "main/dispatch.h"

#include "app_fixture.h"
#include "capture/builders.h"
#include "jigsaw/list/list.h"
#include "main/dates.h"
#include "main/results_library.h"
#include "news/state.h"
#include "workshop/state.h"

namespace {
namespace k = ui::keyboard;

// Builds a key press with no physical key, so a case can differ only by named key, text, modifiers
// and whether a widget already took the event.
std::optional<Message> key(k::Named named, std::string text, ui::Modifiers mods, bool captured) {
  return key_filter(ui::Event{k::Event{k::KeyPressed{named, k::Physical::Unknown, std::move(text), mods}}},
                    captured ? ui::EventStatus::Captured : ui::EventStatus::Ignored);
}

TEST(KeyFilter, ShortcutsRespectTheFocusedField) {
  // The braces fill the modifiers by position, control second and alt third; a change in the order
  // of those fields would silently change what the cases press.
  const ui::Modifiers none{}, alt{false, false, true}, ctrl{false, true, false};
  struct Case {
    k::Named named;
    std::string text;
    ui::Modifiers mods;
    bool captured;
    std::size_t expected;  // variant index, or npos for nothing
  };
  // An index that no message holding a value can have, so it can stand for an empty result in the
  // same column as the real indices.
  const std::size_t nothing = std::variant_npos;
  // The indices come from built messages, not literals, so adding an alternative to Message does
  // not break the table. Only the kind of message is compared, not its contents.
  const std::size_t back = Message(msg::Back{}).index(), space = Message(msg::SpacePressed{}).index(),
                    next = Message(msg::Checklists{}).index();
  // Space, Backspace and the letter yield to a field that captured them, while alt with the left
  // arrow still goes back. The letter works in both cases, but not with control held, and a plain
  // left arrow gives nothing.
  const Case cases[] = {
      {k::Named::Space, " ", none, false, space},     {k::Named::Space, " ", none, true, nothing},
      {k::Named::ArrowLeft, "", alt, true, back},     {k::Named::Backspace, "", none, false, back},
      {k::Named::Backspace, "", none, true, nothing}, {k::Named::None, "n", none, false, next},
      {k::Named::None, "N", none, false, next},       {k::Named::None, "n", none, true, nothing},
      {k::Named::None, "n", ctrl, false, nothing},    {k::Named::ArrowLeft, "", none, false, nothing},
  };
  for (const Case& c : cases) {
    const auto m = key(c.named, c.text, c.mods, c.captured);
    EXPECT_EQ(m ? m->index() : nothing, c.expected) << "'" << c.text << "' captured " << c.captured;
  }
  // The mouse's back button is passed as captured on purpose: it must go back even when a widget
  // has taken the event.
  const auto mouse_back = key_filter(ui::Event{ui::mouse::Event{ui::mouse::ButtonPressed{ui::MouseButton::Back}}},
                                     ui::EventStatus::Captured);
  ASSERT_TRUE(mouse_back);
  EXPECT_TRUE(std::holds_alternative<msg::Back>(*mouse_back));
}

TEST(KeyFilter, NavigationKeysScrollAndEscape) {
  const auto down = scroll_key_map(k::Named::PageDown, {});
  ASSERT_TRUE(down);
  EXPECT_EQ(std::get<msg::Scroll>(*down).kind, msg::ScrollKind::Page);
  EXPECT_EQ(std::get<msg::Scroll>(*down).amount, 1);
  EXPECT_TRUE(std::holds_alternative<msg::ArrowKey>(*scroll_key_map(k::Named::ArrowRight, {})));
  EXPECT_TRUE(std::holds_alternative<msg::Escape>(*scroll_key_map(k::Named::Escape, {})));
  EXPECT_FALSE(scroll_key_map(k::Named::Enter, {}));
}

TEST_F(AppTest, TheUpdateOfferBlocksWhatLiesUnderIt) {
  App app = make(true);
  app.update_overlay_open = true;
  app.settings_open = true;
  // Neither message may get through: navigation would leave the library page, and Escape would
  // close the settings opened above.
  app.dispatch(msg::Navigate{Page::News});
  app.dispatch(msg::Escape{});
  EXPECT_EQ(app.page, Page::Library);
  EXPECT_TRUE(app.settings_open);
  app.dispatch(msg::Back{});  // Back still acts on what lies under the overlay
  EXPECT_FALSE(app.settings_open);
  EXPECT_EQ(app.overlay_key, "tarnwick-block");
}

// A script acts on the window under the offer, as the self-update scenario
// does: its steps go to the update, not through the filter.
TEST_F(AppTest, CaptureStepsAreNotHeldBackByTheUpdateOffer) {
  App app = make(true);
  app.update_overlay_open = true;
  app.capture->steps = {capture::message(0, msg::Navigate{Page::News}), capture::end()};
  // Puts the previous step in the past, so that the first step is due on this single tick however
  // little time has passed since the setup.
  app.capture->last_step_at = now_instant() - std::chrono::milliseconds(10);
  app.dispatch(msg::CaptureTick{});
  EXPECT_EQ(app.page, Page::News);
  EXPECT_TRUE(app.update_overlay_open);
}

TEST_F(AppTest, AnIdleWindowDrawsNoFrames) {
  App app = make(true);
  const Instant later = now_instant() + std::chrono::seconds(10);
  // A new App may still be running its opening animations; clearing both start times leaves
  // nothing that moves, which is the idle state to test.
  app.page_switched_at.reset();
  app.rail_slide_at.reset();
  EXPECT_FALSE(wants_frames(app, later));
  app.update(msg::ToggleRailCompact{});
  notify(app, "busy", "", {}, false);
  EXPECT_TRUE(wants_frames(app, later));
  // With the notice gone, the next check rests on the page switch and the rail, not on the notice.
  app.notices.clear();
  app.update(msg::Navigate{Page::News});
  EXPECT_TRUE(wants_frames(app, later));
  // The switch began about ten seconds before this instant, yet the check above still wants
  // frames. The tick has to be handled before the window can fall idle again.
  app.update(msg::Tick{later});
  EXPECT_FALSE(wants_frames(app, later + std::chrono::seconds(10)));
}

TEST_F(AppTest, SinceYourLastVisitCountsWhatIsNew) {
  App app = make(true);
  const auto notes = since_last_visit(app, app.previous_visit + 1);
  // Counted before the read set is changed below, because the first check must hold whether the
  // demo news has unread posts or not.
  const std::size_t unread = app.news->unread_count();
  const bool has_news_line =
      std::any_of(notes.begin(), notes.end(), [](const auto& n) { return n.kind == library::VisitKind::News; });
  EXPECT_EQ(has_news_line, unread > 0);
  app.news->read.ids.clear();
  for (const auto& item : app.news->items) app.news->read.insert(item.id);
  const auto quiet = since_last_visit(app, app.previous_visit + 1);
  EXPECT_TRUE(
      std::none_of(quiet.begin(), quiet.end(), [](const auto& n) { return n.kind == library::VisitKind::News; }));
}

// An app is listed when it has an update and was released between the
// previous visit and today, both days included.
TEST_F(AppTest, SinceYourLastVisitListsAppUpdatesReleasedMeanwhile) {
  App app = make(true);
  const std::int64_t visit = app.previous_visit, today = visit + 3;
  // The release dates below are built as text from day 15, so the previous visit has to fall on
  // that day. Offsets from -5 to 16 give two-digit days inside the month; others would need real
  // date arithmetic.
  ASSERT_EQ(visit, days_from_civil(2026, 10, 15));
  struct Case {
    std::optional<std::int64_t> released;  // days after the previous visit
    bool update;
    bool listed;
  };
  // Today is offset 3, so 0 and 3 are the included edges and -1 and 4 fall just outside. The last
  // two cases fail for want of an update and of a release date.
  const Case cases[] = {{-1, true, false}, {0, true, true},   {3, true, true},
                        {4, true, false},  {0, false, false}, {std::nullopt, true, false}};
  ASSERT_FALSE(app.workshop->apps.empty());
  apps::WorkshopApp& a = app.workshop->apps.front();
  a.version = catalog::Version{4, 5, 6};
  for (const Case& c : cases) {
    // Without the reset, the case with no date would keep day 19 from the case with offset 4.
    a.released.reset();
    if (c.released) a.released = "2026-10-" + std::to_string(15 + *c.released);
    // Replaces the record of the previous case or of the demo data. Installed 4.5.5 against 4.5.6
    // is an update; equal versions are none.
    app.workshop->installed.insert_or_assign(
        a.key, workshop::InstalledApp{std::nullopt, c.update ? catalog::Version{4, 5, 5} : a.version});
    const auto notes = since_last_visit(app, today);
    const auto line = std::find_if(notes.begin(), notes.end(),
                                   [&](const auto& n) { return n.kind == library::VisitKind::App && n.key == a.key; });
    // Has to be an assertion that stops the test, since the iterator is dereferenced below when a
    // line is expected.
    ASSERT_EQ(line != notes.end(), c.listed) << c.released.value_or(-99) << " update " << c.update;
    if (c.listed) {
      EXPECT_EQ(line->text, a.name + " 4.5.6");
    }
  }
}
}  // namespace

namespace {

// After each message the dispatcher asks for the chosen jigsaw picture of
// this theme as the page backdrop, once while the request is out, and never
// for a picture it already holds or for a box that is gone.
TEST_F(AppTest, TheBackdropPictureIsAskedForOncePerBoxAndTheme) {
  // Serves only to read the theme; the cases rely on each App made the same way having that theme
  // too.
  App probe = make(true);
  const std::string slug = jigsaw::list::boxes().front().slug;
  const bool dark = probe.palette.dark;
  const auto image = ui::ImageHandle::from_rgba(1, 1, std::vector<std::uint8_t>(4, 255));
  struct Case {
    const char* what;
    std::optional<std::string> setting;
    std::optional<JigsawPictureKey> held, asked;
    bool asks;
  };
  const Case cases[] = {
      {"no backdrop chosen", std::nullopt, std::nullopt, std::nullopt, false},
      {"nothing held yet", slug, std::nullopt, std::nullopt, true},
      {"the same request is out", slug, std::nullopt, JigsawPictureKey{slug, dark}, false},
      {"the picture is held", slug, JigsawPictureKey{slug, dark}, std::nullopt, false},
      {"held for the other theme", slug, JigsawPictureKey{slug, !dark}, std::nullopt, true},
      {"out for the other theme", slug, std::nullopt, JigsawPictureKey{slug, !dark}, true},
      {"held for another box", slug, JigsawPictureKey{"another", dark}, std::nullopt, true},
      {"a box no list has", "gone-from-the-boxes", std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new App for each case, because the call under test writes the request key and would
    // otherwise affect the next case.
    App app = make(true);
    app.page = Page::Library;
    app.prefs.backdrop = c.setting;
    app.jigsaw_picture.reset();
    if (c.held) app.jigsaw_picture = JigsawPicture{image, *c.held};
    app.jigsaw_picture_key = c.asked;
    EXPECT_EQ(!is_none(jigsaw_after_dispatch(app)), c.asks);
    // A new request records its key, replacing one for the other theme, and that key keeps the
    // next call quiet. When nothing is asked, the key must stay as it was, empty or not.
    if (c.asks)
      EXPECT_EQ(app.jigsaw_picture_key, (JigsawPictureKey{slug, dark}));
    else
      EXPECT_EQ(app.jigsaw_picture_key, c.asked);
  }
}

}  // namespace
