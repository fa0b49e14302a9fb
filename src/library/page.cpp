// The library page: updates, what changed since the last visit, the sign-in
// invitation, the installed add-ons and the owned ones not installed.
#include <algorithm>
#include <cmath>

#include "library/view.h"
#include "transfer/sims.h"
#include "widgets/button_styles.h"
#include "widgets/buttons.h"
#include "widgets/chips.h"
#include "widgets/layout_helpers.h"
#include "widgets/text.h"

namespace library {

namespace {

using ui::Length;

// A missing key becomes an empty string, so the request is still sent. News shares its branch with
// the default, and a kind without a case of its own opens the news page.
AppRequest visit_request(const VisitNote& note) {
  switch (note.kind) {
    case VisitKind::Product:
      return request::OpenProduct{note.key.value_or(std::string{})};
    case VisitKind::Articles:
      return request::OpenArticlesPage{};
    case VisitKind::App:
      return request::CompanionApp{note.key.value_or(std::string{})};
    case VisitKind::News:
    default:
      return request::OpenNewsPage{};
  }
}

Element header(std::string_view title, std::size_t count, const Palette& palette) {
  return ui::row({widgets::section_title(title, palette), widgets::count_badge(count, palette)})
      .spacing(10)
      .align_y(ui::Vertical::Center);
}

Element visit_strip(const LibraryState& state, const Palette& palette) {
  const auto& items = state.since_last_visit;
  // An element of no size lets page_view push the strip without checking for news first.
  if (items.empty()) return ui::space().width(0).height(0);
  ui::Row row({widgets::kit_text("SINCE YOUR LAST VISIT", widgets::jost(), 11, palette[8])});
  row.spacing(10).align_y(ui::Vertical::Center);
  // Shows three entries at most, with a dot before the second and third. Seven entries give three
  // links and "+ 4 more".
  for (std::size_t i = 0; i < std::min<std::size_t>(3, items.size()); ++i) {
    if (i > 0) row.push(widgets::plain_text("\u00B7", 16, palette[5]));
    row.push(ui::button(widgets::plain_text(items[i].text, 12, palette[4]))
                 .on_press(Message(msg::App{visit_request(items[i])}))
                 .padding(0)
                 .style(style::text_button()));
  }
  if (items.size() > 3)
    row.push(widgets::plain_text("+ " + std::to_string(items.size() - 3) + " more", 12, palette[5]));
  return ui::container(row).width(Length::fill()).padding({9, 14}).style(notice_strip_style(palette));
}

Element sign_in_card(const Palette& palette) {
  auto texts = ui::column({widgets::kit_text("Sign in to see everything you own", widgets::jost(), 16, palette[4]),
                           widgets::plain_text("Install and update the add-ons you bought on Quillmoor, in one click.",
                                               12, palette[5])})
                   .spacing(4)
                   .width(Length::fill());
  // The texts fill the free width, which puts the button at the right edge.
  auto row =
      ui::row({texts, widgets::primary_button<Message>("Sign in", palette, msg::App{request::OpenAccount{}}).any()})
          .align_y(ui::Vertical::Center);
  return ui::column(
      {ui::container(row).width(Length::fill()).padding({16, 18}).style(panel_style(palette)), ui::space().height(8)});
}

}  // namespace

// Gives two to five columns. A width of 1000 gives floor(1014 / 244) = 4, and the third column
// comes in at 718. The negated test also turns a NaN width into 2, before the value reaches the
// integer cast.
std::size_t grid_columns(float width) {
  const float n = std::floor((width + 14) / 244);
  if (!(n >= 2)) return 2;
  return static_cast<std::size_t>(std::min(n, 5.0f));
}

// Puts the sections together from top to bottom. What is shown depends on owned_known: while it is
// false the sign-in card appears, and "Update all" and the owned section are left out, because
// both need the owned list.
Element page_view(const LibraryState& state, const Palette& palette, Simulator sim, float width) {
  const std::size_t columns = grid_columns(width);
  const auto installed = state.installed_list(sim);
  ui::Column page;
  page.spacing(10).width(Length::fill());

  // Holds references, not copies, so the products must stay in place while the cards are built.
  std::vector<std::reference_wrapper<const product::Product>> updates;
  for (const product::Product& p : installed)
    if (state.can_update(sim, p)) updates.push_back(p);
  if (!updates.empty()) {
    ui::Row head({header("UPDATES", updates.size(), palette).any()});
    head.spacing(10).align_y(ui::Vertical::Center).width(Length::fill());
    // The badge counts the updates found, but the button needs two that are also owned. Three
    // updates with one owned show three cards and no "Update all".
    const auto owned_updates = std::count_if(updates.begin(), updates.end(),
                                             [&](const product::Product& p) { return state.owned.contains(p.slug); });
    if (state.owned_known && owned_updates >= 2) {
      head.push(ui::space().width(Length::fill()));
      head.push(widgets::secondary_button<Message>("Update all", palette, Message(msg::UpdateAll{})).any());
    }
    page.push(head);
    for (const product::Product& p : updates) page.push(update_card(state, p, sim, palette).any());
  }

  page.push(visit_strip(state, palette).any());
  if (!state.owned_known) page.push(sign_in_card(palette).any());

  // This header stays even with nothing installed, with a count of 0, unlike the updates and owned
  // sections, which vanish when empty.
  page.push(header("INSTALLED ON " + std::string(sims::short_name(sim)), installed.size(), palette).any());
  page.push(widgets::grid(entry_cards(installed, state, sim, palette), columns));

  if (state.owned_known) {
    ProductList owned;
    // Goes through the whole product list, not the installed one, since what is wanted here is by
    // definition missing from that.
    for (const product::Product& p : state.products)
      if (owned_not_installed(state, sim, p)) owned.push_back(p);
    if (!owned.empty()) {
      page.push(ui::space().height(8));
      page.push(header("OWNED, NOT INSTALLED", owned.size(), palette).any());
      page.push(widgets::grid(compat_cards(owned, state, sim, palette), columns));
    }
  }
  return page;
}

}  // namespace library
