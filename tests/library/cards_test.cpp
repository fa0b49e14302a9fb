// The library page and its cards built in their main states: what each
// shows, and what every press, entry and leave on them sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/view.h"
#include "library_fixtures.h"
#include "library_reading.h"

namespace {

using libfix::record;
using library::LibraryState;
using library::QueueEntry;
using libread::describe;
using libread::Shown;
using V = std::vector<std::string>;

const Palette& palette() { return Palette::dark_table(); }

// Leaves job unset, so progress is the one source of the numbers shown: 0.4f reads as "40 %" on a
// card. It is a fraction from 0 to 1, not a percentage.
QueueEntry waiting(const std::string& slug, Simulator sim = Simulator::fs2020, float progress = 0) {
  QueueEntry e;
  e.slug = slug;
  e.sim = sim;
  e.sim_progress = progress;
  return e;
}

// An entry whose transfer job runs in `phase` with these counters.
QueueEntry running(transfer::Phase phase, std::uint64_t done, std::uint64_t total, std::uint64_t rate = 0) {
  // Builds on waiting, so the slug is fixed to vantor and sim_progress stays 0; what the line
  // shows comes from the job's counters. With 500 of 1000 done at rate 100, (1000 - 500) / 100
  // gives "5 s left"; rate 0 leaves the time out.
  QueueEntry e = waiting("vantor");
  e.state = 0;
  e.job = std::make_shared<transfer::Job>();
  e.job->set_phase(phase);
  e.job->done = done;
  e.job->total = total;
  e.job->rate = rate;
  return e;
}

// The card's own pointer area: a press opens the product page, entering and
// leaving drive the hover glow under `key`.
void expect_card_area(const Shown& card, const std::string& key, const std::string& what) {
  // Reads the first area, so the card's own area has to come before those of its parts. A failed
  // assertion returns from this helper alone and the calling test goes on.
  ASSERT_FALSE(card.areas.empty()) << what;
  EXPECT_EQ(describe(card.areas[0].press), "App(OpenProduct(vantor))") << what;
  EXPECT_EQ(describe(card.areas[0].enter), "Select(" + key + ")") << what;
  EXPECT_EQ(describe(card.areas[0].exit), "Deselect(" + key + ")") << what;
}

// ---- The owned, not installed card ----

TEST(CompatCard, ShowsTheAddOnsStateAndSendsItsMessages) {
  // A row starts from one owned product with nothing installed or queued, and set changes that
  // state. shown lists texts that must be present; others on the card are not checked. An empty
  // bars means the card must draw no bar.
  struct Case {
    const char* what;
    std::function<void(LibraryState&)> set;
    V shown;
    const char* install;  // what "INSTALL" sends
    std::vector<float> bars;
  };
  const Case cases[] = {
      {"ready to install", [](LibraryState&) {}, {"The vantor", "1.0.0", "1000 B"}, "Install(vantor)", {}},
      {"made for the other simulator only",
       [](LibraryState& s) {
         // The product is made again with fs2024 and its fs2020 entry erased, so the FS2020 card
         // has nothing to install: it names the other simulator and drops the button.
         s.products[0] = libfix::product("vantor", "1.0.0", {"fs2024"});
         s.products[0].sims.erase("fs2020");
       },
       {"The vantor", "FS2024 only"},
       "no button",
       {}},
      {"first in the queue",
       [](LibraryState& s) { s.downloads = {waiting("vantor", Simulator::fs2020, 0.4f)}; },
       {"40 %"},
       "no button",
       {0.4f}},
      {"behind another simulator's download",
       [](LibraryState& s) {
         // The queue is one line for both simulators: corvane for FS2024 stands first, so vantor
         // for FS2020 shows "Queued" and not "25 %". The bar still stands at 0.25.
         s.downloads = {waiting("corvane", Simulator::fs2024), waiting("vantor", Simulator::fs2020, 0.25f)};
       },
       {"Queued"},
       "no button",
       {0.25f}},
      {"partly compatible, with two dependencies",
       [](LibraryState& s) {
         // A partial level does not block the install. It adds a note, and the fourth value of a
         // dependency resource is the name joined to it, so two dependencies give two "needs"
         // parts.
         s.products[0].sims["fs2020"].level = "partial";
         s.products[0].resources = {{"dependency", "dependency", "", "Base pack", "", {}},
                                    {"dependency", "dependency", "", "Sound pack", "", {}}};
       },
       {"Partly compatible with FS2020 \u00B7 needs Base pack \u00B7 needs Sound pack", "1000 B"},
       "Install(vantor)",
       {}},
  };
  for (const Case& c : cases) {
    LibraryState s = libfix::empty_state({libfix::product("vantor", "1.0.0")});
    s.owned = {"vantor"};
    c.set(s);
    const Shown card = libread::shown(library::compat_card(s, s.products[0], Simulator::fs2020, palette()));
    for (const std::string& t : c.shown) EXPECT_TRUE(card.has(t)) << c.what << ": " << t;
    EXPECT_EQ(card.sends("INSTALL"), c.install) << c.what;
    ASSERT_EQ(card.bars.size(), c.bars.size()) << c.what;
    for (std::size_t i = 0; i < c.bars.size(); ++i) EXPECT_NEAR(card.bars[i], c.bars[i], 1e-3f) << c.what;
    expect_card_area(card, "vantor", c.what);
  }
}

// ---- The progress line ----

TEST(DownloadLine, TheStatusAndTheBarFollowTheEntryAndItsJob) {
  using transfer::Phase;
  // The view gets no queue to look at, so queued has to be passed beside the entry.
  struct Case {
    const char* what;
    QueueEntry entry;
    bool queued;
    bool sized;  // the build has a size
    const char* status;
    float bar;
  };
  // Keeps a rate of 100, so the row shows that the word paused replaces "5 s left" and leaves the
  // counters and the bar alone.
  QueueEntry paused = running(Phase::Downloading, 500, 1000, 100);
  paused.paused = true;
  // Both paused and queued: the queue text wins and paused is not mentioned.
  QueueEntry paused_waiting = waiting("vantor");
  paused_waiting.paused = true;
  // More done than the total clamps both results: 2000 of 1000 fills the bar to 1, not 2, and
  // leaves 0 s. An entry without a job takes its bytes from progress and the build size, 0.5 *
  // 1000 = 500 B. Its remaining time comes without any rate, as there is no job to hold one.
  const Case cases[] = {
      {"asking for the link", running(Phase::Asking, 0, 0), false, true, "Starting\u2026", 0},
      {"no total yet, no rate", running(Phase::Downloading, 0, 0), false, true, "0 %", 0},
      {"a total and no rate yet", running(Phase::Downloading, 500, 1000), false, true, "500 B / 1000 B", 0.5f},
      {"a rate", running(Phase::Downloading, 500, 1000, 100), false, true, "500 B / 1000 B \u00B7 5 s left", 0.5f},
      {"more done than the total", running(Phase::Downloading, 2000, 1000, 100), false, true,
       "2.0 KB / 1000 B \u00B7 0 s left", 1},
      {"checking", running(Phase::Checking, 1000, 1000, 100), false, true, "Checking the download\u2026", 1},
      {"installing", running(Phase::Installing, 1000, 1000, 100), false, true, "Installing\u2026 100 %", 1},
      {"no job yet, sized build", waiting("vantor"), false, true, "0 B / 1000 B \u00B7 13 s left", 0},
      {"no job yet, no size", waiting("vantor"), false, false, "0 % \u00B7 13 s left", 0},
      {"a simulated download half way", waiting("vantor", Simulator::fs2020, 0.5f), false, true,
       "500 B / 1000 B \u00B7 7 s left", 0.5f},
      {"paused at the head", paused, false, true, "500 B / 1000 B \u00B7 paused", 0.5f},
      {"queued and paused", paused_waiting, true, true, "Queued \u2014 starts when the current download ends", 0},
  };
  for (const Case& c : cases) {
    product::Product p = libfix::product("vantor", "1.0.0");
    // Without a size there are no bytes to show, so the status falls back to a percentage.
    if (!c.sized) p.builds[0].size.reset();
    const Shown line = libread::shown(library::download_line(c.entry, c.queued, p, palette()));
    EXPECT_EQ(line.texts, V{c.status}) << c.what;
    ASSERT_EQ(line.bars.size(), 1u) << c.what;
    EXPECT_NEAR(line.bars[0], c.bar, 1e-3f) << c.what;
    EXPECT_TRUE(line.buttons.empty() && line.areas.empty()) << c.what << ": the line sends nothing";
  }
}

// ---- The update card ----

TEST(UpdateCard, EachStateShowsItsTextsAndEveryPartOpensTheProduct) {
  // The rows start from version 1.0.0 installed and 1.1.0 published, which makes an update
  // available. bars counts the download lines; their fill is checked in the DownloadLine test. An
  // empty shown, hidden or buttons checks nothing.
  struct Case {
    const char* what;
    std::function<void(LibraryState&)> set;
    V shown;
    V hidden;
    std::vector<std::pair<const char*, const char*>> buttons;  // label, what it sends
    std::size_t bars;
    bool picture;
  };
  // 4 by 4 pixels with 4 bytes each make the 64 bytes. The handle is kept outside the table
  // because its id is compared with the one the card draws.
  const ui::ImageHandle cover = ui::ImageHandle::from_rgba(4, 4, std::vector<std::uint8_t>(64, 200));
  // RESUME and PAUSE send the same TogglePause; just the label follows the paused flag. In the
  // paused row UPDATE gives way to RESUME and CANCEL. A product that is not owned keeps its
  // versions on show but loses UPDATE.
  const Case cases[] = {
      {"owned, nothing queued",
       [](LibraryState&) {},
       {"1.0.0", "\u2192 1.1.0", "Mar 5, 2025 \u00B7 1000 B"},
       {"Installed, but not in your Quillmoor purchases."},
       {{"UPDATE", "Update(vantor)"}, {"FULL CHANGELOG  \u2192", "OpenChangelog(vantor)"}},
       0,
       false},
      {"paused in the queue",
       [](LibraryState& s) {
         s.downloads = {waiting("vantor")};
         s.downloads[0].paused = true;
       },
       {"0 B / 1000 B \u00B7 paused"},
       {},
       {{"RESUME", "TogglePause(vantor)"}, {"CANCEL", "Cancel(vantor)"}, {"UPDATE", "no button"}},
       1,
       false},
      {"queued behind another download",
       [](LibraryState& s) {
         s.downloads = {waiting("corvane", Simulator::fs2024), waiting("vantor")};
       },
       {"Queued \u2014 starts when the current download ends"},
       {},
       {{"PAUSE", "TogglePause(vantor)"}, {"CANCEL", "Cancel(vantor)"}},
       1,
       false},
      {"not owned",
       [](LibraryState& s) { s.owned.clear(); },
       {"Installed, but not in your Quillmoor purchases.", "1.0.0", "\u2192 1.1.0"},
       {},
       {{"UPDATE", "no button"}, {"PAUSE", "no button"}},
       0,
       false},
      {"an undated release",
       [](LibraryState& s) { s.products[0].builds[0].changelog[0].date.reset(); },
       {" \u00B7 1000 B"},
       {},
       {},
       0,
       false},
      {"a cover picture", [&](LibraryState& s) { s.products[0].cover = cover; }, {}, {}, {}, 0, true},
  };
  for (const Case& c : cases) {
    LibraryState s = libfix::empty_state({libfix::product("vantor", "1.1.0")});
    s.owned = {"vantor"};
    s.installed_map[{Simulator::fs2020, "vantor"}] = record("fs2020", "1.0.0");
    c.set(s);
    const Shown card = libread::shown(library::update_card(s, s.products[0], Simulator::fs2020, palette()));
    for (const std::string& t : c.shown) EXPECT_TRUE(card.has(t)) << c.what << ": " << t;
    for (const std::string& t : c.hidden) EXPECT_FALSE(card.has(t)) << c.what << ": " << t;
    for (const auto& [label, message] : c.buttons) EXPECT_EQ(card.sends(label), message) << c.what << ": " << label;
    EXPECT_EQ(card.bars.size(), c.bars) << c.what << ": the download line";
    // The picture band shows the cover when there is one, else its gradient alone.
    EXPECT_EQ(card.pictures, c.picture ? std::vector<std::uint64_t>{cover.id()} : std::vector<std::uint64_t>{})
        << c.what;
    // The key differs from the plain slug used by entry_card, so hovering this card does not
    // select an installed card of the same product.
    expect_card_area(card, "card:vantor", c.what);
    // The card, its title and its picture band each open the product page.
    ASSERT_EQ(card.areas.size(), 3u) << c.what;
    EXPECT_EQ(card.areas[1].label, "THE VANTOR") << c.what << ": the title";
    EXPECT_EQ(card.areas[2].label, "") << c.what << ": the picture band";
    for (std::size_t i : {1u, 2u})
      EXPECT_EQ(describe(card.areas[i].press), "App(OpenProduct(vantor))") << c.what << ": area " << i;
  }
}

// ---- The installed entry card's pointer area ----

TEST(EntryCard, EnteringLeavingAndPressingTheCard) {
  // An open menu must not change what the card's own area sends, so the same check runs in both
  // states.
  for (const bool menu : {false, true}) {
    LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0")});
    s.installed_map[{Simulator::fs2020, "vantor"}] = record("fs2020", "1.2.0");
    if (menu) s.menu = "vantor";
    expect_card_area(libread::shown(library::entry_card(s, s.products[0], Simulator::fs2020, palette())), "vantor",
                     menu ? "menu open" : "at rest");
  }
}

// ---- The owned add-on card of the account page ----

TEST(OwnedCard, EachStatusLineHasItsWordsAndItsOneAction) {
  // One owned product at 1.2.0; set decides what is installed or queued. line is the text right
  // after the simulator's name. both and cover default to false, so rows may leave them out.
  struct Case {
    const char* what;
    std::function<void(LibraryState&)> set;
    Simulator line_of;  // the simulator whose line is read
    const char* line;
    // An index into palette(): in the rows 5 goes with a queued download or nothing installed, 8
    // with a development build, another simulator's build or an older version, and 11 with the
    // latest version.
    std::size_t colour;                                        // the line in muted, accent or green
    std::vector<std::pair<const char*, const char*>> buttons;  // label, what it sends
    bool both = false;                                         // both simulators listed, FS2020 first
    bool cover = false;                                        // the product has a cover picture
  };
  // Returns a setter to put in a row or to call at once. It copies the pointers and not the
  // characters, which holds because the arguments are string literals.
  const auto installed = [](const char* build, const char* version, Simulator sim = Simulator::fs2020) {
    return [=](LibraryState& s) { s.installed_map[{sim, "vantor"}] = record(build, version); };
  };
  // Both lines, FS2020 selected and up to date, so the one button is FS2024's.
  const auto beside_fs2020 = [&](std::function<void(LibraryState&)> fs2024) {
    // Captures by copy, because the returned setter runs long after the fs2024 argument of this
    // call is gone.
    return [=](LibraryState& s) {
      s.hidden[1] = false;
      installed("fs2020", "1.2.0")(s);
      fs2024(s);
    };
  };
  const auto fs2020 = Simulator::fs2020, fs2024 = Simulator::fs2024;
  // ForSim names the simulator of the line, while the library's own cards send a plain Install or
  // Update. A build made for the other simulator gets REPLACE even at the same version 1.2.0, so
  // the version alone does not decide the line; REPLACE still sends Update.
  const Case cases[] = {
      {"a download queued",
       [](LibraryState& s) {
         // vantor is second, yet this card shows its "37 %" and not the word "Queued" that
         // compat_card uses behind another download.
         s.downloads = {waiting("corvane"), waiting("vantor", Simulator::fs2020, 0.37f)};
       },
       fs2020,
       "37 %",
       5,
       {{"INSTALL", "no button"}}},
      {"not installed",
       [](LibraryState&) {},
       fs2020,
       "v1.2.0 \u00B7 not installed",
       5,
       {{"INSTALL", "ForSim(FS2020, Install(vantor))"}}},
      {"not installed, with a cover",
       [](LibraryState& s) { s.products[0] = libfix::with_cover(s.products[0]); },
       fs2020,
       "v1.2.0 \u00B7 not installed",
       5,
       {{"INSTALL", "ForSim(FS2020, Install(vantor))"}},
       false,
       true},
      {"a development build",
       [&](LibraryState& s) {
         // With no published version there is nothing to compare 0.9.0 with, so the line calls it
         // a development build and offers neither INSTALL nor UPDATE.
         s.products[0].builds[0].version.reset();
         installed("fs2020", "0.9.0")(s);
       },
       fs2020,
       "0.9.0 \u00B7 development build",
       8,
       {{"INSTALL", "no button"}, {"UPDATE", "no button"}}},
      {"the other simulator's build",
       installed("fs2024", "1.2.0"),
       fs2020,
       "fs2024 build \u2192 1.2.0",
       8,
       {{"REPLACE", "ForSim(FS2020, Update(vantor))"}}},
      {"an older version",
       installed("fs2020", "1.0.0"),
       fs2020,
       "Installed 1.0.0 \u2192 1.2.0",
       8,
       {{"UPDATE", "ForSim(FS2020, Update(vantor))"}}},
      {"the latest version",
       installed("fs2020", "1.2.0"),
       fs2020,
       "v1.2.0 \u00B7 installed",
       11,
       {{"UPDATE", "no button"}, {"REPLACE", "no button"}}},
      {"both listed, FS2024 not installed",
       beside_fs2020([](LibraryState&) {}),
       fs2024,
       "v1.2.0 \u00B7 not installed",
       5,
       {{"INSTALL", "ForSim(FS2024, Install(vantor))"}},
       true},
      {"both listed, FS2024 older",
       beside_fs2020(installed("fs2020", "1.0.0", fs2024)),
       fs2024,
       "Installed 1.0.0 \u2192 1.2.0",
       8,
       {{"UPDATE", "ForSim(FS2024, Update(vantor))"}},
       true},
      {"both listed, FS2024 from another build",
       beside_fs2020(installed("fs2024", "1.2.0", fs2024)),
       fs2024,
       "fs2024 build \u2192 1.2.0",
       8,
       {{"REPLACE", "ForSim(FS2024, Update(vantor))"}},
       true},
  };
  for (const Case& c : cases) {
    LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0")});
    s.owned = {"vantor"};
    s.hidden[1] = true;  // the FS2020 line alone
    c.set(s);
    const Shown card =
        libread::shown(library::owned_card(s, s.products[0], Simulator::fs2020, palette(), "me@example.com"));
    const std::string label = libread::sim_name(c.line_of);
    EXPECT_EQ(card.after(label), c.line) << c.what;
    ASSERT_NE(card.colour_of(c.line), nullptr) << c.what;
    EXPECT_EQ(*card.colour_of(c.line), palette()[c.colour]) << c.what << ": the line's colour";
    // The FS2024 name must be absent when its line is hidden. The build text "fs2024 build" is
    // lower case and does not count as that name.
    EXPECT_EQ(card.has("FS2024"), c.both) << c.what;
    if (c.both) {
      EXPECT_EQ(card.after("FS2020"), "v1.2.0 \u00B7 installed") << c.what;
      EXPECT_LT(std::find(card.texts.begin(), card.texts.end(), "FS2020") - card.texts.begin(),
                std::find(card.texts.begin(), card.texts.end(), "FS2024") - card.texts.begin())
          << c.what << ": the selected simulator first";
    }
    // The product row's picture: the sharp cover, or the gradient without one.
    EXPECT_EQ(card.pictures, c.cover ? std::vector{s.products[0].cover->id()} : std::vector<std::uint64_t>{}) << c.what;
    EXPECT_TRUE(card.has("Bought with") && card.has("me@example.com")) << c.what;
    for (const auto& [button, message] : c.buttons) EXPECT_EQ(card.sends(button), message) << c.what << ": " << button;
    // The button follows the simulator selected for the page, so it names FS2020 even in the rows
    // whose line is FS2024's.
    EXPECT_EQ(card.sends("MANAGE INSTALLS  \u203A"), "App(ManageInstalls(vantor, FS2020))") << c.what;
    expect_card_area(card, "vantor", c.what);
  }
}

// ---- The library page ----

TEST(LibraryPage, SectionsCountsOrderAndTheVisitItems) {
  // Two owned products with nothing installed are the start. Counts are compared as text. names
  // holds the exact titles in order, so it shows both the order of the sections and the sorting
  // within them.
  struct Case {
    const char* what;
    std::function<void(LibraryState&)> set;
    std::vector<std::pair<const char*, const char*>> counts;   // a section title and the count beside it
    V names;                                                   // the cards' product names, top to bottom
    std::vector<std::pair<const char*, const char*>> buttons;  // label, what it sends
  };
  const auto install = [](LibraryState& s, const char* slug, const char* version) {
    s.installed_map[{Simulator::fs2020, slug}] = record("fs2020", version);
  };
  const Case cases[] = {
      {"visit items of a product, the news and the articles",
       [](LibraryState& s) {
         // The kind picks the page to open. Product and App items also carry a slug, which goes
         // into the message; news and articles carry none.
         s.since_last_visit = {{"The dunmore is out", library::VisitKind::Product, "dunmore"},
                               {"2 studio news", library::VisitKind::News, std::nullopt},
                               {"1 new article", library::VisitKind::Articles, std::nullopt}};
       },
       {{"INSTALLED ON FS2020", "0"}},
       {"The vantor", "The dunmore"},
       {{"The dunmore is out", "App(OpenProduct(dunmore))"},
        {"2 studio news", "App(OpenNewsPage)"},
        {"1 new article", "App(OpenArticlesPage)"}}},
      {"a companion app's item",
       [](LibraryState& s) {
         s.since_last_visit = {{"Skylog 2.1", library::VisitKind::App, "skylog"}};
       },
       {},
       {"The vantor", "The dunmore"},
       {{"Skylog 2.1", "App(CompanionApp(skylog))"}}},
      {"installed add-ons, the newest release first",
       [&](LibraryState& s) {
         // dunmore's release of June 2025 is newer than vantor's of March 2025, so it comes first,
         // although the product list has vantor first.
         install(s, "vantor", "1.2.0");
         install(s, "dunmore", "2.0.0");
       },
       {{"INSTALLED ON FS2020", "2"}},
       {"The dunmore", "The vantor"},
       {}},
      {"two updates above the installed cards, in the same order",
       [&](LibraryState& s) {
         // A product with an update stays among the installed cards too, so both names appear
         // twice: in capitals on the update cards, then as written.
         install(s, "vantor", "1.0.0");
         install(s, "dunmore", "1.0.0");
       },
       {{"UPDATES", "2"}, {"INSTALLED ON FS2020", "2"}},
       {"THE DUNMORE", "THE VANTOR", "The dunmore", "The vantor"},
       {{"UPDATE ALL", "UpdateAll"}}},
      {"owned, not installed",
       [&](LibraryState& s) { install(s, "vantor", "1.2.0"); },
       {{"INSTALLED ON FS2020", "1"}, {"OWNED, NOT INSTALLED", "1"}},
       {"The vantor", "The dunmore"},
       {{"INSTALL", "Install(dunmore)"}}},
  };
  for (const Case& c : cases) {
    product::Product dunmore = libfix::product("dunmore", "2.0.0");
    dunmore.builds[0].changelog[0].date = "2025-06-01";
    LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0"), dunmore});
    s.owned = {"vantor", "dunmore"};
    c.set(s);
    const Shown page = libread::shown(library::page_view(s, palette(), Simulator::fs2020, 900));
    for (const auto& [title, count] : c.counts) EXPECT_EQ(page.after(title), count) << c.what << ": " << title;
    V names;
    // Exact matches alone are kept, so the visit item "The dunmore is out" is not taken for a
    // card.
    for (const std::string& t : page.texts)
      if (t == "The vantor" || t == "The dunmore" || t == "THE VANTOR" || t == "THE DUNMORE") names.push_back(t);
    EXPECT_EQ(names, c.names) << c.what;
    for (const auto& [label, message] : c.buttons) EXPECT_EQ(page.sends(label), message) << c.what << ": " << label;
  }
}

}  // namespace
