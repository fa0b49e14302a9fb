#pragma once
// Levels open one after another: a level opens once enough boxes of the
// level below are solved (easy is always open).
//
//   level    counts boxes of   required
//   medium   easy              all of them
//   hard     medium            2
//   expert   hard              2
//   extreme  expert            1
//
// A level below with fewer boxes than required asks for all of them, and one
// without any boxes leaves the level open.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "jigsaw/list/list.h"

namespace jigsaw::list {

// The answer for a locked level: `solved` of the `needed` boxes of `level`
// (the level below) are solved.
struct BoxLock {
  std::size_t solved = 0;
  std::size_t needed = 0;
  JigsawLevel level = JigsawLevel::Easy;
  friend bool operator==(const BoxLock&, const BoxLock&) = default;
};

// Whether the box at an index of the list is solved.
using IsSolved = std::function<bool(std::size_t)>;

// The indices of the boxes of a level, in list order.
std::vector<std::size_t> level_indices(Boxes list, JigsawLevel level);
std::vector<std::size_t> level_indices(JigsawLevel level);

// None when the level is open.
std::optional<BoxLock> lock_state(Boxes list, JigsawLevel level, const IsSolved& is_solved);
std::optional<BoxLock> lock_state(JigsawLevel level, const IsSolved& is_solved);

// The requirement shown on a locked box, for instance "Solve the 3 easy
// jigsaws" or "Solve 2 medium jigsaws"; empty for easy. It does not depend
// on how many boxes are solved.
std::string unlock_hint(Boxes list, JigsawLevel level);
std::string unlock_hint(JigsawLevel level);

}  // namespace jigsaw::list
