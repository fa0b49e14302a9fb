#include "about/release_notes.h"

#include "catalog/parse.h"

namespace about {

json::Result<std::vector<catalog::Release>> parse_releases(std::string_view text) {
  return catalog::parse_release_notes(text);
}

const std::vector<catalog::Release>& release_notes() {
  // Built once and never freed: every view of the notes card reads it.
  static const auto* notes = [] {
    auto parsed = parse_releases(catalog::release_notes_bytes());
    return new std::vector<catalog::Release>(parsed ? std::move(*parsed) : std::vector<catalog::Release>{});
  }();
  return *notes;
}

}  // namespace about
