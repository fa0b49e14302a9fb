// The About card and the release-notes card as drawn in their states: the
// caption, the status box, the picture and the seasonal layer, the notes
// with the running version marked; what each control sends.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "about/art.h"
#include "about/grid.h"
#include "about/release_notes.h"
#include "app_fixture.h"
#include "contact/settings.h"
#include "main/pages_view.h"
#include "view_reading.h"
#include "widgets/seasonal.h"
#include "workshop/state.h"

namespace {

using namespace std::chrono_literals;
using Presses = std::multimap<std::string, std::string>;
using Texts = std::vector<std::string>;

// Path strings by which the status icons are counted; they must stay the same as those the card
// draws, or the counts no longer match.
constexpr const char* kCheck = "M5 12.5l4.5 4.5L19 7.5";
constexpr const char* kWarning = "M12 3.5L2.5 20h19z";

// The program's own entry in the apps list at a version newer than this one.
void offer_update(App& app) {
  app.own_app_version.reset();
  std::vector<apps::WorkshopApp> list = apps_but_own(app);
  list.push_back(own_entry("9.1.0"));
  // The groups go back in unchanged; only the list of apps is replaced.
  app.workshop->set_feed(app.workshop->groups, list);
}

// Each row builds a fresh App, places its times around one tick, draws the card and compares what
// is drawn. The presses are compared as a whole, so a control too many fails just like a missing
// one.
TEST_F(AppTest, TheAboutCardsShowTheirStateAndSend) {
  const std::string chat = contact::settings().chat_invite_url;
  // The controls every About row shares; the release-notes row replaces them with its own two.
  const Presses links = {{"[icon]", "CloseAbout"},
                         {"WHAT'S NEW  \u203A", "ShowReleaseNotes(true)"},
                         {"YouTube", "OpenUrl(https://video.quillmoor.example/@quillmoor)"},
                         {"Discord", "OpenUrl(" + chat + ")"},
                         {"quillmoor.example", "OpenUrl(https://www.quillmoor.example)"}};
  // Takes the first map by value, so adding a row's extra press leaves the shared links as they
  // were.
  const auto plus = [](Presses p, const Presses& more) {
    p.insert(more.begin(), more.end());
    return p;
  };
  const std::string ray = "When the ray of light hits the seventh quill";
  const std::string remembers = "The seventh quill remembers you";
  const std::string unlocked = "Somewhere, something unlocked!";
  const std::string up_to_date = "Tarnwick is up to date";
  const std::string failed = "Couldn't reach quillmoor.example. Try again later.";
  const std::string offer = "Tarnwick 9.1.0 is available";
  const Texts about_texts = {"QM", "TARNWICK", "Version 1.2.0"};
  const Texts statuses = {"Check for updates", "Checking\u2026", up_to_date, failed, offer};
  // Returns the status texts other than the given one. Used as a row's absent list, it proves that
  // the status box shows one state at a time.
  const auto except = [&](const std::string& shown) {
    Texts out;
    for (const std::string& t : statuses)
      if (t != shown) out.push_back(t);
    return out;
  };
  const auto with = [](Texts a, const Texts& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };

  // RecentAnswer is a check that has already succeeded but began so recently that the card still
  // says it is checking.
  enum class Check { None, Running, RecentAnswer, Reached, Failed };
  // Before and During say when the unlock came relative to the opening of the card: earlier gives
  // the "remembers you" caption, while it is open gives the "something unlocked" one.
  enum class Unlock { No, Before, During };
  // The four counts at the end are check marks, warning signs, snowfall canvases and fireworks
  // canvases, in that order.
  struct Case {
    const char* what;
    Check check;
    Unlock unlock;
    bool picture, offer, notes;
    msg::AboutEvent event;
    Presses presses;
    Texts shows, absent;
    std::size_t checks, warnings, snow, fireworks;
  };
  // The offered update uses a finished check like the up-to-date row, yet expects no check mark
  // and no up-to-date text: the offer takes the place of the result. The release-notes row asks
  // for snow and expects none.
  const Case cases[] = {
      {"not checked yet", Check::None, Unlock::No, true, false, false, msg::AboutEvent::Auto,
       plus(links, {{"Check for updates", "CheckForUpdates"}}), with(about_texts, {ray, "Check for updates"}),
       except("Check for updates"), 0, 0, 0, 0},
      {"checking", Check::Running, Unlock::No, true, false, false, msg::AboutEvent::Snow, links,
       with(about_texts, {"Checking\u2026"}), except("Checking\u2026"), 0, 0, 1, 0},
      {"an answer within the first 1.2 s",
       Check::RecentAnswer,
       Unlock::No,
       true,
       false,
       false,
       msg::AboutEvent::Fireworks,
       links,
       {"Checking\u2026"},
       except("Checking\u2026"),
       0,
       0,
       0,
       1},
      {"up to date", Check::Reached, Unlock::Before, false, false, false, msg::AboutEvent::Auto, links,
       with(about_texts, {up_to_date, remembers}), with(except(up_to_date), {ray, unlocked}), 1, 0, 0, 0},
      {"the service out of reach", Check::Failed, Unlock::During, true, false, false, msg::AboutEvent::Auto, links,
       with(about_texts, {failed, unlocked}), with(except(failed), {ray, remembers}), 0, 1, 0, 0},
      {"an update offered", Check::Reached, Unlock::No, true, true, false, msg::AboutEvent::Auto,
       plus(links, {{"SEE THE UPDATE", "ShowAppPage(tarnwick)"}}), with(about_texts, {offer}), except(offer), 0, 0, 0,
       0},
      {"release notes",
       Check::None,
       Unlock::No,
       true,
       false,
       true,
       msg::AboutEvent::Snow,
       {{"\u2039  ABOUT", "ShowReleaseNotes(false)"}, {"[icon]", "CloseAbout"}},
       {"WHAT'S NEW IN", "QM", "TARNWICK", "1.2.0", "Oct 8, 2026", "1.0.0", "Aug 15, 2026", "First release"},
       with(statuses, {"Version 1.2.0", ray}),
       0,
       0,
       0,
       0},
  };
  // How long before the view each check state began, and where it stands;
  // a check not begun has no start at all.
  struct Started {
    Check check;
    std::chrono::milliseconds ago;
    UpdateCheck state;
  };
  // The two Reachable entries differ only in age: at 500 ms the answer is inside the first 1.2 s
  // and is held back, at 3 s it is past that and shows.
  const Started checks_started[] = {{Check::Running, 3s, UpdateCheck::Checking},
                                    {Check::RecentAnswer, 500ms, UpdateCheck::Reachable},
                                    {Check::Reached, 3s, UpdateCheck::Reachable},
                                    {Check::Failed, 3s, UpdateCheck::Failed}};
  for (const Case& c : cases) {
    App app = make(true);
    // The reference for the other times, so it has to be set first: the card opened 5 s before it,
    // a check that began 3 s ago started 2 s after the opening, and an unlock During the visit
    // lies 4 s back.
    app.last_tick = now_instant();
    app.about_opened_at = app.last_tick - 5s;
    // Where a row has no picture the art stays unset, and no canvas for it may be drawn.
    if (c.picture) app.about_art = std::make_shared<const about::Grid>(*about::ascii_art());
    app.about_notes = c.notes;
    app.about_event = c.event;
    app.games_unlocked = c.unlock != Unlock::No;
    if (c.unlock == Unlock::Before) app.games_unlocked_at = *app.about_opened_at - 60s;
    if (c.unlock == Unlock::During) app.games_unlocked_at = *app.about_opened_at + 1s;
    // Clears any start the App came with. The None row matches no entry in the loop below and so
    // keeps none.
    app.update_check_at.reset();
    for (const Started& started : checks_started)
      if (started.check == c.check) {
        app.update_check_at = app.last_tick - started.ago;
        app.update_check = started.state;
      }
    if (c.offer) offer_update(app);
    const Palette& p = app.palette;
    const reading::Shown s = reading::shown(about::view(app, p, 1));

    EXPECT_EQ(reading::presses(s), c.presses) << c.what;
    for (const std::string& t : c.shows) EXPECT_TRUE(s.has(t)) << c.what << ": missing \"" << t << "\"";
    for (const std::string& t : c.absent) EXPECT_FALSE(s.has(t)) << c.what << ": shows \"" << t << "\"";
    EXPECT_EQ(s.icons_with(kCheck), c.checks) << c.what;
    EXPECT_EQ(s.icons_with(kWarning), c.warnings) << c.what;
    EXPECT_EQ(s.canvases_of<widgets::Snowfall<Message>>(), c.snow) << c.what;
    EXPECT_EQ(s.canvases_of<widgets::Fireworks<Message>>(), c.fireworks) << c.what;
    if (c.notes) {
      // Every release with its chip and date, the running one marked alone.
      for (const catalog::Release& r : about::release_notes()) {
        EXPECT_TRUE(s.has(r.version)) << c.what << ": " << r.version;
        for (const catalog::Line& line : r.lines) EXPECT_TRUE(s.has(line.text)) << c.what << ": " << line.text;
      }
      // Stops the test unless there is exactly one mark, so the search on the next line is sure to
      // find it.
      ASSERT_EQ(std::count(s.texts.begin(), s.texts.end(), "YOUR VERSION"), 1) << c.what;
      const auto mark = std::find(s.texts.begin(), s.texts.end(), "YOUR VERSION");
      // Guards the step back by two places on the next line.
      ASSERT_GE(mark - s.texts.begin(), 2);
      // The texts are in drawing order: "1.2.0", "Oct 8, 2026", "YOUR VERSION". Two places before
      // the mark is thus the version it belongs to.
      EXPECT_EQ(*(mark - 2), "1.2.0") << c.what << ": beside the running version's chip and date";
      EXPECT_EQ(s.canvases_of<about::AsciiCanvas<Message>>(), 0u) << c.what;
      // The notes card has no caption or status line, so the colour checks below would fail on it.
      continue;
    }
    EXPECT_EQ(s.canvases_of<about::AsciiCanvas<Message>>(), c.picture ? 1u : 0u) << c.what;
    const std::string caption = c.unlock == Unlock::No ? ray : c.unlock == Unlock::Before ? remembers : unlocked;
    // The plain caption uses palette entry 5; both captions about the unlock share entry 4.
    EXPECT_EQ(s.colour_of(caption), std::optional(c.unlock == Unlock::No ? p[5] : p[4])) << c.what;
    // The up-to-date line is drawn only for an older answer with no offer, so its colour can be
    // asked for only then.
    if (c.check == Check::Reached && !c.offer) {
      EXPECT_EQ(s.colour_of(up_to_date), std::optional(p[11])) << c.what;
    }
  }
}

}  // namespace
