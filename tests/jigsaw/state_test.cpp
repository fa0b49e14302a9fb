// The page's update driven by the messages its canvases and views send.
#include "jigsaw/state.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "jigsaw/list/list.h"
#include "jigsaw/list/unlock.h"
#include "jigsaw/pictures.h"
#include "test_env.h"

namespace {

using namespace jigsaw;

constexpr ui::Size kView{1200, 800};

// Box 0 opened and its pieces "rendered" (no bitmaps: the rules do not need them).
Jigsaw opened(bool screenshot = true) {
  Jigsaw j = Jigsaw::create(screenshot, false);
  j.update(msg::Open{});
  j.update(msg::OpenBox{0});
  j.update(msg::PiecesReady{RenderedPieces{}, 0});
  return j;
}

ui::Point on_screen(const Jigsaw& j, cut::Point p) { return table_to_screen(camera_or_default(*j.board), kView, p); }

// The canvas point over the centre of a cell of the group holding it.
ui::Point over_cell(const Jigsaw& j, Cell cell) {
  const Board& b = *j.board;
  const Group& g = b.groups[*play::group_of_cell(b.groups, cell)];
  return on_screen(
      j, {(cell.col + 0.5f) * b.geometry->cell_w + g.off[0], (cell.row + 0.5f) * b.geometry->cell_h + g.off[1]});
}

TEST(JigsawBoard, OpensWithTheSameDealEveryTimeAndWaitsForItsPieces) {
  Jigsaw a = Jigsaw::create(true, false), b = Jigsaw::create(true, false);
  a.update(msg::OpenBox{0});
  b.update(msg::OpenBox{0});
  ASSERT_TRUE(a.board && b.board);
  EXPECT_EQ(a.board->groups, b.board->groups);
  EXPECT_TRUE(a.board->loading);
  // Input waits for the pieces; an answer for another box changes nothing.
  a.update(msg::PointerDown{over_cell(a, {0, 0}), kView, false});
  EXPECT_FALSE(a.board->held);
  a.update(msg::PiecesReady{RenderedPieces{}, 3});
  EXPECT_TRUE(a.board->loading);
  a.update(msg::PiecesReady{RenderedPieces{}, 0});
  EXPECT_FALSE(a.board->loading);
  EXPECT_TRUE(a.board->clock_since);
}

TEST(JigsawBoard, DraggedPieceSnapsHomeAndTheLastOneSolvesTheBoard) {
  Jigsaw j = opened();
  Board& b = *j.board;
  // Drag the corner piece to a point a few pixels from its home.
  const Cell corner{0, 0};
  const ui::Point start = over_cell(j, corner);
  auto r = j.update(msg::PointerDown{start, kView, false});
  ASSERT_TRUE(b.held);
  const ui::Point home = on_screen(j, {0.5f * b.geometry->cell_w + 20, 0.5f * b.geometry->cell_h});
  j.update(msg::PointerMove{home, kView});
  r = j.update(msg::PointerUp{kView});
  ASSERT_EQ(r.sounds.size(), 1u);
  EXPECT_TRUE(r.sounds[0].varied);
  EXPECT_TRUE(b.groups.front().placed);
  EXPECT_EQ(b.groups.front().cells, (CellList{corner}));
  // Everything else placed by the staging message: solved, recorded, no play kept.
  CellList all;
  for (std::uint16_t row = 0; row < 5; ++row)
    for (std::uint16_t col = 0; col < 8; ++col) all.push_back({row, col});
  r = j.update(msg::PlaceCells{all});
  EXPECT_TRUE(b.solved);
  ASSERT_EQ(r.sounds.size(), 1u);
  EXPECT_EQ(r.sounds[0].clip, 5);
  EXPECT_TRUE(j.is_solved(0));
  EXPECT_FALSE(j.saves.plays.contains(list::boxes()[0].slug));
  // A solved board takes no more input.
  j.update(msg::PointerDown{over_cell(j, {2, 2}), kView, false});
  EXPECT_FALSE(b.held);
}

TEST(JigsawBoard, SolvingSetsTheNewBestFlagsByTheOldRecord) {
  struct Case {
    Solved before;
    bool peek, best, best_peekless;
  } cases[] = {
      {{1120, true, std::nullopt}, false, true, true},  // old no-peek record without a peekless time
      {{800, false, 900}, true, true, false},           // peeked: only the best time
      {{0, false, std::nullopt}, false, false, false},  // slower than the old best
  };
  CellList all;
  for (std::uint16_t row = 0; row < 5; ++row)
    for (std::uint16_t col = 0; col < 8; ++col) all.push_back({row, col});
  for (const Case& c : cases) {
    Jigsaw j = opened();
    j.saves.solved[list::boxes()[0].slug] = c.before;
    if (c.peek) j.update(msg::TogglePeek{});
    j.board->elapsed = 10;
    j.update(msg::PlaceCells{all});
    ASSERT_TRUE(j.board->solved);
    EXPECT_EQ(j.board->new_best, c.best) << c.before.secs;
    EXPECT_EQ(j.board->new_best_peekless, c.best_peekless) << c.before.secs;
  }
}

TEST(JigsawBoard, APieceDroppedUnderTheBoxPreviewMovesClearOfIt) {
  Jigsaw j = opened();
  Board& b = *j.board;
  const float z = fit_zoom(kView), cw = b.geometry->cell_w * z, ch = b.geometry->cell_h * z;
  // The reserved corner starts at (1200 - 200 - 20, 800 - 112.5 - 20) = (980, 667.5).
  struct Case {
    ui::Point bottom_right;
    float dx, dy;
  } cases[] = {
      {{985, 672.5f}, -13, 0},   // 5 px in both ways: the tie moves it left
      {{985, 700}, -13, 0},      // deeper down than across: left
      {{1100, 672.5f}, 0, -13},  // deeper across than down: up
      {{980, 700}, 0, 0},        // the right edge stops at the corner: left alone
  };
  for (const Case& c : cases) {
    j.update(msg::GrabCell{{c.bottom_right.x - cw / 2, c.bottom_right.y - ch / 2}, kView, {2, 3}});
    const auto held = *b.held;
    const Offset before = b.groups[held].off;
    j.update(msg::PointerUp{kView});
    const Group& g = b.groups[*play::group_of_cell(b.groups, {2, 3})];
    EXPECT_NEAR(g.off[0] - before[0], c.dx / z, 0.5f) << c.bottom_right.x << "," << c.bottom_right.y;
    EXPECT_NEAR(g.off[1] - before[1], c.dy / z, 0.5f) << c.bottom_right.x << "," << c.bottom_right.y;
  }
}

// The box preview enlarges under the pointer only while nothing is dragged
// on the table: not under a held piece, a dragged selection, a lasso or a pan.
TEST(JigsawBoard, TheBoxPreviewStaysSmallWhileATableDragRuns) {
  const auto start_lasso = [](Jigsaw& j) { j.update(msg::PointerDown{{1, 1}, kView, false}); };
  const auto start_pan = [](Jigsaw& j) { j.update(msg::PanStart{{600, 400}}); };
  const auto hold_piece = [](Jigsaw& j) { j.update(msg::GrabCell{over_cell(j, {2, 3}), kView, {2, 3}}); };
  const auto drag_selection = [](Jigsaw& j) {
    j.update(msg::PointerDown{{1, 1}, kView, false});
    j.update(msg::PointerMove{{1199, 799}, kView});
    j.update(msg::PointerUp{kView});
    j.update(msg::PointerDown{over_cell(j, {2, 3}), kView, false});
  };
  const std::pair<const char*, std::function<void(Jigsaw&)>> drags[] = {
      {"lasso", start_lasso}, {"pan", start_pan}, {"held piece", hold_piece}, {"selection", drag_selection}};
  for (const auto& [name, start] : drags) {
    Jigsaw j = opened();
    start(j);
    j.update(msg::MinimapHover{true});
    EXPECT_FALSE(j.minimap_open) << name;
    j.update(msg::MinimapHover{false});
    j.update(msg::PointerUp{kView});
    j.update(msg::PanEnd{});
    j.update(msg::MinimapHover{true});
    EXPECT_TRUE(j.minimap_open) << name;
  }
}

TEST(JigsawBoard, LassoSelectsAndAShakenSelectionTidiesUp) {
  Jigsaw j = opened();
  Board& b = *j.board;
  // A lasso over the whole view selects every loose group shown.
  j.update(msg::PointerDown{{1, 1}, kView, false});
  ASSERT_TRUE(b.marquee);
  j.update(msg::PointerMove{{1199, 799}, kView});
  j.update(msg::PointerUp{kView});
  EXPECT_EQ(b.selection.size(), 40u);
  // Press on one of them: a group drag of all; shake it left and right.
  const ui::Point p = over_cell(j, {2, 3});
  j.update(msg::PointerDown{p, kView, false});
  ASSERT_TRUE(b.multi_drag);
  const auto before = b.groups;
  for (int i = 0; i < 6; ++i) j.update(msg::PointerMove{{p.x + (i % 2 ? 40.0f : -40.0f), p.y}, kView});
  ASSERT_TRUE(b.tidy_targets);
  // The spread of the pile shrank toward a compact block.
  auto spread = [&](const std::vector<Group>& groups) {
    float x0 = 1e9f, x1 = -1e9f;
    for (const Group& g : groups)
      x0 = std::min(x0, g.off[0] + g.cells[0].col * b.geometry->cell_w),
      x1 = std::max(x1, g.off[0] + g.cells[0].col * b.geometry->cell_w);
    return x1 - x0;
  };
  EXPECT_LT(spread(b.groups), spread(before));
  j.update(msg::PointerUp{kView});
  EXPECT_FALSE(b.multi_drag);
  // A toggle press removes one group from the selection and starts no drag.
  j.update(msg::PointerDown{over_cell(j, {2, 3}), kView, true});
  EXPECT_EQ(b.selection.size(), 39u);
  EXPECT_FALSE(b.multi_drag);
}

TEST(JigsawBoard, WheelZoomsUnderThePointerWithinItsLimitsAndTheMinimapMovesTheCamera) {
  Jigsaw j = opened();
  Board& b = *j.board;
  const float fit = fit_zoom(kView);
  const ui::Point pointer{300, 200};
  const cut::Point under = screen_to_table(camera_or_default(b), kView, pointer);
  j.update(msg::Wheel{pointer, kView, 3});
  ASSERT_TRUE(b.camera);
  EXPECT_NEAR(b.camera->zoom, fit * std::pow(1.15f, 3.0f), 1e-6f);
  const cut::Point after = screen_to_table(*b.camera, kView, pointer);
  EXPECT_NEAR(after.x, under.x, 0.5f);
  EXPECT_NEAR(after.y, under.y, 0.5f);
  j.update(msg::Wheel{pointer, kView, -50});
  EXPECT_FLOAT_EQ(b.camera->zoom, fit);
  j.update(msg::Wheel{pointer, kView, 500});
  EXPECT_FLOAT_EQ(b.camera->zoom, max_zoom(*b.geometry, kView));
  j.update(msg::MinimapJump{0.5f, 2.0f});
  EXPECT_FLOAT_EQ(b.camera->x, (1.66f * 0.5f - 0.33f) * 3840);
  EXPECT_FLOAT_EQ(b.camera->y, (2.14f - 0.15f) * 2160);
}

TEST(JigsawBoard, SavedBoardResumesAfterARestartExactlyWhereItWas) {
  const auto dir = std::filesystem::temp_directory_path() / ("jigsaw-state-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ::setenv("APPDATA", dir.c_str(), 1);
  std::vector<Group> groups;
  std::optional<Camera> cam;
  {
    Jigsaw j = opened(false);
    j.update(msg::MoveCells{{{2, 2}}, {700, -300}});
    j.update(msg::Wheel{{600, 400}, kView, 4});
    j.update(msg::PanEnd{});  // a pan end saves the play
    groups = j.board->groups;
    cam = j.board->camera;
    j.update(msg::CloseBoard{});
  }
  {
    Jigsaw j = Jigsaw::create(false, false);
    j.update(msg::OpenBox{0});
    ASSERT_TRUE(j.board);
    EXPECT_EQ(j.board->groups, groups);
    EXPECT_EQ(j.board->camera, cam);
  }
  ::unsetenv("APPDATA");
  std::filesystem::remove_all(dir);
}

TEST(JigsawPage, LevelsUnlockAsBoxesAreSolved) {
  Jigsaw j = Jigsaw::create(true, false);
  j.all_unlocked = false;
  const auto boxes = list::boxes();
  auto first_of = [&](JigsawLevel level) { return list::level_indices(boxes, level).front(); };
  EXPECT_TRUE(j.can_open(first_of(JigsawLevel::Easy)));
  EXPECT_FALSE(j.can_open(first_of(JigsawLevel::Medium)));
  for (std::size_t i : list::level_indices(boxes, JigsawLevel::Easy)) j.update(msg::SetSolved{i, 100, true});
  EXPECT_TRUE(j.can_open(first_of(JigsawLevel::Medium)));
  EXPECT_FALSE(j.can_open(first_of(JigsawLevel::Hard)));
  // A locked box does not open.
  j.update(msg::OpenBox{first_of(JigsawLevel::Hard)});
  EXPECT_FALSE(j.board);
}

TEST(JigsawPage, PictureActionsAnswerWithNotices) {
  Jigsaw j = Jigsaw::create(true, false);
  j.update(msg::OpenPicture{0});
  auto saved = j.update(msg::PictureSaved{"/tmp/x.jpg", std::nullopt});
  ASSERT_TRUE(saved.outcome);
  EXPECT_EQ(std::get<outcome::Toast>(*saved.outcome).text, "Picture saved");
  auto failed = j.update(msg::PictureSaved{std::nullopt, "The picture couldn't be downloaded."});
  EXPECT_TRUE(std::get<outcome::Toast>(*failed.outcome).is_error);
  EXPECT_FALSE(j.update(msg::PictureSaved{}).outcome);
  auto wall = j.update(msg::WallpaperSet{"This desktop has no wallpaper setting Tarnwick can change."});
  EXPECT_EQ(std::get<outcome::Toast>(*wall.outcome).text, "The wallpaper wasn't set");
  auto on = j.update(msg::ToggleBackground{});
  EXPECT_EQ(std::get<outcome::SetBackground>(*on.outcome).slug, list::boxes()[0].slug);
  auto off = j.update(msg::ToggleBackground{});
  EXPECT_FALSE(std::get<outcome::SetBackground>(*off.outcome).slug);
}

// A solved box is played again from the gallery: PLAY AGAIN asks, and the
// answer opens a fresh board of the box, solved record kept.
TEST(JigsawPage, ASolvedBoxPlaysAgainFromTheGallery) {
  Jigsaw j = opened();
  CellList all;
  for (std::uint16_t row = 0; row < 5; ++row)
    for (std::uint16_t col = 0; col < 8; ++col) all.push_back({row, col});
  j.update(msg::PlaceCells{all});
  ASSERT_TRUE(j.is_solved(0));
  j.update(msg::ViewSolvedPicture{});
  ASSERT_EQ(j.mode, Mode::Picture);
  ASSERT_FALSE(j.board);
  j.update(msg::PressBox{j.picture_box});
  EXPECT_EQ(j.shown_card(), Jigsaw::Card::PlayAgain);
  j.update(msg::ReleaseBox{});
  ASSERT_TRUE(j.board);
  EXPECT_EQ(j.mode, Mode::Board);
  EXPECT_EQ(j.board->box_index, 0u);
  EXPECT_FALSE(j.board->solved);
  EXPECT_EQ(play::placed_cells(j.board->groups), 0u);
  EXPECT_TRUE(j.is_solved(0));
}

// A pressed index beyond the box list is ignored, not read.
TEST(JigsawPage, ReleasingABoxOutsideTheListDoesNothing) {
  Jigsaw j = Jigsaw::create(true, false);
  j.update(msg::Open{});
  j.update(msg::PressBox{list::boxes().size() + 7});
  j.update(msg::ReleaseBox{});
  EXPECT_FALSE(j.board);
  EXPECT_EQ(j.mode, Mode::Boxes);
  EXPECT_FALSE(j.pressed_box);
}

// Saving asks the application for its save task: the suggested name, the
// picture's address and whether this is a screenshot run (no dialog then).
TEST(JigsawPage, SavePictureAsksForTheApplicationsSaveTask) {
  for (const bool screenshot : {true, false}) {
    Jigsaw j = Jigsaw::create(screenshot, false);
    j.update(msg::OpenPicture{0});
    auto u = j.update(msg::SavePicture{});
    ASSERT_TRUE(u.outcome);
    const auto* save = std::get_if<outcome::SavePicture>(&*u.outcome);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->url, image_url(std::size_t{0}));
    EXPECT_EQ(save->screenshot, screenshot);
    EXPECT_TRUE(save->suggested_name.starts_with("Quillmoor - "));
    EXPECT_TRUE(save->suggested_name.ends_with(".jpg"));
    EXPECT_EQ(save->suggested_name.find("\u00B7"), std::string::npos);
  }
}

// The number of background jobs a task starts.
std::size_t jobs_in(const ui::task_detail::NodePtr& node) {
  return std::visit(
      [](const auto& k) -> std::size_t {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, ui::task_detail::Perform>) return 1;
        if constexpr (std::is_same_v<K, ui::task_detail::Batch>) {
          std::size_t n = 0;
          for (const auto& p : k.parts) n += jobs_in(p);
          return n;
        }
        if constexpr (std::is_same_v<K, ui::task_detail::Map>) return jobs_in(k.inner);
        return 0;
      },
      node->kind);
}

