#pragma once
// One puzzle box of the jigsaw game and its difficulty level, as the
// service's "jigsaws" feed describes them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/fields.h"

namespace jigsaw {

enum class JigsawLevel : std::uint8_t { Easy = 0, Medium = 1, Hard = 2, Expert = 3, Extreme = 4 };

// The feed's spelling of a level ("easy" ... "extreme"), exactly; anything
// else is no level.
std::optional<JigsawLevel> level_from_name(std::string_view name);
// The lower-case name of a level; empty for a byte that is no level.
std::string_view level_name(JigsawLevel level);

inline constexpr std::size_t min_grid = 2;
inline constexpr std::size_t max_grid = 200;

// Made once, never changed. The slug names the box's entries in the saves
// file; empty `image` or `thumb` mean the site's default addresses.
struct JigsawBox {
  std::string slug;
  std::string title;
  std::string image;
  std::string thumb;
  std::size_t cols = 0;  // min_grid .. max_grid
  std::size_t rows = 0;  // min_grid .. max_grid
  std::uint64_t seed = 0;
  JigsawLevel level = JigsawLevel::Easy;

  // One entry of the feed. False only when the text there is not JSON; an
  // entry that is JSON but not a valid box leaves `box` empty: it needs all
  // eight members ("slug", "title", "image", "thumb" strings; "cols" and
  // "rows" plain integers from 2 to 200; "seed" a plain integer up to
  // 2^64 - 1; "level" a level name), in any order, others ignored.
  static bool from_json(json::Reader& r, json::Value entry, std::optional<JigsawBox>& box);

  friend bool operator==(const JigsawBox&, const JigsawBox&) = default;
};

}  // namespace jigsaw
