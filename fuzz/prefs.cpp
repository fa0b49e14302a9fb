// prefs.json as any bytes. Settings that read are written in a form that
// reads back as the same settings, and that form is again written the same.
#include "main/prefs.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  const auto prefs = Prefs::read_map(text);
  if (!prefs) return 0;
  const std::string written = prefs->to_json();
  const auto again = Prefs::read_map(written);
  fuzz::require(again.has_value(), "written settings do not read back: " + written, text);
  fuzz::require(again->to_json() == written, "settings changed on their second way through the file", text);
  // Only a number too large for a float (read as infinite, written as the
  // default) may change on the way.
  const bool finite = std::isfinite(prefs->width) && std::isfinite(prefs->height) && std::isfinite(prefs->sfx_volume) &&
                      std::isfinite(prefs->zoom);
  fuzz::require(!finite || *again == *prefs, "settings changed through the file", text);
  return 0;
}
