// The games page's tower screens: the title card in the page body, and the
// open game (menu, run or end screen) in place of the whole page.
#include "main/helpers.h"
#include "main/router.h"
#include "main/tower_steps.h"
#include "tower/game/tower.h"
#include "tower/game/views.h"

namespace {
Message wrap(tower::Message m) { return msg::Tower{std::move(m)}; }
}  // namespace

std::optional<ui::Element<Message>> tower_page(const App& app, const Palette& palette) {
  if (!tower_game_shown(app)) return std::nullopt;
  const float width = app.window_size.width - rail_width(app);
  if (!app.tower->in_run) return tower::menu_view(app.tower, palette, width, app.last_tick).map(wrap);
  return tower::view(app.tower, palette, width).map(wrap);
}

ui::Element<Message> tower_title(const App& app, const Palette& palette) {
  if (!games_list_shown(app)) return ui::space();
  return tower::title_view(app.tower, palette, app.last_tick).map(wrap);
}

ui::Element<Message> tower_unlocked(const App& app, const Palette& palette) {
  if (!app.games_unlocked) return ui::space();
  return tower::unlocked_view(palette);
}
