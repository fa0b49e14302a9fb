/*
 * Rebuilds the library's checklist summaries from the products and the saved progress, then
 * derives the back label again. Both are replaced outright, so a checklist or product that left
 * the catalog leaves nothing behind.
 */
#include "main/checklist_cache.h"

#include "checklists/screen.h"
#include "library/state.h"

void refresh_checklist_cache(App& app) {
  std::map<std::string, checklists::ChecklistSummary> summaries;
  for (const auto& product : app.library->products)
    for (const auto& list : product.checklists)
      summaries.insert_or_assign(list.key, checklists::summary(list, app.checklists->progress.flight(list.key)));
  app.library->checklist_summaries = std::move(summaries);
  app.checklists->back_label.reset();
  if (app.checklist_return)
    if (const product::Product* p = app.library->product(app.checklist_return->product))
      app.checklists->back_label = p->name;
}
