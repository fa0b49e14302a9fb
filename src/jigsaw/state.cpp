/*
 * Turns boxes, saved plays and the passing of time into the state of the jigsaw page, and starts
 * the worker jobs that supply its pictures. Play time is a stored sum plus one running span, so
 * the clock is folded into the sum before a play is stored or a solve recorded. Jobs capture
 * copies or shared pointers, never the page itself, and answer with a message, an empty one on
 * failure. A box index ties together the list, the thumbnails, the previews and the open board, so
 * the list may change only before these are in use.
 */
#include "jigsaw/state.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "jigsaw/jobs.h"
#include "jigsaw/list/list.h"
#include "jigsaw/list/unlock.h"
#include "jigsaw/pictures.h"
#include "jigsaw/sources.h"
#include "jigsaw/wallpaper.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "tasks/delay_task.h"

namespace jigsaw {

namespace {

constexpr float W = cut::board_width;
constexpr float H = cut::board_height;

Instant now() { return Clock::now(); }

Task delay(std::chrono::milliseconds d, Message m) { return tasks::to_task(tasks::delay_task(d, std::move(m))); }

// Whole seconds and the remainder are converted apart and then added: 1.5 s gives 1 + 500000000 /
// 1e9.
float seconds(Clock::duration d) {
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(d);
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(d - whole);
  return static_cast<float>(whole.count()) + static_cast<float>(nanos.count()) / 1e9f;
}

// Limits only the centre of the view; the zoom passes through unchanged, so the view's edges may
// still show space beyond the table.
Camera clamp_centre(Camera c) {
  c.x = std::clamp(c.x, table_left, table_right);
  c.y = std::clamp(c.y, table_top, table_bottom);
  return c;
}

}  // namespace

// ---- Board helpers --------------------------------------------------------

float Board::play_time(Instant at) const { return elapsed + (clock_since ? seconds(at - *clock_since) : 0.0f); }

// Folds the running span into the sum and clears the start, so a second call adds nothing. Several
// paths stop the clock twice and rely on this.
void Board::stop_clock(Instant at) {
  if (!clock_since) return;
  elapsed += seconds(at - *clock_since);
  clock_since.reset();
}

// The index is looked up on every call. It stays right because set_boxes refuses a new list while
// a board exists.
const JigsawBox& Board::box() const { return list::boxes()[box_index]; }

// Screen pixels per table unit at which an area of 1.66 board widths by 2.14 board heights fits.
// The smaller ratio wins, so neither direction is cut off.
float fit_zoom(ui::Size view) { return std::min(view.width / (1.66f * W), view.height / (2.14f * H)); }

// Allows three times the fitting zoom, or the zoom at which the shorter side of a cell takes 100
// pixels if that is larger. Many small cells thus raise the limit, and it stays above fit_zoom.
float max_zoom(const cut::Cut& cut, ui::Size view) {
  return std::max(3 * fit_zoom(view), 100 / std::min(cut.cell_w, cut.cell_h));
}

// The centre of the area that fit_zoom fits: it runs from -0.33 to 1.33 board widths and from
// -0.15 to 1.99 board heights, the same area the MinimapJump arm spans.
Camera default_camera(ui::Size view) { return {0.5f * W, 0.92f * H, fit_zoom(view)}; }

// Until a camera is set, the default is worked out anew from the view's current size, so it
// follows a resized view.
Camera camera_or_default(const Board& board) { return board.camera.value_or(default_camera(*board.view_size)); }

// The camera's position is the table point in the middle of the view. With a view 1200 wide, zoom
// 2 and cam.x 500, pixel 800 is table x (800 - 600) / 2 + 500 = 600. The zoom must not be zero.
cut::Point screen_to_table(const Camera& cam, ui::Size view, ui::Point p) {
  return {(p.x - view.width / 2) / cam.zoom + cam.x, (p.y - view.height / 2) / cam.zoom + cam.y};
}

// The exact inverse of screen_to_table: with the same camera, table x 600 goes back to 600 + 2 *
// (600 - 500) = 800. Change both together.
ui::Point table_to_screen(const Camera& cam, ui::Size view, cut::Point p) {
  return {view.width * 0.5f + cam.zoom * (p.x - cam.x), view.height * 0.5f + cam.zoom * (p.y - cam.y)};
}

std::string time_text(float secs) {
  std::uint64_t n = 0;
  // The range is tested before the cast, because converting a negative, NaN or too large float to
  // an integer is undefined. NaN fails both tests and shows as zero.
  if (secs >= 4294967295.0f)
    n = 4294967295u;
  else if (secs > 0)
    n = static_cast<std::uint64_t>(secs);
  // 3725.9 s is cut to 3725 and gives "1:02:05". The largest value has seven digits of hours, well
  // within the buffer.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%llu:%02llu:%02llu", static_cast<unsigned long long>(n / 3600),
                static_cast<unsigned long long>(n / 60 % 60), static_cast<unsigned long long>(n % 60));
  return buf;
}

