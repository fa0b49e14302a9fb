#pragma once
// The jigsaw page: its state inside the application state, the open board,
// the messages its views, canvases, jobs and timers send, and the update
// that applies them. Owned by the user-interface thread; background jobs get
// shared read-only copies (the cut, the picture) and answer with messages.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "jigsaw/cut.h"
#include "jigsaw/demo.h"
#include "jigsaw/list/box.h"
#include "jigsaw/message.h"
#include "jigsaw/pieces.h"
#include "jigsaw/play.h"
#include "jigsaw/saves.h"
#include "jigsaw/shake.h"
#include "ui/core/compiled_once.h"
#include "ui/core/geometry.h"
#include "ui/core/image.h"
#include "ui/runtime/task.h"

namespace jigsaw {

using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;

enum class Mode : std::uint8_t { Boxes = 0, Board = 1, Picture = 2 };

// What the pause card of a paused board shows.
enum class PauseCard : std::uint8_t { StartOver = 0, CloseBox = 1, Menu = 2 };

struct Pan {
  ui::Point start;
  float cam_x = 0, cam_y = 0;
};

struct Board {
  std::size_t box_index = 0;
  std::shared_ptr<const cut::Cut> geometry;
  std::shared_ptr<const std::vector<cut::Outline>> piece_polygons;
  std::vector<Group> groups;
  std::optional<Camera> camera;
  float elapsed = 0;
  bool peeked = false;
  std::optional<Instant> clock_since;

  std::shared_ptr<const pieces::Picture> picture;
  std::optional<ui::ImageHandle> peek_picture;
  std::optional<ui::ImageHandle> full_picture;
  ui::Size full_size{cut::board_width, cut::board_height};
  std::vector<std::optional<pieces::PieceBitmap>> piece_images;
  std::map<CellList, pieces::PieceBitmap> group_images;
  std::set<CellList> pending_images;

  Selection selection;
  std::optional<std::size_t> held;
  Offset grab{};
  std::optional<std::vector<std::pair<Cell, Offset>>> multi_drag;
  Offset group_grab{};
  ShakeDetector shake;
  std::optional<std::vector<std::pair<Cell, Offset>>> tidy_targets;
  std::optional<std::pair<ui::Point, ui::Point>> marquee;
  std::optional<std::pair<ui::Point, ui::Size>> last_pointer;
  std::optional<Pan> pan;
  Offset edge_velocity{};
  std::optional<Instant> edge_scroll_since;
  // Written by the table canvas while it draws: the logical size of the view.
  std::shared_ptr<ui::Size> view_size = std::make_shared<ui::Size>(ui::Size{1200, 800});

  bool peeking = false;
  bool paused = false;
  bool interrupted = false;
  bool loading = true;
  bool render_failed = false;
  bool solved = false;
  bool new_best = false;
  bool new_best_peekless = false;
  PauseCard pause_card = PauseCard::Menu;

  // Seconds of play, the running clock included.
  float play_time(Instant now) const;
  void stop_clock(Instant now);
  const JigsawBox& box() const;
};

// The camera rules of a board shown in a view of `view` size.
float fit_zoom(ui::Size view);
float max_zoom(const cut::Cut& cut, ui::Size view);
Camera default_camera(ui::Size view);
Camera camera_or_default(const Board& board);
// A canvas point on the table, and back.
cut::Point screen_to_table(const Camera& cam, ui::Size view, ui::Point p);
ui::Point table_to_screen(const Camera& cam, ui::Size view, cut::Point p);

// "H:MM:SS" of whole seconds; negative gives 0, beyond 2^32 - 1 saturates.
std::string time_text(float seconds);
// The index moved within 0 .. |count| - 1, never negative.
std::int32_t wrap_index(std::int32_t value, std::int32_t count);

using Task = ui::Task<Message>;

// What the application does for the page besides running its task.
namespace outcome {
struct Toast {
  std::string text;
  std::string detail;
  bool is_error = false;
};
struct SetBackground {
  std::optional<std::string> slug;
};
// The application's save-picture task: the dialog with the suggested name,
// then a copy of the cached picture; no dialog in a screenshot run. Its
// answer comes back as PictureSaved.
struct SavePicture {
  std::string suggested_name;
  std::string url;
  bool screenshot = false;
};
}  // namespace outcome
using Outcome = std::variant<outcome::Toast, outcome::SetBackground, outcome::SavePicture>;

// Sounds the application plays for the page: a clip number, or the varied
// click of a snap.
struct Sound {
  std::uint8_t clip = 0;
  bool varied = false;
};

struct Update {
  Task task;
  std::optional<Outcome> outcome;
  std::vector<Sound> sounds;
};

// ---- The page state -------------------------------------------------------
struct Jigsaw {
  Saves saves;
  bool all_unlocked = false;
  bool demo_mode = false;  // screenshot runs: no saves file, every level open

