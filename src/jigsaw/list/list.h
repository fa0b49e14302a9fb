#pragma once
// The process-wide list of puzzle boxes: the built-in boxes at start, later
// a list read from the service's "jigsaws" feed.
//
// A stored list is never changed or freed, so a reader copies the current
// list's reference under the read lock and then reads the boxes without any
// lock, for as long as it likes: a box index anywhere in the game is a
// position in the list as it was read. Only the user-interface thread stores
// a new list; background workers read.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "jigsaw/list/box.h"

namespace jigsaw::list {

using Boxes = std::span<const JigsawBox>;

// The 13 boxes the program ships with (3 easy, 4 medium, 4 hard, 2 expert).
Boxes builtin();

// The current list; never empty.
Boxes boxes();

// Makes `list` the current list; an empty list is refused (false) and the
// current one stays.
bool store(std::vector<JigsawBox> list);

// The boxes of a "jigsaws" feed body: the valid entries of its "jigsaws"
// array in document order (invalid entries are skipped). None when the body
// is not JSON, its top level is not an object with a "jigsaws" array, or no
// entry is valid, so a broken or empty feed never empties the list.
std::optional<std::vector<JigsawBox>> parse(std::string_view body);

// Stores the list of the cached copy of the feed, when there is one that
// parses; true when it did.
bool store_cached();

}  // namespace jigsaw::list