// Works in 64 bits so that the absolute value of the smallest 32-bit count doesn't overflow. The
// remainder takes the sign of the value: -1 with a count of 5 gives -1, and adding 5 makes it 4. A
// count of zero gives 0 instead of a division by zero.
std::int32_t wrap_index(std::int32_t value, std::int32_t count) {
  const std::int64_t c = std::abs(static_cast<std::int64_t>(count));
  if (c == 0) return 0;
  std::int64_t r = value % c;
  if (r < 0) r += c;
  return static_cast<std::int32_t>(r);
}

// ---- Creation and saving --------------------------------------------------

Jigsaw Jigsaw::create(bool screenshot, bool service_set) {
  Jigsaw j;
  j.demo_mode = screenshot;
  j.all_unlocked = screenshot || service_set;
  if (!screenshot) j.saves = Saves::load();
  const std::size_t n = list::boxes().size();
  // These three lists run parallel to the box list, one slot per index; set_boxes must size them
  // again with it.
  j.thumbs.assign(n, std::nullopt);
  j.card_pictures.assign(n, std::nullopt);
  j.previews.assign(n, std::nullopt);
  j.hover_changed_at = now();
  return j;
}

void Jigsaw::save() const {
  if (demo_mode) return;
  saves.save();
}

// Results are kept by slug, not by index, so they don't depend on the order of the list.
bool Jigsaw::is_solved(std::size_t index) const {
  const auto boxes = list::boxes();
  return index < boxes.size() && saves.solved.contains(boxes[index].slug);
}

// An empty lock state means open. With all_unlocked set the answer is true even for an index past
// the end, which is why can_open checks the range itself.
bool Jigsaw::is_unlocked(std::size_t index) const {
  if (all_unlocked) return true;
  const auto boxes = list::boxes();
  if (index >= boxes.size()) return false;
  return !list::lock_state(boxes, boxes[index].level, [&](std::size_t i) { return is_solved(i); });
}

bool Jigsaw::can_open(std::size_t index) const { return index < list::boxes().size() && is_unlocked(index); }

// A saved play whose groups don't cover the box's present grid is passed over, and open_board then
// scatters the pieces afresh. The caller gets a copy.
std::optional<Play> Jigsaw::resumable_play(std::size_t index) const {
  const auto boxes = list::boxes();
  if (index >= boxes.size()) return std::nullopt;
  auto it = saves.plays.find(boxes[index].slug);
  if (it == saves.plays.end() || !play::covers_grid(it->second.groups, boxes[index].cols, boxes[index].rows))
    return std::nullopt;
  return it->second;
}

// Stops the clock so the stored time is complete, then starts it again from the same instant, so
// no time is lost or counted twice. A solved board stores no play, and a paused or loading one
// keeps its clock stopped.
void Jigsaw::save_play() {
  if (board) {
    const Instant t = now();
    board->stop_clock(t);
    if (!board->solved) {
      Play p{board->groups, board->elapsed, board->peeked, board->camera};
      saves.plays[board->box().slug] = std::move(p);
      if (!board->paused && !board->loading) board->clock_since = t;
    }
  }
  save();
}

bool Jigsaw::opens_card(const Message& message) {
  return std::holds_alternative<msg::Pause>(message) || std::holds_alternative<msg::ShowHelp>(message) ||
         std::holds_alternative<msg::PressBox>(message);
}

std::optional<Jigsaw::Card> Jigsaw::shown_card() const {
  if (help_open) return Card::Help;
  if (mode == Mode::Board) return board && board->paused ? std::optional(Card::Pause) : std::nullopt;
  return pressed_box ? std::optional(Card::PlayAgain) : std::nullopt;
}

