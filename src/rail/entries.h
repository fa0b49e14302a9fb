#pragma once
// The rail's entries: the pages it lists, their icons and their badges.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "main/app.h"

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

// The count shown on an entry's badge; 0 shows none.
std::size_t badge_count(const App& app, Page page);

// Compact when asked for or when the window is narrower than 1000.
bool is_compact(const App& app);

// Where the selection highlight stands, in entries from the top: sliding
// over 250 ms from where it was when the page changed.
std::optional<float> highlight_position(const App& app);

}  // namespace rail