// When one group's bitmap arrives, a merged group whose render came back
// empty is asked for again, and that request's job is started, not dropped.
TEST(JigsawBoard, AGroupBitmapAnswerStartsTheRequestsItMakes) {
  Jigsaw j = opened();
  Board& b = *j.board;
  b.picture = std::make_shared<const pieces::Picture>();
  const CellList first{{0, 0}, {0, 1}}, second{{4, 6}, {4, 7}};
  j.update(msg::MoveCells{first, {4000, 300}});
  j.update(msg::MoveCells{second, {-2500, 900}});
  ASSERT_TRUE(b.pending_images.contains(first));
  ASSERT_TRUE(b.pending_images.contains(second));
  j.update(msg::GroupImagesReady{std::nullopt, second, 0});
  ASSERT_FALSE(b.pending_images.contains(second));
  auto u = j.update(msg::GroupImagesReady{pieces::PieceBitmap{}, first, 0});
  EXPECT_TRUE(b.group_images.contains(first));
  EXPECT_TRUE(b.pending_images.contains(second));
  EXPECT_EQ(jobs_in(u.task.node()), 1u);
}

// Frames run for the page's own motions only; off the page the games list's
// frames carry the card's demo and hover.
TEST(JigsawPage, AnimatesOnlyWhileThePageIsOpen) {
  Jigsaw j = Jigsaw::create(true, false);
  const Instant now = Clock::now();
  j.demo = demo::DemoState{};
  j.card_hover_since = now;
  EXPECT_FALSE(j.is_animating(now));
  j.update(msg::Open{});
  EXPECT_FALSE(j.is_animating(Clock::now()));
  j.update(msg::HoverBox{1});
  EXPECT_TRUE(j.is_animating(Clock::now()));
  EXPECT_FALSE(j.is_animating(Clock::now() + std::chrono::milliseconds(200)));
}

