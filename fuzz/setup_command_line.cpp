// The words after the setup mode's result file, as any bytes split at NUL
// characters. The result is "go" and then exactly one line per request the
// words make ("install" and two words, "uninstall" and one, anything else
// alone; a request short of words ends the walk), each "ok" or "err " and a
// text on a single line.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "main/setup_mode.h"

namespace {

std::size_t requests_in(const std::vector<std::string>& words) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < words.size(); ++count) {
    const std::size_t takes = words[i] == "install" ? 3 : words[i] == "uninstall" ? 2 : 1;
    if (i + takes > words.size()) return count + 1;
    i += takes;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::text_of(data, size);
  std::vector<std::string> words;
  if (!input.empty()) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= input.size(); ++i) {
      if (i == input.size() || input[i] == '\0') {
        words.emplace_back(input.substr(start, i - start));
        start = i + 1;
      }
    }
  }
  std::ostringstream result;
  setup_mode::run(result, words);
  const std::string out = result.str();
  fuzz::require(out.starts_with("go\n") && out.back() == '\n', "a result file that does not start with go", input);
  std::size_t lines = 0;
  for (std::size_t start = 3; start < out.size(); ++lines) {
    const std::size_t end = out.find('\n', start);
    const std::string_view line(out.data() + start, end - start);
    fuzz::require(line == "ok" || line.starts_with("err "), "a result line that is neither ok nor err", input);
    fuzz::require(line.find('\r') == std::string_view::npos, "a carriage return in a result line", input);
    start = end + 1;
  }
  fuzz::require(lines == requests_in(words), "not one result line per request", input);
  return 0;
}
