#pragma once
#include <functional>
#include <optional>

#include "ui/style/background.h"
#include "ui/style/theme.h"

namespace ui {

struct ContainerStyle {
  std::optional<Color> text_color;  // inherited by texts inside when set
  Background background;            // clipped to the rounded corners
  Border border;
  Shadow shadow;
  bool snap = true;  // align edges to the pixel grid
};

using ContainerStyleFn = std::function<ContainerStyle(const Theme&)>;

namespace style {
ContainerStyle transparent(const Theme&);
ContainerStyle rounded_box(const Theme&);
}  // namespace style

}  // namespace ui
