// The phase view: one phase's lines for the keyboard, its alternatives and
// the side panel with the ring, the phase strip and the way on.

#include "checklists/view/parts.h"
#include "checklists/view/profile.h"
#include "checklists/view/views.h"
#include "widgets/buttons.h"
#include "widgets/icons.h"
#include "widgets/layout_helpers.h"
#include "widgets/rule_and_sheen.h"
#include "widgets/screen_buttons.h"
#include "widgets/scroll_styles.h"
#include "widgets/text.h"

namespace checklists::view {

namespace {

const ui::Length fill = ui::Length::fill();

// Builds one pressable line of the list. `index` is the item's position in the phase; it selects
// the item here and travels in the toggle message, so it must be below the item count.
El item_row(const Phase& phase, std::size_t index, bool checked, bool cursor, ui::Color base_accent,
            const Palette& base) {
  // Only ticked rows away from the cursor fade. A ticked row under the cursor keeps full strength,
  // so the line being worked on stays legible.
  const float fade = checked && !cursor ? 0.5f : 1.f;
  const Palette p = base.faded(fade);
  const ui::Color accent = base_accent.scale_alpha(fade);
  const Item& item = phase.items[index];
  // The dotted rule takes the width left between the two texts, which pushes the expectation to
  // the right edge. Its colour is adjusted for readability first and then given the accent's
  // alpha, so it fades with the row.
  auto line = ui::row({widgets::kit_text(widgets::upper(item.subject), widgets::jost(), 14, p[4]),
                       ui::canvas_widget(widgets::DottedRule(p[5].scale_alpha(0.6f))).width(fill).height(1),
                       widgets::kit_text(widgets::upper(item.expectation), widgets::jost(), 13.5f,
                                         Palette::readable(p, accent).with_alpha(accent.a))})
                  .spacing(10)
                  .align_y(ui::Vertical::Center)
                  .width(fill);
  // Without a clue the subject line alone stands beside the box; both sit
  // in the middle of the row's height.
  auto text = ui::column({line}).spacing(4).width(fill);
  // An empty clue adds no child, which also avoids the column's spacing below the line.
  if (!item.clue.empty()) text.push(widgets::plain_text(item.clue, 12, p[5]));
  // The box gets the faded row palette but the alpha of the unfaded one. On a fully visible page a
  // ticked row's accent is scaled by 0.5 while its box is still filled at alpha 1.
  auto content = ui::row({check_box(checked, cursor, accent, p, text_alpha(base), 22, 6, 14), text})
                     .spacing(14)
                     .align_y(ui::Vertical::Center)
                     .width(fill)
                     .height(fill);
  return ui::button(content)
      .width(fill)
      .height(64)
      .padding({10, 14})
      .on_press(Message(msg::ToggleItem{index}))
      // The lit face goes to the cursor row, the one Space ticks, rather than to
      // ticked rows: those are told apart by their faded colours already.
      .style(style::item_button(accent, p[7], cursor));
}

// One button for each phase of the group. The group holds indices into `phases`, and the same
// index goes into the message, so pressing a button selects that very phase.
El alternatives(const std::vector<Phase>& phases, const progress::Group& group, std::size_t shown, ui::Color accent,
                const Palette& p) {
  auto row = ui::row({widgets::plain_text("Pick the one you fly:", 12, p[5])}).spacing(8).align_y(ui::Vertical::Center);
  for (const std::size_t member : group) {
    const bool is_shown = member == shown;
    const std::string label = view::fmt("{} \u00B7 {}", phase_label(phases, member), phases[member].name);
    row.push(ui::button(widgets::plain_text(label, 12, is_shown ? p[4] : p[5]))
                 .padding({5, 12})
                 .on_press(Message(msg::SelectPhase{member}))
                 .style(style::checklist_card_button(accent, p[6], p[7], is_shown)));
  }
  return row;
}

// Builds the panel from top to bottom out of the flight's current marks. `shown` indexes the
// phases without a check, so the caller must pass a valid one.
El side_panel(const Checklists& state, const Open& open, const Palette& p, std::size_t shown) {
  const auto& phases = phases_of(open.checklist);
  const Phase& phase = phases[shown];
  const std::size_t checked = open.flight.checked_count(phase), total = phase.items.size();
  const bool complete = open.flight.is_complete(phase);

  // The divisor is at least 1, so a phase without items gives a progress of 0 and not 0/0. With 3
  // of 12 items ticked the ring gets 0.25.
  auto ring = ui::canvas_widget(
                  ProgressRing(open.accent, p[5].scale_alpha(0.22f),
                               static_cast<float>(checked) / static_cast<float>(std::max<std::size_t>(total, 1)), 10))
                  .width(150)
                  .height(150);
  auto counts = ui::column({widgets::kit_text(std::to_string(checked), widgets::jost(), 38, p[4]),
                            widgets::kit_text(view::fmt("/ {} checks", total), widgets::courier_bold(), 12, p[5])})
                    .align_x(ui::Horizontal::Center);
  // The counts sit in a box of the ring's own size, which centres them inside it.
  auto column = ui::column({ui::container(ui::stack({ring, ui::container(counts).width(150).height(150).center()}))
                                .width(fill)
                                .center_x()})
                    .spacing(14)
                    .width(fill);
  if (complete)
    column.push(
        ui::container(widgets::kit_text("\u2713 PHASE COMPLETE", widgets::jost(), 13, p[11])).width(fill).center_x());

  // The strip has one bar per group, not per phase, so alternatives share a single bar.
  const auto groups = progress::phase_groups(phases);
  const auto own = progress::group_of(groups, shown);
  auto strip = ui::row().spacing(5).width(fill);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    // For a group of alternatives the chosen phase decides whether the bar counts as complete;
    // progress in its siblings does not light it.
    const auto chosen = open.flight.chosen_phase(phases, groups[g]);
    ui::Color c = p[5].scale_alpha(0.28f);
    // Completion is tested first, so the group on view turns to the full accent once it is
    // complete and has the 0.55 tint only until then. A group with no chosen phase cannot reach
    // the full accent.
    if (chosen && open.flight.is_complete(phases[*chosen]))
      c = open.accent;
    else if (own && own->first == g)
      c = open.accent.scale_alpha(0.55f);
    strip.push(bar(c, 5, 3));
  }
  column.push(strip);

