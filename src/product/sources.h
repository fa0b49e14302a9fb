#pragma once
// Where the product conversion finds what it does not read from the catalog
// record: files of the media cache, checklist documents and the cached feed.
// Each is a plain function so that the media cache, the checklist reader and
// the feed cache plug in from their own modules; an empty function finds
// nothing.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace checklists {
struct ChecklistDoc;  // an interactive checklist document, owned by the checklists module
}

namespace product {

// A checklist document read from text, with the number of its phases.
struct LoadedChecklist {
  std::shared_ptr<const checklists::ChecklistDoc> doc;
  std::size_t phases = 0;
};

struct Sources {
  // The media-cache file of an address, or none when the address is foreign
  // or unsafe. Computes the path only; the conversion tests that it exists.
  std::function<std::optional<std::filesystem::path>(std::string_view url)> path_for_url;
  // Parses a checklist document; none when it does not parse.
  std::function<std::optional<LoadedChecklist>(std::string_view text)> read_checklist;
  // Gives up a media-cache file that does not read as what it stands for, so
  // that it is fetched again; the reason is for standard error.
  std::function<void(const std::filesystem::path& file, std::string_view why)> discard;
  // The cached copy of a feed by its cache name ("catalog"), or none.
  std::function<std::optional<std::string>(std::string_view name)> read_cache;
  // Scheme and host put in front of description links that begin with "/".
  std::string site_origin;
};

}  // namespace product
