/*
 * Applies editing actions to UTF-8 text. The cursor and the selection's anchor are byte offsets
 * that must lie on character boundaries, so moves and selections are clamped and deletions step
 * over whole characters. Typing, pasting and Enter share one insertion, which first removes the
 * selection.
 */
#include "contact/editor.h"

#include <algorithm>

namespace contact {

namespace {

// UTF-8 continuation bytes have the top bits 10; other bytes start a character, and the end of the
// text counts as a boundary.
bool boundary(const std::string& s, std::size_t i) {
  return i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
}
// Moves back to the start of the character: in "é", two bytes long, offset 1 becomes 0.
std::size_t clamp_to_char(const std::string& s, std::size_t i) {
  i = std::min(i, s.size());
  while (i > 0 && !boundary(s, i)) --i;
  return i;
}
std::size_t prev_char(const std::string& s, std::size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && !boundary(s, i)) --i;
  return i;
}
std::size_t next_char(const std::string& s, std::size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && !boundary(s, i)) ++i;
  return i;
}

}  // namespace

Editor Editor::with_text(std::string text) {
  Editor e;
  e.text = std::move(text);
  e.cursor = e.text.size();
  return e;
}

void Editor::apply(const EditorAction& action) {
  // Returns whether text was removed, so that Backspace and Delete don't take a further character.
  // An anchor equal to the cursor is an empty selection and is just dropped.
  auto erase_selection = [&] {
    if (!anchor || *anchor == cursor) {
      anchor.reset();
      return false;
    }
    const std::size_t a = std::min(*anchor, cursor), b = std::max(*anchor, cursor);
    text.erase(a, b - a);
    cursor = a;
    anchor.reset();
    return true;
  };
  auto insert = [&](const std::string& s) {
    erase_selection();
    text.insert(cursor, s);
    cursor += s.size();
  };
  std::visit(
      [&](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, Type> || std::is_same_v<A, Paste>) {
          insert(a.text);
        } else if constexpr (std::is_same_v<A, Enter>) {
          insert("\n");
        } else if constexpr (std::is_same_v<A, Backspace>) {
          if (!erase_selection() && cursor > 0) {
            // Measured before erasing, because the cursor has to move back by the same number of
            // bytes.
            const std::size_t p = prev_char(text, cursor);
            text.erase(p, cursor - p);
            cursor = p;
          }
        } else if constexpr (std::is_same_v<A, Delete>) {
          if (!erase_selection() && cursor < text.size()) text.erase(cursor, next_char(text, cursor) - cursor);
        } else if constexpr (std::is_same_v<A, MoveTo>) {
          cursor = clamp_to_char(text, a.cursor);
          anchor.reset();
        } else {
          anchor = clamp_to_char(text, a.anchor);
          cursor = clamp_to_char(text, a.cursor);
        }
      },
      action);
}

bool edits(const EditorAction& a) { return !std::holds_alternative<MoveTo>(a) && !std::holds_alternative<Select>(a); }

bool adds_text(const EditorAction& a) {
  return std::holds_alternative<Type>(a) || std::holds_alternative<Paste>(a) || std::holds_alternative<Enter>(a);
}

}  // namespace contact
