#pragma once
// Where the user stands in one checklist: the few answers the index card, the
// checklist page and the product page all ask for, computed on demand.
#include <cstddef>
#include <string>

#include "checklists/progress/progress.h"
#include "product/product.h"

namespace checklists {

struct ChecklistSummary {
  std::string phase_name;       // the phase of the current group; empty once complete
  std::size_t group_index = 0;  // of the current group; `group_count` once complete
  std::size_t group_count = 0;
  std::size_t checked = 0;
  std::size_t total = 0;
  bool started = false;   // some phase, chosen or not, has a valid tick
  bool complete = false;  // every group's chosen phase is complete

  friend bool operator==(const ChecklistSummary&, const ChecklistSummary&) = default;
};

ChecklistSummary summary(const std::vector<Phase>& phases, const Flight& flight);
ChecklistSummary summary(const product::Checklist& checklist, const Flight& flight);

}  // namespace checklists
