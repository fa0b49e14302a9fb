// The product page's update panel and the manage-installs panel built in
// their main states: what each shows, and what every button sends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "library/view.h"
#include "library_fixtures.h"
#include "library_reading.h"
#include "widgets/text.h"

namespace {

namespace fs = std::filesystem;
using libfix::record;
using library::LibraryState;
using library::QueueEntry;
using libread::expect_shows;
using libread::Shown;
using V = std::vector<std::string>;
using libread::Sends;

// Builds the update panel and the manage-installs panel from hand-made states and compares their
// texts, buttons and bars with tables. Both tests create a fresh product with an FS2020 and an
// FS2024 build, mark it as owned, and then let the row change the state, so a row can take the
// ownership away again. The panel is built last and read back through libread::shown. Much of what
// is checked is the ForSim wrapper, which tells a command which simulator it is meant for.
const Palette& palette() { return Palette::dark_table(); }

// A queue entry with no progress of its own, which the panels show as "0 B / 1000 B" against the
// fixture's size. Its place in the downloads list matters: the first entry is the current download
// and later ones wait.
QueueEntry queued_for(Simulator sim, bool paused = false, const std::string& slug = "vantor") {
  QueueEntry e;
  e.slug = slug;
  e.sim = sim;
  e.paused = paused;
  return e;
}

// ---- Update panel ----

TEST(UpdatePanel, TitleChipAndActionsFollowTheInstallAndTheQueue) {
  // sim is the simulator the panel is about and page_sim the one the page shows. When they differ,
  // product commands are expected inside ForSim; when they match, they are sent bare.
  struct Case {
    const char* what;
    Simulator sim, page_sim;
    std::function<void(LibraryState&)> set;
    V shown, hidden;
    Sends sends;
    std::size_t bars;
  };
  // Copies its arguments into the returned function, so the function can outlive this call; the
  // text pointers come from literals.
  const auto put = [](Simulator sim, const char* build, const char* version) {
    return [=](LibraryState& s) { s.installed_map[{sim, "vantor"}] = record(build, version); };
  };
  // A queued download takes over the panel: PAUSE or RESUME and CANCEL replace the update button,
  // and one bar appears. Without an install the chip is the new version alone, with no arrow. A
  // wrong build is a replacement whatever its version, but it still sends Update.
  const Case cases[] = {
      {"an update in the page's simulator",
       Simulator::fs2020,
       Simulator::fs2020,
       put(Simulator::fs2020, "fs2020", "1.0.0"),
       {"Update available", "1.0.0", "\u2192 1.1.0", "Mar 5, 2025 \u00B7 1000 B"},
       {"Sign in to update it from here."},
       {{"UPDATE ON FS2020", "Update(vantor)"}, {"FULL CHANGELOG  \u2192", "OpenChangelog(vantor)"}},
       0},
      {"the other simulator's build, shown from the other page",
       Simulator::fs2024,
       Simulator::fs2020,
       put(Simulator::fs2024, "fs2020", "1.0.0"),
       {"New build for FS2024", "You have the fs2020 build in FS2024. Replace it with the new FS2024 build?"},
       {},
       {{"REPLACE ON FS2024", "ForSim(FS2024, Update(vantor))"},
        {"FULL CHANGELOG  \u2192", "ForSim(FS2024, OpenChangelog(vantor))"}},
       0},
      {"installing where it is not installed yet",
       Simulator::fs2020,
       Simulator::fs2020,
       [](LibraryState& s) { s.downloads = {queued_for(Simulator::fs2020)}; },
       {"Installing on FS2020", "1.1.0"},
       {"\u2192 1.1.0"},
       {{"PAUSE", "TogglePause(vantor)"}, {"CANCEL", "Cancel(vantor)"}, {"UPDATE ON FS2020", "no button"}},
       1},
      {"paused, for the other simulator",
       Simulator::fs2024,
       Simulator::fs2020,
       [](LibraryState& s) { s.downloads = {queued_for(Simulator::fs2024, true)}; },
       {"Installing on FS2024", "0 B / 1000 B \u00B7 paused"},
       {},
       {{"RESUME", "ForSim(FS2024, TogglePause(vantor))"}, {"CANCEL", "ForSim(FS2024, Cancel(vantor))"}},
       1},
      {"a build without a version",
       Simulator::fs2020,
       Simulator::fs2020,
       [](LibraryState& s) {
         // With no version in the catalog the panel still needs a text for the chip, and 0.0.0
         // stands there.
         s.products[0].builds[0].version.reset();
         s.downloads = {queued_for(Simulator::fs2020)};
       },
       {"Installing on FS2020", "0.0.0"},
       {"1.1.0"},
       {},
       1},
      {"installed, the build without a version",
       Simulator::fs2020,
       Simulator::fs2020,
       [&](LibraryState& s) {
         // The same fallback on the other side of the arrow, next to an installed version that is
         // known.
         s.products[0].builds[0].version.reset();
         put(Simulator::fs2020, "fs2020", "1.0.0")(s);
       },
       {"1.0.0", "\u2192 0.0.0"},
       {},
       {},
       0},
      {"signed out, the sign-in is never wrapped",
       Simulator::fs2024,
       Simulator::fs2020,
       [&](LibraryState& s) {
         // Clearing the purchases alone would mean "known not to own it"; owned_known must be
         // false as well for the sign-in to be offered. The sign-in concerns the account, not a
         // simulator, so it stays bare even though the two simulators differ here.
         s.owned_known = false;
         s.owned.clear();
         put(Simulator::fs2024, "fs2024", "1.0.0")(s);
       },
       {"Sign in to update it from here."},
       {},
       {{"SIGN IN", "App(OpenAccount)"}, {"UPDATE ON FS2024", "no button"}},
       0},
  };
  for (const Case& c : cases) {
    LibraryState s = libfix::empty_state({libfix::product("vantor", "1.1.0", {"fs2020", "fs2024"})});
    s.owned = {"vantor"};
    c.set(s);
    // The product is taken from the state after set has run, so a version removed by the row is
    // missing here too.
    const Shown panel = libread::shown(library::update_panel(s, s.products[0], c.sim, c.page_sim, palette()));
    expect_shows(panel, c.shown, c.hidden, c.sends, c.what);
    // One bar while a download is queued, paused or not, and none otherwise.
    EXPECT_EQ(panel.bars.size(), c.bars) << c.what << ": the download line";
  }
}

// ---- Manage-installs panel ----

const fs::path kFolder = "/sims/2020/Community/quillmoor-aircraft-vantor";

// This panel has a card for each simulator, so product commands are wrapped in ForSim even for the
// simulator that was asked for. Closing and account commands concern neither and stay bare. A row
// lists only the texts and buttons it is about, not everything on the panel.
TEST(ManagePanel, EachSimulatorsCardShowsItsStateAndSendsForItsSimulator) {
  struct Case {
    const char* what;
    Simulator sim;
    std::function<void(LibraryState&)> set;
    V shown, hidden;
    Sends sends;
  };
  // The folder defaults to the one in FS2020's Community; a row that installs elsewhere passes its
  // own.
  const auto put = [](Simulator sim, const char* build, const char* version, std::optional<fs::path> folder = kFolder) {
    return [=](LibraryState& s) { s.installed_map[{sim, "vantor"}] = record(build, version, folder); };
  };
  // An installed, up-to-date add-on whose link is wrong. The two names after the kind choose the
  // message: the first is an old link that leads nowhere, the second another build that is still
  // loaded, and with neither the panel asks only to activate the add-on.
  const auto linked = [&](library::CommunityLink link) {
    return [=](LibraryState& s) {
      put(Simulator::fs2020, "fs2020", "1.2.0")(s);
      // Has to follow put, which assigns a whole new record and would wipe a link set earlier.
      s.installed_map[{Simulator::fs2020, "vantor"}].link = link;
    };
  };
  using library::LinkKind;
  // Folder texts are compared in the form the panel draws them, with the break points added, not
  // as the raw path.
  const std::string shown_folder = widgets::breakable_path(kFolder.string());
  // An installed card offers showing, moving and uninstalling, while an empty one offers
  // installing and a choice of folder. With an update in FS2020 both kinds stand side by side, so
  // UPDATE goes to FS2020 and INSTALL to FS2024. While FS2020 downloads, its card loses the folder
  // choice, and the one "Change" button left belongs to FS2024.
  const Case cases[] = {
      {"owned, installed nowhere",
       Simulator::fs2020,
       [](LibraryState&) {},
       {"THE VANTOR \u00B7 INSTALLS", "FS2020", "FS2024", "Not installed", "Into",
        "Updates go where the add-on is. New installs go to your default folder, set in Settings."},
       {"SHOW IN FOLDER"},
       {{"\u00D7", "Back"},
        {"CLOSE", "Back"},
        {"INSTALL", "ForSim(FS2020, Install(vantor))"},
        {"Change\u2026", "ForSim(FS2020, ChooseInstallFolder(vantor))"}}},
      {"an update in FS2020",
       Simulator::fs2020,
       put(Simulator::fs2020, "fs2020", "1.0.0"),
       {"1.0.0", "\u2192 1.2.0", shown_folder},
       {"THIS ADD-ON ONLY", "FS2020 build"},
       {{"UPDATE", "ForSim(FS2020, Update(vantor))"},
        {"SHOW IN FOLDER", "ForSim(FS2020, ShowInFolder(vantor))"},
        {"UNINSTALL", "ForSim(FS2020, AskUninstall(vantor))"},
        {"MOVE\u2026", "ForSim(FS2020, ChooseMoveTarget(vantor))"},
        {"INSTALL", "ForSim(FS2024, Install(vantor))"}}},
      {"up to date: the plain chip",
       Simulator::fs2020,
       put(Simulator::fs2020, "fs2020", "1.2.0"),
       {"1.2.0"},
       {"\u2192 1.2.0"},
       {{"UPDATE", "no button"}}},
      {"the other simulator's build in FS2024, that card first",
       Simulator::fs2024,
       put(Simulator::fs2024, "fs2020", "1.2.0"),
       {"FS2020 build", "You have the FS2020 build in FS2024. Replace it with the new FS2024 build?"},
       {},
       {{"REPLACE", "ForSim(FS2024, Update(vantor))"}, {"SHOW IN FOLDER", "ForSim(FS2024, ShowInFolder(vantor))"}}},
      {"downloading for FS2020: no folder change there, no move",
       Simulator::fs2020,
       [](LibraryState& s) { s.downloads = {queued_for(Simulator::fs2020, true)}; },
       {"0 B / 1000 B \u00B7 paused"},
       {},
       {{"RESUME", "ForSim(FS2020, TogglePause(vantor))"},
        {"Change\u2026", "ForSim(FS2024, ChooseInstallFolder(vantor))"},
        {"INSTALL", "ForSim(FS2024, Install(vantor))"}}},
      {"installed and queued behind another: the move waits",
       Simulator::fs2020,
       [&](LibraryState& s) {
         put(Simulator::fs2020, "fs2020", "1.0.0")(s);
         // Another product comes first, so this entry is only waiting: the card says it is queued
         // instead of showing bytes. The move button stays visible but sends nothing, since the
         // add-on's folder is about to be written.
         s.downloads = {queued_for(Simulator::fs2024, false, "corvane"), queued_for(Simulator::fs2020)};
       },
       {"Queued \u2014 starts when the current download ends"},
       {},
       {{"PAUSE", "ForSim(FS2020, TogglePause(vantor))"}, {"MOVE\u2026", "inert"}, {"UPDATE", "no button"}}},
      {"in a folder of its own",
       Simulator::fs2020,
       [&](LibraryState& s) {
         // The default folder is now addons, while the add-on sits in Community, so its card marks
         // that place as this add-on's alone.
         s.folders[0] = {fs::path("/sims/2020/addons"), fs::path("/sims/2020/Community")};
         put(Simulator::fs2020, "fs2020", "1.2.0")(s);
       },
       {"THIS ADD-ON ONLY"},
       {"FS2024"},
       {}},
      {"FS2024 would load the FS2020 build twice",
       Simulator::fs2024,
       [&](LibraryState& s) {
         // FS2024 now reads FS2020's Community as well. With the FS2020 build there and the FS2024
         // build in its own Community, it would find the add-on in two places, and the warning
         // names the folder and where it lies.
         s.second_folder = fs::path("/sims/2020/Community");
         put(Simulator::fs2020, "fs2020", "1.2.0")(s);
         put(Simulator::fs2024, "fs2024", "1.2.0", "/sims/2024/Community2024/quillmoor-aircraft-vantor-2024")(s);
       },
       {"MSFS 2024 also loads the MSFS 2020 build (quillmoor-aircraft-vantor) from Community: this add-on may be "
        "loaded twice."},
       {},
       {}},
      {"a dead link",
       Simulator::fs2020,
       linked({LinkKind::NotLoaded, "old-vantor", std::nullopt}),
       {"Not linked in Community: the old link old-vantor leads nowhere. Point it to quillmoor-aircraft-vantor in "
        "your add-on manager."},
       {},
       {}},
      {"a link to the other build",
       Simulator::fs2020,
       linked({LinkKind::NotLoaded, std::nullopt, "vantor-2024"}),
       {"Community still loads the other build (vantor-2024). Link quillmoor-aircraft-vantor instead in your add-on "
        "manager."},
       {},
       {}},
      {"not linked",
       Simulator::fs2020,
       linked({LinkKind::NotLoaded, std::nullopt, std::nullopt}),
       {"Not linked in Community: activate quillmoor-aircraft-vantor in your add-on manager."},
       {},
       {}},
      {"installed, known not owned",
       Simulator::fs2020,
       [&](LibraryState& s) {
         // owned_known is left alone, so the purchases are known and this product isn't among
         // them. The updates go, but uninstalling must stay possible for what is on the disk.
         s.owned.clear();
         put(Simulator::fs2020, "fs2020", "1.0.0")(s);
       },
       {"1.0.0", "Installed, but not in your Quillmoor purchases."},
       {"\u2192 1.2.0"},
       {{"UPDATE", "no button"},
        {"INSTALL", "no button"},
        {"Bought it here with another email?", "App(OpenAccount)"},
        {"UNINSTALL", "ForSim(FS2020, AskUninstall(vantor))"}}},
      {"signed out",
       Simulator::fs2020,
       [](LibraryState& s) {
         // Purchases unknown: the card asks for a sign-in and offers neither an install nor a
         // target folder.
         s.owned_known = false;
         s.owned.clear();
       },
       {"Bought on Quillmoor?"},
       {"Into"},
       {{"SIGN IN", "App(OpenAccount)"}, {"INSTALL", "no button"}}},
  };
  for (const Case& c : cases) {
    LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0", {"fs2020", "fs2024"})});
    s.owned = {"vantor"};
    // Runs after the ownership is set, so the rows that clear it have the last word.
    c.set(s);
    const Shown panel = libread::shown(library::manage_panel(s, s.products[0], c.sim, palette(), 1, nullptr));
    expect_shows(panel, c.shown, c.hidden, c.sends, c.what);
    // The card of the simulator asked for comes first.
    const auto first = std::find_if(panel.texts.begin(), panel.texts.end(),
                                    [](const std::string& t) { return t == "FS2020" || t == "FS2024"; });
    // Stops before the iterator is read if neither simulator's name was drawn.
    ASSERT_NE(first, panel.texts.end()) << c.what;
    EXPECT_EQ(*first, c.sim == Simulator::fs2020 ? "FS2020" : "FS2024") << c.what;
  }
}

}  // namespace
