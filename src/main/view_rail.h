#pragma once
// The side rail as the window shows it: its record read off the App.
#include "main/app.h"
#include "rail/model.h"
#include "ui/widget/element.h"

rail::Model rail_model(const App& app);
ui::Element<Message> rail_view(const App& app);
