#pragma once
// The picture addresses of a cached catalog, in the two waves the media
// prefetch downloads them.
#include <string>
#include <string_view>
#include <vector>

#include "catalog/helpers.h"  // extend_checklist_urls
#include "catalog/records.h"

namespace catalog {

struct MediaWaves {
  std::vector<std::string> first;   // covers, first heroes, checklist pictures
  std::vector<std::string> second;  // other heroes, then gallery thumbnails, then full pictures
  friend bool operator==(const MediaWaves&, const MediaWaves&) = default;
};

// Both waves of a catalog body, in document order, duplicates kept; two empty
// lists when the body does not parse.
MediaWaves media_urls(std::string_view body);

}  // namespace catalog
