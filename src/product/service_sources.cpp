/*
 * Fills each member of Sources, mostly with thin wrappers over the media cache and the feed cache.
 */
#include "product/service_sources.h"

#include "api/cache.h"
#include "media/document.h"
#include "media/paths.h"
#include "rich/parse.h"

namespace product {

Sources service_sources(std::function<std::optional<LoadedChecklist>(std::string_view text)> read_checklist) {
  Sources sources;
  sources.path_for_url = [](std::string_view url) { return media::path_for_url(url); };
  // An empty reader stays empty here, and loaded_checklists tests for that and returns no lists.
  sources.read_checklist = std::move(read_checklist);
  sources.discard = [](const std::filesystem::path& file, std::string_view why) { media::discard(file, why); };
  sources.read_cache = [](std::string_view name) { return api::read_cache(name); };
  sources.site_origin = std::string(rich::default_site_origin());
  return sources;
}

}  // namespace product
