/*
 * Turns a checklist's phases and its flight record into one snapshot for the views; the checklist
 * overload only fetches the phases and hands them to the other.
 */
#include "checklists/summary.h"

namespace checklists {

ChecklistSummary summary(const std::vector<Phase>& phases, const Flight& flight) {
  const auto groups = progress::phase_groups(phases);
  ChecklistSummary s;
  s.group_count = groups.size();
  const auto counts = flight.counts(phases);
  s.checked = counts.checked;
  s.total = counts.total;
  s.started = flight.has_progress(phases);
  const auto current = flight.current_group(phases);
  if (!current) {
    s.group_index = s.group_count;
    s.complete = true;
    return s;
  }
  // The current group arrives as a phase index, and alternatives share a group, so it has to be
  // mapped back to a group position.
  const auto found = progress::group_of(groups, *current);
  s.group_index = found ? found->first : s.group_count;
  if (*current < phases.size()) s.phase_name = phases[*current].name;
  return s;
}

ChecklistSummary summary(const product::Checklist& checklist, const Flight& flight) {
  return summary(phases_of(checklist), flight);
}

}  // namespace checklists
