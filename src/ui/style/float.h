#pragma once
#include <functional>

#include "ui/style/background.h"
#include "ui/style/theme.h"

namespace ui {

// The drop shadow of a floating layer: drawn, when its alpha is above zero,
// as the shadow of an unfilled borderless rectangle inset by 1 px.
struct FloatStyle {
  Shadow shadow;
  Radius shadow_border_radius;
};

using FloatStyleFn = std::function<FloatStyle(const Theme&)>;

}  // namespace ui