// One frame after a stall moves the camera as one of 0.05 s would, and the
// held piece follows the moved table; the box preview shrinks 350 ms after
// the pointer left it.
TEST(JigsawFrames, AStallScrollsTheTableByAtMostOneStepAndThePreviewCollapsesLate) {
  struct Case {
    std::chrono::milliseconds since;
    float seconds;  // of scrolling the frame applies
  };
  for (const Case c : {Case{std::chrono::milliseconds(20), 0.02f}, Case{std::chrono::milliseconds(2000), 0.05f}}) {
    Jigsaw j = opened();
    Board& b = *j.board;
    const Instant t0 = Clock::now();
    const ui::Point grip = over_cell(j, {0, 0});
    j.update(msg::PointerDown{grip, kView, false});
    b.last_pointer = {grip, kView};
    ASSERT_TRUE(b.held);
    const Camera before = camera_or_default(b);
    const Offset piece = b.groups[*b.held].off;
    b.edge_velocity = {100, -40};
    b.edge_scroll_since = t0;
    j.frame_tick(t0 + c.since);
    ASSERT_TRUE(b.camera);
    EXPECT_NEAR(b.camera->x - before.x, 100 * c.seconds / before.zoom, 0.01f) << c.since.count();
    EXPECT_NEAR(b.camera->y - before.y, -40 * c.seconds / before.zoom, 0.01f) << c.since.count();
    EXPECT_NEAR(b.groups[*b.held].off[0] - piece[0], b.camera->x - before.x, 0.01f) << "the held piece moves along";
  }
  // Outside screenshot mode the page writes its saves: into a profile of its own.
  local_service::TempDir profile;
  local_service::ScopedEnv appdata{"APPDATA", profile.path().string()};
  Jigsaw j = opened(false);
  const Instant t0 = Clock::now();
  j.update(msg::MinimapHover{true});
  j.update(msg::MinimapHover{false});
  ASSERT_TRUE(j.minimap_open && j.minimap_left_at);
  const Instant left = *j.minimap_left_at;
  j.frame_tick(left + std::chrono::milliseconds(349));
  EXPECT_TRUE(j.minimap_open);
  EXPECT_TRUE(j.is_animating(left + std::chrono::milliseconds(349)));
  j.frame_tick(left + std::chrono::milliseconds(350));
  EXPECT_FALSE(j.minimap_open);
  EXPECT_FALSE(j.minimap_left_at);
  // Coming back within the 350 ms keeps it open; a pinned preview never starts the timer.
  j.update(msg::MinimapHover{true});
  j.update(msg::MinimapHover{false});
  j.update(msg::MinimapHover{true});
  j.frame_tick(t0 + std::chrono::seconds(5));
  EXPECT_TRUE(j.minimap_open);
  j.update(msg::MinimapPin{});
  j.update(msg::MinimapHover{false});
  EXPECT_FALSE(j.minimap_left_at);
  // Off the board screen the frame does nothing.
  j.update(msg::CloseBoard{});
  j.minimap_open = true;
  j.minimap_left_at = t0;
  j.frame_tick(t0 + std::chrono::seconds(1));
  EXPECT_TRUE(j.minimap_open);
}

