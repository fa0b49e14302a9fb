#pragma once
// The Checklists page's parts in the window: the index under the page header,
// the open checklist in place of the whole page, and the compact window's body.
#include <optional>

#include "main/app.h"
#include "ui/widget/element.h"

ui::Element<Message> checklists_index(const App& app, const Palette& palette);
ui::Element<Message> checklists_subtitle(const App& app, const Palette& palette);
std::optional<ui::Element<Message>> checklist_page(const App& app, const Palette& palette);
std::optional<ui::Element<Message>> checklists_mini(const App& app);