void Jigsaw::suspend(const Message& message) {
  // Neither of these needs an open play to be frozen, so raising the flag is all there is to do.
  if (std::holds_alternative<msg::PressBox>(message) ||
      (std::holds_alternative<msg::ShowHelp>(message) && mode != Mode::Board)) {
    overlay_shown = true;
    return;
  }
  if (board && !board->loading) {
    board->stop_clock(now());
    board->interrupted = true;
    board->held.reset();
    board->pan.reset();
  }
  save_play();
}

// The number of the pause card is part of the key: going from the menu to the start-over question
// changes "jigsaw-pause-2" to "jigsaw-pause-0", so it counts as a new card.
std::optional<std::string> Jigsaw::card_key() const {
  const auto card = page_open ? shown_card() : std::nullopt;
  if (!card) return std::nullopt;
  switch (*card) {
    case Card::Help:
      return "jigsaw-help";
    case Card::Pause:
      return "jigsaw-pause-" + std::to_string(static_cast<int>(board->pause_card));
    case Card::PlayAgain:
      return "jigsaw-again";
  }
  return std::nullopt;
}

void Jigsaw::record_solved() {
  if (!board) return;
  board->stop_clock(now());
  const float t = board->elapsed;
  // From here on save_play no longer stores this board as a play to resume.
  board->solved = true;
  // The picture actions (stepping, saving, wallpaper, background) work on picture_box, so it must
  // point at the box just solved.
  picture_box = board->box_index;
  const std::string& slug = board->box().slug;
  // Copied before record_solve changes the record; otherwise the new time would be compared with
  // itself. A first solve has nothing to beat and sets neither flag, and an equal time isn't a new
  // best. With 300 s before, 280 s after a peek sets new_best alone.
  std::optional<Solved> before;
  if (auto it = saves.solved.find(slug); it != saves.solved.end()) before = it->second;
  const std::optional<float> old_peekless = before ? best_peekless(*before) : std::nullopt;
  board->new_best = before && t < before->secs;
  board->new_best_peekless = before && !board->peeked && old_peekless && t < *old_peekless;
  saves.record_solve(slug, t, board->peeked);
  save();
}

void Jigsaw::leave_board() {
  if (board) {
    board->held.reset();
    board->multi_drag.reset();
    board->marquee.reset();
    board->pan.reset();
    board->last_pointer.reset();
    board->edge_velocity = {0, 0};
    board->edge_scroll_since.reset();
    // A board stopped by a card or by help keeps its pause.
    if (!board->interrupted) board->paused = false;
  }
  save_play();
  // save_play has just restarted the clock of an unpaused board, so it is cleared afterwards, not
  // before.
  if (board) board->clock_since.reset();
}

// ---- Frame work -----------------------------------------------------------

void Jigsaw::frame_tick(Instant at) {
  if (!page_open || mode != Mode::Board) return;
  if (minimap_left_at && at - *minimap_left_at >= std::chrono::milliseconds(350)) {
    minimap_left_at.reset();
    minimap_open = false;
  }
  if (!board || !board->edge_scroll_since || !board->last_pointer) return;
  // The cap keeps a long gap between frames from throwing the table far off. The start moves up to
  // this frame, so each frame adds only its own time.
  const float dt = std::min(seconds(at - *board->edge_scroll_since), 0.05f);
  board->edge_scroll_since = at;
  const auto [pointer, canvas] = *board->last_pointer;
  Camera cam = board->camera.value_or(default_camera(canvas));
  // The edge velocity is in screen pixels per second, so it is divided by the zoom: 400 over 0.05
  // s at zoom 2 moves the centre by 10 table units.
  cam.x += board->edge_velocity[0] * dt / cam.zoom;
  cam.y += board->edge_velocity[1] * dt / cam.zoom;
  board->camera = clamp_centre(cam);
  // The pointer stood still but the table moved under it, so its last position is sent again for
  // the new camera.
  update(msg::PointerMove{pointer, canvas});
}

bool Jigsaw::is_animating(Instant at) const {
  const auto young = [&](Instant t) { return at - t < std::chrono::milliseconds(180); };
  // Off the page the games list's own frames carry the card's demo and hover.
  if (!page_open) return false;
  switch (mode) {
    case Mode::Boxes:
      return (hovered_box && young(hover_changed_at)) || (last_hover_left_at && young(*last_hover_left_at));
    case Mode::Board:
      // Frames must keep coming after the pointer has left, or frame_tick would never reach the
      // 350 ms at which it closes the box picture.
      return minimap_left_at.has_value() || (board && board->edge_scroll_since.has_value());
    case Mode::Picture:
      return false;
  }
  return false;
}

