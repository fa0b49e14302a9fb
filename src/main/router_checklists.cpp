/*
 * Builds the checklist views from the App's state and wraps their messages as msg::Checklists.
 * checklist_page returns nothing on other pages or when the module has no page to show, and
 * page_view then tries its next candidate.
 */
#include "main/router_checklists.h"

#include "checklists/view/views.h"
#include "library/state.h"
#include "main/router.h"

namespace {
ui::Element<Message> wrapped(const ui::Element<checklists::Message>& e) {
  return e.map([](checklists::Message m) -> Message { return msg::Checklists{std::move(m)}; });
}
}  // namespace

ui::Element<Message> checklists_index(const App& app, const Palette& palette) {
  return wrapped(checklists::index_view(app.checklists, app.library, palette, content_width(app)));
}

ui::Element<Message> checklists_subtitle(const App& app, const Palette& palette) {
  return wrapped(checklists::subtitle_view(app.checklists, palette));
}

std::optional<ui::Element<Message>> checklist_page(const App& app, const Palette& palette) {
  if (app.page != Page::Checklists) return std::nullopt;
  auto page = checklists::page_view(app.checklists, app.library->products, palette, content_width(app));
  if (!page) return std::nullopt;
  return wrapped(*page);
}

// Takes app.palette as it is, so the compact window's body does not follow the fade that page_view
// applies.
std::optional<ui::Element<Message>> checklists_mini(const App& app) {
  auto mini = checklists::mini_view(app.checklists, app.library->products, app.palette);
  if (!mini) return std::nullopt;
  return wrapped(*mini);
}