TEST(JigsawFetch, OneListJobThenOneDemoBuildAtATime) {
  Jigsaw j = Jigsaw::create(false, false);  // levels locked: only the easy boxes feed the demo
  j.update(msg::Open{});
  EXPECT_EQ(jobs_in(j.next_fetch(true).node()), 1u) << "the thumbnail list job";
  EXPECT_TRUE(j.list_job_started);
  EXPECT_EQ(jobs_in(j.next_fetch(true).node()), 0u) << "never a second list job, nor a demo without thumbnails";
  const auto thumb = ui::ImageHandle::from_rgba(1, 1, {1, 2, 3, 255});
  j.thumbs[5] = thumb;  // a medium box: locked
  EXPECT_EQ(jobs_in(j.next_fetch(true).node()), 0u);
  j.thumbs[1] = thumb;
  j.demo_cursor = 4;  // the scan wraps around to box 1
  EXPECT_EQ(jobs_in(j.next_fetch(true).node()), 1u);
  EXPECT_TRUE(j.demo_build_pending);
  EXPECT_EQ(j.demo_cursor, 2u);
  EXPECT_EQ(jobs_in(j.next_fetch(true).node()), 0u) << "one demo build at a time";
  j.update(msg::DemoReady{std::nullopt});
  EXPECT_FALSE(j.demo_build_pending);
  EXPECT_EQ(jobs_in(j.next_fetch(true).node()), 1u);
  j.demo_build_pending = false;
  j.demo = demo::DemoState{};
  j.demo_next = demo::DemoBoard{};
  EXPECT_EQ(jobs_in(j.next_fetch(true).node()), 0u) << "both demo slots filled";
}

