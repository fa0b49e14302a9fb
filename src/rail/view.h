#pragma once
// The side rail at the window's left edge: the pages' entries with the
// sliding selection, the downloads summary, Account, Settings, About and the
// collapse chevron. Wide (220) with labels, or compact (64) with icons only.
#include <vector>

#include "main/app.h"
#include "rail/downloads.h"
#include "ui/widget/element.h"

namespace rail {

ui::Element<Message> view(const App& app);
// The same with the download rows given (the library's queue, mapped).
ui::Element<Message> view(const App& app, const std::vector<DownloadRow>& rows);

// What a Downloads row sends: the Library page with the row's simulator.
Message open_downloads(Simulator sim);

}  // namespace rail
