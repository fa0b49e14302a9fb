// The library's overlays built in their main states: which one shows when
// several are due, what each says, and what every button sends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/view.h"
#include "library_fixtures.h"
#include "library_reading.h"
#include "mover/mover.h"
#include "widgets/text.h"

namespace {

namespace fs = std::filesystem;
using libfix::record;
using library::LibraryState;
using libread::expect_shows;
using libread::Shown;
using V = std::vector<std::string>;
using libread::Sends;

// Builds the library's overlays from hand-made states and checks the drawn result as plain data.
// Every case starts from a fresh fixture state, applies its own values and goes through overlay(),
// which calls overlays_view and reads the view back as lists of texts, buttons, pictures and bars.
// Presses are compared as strings such as ConfirmUninstall, so a failure names the command that
// was sent. The state has to be complete before overlay() runs, because the view is built from it
// at that moment.
const Palette& palette() { return Palette::dark_table(); }

// An empty result means no overlay is due, so callers check it before they read any list. The
// default progress of 1 draws the card at full strength, and 0.5 draws it half faded.
std::optional<Shown> overlay(const LibraryState& s, float progress = 1) {
  const auto view = library::overlays_view(s, palette(), Simulator::fs2020, 1280, 760, nullptr, progress);
  if (!view) return std::nullopt;
  return libread::shown(*view);
}

// ---- Which overlay shows ----

TEST(LibraryOverlays, TheFirstSetSlotWinsAndAnUnknownProductShowsNothing) {
  // One row per combination of slots. The set function fills only the slots the row is about;
  // title is the one title that may then appear.
  struct Case {
    const char* what;
    std::function<void(LibraryState&)> set;
    const char* title;            // nullptr: no overlay at all
    const char* faded = nullptr;  // a text drawn at the card's full strength; the title when none
  };
  // Takes the slug as a parameter so that a row can ask for a product the library doesn't hold.
  const auto dialog = [](LibraryState& s, const std::string& slug) {
    s.move_dialog.emplace();
    s.move_dialog->slug = slug;
    s.move_dialog->sims = {Simulator::fs2020};
    s.move_dialog->from = "C:/Addons/vantor";
    s.move_dialog->to = "D:/Elsewhere";
  };
  // The job and its visibility are separate: with shown false the move is still in the state but
  // must not take the screen.
  const auto moving = [](LibraryState& s, bool shown) {
    s.moving = library::MoveJob{"vantor", {Simulator::fs2020}, "D:/Elsewhere/vantor"};
    s.moving_shown = shown;
  };
  // The two slots at the bottom of the order. Rows add them beneath a higher slot to prove that
  // neither shows through; when nothing higher is due, the confirmation wins over the manage
  // panel.
  const auto lower = [&](LibraryState& s) {
    s.confirm = "vantor";
    s.manage = "vantor";
  };
  // The rows walk down the order: viewer, changelog, move dialog, shown move, confirmation, manage
  // panel. A row leaves out the winner of the row before it and keeps lower slots filled, so each
  // step proves one slot beats what lies under it.
  const Case cases[] = {
      {"every slot set",
       [&](LibraryState& s) {
         s.viewer = "vantor";
         s.changelog = "vantor";
         dialog(s, "vantor");
         moving(s, true);
         lower(s);
       },
       "THE VANTOR \u00B7 GALLERY"},
      {"the changelog over the rest",
       [&](LibraryState& s) {
         s.changelog = "vantor";
         dialog(s, "vantor");
         lower(s);
       },
       "CHANGELOG", "THE VANTOR"},
      {"the move dialog over the move and the rest",
       [&](LibraryState& s) {
         dialog(s, "vantor");
         moving(s, true);
         lower(s);
       },
       "Move The vantor for FS2020?"},
      {"the move progress over the rest",
       [&](LibraryState& s) {
         moving(s, true);
         lower(s);
       },
       "Moving The vantor"},
      {"a hidden move lets the confirmation show",
       [&](LibraryState& s) {
         moving(s, false);
         lower(s);
       },
       "Uninstall The vantor from FS2020?"},
      {"the manage panel alone", [](LibraryState& s) { s.manage = "vantor"; }, "THE VANTOR \u00B7 INSTALLS"},
      {"an unknown product in the viewer",
       [&](LibraryState& s) {
         // The lower slots are valid here, yet nothing may show: a set slot whose product is
         // unknown ends the search instead of passing the turn to the next one.
         s.viewer = "gone";
         lower(s);
       },
       nullptr},
      {"an unknown product in the move dialog",
       [&](LibraryState& s) {
         // The same rule one level down: neither the running move nor the confirmation may stand
         // in for the dialog.
         dialog(s, "gone");
         moving(s, true);
         lower(s);
       },
       nullptr},
      {"an unknown product in the confirmation",
       [](LibraryState& s) {
         // The manage panel would be valid by itself, so an overlay here would mean the
         // confirmation had fallen through to it.
         s.confirm = "gone";
         s.manage = "vantor";
       },
       nullptr},
      {"nothing set", [](LibraryState&) {}, nullptr},
  };
  // Every title a row can expect. Looking for all of them in each view catches two overlays drawn
  // together, which a check for the expected title alone would miss. A new overlay needs its title
  // here as well.
  const V titles = {"THE VANTOR \u00B7 GALLERY",         "CHANGELOG",
                    "Move The vantor for FS2020?",       "Moving The vantor",
                    "Uninstall The vantor from FS2020?", "THE VANTOR \u00B7 INSTALLS"};
  for (const Case& c : cases) {
    LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0")});
    // Gives the viewer two entries to work with; the images themselves don't matter to this test.
    s.products[0].gallery.assign(2, product::GalleryShot{});
    // The row's changes come after the fixture's defaults, so they win.
    c.set(s);
    for (const float progress : {1.0f, 0.5f}) {
      const std::optional<Shown> view = overlay(s, progress);
      // Runs at both strengths, so fading can't change whether an overlay exists. It also guards
      // the lines below: past the continue, the title is never null.
      ASSERT_EQ(view.has_value(), c.title != nullptr) << c.what;
      if (!view) continue;
      for (const std::string& t : titles) EXPECT_EQ(view->has(t), t == c.title) << c.what << ": " << t;
      // Below progress 1 the card fades with it: its title too.
      const ui::Color* colour = view->colour_of(c.faded ? c.faded : c.title);
      // The colour is a pointer that is null when the text isn't found, so this has to stop the
      // test before the alpha is read.
      ASSERT_TRUE(colour) << c.what;
      // The text has alpha 1 of its own, so what remains is the card's strength: 0.5 at progress
      // 0.5.
      EXPECT_NEAR(colour->a, progress, 1e-4f) << c.what;
      // A press beside the card closes it.
      EXPECT_TRUE(std::any_of(view->areas.begin(), view->areas.end(), [](const libread::Area& a) {
        return libread::describe(a.press) == "Back";
      })) << c.what;
    }
  }
}

// ---- Uninstall confirmation ----

TEST(UninstallConfirm, TitleBodyFolderAndItsTwoButtons) {
  const std::string plain = "The add-on folder will be deleted. You can reinstall it at any time from your library.";
  // Takes the place of the plain sentence when both simulators use the folder, so the two never
  // appear together.
  const std::string shared =
      "This folder is also the one FS2024 uses: the add-on will be gone from both simulators. You can reinstall it at "
      "any time from your library.";
  // Unlike the shared wording, this one is added below the plain sentence, which stays.
  const std::string outside =
      "This folder isn't your Community folder: remember to remove it from your add-on manager.";
  struct Case {
    const char* what;
    const char* folder;
    bool both;  // the same folder serves FS2024
    V shown, hidden;
  };
  const Case cases[] = {
      {"in Community", "/sims/2020/Community/quillmoor-aircraft-vantor", false, {plain}, {shared, outside}},
      {"outside Community", "/disk/addons/quillmoor-aircraft-vantor", false, {plain, outside}, {shared}},
      {"one folder for both simulators",
       "/sims/2020/Community/quillmoor-aircraft-vantor",
       true,
       {shared},
       {plain, outside}},
  };
  for (const Case& c : cases) {
    LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0")});
    // The folder that decides what counts as outside: /disk/addons/... does not lie under it,
    // while the other two rows' folder does.
    s.folders[0].community = fs::path("/sims/2020/Community");
    s.installed_map[{Simulator::fs2020, "vantor"}] = record("fs2020", "1.2.0", fs::path(c.folder));
    // A second record with the same path under the FS2024 key. The equal path is what makes the
    // folder shared.
    if (c.both) s.installed_map[{Simulator::fs2024, "vantor"}] = record("fs2020", "1.2.0", fs::path(c.folder));
    s.confirm = "vantor";
    s.confirm_sim = Simulator::fs2020;
    const auto view = overlay(s);
    ASSERT_TRUE(view) << c.what;
    // A copy, since the table is const; the title and the folder are expected in every row and are
    // added here once.
    V shown = c.shown;
    shown.push_back("Uninstall The vantor from FS2020?");
    shown.push_back(widgets::breakable_path(c.folder));  // the folder box
    expect_shows(*view, shown, c.hidden, {{"CANCEL", "Back"}, {"UNINSTALL", "ConfirmUninstall"}}, c.what);
  }
}

// ---- Changelog ----

TEST(ChangelogOverlay, TheBadgeTheDatesTheCloseAndTheFooterButton) {
  struct Case {
    const char* what;
    std::function<void(LibraryState&)> set;
    V badge;  // between the title and the status
    Sends sends;
  };
  // The returned function copies the two pointers, which stay valid because the callers pass
  // string literals.
  const auto put = [](const char* build, const char* version) {
    return [=](LibraryState& s) { s.installed_map[{Simulator::fs2020, "vantor"}] = record(build, version); };
  };
  // The newest release is 1.2.0. Version and build are judged apart: 1.1.0 of the right build
  // offers an update, while 1.2.0 of the FS2024 build under FS2020 offers a replacement, though
  // both send Update. Without ownership the arrow and the button both go.
  const Case cases[] = {
      {"owned, one release behind",
       put("fs2020", "1.1.0"),
       {"1.1.0", "\u2192 1.2.0"},
       {{"UPDATE TO 1.2.0", "Update(vantor)"}}},
      {"owned, another build installed", put("fs2024", "1.2.0"), {"1.2.0"}, {{"REPLACE WITH 1.2.0", "Update(vantor)"}}},
      {"owned, not installed", [](LibraryState&) {}, {"1.2.0"}, {{"UPDATE TO 1.2.0", "Update(vantor)"}}},
      {"installed, not owned",
       [&](LibraryState& s) {
         // Undoes the ownership the loop grants before it calls set.
         s.owned.clear();
         put("fs2020", "1.1.0")(s);
       },
       {"1.1.0"},
       {{"UPDATE TO 1.2.0", "no button"}}},
      {"up to date", put("fs2020", "1.2.0"), {"1.2.0"}, {{"UPDATE TO 1.2.0", "no button"}}},
  };
  for (const Case& c : cases) {
    product::Product p = libfix::product("vantor", "1.2.0");
    // Newest first, and the oldest has no date, so the date check below also covers a release
    // without one.
    p.builds[0].changelog = {catalog::Release{"1.2.0", std::string("2025-03-05"), {{"Better lights", false}}},
                             catalog::Release{"1.1.0", std::string("2025-01-10"), {{"Rain", false}}},
                             catalog::Release{"1.0.0", std::nullopt, {{"First", false}}}};
    LibraryState s = libfix::empty_state({p});
    s.owned = {"vantor"};
    s.changelog = "vantor";
    c.set(s);
    const auto view = overlay(s);
    ASSERT_TRUE(view) << c.what;
    const V& texts = view->texts;
    const auto title = std::find(texts.begin(), texts.end(), "THE VANTOR");
    // The search below starts one past the title, which is only valid if the title was found.
    ASSERT_NE(title, texts.end()) << c.what;
    // The badge, then the status line in the header's last row.
    const auto status = std::find_if(
        title + 1, texts.end(), [](const std::string& t) { return !t.starts_with("1.") && !t.starts_with("\u2192"); });
    // The status is the first text after the title that starts with neither "1." nor the arrow.
    // For 1.1.0 and the arrow to 1.2.0 the range holds two texts; a fixture version such as 2.0.0
    // would end it too early.
    EXPECT_EQ(V(title + 1, status), c.badge) << c.what;
    // Each release block: its version, then its date.
    for (const auto& [version, date] : std::vector<std::pair<std::string, std::string>>{
             {"1.2.0", "Mar 5, 2025"}, {"1.1.0", "Jan 10, 2025"}, {"1.0.0", ""}}) {
      // Searches from the end because a version can also stand in the badge; the last match is the
      // one in its release block.
      const auto last = std::find(texts.rbegin(), texts.rend(), version);
      ASSERT_NE(last, texts.rend()) << c.what << ": " << version;
      ASSERT_NE(last, texts.rbegin()) << c.what;
      // Stepping a reverse iterator back by one moves forward in the list, to the text right after
      // the version. The check above makes sure there is one.
      EXPECT_EQ(*(last - 1), date) << c.what << ": " << version;
    }
    Sends sends = c.sends;
    sends.push_back({"\u00D7", "Back"});
    sends.push_back({"CLOSE", "Back"});
    expect_shows(*view, {"CHANGELOG"}, {}, sends, c.what);
  }
}

// ---- Picture viewer ----

TEST(PictureViewerOverlay, ArrowsThumbnailsFrameAndTheShownPicture) {
  struct Case {
    std::size_t count, index;
    const char* counter;
  };
  // An index past the end falls back to the last picture: 7 of 3 becomes min(7, 2) = 2, shown as
  // "3 / 3".
  const Case cases[] = {{3, 0, "1 / 3"}, {3, 1, "2 / 3"}, {3, 7, "3 / 3"}, {1, 0, "1 / 1"}};
  const ui::Color gold = palette()[8];
  for (const Case& c : cases) {
    LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0")});
    std::vector<product::GalleryShot> gallery;
    for (std::size_t i = 0; i < c.count; ++i) {
      product::GalleryShot shot;
      // RGBA takes four bytes a pixel: 2 x 2 needs 16 and 4 x 4 needs 64. The fill differs per
      // entry and between thumbnail and full picture, so no two images have the same content.
      shot.thumb = ui::ImageHandle::from_rgba(2, 2, std::vector<std::uint8_t>(16, static_cast<std::uint8_t>(10 + i)));
      shot.full = ui::ImageHandle::from_rgba(4, 4, std::vector<std::uint8_t>(64, static_cast<std::uint8_t>(100 + i)));
      gallery.push_back(shot);
    }
    s.products[0].gallery = gallery;
    s.viewer = "vantor";
    s.viewer_index = c.index;
    const auto view = overlay(s);
    const std::string what = std::to_string(c.index) + " of " + std::to_string(c.count);
    ASSERT_TRUE(view) << what;
    // The same clamp the view is expected to make. It needs at least one picture, or count - 1
    // would wrap around.
    const std::size_t shown = std::min(c.index, c.count - 1);
    Sends sends = {{"\u00D7", "Back"}};
    // The arrows depend on the count alone: at "1 / 3" the left one still sends a step of -1, and
    // at "3 / 3" the right one a step of 1.
    if (c.count > 1) {
      sends.push_back({"\u2039", "ViewerStep(-1)"});
      sends.push_back({"\u203A", "ViewerStep(1)"});
    } else {
      sends.push_back({"\u2039", "no button"});
      sends.push_back({"\u203A", "no button"});
    }
    expect_shows(*view, {"THE VANTOR \u00B7 GALLERY", c.counter}, {}, sends, what);
    // The large picture is the shown entry's, then one thumbnail per entry.
    ASSERT_EQ(view->pictures.size(), c.count + 1) << what;
    EXPECT_EQ(view->pictures[0], gallery[shown].full.id()) << what;
    V thumbs;
    for (const libread::Control& b : view->buttons)
      if (b.label == "picture") thumbs.push_back(libread::describe(b.press));
    // Thumbnails send their own position, in gallery order, whichever picture is shown.
    V expected;
    for (std::size_t i = 0; i < c.count; ++i) expected.push_back("OpenViewer(vantor, " + std::to_string(i) + ")");
    EXPECT_EQ(thumbs, expected) << what;
    // Only the shown picture's thumbnail wears the gold frame.
    ASSERT_EQ(view->picture_frames.size(), c.count + 1) << what;
    // Frame 0 belongs to the large picture, so thumbnail i is at i + 1. For index 7 of 3 the gold
    // one is thumbnail 2.
    for (std::size_t i = 0; i < c.count; ++i)
      EXPECT_EQ(view->picture_frames[i + 1], i == shown ? gold : ui::Color::transparent()) << what << ": " << i;
  }
}

// ---- Move dialog and move progress ----

TEST(MoveOverlays, TheFoldersAndAMoversCountersAsShown) {
  struct Case {
    const char* what;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> job;  // copied, total; none: the move dialog
    V shown;
    // Read only for a running move; the dialog rows put -1 here.
    float bar;
    std::filesystem::path from = "C:/Addons/vantor", into = "D:/Elsewhere";
    std::string from_shown = "C:/Addons/vantor", to_shown = "D:/Elsewhere/vantor";
  };
  // Names the system allows that are no text (bytes that are not UTF-8): the
  // rows read them with U+FFFD, never the raw bytes.
  const std::filesystem::path odd_from = "C:/Add\xFFons/vantor", odd_into = "D:/Else\xFEwhere";
  const std::string odd_from_shown = "C:/Add\uFFFDons/vantor", odd_to_shown = "D:/Else\uFFFDwhere/vantor";
  // The bar is copied over total, held to 1: 500 / 1000 gives 0.5, and 3000 / 1000 gives 1 while
  // the text keeps the true figure, 3000 / 1024 = 2.9 KB. A total of 0 must give an empty bar and
  // "0 %", not a division by zero.
  const Case cases[] = {
      {"the dialog: the add-on's folder lands inside the one chosen",
       std::nullopt,
       {"Move The vantor for FS2020?"},
       -1},
      {"the dialog for folders whose names are no text",
       std::nullopt,
       {"Move The vantor for FS2020?"},
       -1,
       odd_from,
       odd_into,
       odd_from_shown,
       odd_to_shown},
      {"a move half way", std::pair{500u, 1000u}, {"Moving The vantor", "500 B / 1000 B"}, 0.5f},
      {"more copied than counted", std::pair{3000u, 1000u}, {"Moving The vantor", "2.9 KB / 1000 B"}, 1},
      {"nothing counted yet", std::pair{0u, 0u}, {"Moving The vantor", "0 %"}, 0},
      {"a move into a folder whose name is no text",
       std::pair{0u, 0u},
       {"Moving The vantor", "0 %"},
       0,
       odd_from,
       odd_into,
       odd_from_shown,
       odd_to_shown},
  };
  for (const Case& c : cases) {
    LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0")});
    const std::string from = widgets::breakable_path(c.from_shown), to = widgets::breakable_path(c.to_shown);
    if (c.job) {
      // A job holds the final folder, while the dialog holds only the chosen parent; both must
      // show the same "To" path.
      s.moving = library::MoveJob{"vantor", {Simulator::fs2020}, c.into / "vantor"};
      s.moving->size = 99999;  // a job's own counters win over the measured size
      s.moving->job = std::make_shared<mover::Job>();
      s.moving->job->copied = c.job->first;
      s.moving->job->total = c.job->second;
      s.moving_shown = true;
    } else {
      s.move_dialog.emplace();
      s.move_dialog->slug = "vantor";
      s.move_dialog->sims = {Simulator::fs2020};
      s.move_dialog->from = c.from;
      s.move_dialog->to = c.into;
    }
    const auto view = overlay(s);
    ASSERT_TRUE(view) << c.what;
    expect_shows(*view, c.shown, {}, {}, c.what);
    EXPECT_EQ(view->after("To"), to) << c.what;
    EXPECT_EQ(view->after("From"), c.job ? "<none>" : from) << c.what;
    if (c.job) {
      // The size is asserted first because the progress bar is read at index 1, after the stripe.
      ASSERT_EQ(view->bars.size(), 2u) << c.what << ": the stripe and the progress bar";
      EXPECT_NEAR(view->bars[1], c.bar, 1e-3f) << c.what;
    }
  }
}

}  // namespace
