// The arm of the rail's Downloads rows.
#include "main/arms.h"

// The row's simulator becomes the selected one without a save (the user
// followed a download, not chose a simulator), then the Library page opens.
Task handle(App& app, msg::OpenDownloads m) {
  (void)app.update(msg::SelectSimulator{m.sim});
  return app.update(msg::Navigate{Page::Library});
}
