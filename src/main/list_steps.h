#pragma once
// Small list operations other modules share. Each keeps the order of its
// source and its duplicates, and never fails.
#include <string>
#include <string_view>
#include <vector>

namespace list_steps {

// Removes, in place, every entry for which `gone(entry)` holds; the others
// keep their order.
template <class T, class Pred>
void remove_where(std::vector<T>& list, Pred gone) {
  std::erase_if(list, gone);
}

}  // namespace list_steps

namespace text {

// Steps through `text` one character (one UTF-8 sequence; an invalid byte on
// its own) at a time: false at the end.
bool next_char_string(std::string_view& text, std::string& out);

// Every character of `text` as a string of its own.
std::vector<std::string> char_strings(std::string_view text);

}  // namespace text
