#pragma once
// The notices stacked at the bottom right of the window body, oldest first.
#include "main/app.h"
#include "ui/widget/element.h"

ui::Element<Message> notices_view(const App& app);
