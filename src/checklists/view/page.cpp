// The checklist page's overview: the banner with the title and the start
// button, the flight profile, one card per phase and the new-flight reset.

#include "catalog/title_font.h"
#include "checklists/summary.h"
#include "checklists/view/parts.h"
#include "checklists/view/profile.h"
#include "checklists/view/views.h"
#include "widgets/buttons.h"
#include "widgets/icons.h"
#include "widgets/layout_helpers.h"
#include "widgets/screen_buttons.h"
#include "widgets/state_styles.h"
#include "widgets/text.h"

namespace checklists {

namespace {

using view::El;
const ui::Length fill = ui::Length::fill();

// Splits the width into 1000 portions: 3 of 8 checks give 0.375, so 375 lit and 625 empty. The
// clamp keeps the subtraction below from going under 0.
El progress_line(float fraction, ui::Color fill_colour, ui::Color track, float height) {
  const auto lit = static_cast<std::uint16_t>(std::clamp(fraction, 0.f, 1.f) * 1000);
  ui::Row fill_row;
  fill_row.width(fill);
  // A side with no portions is left out altogether, so an empty line shows only the track and a
  // full one has no gap at its end.
  if (lit > 0) fill_row.push(view::bar(fill_colour, height, height / 2 + 0.5f).width(ui::Length::fill_portion(lit)));
  if (lit < 1000) fill_row.push(ui::space().width(ui::Length::fill_portion(static_cast<std::uint16_t>(1000 - lit))));
  return ui::stack({view::bar(track, height, height / 2 + 0.5f), fill_row}).width(fill).height(height);
}

// Draws one phase as a button that opens it. The index is the position in the phase list, not the
// group number, and it is also what SelectPhase carries.
El phase_card(const view::Open& open, const Palette& base, std::size_t index, std::optional<std::size_t> current) {
  const auto& phases = phases_of(open.checklist);
  const Phase& phase = phases[index];
  // An alternative that was passed over for another in its group fades to 45% but can still be
  // pressed, so the user can change the choice. The accent comes from outside the palette and is
  // faded separately.
  const float fade = open.flight.is_unchosen(phases, index) ? 0.45f : 1.f;
  const Palette p = base.faded(fade);
  const ui::Color accent = open.accent.scale_alpha(fade);
  const bool complete = open.flight.is_complete(phase);
  const std::size_t checked = open.flight.checked_count(phase), total = phase.items.size();

  // A finished phase swaps its label for a check mark. The mark is white and takes its alpha from
  // the palette, so it fades together with the card.
  ui::AnyElement badge_content;
  if (complete)
    badge_content = widgets::icon(view::kCheckIcon, 16, ui::Color::white().with_alpha(p[4].a));
  else
    badge_content = widgets::kit_text(phase_label(phases, index), widgets::courier_bold(), 12, p[4]);
  auto badge = ui::container(badge_content)
                   .width(34)
                   .height(34)
                   .center()
                   .style(style::phase_row(view::ink(accent), p[2], p[6], complete));

  auto text =
      ui::column({widgets::kit_text(widgets::upper(phase.name), widgets::jost(), 14, p[4])}).spacing(3).width(fill);
  // The hint appears only where the group offers a choice; a phase alone in its group has nothing
  // to pick.
  if (const auto group = progress::group_containing(phases, index); group && group->second.size() > 1)
    text.push(
        widgets::plain_text(view::fmt("One of {} \u00B7 pick the one you fly", group->second.size()), 10.5f, p[5]));
  text.push(widgets::kit_text(view::fmt("{}/{}", checked, total), widgets::courier_bold(), 11, p[5]));
  text.push(progress_line(static_cast<float>(checked) / static_cast<float>(std::max<std::size_t>(total, 1)), accent,
                          p[5].scale_alpha(0.22f), 5));

  auto content = ui::row({badge, text, widgets::icon(view::kChevronRight, 15, p[5])})
                     .spacing(10)
                     .align_y(ui::Vertical::Center)
                     .width(fill);
  // `current` is empty once the flight is complete, and an empty optional equals no index, so no
  // card is marked then.
  const bool is_current = current == index;
  return ui::button(content)
      .width(fill)
      .padding({14, 16})
      .on_press(Message(msg::SelectPhase{index}))
      .style(style::phase_button(p[1], p[6], accent, is_current));
}

// Resetting takes two steps: the first button only asks, which makes this area show the question,
// and the Reset button there sends the confirmation. The state's flag alone decides which of the
// two rows is drawn.
El new_flight_area(const Checklists& state, const ChecklistSummary& summary, const Palette& p) {
  ui::AnyElement row;
  if (state.confirm_new_flight) {
    row = ui::row({widgets::plain_text(
                       view::fmt("Start a new flight? The {} checks of this one will be cleared.", summary.checked),
                       12.5f, p[4]),
                   widgets::danger_button<Message>("Reset", Message(msg::ConfirmNewFlight{})),
                   widgets::secondary_button<Message>("Cancel", p, Message(msg::CancelNewFlight{}))})
              .spacing(10)
              .align_y(ui::Vertical::Center);
  } else {
    // Until something has been ticked the button gets no message, as there is nothing to clear.
    std::optional<Message> ask;
    if (summary.started) ask = Message(msg::AskNewFlight{});
    row = ui::row({widgets::plain_text("Starting a new flight resets every phase.", 12.5f, p[4]),
                   widgets::secondary_button<Message>("New flight", p, std::move(ask))})
              .spacing(14)
              .align_y(ui::Vertical::Center);
  }
  ui::ContainerStyle box;
  box.background = p[2];
  box.border = {p[6], 1, 12};
  return ui::container(row).width(fill).padding({13, 18}).style(box);
}

// Assembles the overview as one scrolling column: the banner with the title, then the profile, the
// phase cards, the reset area and the compact window button. The summary supplies the totals and
// the current group supplies the start button and the marked card.
El overview(const Checklists& state, const view::Open& open, const Palette& p, float width) {
  const auto& phases = phases_of(open.checklist);
  const ChecklistSummary summary = checklists::summary(phases, open.flight);
  const auto current = open.flight.current_group(phases);
  const ui::Color readable = Palette::readable(p, open.product.color).scale_alpha(p[4].a);

  const auto title = open.product.title_text(open.checklist.title);
  auto texts = ui::column({widgets::kit_text("INTERACTIVE CHECKLIST", widgets::jost(), 12, readable),
                           ui::text(title.text).font(title.font).size(46).line_height(1.05f).color(p[4])})
                   .spacing(6)
                   .width(fill);
  // The checklist's own tagline wins; the product's subtitle is the fallback, and with neither the
  // line is left out.
  std::optional<std::string> tagline = open.checklist.tagline ? open.checklist.tagline : open.product.subtitle;
  if (tagline) {
    const auto fonts = catalog::TitleFont::for_key(open.product.title_font);
    texts.push(ui::text(*tagline)
                   .font(ui::Font{fonts.subtitle_family, fonts.subtitle_weight})
                   .size(16)
                   .line_height(1.3f)
                   .color(readable));
  }
  // The count is of groups, so it can be lower than the number of cards below: ten phases of which
  // two are alternatives to each other read as "9 flight phases".
  texts.push(widgets::plain_text(view::fmt("{} flight phases \u00B7 {} checks \u00B7 {} completed", summary.group_count,
                                           summary.total, summary.checked),
                                 12.5f, p[5]));
  auto title_block = ui::row({texts}).spacing(20).align_y(ui::Vertical::Bottom).width(fill);
  // The button leads straight to the phase of the current group, named in its label. When every
  // group is complete there is no such phase, and the banner has no button.
  if (current) {
    const std::string label = view::fmt("{}: {} \u2192", summary.started ? "Continue" : "Start", phases[*current].name);
    title_block.push(view::filled_button(widgets::upper(label), 13, {8, 16}, p, Message(msg::SelectPhase{*current})));
  }
  const float hero_opacity = p.dark ? 0.8f : 0.65f;
  // The banner picture and the header around it are both given 250; change the two together.
  auto head = view::header(view::hero_banner(open.product, open.checklist, p, 250, hero_opacity),
                           view::back_button(state.back_label.value_or("Checklists"), p), title_block, 250, 18);

  std::vector<ui::AnyElement> cards;
  // Every phase gets a card, the alternatives included, because this is where the user picks
  // between them.
  for (std::size_t i = 0; i < phases.size(); ++i) cards.push_back(phase_card(open, p, i, current));
  auto body =
      ui::column(
          {ui::canvas_widget(profile::Profile(open.checklist, open.flight, open.accent, p)).width(fill).height(280),
           widgets::grid(std::move(cards), width > 1000 ? 3 : 2), new_flight_area(state, summary, p),
           ui::container(compact_button(p)).width(320)})
          .spacing(8)
          .padding({0, 28, 30, 28})
          .width(fill);
  return ui::scrollable(ui::column({head, body}).width(fill))
      .id("checklist-flight")
      .width(fill)
      .height(fill)
      .vertical_scrollbar({10, 0, 10, std::nullopt});
}

}  // namespace

// Chooses between the overview and a single phase of the open checklist. It gives nothing when
// none is open or when the key is no longer found in the products.
std::optional<ui::Element<Message>> page_view(const Checklists& state, const std::vector<product::Product>& products,
                                              Palette palette, float width) {
  if (!state.open_key) return std::nullopt;
  const auto found = find_checklist(products, *state.open_key);
  if (!found) return std::nullopt;
  // The accent is scaled by the palette's alpha here, once, so that the views drawing with it fade
  // along with the page.
  const view::Open open{*found->product, *found->checklist, state.progress.flight(*state.open_key),
                        Palette::accent(palette, found->product->color).scale_alpha(palette[4].a)};
  // A phase index past the end, for instance one kept while the checklist became shorter, falls
  // through to the overview. The compact view gives nothing in that case.
  if (state.phase && *state.phase < phases_of(*found->checklist).size())
    return view::phase_view(state, open, palette, *state.phase);
  return overview(state, open, palette, width);
}

}  // namespace checklists
