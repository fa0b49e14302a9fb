// checklists.json as any bytes. Progress that reads is written in a form that
// reads back as the same progress, and that form is written again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "checklists/progress/file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace progress = checklists::progress;
  const std::string_view text = fuzz::text_of(data, size);
  const auto saved = progress::read_saved(text);
  if (!saved) return 0;
  const std::string written = progress::saved_json(saved->flights);
  fuzz::require(fuzz::valid_utf8(written), "the written file is not UTF-8", text);
  const auto again = progress::read_saved(written);
  fuzz::require(again.has_value(), "written progress does not read back: " + written, text);
  fuzz::require(*again == *saved, "progress changed through the file", text);
  fuzz::require(progress::saved_json(again->flights) == written, "progress changed on its second way through the file",
                text);
  return 0;
}
