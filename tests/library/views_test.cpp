// The library's views read as a user meets them: which words, which buttons,
// and what a press on each sends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/widget_walk.h"
#include "library/view.h"
#include "library_fixtures.h"
#include "library_reading.h"
#include "platform/processes.h"
#include "ui/widget/button.h"
#include "ui/widget/mouse_area.h"

namespace {

namespace fs = std::filesystem;
using library::LibraryState;
using library::LinkKind;
using library::Message;
namespace msg = library::msg;

// The views that take a palette are given this one, so a colour check such as palette()[14]
// compares against the same table the view was drawn from.
const Palette& palette() { return Palette::dark_table(); }

using libread::count_of;
using libread::has_button;
using libread::opens_account;
using libread::press;
using libread::sends;

// The four fields are the build name, the folder, the link and the version. The folder stays unset
// and the link keeps its default, so tests that depend on either fill them in themselves. The
// version is parsed because the views compare it with the catalog's.
library::Installed record(const std::string& build, const std::string& version) {
  return {build, std::nullopt, {}, catalog::Version::parse(version)};
}

// ---- Ownership hints and the free-add-on card ----

product::Product free_product(const std::string& slug) {
  product::Product p = libfix::product(slug, "1.0.0");
  // Zero is a known price, which is not the same as no price: a product whose price is unset is
  // treated like a paid one, as the test after next shows. The shop link set below is needed as
  // well for the product to be claimable.
  p.price_cents = 0;
  p.buy_url = "https://example.com/" + slug;
  return p;
}

// The hint is picked in order: signed out comes first, even for a free product, then free and
// claimable, then paid. An opened checkout changes only the body, while the title and the GET IT
// FREE button stay the same.
TEST(OwnershipHints, EachCaseHasItsWordsAndItsOneAction) {
  struct Case {
    const char* what;
    bool signed_in;
    bool free;
    bool checkout_opened;
    const char* title;
    const char* body;
    const char* action;
  };
  const Case cases[] = {
      {"signed out", false, true, false, "Bought on Quillmoor?",
       "Sign in to update it from here. Otherwise, get the update from the store you bought it from.", "SIGN IN"},
      {"free, not claimed", true, true, false, "Installed, but not linked to your account yet.",
       "It's free: get it on Quillmoor to install and update it from here.", "GET IT FREE"},
      {"free, checkout opened", true, true, true, "Installed, but not linked to your account yet.",
       "Checkout opened in your browser. The The vantor joins your library as soon as you come back.", "GET IT FREE"},
      {"paid", true, false, false, "Installed, but not in your Quillmoor purchases.",
       "Updates come from the store you got it from.", "Bought it here with another email?"},
  };
  for (const Case& c : cases) {
    LibraryState s = libfix::empty_state({c.free ? free_product("vantor") : libfix::product("vantor", "1.0.0")});
    // owned_known stands for being signed in here. The owned list is not filled in any case, so
    // the add-on counts as installed but not owned, which is what brings the hints up.
    s.owned_known = c.signed_in;
    s.installed_map[{Simulator::fs2020, "vantor"}] = record("fs2020", "1.0.0");
    // The slug is matched against the product shown, so the waiting text belongs to this add-on's
    // checkout.
    if (c.checkout_opened) s.awaiting_purchase = "vantor";
    const product::Product& p = s.products[0];
    const ui::AnyElement box = library::ownership_hints(s, p, palette()).any();
    EXPECT_TRUE(walk::shows(box, c.title)) << c.what;
    EXPECT_TRUE(walk::shows(box, c.body)) << c.what;
    const std::optional<Message> action = press(box, c.action);
    // Only the signed-in, free pair leads to a claim; the other two outcomes, SIGN IN and the
    // other-email question, both lead to the account. The ASSERT has to come before std::get,
    // which throws when the variant holds another message.
    if (c.signed_in && c.free) {
      ASSERT_TRUE(sends<msg::ClaimFree>(action)) << c.what;
      EXPECT_EQ(std::get<msg::ClaimFree>(*action).slug, "vantor");
    } else {
      EXPECT_TRUE(opens_account(action)) << c.what;
    }
    // The card at the head of the product page exists only for a claimable one.
    const auto header = library::entry_header(s, p, palette());
    // The header is an optional: it is absent for the signed-out and the paid case, although the
    // add-on is installed in both. When present it repeats the words and the action of the hint
    // box.
    EXPECT_EQ(header.has_value(), c.signed_in && c.free) << c.what;
    if (header) {
      EXPECT_TRUE(walk::shows(header->any(), c.title)) << c.what;
      EXPECT_TRUE(walk::shows(header->any(), c.body)) << c.what;
      EXPECT_EQ(libread::describe(press(header->any(), "GET IT FREE")), "ClaimFree(vantor)") << c.what;
    }
  }
}

// A claim needs three things at once: the product is available, its price is known, and it has a
// link to buy it. Each pass takes away one of them from an otherwise claimable product and expects
// the paid wording and no header card.
TEST(OwnershipHints, AFreeProductThatCannotBeClaimedHereReadsLikeAPaidOne) {
  const auto not_available = [](product::Product& p) { p.available = false; };
  const auto no_price = [](product::Product& p) { p.price_cents.reset(); };
  const auto no_link = [](product::Product& p) { p.buy_url.reset(); };
  // Each lambda has a type of its own, so a braced list could not hold them as they are. The unary
  // plus turns each captureless lambda into a plain function pointer, which gives the list one
  // element type.
  for (void (*spoil)(product::Product&) : {+not_available, +no_price, +no_link}) {
    product::Product p = free_product("vantor");
    spoil(p);
    LibraryState s = libfix::empty_state({p});
    s.installed_map[{Simulator::fs2020, "vantor"}] = record("fs2020", "1.0.0");
    EXPECT_FALSE(library::free_claim_hint(s, s.products[0], palette()));
    EXPECT_TRUE(walk::shows(library::ownership_hints(s, s.products[0], palette()).any(),
                            "Installed, but not in your Quillmoor purchases."));
    EXPECT_FALSE(library::entry_header(s, s.products[0], palette()));
  }
}

// The two functions have different conditions: free_claim_hint looks at the product and the
// account only, while entry_header also wants an installed record, in whichever simulator.
TEST(OwnershipHints, TheFreeCardNeedsTheAddOnOnDisk) {
  LibraryState s = libfix::empty_state({free_product("vantor")});
  EXPECT_TRUE(library::free_claim_hint(s, s.products[0], palette())) << "claimable";
  EXPECT_FALSE(library::entry_header(s, s.products[0], palette())) << "but installed nowhere";
  s.installed_map[{Simulator::fs2024, "vantor"}] = record("fs2020", "1.0.0");
  EXPECT_TRUE(library::entry_header(s, s.products[0], palette())) << "installed in the other simulator is enough";
}

// ---- Update card ----

// "vantor" has 1.1.0 for both simulators; 1.0.0 is installed in `sim`.
LibraryState updatable(Simulator sim, const std::string& installed_build) {
  // The release is newer than the record below, 1.1.0 against 1.0.0, and the product is owned, so
  // an update is due and may be started. Tests take away one of these conditions to see the card
  // change.
  LibraryState s = libfix::empty_state({libfix::product("vantor", "1.1.0", {"fs2020", "fs2024"})});
  s.owned = {"vantor"};
  // The key says which simulator the add-on sits in, the record says which simulator's build it
  // is. The two may differ: updatable(Simulator::fs2024, "fs2020") is the FS2020 build installed
  // in FS2024.
  s.installed_map[{sim, "vantor"}] = record(installed_build, "1.0.0");
  return s;
}

// A build made for the other simulator turns the button into REPLACE and adds the question, but
// the message sent is the same Update. With matching builds the question is gone and the button
// reads UPDATE.
TEST(UpdateCard, AnotherSimulatorsBuildAsksBeforeItIsReplaced) {
  const LibraryState s = updatable(Simulator::fs2024, "fs2020");
  const ui::AnyElement card = library::update_card(s, s.products[0], Simulator::fs2024, palette()).any();
  EXPECT_TRUE(walk::shows(card, "You have the fs2020 build in FS2024. Replace it with the new FS2024 build?"));
  EXPECT_TRUE(sends<msg::Update>(press(card, "REPLACE")));
  EXPECT_FALSE(has_button(card, "UPDATE"));

  const LibraryState same = updatable(Simulator::fs2024, "fs2024");
  const ui::AnyElement plain = library::update_card(same, same.products[0], Simulator::fs2024, palette()).any();
  EXPECT_FALSE(walk::text_starting(plain, "You have the"));
  EXPECT_TRUE(sends<msg::Update>(press(plain, "UPDATE")));
  EXPECT_TRUE(sends<msg::OpenChangelog>(press(plain, "FULL CHANGELOG  \u2192")));
}

// Signing out empties the purchases, yet the installed record is still behind the catalog, so the
// card remains. What goes is the controls, and the ownership hint takes their place to lead the
// user to the account.
TEST(UpdateCard, SignedOutTheCardStaysWithoutControlsAndExplains) {
  LibraryState s = updatable(Simulator::fs2020, "fs2020");
  s.owned_known = false;
  s.owned.clear();
  const ui::AnyElement card = library::update_card(s, s.products[0], Simulator::fs2020, palette()).any();
  EXPECT_FALSE(has_button(card, "UPDATE"));
  EXPECT_FALSE(has_button(card, "PAUSE"));
  EXPECT_TRUE(walk::shows(card, "Bought on Quillmoor?"));
  EXPECT_TRUE(opens_account(press(card, "SIGN IN")));
}

TEST(UpdateCard, PauseAndCancelDoNothingWhileTheJobChecksOrInstalls) {
  struct Case {
    std::optional<transfer::Phase> phase;  // none: no job yet
    bool locked;
  };
  // Locked phases are those after the download, when the files are being checked or put in place.
  // An entry that has no job yet can still be paused or cancelled, just like one that is
  // downloading.
  const Case cases[] = {{std::nullopt, false},
                        {transfer::Phase::Downloading, false},
                        {transfer::Phase::Checking, true},
                        {transfer::Phase::Installing, true}};
  for (const Case& c : cases) {
    LibraryState s = updatable(Simulator::fs2020, "fs2020");
    library::QueueEntry e;
    e.slug = "vantor";
    // Without a phase the entry stays in the queue with no job attached, so the card has to cope
    // with a null job pointer.
    if (c.phase) {
      e.job = std::make_shared<transfer::Job>();
      e.job->set_phase(*c.phase);
      e.state = 0;
    }
    s.downloads.push_back(e);
    const ui::AnyElement card = library::update_card(s, s.products[0], Simulator::fs2020, palette()).any();
    // Being in the queue is enough to replace UPDATE with PAUSE and CANCEL, whatever the phase, so
    // the same update cannot be asked for twice from this card.
    EXPECT_FALSE(has_button(card, "UPDATE"));
    const auto pause = press(card, "PAUSE");
    const auto cancel = press(card, "CANCEL");
    // An empty result from press means the button sent nothing, which is what a locked phase must
    // give. The negation turns that into a bool to compare with the table.
    EXPECT_EQ(!pause, c.locked);
    EXPECT_EQ(!cancel, c.locked);
    if (!c.locked) {
      EXPECT_TRUE(sends<msg::TogglePause>(pause));
      EXPECT_TRUE(sends<msg::Cancel>(cancel));
    }
  }
}

// The flag on a changelog line marks a sub-line, which is left out and does not use up one of the
// three places. Of one, sub, two, three, four the card shows one, two and three; four is the
// fourth main line and is cut.
TEST(UpdateCard, ShowsTheFirstThreeMainLinesOfTheLatestRelease) {
  LibraryState s = updatable(Simulator::fs2020, "fs2020");
  // A reference into the state, so edits to the release notes reach the next card built from it. A
  // card already built is not relied on after a change: the test builds a second one once the
  // lines are cleared.
  catalog::Build& b = s.products[0].builds[0];
  b.changelog.front().lines = {{"one", false}, {"sub", true}, {"two", false}, {"three", false}, {"four", false}};
  const ui::AnyElement card = library::update_card(s, s.products[0], Simulator::fs2020, palette()).any();
  for (const char* shown : {"one", "two", "three"}) EXPECT_TRUE(walk::shows(card, shown)) << shown;
  for (const char* hidden : {"sub", "four"}) EXPECT_FALSE(walk::shows(card, hidden)) << hidden;

  // A release with no notes still offers the full changelog, which may hold older entries.
  b.changelog.front().lines.clear();
  const ui::AnyElement empty = library::update_card(s, s.products[0], Simulator::fs2020, palette()).any();
  EXPECT_TRUE(sends<msg::OpenChangelog>(press(empty, "FULL CHANGELOG  \u2192")));
}

TEST(UpdateCard, ThePictureBandFadesIntoTheCard) {
  // picture_veil returns a function from theme to style, hence the second call. The background is
  // a variant, and get_if yields null when it is not a gradient, so the ASSERT guards the reads
  // below.
  const ui::ContainerStyle veil = library::picture_veil(palette())(ui::Theme::dark_theme());
  const auto* g = std::get_if<ui::Gradient>(&veil.background);
  ASSERT_TRUE(g);
  EXPECT_FLOAT_EQ(g->angle, 1.5707964f);
  // The size is asserted before the stops are indexed. The fade starts with alpha 0 at offset 0.55
  // and ends at offset 1 in palette()[1], so the picture shows through fully at the first stop and
  // is covered at the last.
  ASSERT_EQ(g->stops.size(), 2u);
  EXPECT_FLOAT_EQ(g->stops[0].offset, 0.55f);
  EXPECT_EQ(g->stops[0].color.a, 0);
  EXPECT_FLOAT_EQ(g->stops[1].offset, 1);
  EXPECT_EQ(g->stops[1].color, palette()[1]);
}

// ---- Library page ----

ui::AnyElement page(const LibraryState& s, Simulator sim = Simulator::fs2020) {
  return library::page_view(s, palette(), sim, 900).any();
}

// The installed section is shown even when empty, with its count of 0 and the name of the chosen
// simulator. The sections for news, updates and owned add-ons are left out altogether when they
// have nothing to list.
TEST(LibraryPage, SignedOutWithNothingInstalled) {
  LibraryState s = libfix::empty_state({libfix::product("vantor", "1.0.0")});
  s.owned_known = false;
  const ui::AnyElement view = page(s);
  EXPECT_TRUE(walk::shows(view, "Sign in to see everything you own"));
  EXPECT_TRUE(walk::shows(view, "Install and update the add-ons you bought on Quillmoor, in one click."));
  EXPECT_TRUE(opens_account(press(view, "SIGN IN")));
  EXPECT_TRUE(walk::shows(view, "INSTALLED ON FS2020"));
  EXPECT_TRUE(walk::shows(view, "0"));
  EXPECT_FALSE(walk::shows(view, "SINCE YOUR LAST VISIT"));
  EXPECT_FALSE(walk::shows(view, "UPDATES"));
  EXPECT_FALSE(walk::shows(view, "OWNED, NOT INSTALLED"));
  EXPECT_TRUE(walk::shows(page(s, Simulator::fs2024), "INSTALLED ON FS2024"));
}

// At first only vantor is installed, 1.0.0 against 1.1.0, so there is one update and no bulk
// button. Installing dunmore 1.0.0 against 2.0.0 makes two, and UPDATE ALL appears. Signed out,
// the same two updates are listed but neither kind of button is there.
TEST(LibraryPage, UpdateAllNeedsTwoOwnedUpdatesAndAnAccount) {
  LibraryState s = libfix::empty_state({libfix::product("vantor", "1.1.0"), libfix::product("dunmore", "2.0.0")});
  s.installed_map[{Simulator::fs2020, "vantor"}] = record("fs2020", "1.0.0");
  s.owned = {"vantor", "dunmore"};
  EXPECT_TRUE(walk::shows(page(s), "UPDATES"));
  EXPECT_FALSE(has_button(page(s), "UPDATE ALL")) << "one update";
  s.installed_map[{Simulator::fs2020, "dunmore"}] = record("fs2020", "1.0.0");
  EXPECT_TRUE(sends<msg::UpdateAll>(press(page(s), "UPDATE ALL"))) << "two owned updates";
  s.owned_known = false;
  s.owned.clear();
  const ui::AnyElement signed_out = page(s);
  EXPECT_TRUE(walk::shows(signed_out, "UPDATES")) << "signed out still lists the updates";
  EXPECT_FALSE(has_button(signed_out, "UPDATE ALL"));
  EXPECT_FALSE(has_button(signed_out, "UPDATE"));
}

TEST(LibraryPage, TheVisitStripShowsThreeItemsAndCountsTheRest) {
  // One, three and five items cover a strip with a single entry, one that is exactly full, and one
  // that overflows.
  for (std::size_t n : {1u, 3u, 5u}) {
    LibraryState s = libfix::empty_state({});
    for (std::size_t i = 0; i < n; ++i)
      s.since_last_visit.push_back({"item " + std::to_string(i), library::VisitKind::News, std::nullopt});
    const ui::AnyElement view = page(s);
    EXPECT_TRUE(walk::shows(view, "SINCE YOUR LAST VISIT")) << n;
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(walk::shows(view, "item " + std::to_string(i)), i < 3 && i < n);
    // Separators stand between the visible items only, so there is one fewer than the items shown:
    // 0 for one item, 2 for three, and still 2 for five, since the count of the rest is not set
    // off by a dot.
    EXPECT_EQ(count_of(view, "\u00B7"), std::min<std::size_t>(n, 3) - 1) << n;
    EXPECT_EQ(walk::shows(view, "+ 2 more"), n == 5) << n;
    // With five items the line "+ 2 more" itself starts this way, so the check for no such line
    // applies only up to three.
    if (n <= 3) {
      EXPECT_FALSE(walk::text_starting(view, "+ ")) << n;
    }
  }
}

TEST(LibraryPage, OwnedNotInstalledHereListsTheOtherSimulatorsAndTheOnesWithoutABuild) {
  product::Product only_2024 = libfix::product("dunmore", "1.0.0", {"fs2024"});
  // The build list alone does not make a product belong to one simulator; its set of simulators is
  // narrowed too, and this is the product that gets the "FS2024 only" note.
  only_2024.sims.erase("fs2020");
  LibraryState s = libfix::empty_state({libfix::product("vantor", "1.0.0"), only_2024});
  s.owned = {"vantor", "dunmore"};
  // vantor is installed, but in FS2024, while the page below is drawn for FS2020. It must
  // therefore still be listed as owned and not installed.
  s.installed_map[{Simulator::fs2024, "vantor"}] = record("fs2020", "1.0.0");
  const ui::AnyElement view = page(s);
  EXPECT_TRUE(walk::shows(view, "OWNED, NOT INSTALLED"));
  EXPECT_TRUE(walk::shows(view, "The vantor"));
  EXPECT_TRUE(walk::shows(view, "The dunmore"));
  EXPECT_TRUE(walk::shows(view, "FS2024 only"));
}

// ---- Install-folder choice ----

struct Folders {
  LibraryState state = libfix::empty_state({libfix::product("vantor", "1.0.0", {"fs2020", "fs2024"})});
  Folders() {
    // Index 0 is FS2020 and index 1 is FS2024. Each pair is the default install folder followed by
    // the simulator's Community folder, and all four paths differ, so a view that mixes up
    // simulators or folders shows the wrong text.
    state.folders[0] = {fs::path("/sims/2020/addons"), fs::path("/sims/2020/Community")};
    state.folders[1] = {fs::path("/sims/2024/addons"), fs::path("/sims/2024/Community2024")};
  }
  void own(Simulator sim, const fs::path& folder) {
    // A folder set here overrides the default for this add-on in this simulator only. The key uses
    // the simulator's index, not the enum value that installed_map is keyed by.
    state.product_folders[{LibraryState::index(sim), "vantor"}] = folder;
  }
  ui::AnyElement view(Simulator sim, bool editable) const {
    return library::install_target(state, "vantor", sim, editable, palette()).any();
  }
};

TEST(InstallTarget, AScreenshotRunShowsTheDemoDiskForItsThrowAwayFolder) {
  Folders f;
  // The pairs map a real folder to the text shown in its place. The mapping works on the front of
  // a path: /sims/2020/addons/mine comes out as E:\FS20 Data\Addons\mine, with the remainder kept
  // and its separator turned to match.
  f.state.shown_folders = {{"/sims/2020/addons", "E:\\FS20 Data\\Addons"}};
  const ui::AnyElement def = f.view(Simulator::fs2020, true);
  EXPECT_TRUE(walk::shows(def, "E:\\FS20 Data\\Addons"));
  EXPECT_FALSE(walk::shows(def, "/sims/2020/addons"));
  f.own(Simulator::fs2020, "/sims/2020/addons/mine");
  EXPECT_TRUE(walk::shows(f.view(Simulator::fs2020, true), "E:\\FS20 Data\\Addons\\mine"));
}

// The advice names the simulator, so there is one text for each. Whole sentences are compared,
// which means advice naming the wrong simulator fails the test.
const char* const kAdvice2020 = "Outside Community: activate it with your add-on manager so FS2020 loads it.";
const char* const kAdvice2024 = "Outside Community: activate it with your add-on manager so FS2024 loads it.";

TEST(InstallTarget, TheDefaultFolderCanBeLeftForOneOfThisAddOnsOwn) {
  Folders f;
  const ui::AnyElement def = f.view(Simulator::fs2020, true);
  EXPECT_TRUE(walk::shows(def, "Into"));
  EXPECT_TRUE(walk::shows(def, "/sims/2020/addons"));
  EXPECT_FALSE(walk::shows(def, "THIS ADD-ON ONLY"));
  const auto change = press(def, "Change\u2026");
  // The press yields a ForSim wrapper that carries the simulator, and the choice applies to that
  // one. The sends check further down also succeeds on it, so it looks at the message inside the
  // wrapper.
  ASSERT_TRUE(change && std::holds_alternative<msg::ForSim>(*change));
  EXPECT_EQ(std::get<msg::ForSim>(*change).sim, Simulator::fs2020);
  EXPECT_TRUE(sends<msg::ChooseInstallFolder>(change));
  EXPECT_FALSE(has_button(def, "Use the default folder"));
  // With editable false the path is still shown but nothing can be pressed, so the target folder
  // cannot move away under a download that is already queued.
  const ui::AnyElement locked = f.view(Simulator::fs2020, false);
  EXPECT_TRUE(walk::shows(locked, "/sims/2020/addons"));
  EXPECT_TRUE(walk::all<ui::ButtonWidget>(locked).empty()) << "no Change… while a download is queued";

  // Only FS2024 gets a folder of its own. The row then carries the THIS ADD-ON ONLY mark and a way
  // back to the default, and both the wrapper and its simulator are checked again, this time for
  // FS2024.
  f.own(Simulator::fs2024, "/sims/2024/Community2024/mine");
  const ui::AnyElement own = f.view(Simulator::fs2024, true);
  EXPECT_TRUE(walk::shows(own, "/sims/2024/Community2024/mine"));
  EXPECT_TRUE(walk::shows(own, "THIS ADD-ON ONLY"));
  EXPECT_EQ(walk::all<ui::ButtonWidget>(own).size(), 2u) << "one Change… (second row) and the way back";
  const auto back = press(own, "Use the default folder");
  ASSERT_TRUE(back && std::holds_alternative<msg::ForSim>(*back));
  EXPECT_EQ(std::get<msg::ForSim>(*back).sim, Simulator::fs2024);
  EXPECT_TRUE(sends<msg::UseDefaultFolder>(back));

  const ui::AnyElement queued = f.view(Simulator::fs2024, false);
  EXPECT_TRUE(walk::shows(queued, "THIS ADD-ON ONLY"));
  EXPECT_TRUE(walk::all<ui::ButtonWidget>(queued).empty()) << "nothing changes during a download";
}

// With no folders in the state there is nothing to hold against Community, so the advice stays
// away instead of warning without grounds. Change… must remain, since it is how a folder can be
// picked at all.
TEST(InstallTarget, NoFolderKnownShowsAnEmptyPathAndNoAdvice) {
  LibraryState s = libfix::empty_state({libfix::product("vantor", "1.0.0")});
  const ui::AnyElement view = library::install_target(s, "vantor", Simulator::fs2020, true, palette()).any();
  EXPECT_TRUE(walk::shows(view, "Into"));
  EXPECT_TRUE(walk::shows(view, ""));
  EXPECT_TRUE(has_button(view, "Change\u2026"));
  EXPECT_FALSE(walk::text_starting(view, "Outside Community"));
}

TEST(InstallTarget, TheAdviceShowsForAFolderTheSimulatorDoesNotLoad) {
  struct Case {
    const char* what;
    Simulator sim;
    const char* folder;
    bool advice;
  };
  // A folder counts as loaded when it lies in the simulator's own Community, under a live link,
  // or, for FS2024, in the second folder. A null folder means the default one. The other
  // simulator's Community does not help FS2020, nor does a link whose target is gone.
  const Case cases[] = {
      {"the default folder outside Community", Simulator::fs2020, nullptr, true},
      {"inside the simulator's Community", Simulator::fs2020, "/sims/2020/Community/vantor", false},
      {"the 2024 simulator's plain Community", Simulator::fs2024, "/sims/2020/Community/vantor", false},
      {"the other simulator's Community is not loaded by FS2020", Simulator::fs2020, "/sims/2024/Community2024/x",
       true},
      {"reached through a live link", Simulator::fs2020, "/disk/linked/vantor", false},
      {"a link whose target is gone", Simulator::fs2020, "/disk/gone/vantor", true},
  };
  for (const Case& c : cases) {
    Folders f;
    // This is the plain Community that FS2024 loads besides Community2024; it is what makes the
    // third case free of advice, as that path is not under FS2024's own folder.
    f.state.second_folder = fs::path("/sims/2020/Community");
    // The last field says whether the link's target still exists. The two links differ in nothing
    // else that matters, so /disk/linked/vantor counts as loaded and /disk/gone/vantor does not.
    f.state.links[0] = {{"linked", "/disk/linked", true}, {"gone", "/disk/gone", false}};
    if (c.folder) f.own(c.sim, c.folder);
    const ui::AnyElement view = f.view(c.sim, true);
    EXPECT_EQ(walk::shows(view, c.sim == Simulator::fs2020 ? kAdvice2020 : kAdvice2024), c.advice) << c.what;
  }
  Folders missing;
  // Without a known Community the same path that needed no advice in the table now gets it:
  // loading cannot be shown, so the user is told to activate the add-on.
  missing.state.folders[0].community.reset();
  missing.own(Simulator::fs2020, "/sims/2020/Community/vantor");
  EXPECT_TRUE(walk::shows(missing.view(Simulator::fs2020, true), kAdvice2020)) << "no Community folder known";
}

// ---- Move dialog and move progress ----

struct Move {
  LibraryState state = libfix::empty_state({libfix::product("vantor", "1.0.0")});
  library::MoveDialog& dialog() {
    // The dialog is made on first use and then reused, so a test can set one field after another
    // on the same object. The defaults describe a move from C: to D: for one simulator, with no
    // size, advice, error or running simulator set.
    if (!state.move_dialog) {
      state.move_dialog = library::MoveDialog{};
      state.move_dialog->slug = "vantor";
      state.move_dialog->sims = {Simulator::fs2020};
      state.move_dialog->from = "C:/Addons/vantor";
      state.move_dialog->to = "D:/Elsewhere";
    }
    return *state.move_dialog;
  }
  ui::AnyElement view() const {
    auto v = library::overlays_view(state, palette(), Simulator::fs2020, 1200, 800, nullptr, 1);
    // A function that returns a value cannot use ASSERT_TRUE, so the failure is recorded here and
    // an empty element is handed back instead of reading an empty optional.
    EXPECT_TRUE(v);
    return v ? v->any() : ui::AnyElement{};
  }
};

TEST(MoveDialog, TheLinesBelowTheFoldersFollowTheMove) {
  // This part follows a size, as in "1000 B, copied to another drive.", hence the leading comma.
  // When the size is 0, meaning unknown, the sentence starts with a capital "Copied" instead.
  const std::string another = ", copied to another drive. The original is removed once the copy is checked.";
  struct Case {
    const char* what;
    const char* to;
    std::uint64_t size;
    bool both;
    const char* advice;
    std::vector<std::string> lines;
  };
  // Drive letters are compared without regard to case, so C: and c: are the same drive and the
  // move is instant. Advice gets a line of its own for one simulator, but joins the drive sentence
  // when two simulators share the folder.
  const Case cases[] = {
      {"same drive in another case", "c:/New", 0, false, nullptr, {"Same drive: instant."}},
      {"another drive, size unknown",
       "D:/New",
       0,
       false,
       nullptr,
       {"Copied to another drive. The original is removed once the copy is checked."}},
      {"another drive, sized", "D:/New", 1000, false, "Relink it.", {"1000 B" + another, "Relink it."}},
      {"both simulators",
       "c:/New",
       0,
       true,
       "Relink it.",
       {"FS2020 and FS2024 both use this folder: it moves for both.", "Same drive: instant. Relink it."}},
  };
  for (const Case& c : cases) {
    Move m;
    m.dialog().to = c.to;
    m.dialog().size = c.size;
    if (c.both) m.dialog().sims = {Simulator::fs2020, Simulator::fs2024};
    if (c.advice) m.dialog().advice = c.advice;
    const ui::AnyElement view = m.view();
    // The title names the simulator only when the move concerns one; for two, a separate line says
    // that the folder moves for both.
    EXPECT_TRUE(walk::shows(view, c.both ? "Move The vantor?" : "Move The vantor for FS2020?")) << c.what;
    for (const std::string& line : c.lines) EXPECT_TRUE(walk::shows(view, line)) << c.what << ": " << line;
    EXPECT_TRUE(walk::shows(view, "From"));
    EXPECT_TRUE(walk::text_starting(view, "C:/")) << c.what;
    EXPECT_TRUE(sends<msg::ConfirmMove>(press(view, "MOVE"))) << c.what;
  }
}

// The advice a move dialog gives, from how the simulators of the move load
// the add-on today and whether they would load the new folder, and the hint
// kept for the notice of the finished move. Real folders, so that no
// destination refusal stands in the advice's place; a download of the add-on
// refuses the move and hides the advice.
TEST(MoveDialog, TheAdviceAndHintFollowHowTheSimulatorsLoadTheAddOn) {
  const std::string link_one =
      " loads it through a Community link today: point that link to the new folder in your "
      "add-on manager.";
  const std::string link_two = "Then point both Community links to the new folder in your add-on manager.";
  const std::string community_one = " loads it from Community today: once moved, activate it with your add-on manager.";
  const std::string community_two =
      "Both load it from Community today: once moved, activate it with your add-on manager.";
  const std::string hint_link_one = "Point its Community link to the new folder in your add-on manager.";
  const std::string hint_link_two = "Point both Community links to the new folder in your add-on manager.";
  const std::string hint_activate = "Activate it with your add-on manager.";
  struct Case {
    const char* what;
    Simulator sim;
    const char* from;          // under the scratch folder
    bool both;                 // the other simulator's record shares the folder
    LinkKind link;             // of every record
    const char* to;            // under the scratch folder
    // The fields from here on have defaults, so a row that expects no advice can stop after the
    // destination.
    bool known = true;         // the simulators' folders are handed over
    std::string advice, hint;  // empty for none
    bool queued = false;       // a download of the add-on for the other simulator waits
  };
  const std::string downloading = "This add-on is downloading: move it once that's done.";
  // If the add-on lies in a Community folder, the advice is to activate it after the move, even if
  // a link leads there too. If it is loaded from elsewhere, the advice is to repoint the link, and
  // a record not checked yet is treated the same. There is none when it was not loaded before or
  // when all simulators of the move load the new folder; one of two is not enough.
  const Case cases[] = {
      {"from Community into a linked folder it loads", Simulator::fs2020, "2020/Community", false, LinkKind::NotLoaded,
       "shared"},
      {"both, into a linked folder both load", Simulator::fs2020, "linked", true, LinkKind::Loaded, "shared"},
      {"through a link, one simulator", Simulator::fs2020, "linked", false, LinkKind::Loaded, "else", true,
       "FS2020" + link_one, hint_link_one},
      {"through a link, the 2024 simulator", Simulator::fs2024, "linked", false, LinkKind::Loaded, "else", true,
       "FS2024" + link_one, hint_link_one},
      {"through links, both", Simulator::fs2020, "linked", true, LinkKind::Loaded, "else", true, link_two,
       hint_link_two},
      {"both, only the first of them loads the new folder", Simulator::fs2020, "linked", true, LinkKind::Loaded,
       "2020/Community", true, link_two, hint_link_two},
      {"from Community, one simulator", Simulator::fs2020, "2020/Community", false, LinkKind::NotLoaded, "else", true,
       "FS2020" + community_one, hint_activate},
      {"from Community, both", Simulator::fs2020, "2020/Community", true, LinkKind::NotLoaded, "else", true,
       community_two, hint_activate},
      {"from the 2024 simulator's plain Community, linked as well", Simulator::fs2024, "2024/Community", false,
       LinkKind::Loaded, "else", true, "FS2024" + community_one, hint_activate},
      {"outside Community and not linked", Simulator::fs2020, "own", false, LinkKind::NotLoaded, "else"},
      {"both, outside Community and not linked", Simulator::fs2020, "own", true, LinkKind::NotLoaded, "else"},
      {"folders not known yet, one simulator", Simulator::fs2020, "own", false, LinkKind::Unchecked, "else", false,
       "FS2020" + link_one, hint_link_one},
      {"folders not known yet, both", Simulator::fs2024, "own", true, LinkKind::Unchecked, "else", false, link_two,
       hint_link_two},
      {"from Community while a download of it waits", Simulator::fs2020, "2020/Community", false, LinkKind::NotLoaded,
       "else", true, "FS2020" + community_one, hint_activate, true},
  };
  // An empty list replaces the machine's real processes, so a simulator running on it cannot
  // change what the dialog shows. The last line of the test puts the real ones back.
  platform::install_fake_processes(std::vector<std::string>{});  // no simulator runs
  // The process id keeps test runs that overlap in the same temp directory from sharing, and
  // deleting, each other's folders.
  const fs::path root = fs::temp_directory_path() / ("tarnwick-move-advice-" + std::to_string(::getpid()));
  for (const char* folder : {"2020/addons", "2020/Community", "2024/addons", "2024/Community2024", "2024/Community",
                             "linked", "shared", "own", "else"})
    fs::create_directories(root / folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LibraryState s = libfix::empty_state({libfix::product("vantor", "1.0.0", {"fs2020", "fs2024"})});
    s.folders_known = c.known;
    // When the folders are not handed over, the links and the second folder stay unset too, so the
    // advice can rest only on the record's own link kind.
    if (c.known) {
      s.folders[0] = {root / "2020/addons", root / "2020/Community"};
      s.folders[1] = {root / "2024/addons", root / "2024/Community2024"};
      s.second_folder = root / "2024/Community";
      // Both simulators get live links to linked and shared. A move to shared therefore ends in a
      // folder that both load, and a move to else in one that neither does.
      for (auto& links : s.links) links = {{"linked", root / "linked", true}, {"shared", root / "shared", true}};
    }
    const fs::path folder = root / c.from / "quillmoor-aircraft-vantor";
    fs::create_directories(folder);
    const Simulator other = c.sim == Simulator::fs2020 ? Simulator::fs2024 : Simulator::fs2020;
    // The simulator the move starts from comes first. When both are in the move, their records
    // point to the same folder, and that shared path is what makes start_move take in the second
    // simulator.
    for (Simulator sim : c.both ? std::vector{c.sim, other} : std::vector{c.sim})
      s.installed_map[{sim, "vantor"}] = {"fs2020", folder, {c.link, std::nullopt}, catalog::Version::parse("1.0.0")};
    if (c.queued) {
      s.downloads.emplace_back();
      s.downloads.back().slug = "vantor";
      // The waiting download is for the simulator that is not being moved. It refuses the move all
      // the same, because the check goes by the add-on.
      s.downloads.back().sim = other;
    }

    s.start_move(c.sim, "vantor", root / c.to);
    ASSERT_TRUE(s.move_dialog);
    EXPECT_EQ(s.move_dialog->sims.size(), c.both ? 2u : 1u);
    // A refusal does not stop the advice and hint from being worked out: in the queued row all
    // three are set on the dialog. It is the view that shows the error and leaves the advice out,
    // as the checks below confirm.
    EXPECT_EQ(s.move_dialog->error, c.queued ? std::optional(downloading) : std::nullopt);
    EXPECT_EQ(s.move_dialog->advice.value_or(""), c.advice);
    EXPECT_EQ(s.move_dialog->hint.value_or(""), c.hint);
    // The dialog shows the advice under the drive line: on a line of its own
    // for one simulator, after the drive sentence for two.
    const auto view = library::overlays_view(s, palette(), c.sim, 1200, 800, nullptr, 1);
    ASSERT_TRUE(view);
    std::vector<std::string> advice_lines;
    // All the advice texts mention the add-on manager, so this picks out the lines that carry
    // advice, along with whatever stands on the same line.
    for (const std::string& t : walk::texts(view->any()))
      if (t.find("add-on manager") != std::string::npos) advice_lines.push_back(t);
    std::vector<std::string> expected;
    // Source and destination are under one scratch root, so the drive sentence is the instant one
    // in every row. For two simulators the advice must follow it on the same line; for one the
    // advice line stands alone.
    if (!c.advice.empty() && !c.queued) expected.push_back(c.both ? "Same drive: instant. " + c.advice : c.advice);
    EXPECT_EQ(advice_lines, expected);
    EXPECT_EQ(walk::shows(view->any(), downloading), c.queued);
    // The add-on's folder is removed after each row, so the next one starts from the bare folder
    // tree, even where it uses the same source.
    fs::remove_all(folder);
  }
  std::error_code ec;
  // The overload with an error code does not throw on a file system error, so failed cleanup does
  // not keep the fake process list from being removed.
  fs::remove_all(root, ec);
  platform::install_fake_processes(std::nullopt);
}

// Either an error or a running simulator blocks the move, and the error wins when both are
// present. The blocking line replaces the drive line and the advice, MOVE sends nothing, and
// CANCEL still goes back.
TEST(MoveDialog, ARefusalOrARunningSimulatorLeavesMoveInert) {
  const char* const running = "FS2020 is running. Close it first: it keeps the add-on's files open.";
  struct Case {
    bool error;
    bool running;
    const char* shown;
  };
  for (const Case& c :
       {Case{false, true, running}, Case{true, false, "No room there."}, Case{true, true, "No room there."}}) {
    // The default dialog crosses from C: to D:, so without a block it would show the copy sentence
    // and the advice set below. Their absence is therefore due to the block.
    Move m;
    m.dialog().advice = "Relink it.";
    if (c.error) m.dialog().error = "No room there.";
    if (c.running) m.dialog().running_sim = Simulator::fs2020;
    const ui::AnyElement view = m.view();
    const ui::TextWidget* line = walk::text_starting(view, c.shown);
    // The pointer is null when the line is not found, so it is asserted before its colour is read.
    ASSERT_TRUE(line) << c.shown;
    EXPECT_EQ(line->color, palette()[14]);
    EXPECT_EQ(walk::shows(view, running), !c.error) << "an error hides the running line";
    EXPECT_FALSE(walk::text_starting(view, "Copied to another drive"));
    EXPECT_FALSE(walk::shows(view, "Relink it."));
    EXPECT_FALSE(press(view, "MOVE")) << "inert";
    EXPECT_TRUE(sends<msg::Back>(press(view, "CANCEL")));
  }
}

TEST(MoveProgress, TheAmountIsSizesOrAPercentage) {
  struct Case {
    float progress;
    std::uint64_t size;
    bool both;
    const char* amount;
  };
  // With no size the amount is a percentage cut down to a whole number: 0.376 gives 37 %, where
  // rounding would give 38. With a size it is the share done against the total: 0.5 of 1000 gives
  // 500 B / 1000 B.
  for (const Case& c : {Case{0.376f, 0, false, "37 %"}, Case{0.5f, 1000, true, "500 B / 1000 B"}}) {
    LibraryState s = libfix::empty_state({libfix::product("vantor", "1.0.0")});
    s.moving = library::MoveJob{};
    s.moving->slug = "vantor";
    s.moving->sims = c.both ? std::vector{Simulator::fs2020, Simulator::fs2024} : std::vector{Simulator::fs2020};
    s.moving->target = "D:/Elsewhere/vantor";
    s.moving->size = c.size;
    // The progress is set directly, so the view can be checked at an exact point with no files
    // being moved.
    s.moving->sim_progress = c.progress;
    s.moving_shown = true;
    const auto v = library::overlays_view(s, palette(), Simulator::fs2020, 1200, 800, nullptr, 1);
    ASSERT_TRUE(v);
    EXPECT_TRUE(walk::shows(v->any(), "Moving The vantor"));
    EXPECT_TRUE(walk::shows(v->any(), c.amount)) << c.amount;
    EXPECT_TRUE(walk::shows(v->any(), "To"));
    EXPECT_FALSE(walk::shows(v->any(), "From"));
    EXPECT_TRUE(walk::shows(v->any(), c.both
                                          ? "You can keep using Tarnwick. Don't start FS2020 or FS2024 until it's done."
                                          : "You can keep using Tarnwick. Don't start FS2020 until it's done."));
    // The job is still in the state; only the flag changes. With nothing else to show,
    // overlays_view returns no view at all rather than an empty one.
    s.moving_shown = false;
    EXPECT_FALSE(library::overlays_view(s, palette(), Simulator::fs2020, 1200, 800, nullptr, 1)) << "hidden by Back";
  }
}

}  // namespace

