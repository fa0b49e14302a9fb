#pragma once
#include <cstdint>
#include <functional>

#include "ui/style/background.h"
#include "ui/style/theme.h"

namespace ui {

enum class PickListStatus : std::uint8_t { Active, Hovered, Opened };

struct PickListStyle {
  Color text_color;
  Color placeholder_color;
  Color handle_color;  // the arrow
  Background background;
  Border border;
};

// The drop-down menu of a pick list, drawn over every other widget.
struct MenuStyle {
  Background background;
  Border border;
  Color text_color;
  Color selected_text_color;       // the entry under the pointer
  Background selected_background;  // the entry under the pointer
  Shadow shadow;
};

using PickListStyleFn = std::function<PickListStyle(const Theme&, PickListStatus)>;
using MenuStyleFn = std::function<MenuStyle(const Theme&)>;

namespace style {
PickListStyle default_pick_list(const Theme&, PickListStatus);
MenuStyle default_menu(const Theme&);
}  // namespace style

}  // namespace ui
