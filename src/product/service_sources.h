#pragma once
// The sources of a normal run: the media cache and the feed cache of the
// service host. Checklist documents are read by the reader the caller gives
// (the checklists module's), none when it gives none.
#include "product/sources.h"

namespace product {

Sources service_sources(std::function<std::optional<LoadedChecklist>(std::string_view text)> read_checklist = {});

}  // namespace product
