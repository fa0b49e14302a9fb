// What each tower message does to the record. Messages that do not apply in
// the current state change nothing.
#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "tower/airport_list.h"
#include "tower/game/scripted.h"
#include "tower/game/tower.h"
#include "tower/run_scores.h"

namespace tower {

namespace {

// Visitor that applies one message to the tower. The named overloads win over the template at the
// end, which takes the remaining types.
struct Updater {
  Tower& t;

  void to_menu() {
    t.game.reset();
    t.game_map.picture.reset();
    // With the request forgotten, a picture that arrives later matches nothing and is dropped.
    t.game_map_pending.reset();
    t.game_backdrop.reset();
    t.last_run.reset();
    t.paused = false;
    t.in_run = false;
  }

  void hover_airport(std::optional<std::string_view> entry) {
    // A repeated hover returns here, so it does not restart the animation times.
    if (entry == t.hovered) return;
    const auto now = std::chrono::steady_clock::now();
    if (t.hovered) {
      t.unhovered = t.hovered;
      t.unhovered_at = now;
    }
    t.hovered = entry;
    t.hovered_at = now;
  }

  void click(const Hit& hit) {
    if (!t.playable()) return;
    sim::Sim& s = *t.game;
    // While a chosen upgrade waits for its runway, a click can only pick that runway through one
    // of its halves; other clicks are swallowed.
    if (s.cards.pending_runway_upgrade != sim::kNoCard) {
      if (hit.kind == Hit::Kind::Half && hit.index < s.halves.size() &&
          s.pick_upgrade_runway(s.halves[hit.index].runway))
        t.sounds.push_back(7);
      return;
    }
    switch (hit.kind) {
      case Hit::Kind::Nothing:
        t.selected.reset();
        break;
      case Hit::Kind::Aircraft:
        // A second click on the selected aircraft deselects it.
        if (t.selected == hit.id)
          t.selected.reset();
        else
          t.selected = hit.id;
        break;
      case Hit::Kind::Half:
        // The index is checked before use. Takeoff is tried first and landing only if that is
        // refused; the selection is dropped when an order is accepted, so after a refusal the
        // player can try another half.
        if (t.selected && hit.index < s.halves.size() &&
            (s.clear_takeoff(*t.selected, hit.index) || s.clear_to_land(*t.selected, hit.index)))
          t.selected.reset();
        break;
      case Hit::Kind::Stack:
        if (t.selected && s.send_to_hold(*t.selected, hit.index)) t.selected.reset();
        break;
      case Hit::Kind::Pad:
        if (t.selected && s.send_to_helipad(*t.selected, hit.index)) t.selected.reset();
        break;
    }
  }

