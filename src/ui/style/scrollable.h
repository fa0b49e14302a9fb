#pragma once
#include <cstdint>
#include <functional>

#include "ui/style/background.h"
#include "ui/style/container.h"
#include "ui/style/theme.h"

namespace ui {

struct ScrollableStatus {
  enum class Kind : std::uint8_t { Active, Hovered, Dragged };
  Kind kind = Kind::Active;
  bool vertical = false;    // Hovered/Dragged: the vertical bar is the one
  bool horizontal = false;  // Hovered/Dragged: the horizontal bar is the one
  friend bool operator==(const ScrollableStatus&, const ScrollableStatus&) = default;
};

struct Scroller {
  Background background = Color::transparent();
  Border border;
};

struct Rail {
  Background background;  // none draws no rail
  Border border;
  Scroller scroller;
};

struct ScrollableStyle {
  ContainerStyle container;
  Rail vertical_rail;
  Rail horizontal_rail;
  Background gap;  // the corner where both bars meet
};

using ScrollableStyleFn = std::function<ScrollableStyle(const Theme&, ScrollableStatus)>;

namespace style {
ScrollableStyle default_scrollable(const Theme&, ScrollableStatus);
}

}  // namespace ui
