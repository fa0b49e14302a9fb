#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "ui/core/color.h"
#include "ui/style/theme.h"

namespace ui {

enum class SvgStatus : std::uint8_t { Idle, Hovered };

// The tint replaces the picture's colour and keeps its coverage; transparency
// comes from the widget's opacity.
struct SvgStyle {
  std::optional<Color> color;
};

using SvgStyleFn = std::function<SvgStyle(const Theme&, SvgStatus)>;

}  // namespace ui
