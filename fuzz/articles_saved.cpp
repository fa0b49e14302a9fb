// articles.json as any bytes. A reading state that reads is written in a
// form that reads back as the same state, and that form is written again
// byte for byte; the written text keeps the file's layout.
#include <cstddef>
#include <cstdint>
#include <string>

#include "articles/saved.h"
#include "check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  const auto saved = articles::Saved::from_json(text);
  if (!saved) return 0;
  const std::string written = saved->to_json();
  fuzz::require(fuzz::valid_utf8(written), "the written state is not UTF-8", text);
  fuzz::require(written.rfind("{\n  \"seen\": ", 0) == 0 && written.back() == '}',
                "the written state does not start with \"seen\" or ends after its brace: " + written, text);
  const auto again = articles::Saved::from_json(written);
  fuzz::require(again.has_value(), "the written state does not read back: " + written, text);
  fuzz::require(*again == *saved, "the state changed through the file", text);
  fuzz::require(again->to_json() == written, "the state was written differently the second time", text);
  for (const auto& [slug, p] : saved->progress)
    fuzz::require(p.serialize().find("\"done\": ") != std::string::npos, "a progress entry without done", text);
  return 0;
}
