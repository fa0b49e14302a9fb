#pragma once
// The message field's content and the edits that reach it: enough of a
// multi-line editor for the form's rules (which edits add text, which only
// move). The toolkit's editor widget produces these actions.
#include <cstddef>
#include <optional>
#include <string>
#include <variant>

namespace contact {

struct Type {
  std::string text;  // one character as typed
};
struct Paste {
  std::string text;
};
struct Enter {};
struct Backspace {};
struct Delete {};
// Cursor moves and selections: byte offsets, kept on character boundaries.
struct MoveTo {
  std::size_t cursor = 0;
};
struct Select {
  std::size_t anchor = 0;
  std::size_t cursor = 0;
};
using EditorAction = std::variant<Type, Paste, Enter, Backspace, Delete, MoveTo, Select>;

struct Editor {
  std::string text;
  std::size_t cursor = 0;
  std::optional<std::size_t> anchor;  // the other end of a selection

  static Editor with_text(std::string text);
  void apply(const EditorAction& action);
  void clear() { *this = {}; }
};

// Whether the action changes the text, and whether it adds to it.
bool edits(const EditorAction& action);
bool adds_text(const EditorAction& action);

}  // namespace contact
