// Arms of the update: the jigsaw page's messages, its sounds and outcomes,
// and the page's picture used as the window backdrop.
#include <algorithm>

#include "jigsaw/jobs.h"
#include "jigsaw/list/list.h"
#include "jigsaw/sources.h"
#include "jigsaw/state.h"
#include "main/arms.h"
#include "main/helpers.h"
#include "main/media_tasks.h"
#include "main/sfx.h"
#include "tower/game/tower.h"

namespace {

Task map_task(jigsaw::Task task) {
  return task.map([](jigsaw::Message m) -> Message { return msg::Jigsaw{std::move(m)}; });
}

// The saved picture's answer as the page's message: a path, a failure text,
// or nothing for a closed dialog (and for every screenshot run).
Task save_picture(const jigsaw::outcome::SavePicture& request) {
  return tasks::to_task(tasks::save_picture_task({request.suggested_name, request.url, request.screenshot},
                                                 [](tasks::SavedPicture r) -> Message {
                                                   jigsaw::msg::PictureSaved saved;
                                                   if (r.kind == tasks::SavedPicture::Kind::Saved)
                                                     saved.path = std::move(r.text);
                                                   if (r.kind == tasks::SavedPicture::Kind::Failed)
                                                     saved.error = std::move(r.text);
                                                   return msg::Jigsaw{std::move(saved)};
                                                 }));
}

Task load_backdrop(App& app) {
  if (!app.prefs.backdrop) return Task::none();
  const JigsawPictureKey key{*app.prefs.backdrop, app.palette.dark};
  if ((app.jigsaw_picture && app.jigsaw_picture->key == key) || app.jigsaw_picture_key == key) return Task::none();
  // A slug no box has any more asks for nothing: its answer would clear the
  // request and every dispatch would ask again.
  const auto boxes = jigsaw::list::boxes();
  if (std::none_of(boxes.begin(), boxes.end(), [&](const auto& b) { return b.slug == key.slug; })) return Task::none();
  app.jigsaw_picture_key = key;
  // A load that died answers as one that found no picture, so the request
  // is cleared and the next dispatch may try again.
  return ui::perform([key] { return jigsaw::load_picture(key.slug, key.dark); },
                     [dark = key.dark](std::optional<std::pair<std::string, ui::ImageHandle>> loaded) -> Message {
                       if (!loaded) return msg::JigsawPictureLoaded{std::nullopt, {}, dark};
                       return msg::JigsawPictureLoaded{std::move(loaded->second), std::move(loaded->first), dark};
                     },
                     [dark = key.dark]() -> Message {
                       return msg::JigsawPictureLoaded{std::nullopt, {}, dark};
                     });
}

}  // namespace

Task handle(App& app, msg::Jigsaw m) {
  // A card opens over a still picture of the board: freeze the page now, take the picture,
  // then deliver the message (BackdropShot).
  if (jigsaw::Jigsaw::opens_card(m.message) && !app.jigsaw->card_shown()) {
    app.jigsaw->suspend(m.message);
    open_modal(app, overlay::Jigsaw{std::move(m.message)});
    return Task::none();
  }
  return deliver_jigsaw(app, std::move(m.message));
}

Task deliver_jigsaw(App& app, jigsaw::Message message) {
  msg::Jigsaw m{std::move(message)};
  std::vector<Task> batch;
  if (std::holds_alternative<jigsaw::msg::Open>(m.message) && app.page != Page::Games)
    batch.push_back(app.update(msg::Navigate{Page::Games}));
  // The jigsaws take the page: a tower game open there pauses and is put away.
  if (std::holds_alternative<jigsaw::msg::Open>(m.message) && app.tower->shown) {
    pause_tower_run(app);
    app.tower->shown = false;
  }
  jigsaw::Update update = app.jigsaw->update(std::move(m.message));
  for (const jigsaw::Sound& s : update.sounds) {
    if (s.varied)
      sfx::play_varied();
    else
      sfx::play(static_cast<sfx::Sfx>(s.clip));
  }
  if (update.outcome) {
    if (auto* toast = std::get_if<jigsaw::outcome::Toast>(&*update.outcome)) {
      // A failure stays until dismissed; good news slides in the accent colour.
      const bool sticky = toast->is_error;
      notify(app, toast->text, toast->detail, sticky ? ui::Color{0, 0, 0, 0} : app.palette[8], sticky);
    } else if (auto* background = std::get_if<jigsaw::outcome::SetBackground>(&*update.outcome)) {
      app.prefs.backdrop = background->slug;
      schedule_save(app);
    } else if (auto* save = std::get_if<jigsaw::outcome::SavePicture>(&*update.outcome)) {
      batch.push_back(save_picture(*save));
    }
  }
  batch.push_back(map_task(std::move(update.task)));
  return ui::batch<Message>(std::move(batch));
}

jigsaw::Message jigsaw_escape(const jigsaw::Jigsaw& page) {
  namespace jm = jigsaw::msg;
  if (page.help_open) return jm::HideHelp{};
  if (page.pressed_box) return jm::CancelConfirm{};
  if (page.mode == jigsaw::Mode::Picture) return jm::ClosePicture{};
  // From the boxes themselves, back to the games.
  if (page.mode == jigsaw::Mode::Boxes || !page.board) return jm::Close{};
  const jigsaw::Board& board = *page.board;
  // A solved board holds nothing open any more: Escape leaves as from the boxes.
  if (board.solved) return jm::Close{};
  // A board whose pieces never came can only be put away.
  if (board.render_failed) return jm::CloseBoard{};
  if (board.paused)
    return board.pause_card == jigsaw::PauseCard::Menu ? jigsaw::Message(jm::Resume{})
                                                       : jigsaw::Message(jm::CancelConfirm{});
  if (board.loading) return jm::CancelConfirm{};
  // In play: first let go of what is held, then unpin the picture, then pause.
  if (board.held || !board.selection.empty()) return jm::ClearSelection{};
  if (page.minimap_pinned) return jm::MinimapPin{};
  return jm::Pause{};
}

Task jigsaw_after_dispatch(App& app) {
  std::vector<Task> batch{load_backdrop(app)};
  if (app.page == Page::Games) {
    // Locked games show no boxes, so nothing is fetched for them.
    if (app.games_unlocked) batch.push_back(map_task(app.jigsaw->next_fetch(app.palette.dark)));
    batch.push_back(map_task(app.jigsaw->board_ready_task()));
  }
  return ui::batch<Message>(std::move(batch));
}
