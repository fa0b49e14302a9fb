#pragma once
// The NEW badge of unread articles: white text on the caller's colour, made
// dark enough for white text first.
#include "ui/style/container.h"

namespace style {

// The colour darkened until white text on it is readable, at alpha c.a·x.
ui::ContainerStyleFn new_badge(ui::Color c, float x);

}  // namespace style
