/*
 * Runs the checklists screen: turns each message into state changes, a sound, a task and outcomes
 * for the caller. update looks up the open checklist, brings the stored phase and cursor into
 * range, and dispatches to the handle overload for the message; the overloads share a Context and
 * write into its result. Ticks live in state.progress, and the handlers that change them save at
 * once. Opening a checklist and entering compact mode are only announced as outcomes. Neighbours,
 * labels and scroll offsets are worked out afresh on each call.
 */
#include "checklists/screen.h"

#include <algorithm>
#include <limits>

#include "checklists/progress/file.h"

namespace checklists {

namespace {

using progress::phase_groups;

// The last valid cursor of a phase (0 for a phase without items).
std::size_t last_item(const Phase& phase) { return phase.items.empty() ? 0 : phase.items.size() - 1; }

std::size_t first_unchecked_or_zero(const Flight& flight, const Phase& phase) {
  return flight.first_unchecked(phase).value_or(0);
}

// What the message arms share: the open checklist, when there is one.
struct Context {
  Checklists& state;
  const std::vector<product::Product>& products;
  float height;
  Clock::time_point now;
  std::optional<Found> found;
  Update result;

  // A non-null result also means that open_key is set, since update looks up a checklist only for
  // an open key; the helpers rely on this when they dereference it.
  const std::vector<Phase>* phases() const { return found ? &phases_of(*found->checklist) : nullptr; }
  // The shown phase of the open checklist.
  const Phase* shown() const {
    const auto* all = phases();
    if (!all || !state.phase || *state.phase >= all->size()) return nullptr;
    return &(*all)[*state.phase];
  }
  void scroll() { result.task = scroll_to_cursor(state.cursor, height); }
};

// The card being left becomes previous_hover with its own time, so is_animating covers both cards.
// Going from A to B gives previous A and hovered B; repeating B returns early and does not restart
// its time.
void set_hover(Checklists& state, std::optional<std::string> key, Clock::time_point now) {
  if (key == state.hovered) return;
  if (state.hovered) {
    state.previous_hover = std::move(state.hovered);
    state.previous_at = now;
  }
  state.hovered = std::move(key);
  state.hovered_at = now;
}

void select_phase(Context& c, std::size_t phase) {
  const auto* phases = c.phases();
  if (!phases || phase >= phases->size()) return;
  c.state.phase = phase;
  c.state.confirm_new_flight = false;
  c.state.cursor = first_unchecked_or_zero(c.state.progress.flight(*c.state.open_key), (*phases)[phase]);
  c.scroll();
  c.result.outcomes.push_back(outcome::FadeIn{});
}

// Toggles one item of the shown phase, sounds the completion, saves.
void toggle_item(Context& c, std::size_t item) {
  const Phase& phase = *c.shown();
  Flight& flight = c.state.progress.flight_mut(*c.state.open_key);
  // Completion is compared before and after the toggle, so the clip plays only for the tick that
  // completes the phase. Callers must have checked shown().
  const bool was_complete = flight.is_complete(phase);
  flight.toggle(*c.phases(), *c.state.phase, item);
  if (!was_complete && flight.is_complete(phase)) c.result.sound = phase_complete_clip;
  // Comes last because save may erase the flight that `flight` refers to.
  progress::save(c.state.progress);
}

void move_phase(Context& c, std::int32_t direction) {
  if (!c.shown()) return;
  if (auto next = neighbour_phase(c.state, *c.found->checklist, *c.state.phase, direction)) select_phase(c, *next);
}

void handle(Context& c, msg::Open m) { c.result.outcomes.push_back(outcome::Open{std::move(m.key)}); }

void handle(Context& c, msg::Back) {
  c.state.confirm_new_flight = false;
  // Leaves in two steps: an open phase is closed first, and only a Back without one asks the
  // caller to open nothing.
  if (c.state.phase) {
    c.state.phase.reset();
    c.result.outcomes.push_back(outcome::FadeIn{});
  } else {
    c.result.outcomes.push_back(outcome::Open{std::nullopt});
  }
}

void handle(Context& c, msg::Hover m) { set_hover(c.state, std::move(m.key), c.now); }

void handle(Context& c, msg::Unhover m) {
  // Only the card that is still hovered can be left: Hover B followed by Unhover A keeps B.
  if (c.state.hovered == m.key) set_hover(c.state, std::nullopt, c.now);
}

void handle(Context& c, msg::SelectPhase m) { select_phase(c, m.phase); }

void handle(Context& c, msg::ToggleItem m) {
  const Phase* phase = c.shown();
  if (!phase) return;
  toggle_item(c, m.item);
  // Looked up anew: the save in toggle_item may have erased the flight with its last tick, and
  // flight() then returns the empty one.
  const Flight& flight = c.state.progress.flight(*c.state.open_key);
  // A stray index from a stale row must not leave the cursor outside the phase.
  c.state.cursor = flight.first_unchecked(*phase).value_or(std::min(m.item, last_item(*phase)));
}

void handle(Context& c, msg::CheckCursor) {
  const Phase* phase = c.shown();
  if (!phase) return;
  const std::size_t at = c.state.cursor;
  toggle_item(c, at);
  const Flight& flight = c.state.progress.flight(*c.state.open_key);
  const auto* marks = flight.marks(*phase);
  // After a tick the cursor goes to the next unticked line below, else wraps to the first one: at
  // index 3 of 5 lines with {0, 1, 3} ticked it moves to 4, and with 4 ticked as well to 2. After
  // an untick, or once the phase is complete, it stays.
  if (marks && marks->contains(at)) {
    auto unchecked = [&](std::size_t k) { return !marks->contains(k); };
    std::optional<std::size_t> next;
    for (std::size_t k = at + 1; k < phase->items.size() && !next; ++k) {
      if (unchecked(k)) next = k;
    }
    if (!next) next = flight.first_unchecked(*phase);
    if (next) c.state.cursor = *next;
  }
  c.scroll();
}

void handle(Context& c, msg::MoveCursor m) {
  const Phase* phase = c.shown();
  if (!phase) return;
  // The cap keeps the 64-bit sum from overflowing whatever the delta; a cursor of 0 with delta -1
  // stays at 0.
  const std::int64_t from = static_cast<std::int64_t>(std::min<std::size_t>(c.state.cursor, INT32_MAX));
  const std::int64_t to = std::clamp<std::int64_t>(from + m.delta, 0, static_cast<std::int64_t>(last_item(*phase)));
  c.state.cursor = static_cast<std::size_t>(to);
  c.scroll();
}

void handle(Context& c, msg::NextPhase) { move_phase(c, +1); }
void handle(Context& c, msg::PreviousPhase) { move_phase(c, -1); }

void handle(Context& c, msg::ToggleAll) {
  const Phase* phase = c.shown();
  if (!phase) return;
  Flight& flight = c.state.progress.flight_mut(*c.state.open_key);
  const bool was_complete = flight.is_complete(*phase);
  // A complete phase is cleared and any other is fully ticked, so a partly ticked phase is
  // completed first.
  flight.set_phase(*c.phases(), *c.state.phase, !was_complete);
  // A phase without items cannot be completed, so it stays silent.
  if (!was_complete && flight.is_complete(*phase)) c.result.sound = phase_complete_clip;
  progress::save(c.state.progress);
}

void handle(Context& c, msg::AskNewFlight) { c.state.confirm_new_flight = true; }
void handle(Context& c, msg::CancelNewFlight) { c.state.confirm_new_flight = false; }

void handle(Context& c, msg::ConfirmNewFlight) {
  c.state.confirm_new_flight = false;
  // open_key stays set, so the checklist remains open with no phase selected.
  c.state.phase.reset();
  if (c.state.open_key) {
    c.state.progress.remove_flight(*c.state.open_key);
    progress::save(c.state.progress);
  }
}

void handle(Context& c, msg::Compact) { c.result.outcomes.push_back(outcome::EnterCompact{}); }
void handle(Context& c, msg::ScrollToCursor) { c.scroll(); }

}  // namespace

// ---- State --------------------------------------------------------------------

void Checklists::open(std::optional<std::string> key) {
  open_key = std::move(key);
  phase.reset();
  confirm_new_flight = false;
}

void Checklists::close() {
  open_key.reset();
  phase.reset();
  confirm_new_flight = false;
}

void Checklists::focus_current(const std::vector<product::Product>& products) {
  // A phase already selected is left alone, so the user's place is kept.
  if (!open_key || phase) return;
  const auto found = find_checklist(products, *open_key);
  if (!found) return;
  const auto& phases = phases_of(*found->checklist);
  if (phases.empty()) return;
  const Flight& flight = progress.flight(*open_key);
  const auto current = flight.current_group(phases);
  // current_group gives none when every group is done; the first phase is shown then.
  phase = current && *current < phases.size() ? *current : 0;
  cursor = first_unchecked_or_zero(flight, phases[*phase]);
}

bool Checklists::is_animating(Clock::time_point now) const {
  return (hovered && now - hovered_at < hover_duration) || (previous_hover && now - previous_at < hover_duration);
}

// ---- Lookups ------------------------------------------------------------------

std::optional<Found> find_checklist(const std::vector<product::Product>& products, std::string_view key) {
  for (const auto& p : products) {
    for (const auto& c : p.checklists) {
      if (c.key == key) return Found{&p, &c};
    }
  }
  return std::nullopt;
}

const product::Product* open_product(const Checklists& state, const std::vector<product::Product>& products) {
  if (!state.open_key) return nullptr;
  const auto found = find_checklist(products, *state.open_key);
  return found ? found->product : nullptr;
}

std::optional<ui::Color> open_color(const Checklists& state, const std::vector<product::Product>& products) {
  const auto* p = open_product(state, products);
  if (!p) return std::nullopt;
  return p->color;
}

std::optional<ui::Color> product_color(const std::vector<product::Product>& products, std::string_view key) {
  const auto found = find_checklist(products, key);
  if (!found) return std::nullopt;
  return found->product->color;
}

// Steps by group, so alternatives are passed as one. With groups {0}, {1, 2}, {3}, +1 from 1 or 2
// gives 3; -1 from 3 gives the chosen one of 1 and 2, or 1 while none is chosen.
std::optional<std::size_t> neighbour_phase(const Checklists& state, const product::Checklist& checklist,
                                           std::size_t phase, std::int32_t direction) {
  const auto& phases = phases_of(checklist);
  const auto groups = phase_groups(phases);
  const auto at = progress::group_of(groups, phase);
  if (!at) return std::nullopt;
  const std::int64_t target = static_cast<std::int64_t>(at->first) + direction;
  if (target < 0 || target >= static_cast<std::int64_t>(groups.size())) return std::nullopt;
  const auto& group = groups[static_cast<std::size_t>(target)];
  const auto chosen = state.progress.flight(checklist.key).chosen_phase(phases, group);
  return chosen ? *chosen : group.front();
}

// The number is that of the group: a phase alone in the third group is "03", the second of two
// alternatives there is "3B".
std::string phase_label(const std::vector<Phase>& phases, std::size_t phase) {
  const auto group = progress::group_containing(phases, phase);
  if (!group) return {};
  const std::size_t number = group->first + 1;
  const auto& members = group->second;
  if (members.size() == 1) {
    std::string text = std::to_string(number);
    return text.size() < 2 ? "0" + text : text;
  }
  const auto it = std::find(members.begin(), members.end(), phase);
  std::size_t position = it == members.end() ? 0 : static_cast<std::size_t>(it - members.begin());
  // A, B, ... Z, then AA, AB, ...: always letters, however many alternatives.
  std::string letters;
  // The position counts from 1 here: 26 gives "Z"; 27 gives "A", then (27 - 1) / 26 = 1 puts
  // another "A" in front.
  for (++position; position > 0; position = (position - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (position - 1) % 26));
  }
  return std::to_string(number) + letters;
}

