#include "main/capture_waits.h"

#include "jigsaw/state.h"
#include "main/tower_steps.h"
#include "tower/game/tower.h"

std::vector<std::string_view> capture_waits(const App& app, Instant now) {
  std::vector<std::string_view> waits;
  // A modal opens once the picture of the window under its glass is taken.
  if (app.pending_overlay) waits.push_back("modal backdrop");
  // A page wipe starts once the picture of the page it slides away is made.
  if (app.shot_pending) waits.push_back("wipe picture");
  // A detail panel's frosted backdrop, due or being taken.
  if (app.detail_snapshot != SnapshotState::Idle || (app.detail_snapshot_due && *app.detail_snapshot_due <= now))
    waits.push_back("detail backdrop");
  if (app.jigsaw_picture_key) waits.push_back("theme picture");
  if (app.jigsaw->board && (app.jigsaw->board->loading || !app.jigsaw->board->pending_images.empty()))
    waits.push_back("board build");
  if (app.page == Page::Games &&
      (app.tower->map_pending(false) || (games_list_shown(app) && app.tower->map_pending(true))))
    waits.push_back("tower map");
  return waits;
}
