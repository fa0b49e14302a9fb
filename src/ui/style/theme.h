#pragma once
// A small theme: the application's styles capture their own colours and
// ignore it, but every widget has a default look derived from it.
#include "ui/core/color.h"

namespace ui {

struct Palette {
  Color background;
  Color text;
  Color primary;
  Color success;
  Color danger;
  Color weak;  // borders, rails and other quiet parts
};

struct Theme {
  Palette palette;
  bool dark = false;

  static const Theme& light();
  static const Theme& dark_theme();
};

}  // namespace ui