// ---- Scrolling ------------------------------------------------------------------

ScrollOffsets scroll_offsets(std::size_t cursor, float content_height) {
  const float c = static_cast<float>(cursor);
  // For a content height of 554 and cursor 5 the views are 400 and 404, and the offsets 330 - 168
  // = 162 and 210 - 182 = 28. The lower limits keep the halved terms from going negative.
  const float page_view = std::max(content_height - 154.f, 64.f);
  const float mini_view = std::max(content_height - 150.f, 40.f);
  return {std::max(0.f, 66.f * c - (page_view - 64.f) / 2.f), std::max(0.f, 42.f * c - (mini_view - 40.f) / 2.f)};
}

ui::Task<Message> scroll_to_cursor(std::size_t cursor, float content_height) {
  const auto offsets = scroll_offsets(cursor, content_height);
  return ui::batch<Message>({ui::scroll_to<Message>("checklist-items", ui::AbsoluteOffset{std::nullopt, offsets.page}),
                             ui::scroll_to<Message>("checklist-mini", ui::AbsoluteOffset{std::nullopt, offsets.mini})});
}

// ---- Update -----------------------------------------------------------------------

Update update(Checklists& state, Message message, const std::vector<product::Product>& products, float content_height,
              Clock::time_point now) {
  Context c{state, products, content_height, now, std::nullopt, {}};
  if (state.open_key) {
    c.found = find_checklist(products, *state.open_key);
    // The products are passed in with each message, so the stored phase or cursor may lie past the
    // end of the present document. Both are corrected before a handler uses them.
    if (c.found && state.phase) {
      const auto& phases = phases_of(*c.found->checklist);
      if (*state.phase >= phases.size())
        state.phase.reset();
      else
        state.cursor = std::min(state.cursor, last_item(phases[*state.phase]));
    }
  }
  // Each message type needs its own handle overload, or this does not compile.
  std::visit([&](auto&& m) { handle(c, std::move(m)); }, std::move(message));
  return std::move(c.result);
}

// ---- Screenshot mode ---------------------------------------------------------------

void seed_demo_progress(ChecklistProgress& progress, const std::vector<product::Product>& products) {
  auto seed = [&](std::string_view key, std::size_t full_phases, std::size_t partial_items) {
    const auto found = find_checklist(products, key);
    if (!found) return;
    const auto& phases = phases_of(*found->checklist);
    Flight& flight = progress.flight_mut(key);
    // The full phases come first, then single ticks go on the phase after them. toggle flips, so
    // that phase must have no ticks yet. A phase index past the end is ignored, and nothing is
    // saved.
    for (std::size_t p = 0; p < full_phases; ++p) flight.set_phase(phases, p, true);
    for (std::size_t k = 0; k < partial_items; ++k) flight.toggle(phases, full_phases, k);
  };
  seed("corvane", 1, 9);
  seed("dunmore", 4, 3);
}

}  // namespace checklists
