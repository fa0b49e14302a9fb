#pragma once
// The ticks the user puts on checklist lines, kept per checklist until a new
// flight starts. Phases that share a step and a variant and follow each other
// are alternatives: the user flies one of them, and the first tick in one
// makes it the chosen one. Ticks are stored with a signature of the phase's
// lines, so that a changed document never shows old ticks on other lines.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "checklists/doc.h"

namespace checklists::progress {

// Phase indices of one group, ascending; never empty.
using Group = std::vector<std::size_t>;

// The ticks of one phase.
struct Marks {
  std::string sig;                  // `phase_sig` of the phase when the ticks were made
  std::set<std::uint64_t> checked;  // item indices; may hold indices past the last item

  friend bool operator==(const Marks&, const Marks&) = default;
};

struct Counts {
  std::size_t checked = 0;
  std::size_t total = 0;

  friend bool operator==(const Counts&, const Counts&) = default;
};

// The progress of one checklist.
struct Flight {
  std::unordered_map<std::string, Marks> phases;        // by phase id
  std::unordered_map<std::string, std::string> chosen;  // variant -> id of the chosen phase

  // ---- Queries ----

  // The ticks of the phase when they were made on its current lines.
  const std::set<std::uint64_t>* marks(const Phase& phase) const;
  // Ticks of the phase that fall on one of its lines.
  std::size_t checked_count(const Phase& phase) const;
  bool is_complete(const Phase& phase) const;
  // The first line without a tick; none when every line has one or there is none.
  std::optional<std::size_t> first_unchecked(const Phase& phase) const;
  // The phase that stands for the group, or none while nobody chose among alternatives.
  std::optional<std::size_t> chosen_phase(const std::vector<Phase>& phases, const Group& group) const;
  // An alternative that another member of its group stands for.
  bool is_unchosen(const std::vector<Phase>& phases, std::size_t phase) const;
  // Any tick on any phase, chosen or not.
  bool has_progress(const std::vector<Phase>& phases) const;
  Counts counts(const std::vector<Phase>& phases) const;
  // The phase that stands for the first group not yet done; none when the flight is complete.
  std::optional<std::size_t> current_group(const std::vector<Phase>& phases) const;

  // ---- Changes (a phase index past the end does nothing) ----

  void toggle(const std::vector<Phase>& phases, std::size_t phase, std::uint64_t item);
  void set_phase(const std::vector<Phase>& phases, std::size_t phase, bool check_all);
  // Keeps `chosen` in step with the ticks after a change to the phase (in range).
  void sync_choice(const std::vector<Phase>& phases, std::size_t phase);

  friend bool operator==(const Flight&, const Flight&) = default;
};

// Every checklist's progress.
struct ChecklistProgress {
  std::unordered_map<std::string, Flight> flights;  // by checklist key
  bool persist = false;                             // read from and written to checklists.json

  // The flight of the key, or an empty one that nobody writes.
  const Flight& flight(std::string_view key) const;
  // The flight of the key, created empty when there is none.
  Flight& flight_mut(std::string_view key);
  // Forgets every tick and choice of the checklist; does not save.
  void remove_flight(std::string_view key);
};

// ---- Groups and signatures: pure functions of the document ----

std::vector<Group> phase_groups(const std::vector<Phase>& phases);
// The first group holding the phase, with its position.
std::optional<std::pair<std::size_t, const Group*>> group_of(const std::vector<Group>& groups, std::size_t phase);
std::optional<std::pair<std::size_t, Group>> group_containing(const std::vector<Phase>& phases, std::size_t phase);
// 64-bit FNV-1a over every item's texts, each followed by 0x1F; 16 lower-case hex digits.
std::string phase_sig(const Phase& phase);

}  // namespace checklists::progress

namespace checklists {
using progress::ChecklistProgress;
using progress::Flight;
using progress::Marks;
}  // namespace checklists
