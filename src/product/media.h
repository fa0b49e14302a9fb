#pragma once
// The product's pictures and checklists, looked up in the media cache. Only
// files already there count; nothing is downloaded.
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/records.h"
#include "product/sources.h"

namespace product {

struct Checklist;

// The media-cache file of an address when it exists as a regular file.
std::optional<std::filesystem::path> cached_file(const Sources& sources, std::string_view url);

std::vector<std::filesystem::path> cached_hero_paths(const Sources& sources, const std::vector<std::string>& heroes);

// (thumbnail, full) pairs; the thumbnail stands in for an uncached full picture.
std::vector<std::pair<std::filesystem::path, std::filesystem::path>> cached_gallery(
    const Sources& sources, const std::vector<catalog::RawShot>& gallery);

std::vector<Checklist> loaded_checklists(const Sources& sources, const std::vector<catalog::ChecklistRef>& refs);

}  // namespace product
