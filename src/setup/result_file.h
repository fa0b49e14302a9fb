#pragma once
// The result file of the elevated setup run: "go", then one line per request,
// "ok" or "err " and the failure text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

// One entry per line (without "\n" or "\r\n"; a last line without "\n" counts,
// nothing after the last "\n" is no line): the text after a leading "err ",
// or nothing for any other line.
std::vector<std::optional<std::string>> err_lines(std::string_view text);

// Steps through the lines of `text` one at a time; false at the end.
bool next_err_line(std::string_view& text, std::optional<std::string>& err);

}  // namespace setup
