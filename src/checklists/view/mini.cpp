// The compact window's view: the shown phase with its ring, the bar of every
// phase group, compact rows and the footer's main action.

#include "checklists/view/parts.h"
#include "checklists/view/profile.h"
#include "checklists/view/views.h"
#include "widgets/buttons.h"
#include "widgets/icons.h"
#include "widgets/layout_helpers.h"
#include "widgets/rule_and_sheen.h"
#include "widgets/screen_buttons.h"
#include "widgets/text.h"

namespace checklists {

namespace {

using view::El;
const ui::Length fill = ui::Length::fill();

// Draws one item as a button that toggles it by its index in the phase. A ticked row fades to 45%,
// except under the cursor, where it keeps its full colours so that the highlight can be read.
El mini_item_row(const Phase& phase, const Flight& flight, std::size_t item, bool highlighted, ui::Color base_accent,
                 const Palette& base) {
  const auto* marks = flight.marks(phase);
  // A phase may have no marks at all; the null pointer then counts as nothing ticked.
  const bool checked = marks && marks->contains(item);
  const float fade = checked && !highlighted ? 0.45f : 1.f;
  const Palette p = base.faded(fade);
  // The accent is not part of the palette, so it needs the same fade applied separately, or ticked
  // rows would keep a bright box and expectation.
  const ui::Color accent = base_accent.scale_alpha(fade);
  const Item& it = phase.items[item];
  auto content = ui::row({view::check_box(checked, highlighted, accent, p, view::text_alpha(base), 18, 5, 12),
                          widgets::kit_text(it.subject, widgets::jost(), 12.5f, p[4]),
                          ui::canvas_widget(widgets::DottedRule(p[5].scale_alpha(0.6f))).width(fill).height(1),
                          widgets::kit_text(it.expectation, widgets::jost(ui::Weight::Regular), 12,
                                            Palette::readable(p, accent).with_alpha(accent.a))})
                     .spacing(8)
                     .align_y(ui::Vertical::Center)
                     .width(fill)
                     .height(fill);
  // scroll_offsets is given only the cursor and the content height and cannot measure rows. If
  // this height of 40 or the list's spacing of 2 changes, check its numbers as well.
  return ui::button(content)
      .width(fill)
      .height(40)
      .padding({8, 10})
      .on_press(Message(msg::ToggleItem{item}))
      // The lit face goes to the highlighted row, the one Space ticks, rather than to
      // ticked rows: those are told apart by their faded colours already.
      .style(style::mini_item_button(accent, p[7], highlighted));
}

// Without a message the chevron keeps its place but is drawn in the weaker colour and does not
// react to a press. The colour is chosen before the message is moved into the button.
El mini_chevron(const Palette& p, std::string_view path, std::optional<Message> message) {
  auto b = ui::button(ui::container(widgets::icon(path, 14, message ? p[4] : p[5])).width(fill).height(fill).center())
               .width(34)
               .height(32)
               .padding(0)
               .style(view::outlined(p));
  b.on_press_maybe(std::move(message));
  return b;
}

El mini_action_button(std::string_view label, const Palette& p, Message message) {
  return view::filled_button(label, 12.5f, {8, 12}, p, std::move(message), true);
}

}  // namespace

// Gives nothing when no checklist is open, when the open one shows its overview, when the key is
// not in the catalog or when the phase index is past the end. An overview has no phase to show
// here, so focus_current must run before the compact window opens.
std::optional<ui::Element<Message>> mini_view(const Checklists& state, const std::vector<product::Product>& products,
                                              Palette p) {
  if (!state.open_key || !state.phase) return std::nullopt;
  const auto found = find_checklist(products, *state.open_key);
  if (!found) return std::nullopt;
  const auto& phases = phases_of(*found->checklist);
  const std::size_t shown = *state.phase;
  if (shown >= phases.size()) return std::nullopt;
  const Phase& phase = phases[shown];
  const Flight& flight = state.progress.flight(*state.open_key);
  const ui::Color accent = Palette::accent(p, found->product->color).scale_alpha(p[4].a);
  const auto groups = progress::phase_groups(phases);
  // Positions in the header and the bar count groups, not phases, so alternatives share one
  // number. If phases 3 and 4 are alternatives in the fourth group, both read "Phase 4".
  const auto own = progress::group_of(groups, shown);
  const std::size_t current_group = own ? own->first : 0;
  const std::size_t total = phase.items.size(), checked = flight.checked_count(phase);
  const bool complete = flight.is_complete(phase);
  // Both directions step by group, so the chevrons pass over the alternatives of the shown phase.
  // An empty result marks an end of the flight and later disables the chevron on that side.
  const auto previous = neighbour_phase(state, *found->checklist, shown, -1);
  const auto next = neighbour_phase(state, *found->checklist, shown, +1);

  // The divisor is at least 1, so a phase without items leaves the ring empty instead of dividing
  // by zero.
  auto ring = ui::canvas_widget(
                  ProgressRing(accent, p[5].scale_alpha(0.22f),
                               static_cast<float>(checked) / static_cast<float>(std::max<std::size_t>(total, 1)), 4))
                  .width(44)
                  .height(44);
  auto ring_text =
      ui::container(widgets::kit_text(view::fmt("{}/{}", checked, total), widgets::courier_bold(), 10, p[4]))
          .width(44)
          .height(44)
          .center();
  // With 5 of 8 items ticked the ring reads "5/8" and the status "3 left". The subtraction is
  // unsigned, so it relies on checked_count not exceeding the number of items.
  const std::string status = complete ? "complete" : view::fmt("{} left", total - checked);
  auto header =
      ui::row(
          {ui::stack({ring, ring_text}),
           ui::column({widgets::kit_text(phase.name, widgets::jost(), 15, p[4]),
                       widgets::plain_text(
                           view::fmt("Phase {} of {} \u00B7 {}", current_group + 1, groups.size(), status), 11, p[5])})
               .spacing(2)
               .width(fill)})
          .spacing(12)
          .align_y(ui::Vertical::Center)
          .padding({12, 14, 8, 14})
          .width(fill);

  auto group_bar = ui::row().spacing(3).padding({0, 14, 10, 14}).width(fill);
  // Each segment follows the chosen phase of its group, which need not be the one on screen.
  // Completion is tested before position, so a finished current group gets the full accent; an
  // unfinished one gets 55% of it and the remaining groups stay grey.
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const auto chosen = flight.chosen_phase(phases, groups[g]);
    ui::Color c = p[5].scale_alpha(0.28f);
    if (chosen && flight.is_complete(phases[*chosen]))
      c = accent;
    else if (g == current_group)
      c = accent.scale_alpha(0.55f);
    group_bar.push(view::bar(c, 4, 2));
  }