TEST(JigsawFetch, SetBoxesRefusesOnceAnythingDependsOnTheList) {
  const std::vector<JigsawBox> builtin(list::builtin().begin(), list::builtin().end());
  const std::vector<JigsawBox> two(builtin.begin(), builtin.begin() + 2);
  struct Case {
    const char* name;
    std::function<void(Jigsaw&)> before;
    std::vector<JigsawBox> offered;
    std::size_t kept;
  };
  const std::vector<Case> cases = {
      {"a fresh page takes the list", [](Jigsaw&) {}, two, 2},
      {"the same list changes nothing", [](Jigsaw&) {}, builtin, builtin.size()},
      {"after the list job started", [](Jigsaw& j) { j.list_job_started = true; }, two, builtin.size()},
      {"while the page is open", [](Jigsaw& j) { j.update(msg::Open{}); }, two, builtin.size()},
      {"while a board is open",
       [](Jigsaw& j) {
         j.update(msg::Open{});
         j.update(msg::OpenBox{0});
         ASSERT_TRUE(j.board);
         j.page_open = false;
       },
       two, builtin.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(list::store(builtin));
    Jigsaw j = Jigsaw::create(true, false);
    j.thumbs[0] = ui::ImageHandle::from_rgba(1, 1, {1, 2, 3, 255});
    c.before(j);
    j.set_boxes(c.offered);
    EXPECT_EQ(list::boxes().size(), c.kept);
    EXPECT_EQ(j.thumbs.size(), c.kept);
    EXPECT_EQ(j.card_pictures.size(), c.kept);
    EXPECT_EQ(j.previews.size(), c.kept);
    EXPECT_EQ(j.thumbs[0].has_value(), c.kept == builtin.size()) << "a new list starts without pictures";
  }
  ASSERT_TRUE(list::store(builtin));
}

TEST(JigsawPage, TimesAndIndexWrapping) {
  struct Case {
    float secs;
    const char* text;
  } cases[] = {
      {247.9f, "0:04:07"}, {43200, "12:00:00"}, {3725.9f, "1:02:05"}, {-3, "0:00:00"}, {1e12f, "1193046:28:15"}};
  for (const Case& c : cases) EXPECT_EQ(time_text(c.secs), c.text) << c.secs;
  EXPECT_EQ(wrap_index(-1, 5), 4);
  EXPECT_EQ(wrap_index(5, 5), 0);
  EXPECT_EQ(wrap_index(1, -3), 1);
}

}  // namespace

