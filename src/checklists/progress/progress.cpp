/*
 * Works out which phases are alternatives, and answers and changes the ticks of one flight.
 * Everything is derived from the phases passed in: phase_groups splits them, phase_sig ties stored
 * marks to the lines they were made on, and the queries treat marks with another signature as
 * absent. toggle and set_phase get usable marks from fresh_marks, change them, drop an entry left
 * empty and end with sync_choice, which reads the new ticks to update the chosen map. Nothing here
 * saves; that is left to the caller.
 */
#include "checklists/progress/progress.h"

#include <algorithm>
#include <cstdio>

namespace checklists::progress {

// ---- Groups and signatures ------------------------------------------------

std::vector<Group> phase_groups(const std::vector<Phase>& phases) {
  // Phases with step and variant (T, a), (T, a), (T, b) and then one without a variant give {0,
  // 1}, {2}, {3}. A phase without a variant always stands alone.
  std::vector<Group> groups;
  for (std::size_t i = 0; i < phases.size(); ++i) {
    const Phase& phase = phases[i];
    if (phase.variant && !groups.empty()) {
      // Alternatives are recognised against the first phase of the group, so
      // a group never drifts from one step or variant to another.
      const Phase& first = phases[groups.back().front()];
      if (first.variant && *first.variant == *phase.variant && first.step == phase.step) {
        groups.back().push_back(i);
        continue;
      }
    }
    groups.push_back({i});
  }
  return groups;
}

// The returned pointer points into `groups`, which must outlive it; group_containing copies the
// group because its list is local.
std::optional<std::pair<std::size_t, const Group*>> group_of(const std::vector<Group>& groups, std::size_t phase) {
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (std::find(groups[g].begin(), groups[g].end(), phase) != groups[g].end()) return std::pair{g, &groups[g]};
  }
  return std::nullopt;
}

std::optional<std::pair<std::size_t, Group>> group_containing(const std::vector<Phase>& phases, std::size_t phase) {
  const auto groups = phase_groups(phases);
  auto found = group_of(groups, phase);
  if (!found) return std::nullopt;
  return std::pair{found->first, *found->second};
}

