// The catalog document and the release notes, read straight from text, and
// the version numbers inside them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "catalog/parse.h"
#include "catalog/version.h"
#include "check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  auto doc = catalog::parse(text);
  fuzz::require(doc || !doc.error.empty(), "a failed read without an error text", text);
  auto notes = catalog::parse_release_notes(text);
  fuzz::require(notes || !notes.error.empty(), "a failed read without an error text", text);

  // Versions come from any text and always print in a form that reads back.
  auto round_trip = [&](std::string_view v) {
    const catalog::Version version = catalog::Version::parse(v);
    fuzz::require(catalog::Version::parse(version.to_string()) == version, "a version changed through its text", v);
  };
  round_trip(text);
  if (doc) {
    for (const auto& product : doc->products)
      for (const auto& build : product.builds)
        if (build.version) round_trip(*build.version);
  }
  if (notes) {
    for (const auto& release : *notes) round_trip(release.version);
  }
  return 0;
}
