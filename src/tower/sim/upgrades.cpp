// Upgrade cards between waves, their effects, strikes with the combo penalty,
// the endless continuation and the roll of the next wave's special traffic.
#include <algorithm>

#include "tower/sim/model.h"
#include "tower/sim/random.h"

namespace tower::sim {

namespace {

// Offers three cards between waves and turns a choice into its effect. `choose_upgrade` applies a
// general card at once, while a runway card stays pending until `pick_upgrade_runway` names a
// paved runway that lacks it; both paths end in `apply_upgrade`, which closes the offer and starts
// a short `Break`. `strike` and `continue_endless` also change `run_state`, ending a run or
// resuming a won one. The roll for the next wave is left in `next_special` and `next_event` until
// that wave starts.
bool some_paved_runway_lacks(const Sim& sim, const std::vector<bool>& flags) {
  for (std::uint64_t r = 0; r < sim.runways.size(); ++r) {
    if (sim.is_paved(r) && !flags[r]) return true;
  }
  return false;
}

// Any other kind falls through to `ils`, so callers check `is_runway_upgrade` first.
const std::vector<bool>& flags_of(const Sim& sim, std::uint8_t kind) {
  if (kind == static_cast<std::uint8_t>(Upgrade::FAST_EXIT)) return sim.fast_exit;
  if (kind == static_cast<std::uint8_t>(Upgrade::CROSSWIND_KIT)) return sim.crosswind_kit;
  return sim.ils;
}

// The first two slots favour kinds 0 to 3, the third kinds 4 and 5. If two of the common kinds are
// already drawn and the rest apply, the third slot weighs 2 * 4 against 2 * 8, a two in three
// chance of a rare card.
float card_weight(std::size_t slot, std::uint8_t kind) {
  const bool rare = kind >= 4;
  if (slot < 2) return rare ? 3 : 10;
  return rare ? 8 : 4;
}

}  // namespace

bool upgrade_applicable(const Sim& sim, std::uint8_t kind, std::span<const std::uint8_t> drawn) {
  if (std::find(drawn.begin(), drawn.end(), kind) != drawn.end()) return false;
  if (is_runway_upgrade(kind)) return some_paved_runway_lacks(sim, flags_of(sim, kind));
  if (kind == static_cast<std::uint8_t>(Upgrade::EXTRA_LIFE)) return sim.extra_lives == 0;
  return true;
}

CardOffer Sim::draw_upgrade_cards() {
  CardOffer offer;
  std::vector<std::uint8_t> drawn;
  for (std::size_t slot = 0; slot < 3; ++slot) {
    std::vector<std::uint8_t> candidates;
    float total = 0;
    for (std::uint8_t k = 0; k < 6; ++k) {
      if (upgrade_applicable(*this, k, drawn)) {
        candidates.push_back(k);
        total += card_weight(slot, k);
      }
    }
    // Drawn even without candidates, so each slot takes one number from the stream.
    float target = rng::unit(rng) * total;
    std::uint8_t chosen = kNoCard;
    if (candidates.empty()) {
      // Last resort: the lowest kind not yet drawn, which keeps the three cards different.
      for (std::uint8_t k = 0; k < 6 && chosen == kNoCard; ++k) {
        if (std::find(drawn.begin(), drawn.end(), k) == drawn.end()) chosen = k;
      }
    } else {
      // The last candidate stands if rounding leaves the target just above 0. Otherwise the walk
      // decides: weights 10, 10, 10, 10, 3, 3 and a draw of 0.5 take the target from 23 to 13, 3
      // and -7, choosing the third.
      chosen = candidates.back();
      for (std::uint8_t k : candidates) {
        target -= card_weight(slot, k);
        if (target <= 0) {
          chosen = k;
          break;
        }
      }
    }
    drawn.push_back(chosen);
    offer.kinds[slot] = chosen;
  }
  offer.offer_until = clock + 8;
  offer.pending_runway_upgrade = kNoCard;
  return offer;
}

bool Sim::choose_upgrade(std::uint8_t slot) {
  if (!cards_on_offer() || slot > 2 || cards.pending_runway_upgrade != kNoCard) return false;
  const std::uint8_t kind = cards.kinds[slot];
  const bool face_down = slot == 2;
  if (is_runway_upgrade(kind)) {
    // A card no runway can take any more (the draw's last resort late in an
    // endless run) is refused, so the offer lapses instead of waiting for ever.
    if (!some_paved_runway_lacks(*this, flags_of(*this, kind))) return false;
    cards.pending_runway_upgrade = kind;
    // Stops the timeout in `waves` while the player picks a runway.
    cards.offer_until = kInfinite;
    // Keeps `face_down` for `pick_upgrade_runway`, which passes it on to `apply_upgrade`.
    taken_upgrade = TakenUpgrade{std::nullopt, face_down, kind, clock};
    return true;
  }
  apply_upgrade(kind, false, 0, face_down);
  return true;
}

bool Sim::pick_upgrade_runway(std::uint64_t runway) {
  if (!cards_on_offer() || cards.pending_runway_upgrade == kNoCard || runway >= runways.size()) return false;
  const std::uint8_t kind = cards.pending_runway_upgrade;
  // A refused runway leaves the card pending, so another can be tried.
  if (!is_paved(runway) || flags_of(*this, kind)[runway]) return false;
  apply_upgrade(kind, true, runway, taken_upgrade ? taken_upgrade->face_down : false);
  return true;
}

void Sim::apply_upgrade(std::uint8_t kind, bool has_runway, std::uint64_t runway, bool face_down) {
  switch (static_cast<Upgrade>(kind)) {
    case Upgrade::FAST_EXIT:
      if (has_runway) fast_exit[runway] = true;
      break;
    case Upgrade::EXTRA_HOLDING:
      extra_holding += 1;
      break;
    case Upgrade::FUEL_RESERVE:
      // Matches the test in `arrival_fuel` during the next wave and no other.
      fuel_reserve = wave + 1;
      break;
    case Upgrade::CROSSWIND_KIT:
      if (has_runway) crosswind_kit[runway] = true;
      break;
    case Upgrade::ILS:
      if (has_runway) ils[runway] = true;
      break;
    case Upgrade::EXTRA_LIFE:
      extra_lives += 1;
      break;
  }
  taken_upgrade =
      TakenUpgrade{has_runway ? std::optional<std::uint64_t>(runway) : std::nullopt, face_down, kind, clock};
  cards.kinds[0] = kNoCard;
  cards.pending_runway_upgrade = kNoCard;
  run_state = Break{clock + 1.5f};
}

// Applies an upgrade without disturbing the wave: `apply_upgrade` sets a `Break`, so the earlier
// run state is put back afterwards. With a missing or unknown half name, a runway upgrade sets no
// flag.
void Sim::apply_upgrade_named(std::uint8_t kind, std::optional<std::string_view> half_name) {
  std::optional<std::uint64_t> runway;
  if (half_name) {
    if (auto h = half_named(*half_name)) runway = halves[*h].runway;
  }
  const RunState state = run_state;
  const float arrival = next_arrival_at;
  apply_upgrade(kind, runway.has_value(), runway.value_or(0), false);
  run_state = state;
  next_arrival_at = arrival;
}

std::uint32_t Sim::strike(std::string_view reason) {
  strikes += 1;
  strike_notice = StrikeNotice{clock, std::string(reason)};
  if (combo > 0) {
    // Records the multiplier being lost, on the same scale as takeoff scoring: a combo of 7 gives
    // 3, and 5 is the cap.
    combo_lost = ComboLost{clock, std::min(combo / 3 + 1, 5u)};
    combo = 0;
  }
  // Callers that hold a reference into `run_state` must fetch it again after a strike.
  if (strikes >= strike_limit()) run_state = Over{true};
  return strike_limit();
}

void Sim::continue_endless() {
  const Over* over = std::get_if<Over>(&run_state);
  // Only a won run can continue.
  if (!over || over->lost) return;
  endless = true;
  run_state = Break{clock + 6};
  banner = Banner{"ENDLESS", clock};
  cards = draw_upgrade_cards();
  roll_wave_special(wave);
}

void Sim::roll_wave_special(std::uint32_t w) {
  // `w` is the wave just finished, so specials begin with wave 4. That wave gets a rush or
  // nothing; later ones have an even chance of a special.
  if (w + 1 < 4) {
    next_special = kNoSpecial;
  } else if (rng::unit(rng_event) >= 0.5f) {
    next_special = kNoSpecial;
  } else if (w == 3) {
    next_special = kRush;
    next_event = kNoEvent;
    return;
  } else {
    float longest = 0;
    for (const auto& r : data().runways) longest = maxf(longest, r.len_ft);
    // The convoy needs 8000 ft, the same length at which `kinds_for_wave` admits TALLOW.
    if (longest >= 8000)
      next_special = rng::coin(rng_event) ? kRush : kConvoy;
    else
      next_special = kRush;
  }
  // Events follow even waves from 2 on, so they fall in waves 3, 5, 7 and so on; the airport's
  // index serves as the event kind.
  next_event = w + 1 > 2 && w % 2 == 0 && events_on ? airport_index(data().icao) : kNoEvent;
  event.reset();
}

}  // namespace tower::sim
