#pragma once
// The program's own release history, embedded with it: read once per
// process, newest release first.
#include <string_view>
#include <vector>

#include "catalog/records.h"
#include "json/fields.h"

namespace about {

// A strict read of the whole text: an array of releases, then only blanks.
json::Result<std::vector<catalog::Release>> parse_releases(std::string_view text);

// The embedded notes, parsed on first use and kept for the rest of the run;
// empty when they do not read.
const std::vector<catalog::Release>& release_notes();

}  // namespace about
