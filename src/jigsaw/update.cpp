// The arms of the page's update: one per message.
#include <algorithm>
#include <cmath>
#include <random>

#include "jigsaw/list/list.h"
#include "jigsaw/pictures.h"
#include "jigsaw/sources.h"
#include "jigsaw/state.h"
#include "jigsaw/wallpaper.h"
#include "tasks/delay_task.h"
#include "ui/runtime/task.h"

namespace jigsaw {

namespace {

constexpr float W = cut::board_width;
constexpr float H = cut::board_height;
constexpr Sound open_sound{11, false};

Update none() { return {}; }
Update with(Task t) { return {std::move(t), std::nullopt, {}}; }
Update toast(std::string text, std::string detail, bool error) {
  return {Task::none(), Outcome{outcome::Toast{std::move(text), std::move(detail), error}}, {}};
}

// The tick carries the epoch it was started under. Raising clock_epoch makes ticks already under
// way stale, so only the newest chain goes on.
Task tick_task(std::uint32_t epoch) {
  return tasks::to_task(tasks::delay_task(std::chrono::seconds(1), Message(msg::ClockTick{epoch})));
}

std::string suggested_name(const std::string& title) {
  std::string out;
  for (std::size_t i = 0; i < title.size();) {
    // The separator is four bytes in UTF-8: a space, two bytes for the dot, a space. All four
    // become one space, so a title "A · B" ends the name with "A B.jpg". Near the end of the title
    // compare looks at the bytes left, so it never reads past it.
    if (title.compare(i, 4, " \u00B7 ") == 0) {
      out += ' ';
      i += 4;
    } else {
      out += title[i++];
    }
  }
  return "Quillmoor - " + out + ".jpg";
}

}  // namespace

// Picks the arm by the message's type at compile time; types without an arm here go on to
// board_input. The message is handed over as an rvalue, so arms may move its contents out. Arms
// that send a further message call update directly, and its changes are made before they go on.
Update Jigsaw::update(Message message) {
  const Instant t = Clock::now();
  return std::visit(
      [&](auto&& m) -> Update {
        using M = std::decay_t<decltype(m)>;
        // Null when no board is open. It points into the board member, so an arm that resets or
        // replaces the board must copy what it needs first and not use b afterwards.
        Board* b = board ? &*board : nullptr;

        if constexpr (std::is_same_v<M, msg::Open>) {
          page_open = true;
          mode = Mode::Boxes;
          pressed_box.reset();
          overlay_shown = false;
          return with(previews_task());
        } else if constexpr (std::is_same_v<M, msg::Close>) {
          // Must run before the board is reset, since it stores the play from it.
          leave_board();
          picture.reset();
          page_open = false;
          board.reset();
          return none();
        } else if constexpr (std::is_same_v<M, msg::ThumbsReady>) {
          // Each entry names its box by index; boxes not in the answer keep what they have, and
          // the empty answer of a failed job changes nothing.
          for (auto& [i, h] : m.thumbs)
            if (i < thumbs.size()) thumbs[i] = std::move(h);
          for (auto& [i, h] : m.cards)
            if (i < card_pictures.size()) card_pictures[i] = std::move(h);
          return none();
        } else if constexpr (std::is_same_v<M, msg::PreviewsReady>) {
          for (auto& [i, h] : m.previews)
            if (i < previews.size()) previews[i] = std::move(h);
          return none();
        } else if constexpr (std::is_same_v<M, msg::CardHover>) {
          if (m.entered) {
            card_hover_since = t;
          } else if (card_hover_since) {
            card_hover_since.reset();
            card_hover_left = t;
          }
          return none();
        } else if constexpr (std::is_same_v<M, msg::HoverBox>) {
          // The same box again must not restart the hover time. When the box changes, the one left
          // behind is kept with its own time, so both can animate for the 180 ms that is_animating
          // allows.
          if (m.index == hovered_box) return none();
          if (hovered_box) {
            last_hovered_box = hovered_box;
            last_hover_left_at = t;
          }
          hovered_box = m.index;
          hover_changed_at = t;
          return none();
        } else if constexpr (std::is_same_v<M, msg::LeaveBox>) {
          // If the pointer has already entered another box, hovered_box no longer matches and the
          // late leave is ignored. Screenshot runs keep their hover.
          if (hovered_box == m.index && !demo_mode) return update(msg::HoverBox{std::nullopt});
          return none();
        } else if constexpr (std::is_same_v<M, msg::PressBox>) {
          overlay_shown = true;
          pressed_box = m.index;
          return none();
        } else if constexpr (std::is_same_v<M, msg::ReleaseBox>) {
          if (!pressed_box) return none();
          // Copied before the prompt is cleared. The prompt closes even when the box turns out to
          // be locked.
          const std::size_t index = *pressed_box;
          pressed_box.reset();
          overlay_shown = false;
          if (!can_open(index)) return none();
          Update u = with(open_board(index));
          u.sounds.push_back(open_sound);
          return u;
        } else if constexpr (std::is_same_v<M, msg::OpenBox>) {
          if (!can_open(m.index)) return none();
          Update u = with(open_board(m.index));
          u.sounds.push_back(open_sound);
          return u;
        } else if constexpr (std::is_same_v<M, msg::AskRestart>) {
          if (b) b->pause_card = PauseCard::StartOver;
          return none();
        } else if constexpr (std::is_same_v<M, msg::AskClose>) {
          if (b) b->pause_card = PauseCard::CloseBox;
          return none();
        } else if constexpr (std::is_same_v<M, msg::CancelConfirm>) {
          // Serves both kinds of question: a pause card goes back to its menu with the board still
          // paused, and the play-again prompt goes away because pressed_box is cleared.
          if (b) b->pause_card = PauseCard::Menu;
          pressed_box.reset();
          overlay_shown = false;
          return none();
        } else if constexpr (std::is_same_v<M, msg::ScrollBoxes>) {
          return with(ui::scroll_to<Message>("jigsaw-boxes", ui::AbsoluteOffset{std::nullopt, m.y}));
        } else if constexpr (std::is_same_v<M, msg::PiecesReady>) {
          // The board may have been closed or changed while the job ran, so an answer for another
          // box is dropped.
          if (!b || b->box_index != m.box) return none();
          b->loading = false;
          // The board stays open but marked as failed; neither its clock nor the ticks start.
          if (!m.result) {
            b->render_failed = true;
            return none();
          }
          b->picture = m.result->picture;
          b->peek_picture = m.result->peek;
          b->full_picture = m.result->full;
          b->full_size = m.result->full_size;
          b->piece_images = std::move(m.result->pieces);
          // Play time begins here, so loading isn't counted. On a paused board Resume starts the
          // clock instead.
          if (!b->paused) b->clock_since = t;
          ++clock_epoch;
          // A resumed play may already hold merged groups. Their bitmaps can be requested only now
          // that the picture is there.
          return with(Task::batch({tick_task(clock_epoch), group_image_tasks()}));
        } else if constexpr (std::is_same_v<M, msg::GroupImagesReady>) {
          if (!b || b->box_index != m.box) return none();
          // A group that has grown since the request is no longer pending, so its outdated bitmap
          // is dropped. An empty image still clears the entry, which lets a later call ask again.
          const bool outstanding = b->pending_images.erase(m.cells) > 0;
          if (outstanding && m.image && play::has_group_with_cells(b->groups, m.cells)) {
            b->group_images[m.cells] = std::move(*m.image);
            // Prunes the sub-group bitmaps now covered, and asks again for a
            // merged group whose earlier render came back empty.
            return with(group_image_tasks());
          }
          return none();
        } else if constexpr (std::is_same_v<M, msg::ClockTick>) {
          // A tick adds no time itself; play_time works that out from clock_since. It only starts
          // the next tick, and the chain ends when the board is paused, loading, solved or gone.
          // Resume and PiecesReady start a new one.
          if (m.epoch != clock_epoch || !b || b->paused || b->loading || b->solved) return none();
          ++clock_epoch;
          return with(tick_task(clock_epoch));
        } else if constexpr (std::is_same_v<M, msg::DemoReady>) {
          // Cleared on failure too, so that next_fetch can go on to the next box.
          demo_build_pending = false;
          if (!m.board) return none();
          // The first board plays at once; later ones wait in demo_next until tick_demo reaches
          // the end of the cycle.
          if (!demo) {
            std::random_device rd;
            demo = demo::shuffle(std::move(*m.board), demo_mode ? 1 : (std::uint64_t(rd()) << 32 ^ rd()));
          } else {
            demo_next = std::move(*m.board);
          }
          return none();
        } else if constexpr (std::is_same_v<M, msg::Nudged>) {
          nudge_pending = false;
          ++nudge_count;
          return none();
        } else if constexpr (std::is_same_v<M, msg::TogglePeek>) {
          if (b) {
            b->peeking = !b->peeking;
            // Never taken back when the peek ends: record_solved uses it to keep the solve out of
            // the peekless best. A restart begins with a new board and so clears it.
            if (b->peeking) b->peeked = true;
          }
          save_play();
          return none();
        } else if constexpr (std::is_same_v<M, msg::Pause>) {
          if (b && !b->loading) {
            b->stop_clock(t);
            // Must be set before save_play, which would otherwise start the clock again.
            b->paused = b->interrupted = true;
            b->held.reset();
            b->pause_card = PauseCard::Menu;
          }
          save_play();
          return none();
        } else if constexpr (std::is_same_v<M, msg::ShowHelp>) {
          help_open = true;
          // Unlike Pause, this also pauses a board that is still loading. PiecesReady then leaves
          // the clock stopped until Resume.
          if (b) {
            b->stop_clock(t);
            b->paused = b->interrupted = true;
            b->held.reset();
            b->pan.reset();
          }
          save_play();
          return none();
        } else if constexpr (std::is_same_v<M, msg::HideHelp>) {
          help_open = false;
          overlay_shown = false;
          // Resume clears the pause as well, so closing help returns to the play and not to a
          // pause card.
          if (mode == Mode::Board) return update(msg::Resume{});
          return none();
        } else if constexpr (std::is_same_v<M, msg::Resume>) {
          if (b) {
            b->paused = b->interrupted = false;
            b->pause_card = PauseCard::Menu;
            // A loading board gets its clock from PiecesReady, and a solved one must not run on.
            if (!b->loading && !b->solved) b->clock_since = t;
          }
          ++clock_epoch;
          return with(tick_task(clock_epoch));
        } else if constexpr (std::is_same_v<M, msg::Restart>) {
          if (!b) return none();
          const std::size_t index = b->box_index;
          // The saved play must go before open_board runs, which would otherwise resume it instead
          // of scattering the pieces. The index is copied first because open_board replaces the
          // board.
          saves.plays.erase(b->box().slug);
          save();
          return with(open_board(index));
        } else if constexpr (std::is_same_v<M, msg::Abandon>) {
          if (!b) return none();
          const std::size_t index = b->box_index;
          saves.plays.erase(b->box().slug);
          save();
          board.reset();
          mode = Mode::Boxes;
          // previews_task asks only for boxes with a play to resume, so nothing would replace this
          // box's old preview.
          if (index < previews.size()) previews[index].reset();
          return with(previews_task());
        } else if constexpr (std::is_same_v<M, msg::CloseBoard>) {
          // Stores the play before the board goes; previews_task below reads it from the saves to
          // draw the new preview.
          save_play();
          board.reset();
          mode = Mode::Boxes;
          hovered_box.reset();
          last_hover_left_at.reset();
          return with(previews_task());
        } else if constexpr (std::is_same_v<M, msg::ClearSelection>) {
          if (b) b->selection.clear();
          return none();
        } else if constexpr (std::is_same_v<M, msg::OpenPicture>) {
          mode = Mode::Picture;
          picture_box = m.index;
          // The old picture is removed at once so it doesn't stand in for the new one while that
          // loads.
          picture.reset();
          picture_zoom = 1;
          const std::size_t index = m.index;
          Update u = with(ui::perform(
              [index]() -> msg::PictureLoaded {
                auto bytes = picture_bytes(index);
                if (!bytes) return {std::nullopt, index};
                // Decoded once for its size: the crop is scaled to the picture's own pixels.
                auto decoded = pieces::decode_unscaled(*bytes);
                if (!decoded) return {std::nullopt, index};
                const ui::Size size{static_cast<float>(decoded->width), static_cast<float>(decoded->height)};
                // Only the size was needed. The pixels are freed before the encoded bytes are
                // handed to the image handle.
                decoded.reset();
                return {ui::ImageHandle::from_bytes(std::move(*bytes)), index, size};
              },
              [](msg::PictureLoaded loaded) { return Message(std::move(loaded)); },
              [index] {
                return Message(msg::PictureLoaded{std::nullopt, index});
              }));
          u.sounds.push_back(open_sound);
          return u;
        } else if constexpr (std::is_same_v<M, msg::PictureLoaded>) {
          // When stepping quickly, the answer for an earlier picture can come after picture_box
          // has moved on; it is ignored. A failed load for the current box leaves the picture
          // empty.
          if (m.index == picture_box) {
            picture = std::move(m.picture);
            picture_size = m.size;
          }
          return none();
        } else if constexpr (std::is_same_v<M, msg::StepPicture>) {
          // Only solved boxes can be stepped through, in list order and round the ends. With boxes
          // 1, 4 and 7 solved and 7 on show, a step of 1 gives position 3, which wraps to 0 and
          // opens box 1. With fewer than two there is nowhere to go.
          std::vector<std::size_t> gallery;
          for (std::size_t i = 0; i < list::boxes().size(); ++i)
            if (is_solved(i)) gallery.push_back(i);
          auto it = std::find(gallery.begin(), gallery.end(), picture_box);
          if (it == gallery.end() || gallery.size() < 2) return none();
          const auto n = static_cast<std::int32_t>(gallery.size());
          const auto pos = static_cast<std::int32_t>(it - gallery.begin());
          return update(msg::OpenPicture{gallery[static_cast<std::size_t>(wrap_index(pos + m.step, n))]});
        } else if constexpr (std::is_same_v<M, msg::ClosePicture>) {
          mode = Mode::Boxes;
          picture.reset();
          return with(previews_task());
        } else if constexpr (std::is_same_v<M, msg::ViewSolvedPicture>) {
          if (!b) return none();
          // Copied because closing destroys the board. Closing must come first: it sets the mode
          // to Boxes, and OpenPicture then sets it to Picture. Both tasks are joined so the
          // previews are still refreshed.
          const std::size_t index = b->box_index;
          Update close = update(msg::CloseBoard{});
          Update open = update(msg::OpenPicture{index});
          open.task = Task::batch({std::move(close.task), std::move(open.task)});
          return open;
        } else if constexpr (std::is_same_v<M, msg::PictureWheel>) {
          // Each step multiplies the zoom by 1.25, so two steps from 1 give 1.5625 and steps back
          // undo them exactly within the limits of 1 and 8.
          picture_zoom = std::clamp(picture_zoom * std::pow(1.25f, m.steps), 1.0f, 8.0f);
          return none();
        } else if constexpr (std::is_same_v<M, msg::PicturePoint>) {
          picture_focus = {std::clamp(m.u, 0.0f, 1.0f), std::clamp(m.v, 0.0f, 1.0f)};
          return none();
        } else if constexpr (std::is_same_v<M, msg::SavePicture>) {
          const auto boxes = list::boxes();
          if (picture_box >= boxes.size()) return none();
          return {Task::none(),
                  Outcome{outcome::SavePicture{suggested_name(boxes[picture_box].title), image_url(picture_box),
                                               demo_mode}},
                  {}};
        } else if constexpr (std::is_same_v<M, msg::PictureSaved>) {
          // With neither a path nor an error there is nothing to report, so no toast appears.
          if (m.path) return toast("Picture saved", *m.path, false);
          if (m.error) return toast("The picture wasn't saved", *m.error, true);
          return none();
        } else if constexpr (std::is_same_v<M, msg::SetWallpaper>) {
          // Screenshot runs leave the desktop as it is. Otherwise the work runs as a job, and an
          // answer without a text means success.
          if (demo_mode) return none();
          const std::size_t index = picture_box;
          return with(ui::perform([index] { return set_wallpaper(index); },
                                  [](std::optional<std::string> e) { return Message(msg::WallpaperSet{std::move(e)}); },
                                  [] { return Message(msg::WallpaperSet{"Unexpected error."}); }));
        } else if constexpr (std::is_same_v<M, msg::WallpaperSet>) {
          const auto boxes = list::boxes();
          const std::string title = picture_box < boxes.size() ? boxes[picture_box].title : std::string();
          if (!m.error) return toast("Desktop wallpaper set", title, false);
          return toast("The wallpaper wasn't set", *m.error, true);
        } else if constexpr (std::is_same_v<M, msg::ToggleBackground>) {
          const auto boxes = list::boxes();
          if (picture_box >= boxes.size()) return none();
          const std::string& slug = boxes[picture_box].slug;
          // Choosing the current background again removes it; the outcome then carries no slug.
          if (background == slug)
            background.reset();
          else
            background = slug;
          return {Task::none(), Outcome{outcome::SetBackground{background}}, {}};
        } else if constexpr (std::is_same_v<M, msg::SetSolved>) {
          const auto boxes = list::boxes();
          if (m.box < boxes.size()) {
            const std::string& slug = boxes[m.box].slug;
            std::optional<Solved> before;
            if (auto it = saves.solved.find(slug); it != saves.solved.end()) before = it->second;
            // Merges the time into the earlier record. Only the records in memory change here, as
            // save isn't called.
            saves.solved[slug] = after_solve(before, m.secs, !m.peekless);
          }
          return none();
        } else if constexpr (std::is_same_v<M, msg::MinimapHover>) {
          if (m.entered) {
            // Coming back within the 350 ms cancels the closing that the earlier leave had begun.
            minimap_left_at.reset();
            // A piece, a selection, a lasso or the camera dragged across it leaves it small.
            if (!b || !(b->held || b->multi_drag || b->marquee || b->pan)) minimap_open = true;
          } else if (!demo_mode && minimap_open && !minimap_pinned) {
            // Leaving only notes the time; frame_tick does the closing. A pinned picture stays
            // open, as it does in screenshot runs.
            minimap_left_at = t;
          }
          return none();
        } else if constexpr (std::is_same_v<M, msg::MinimapWheel>) {
          if (minimap_open) minimap_zoom = std::clamp(minimap_zoom * std::pow(1.25f, m.steps), 1.0f, 8.0f);
          return none();
        } else if constexpr (std::is_same_v<M, msg::MinimapPoint>) {
          if (minimap_open && !minimap_pinned) {
            // The outer 15 percent on each side already counts as the edge, so the focus gets
            // there before the pointer does. At x = 106, 78 / 520 = 0.15 gives 0; x = 288 gives
            // 0.5; x = 470 gives 1. Beyond that the clamp below holds it.
            const float u = ((m.pointer.x - 28) / 520 - 0.15f) / 0.7f;
            const float v = ((m.pointer.y - 28) / 292.5f - 0.15f) / 0.7f;
            minimap_focus = {std::clamp(u, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f)};
          }
          return none();
        } else if constexpr (std::is_same_v<M, msg::MinimapPin>) {
          minimap_pinned = !minimap_pinned;
          // Unpinning leaves it open too; it closes once the pointer next leaves it.
          minimap_open = true;
          minimap_left_at.reset();
          return none();
        } else if constexpr (std::is_same_v<M, msg::MinimapJump>) {
          if (!b) return none();
          const float u = std::clamp(m.u, 0.0f, 1.0f), v = std::clamp(m.v, 0.0f, 1.0f);
          // A jump moves the centre and keeps the zoom; before any camera is set it takes the
          // fitting zoom.
          const float zoom = b->camera ? b->camera->zoom : fit_zoom(*b->view_size);
          // Spreads the picture over the area that fit_zoom fits: u runs from -0.33 to 1.33 board
          // widths and v from -0.15 to 1.99 board heights. The middle, 0.5 and 0.5, gives 0.5 W
          // and 0.92 H, the centre of default_camera.
          b->camera = Camera{(1.66f * u - 0.33f) * W, (2.14f * v - 0.15f) * H, zoom};
          return none();
        } else {
          // The remaining messages get the same instant t, so both halves of the update measure
          // from one time.
          return board_input(Message(std::move(m)), t);
        }
      },
      static_cast<MessageVariant&&>(message));
}

}  // namespace jigsaw
