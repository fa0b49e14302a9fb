// An add-on's manifest.json as any bytes: the package version it gives
// prints in a form that reads back the same, and leading byte-order marks
// do not change it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "catalog/version.h"
#include "check.h"
#include "transfer/scan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  const auto version = sims::manifest_version(text);
  if (version) {
    fuzz::require(catalog::Version::parse(version->to_string()) == *version, "a version changed through its text",
                  text);
  }
  const std::string marked = "\xEF\xBB\xBF" + std::string(text);
  fuzz::require(sims::manifest_version(marked) == version, "a byte-order mark changed the version", text);
  return 0;
}
