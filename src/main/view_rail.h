#pragma once
// The side rail as the window shows it: its record read off the App.
#include "main/app.h"
#include "rail/model.h"
#include "ui/widget/element.h"

// The Catalog icon's clock: the step of the last cycle step and its instant;
// it keeps turning while the window is in the background.
ui::ImageCycle catalog_cycle(const App& app);
rail::Model rail_model(const App& app);
ui::Element<Message> rail_view(const App& app);
