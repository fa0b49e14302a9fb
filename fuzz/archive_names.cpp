// Raw entry names of an archive (any bytes, UTF-8 or code page 437) to the
// relative path they stand for. A name that passes gives parts that are each
// a valid Windows file name, none of them "." or "..", and those parts joined
// with "/" read back as the same parts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "transfer/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw = fuzz::text_of(data, size);
  const auto parts = transfer::archive::safe_parts(raw);
  if (!parts) return 0;
  fuzz::require(!parts->empty(), "a safe name without parts", raw);
  std::string joined;
  for (const auto& part : *parts) {
    fuzz::require(fuzz::valid_utf8(part), "a part that is not UTF-8", raw);
    fuzz::require(part != "." && part != "..", "a part that moves", raw);
    fuzz::require(transfer::archive::valid_windows_name(part), "a part Windows refuses", raw);
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  fuzz::require(transfer::archive::safe_parts(joined) == parts, "parts changed when read again", raw);
  return 0;
}