// Cards open over a frozen page: suspend saves the play and drops what the pointer held, or, on
// the box grid, only marks the card as coming.
TEST(JigsawCards, SuspendFreezesTheBoardOrOnlyMarksTheGridCard) {
  Jigsaw j = opened();
  Board& b = *j.board;
  b.held = 0;
  ASSERT_FALSE(j.card_shown());
  EXPECT_TRUE(Jigsaw::opens_card(msg::Pause{}));
  EXPECT_FALSE(Jigsaw::opens_card(msg::Resume{}));
  j.suspend(msg::Pause{});
  EXPECT_TRUE(b.interrupted);
  EXPECT_FALSE(b.held);
  EXPECT_FALSE(b.paused);  // the card itself comes with the delivered message
  j.update(msg::Pause{});
  EXPECT_TRUE(j.card_shown());
  EXPECT_EQ(j.card_key(), "jigsaw-pause-2");

  Jigsaw grid = Jigsaw::create(true, false);
  grid.update(msg::Open{});
  const auto before_mode = grid.mode;
  for (const Message& m : {Message(msg::PressBox{0}), Message(msg::ShowHelp{})}) {
    grid.overlay_shown = false;
    grid.suspend(m);
    EXPECT_TRUE(grid.overlay_shown);
    EXPECT_EQ(grid.mode, before_mode);
    EXPECT_FALSE(grid.pressed_box);
    EXPECT_FALSE(grid.help_open);
  }
  EXPECT_EQ(grid.card_key(), std::nullopt);
  grid.update(msg::PressBox{0});
  EXPECT_EQ(grid.card_key(), "jigsaw-again");
}