  // Both directions ask the same helper, with +1 here and -1 below. An empty result means there is
  // nowhere to go that way, and the button is replaced or disabled accordingly.
  const auto next = neighbour_phase(state, open.checklist, shown, +1);
  if (next) {
    column.push(ui::column({filled_button("NEXT PHASE \u2192", 13, {9, 16}, p, Message(msg::NextPhase{}), true),
                            widgets::plain_text(phases[*next].name, 11.5f, p[5])})
                    .spacing(5)
                    .width(fill));
  } else {
    column.push(widgets::plain_text("Last phase of the flight", 12, p[5]));
  }
  // Left empty when there is no earlier phase: the pill is then drawn dimmed and cannot be
  // pressed, so the row keeps its layout.
  std::optional<Message> previous;
  if (neighbour_phase(state, open.checklist, shown, -1)) previous = Message(msg::PreviousPhase{});
  column.push(
      ui::row({pill("\u2039 Previous", p, std::move(previous)), pill("Phases", p, Message(msg::Back{}))}).spacing(8));
  // Only the label depends on completion; the message is the same either way.
  column.push(pill(complete ? "Uncheck all" : "Check all", p, Message(msg::ToggleAll{})));
  column.push(widgets::plain_text("Space check \u00B7 \u2191 \u2193 move \u00B7 N next phase", 11, p[5]));
  column.push(compact_button(p));

  ui::ContainerStyle box;
  box.background = p[1];
  box.border = {p[6], 1, 10};
  return ui::container(column).width(270).padding(16).style(box);
}

}  // namespace

// Puts the header over a body that holds the item list and the side panel side by side. Like the
// panel, it relies on `shown` being a valid phase index.
El phase_view(const Checklists& state, const Open& open, const Palette& p, std::size_t shown) {
  const auto& phases = phases_of(open.checklist);
  const Phase& phase = phases[shown];
  // Position and total are counted in groups, so two alternatives show the same number: either one
  // in the third of eight groups reads "PHASE 03 OF 08". If no group holds the phase, the number
  // falls back to 1.
  const auto groups = progress::phase_groups(phases);
  const auto own = progress::group_of(groups, shown);
  const ui::Color readable = Palette::readable(p, open.product.color).scale_alpha(p[4].a);

  auto title = ui::column({widgets::kit_text(view::fmt("PHASE {:02} OF {:02}", own ? own->first + 1 : 1, groups.size()),
                                             widgets::jost(), 12, readable),
                           widgets::kit_text(widgets::upper(phase.name), widgets::jost(), 30, p[4])});
  // The banner and the header are given the same height of 124, so the picture ends where the
  // header does.
  auto head = header(hero_banner(open.product, open.checklist, p, 124, p.dark ? 0.5f : 0.4f),
                     back_button(open.checklist.title, p), title, 124, 8);

  // The marks may be null, which is read as nothing ticked yet.
  const auto* marks = open.flight.marks(phase);
  auto rows = ui::column().spacing(2).padding({0, 12, 20, 0}).width(fill);
  for (std::size_t i = 0; i < phase.items.size(); ++i) {
    const bool checked = marks && marks->contains(i);
    // The cursor is compared with the item's position in this phase, so at most one row is lit.
    rows.push(item_row(phase, i, checked, state.cursor == i, open.accent, p));
  }
  // The list fills the remaining height and scrolls inside it, while the header and the panel stay
  // in place.
  auto list = ui::scrollable(rows)
                  .id("checklist-items")
                  .width(fill)
                  .height(fill)
                  .vertical_scrollbar({10, 0, 10, std::nullopt})
                  .style(style::flat_scrollbar(p[5].scale_alpha(0.35f)));

  auto body = ui::column().spacing(14).padding({6, 28, 20, 28}).width(fill).height(fill);
  // A group of one offers no choice, so the row of alternatives is left out.
  if (own && own->second->size() > 1) body.push(alternatives(phases, *own->second, shown, open.accent, p));
  body.push(ui::row({list, side_panel(state, open, p, shown)}).spacing(26).width(fill).height(fill));
  return ui::column({head, body}).max_width(1400).width(fill).height(fill);
}

}  // namespace checklists::view