// Starts one pulse, not a series: the Nudged message clears nudge_pending, and this must be called
// again for the next. The flag keeps a second timer from running beside the first.
Task Jigsaw::board_ready_task() {
  if (!page_open || mode != Mode::Board || !board || board->paused || board->loading || board->solved || nudge_pending)
    return Task::none();
  if (play::buried_groups(board->groups, *board->geometry).empty()) return Task::none();
  nudge_pending = true;
  return delay(std::chrono::seconds(1), msg::Nudged{});
}

static std::uint64_t random_seed() {
  std::random_device rd;
  return (std::uint64_t(rd()) << 32) ^ rd();
}

void Jigsaw::tick_demo(Instant at) {
  if (!demo) return;
  const float dt = demo->last_tick ? std::min(seconds(at - *demo->last_tick), 0.1f) : 0.0f;
  demo->last_tick = at;
  demo->clock += dt;
  // If no next board is ready at 20.8 s, the current demo runs on and is replaced as soon as one
  // arrives. Emptying demo_next lets next_fetch build another.
  if (demo->clock >= 20.8f && demo_next) {
    demo = demo::shuffle(std::move(*demo_next), demo_mode ? 2 : random_seed());
    demo_next.reset();
  }
}

Task Jigsaw::next_fetch(bool dark) {
  const auto boxes = list::boxes();
  if (!list_job_started) {
    list_job_started = true;
    const std::size_t n = boxes.size();
    return ui::perform([n, dark] { return jobs::thumbnails(n, dark); },
                       [](msg::ThumbsReady m) { return Message(std::move(m)); },
                       [] { return Message(msg::ThumbsReady{}); });
  }
  const bool any_thumb = std::any_of(thumbs.begin(), thumbs.end(), [](const auto& t) { return t.has_value(); });
  // One build at a time, and none while a demo is playing with its successor ready.
  if (!any_thumb || demo_build_pending || (demo && demo_next) || boxes.empty()) return Task::none();
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    // Goes once round the list from the cursor: with 5 boxes and the cursor at 4 it tries 4, 0, 1,
    // 2, 3. The cursor may equal the list's size; the remainder brings it back.
    const std::size_t d = (demo_cursor + k) % boxes.size();
    if (d >= thumbs.size() || !thumbs[d] || !is_unlocked(d)) continue;
    demo_cursor = d + 1;
    demo_build_pending = true;
    return ui::perform(
        [d]() -> std::optional<demo::DemoBoard> {
          auto bytes = thumb_bytes(d);
          if (!bytes) return std::nullopt;
          return demo::build(d, *bytes);
        },
        [](std::optional<demo::DemoBoard> b) { return Message(msg::DemoReady{std::move(b)}); },
        [] { return Message(msg::DemoReady{std::nullopt}); });
  }
  return Task::none();
}

void Jigsaw::set_boxes(std::vector<JigsawBox> boxes) {
  // The thumbnail job answers with indices into the list it was started for, so once it has begun
  // the list must stay as it is.
  if (list_job_started || page_open || board) return;
  const auto current = list::boxes();
  if (std::equal(current.begin(), current.end(), boxes.begin(), boxes.end())) return;
  if (!list::store(std::move(boxes))) return;
  const std::size_t n = list::boxes().size();
  thumbs.assign(n, std::nullopt);
  card_pictures.assign(n, std::nullopt);
  previews.assign(n, std::nullopt);
}

