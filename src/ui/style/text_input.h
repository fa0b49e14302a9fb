#pragma once
#include <cstdint>
#include <functional>

#include "ui/style/background.h"
#include "ui/style/theme.h"

namespace ui {

struct TextInputStatus {
  enum class Kind : std::uint8_t { Active, Hovered, Focused, Disabled };
  Kind kind = Kind::Active;
  bool is_hovered = false;  // Focused: whether the pointer is over it too
  friend bool operator==(const TextInputStatus&, const TextInputStatus&) = default;
};

struct TextInputStyle {
  Background background;
  Border border;
  Color icon;
  Color placeholder;
  Color value;
  Color selection;
};

// The multi-line editor looks like the text input without the icon.
struct TextEditorStyle {
  Background background;
  Border border;
  Color placeholder;
  Color value;
  Color selection;
};

using TextInputStyleFn = std::function<TextInputStyle(const Theme&, TextInputStatus)>;
using TextEditorStyleFn = std::function<TextEditorStyle(const Theme&, TextInputStatus)>;

namespace style {
TextInputStyle default_text_input(const Theme&, TextInputStatus);
TextEditorStyle default_text_editor(const Theme&, TextInputStatus);
}  // namespace style

}  // namespace ui
