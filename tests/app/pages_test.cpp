// The window's own pages seen through the App: the Settings choices and
// what reaches prefs.json, the detection cards' facts from real UserCfg.opt
// files, the About card's update check and hidden door, and the small rules
// of the account and contact views.
#include <fstream>

#include "about/grid.h"
#include "about/release_notes.h"
#include "app_fixture.h"
#include "library/state.h"
#include "main/pages_view.h"
#include "main/view_account.h"
#include "main/view_contact.h"
#include "main/view_parts.h"
#include "tw_apps_fixtures_embedded.h"
#include "ui/qt/run.h"
#include "ui/render/services.h"
#include "ui/runtime/headless.h"
#include "workshop/state.h"

namespace {

using namespace std::chrono_literals;

// Reads the bytes unchanged, since binary mode does no line-end translation. A file that can't be
// opened gives an empty string, not an error, so a missing file reaches the caller as empty text.
std::string read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// Replaces whatever the file held. The stream is a temporary, closed at the end of its statement,
// so the text is on disk before the next line of the test looks for it.
void write(const std::filesystem::path& p, std::string_view text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// The paths below lie under the fixture's `folder`, so the tests compare real files there with the
// App's state in memory.
class PagesTest : public AppTest {
 protected:
  std::filesystem::path prefs_file() const { return folder / "roaming" / "Quillmoor" / "Tarnwick" / "prefs.json"; }
  // Reads the file anew on each call, so a check sees what is on disk at that moment and not what
  // the App holds. It must have a value before a test dereferences it.
  std::optional<Prefs> saved() const { return Prefs::read_map(read(prefs_file())); }
  // The place where the Store edition keeps its file. The detection test puts a folder, then two
  // different files, at this one path.
  std::filesystem::path store_usercfg() const {
    return folder / "local" / "Packages" / "Microsoft.FlightSimulator_8wekyb3d8bbwe" / "LocalCache" / "UserCfg.opt";
  }
};

// The area counts in scaled units: 1920 by 1032 at scale 1.5 is only 1280 by 688 and is refused,
// while 2560 by 1392 at the same scale is about 1706 by 928 and fits. With no known monitor size
// nothing is refused.
TEST_F(PagesTest, LargeFitsOnlyWhereTheSmallestWindowFits) {
  struct Case {
    float scale;
    std::optional<placement::AreaSize> area;
    bool fits;
  };
  const Case cases[] = {
      {1.0f, placement::AreaSize{1920, 1040}, true},
      {1.0f, placement::AreaSize{1280, 720}, false},
      {1.5f, placement::AreaSize{1920, 1032}, false},
      {1.5f, placement::AreaSize{2560, 1392}, true},
      {1.0f, std::nullopt, true},
  };
  App app = make();
  for (const Case& c : cases) {
    app.scale_factor = c.scale;
    app.monitor_size = c.area;
    EXPECT_EQ(settings::large_fits(app), c.fits) << c.scale;
  }
  // The core refuses a Large that does not fit, even when the message comes.
  app.scale_factor = 1;
  // The same area and scale as the refused second row, so the message below must leave the zoom at
  // 1.
  app.monitor_size = placement::AreaSize{1280, 720};
  app.update(msg::SetZoom{1.25f});
  EXPECT_EQ(app.zoom, 1.0f);
}

// The panel starts at 230 beside the wide rail and at 74 beside the narrow one. The rail is narrow
// when the user chose so or when the window is less than 1000 wide.
TEST_F(PagesTest, PanelAnchorFollowsTheRail) {
  App app = make();
  app.rail_compact = false;
  app.window_size = {1000, 700};
  EXPECT_EQ(settings::anchor_left(app), 230);
  // Just under the limit, which shows that 1000 itself still counts as wide.
  app.window_size = {999.9f, 700};
  EXPECT_EQ(settings::anchor_left(app), 74);
  app.window_size = {1400, 700};
  // The compact choice wins even in a window with ample room.
  app.rail_compact = true;
  EXPECT_EQ(settings::anchor_left(app), 74);
}

TEST_F(PagesTest, AdviceLineTakesTheFirstRuleThatApplies) {
  App app = make();
  const std::filesystem::path shared = folder / "Community";
  // Both rules hold at first: the two simulators share one folder, and that folder is also the
  // second one. Only the order of the rules decides which text comes out.
  app.library->folders[0].community = shared;
  app.library->folders[1].community = shared;
  app.library->second_folder = shared;
  EXPECT_TRUE(settings::advice_line(app)->starts_with("MSFS 2024 also loads the MSFS 2020 Community folder."));
  // Without the second folder the first rule falls away, and the equal Community folders are left
  // for the next one.
  app.library->second_folder.reset();
  EXPECT_TRUE(settings::advice_line(app)->starts_with("Both simulators load the same Community folder."));
  // Different folders and no second folder: no rule applies, so there is no line at all rather
  // than an empty one.
  app.library->folders[1].community = folder / "Other";
  EXPECT_FALSE(settings::advice_line(app));
}

TEST_F(PagesTest, VolumeAndFoldersAreSavedAtOnceAndAPickedFolderSurvivesARestart) {
  App app = make();
  app.update(msg::SetSoundVolume{0.35f});
  // Stops the test here if nothing was written, because the next line dereferences the result.
  ASSERT_TRUE(saved());
  EXPECT_FLOAT_EQ(saved()->sfx_volume, 0.35f);

  const std::filesystem::path picked = folder / "My add-ons";
  std::filesystem::create_directories(picked);
  // An empty path is what a cancelled dialog sends. It must not be taken for a wish to clear the
  // folder, which has a message of its own.
  app.update(msg::CommunityFolderPicked{std::nullopt, Simulator::fs2020});
  EXPECT_FALSE(saved()->dir_fs2020) << "a cancelled dialog changes nothing";
  app.update(msg::CommunityFolderPicked{picked, Simulator::fs2020});
  EXPECT_EQ(saved()->dir_fs2020, picked.string());

  // A second App built from the prefs just read from disk plays the part of the restart.
  App again = make(false, *saved());
  EXPECT_EQ(again.library->folders[0].addons, picked);
  // Clearing has to reach both the file and the running App. If only one were cleared, the folder
  // would return at the next start or linger until then.
  again.update(msg::ClearCommunityFolder{Simulator::fs2020});
  EXPECT_FALSE(saved()->dir_fs2020);
  EXPECT_FALSE(again.library->folders[0].addons);
}

TEST_F(PagesTest, AThemeChangeDropsTheGlassOfTheOldColours) {
  App app = make();
  // An empty backdrop is enough, as the test only asks whether one is held.
  app.overlay_backdrop = Backdrop{};
  // With the panel open, dropping the backdrop alone would leave it without its glass, so the
  // theme change must also queue a new capture for Settings.
  app.settings_open = true;
  app.update(msg::SetTheme{ThemeChoice::Light});
  EXPECT_FALSE(app.overlay_backdrop);
  // The panel shows again once a backdrop in the new colours is captured.
  EXPECT_TRUE(app.pending_overlay && std::holds_alternative<overlay::Settings>(*app.pending_overlay));
  EXPECT_FALSE(app.palette.dark);
}

TEST_F(PagesTest, HidingASimulatorIsSavedAndMovesTheSelection) {
  App app = make();
  // Both simulators get an add-ons folder, so one is left to select when the other is hidden.
  app.library->folders[0].addons = folder / "a";
  app.library->folders[1].addons = folder / "b";
  app.simulator = Simulator::fs2024;
  // The hidden simulator is the selected one, so the selection has to move to the one still shown.
  app.update(msg::SetSimulatorShown{Simulator::fs2024, false});
  EXPECT_TRUE(saved()->hide_fs2024);
  EXPECT_EQ(app.simulator, Simulator::fs2020);
}

TEST_F(PagesTest, DetectionFactsComeFromTheUserCfgFiles) {
  // A UserCfg.opt that cannot be read (here a folder where the file should be).
  std::filesystem::create_directories(store_usercfg());
  App app = make();
  // Runs the detection again on the same App at every stage, so each result must replace the one
  // before it.
  community_folders(app);
  ASSERT_TRUE(app.sim_detect_failures[0]);
  const auto* unreadable = std::get_if<sims::Unreadable>(&*app.sim_detect_failures[0]);
  ASSERT_TRUE(unreadable);
  EXPECT_EQ(unreadable->file, store_usercfg());
  EXPECT_FALSE(app.library->folders[0].addons);

  // One that reads but names no packages folder.
  std::filesystem::remove_all(store_usercfg());
  write(store_usercfg(), "Graphics {\n}\n");
  community_folders(app);
  ASSERT_TRUE(app.sim_detect_failures[0]);
  EXPECT_TRUE(std::holds_alternative<sims::NoPath>(*app.sim_detect_failures[0]));

  // One that names it: detected, no problem left.
  const std::filesystem::path packages = folder / "Packages2020";
  std::filesystem::create_directories(packages / "Community");
  // The path goes in as it is, between quotes, with its backslashes not doubled.
  write(store_usercfg(), "InstalledPackagesPath \"" + packages.string() + "\"\n");
  community_folders(app);
  EXPECT_FALSE(app.sim_detect_failures[0]);
  // The Community folder is the one inside the named packages folder. With no folder picked by the
  // user, the add-ons folder is the same one.
  EXPECT_EQ(app.library->folders[0].community, packages / "Community");
  EXPECT_EQ(app.library->folders[0].addons, packages / "Community");
}

TEST_F(PagesTest, AForgedDetectionForgetsThatSimulatorsFolders) {
  App app = make(true);
  // The add-ons folder comes first and the Community folder second. All four paths differ, so a
  // reset of the wrong simulator would show.
  app.library->folders[0] = {folder / "a", folder / "c"};
  app.library->folders[1] = {folder / "b", folder / "d"};
  // The message names only the 2020 simulator, so only index 0 loses its folders and gains a
  // failure.
  app.update(msg::SetDetection{sims::Unreadable{"C:\\x\\UserCfg.opt"}, Simulator::fs2020});
  EXPECT_FALSE(app.library->folders[0].addons);
  EXPECT_FALSE(app.library->folders[0].community);
  EXPECT_EQ(app.library->folders[1].addons, folder / "b");
  EXPECT_TRUE(app.sim_detect_failures[0]);
}

// How many pixels of a frame are within two steps of a colour in each channel.
std::size_t pixels_near(const ui::runtime::Screenshot& shot, ui::Color c) {
  std::size_t n = 0;
  for (std::uint32_t y = 0; y < shot.height; ++y)
    for (std::uint32_t x = 0; x < shot.width; ++x) {
      const ui::Color q = ui::runtime::pixel(shot, x, y);
      // Channels run from 0 to 1, so a difference is scaled to 255 steps first: 0.500 against
      // 0.507 is about 1.8 steps and counts. Alpha is not compared.
      if (std::abs(q.r - c.r) * 255 <= 2 && std::abs(q.g - c.g) * 255 <= 2 && std::abs(q.b - c.b) * 255 <= 2) ++n;
    }
  return n;
}

// The last shown simulator's toggle is locked and drawn in half-strength gold,
// over the card's own surface; an unlocked one is full gold.
TEST_F(PagesTest, ALockedSimulatorToggleShowsItsGoldAtHalfStrength) {
  // Qt needs its application object before the text engine can work with fonts.
  ASSERT_TRUE(ui::qt::ensure_application());
  struct Case {
    bool other_detected;
    float gold;
  };
  for (const Case c : {Case{true, 1.0f}, Case{false, 0.55f}}) {
    App app = make();
    // Simulator 2020 is present in both rounds. Its toggle is locked only when 2024 is absent,
    // since it is then the last one shown.
    app.library->folders[0].addons = folder / "a";
    if (c.other_detected) app.library->folders[1].addons = folder / "b";
    // Copied out before the App is moved into the harness two lines below. The view holds its own
    // copy too.
    const Palette palette = app.palette;
    ui::runtime::Application<App, Message> card;
    card.state = std::make_shared<App>(std::move(app));
    card.update = [](App&, Message) { return Task::none(); };
    card.view = [palette](const App& s) { return settings::detection_card(s, palette, Simulator::fs2020); };
    ui::runtime::Harness<App, Message> h(std::move(card), {420, 80},
                                         {&ui::render::default_text_engine(), &ui::render::default_image_info()});
    const ui::Color surface = palette[1], gold = palette[8];
    // Each channel moves from the surface toward the gold by the given share. With a surface of
    // 0.1, a gold of 0.9 and a share of 0.55 the result is 0.1 + 0.8 * 0.55 = 0.54.
    const ui::Color track{surface.r + (gold.r - surface.r) * c.gold, surface.g + (gold.g - surface.g) * c.gold,
                          surface.b + (gold.b - surface.b) * c.gold, 1};
    // The track of a 16-high toggle, less its knob and rounded ends.
    EXPECT_GT(pixels_near(h.render(1, surface), track), 100u) << "gold share " << c.gold;
  }
}

class AboutTest : public PagesTest {
 protected:
  App open_about(bool shots) {
    App app = make(shots);
    // The clock and the opening time start equal, so the seconds given to `at` count from the
    // moment the page opened.
    app.last_tick = now_instant();
    app.about_opened_at = app.last_tick;
    app.about_art = std::make_shared<const about::Grid>(*about::ascii_art());
    return app;
  }
  // Sets the time since the opening, not a step from the last call. The page must be open, as the
  // opening time is dereferenced. The cast is needed because float seconds don't convert to clock
  // ticks by themselves.
  static void at(App& app, float seconds) {
    app.last_tick =
        *app.about_opened_at + std::chrono::duration_cast<Instant::duration>(std::chrono::duration<float>(seconds));
  }
};

TEST_F(AboutTest, TheSeventhQuillOpensTheGamesWhileTheRayCrossesIt) {
  App app = open_about(false);
  at(app, 1.5f);
  app.update(msg::AboutArtClicked{38, 12});
  EXPECT_FALSE(app.games_unlocked) << "before the ray starts";
  at(app, 4.0f);
  // The same moment as the accepted click below and the same row, so only the column makes the
  // difference.
  app.update(msg::AboutArtClicked{30, 12});
  EXPECT_FALSE(app.games_unlocked) << "two cells away from the quill";
  app.update(msg::AboutArtClicked{38, 12});
  EXPECT_TRUE(app.games_unlocked);
  EXPECT_TRUE(saved()->games_unlocked);
  // The caption depends on when the unlock happened: during this opening it announces it, and an
  // opening that began later, as set below, gets the other line.
  EXPECT_EQ(about::caption(app), "Somewhere, something unlocked!");

  // The next opening remembers it.
  app.about_opened_at = app.last_tick + 1s;
  EXPECT_EQ(about::caption(app), "The seventh quill remembers you");

  App closed = open_about(false);
  closed.about_opened_at.reset();
  // The right cell, but with no opening time there is no ray to measure, so the click does
  // nothing.
  closed.update(msg::AboutArtClicked{38, 12});
  EXPECT_FALSE(closed.games_unlocked);
}

TEST_F(AboutTest, AScreenshotRunUnlocksWithoutTouchingTheSettings) {
  App app = open_about(true);
  at(app, 4.0f);
  app.update(msg::AboutArtClicked{38, 12});
  EXPECT_TRUE(app.games_unlocked);
  // The file may be absent or present without the flag. Its existence is tested first, so a
  // missing file is never dereferenced.
  EXPECT_FALSE(std::filesystem::exists(prefs_file()) && saved()->games_unlocked);
}

TEST_F(AboutTest, UpdateCheckShowsCheckingForAtLeast1Point2SecondsThenItsOutcome) {
  App app = open_about(false);
  EXPECT_EQ(about::status(app), about::Status::NotChecked);
  app.update(msg::CheckForUpdates{});
  EXPECT_EQ(app.update_check, UpdateCheck::Checking);
  // The answer comes at once, and it is held back until the shortest showing time has passed since
  // the check began.
  app.update(msg::AppsFetched{api::Failed{"offline"}});
  app.last_tick = *app.update_check_at + 100ms;
  EXPECT_EQ(about::status(app), about::Status::Checking) << "an answer at once still shows Checking";
  app.last_tick = *app.update_check_at + 1300ms;
  EXPECT_EQ(about::status(app), about::Status::Failed);

  // A second check on the same App begins a new waiting time, and its outcome must replace the
  // failure.
  app.update(msg::CheckForUpdates{});
  app.update(msg::AppsFetched{api::NotModified{}});
  app.last_tick = *app.update_check_at + 1300ms;
  EXPECT_EQ(about::status(app), about::Status::UpToDate);

  // A feed whose entry of this program is newer offers it.
  const auto bytes = apps_fixtures::embedded("fixtures/apps.json");
  std::string feed(bytes.begin(), bytes.end());
  // The counts are the lengths of the texts searched for, 15 and 18 characters. If the fixture
  // lost either text, `find` would return npos and `replace` would throw, so the test can't pass
  // unnoticed.
  feed.replace(feed.find("\"key\": \"caddry\""), 15, "\"key\": \"tarnwick\"");
  feed.replace(feed.find("\"version\": \"1.1.1\""), 18, "\"version\": \"9.1.0\"");
  app.update(msg::AppsFetched{api::Fresh{feed}});
  EXPECT_EQ(about::status(app), about::Status::Offer);
}

// The offer is the Workshop's: an apps list from the cache offers it as well
// as a fresh one, and a version that is not newer than the running one never.
TEST_F(AboutTest, TheOfferFollowsTheWorkshopsOwnEntry) {
  App app = open_about(false);
  // Cleared so that an offer can come only from the list given to the Workshop.
  app.own_app_version.reset();
  std::vector<apps::WorkshopApp> list = apps_but_own(app);
  auto with_own = list;
  with_own.push_back(own_entry("9.1.0"));
  app.workshop->set_feed(app.workshop->groups, with_own);
  EXPECT_EQ(about::status(app), about::Status::Offer);
  ASSERT_TRUE(about::offered_update(app));
  EXPECT_EQ(about::offered_update(app)->version.to_string(), "9.1.0");

  // The same version as the running one is not newer, so the entry stays in the list but offers
  // nothing.
  with_own.back().version = apps::running_version();
  app.workshop->set_feed(app.workshop->groups, with_own);
  EXPECT_NE(about::status(app), about::Status::Offer);

  app.workshop->set_feed(app.workshop->groups, list);
  // A high version remembered on the App is not enough by itself: without an entry in the list
  // there is nothing to offer.
  app.own_app_version = catalog::Version::parse("9.9.9");
  EXPECT_NE(about::status(app), about::Status::Offer) << "no entry of this program in the list, no offer";
}

TEST(ReleaseNotes, ReadOnceAndStrictly) {
  const auto& notes = about::release_notes();
  // Compares addresses, not contents, so a second parse giving equal notes would fail here.
  EXPECT_EQ(&notes, &about::release_notes()) << "one list for the whole run";
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.front().version, "1.2.0");
  // White space after the list is accepted. Other text after it, as in the last check, makes the
  // whole parse fail.
  EXPECT_TRUE(about::parse_releases(R"([{"version":"1.0.0","lines":[{"text":"First","sub":false}]}])"
                                    " \r\n\t"));
  EXPECT_FALSE(about::parse_releases(R"([{"version":"1.0.0","lines":[]}] x)"));
}

// Christmas on the machine: a normal run sees it, a screenshot run stays on
// its own fixed day, so its About shots carry no snow.
TEST_F(PagesTest, TheAutomaticLayerOfAScreenshotRunGoesByItsFixedDay) {
  // Noon UTC falls on the 25th in local time from twelve hours behind UTC to nearly twelve ahead,
  // so the day check doesn't hang on the machine's zone there.
  const std::int64_t christmas_noon = *parse_datetime("2026-12-25T12:00:00Z");
  const LocalTime normal = about::seasonal_clock(make(false), christmas_noon);
  EXPECT_EQ(normal.month, 12u);
  EXPECT_EQ(normal.day, 25u);
  const LocalTime shots = about::seasonal_clock(make(true), christmas_noon);
  EXPECT_EQ(shots.month, 10u);
  EXPECT_EQ(shots.day, 15u);
  EXPECT_EQ(about::seasonal_layer(msg::AboutEvent::Auto, 10, 15, static_cast<int>(shots.hour)), about::Layer::None);
}

TEST(AboutRules, SeasonalLayerFollowsTheEventAndTheLocalDate) {
  using about::Layer;
  using E = msg::AboutEvent;
  struct Case {
    E event;
    int month, day, hour;
    Layer layer;
  };
  // The rows stand at the edges: snow begins at 18:00 on the 24th and still falls late on the
  // 31st, fireworks take over at midnight, and the 2nd has nothing. An event chosen by hand
  // ignores the date, as in July.
  const Case cases[] = {
      {E::Auto, 12, 24, 17, Layer::None},
      {E::Auto, 12, 24, 18, Layer::Snow},
      {E::Auto, 12, 31, 23, Layer::Snow},
      {E::Auto, 1, 1, 0, Layer::Fireworks},
      {E::Auto, 1, 2, 12, Layer::None},
      {E::Snow, 7, 14, 12, Layer::Snow},
      {E::Fireworks, 7, 14, 12, Layer::Fireworks},
  };
  for (const Case& c : cases)
    EXPECT_EQ(about::seasonal_layer(c.event, c.month, c.day, c.hour), c.layer) << c.month << "-" << c.day;
  // The height is the window's less 158, so 700 gives 542 and 458 gives 300. For 900 that would be
  // 742, and the limit of 640 applies.
  EXPECT_EQ(about::notes_height(700), 542);
  EXPECT_EQ(about::notes_height(458), 300);
  EXPECT_EQ(about::notes_height(900), 640);
}

TEST(AccountRules, MinutesFreshnessColumnsAndCounts) {
  const account::Clock::time_point now{};
  // Minutes left round up, so 61 seconds read as 2 and 30 seconds as 1. A deadline that has passed
  // gives 0, not a wrapped unsigned number.
  EXPECT_EQ(account::minutes_left(now + 61s, now), 2u);
  EXPECT_EQ(account::minutes_left(now + 60s, now), 1u);
  EXPECT_EQ(account::minutes_left(now + 30s, now), 1u);
  EXPECT_EQ(account::minutes_left(now, now), 0u);
  EXPECT_EQ(account::minutes_left(now, now + 5s), 0u);

  account::State s;
  EXPECT_EQ(account::freshness_text(s, now), "");
  s.checked_at = now;
  EXPECT_EQ(account::freshness_text(s, now + 59s), " \u00B7 checked just now");
  EXPECT_EQ(account::freshness_text(s, now + 60s), " \u00B7 checked 1 min ago");
  // Age rounds down, unlike the minutes left: 119 seconds are still 1 minute.
  EXPECT_EQ(account::freshness_text(s, now + 119s), " \u00B7 checked 1 min ago");

  // Three columns start at exactly 718 and are the most there are. Below that there are two, even
  // for a zero or negative width.
  EXPECT_EQ(account::card_columns(718), 3u);
  EXPECT_EQ(account::card_columns(717.9f), 2u);
  EXPECT_EQ(account::card_columns(2000), 3u);
  EXPECT_EQ(account::card_columns(0), 2u);
  EXPECT_EQ(account::card_columns(-50), 2u);

  EXPECT_EQ(account::count_text(0), "0 add-ons");
  EXPECT_EQ(account::count_text(1), "1 add-on");
  EXPECT_EQ(account::count_text(2), "2 add-ons");
}

// The message editor's actions reach the form as its own, so the form's
// length guard sees every edit and the cursor stays where the user put it.
TEST(ContactEditor, ToolkitActionsBecomeTheFormsActions) {
  namespace a = ui::editor::action;
  ui::editor::Content content = ui::editor::Content::with_text("ab\ncd");
  // One character counts as typing and a longer insert as a paste.
  EXPECT_TRUE(std::holds_alternative<contact::Type>(contact::editor_action(content, a::Insert{"x"})));
  EXPECT_TRUE(std::holds_alternative<contact::Paste>(contact::editor_action(content, a::Insert{"pasted text"})));
  EXPECT_TRUE(std::holds_alternative<contact::Enter>(contact::editor_action(content, a::Enter{})));
  EXPECT_TRUE(std::holds_alternative<contact::Backspace>(contact::editor_action(content, a::Backspace{})));

  const auto moved = contact::editor_action(content, a::Click{{1, 1}});
  ASSERT_TRUE(std::holds_alternative<contact::MoveTo>(moved));
  EXPECT_EQ(std::get<contact::MoveTo>(moved).cursor, 4u) << "after \"ab\\nc\"";

  content.perform(a::Click{{0, 1}});
  const auto selected = contact::editor_action(content, a::Drag{{1, 2}});
  ASSERT_TRUE(std::holds_alternative<contact::Select>(selected));
  EXPECT_EQ(std::get<contact::Select>(selected).anchor, 1u);
  EXPECT_EQ(std::get<contact::Select>(selected).cursor, 5u);

  contact::Editor editor = contact::Editor::with_text("ab\ncd");
  // Applies the converted click to the form's own editor, so typing lands at offset 4, between "c"
  // and "d".
  editor.apply(std::get<contact::MoveTo>(moved));
  editor.apply(contact::Type{"X"});
  EXPECT_EQ(editor.text, "ab\ncXd");
}

}  // namespace
