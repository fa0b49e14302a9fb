#pragma once
// The last pass over a drawn site: whole metres, every point inside the
// extent, taxiway lines split to the site's count, and the checks every
// document must pass.
#include <string>
#include <vector>

#include "author.h"

namespace author {

void finish(Site& site);

// Problems that would make the document wrong, as sentences; empty when none.
std::vector<std::string> check(const Site& site, const std::vector<std::uint16_t>& heights);

}  // namespace author
