#pragma once
// The rail's entries: the pages it lists, their icons and their badges.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "rail/page.h"

namespace rail {

inline constexpr float wide_width = 220;
inline constexpr float compact_width = 64;
inline constexpr float entry_height = 44;
inline constexpr float entry_spacing = 2;

// Library, Catalog, Checklists, Workshop, News, Articles, Games (only once
// unlocked), Contact.
std::vector<Page> navigation(bool games_unlocked);

// The icon body of a page's entry (the Catalog's is the animated silhouette,
// drawn apart; this is its fallback).
std::string_view icon_body(Page page);

}  // namespace rail