  void operator()(msg::Open) {
    t.shown = true;
    t.start_hover_since.reset();
    t.start_hover_left.reset();
    // A run still held in game is shown again; without one the menu opens.
    if (!t.game) t.in_run = false;
  }
  void operator()(msg::StartRun m) { t.start_run(m.icao); }
  void operator()(msg::RandomAirport) {
    static std::mt19937_64 engine{std::random_device{}()};
    t.start_run(AIRPORT_LIST[engine() % AIRPORT_LIST.size()]);
  }
  // Passes a copy, because start_run assigns icao and a view of it would point into the string
  // being replaced.
  void operator()(msg::Restart) { t.start_run(std::string(t.icao)); }
  void operator()(msg::KeepGoing) {
    if (t.game) t.game->continue_endless();
    // Clearing the summary makes the run playable again and lets advance_game score it anew at its
    // later end.
    t.last_run.reset();
  }
  void operator()(msg::ToMenu) { to_menu(); }
  void operator()(msg::Quit) { t.close(); }
  void operator()(msg::Escape) {
    // On the menu Escape closes the game, during a run it toggles the pause, and with the summary
    // showing it does nothing.
    if (!t.in_run) {
      t.close();
    } else if (t.pausable()) {
      t.paused = !t.paused;
      t.held = false;
      t.confirm_leave.reset();
    }
  }
  void operator()(msg::Hold) {
    // Hold has no effect while paused, so it cannot add a second stop beneath the pause.
    if (t.pausable() && !t.paused) t.held = !t.held;
  }
  void operator()(msg::Resume) {
    t.held = t.paused = false;
    t.confirm_leave.reset();
  }
  void operator()(msg::AskLeave m) {
    if (t.pausable()) {
      // Keeps the destination with the question: true for the menu, false for closing. A finished
      // run skips the question and leaves at once.
      t.confirm_leave = m.to_menu;
      t.held = false;
      t.paused = true;
    } else {
      (*this)(msg::Leave{m.to_menu});
    }
  }
  void operator()(msg::Leave m) {
    t.confirm_leave.reset();
    if (m.to_menu)
      to_menu();
    else
      t.close();
  }
  void operator()(msg::SceneHover m) { t.hover = m.hit; }
  void operator()(msg::SceneClick m) { click(m.hit); }
  void operator()(msg::ChooseUpgrade m) {
    if (!t.playable() || m.slot > 2) return;
    sim::Sim& s = *t.game;
    // A card that still needs a runway makes no sound here; the click that picks the runway plays
    // it.
    if (s.choose_upgrade(static_cast<std::uint8_t>(m.slot)) && s.cards.pending_runway_upgrade == sim::kNoCard)
      t.sounds.push_back(7);
  }
  void operator()(msg::SetNewGamePlus m) {
    set_new_game_plus(t.scores, m.icao, m.on);
    if (!t.scripted) t.scores.save();
  }
  void operator()(msg::GameMapReady m) {
    // Only the answer to the latest request counts. After a resize from 800 to 900 wide, the
    // picture drawn for 800 is dropped when it arrives.
    const bool current = t.game_map_pending && *t.game_map_pending == m.key;
    if (m.picture) {
      if (!current) return;
      // The pending request is left in place, since due and map_pending compare its key with that
      // of the picture.
      t.game_map = MapPicture{std::move(m.key), std::move(m.picture)};
      t.game_backdrop.reset();
      if (m.backdrop) t.game_backdrop = std::make_shared<const blur::WindowSnapshot>(std::move(*m.backdrop));
    } else if (current) {
      // A failed drawing clears its own request, so the same key may be asked for again; the
      // failure of an older request changes nothing.
      t.game_map_pending.reset();
    }
  }
  void operator()(msg::TitleMapReady m) {
    // A restarted demo begins with no request, so a picture drawn for the previous one is dropped.
    if (!m.picture || !t.demo || t.demo->map_pending != m.key) return;
    t.demo->map = MapPicture{std::move(m.key), std::move(m.picture)};
  }
  void operator()(msg::ThumbReady m) {
    if (!m.picture) return;
    // Each airport and dark flag has its own place, so answers may arrive in any order.
    t.thumbs[m.key] = Tower::Thumb{std::move(*m.picture), m.width, m.height};
  }
  void operator()(msg::HoverAirport m) { hover_airport(m.icao); }
  void operator()(msg::UnhoverAirport m) {
    // Applies only if this airport is still the hovered one, since the pointer may already be over
    // another.
    if (t.hovered == m.icao) hover_airport(std::nullopt);
  }
  void operator()(msg::StartPromptHover m) {
    const auto now = std::chrono::steady_clock::now();
    // Repeated messages from inside keep the first time, so the hover's age is measured from
    // entry.
    if (m.inside && !t.start_hover_since) {
      t.start_hover_since = now;
      t.start_hover_left.reset();
    } else if (!m.inside && t.start_hover_since) {
      t.start_hover_since.reset();
      t.start_hover_left = now;
    }
  }
  // Everything else is a scripted command.
  template <class Scripted>
  void operator()(Scripted m) {
    run_scripted(t, std::move(m));
  }
};

}  // namespace

// Applies the message fully before returning. The task it returns is empty, so no message leads to
// further work from here.
TowerTask Tower::update(Message message) {
  std::visit(Updater{*this}, std::move(message));
  return TowerTask::none();
}

}  // namespace tower
