#pragma once
// The side rail at the window's left edge: the pages' entries with the
// sliding selection, the downloads summary, Account, Settings, About and the
// collapse chevron. Wide (220) with labels, or compact (64) with icons only.
#include "rail/model.h"
#include "ui/widget/element.h"

namespace rail {

ui::Element<Event> view(const Model& model);

}  // namespace rail
