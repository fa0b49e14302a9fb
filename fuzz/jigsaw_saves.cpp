// jigsaws.json as any bytes. Saves that read are written in a form that reads
// back as the same saves, that form is written again byte for byte, and it is
// compact (no line breaks).
#include <nlohmann/json.hpp>
#include <string>

#include "check.h"
#include "jigsaw/saves.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  const auto saves = jigsaw::Saves::deserialize(text);
  if (!saves) return 0;
  const std::string written = saves->serialize();
  fuzz::require(written.find('\n') == std::string::npos, "the written saves are not compact: " + written, text);
  const auto again = jigsaw::Saves::deserialize(written);
  fuzz::require(again.has_value(), "written saves do not read back: " + written, text);
  fuzz::require(*again == *saves, "saves changed through the file: " + written, text);
  fuzz::require(again->serialize() == written, "saves changed on their second way through the file", text);
  return 0;
}