std::string phase_sig(const Phase& phase) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  auto add = [&](std::string_view bytes) {
    for (const char c : bytes) {
      // Where char is signed, the cast keeps a byte above 0x7F from being sign-extended into the
      // high bits of the hash.
      hash ^= static_cast<unsigned char>(c);
      hash *= 0x100000001b3ull;
    }
  };
  for (const Item& item : phase.items) {
    // The separators keep the texts apart: without them "AB" followed by "C" would hash like "A"
    // followed by "BC".
    add(item.subject);
    add("\x1F");
    add(item.expectation);
    add("\x1F");
    add(item.clue);
    add("\x1F");
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// ---- Queries on a flight ----------------------------------------------------

const std::set<std::uint64_t>* Flight::marks(const Phase& phase) const {
  const auto it = phases.find(phase.id);
  if (it == phases.end() || it->second.sig != phase_sig(phase)) return nullptr;
  return &it->second.checked;
}

// With ticks {0, 2, 7} on a phase of 5 lines, lower_bound(5) stops at 7 and the count is 2.
std::size_t Flight::checked_count(const Phase& phase) const {
  const auto* set = marks(phase);
  if (!set) return 0;
  // The set is ascending: the valid ticks are the ones before the item count.
  return static_cast<std::size_t>(std::distance(set->begin(), set->lower_bound(phase.items.size())));
}

// A phase without lines is never complete, although 0 ticks would match its 0 lines.
bool Flight::is_complete(const Phase& phase) const {
  return !phase.items.empty() && marks(phase) && checked_count(phase) == phase.items.size();
}

std::optional<std::size_t> Flight::first_unchecked(const Phase& phase) const {
  const auto* set = marks(phase);
  for (std::size_t k = 0; k < phase.items.size(); ++k) {
    if (!set || !set->contains(k)) return k;
  }
  return std::nullopt;
}

// `chosen` is keyed by variant, so two groups with the same variant share one entry. The id is
// therefore looked up among the members, and a group without that id has no chosen phase.
std::optional<std::size_t> Flight::chosen_phase(const std::vector<Phase>& phases, const Group& group) const {
  if (group.empty()) return std::nullopt;
  if (group.size() == 1) return group.front();
  const std::size_t first = group.front();
  if (first >= phases.size() || !phases[first].variant) return std::nullopt;
  const auto entry = chosen.find(*phases[first].variant);
  if (entry == chosen.end()) return std::nullopt;
  for (const std::size_t member : group) {
    if (member < phases.size() && phases[member].id == entry->second) return member;
  }
  return std::nullopt;
}

bool Flight::is_unchosen(const std::vector<Phase>& phases, std::size_t phase) const {
  const auto group = group_containing(phases, phase);
  if (!group || group->second.size() < 2) return false;
  const auto stands = chosen_phase(phases, group->second);
  return stands && *stands != phase;
}

bool Flight::has_progress(const std::vector<Phase>& phases) const {
  return std::any_of(phases.begin(), phases.end(), [&](const Phase& p) { return checked_count(p) > 0; });
}

// A single phase with 3 of 5 lines ticked and an undecided pair of 8 and 6 lines give checked 3
// and total 11.
Counts Flight::counts(const std::vector<Phase>& phases) const {
  Counts counts;
  for (const Group& group : phase_groups(phases)) {
    if (const auto c = chosen_phase(phases, group)) {
      counts.total += phases[*c].items.size();
      counts.checked += checked_count(phases[*c]);
    } else {
      // Until the user picks an alternative, the shortest one is what is left to do.
      std::size_t fewest = phases[group.front()].items.size();
      for (const std::size_t member : group) fewest = std::min(fewest, phases[member].items.size());
      counts.total += fewest;
    }
  }
  return counts;
}

// Gives a phase index, not a group position. An undecided group counts as not done and is
// represented by its first member.
std::optional<std::size_t> Flight::current_group(const std::vector<Phase>& phases) const {
  for (const Group& group : phase_groups(phases)) {
    const auto c = chosen_phase(phases, group);
    if (!c) return group.front();
    if (!is_complete(phases[*c])) return c;
  }
  return std::nullopt;
}

// ---- Changes to a flight ----------------------------------------------------

namespace {

// The phase's marks, re-signed and emptied when they were made on other lines.
Marks& fresh_marks(Flight& flight, const Phase& phase) {
  const std::string sig = phase_sig(phase);
  // try_emplace leaves an existing entry alone, so its old signature is still there to compare.
  Marks& marks = flight.phases.try_emplace(phase.id, Marks{sig, {}}).first->second;
  if (marks.sig != sig) {
    marks.sig = sig;
    marks.checked.clear();
  }
  return marks;
}

}  // namespace

void Flight::toggle(const std::vector<Phase>& phases, std::size_t phase, std::uint64_t item) {
  if (phase >= phases.size()) return;
  const Phase& p = phases[phase];
  const auto* before = marks(p);
  const bool was_checked = before && before->contains(item);
  Marks& m = fresh_marks(*this, p);
  if (was_checked)
    m.checked.erase(item);
  else
    m.checked.insert(item);
  // An empty entry is removed so that save can recognise a flight without ticks; `m` is invalid
  // once it is gone.
  if (m.checked.empty()) this->phases.erase(p.id);
  sync_choice(phases, phase);
}

void Flight::set_phase(const std::vector<Phase>& phases, std::size_t phase, bool check_all) {
  if (phase >= phases.size()) return;
  const Phase& p = phases[phase];
  Marks& m = fresh_marks(*this, p);
  m.checked.clear();
  if (check_all) {
    for (std::size_t k = 0; k < p.items.size(); ++k) m.checked.insert(k);
  }
  if (m.checked.empty()) this->phases.erase(p.id);
  sync_choice(phases, phase);
}

void Flight::sync_choice(const std::vector<Phase>& phases, std::size_t phase) {
  if (phase >= phases.size()) return;
  const Phase& p = phases[phase];
  if (!p.variant) return;
  // A change that leaves any tick makes this phase the choice, even when another alternative stood
  // for the group until now.
  if (checked_count(p) > 0) {
    chosen[*p.variant] = p.id;
    return;
  }
  const auto entry = chosen.find(*p.variant);
  if (entry == chosen.end() || entry->second != p.id) return;
  // The chosen alternative lost its last tick: hand the choice to another
  // member that still has ticks, or forget it.
  const auto group = group_containing(phases, phase);
  if (group) {
    for (const std::size_t member : group->second) {
      if (member == phase) continue;
      if (checked_count(phases[member]) > 0) {
        entry->second = phases[member].id;
        return;
      }
    }
  }
  chosen.erase(entry);
}

// ---- The store ----------------------------------------------------------------

const Flight& ChecklistProgress::flight(std::string_view key) const {
  static const Flight empty;
  const auto it = flights.find(std::string(key));
  return it == flights.end() ? empty : it->second;
}

// A flight created here stays in the map until save removes it, if it has no marks by then.
Flight& ChecklistProgress::flight_mut(std::string_view key) { return flights[std::string(key)]; }

void ChecklistProgress::remove_flight(std::string_view key) { flights.erase(std::string(key)); }

}  // namespace checklists::progress
