// Arms of the update for the tower game, and the App's steps around it.
#include "jigsaw/state.h"
#include "main/arms.h"
#include "main/sfx.h"
#include "main/tower_steps.h"
#include "tower/game/tower.h"

namespace {

Task wrap(tower::TowerTask task) {
  return task.map([](tower::Message m) -> Message { return msg::Tower{std::move(m)}; });
}

void play_sounds(App& app) {
  for (std::uint8_t clip : std::exchange(app.tower->sounds, {})) sfx::play(clip);
}

}  // namespace

// The games menu with its moving demos: nothing opened over it, in the full window.
bool games_list_shown(const App& app) {
  return app.page == Page::Games && app.games_unlocked && !app.tower->shown && !app.jigsaw->page_open &&
         app.window_mode == WindowMode::Full;
}

bool tower_game_shown(const App& app) { return app.page == Page::Games && app.tower->shown; }

Task run_tower(App& app, tower::Message message) {
  Task task = wrap(app.tower->update(std::move(message)));
  play_sounds(app);
  return task;
}

Task handle(App& app, msg::Tower m) {
  // Opening the game shows it wherever it was asked from (scripts open it
  // from any page).
  Task page = Task::none();
  const bool opening = std::holds_alternative<tower::msg::Open>(m.message);
  if (opening && app.page != Page::Games) page = app.update(msg::Navigate{Page::Games});
  // The game takes the page: an open jigsaw board is saved and put away.
  if (opening && app.jigsaw->board) app.jigsaw->update(jigsaw::msg::Close{});
  return ui::batch<Message>({std::move(page), run_tower(app, std::move(m.message))});
}

void tower_tick(App& app, Instant now) {
  if (app.page != Page::Games) return;
  app.tower->tick(now);
  if (games_list_shown(app)) {
    app.tower->tick_demo(now);
  } else if (app.tower->demo) {
    app.tower->demo->last_tick.reset();
  }
  play_sounds(app);
}

Task tower_map_jobs(App& app) {
  const float scale = app.scale_factor * app.zoom;
  if (tower_game_shown(app)) {
    const bool narrow = app.window_size.width < 1000 || app.rail_compact;
    const float width = app.window_size.width - (narrow ? 64.f : 220.f);
    const float height = app.window_size.height - title_strip_height;
    return wrap(app.tower->game_map_jobs(width, height, scale, app.palette.dark));
  }
  if (games_list_shown(app)) {
    if (auto job = app.tower->title_map_job(scale, app.palette.dark)) return wrap(std::move(*job));
  }
  return Task::none();
}

bool tower_wants_frames(const App& app, Instant now) {
  if (app.page != Page::Games) return false;
  if (app.tower->shown && app.tower->in_run && !app.tower->held && !app.tower->paused && !app.tower->last_run)
    return true;
  return app.tower->is_animating(now);
}