namespace {

// ---- The simulators each view lists ----

// The status block and the owned card list a simulator by its name, in the
// order and by the rule of the manage panel.
std::vector<std::string> sims_shown(const ui::AnyElement& view) {
  // Only texts that are exactly a simulator's name are kept, so "FS2020 build" does not count.
  // Order and repeats are preserved, which lets the caller check both by comparing the lists.
  std::vector<std::string> out;
  for (const std::string& t : walk::texts(view))
    if (t == "FS2020" || t == "FS2024") out.push_back(t);
  return out;
}

TEST(ListedSimulators, StatusBlockAndOwnedCardListWhatTheManagePanelLists) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    bool fs2024_only;
    bool hidden_fs2020;
    bool root_fs2024_only;
    bool installed_fs2020;
    V listed;
  };
  // A simulator the product is not made for is listed only if the add-on is installed there. A
  // hidden simulator is dropped even when it has an install, and so is one without a folder when
  // the other has one. With no folders known at all, neither is dropped.
  const Case cases[] = {
      {"both simulators, selected first", false, false, false, true, {"FS2020", "FS2024"}},
      {"made for FS2024 only", true, false, false, false, {"FS2024"}},
      {"made for FS2024 only, but installed in FS2020", true, false, false, true, {"FS2020", "FS2024"}},
      {"FS2020 hidden", false, true, false, true, {"FS2024"}},
      {"only FS2024 has a folder", false, false, true, true, {"FS2024"}},
  };
  for (const Case& c : cases) {
    LibraryState s = libfix::empty_state({libfix::product("vantor", "1.0.0", {"fs2024"})});
    product::Product& p = s.products[0];
    if (c.fs2024_only) p.sims.erase("fs2020");
    s.hidden[0] = c.hidden_fs2020;
    // Giving only FS2024 a folder is what rules out FS2020 here. In the other rows neither has
    // one, and that does not limit the list.
    if (c.root_fs2024_only) s.folders[1].addons = fs::path("/addons/2024");
    s.owned = {"vantor"};
    // FS2024 has the add-on in every row and the product is owned, so the status block is there to
    // be read. FS2020 is the selected simulator and comes first where it is listed.
    s.installed_map[{Simulator::fs2024, "vantor"}] = record("fs2024", "1.0.0");
    if (c.installed_fs2020) s.installed_map[{Simulator::fs2020, "vantor"}] = record("fs2024", "1.0.0");
    const auto block = library::status_block(s, p, Simulator::fs2020);
    ASSERT_TRUE(block) << c.what;
    EXPECT_EQ(sims_shown(block->any()), c.listed) << c.what;
    EXPECT_EQ(sims_shown(library::owned_card(s, p, Simulator::fs2020, palette(), "me@example.com").any()), c.listed)
        << c.what;
    // This ties the two views to the function that decides the list; only its length is compared,
    // since the names and their order were checked above.
    EXPECT_EQ(library::listed_sims(s, p, Simulator::fs2020).size(), c.listed.size()) << c.what;
  }
}

}  // namespace

