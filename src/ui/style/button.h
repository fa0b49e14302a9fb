#pragma once
#include <cstdint>
#include <functional>

#include "ui/style/background.h"
#include "ui/style/theme.h"

namespace ui {

// A button without a press message is Disabled: drawn, never hovered or
// pressed, sends nothing.
enum class ButtonStatus : std::uint8_t { Active, Hovered, Pressed, Disabled };

struct ButtonStyle {
  Background background;
  Color text_color = Color::black();
  Border border;
  Shadow shadow;
  bool snap = true;
};

using ButtonStyleFn = std::function<ButtonStyle(const Theme&, ButtonStatus)>;

namespace style {
ButtonStyle default_button(const Theme&, ButtonStatus);
// No background, black text: the bare look.
ButtonStyle bare_button(const Theme&, ButtonStatus);
}  // namespace style

}  // namespace ui
