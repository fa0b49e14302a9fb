#pragma once
#include "main/app.h"

// Where the user stands in every checklist, for the views outside the
// checklists screen, and the back label of a checklist opened from a product
// page. Runs at start, after the catalog changes and after every checklists
// message.
void refresh_checklist_cache(App& app);