namespace {

// ---- Installed entry card ----

TEST(EntryCard, TheBadgeButtonAndMenuFollowTheState) {
  struct Case {
    const char* what;
    std::function<void(LibraryState&)> set;
    std::vector<std::string> badge;  // the texts of the badges the card may show: the one shown, the others not
    const char* shown;               // nullptr: no badge
  };
  // Each row is checked against the full list, so a card with two badges at once fails as surely
  // as one with the wrong badge.
  const std::vector<std::string> badges{"QUEUED", "UPDATE", "NEW BUILD", "DEV BUILD", "40 %"};
  // Both entries carry a progress of 0.4. The front one shows it as "40 %", while one further back
  // reads QUEUED despite having the same number, so it is the place in the queue that decides.
  const auto queue = [](LibraryState& s, bool behind) {
    library::QueueEntry e;
    e.slug = "vantor";
    e.sim = Simulator::fs2020;
    e.sim_progress = 0.4f;
    if (behind) {
      library::QueueEntry other = e;
      other.slug = "corvane";
      other.sim = Simulator::fs2024;  // one queue serves both simulators
      s.downloads.push_back(other);
    }
    s.downloads.push_back(e);
  };
  // An update is badged when the add-on is owned or when ownership is not known yet; once the
  // account has answered that it is not owned, the badge goes. A wrong build or a version above
  // the catalog's has its own badge instead of UPDATE.
  const Case cases[] = {
      {"first in the queue", [&](LibraryState& s) { queue(s, false); }, badges, "40 %"},
      {"behind another simulator's download", [&](LibraryState& s) { queue(s, true); }, badges, "QUEUED"},
      {"an owned update", [](LibraryState& s) { s.owned = {"vantor"}; }, badges, "UPDATE"},
      {"an update before the account answered", [](LibraryState& s) { s.owned_known = false; }, badges, "UPDATE"},
      {"an update the account does not own", [](LibraryState&) {}, badges, nullptr},
      {"the other simulator's build installed",
       [](LibraryState& s) {
         s.owned = {"vantor"};
         // This record is also older than the catalog, 1.0.0 against 1.2.0, yet the badge is NEW
         // BUILD: the build for the wrong simulator matters more than the version.
         s.installed_map[{Simulator::fs2020, "vantor"}] = record("fs2024", "1.0.0");
       },
       badges, "NEW BUILD"},
      {"a build newer than the catalog's",
       [](LibraryState& s) {
         // 1.3.0 is above the catalog's 1.2.0, so it cannot have come from there and reads as a
         // development build.
         s.installed_map[{Simulator::fs2020, "vantor"}] = record("fs2020", "1.3.0");
       },
       badges, "DEV BUILD"},
      {"the catalog's version",
       [](LibraryState& s) {
         s.installed_map[{Simulator::fs2020, "vantor"}] = record("fs2020", "1.2.0");
       },
       badges, nullptr},
  };
  for (const Case& c : cases) {
    LibraryState s = libfix::empty_state(
        {libfix::product("vantor", "1.2.0", {"fs2020", "fs2024"}), libfix::product("corvane", "1.0.0", {"fs2024"})});
    // The starting point is an install that is behind, 1.0.0 against 1.2.0. It is set before the
    // row's own change, so a row can replace it.
    s.installed_map[{Simulator::fs2020, "vantor"}] = record("fs2020", "1.0.0");
    c.set(s);
    const ui::AnyElement card = library::entry_card(s, s.products[0], Simulator::fs2020, palette()).any();
    for (const std::string& b : c.badge)
      EXPECT_EQ(walk::shows(card, b), c.shown && b == c.shown) << c.what << ": " << b;
    EXPECT_FALSE(has_button(card, "\u22EF")) << c.what << ": not hovered";
  }
}

TEST(EntryCard, TheMenuButtonAndTheFourItemsSendTheirMessages) {
  LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0")});
  s.installed_map[{Simulator::fs2020, "vantor"}] = record("fs2020", "1.2.0");
  // The card is built anew on each call from the state as it is then, which the steps below rely
  // on as they change the selection, the menu and the checklists.
  const auto card = [&] { return library::entry_card(s, s.products[0], Simulator::fs2020, palette()).any(); };
  EXPECT_TRUE(walk::shows(card(), "The vantor") && walk::shows(card(), "1.2.0"));
  // Selecting the card brings up the menu button without opening the menu, so the items are not
  // there yet.
  s.selected = "vantor";
  EXPECT_TRUE(sends<msg::ToggleMenu>(press(card(), "\u22EF")));
  EXPECT_FALSE(has_button(card(), "Open product page"));

  // The selection is cleared first, so that the open menu alone is what keeps the button on the
  // card.
  s.selected.reset();
  s.menu = "vantor";  // the button stays while the menu is open
  const ui::AnyElement open = card();
  EXPECT_TRUE(has_button(open, "\u22EF"));
  // Some menu items send a request wrapped in an App message. This unwraps it, and gives nothing
  // both for a press that sent no message and for another kind of message.
  const auto request = [](const std::optional<Message>& m) -> std::optional<library::AppRequest> {
    const auto* app = m ? std::get_if<msg::App>(&*m) : nullptr;
    if (!app) return std::nullopt;
    return app->request;
  };
  const auto product = request(press(open, "Open product page"));
  ASSERT_TRUE(product);
  EXPECT_EQ(std::get<library::request::OpenProduct>(*product).slug, "vantor");
  const auto page = request(press(open, "Checklists"));
  EXPECT_TRUE(page && std::holds_alternative<library::request::OpenChecklistsPage>(*page))
      << "no checklist: the Checklists page";
  EXPECT_EQ(std::get<msg::ShowInFolder>(*press(open, "Show in folder")).slug, "vantor");
  EXPECT_EQ(std::get<msg::AskUninstall>(*press(open, "Uninstall\u2026")).slug, "vantor");

  product::Checklist first;
  first.key = "vantor-floats";
  // With a checklist on the product the same menu item opens that checklist by its key instead of
  // the general page. The card is rebuilt for this, as the one in `open` was made before.
  s.products[0].checklists = {first};
  const auto checklist = request(press(card(), "Checklists"));
  ASSERT_TRUE(checklist);
  EXPECT_EQ(std::get<library::request::OpenChecklist>(*checklist).key, "vantor-floats");
}

}  // namespace

