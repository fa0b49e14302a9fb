/*
 * Parses lines by shrinking a view from the front, so err_lines only repeats next_err_line until
 * the text is used up.
 */
#include "setup/result_file.h"

namespace setup {

bool next_err_line(std::string_view& text, std::optional<std::string>& err) {
  if (text.empty()) return false;
  auto nl = text.find('\n');
  std::string_view line = text.substr(0, nl);
  // An emptied view makes the next call return false. An empty line between two breaks still
  // counts.
  text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
  if (nl != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.starts_with("err "))
    err = std::string(line.substr(4));
  else
    err.reset();
  return true;
}

std::vector<std::optional<std::string>> err_lines(std::string_view text) {
  std::vector<std::optional<std::string>> out;
  std::optional<std::string> err;
  while (next_err_line(text, err)) out.push_back(err);
  return out;
}

}  // namespace setup
