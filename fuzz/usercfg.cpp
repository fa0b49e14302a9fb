// A simulator's UserCfg.opt as any bytes: the packages folder it names is
// never empty, carries no quote, line break or surrounding white space, and
// a file with Windows line endings says the same as one with line feeds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "transfer/sims.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  const auto value = sims::packages_line(text);
  if (value) {
    fuzz::require(!value->empty(), "an empty packages folder", text);
    fuzz::require(value->find_first_of("\"\n") == std::string::npos, "a packages folder with a quote or line feed",
                  text);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    fuzz::require(!blank(value->front()) && !blank(value->back()), "a packages folder with white space around it",
                  text);
  }
  // Every bare line feed becomes CR LF.
  std::string crlf;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf += '\r';
    crlf += text[i];
  }
  fuzz::require(sims::packages_line(crlf) == value, "line endings changed the packages folder", text);
  return 0;
}
