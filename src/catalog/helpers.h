#pragma once
// Small pure helpers between the catalog records and the screens.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/records.h"
#include "ui/core/color.h"

namespace catalog {

// "0 B", "1.5 KB", "10 KB", ... up to TB, one decimal below 10.
std::string format_size(std::uint64_t bytes);

// A colour from "#" and six hexadecimal digits; never fails (bad pairs give 0).
ui::Color parse_hex_color(std::string_view text);

// The short label beside a resource link: the file type of the maker's own
// files, else the host of the page.
std::string resource_link_label(const Resource& resource);

// The file name of a checklist address: before any "?", after the last "/",
// without its ".json" endings. May be empty.
std::string checklist_file_key(std::string_view url);

// The media addresses of a catalog in the order they are fetched: the first
// batch holds, product by product, the cover, the first hero and the
// checklists' documents and pictures; the later one every other hero, then
// every gallery thumbnail, then every full gallery picture.
struct MediaBatches {
  std::vector<std::string> first;
  std::vector<std::string> later;
};
// Appends each reference's `url` and then its `hero` when present.
void extend_checklist_urls(std::vector<std::string>& urls, const std::vector<ChecklistRef>& refs);
MediaBatches media_batches(const Doc& doc);

}  // namespace catalog
