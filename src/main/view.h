#pragma once
// The window's whole view: title strip, side rail, the current page,
// overlays and notices.
#include "main/app.h"
#include "ui/widget/element.h"

ui::Element<Message> window_view(const App& app);