namespace {

// ---- Status block ----

TEST(StatusBlock, BadgeVersionsWarningsAndTheManageButton) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    std::function<void(LibraryState&)> set;
    const char* badge;  // nullptr: no block at all
    V texts;            // shown, in order, after the badge
    bool manage;
  };
  // The link defaults to Loaded, so a row shows the "Not linked in Community" warning only when it
  // asks for another link kind.
  const auto put = [](LibraryState& s, Simulator sim, const char* build, const char* version,
                      LinkKind link = LinkKind::Loaded) {
    library::Installed r = record(build, version);
    r.link.kind = link;
    s.installed_map[{sim, "vantor"}] = r;
  };
  // Each simulator gives its name and then either "Not installed" or its version, followed by an
  // arrow to the newer one and a link warning where they apply. The arrow needs ownership: the
  // same 1.1.0 has it when owned and lacks it when known not to be.
  const Case cases[] = {
      {"neither installed nor owned", [](LibraryState&) {}, nullptr, {}, false},
      {"owned, not installed",
       [](LibraryState& s) { s.owned = {"vantor"}; },
       "OWNED",
       {"FS2020", "Not installed", "FS2024", "Not installed"},
       false},
      {"owned, an update waits in FS2020",
       [&](LibraryState& s) {
         s.owned = {"vantor"};
         put(s, Simulator::fs2020, "fs2020", "1.1.0");
       },
       "OWNED",
       {"FS2020", "1.1.0", "\u2192 1.2.0", "FS2024", "Not installed"},
       true},
      {"installed, known not owned: no arrow",
       [&](LibraryState& s) { put(s, Simulator::fs2020, "fs2020", "1.1.0"); },
       "INSTALLED",
       {"FS2020", "1.1.0", "FS2024", "Not installed"},
       true},
      {"the other simulator's build, not linked",
       [&](LibraryState& s) {
         s.owned = {"vantor"};
         // The record holds the FS2020 build inside FS2024, so the row reads "FS2020 build" in
         // place of 1.2.0. The arrow leads to 1.3.0, the version of the FS2024 build, not to the
         // 1.2.0 of the build that is there.
         put(s, Simulator::fs2024, "fs2020", "1.2.0", LinkKind::NotLoaded);
       },
       "OWNED",
       {"FS2020", "Not installed", "FS2024", "FS2020 build", "\u2192 1.3.0", "Not linked in Community"},
       true},
      {"no build has a version",
       [&](LibraryState& s) {
         s.owned = {"vantor"};
         // With no version in the catalog there is nothing for 0.9.0 to be behind, so no arrow
         // appears. DEV BUILD also takes the place of OWNED, although the product is owned.
         for (auto& b : s.products[0].builds) b.version.reset();
         put(s, Simulator::fs2020, "fs2020", "0.9.0");
       },
       "DEV BUILD",
       {"FS2020", "0.9.0", "FS2024", "Not installed"},
       true},
      {"installed only in a hidden simulator",
       [&](LibraryState& s) {
         // The install is in the hidden simulator, which is not listed, but it still counts: the
         // badge says INSTALLED and the manage button stays, while the only row shown reads "Not
         // installed".
         s.hidden[0] = true;
         put(s, Simulator::fs2020, "fs2020", "1.2.0");
       },
       "INSTALLED",
       {"FS2024", "Not installed"},
       true},
  };
  for (const Case& c : cases) {
    product::Product p = libfix::product("vantor", "1.2.0", {"fs2020", "fs2024"});
    // The two builds get different versions, 1.2.0 for FS2020 and 1.3.0 for FS2024, so the arrow's
    // target shows which build it was taken from.
    p.builds[1].version = "1.3.0";
    LibraryState s = libfix::empty_state({p});
    c.set(s);
    const auto block = library::status_block(s, s.products[0], Simulator::fs2020);
    ASSERT_EQ(block.has_value(), c.badge != nullptr) << c.what;
    if (!block) continue;
    const ui::AnyElement view = block->any();
    // The texts are taken apart from both ends: the badge comes off the front and, where expected,
    // the manage button off the back. What is left must equal the row exactly, so an extra text
    // fails, including a manage button that should not be there.
    V texts = walk::texts(view);
    ASSERT_FALSE(texts.empty()) << c.what;
    EXPECT_EQ(texts.front(), c.badge) << c.what;
    texts.erase(texts.begin());
    if (c.manage) {
      // Calling back() on an empty vector is undefined, and removing the badge may have emptied
      // it, so this is asserted first.
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts.back(), "MANAGE INSTALLS  \u203A") << c.what;
      texts.pop_back();
      EXPECT_EQ(std::get<msg::OpenManage>(*press(view, "MANAGE INSTALLS  \u203A")).slug, "vantor") << c.what;
    }
    EXPECT_EQ(texts, c.texts) << c.what;
  }
}

}  // namespace
