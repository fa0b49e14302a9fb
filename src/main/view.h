#pragma once
// The whole window built from the state after every update: the main window
// (title strip, rail, page, overlays and notices under the resize frame) or
// the compact checklist window.
#include "main/app.h"
#include "ui/widget/element.h"

ui::Element<Message> window_view(const App& app);
