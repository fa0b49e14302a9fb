#pragma once
// The whole window built from the state after every update: the main window
// (title strip, rail, page, overlays and notices under the resize frame) or
// the compact checklist window.
#include <optional>

#include "main/app.h"
#include "ui/widget/element.h"

ui::Element<Message> window_view(const App& app);

// One layer at most over the page: the About panel, else the first overlay
// the current page has (on News a library dialog thus hides the news viewer).
std::optional<ui::Element<Message>> page_overlay(const App& app, const Palette& palette, float p);
