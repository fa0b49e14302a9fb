/*
 * Scripts the jigsaw game for screenshot runs, as lists of steps that each wait some milliseconds
 * and then send a message or take a named shot. The scripts share one opening, which sets the dark
 * theme, unlocks the games and goes to their page, and from there drive the game with its own
 * messages up to an end step. The app's state carries over from step to step, so a script has to
 * undo a zoom, a peek, a pause or a dialog itself before a later shot counts on it. The table at
 * the bottom gives the scripts out by name.
 */
#include "capture/builders.h"
#include "capture/fixtures.h"
#include "capture/scenarios.h"

namespace capture {

namespace {

namespace jm = jigsaw::msg;
using jigsaw::Cell;

// Takes the message by value and moves it into the app-level wrapper, so a list of cells handed
// over with std::move is not copied here.
Step jig(std::uint64_t delay_ms, jigsaw::Message m) { return message(delay_ms, msg::Jigsaw{std::move(m)}); }

// The board canvas of the scripts: 1220 x 882, the table of a 1440 x 920
// window less the rail and the title strip.
constexpr ui::Size canvas{1220, 882};

// A press, its moves and the release make one gesture: whatever stands between down and up, shots
// included, happens with the button held. Coordinates are on the canvas above, so x runs to 1220
// and y to 882.
Step down(std::uint64_t delay, float x, float y) { return jig(delay, jm::PointerDown{{x, y}, canvas, false}); }
Step move(std::uint64_t delay, float x, float y) { return jig(delay, jm::PointerMove{{x, y}, canvas}); }
Step up(std::uint64_t delay) { return jig(delay, jm::PointerUp{canvas}); }

// Appends the theme and the unlock itself but returns the navigation, which the caller must still
// push; dropping the result would leave the script off the games page.
Step opening(Script& s) {
  s.push_back(theme(100, ThemeChoice::Dark));
  s.push_back(message(100, msg::UnlockGames{}));
  return message(100, msg::Navigate{Page::Games});
}

}  // namespace

namespace {

Script jigsaw_tour() {
  Script s;
  // The argument is evaluated before push_back runs, so the two steps that opening appends come
  // ahead of the one it returns.
  s.push_back(opening(s));
  s.push_back(message(1500, msg::ScrollPageTo{6000}));
  s.push_back(shot(9000, "50a-workshop-jigsaws"));
  s.push_back(jig(100, jm::CardHover{true}));
  s.push_back(shot(400, "50a2-workshop-jigsaws-survol"));
  s.push_back(jig(100, jm::CardHover{false}));
  s.push_back(jig(100, jm::Open{}));
  s.push_back(shot(1200, "50b-boites"));
  s.push_back(jig(100, jm::OpenBox{2}));
  std::vector<Cell> cells;
  for (const auto& [row, col] : jigsaw_cells()) cells.push_back({row, col});
  // The 5 s wait gives the opened board time before cells are placed; the two moves below come
  // after it, since they rearrange a board that is already partly placed.
  s.push_back(jig(5000, jm::PlaceCells{std::move(cells)}));
  s.push_back(jig(100, jm::MoveCells{{{3, 4}, {3, 5}, {4, 4}, {4, 5}, {4, 6}}, {2900, 1500}}));
  s.push_back(jig(100, jm::MoveCells{{{2, 5}, {2, 6}, {3, 6}}, {250, 180}}));
  s.push_back(shot(2500, "50c-partie-84"));
  // Drags a rectangle from (12, 330) to (235, 760), 223 by 430; the first shot is taken before the
  // release and the second after it.
  s.push_back(down(100, 12, 330));
  s.push_back(move(100, 235, 760));
  s.push_back(shot(500, "50c2-lasso"));
  s.push_back(up(100));
  s.push_back(shot(500, "50c3-selection"));
  s.push_back(down(100, 43, 389));
  // Shakes the held pile: 14 moves 40 ms apart swing x between 260 and 330, about 0.56 s in all,
  // ending at 330. The release comes only after the shot.
  for (int i = 0; i < 14; ++i) s.push_back(move(40, i % 2 == 0 ? 260 : 330, 470));
  s.push_back(shot(400, "50c4-tas-secoue"));
  s.push_back(up(100));
  s.push_back(jig(100, jm::ClearSelection{}));
  s.push_back(jig(100, jm::ZoomStep{2}));
  s.push_back(jig(100, jm::GrabCell{{1000, 300}, canvas, {3, 8}}));
  s.push_back(move(60, 1100, 300));
  s.push_back(shot(300, "50c5-avant-bord"));
  // From 120 px off the canvas's right edge to 14 px off it (1220 - 1206), then held still for 1.5
  // s, so what changes before the shot comes from time and not from more moves.
  s.push_back(move(60, 1206, 300));
  s.push_back(shot(1500, "50c6-bord-defile"));
  s.push_back(up(100));
  // Takes back the two zoom steps made before the grab, so the peek shot below shows the board at
  // its earlier zoom.
  s.push_back(jig(100, jm::ZoomStep{-2}));
  s.push_back(jig(100, jm::TogglePeek{}));
  s.push_back(shot(800, "50d-partie-filigrane"));
  s.push_back(jig(100, jm::TogglePeek{}));
  s.push_back(jig(100, jm::ZoomStep{2}));
  s.push_back(shot(800, "50e-partie-zoom"));
  s.push_back(jig(100, jm::ZoomStep{-2}));
  s.push_back(jig(100, jm::Pause{}));
  s.push_back(shot(900, "50e2-pause-sombre"));
  s.push_back(jig(100, jm::Resume{}));
  s.push_back(theme(100, ThemeChoice::Light));
  s.push_back(shot(1500, "50f-partie-clair"));
  s.push_back(jig(100, jm::Pause{}));
  s.push_back(shot(900, "50g-pause-clair"));
  s.push_back(jig(100, jm::CloseBoard{}));
  // Marks boxes as solved without playing them. Box 1 gets two results with different flags, and
  // box 2 gets none because it is the one left unfinished above.
  s.push_back(jig(100, jm::SetSolved{0, 1120, true}));
  s.push_back(jig(100, jm::SetSolved{1, 1865, false}));
  s.push_back(jig(100, jm::SetSolved{1, 2537, true}));
  s.push_back(jig(100, jm::SetSolved{3, 3150, false}));
  s.push_back(shot(1200, "50h-boites-clair"));
  s.push_back(theme(100, ThemeChoice::Dark));
  s.push_back(shot(900, "50i-boites-sombre"));
  s.push_back(jig(100, jm::HoverBox{2}));
  s.push_back(shot(400, "50j-boite-en-cours-survol"));
  s.push_back(jig(100, jm::HoverBox{std::nullopt}));
  // Box 0 was marked solved above, so the press asks for a confirmation, which is shot and then
  // cancelled; the box is not started again.
  s.push_back(jig(100, jm::PressBox{0}));
  s.push_back(shot(1000, "50k-refaire-une-boite-finie"));
  s.push_back(jig(100, jm::CancelConfirm{}));
  s.push_back(jig(100, jm::OpenBox{2}));
  s.push_back(jig(4500, jm::Pause{}));
  // Asked while paused, then cancelled, so the board has to be resumed before CloseBoard closes it
  // without a question.
  s.push_back(jig(900, jm::AskClose{}));
  s.push_back(shot(500, "50l-refermer-la-boite"));
  s.push_back(jig(100, jm::CancelConfirm{}));
  s.push_back(jig(100, jm::Resume{}));
  s.push_back(jig(100, jm::CloseBoard{}));
  s.push_back(jig(100, jm::OpenPicture{1}));
  s.push_back(shot(1500, "50m-galerie"));
  s.push_back(jig(100, jm::PicturePoint{0.55f, 0.45f}));
  s.push_back(jig(100, jm::PictureWheel{5}));
  s.push_back(shot(1200, "50n-galerie-loupe"));
  s.push_back(jig(100, jm::PictureWheel{-10}));
  // Sent while the picture is still open, and not toggled back later, so the shots from here to
  // the end are taken with that choice in force, on the other pages too.
  s.push_back(jig(100, jm::ToggleBackground{}));
  s.push_back(shot(2500, "50o-galerie-fond-choisi"));
  s.push_back(jig(100, jm::ClosePicture{}));
  s.push_back(shot(1500, "50p-boites-sur-le-fond"));
  s.push_back(theme(100, ThemeChoice::Light));
  s.push_back(shot(2500, "50q-boites-sur-le-fond-clair"));
  s.push_back(theme(100, ThemeChoice::Dark));
  s.push_back(jig(100, jm::Close{}));
  s.push_back(message(100, msg::Navigate{Page::Library}));
  s.push_back(message(800, msg::OpenProduct{"corvane", Simulator::fs2024}));
  s.push_back(shot(2500, "50r-fiche-sans-fond"));
  s.push_back(message(100, msg::Navigate{Page::Checklists}));
  s.push_back(shot(1500, "50s-checklists-avec-fond"));
  s.push_back(message(100, msg::Checklists{checklists::msg::Open{"corvane"}}));
  s.push_back(shot(2000, "50t-checklists-corvane-sans-fond"));
  s.push_back(end());
  return s;
}

Script jigsaw_help() {
  Script s;
  s.push_back(opening(s));
  s.push_back(jig(1500, jm::Open{}));
  s.push_back(shot(2200, "52a-boites-bouton-aide"));
  s.push_back(jig(100, jm::ShowHelp{}));
  s.push_back(shot(800, "52b-aide-boites"));
  s.push_back(jig(100, jm::HideHelp{}));
  s.push_back(jig(100, jm::OpenBox{0}));
  s.push_back(shot(6500, "52c-partie-bouton-aide"));
  s.push_back(jig(100, jm::ShowHelp{}));
  s.push_back(shot(800, "52d-aide-partie"));
  s.push_back(theme(100, ThemeChoice::Light));
  s.push_back(shot(1500, "52e-aide-partie-clair"));
  s.push_back(jig(100, jm::HideHelp{}));
  s.push_back(shot(800, "52f-reprise"));
  // Peek is switched on for one shot and off for the next; the last two shots therefore show a
  // board that has been peeked at, not one being peeked at.
  s.push_back(jig(100, jm::TogglePeek{}));
  s.push_back(shot(800, "52g-image-allumee"));
  s.push_back(jig(100, jm::TogglePeek{}));
  s.push_back(shot(800, "52h-peeked"));
  s.push_back(message(100, msg::ResizeWindow{{900, 600}}));
  s.push_back(shot(2500, "52i-peeked-etroit"));
  s.push_back(end());
  return s;
}

Script jigsaw_buried() {
  Script s;
  s.push_back(opening(s));
  s.push_back(jig(1500, jm::Open{}));
  s.push_back(jig(1200, jm::OpenBox{2}));
  s.push_back(jig(5500, jm::MoveCells{{{3, 4}, {3, 5}, {4, 4}, {4, 5}, {4, 6}}, {0, 1900}}));
  s.push_back(shot(1500, "53a-pieces-cachees"));
  // No message is sent between this shot and the previous one, so a difference between them is
  // movement over 1.1 s.
  s.push_back(shot(1100, "53b-hachures-glissent"));
  s.push_back(theme(100, ThemeChoice::Light));
  s.push_back(shot(1500, "53c-pieces-cachees-clair"));
  s.push_back(end());
  return s;
}

Script jigsaw_solved() {
  Script s;
  s.push_back(opening(s));
  s.push_back(jig(1500, jm::Open{}));
  s.push_back(jig(1200, jm::OpenBox{0}));
  std::vector<Cell> all;
  // Lists the whole 5 by 8 grid, row by row from {0, 0} to {4, 7}, 40 cells, so that one message
  // finishes box 0. Another box would need its own bounds here.
  for (std::uint16_t r = 0; r < 5; ++r)
    for (std::uint16_t c = 0; c < 8; ++c) all.push_back({r, c});
  s.push_back(jig(4000, jm::PlaceCells{all}));
  s.push_back(shot(1500, "52a-fini-sombre"));
  s.push_back(theme(100, ThemeChoice::Light));
  s.push_back(shot(1500, "52b-fini-clair"));
  s.push_back(jig(100, jm::ViewSolvedPicture{}));
  s.push_back(shot(2200, "52c-fini-vers-galerie"));
  s.push_back(end());
  return s;
}

Script jigsaw_expert() {
  Script s;
  s.push_back(opening(s));
  s.push_back(jig(1500, jm::Open{}));
  s.push_back(jig(1500, jm::ScrollBoxes{4000}));
  s.push_back(shot(1200, "51a-boites-expert"));
  s.push_back(jig(100, jm::OpenBox{11}));
  s.push_back(shot(9000, "51b-naples-510"));
  s.push_back(jig(100, jm::ZoomStep{8}));
  s.push_back(shot(1500, "51c-naples-zoom-max"));
  // Undoes the eight steps before the minimap is tried, which would otherwise start from the
  // zoomed-in board.
  s.push_back(jig(100, jm::ZoomStep{-8}));
  s.push_back(jig(100, jm::MinimapHover{true}));
  s.push_back(jig(100, jm::MinimapPoint{{410, 215}}));
  s.push_back(shot(600, "51d-boite-survolee"));
  s.push_back(jig(100, jm::MinimapWheel{6}));
  s.push_back(shot(1500, "51e-boite-loupe"));
  s.push_back(jig(100, jm::MinimapPoint{{475.2f, 174.25f}}));
  s.push_back(shot(600, "51f-boite-bord-droit"));
  s.push_back(jig(100, jm::MinimapPin{}));
  s.push_back(shot(600, "51g-boite-epinglee"));
  s.push_back(end());
  return s;
}

}  // namespace

// Pairs each name with its function, not with a finished script. The functions are local to this
// file, so one left out of this list cannot be reached from elsewhere.
std::vector<Scenario> jigsaw_scenarios() {
  return {{"jigsaw", jigsaw_tour},
          {"jigsaw-aide", jigsaw_help},
          {"jigsaw-cache", jigsaw_buried},
          {"jigsaw-solved", jigsaw_solved},
          {"jigsaw-expert", jigsaw_expert}};
}

}  // namespace capture
