#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "ui/core/color.h"
#include "ui/style/theme.h"

namespace ui {

struct TogglerStatus {
  enum class Kind : std::uint8_t { Active, Hovered, Disabled };
  Kind kind = Kind::Active;
  bool is_toggled = false;
  friend bool operator==(const TogglerStatus&, const TogglerStatus&) = default;
};

struct TogglerStyle {
  Color background;  // the track
  float background_border_width = 0;
  Color background_border_color = Color::transparent();
  Color foreground;  // the knob
  float foreground_border_width = 0;
  Color foreground_border_color = Color::transparent();
  std::optional<Color> text_color;     // the label's; inherited when absent
  std::optional<float> border_radius;  // none: fully round ends
  float padding_ratio = 0.15f;         // knob inset as a fraction of the track height
};

using TogglerStyleFn = std::function<TogglerStyle(const Theme&, TogglerStatus)>;

namespace style {
TogglerStyle default_toggler(const Theme&, TogglerStatus);
}

}  // namespace ui
