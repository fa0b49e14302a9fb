// news.json as any bytes. Marks that read are written in a form that reads
// back as the same marks, and that form is written again byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "news/read_marks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  const auto saved = news::read_saved(text);
  if (!saved) return 0;
  const std::string written = news::saved_text(*saved);
  fuzz::require(fuzz::valid_utf8(written) && !written.ends_with('\n'), "the written marks are not a clean file", text);
  const auto again = news::read_saved(written);
  fuzz::require(again.has_value(), "written marks do not read back: " + written, text);
  fuzz::require(*again == *saved, "marks changed through the file: " + written, text);
  fuzz::require(news::saved_text(*again) == written, "the marks are written differently the second time", text);
  return 0;
}