  auto rows = ui::column().spacing(2).padding({0, 10, 0, 0}).width(fill);
  // No row is highlighted once the phase is complete, even though the cursor still holds a
  // position. All its rows are then faded.
  for (std::size_t i = 0; i < total; ++i)
    rows.push(mini_item_row(phase, flight, i, !complete && state.cursor == i, accent, p));
  // Scrolling to the cursor finds this list by its id, so the string must stay the same as the one
  // named beside scroll_offsets.
  auto list = ui::container(ui::scrollable(rows)
                                .id("checklist-mini")
                                .width(fill)
                                .height(fill)
                                .vertical_scrollbar({10, 3, 10, std::nullopt})
                                .style(style::scrollbar(p[5], 1)))
                  .padding({0, 2, 6, 6})
                  .width(fill)
                  .height(fill);

  ui::AnyElement centre;
  // The main button follows the shown phase: it ticks the cursor's item while some are left, then
  // becomes the way to the next group, with the same message as the right chevron. At the last
  // group a label takes its place.
  if (!complete)
    centre = mini_action_button("Check", p, Message(msg::CheckCursor{}));
  else if (next)
    centre = mini_action_button("Next phase \u2192", p, Message(msg::NextPhase{}));
  else
    centre =
        ui::container(widgets::kit_text("\u2713 FLIGHT COMPLETE", widgets::jost(), 12, p[11])).width(fill).center();
  std::optional<Message> back, forward;
  if (previous) back = Message(msg::PreviousPhase{});
  if (next) forward = Message(msg::NextPhase{});
  ui::ContainerStyle foot;
  foot.background = p[2];
  foot.border = {p[6], 1, 0};
  auto footer =
      ui::container(ui::row({mini_chevron(p, view::kChevronLeft, std::move(back)), ui::container(centre).width(fill),
                             mini_chevron(p, view::kChevronRight, std::move(forward))})
                        .spacing(6)
                        .align_y(ui::Vertical::Center)
                        .width(fill))
          .padding({8, 10})
          .width(fill)
          .style(foot);
  // Only the list fills the height, so the header, the bar and the footer stay in view while the
  // rows scroll between them.
  return ui::Element<Message>(ui::column({header, group_bar, list, footer}).width(fill).height(fill));
}

ui::Element<Message> compact_button(const Palette& p) {
  const std::string_view phone = R"(<rect x="7" y="3" width="10" height="18" rx="2"/><path d="M10 7h4"/>)";
  auto content = ui::row({widgets::icon(phone, 15, p[5]), widgets::plain_text("Compact window", 12, p[5]),
                          widgets::kit_text("PIN", widgets::jost(), 12, p[8])})
                     .spacing(8)
                     .align_y(ui::Vertical::Center);
  // The colour is copied out so that the style function holds its own value and no reference to
  // the palette, which may be gone by the time the button is drawn.
  const ui::Color hover = p[7];
  return ui::button(content)
      .padding({8, 6})
      .on_press(Message(msg::Compact{}))
      .style([=](const ui::Theme&, ui::ButtonStatus st) {
        ui::ButtonStyle s;
        if (st == ui::ButtonStatus::Hovered) s.background = hover;
        s.border = {ui::Color::transparent(), 0, 8};
        return s;
      });
}

}  // namespace checklists