  Mode mode = Mode::Boxes;
  bool page_open = false;
  bool help_open = false;
  bool overlay_shown = false;
  std::optional<std::size_t> hovered_box;
  Instant hover_changed_at{};
  std::optional<std::size_t> last_hovered_box;
  std::optional<Instant> last_hover_left_at;
  std::optional<std::size_t> pressed_box;
  std::optional<Instant> card_hover_since;
  std::optional<Instant> card_hover_left;

  std::optional<Board> board;

  std::size_t picture_box = 0;
  std::optional<ui::ImageHandle> picture;
  ui::Size picture_size{cut::board_width, cut::board_height};
  float picture_zoom = 1;
  std::array<float, 2> picture_focus{0.5f, 0.5f};
  std::optional<std::string> background;

  std::vector<std::optional<ui::ImageHandle>> thumbs;
  std::vector<std::optional<ui::ImageHandle>> card_pictures;
  std::vector<std::optional<ui::ImageHandle>> previews;
  bool list_job_started = false;

  // The enlarged box picture of the board screen.
  bool minimap_open = false;
  bool minimap_pinned = false;
  std::optional<Instant> minimap_left_at;
  float minimap_zoom = 1;
  std::array<float, 2> minimap_focus{0.5f, 0.5f};

  // The demo of the games card, the board waiting for the next cycle, and
  // where the search for the next demo box starts.
  std::optional<demo::DemoState> demo;
  std::optional<demo::DemoBoard> demo_next;
  bool demo_build_pending = false;
  std::size_t demo_cursor = 0;

  std::uint32_t clock_epoch = 0;
  bool nudge_pending = false;
  std::uint32_t nudge_count = 0;

  // Reads the saves file unless in screenshot mode; every level is open in
  // screenshot mode or when TARNWICK_API is set.
  static Jigsaw create(bool screenshot, bool service_set);

  Update update(Message message);
  // The pointer, camera and staging arms of the update.
  Update board_input(Message message, Instant now);

  bool can_open(std::size_t index) const;
  bool is_unlocked(std::size_t index) const;
  bool is_solved(std::size_t index) const;
  // The saved play of a box when it still fits the box's grid.
  std::optional<Play> resumable_play(std::size_t index) const;
  // Writes jigsaws.json (never in screenshot mode); failures are silent.
  void save() const;
  void save_play();
  void record_solved();
  void leave_board();
  // Pause, ShowHelp and PressBox open a card; while no card shows, the
  // application first freezes the page with `suspend` and delivers the
  // message once the window picture under the card is taken.
  static bool opens_card(const Message& message);
  // The card on show, in the order the layer chooses it: help, then the
  // pause card of a paused board, then the play-again prompt off the board.
  enum class Card : std::uint8_t { Help, Pause, PlayAgain };
  std::optional<Card> shown_card() const;
  bool card_shown() const { return shown_card().has_value(); }
  void suspend(const Message& message);
  // Names the card on show, so the application can ease each one in.
  std::optional<std::string> card_key() const;
  // Frame work: collapses the box picture 350 ms after the pointer left it,
  // scrolls the table while a piece is held at its edge.
  void frame_tick(Instant now);
  // Advances the demo clock (at most 0.1 s a frame) and starts the next cycle.
  void tick_demo(Instant now);
  bool is_animating(Instant now) const;
  // The once-a-second pulse of the hatching while a piece is buried.
  Task board_ready_task();
  // The first call starts the thumbnail job over the box list, its card
  // pictures made for the theme (`dark`).
  Task next_fetch(bool dark);
  Task group_image_tasks();
  Task previews_task() const;
  // Replaces the box list when nothing depends on the old one yet.
  void set_boxes(std::vector<JigsawBox> boxes);

  Task open_board(std::size_t index);
};

}  // namespace jigsaw
