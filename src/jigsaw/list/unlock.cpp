/*
 * Decides which levels are open from the number of solved boxes one level down, and words the
 * requirement for the player. Both lock_state and unlock_hint start from rule_for and count the
 * boxes of the lower level in the given list; the overloads without a list use the current one
 * from boxes(). Whether a box is solved comes from the caller through is_solved.
 */
#include "jigsaw/list/unlock.h"

#include <algorithm>
#include <limits>

namespace jigsaw::list {

namespace {

struct Rule {
  JigsawLevel below;
  std::size_t required;
};

// Larger than any list, so the min in lock_state turns it into the count of the level below.
constexpr std::size_t all_of_them = std::numeric_limits<std::size_t>::max();

std::optional<Rule> rule_for(JigsawLevel level) {
  switch (level) {
    case JigsawLevel::Medium:
      return Rule{JigsawLevel::Easy, all_of_them};
    case JigsawLevel::Hard:
      return Rule{JigsawLevel::Medium, 2};
    case JigsawLevel::Expert:
      return Rule{JigsawLevel::Hard, 2};
    case JigsawLevel::Extreme:
      return Rule{JigsawLevel::Expert, 1};
    default:
      return std::nullopt;
  }
}

}  // namespace

std::vector<std::size_t> level_indices(Boxes list, JigsawLevel level) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].level == level) out.push_back(i);
  return out;
}

std::vector<std::size_t> level_indices(JigsawLevel level) { return level_indices(boxes(), level); }

std::optional<BoxLock> lock_state(Boxes list, JigsawLevel level, const IsSolved& is_solved) {
  const auto rule = rule_for(level);
  if (!rule) return std::nullopt;
  const auto below = level_indices(list, rule->below);
  const std::size_t needed = std::min(rule->required, below.size());
  const auto solved = static_cast<std::size_t>(std::count_if(below.begin(), below.end(), is_solved));
  // With 4 medium boxes and 1 solved, hard needs min(2, 4) = 2 and stays locked; without medium
  // boxes it needs 0 and opens.
  if (solved >= needed) return std::nullopt;
  return BoxLock{solved, needed, rule->below};
}

std::optional<BoxLock> lock_state(JigsawLevel level, const IsSolved& is_solved) {
  return lock_state(boxes(), level, is_solved);
}

std::string unlock_hint(Boxes list, JigsawLevel level) {
  const auto rule = rule_for(level);
  if (!rule) return {};
  const std::string below(level_name(rule->below));
  const std::size_t count = level_indices(list, rule->below).size();
  if (rule->required >= count) return "Solve the " + std::to_string(count) + " " + below + " jigsaws";
  if (rule->required == 1) return "Solve one " + below + " jigsaw";
  return "Solve " + std::to_string(rule->required) + " " + below + " jigsaws";
}

std::string unlock_hint(JigsawLevel level) { return unlock_hint(boxes(), level); }

}  // namespace jigsaw::list