// Brings the bitmaps in line with the groups of two or more pieces: drops those no longer needed
// and asks for those neither present nor on the way. Run it again after groups merge. Without the
// picture, before PiecesReady, it does nothing.
Task Jigsaw::group_image_tasks() {
  if (!board || !board->picture) return Task::none();
  Board& b = *board;
  std::set<CellList> merged;
  std::vector<const Group*> waiting;
  for (const Group& g : b.groups)
    if (g.cells.size() >= 2) {
      merged.insert(g.cells);
      if (!b.group_images.contains(g.cells)) waiting.push_back(&g);
    }
  // A sub-group's bitmap stays until the bitmap of the group it joined arrives.
  std::erase_if(b.group_images, [&](const auto& entry) {
    if (merged.contains(entry.first)) return false;
    return std::none_of(waiting.begin(), waiting.end(), [&](const Group* g) {
      // The binary search needs the cells of each group to be sorted.
      return std::all_of(entry.first.begin(), entry.first.end(),
                         [&](const Cell& c) { return std::binary_search(g->cells.begin(), g->cells.end(), c); });
    });
  });
  // Forgetting a request makes its late answer count for nothing, as GroupImagesReady accepts only
  // cells still listed here.
  std::erase_if(b.pending_images, [&](const CellList& k) { return !merged.contains(k); });
  std::vector<Task> batch;
  for (const CellList& cells : merged) {
    if (b.group_images.contains(cells) || b.pending_images.contains(cells)) continue;
    b.pending_images.insert(cells);
    // The shared pointers keep the picture and the cut alive for the job even if the board is
    // closed meanwhile.
    batch.push_back(ui::perform(
        [picture = b.picture, cut = b.geometry, cells] { return pieces::render_piece(*picture, *cut, cells); },
        [cells, box = b.box_index](std::optional<pieces::PieceBitmap> image) {
          return Message(msg::GroupImagesReady{std::move(image), cells, box});
        },
        [cells, box = b.box_index] {
          return Message(msg::GroupImagesReady{std::nullopt, cells, box});
        }));
  }
  return Task::batch(std::move(batch));
}

Task Jigsaw::previews_task() const {
  const auto boxes = list::boxes();
  std::vector<jobs::PreviewRequest> requests;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    auto p = resumable_play(i);
    if (!p) continue;
    const float cw = W / static_cast<float>(boxes[i].cols), ch = H / static_cast<float>(boxes[i].rows);
    std::vector<Group> kept;
    for (const Group& g : p->groups) {
      // The group's size comes in cells and its position in table units, hence the products below.
      // Only groups overlapping the board area are kept; one that merely touches its edge is not.
      const play::GroupBox b = play::group_box(g, cw, ch);
      const float x1 = b.x + b.w * cw, y1 = b.y + b.h * ch;
      if (x1 > 0 && b.x < W && y1 > 0 && b.y < H) kept.push_back(g);
    }
    // A play with all its pieces beside the board has nothing to show, so no preview is asked for.
    if (kept.empty()) continue;
    requests.push_back({i, boxes[i].cols, boxes[i].rows, boxes[i].seed, std::move(kept)});
  }
  if (requests.empty()) return Task::none();
  return ui::perform([r = std::move(requests)] { return jobs::previews(r); },
                     [](msg::PreviewsReady m) { return Message(std::move(m)); },
                     [] { return Message(msg::PreviewsReady{}); });
}

Task Jigsaw::open_board(std::size_t index) {
  const auto boxes = list::boxes();
  if (index >= boxes.size()) return Task::none();
  const JigsawBox& box = boxes[index];
  Board b;
  b.box_index = index;
  // A play stores groups, time, peek and camera but no cut, so the cut is made again from the
  // box's own grid and seed.
  b.geometry = std::make_shared<const cut::Cut>(cut::Cut::make(box.cols, box.rows, box.seed));
  b.piece_polygons = std::make_shared<const std::vector<cut::Outline>>(cut::outlines(*b.geometry));
  Play p = resumable_play(index).value_or(play::scatter(*b.geometry, box.seed));
  b.groups = std::move(p.groups);
  b.camera = p.cam;
  b.elapsed = p.elapsed;
  b.peeked = p.peeked;
  // The new board replaces the old one whole, with loading still true; its clock starts only when
  // PiecesReady arrives.
  board = std::move(b);
  mode = Mode::Board;
  minimap_open = minimap_pinned = false;
  minimap_zoom = 1;
  minimap_focus = {0.5f, 0.5f};
  minimap_left_at.reset();
  hovered_box.reset();
  last_hover_left_at.reset();
  // The index goes back with the answer, so pieces for a box that is no longer open can be told
  // apart.
  return ui::perform([index, cut = board->geometry] { return jobs::render_pieces(index, cut); },
                     [index](std::optional<RenderedPieces> r) {
                       return Message(msg::PiecesReady{std::move(r), index});
                     },
                     [index] {
                       return Message(msg::PiecesReady{std::nullopt, index});
                     });
}

}  // namespace jigsaw