namespace {

// The gallery's picture and the box preview of the board: what the pointer
// and the wheel do to their zoom and focus, within their limits.
TEST(JigsawPictures, PointAndWheelMoveTheGalleryPictureWithinItsLimits) {
  struct Case {
    const char* name;
    float zoom;
    Message message;
    float zoom_after;
    std::array<float, 2> focus_after;
  };
  const std::vector<Case> cases = {
      {"a point inside", 1, msg::PicturePoint{0.3f, 0.7f}, 1, {0.3f, 0.7f}},
      {"a point past the edges is clamped", 1, msg::PicturePoint{-0.5f, 1.5f}, 1, {0, 1}},
      {"three lines in", 1, msg::PictureWheel{3}, 1.953125f, {0.5f, 0.5f}},
      {"ten lines in stop at 8", 1, msg::PictureWheel{10}, 8, {0.5f, 0.5f}},
      {"one line out", 2, msg::PictureWheel{-1}, 1.6f, {0.5f, 0.5f}},
      {"out past 1 stops there", 1.2f, msg::PictureWheel{-5}, 1, {0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Jigsaw j = Jigsaw::create(true, false);
    j.picture_zoom = c.zoom;
    j.update(c.message);
    EXPECT_FLOAT_EQ(j.picture_zoom, c.zoom_after);
    EXPECT_FLOAT_EQ(j.picture_focus[0], c.focus_after[0]);
    EXPECT_FLOAT_EQ(j.picture_focus[1], c.focus_after[1]);
  }
}

TEST(JigsawPictures, StepPictureWalksTheSolvedBoxesWithWrapAround) {
  struct Case {
    std::vector<std::size_t> solved;
    std::size_t viewed;
    std::int32_t step;
    std::size_t shown;
  };
  const std::vector<Case> cases = {
      {{2, 5, 9}, 2, -1, 9}, {{2, 5, 9}, 2, 1, 5}, {{2, 5, 9}, 9, 1, 2},
      {{2, 5, 9}, 5, -1, 2}, {{2}, 2, 1, 2},  // one solved box: nothing to step to
      {{2, 5, 9}, 7, 1, 7},                   // the viewed box is not solved: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.viewed << " by " << c.step);
    Jigsaw j = Jigsaw::create(true, false);
    for (std::size_t box : c.solved) j.update(msg::SetSolved{box, 100, false});
    j.mode = Mode::Picture;
    j.picture_box = c.viewed;
    j.picture_zoom = 3;
    const Update u = j.update(msg::StepPicture{c.step});
    EXPECT_EQ(j.picture_box, c.shown);
    const bool moved = c.shown != c.viewed;
    EXPECT_FLOAT_EQ(j.picture_zoom, moved ? 1 : 3) << "a newly shown picture starts unzoomed";
    EXPECT_EQ(u.sounds.size(), moved ? 1u : 0u);
  }
}

TEST(JigsawPictures, TheBoxPreviewPansWhileEnlargedAndZoomsWhileOpen) {
  struct Case {
    const char* name;
    bool open, pinned;
    Message message;
    float zoom_after;
    std::array<float, 2> focus_after;
  };
  const std::vector<Case> cases = {
      {"the middle of the card", true, false, msg::MinimapPoint{{28 + 260, 28 + 146.25f}}, 1, {0.5f, 0.5f}},
      {"the inner 15 % band holds the pan at 0", true, false, msg::MinimapPoint{{106, 71.875f}}, 1, {0, 0}},
      {"and at 1", true, false, msg::MinimapPoint{{470, 28 + 0.85f * 292.5f}}, 1, {1, 1}},
      {"beyond that it stays 1", true, false, msg::MinimapPoint{{540, 330}}, 1, {1, 1}},
      {"a pinned preview keeps its pan", true, true, msg::MinimapPoint{{106, 71.875f}}, 1, {0.5f, 0.5f}},
      {"a small preview keeps its pan", false, false, msg::MinimapPoint{{106, 71.875f}}, 1, {0.5f, 0.5f}},
      {"three lines in", true, false, msg::MinimapWheel{3}, 1.953125f, {0.5f, 0.5f}},
      {"ten lines stop at 8", true, true, msg::MinimapWheel{10}, 8, {0.5f, 0.5f}},
      {"out past 1 stops there", true, false, msg::MinimapWheel{-4}, 1, {0.5f, 0.5f}},
      {"the wheel over the small preview", false, false, msg::MinimapWheel{3}, 1, {0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Jigsaw j = opened();
    j.minimap_open = c.open;
    j.minimap_pinned = c.pinned;
    j.update(c.message);
    EXPECT_FLOAT_EQ(j.minimap_zoom, c.zoom_after);
    EXPECT_NEAR(j.minimap_focus[0], c.focus_after[0], 1e-6f);
    EXPECT_NEAR(j.minimap_focus[1], c.focus_after[1], 1e-6f);
  }
}

// A preview that could not be drawn clears the tile's older one, so a tile
// never shows a play it no longer has.
TEST(JigsawPictures, AFailedPreviewClearsTheTilesOlderOne) {
  Jigsaw j = Jigsaw::create(true, false);
  const auto picture = ui::ImageHandle::from_rgba(1, 1, {1, 2, 3, 255});
  j.update(msg::PreviewsReady{{{0, picture}, {1, picture}}});
  ASSERT_TRUE(j.previews[0] && j.previews[1]);
  j.update(msg::PreviewsReady{{{0, std::nullopt}, {1, picture}}});
  EXPECT_FALSE(j.previews[0]);
  EXPECT_TRUE(j.previews[1]);
}

}  // namespace

namespace {

// The games card's demo clock, tick after tick: a step of at most a tenth of
// a second, and the next board taken once 20.8 s have run, never sooner.
TEST(JigsawDemo, TheClockStepsAtMostATenthAndTheNextBoardWaitsForTwentyPointEightSeconds) {
  using namespace std::chrono_literals;
  const Instant t0 = Clock::now();
  const ui::ImageHandle first = ui::ImageHandle::from_rgba(1, 1, {1, 1, 1, 255});
  const ui::ImageHandle next = ui::ImageHandle::from_rgba(1, 1, {2, 2, 2, 255});
  struct Step {
    const char* what;
    std::chrono::milliseconds at;  // from t0
    bool next_waits;               // a freshly built board is ready before this tick
    float clock;                   // the demo clock after it
    bool on_next;                  // the demo now shows the next board
  };
  struct Case {
    const char* name;
    float start;  // the demo clock before the first tick
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"the first tick only starts the clock",
       0,
       {{"first", 0ms, false, 0, false}, {"a normal frame", 16ms, false, 0.016f, false}}},
      {"a stalled frame adds a tenth",
       0,
       {{"first", 0ms, false, 0, false}, {"three seconds later", 3000ms, false, 0.1f, false}}},
      {"a board ready early waits for 20.8 s",
       20.65f,
       {{"first", 0ms, true, 20.65f, false},
        {"not yet", 100ms, false, 20.75f, false},
        {"past 20.8 s", 200ms, false, 0, true}}},
      {"without a board the cycle goes on past 20.8 s",
       20.75f,
       {{"first", 0ms, false, 20.75f, false},
        {"past", 100ms, false, 20.85f, false},
        {"a board arrives: taken at the next tick", 116ms, true, 0, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Jigsaw j = Jigsaw::create(true, false);
    demo::DemoState running;
    running.board.picture = first;
    running.clock = c.start;
    j.demo = running;
    bool pending = false;
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.what);
      if (s.next_waits) j.demo_next = demo::DemoBoard{next, {}};
      j.tick_demo(t0 + s.at);
      ASSERT_TRUE(j.demo);
      EXPECT_NEAR(j.demo->clock, s.clock, 1e-4f);
      EXPECT_EQ(j.demo->board.picture == next, s.on_next);
      pending = (pending || s.next_waits) && !s.on_next;
      EXPECT_EQ(j.demo_next.has_value(), pending);
    }
  }
  Jigsaw none = Jigsaw::create(true, false);
  none.tick_demo(t0);
  EXPECT_FALSE(none.demo) << "no demo board: nothing to tick";
}

bool waits(const Task& task) { return !std::holds_alternative<ui::task_detail::None>(task.node()->kind); }

// The buried-piece pulse: a one-second wait while a piece lies buried on the
// shown board, one at a time; its answer moves the hatch on.
TEST(JigsawBoard, ABuriedPiecePulsesOnceASecondWhileTheBoardIsShown) {
  // The single piece of cell (2, 2) under a block of four moved over it.
  const auto bury = [](Jigsaw& j) {
    Board& b = *j.board;
    const float cw = b.geometry->cell_w, ch = b.geometry->cell_h;
    b.groups = {{{{2, 2}}, {0, 0}, false}, {{{0, 0}, {0, 1}, {1, 0}, {1, 1}}, {2 * cw, 2 * ch}, false}};
  };
  struct Case {
    const char* name;
    std::function<void(Jigsaw&)> set;
    bool pulses;
  };
  const std::vector<Case> cases = {
      {"a buried piece", bury, true},
      {"nothing buried", [](Jigsaw&) {}, false},
      {"paused",
       [&](Jigsaw& j) {
         bury(j);
         j.board->paused = true;
       },
       false},
      {"solved",
       [&](Jigsaw& j) {
         bury(j);
         j.board->solved = true;
       },
       false},
      {"its picture loading",
       [&](Jigsaw& j) {
         bury(j);
         j.board->loading = true;
       },
       false},
      {"a pulse already waits",
       [&](Jigsaw& j) {
         bury(j);
         j.nudge_pending = true;
       },
       false},
      {"the page closed",
       [&](Jigsaw& j) {
         bury(j);
         j.page_open = false;
       },
       false},
      {"back on the box grid",
       [&](Jigsaw& j) {
         bury(j);
         j.mode = Mode::Boxes;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Jigsaw j = opened();
    ASSERT_TRUE(j.board);
    c.set(j);
    const bool waiting = j.nudge_pending;
    EXPECT_EQ(waits(j.board_ready_task()), c.pulses);
    EXPECT_EQ(j.nudge_pending, waiting || c.pulses);
    if (!c.pulses) continue;
    EXPECT_FALSE(waits(j.board_ready_task())) << "one at a time";
    const auto before = j.nudge_count;
    j.update(msg::Nudged{});
    EXPECT_FALSE(j.nudge_pending);
    EXPECT_EQ(j.nudge_count, before + 1);
    EXPECT_TRUE(waits(j.board_ready_task())) << "the next second";
  }
}

// Leaving the board mid-gesture: nothing stays held, dragged, banded or
// panned, the clock stops, and the board is unpaused unless a card holds it.
TEST(JigsawBoard, LeavingTheBoardEndsEveryGestureAndStopsTheClock) {
  struct Case {
    const char* name;
    bool paused, interrupted;
    bool paused_after;
  };
  const std::vector<Case> cases = {
      {"playing", false, false, false},
      {"paused by the page", true, false, false},
      {"interrupted", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Jigsaw j = opened();
    Board& b = *j.board;
    b.loading = false;
    b.held = 0;
    b.multi_drag = std::vector<std::pair<Cell, Offset>>{};
    b.marquee = std::pair{ui::Point{1, 2}, ui::Point{3, 4}};
    b.pan = Pan{};
    b.last_pointer = std::pair{ui::Point{5, 6}, kView};
    b.edge_velocity = {40, -20};
    b.edge_scroll_since = Clock::now();
    b.clock_since = Clock::now();
    b.paused = c.paused;
    b.interrupted = c.interrupted;
    j.leave_board();
    ASSERT_TRUE(j.board);
    EXPECT_FALSE(b.held);
    EXPECT_FALSE(b.multi_drag);
    EXPECT_FALSE(b.marquee);
    EXPECT_FALSE(b.pan);
    EXPECT_FALSE(b.last_pointer);
    EXPECT_EQ(b.edge_velocity, (Offset{0, 0}));
    EXPECT_FALSE(b.edge_scroll_since);
    EXPECT_FALSE(b.clock_since) << "a left board counts no time";
    EXPECT_EQ(b.paused, c.paused_after);
  }
  // With no board open, leaving still writes the saves file.
  const auto dir = std::filesystem::temp_directory_path() / ("jigsaw-leave-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ::setenv("APPDATA", dir.c_str(), 1);
  Jigsaw j = Jigsaw::create(false, false);
  ASSERT_FALSE(j.board);
  j.leave_board();
  std::size_t files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) files += e.is_regular_file();
  EXPECT_GT(files, 0u);
  ::unsetenv("APPDATA");
  std::filesystem::remove_all(dir);
}

}  // namespace
