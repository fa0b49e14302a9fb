// The index of every checklist: the user's own aircraft first (those with
// progress at their head), then the others, as picture cards.
#include <algorithm>
#include <numbers>

#include "checklists/summary.h"
#include "checklists/view/parts.h"
#include "checklists/view/views.h"
#include "widgets/chips.h"
#include "widgets/container_styles.h"
#include "widgets/decorations.h"
#include "widgets/fills.h"
#include "widgets/icons.h"
#include "widgets/layout_helpers.h"
#include "widgets/state_styles.h"
#include "widgets/text.h"

namespace checklists {

namespace {

using view::El;
const ui::Length fill = ui::Length::fill();
constexpr std::string_view kPlayIcon =
    R"(<circle cx="12" cy="12" r="10"/><path d="M10 8.3v7.4l6-3.7z" fill="black" stroke="none"/>)";

using Entry = IndexEntry;

// Gives the card's lift from 0 to 1, eased by a cubic over 0.18 s, the same span as
// hover_duration. Halfway, at 0.09 s, v is 0.5 and its cube 0.125, so the card being entered
// stands at 0.875 while the one being left has dropped to 0.125. A card that is neither hovered
// nor the previous one stays at 0.
float hover_amount(const Checklists& state, const std::string& key, Clock::time_point now) {
  auto eased = [&](Clock::time_point since) {
    // The lower clamp covers a `now` taken before the hover began: the time counts as 0 and the
    // easing stays at its starting value.
    const float t = std::chrono::duration<float>(now - since).count();
    const float v = 1 - std::min(std::max(t, 0.f) / 0.18f, 1.f);
    return v * v * v;
  };
  // The hovered card is tested first, so one that is also the previous hover rises instead of
  // falling.
  if (state.hovered == key) return 1 - eased(state.hovered_at);
  if (state.previous_hover == key) return eased(state.previous_at);
  return 0;
}

// Stacks the 76 px bar from back to front: blurred cover, black shade, tint in the product's
// colour and a thin highlight. Without a cover the gradient alone makes the bar. `a` fades each
// layer with the page, while `d` dims the blurred picture only.
El bar_background(const Checklists&, const library::LibraryState& library, const product::Product& product,
                  const product::Checklist& checklist, float a, float d, float card_width) {
  const ui::Color c = product.color;
  const ui::Radius bottom(0, 0, 10, 10);
  ui::Gradient g(3 * std::numbers::pi_v<float> / 4);
  ui::Stack stack;
  stack.width(fill).height(76);
  if (product.cover) {
    // A hero picture replaces the cover on the card, so a blurred strip of the cover would not
    // match what is above it. The strip is also left out while the library holds no blurred copy
    // under this path; the shade and the tint are still drawn.
    if (!checklist.hero && product.cover_path)
      if (const auto blurred = library.blurred_covers.find(*product.cover_path);
          blurred != library.blurred_covers.end())
        stack.push(widgets::cover_band(blurred->second.image, blurred->second.source_size, {card_width, 230}, 154, 76,
                                       bottom, d * a));
    ui::ContainerStyle shade;
    shade.background = ui::Color::black().with_alpha(0.22f * a);
    shade.border = {ui::Color::transparent(), 0, bottom};
    stack.push(ui::container(ui::space()).width(fill).height(76).style(shade));
    // The tint starts at 45% of the product's colour, so a red of 0.8 becomes 0.36, and stays
    // translucent to let the cover show through. The branch without a cover starts at full
    // strength, since there is no picture behind it.
    g.add_stop(0, ui::Color::rgba(0.45f * c.r, 0.45f * c.g, 0.45f * c.b, 0.62f * a))
        .add_stop(1, ui::Color::rgba(c.r, c.g, c.b, 0.4f * c.a * a));
  } else {
    const ui::Color r = readable_on_white(c);
    g.add_stop(0, ui::Color::rgba(0.45f * c.r, 0.45f * c.g, 0.45f * c.b, a)).add_stop(1, r.with_alpha(c.a * a));
  }
  ui::ContainerStyle face;
  face.background = g;
  face.border = {ui::Color::transparent(), 0, bottom};
  stack.push(ui::container(ui::space()).width(fill).height(76).style(face));
  if (product.cover) {
    ui::ContainerStyle line;
    line.background = ui::Color::white().with_alpha(0.16f * a);
    // The column is as tall as the bar, which keeps the 1 px line at its top edge, where the bar
    // meets the picture.
    stack.push(ui::column({ui::container(ui::space()).width(fill).height(1).style(line)}).width(fill).height(76));
  }
  return stack;
}

}  // namespace

ui::Element<Message> card(const Checklists& state, const library::LibraryState& library,
                          const product::Product& product, const product::Checklist& checklist, const Palette& palette,
                          bool other) {
  // The width of 0 reaches only the geometry of the blurred cover strip; the rest of the card
  // fills the space it is given.
  return card_at(state, library, product, checklist, palette, other, 0, Clock::now());
}

// Builds the card in layers of one height, 230 px: the picture at the back, then a column of the
// 154 px progress area and the 76 px bar, then the outline. A change to one of these heights has
// to be carried through to the others and to the strip offsets in bar_background.
ui::Element<Message> card_at(const Checklists& state, const library::LibraryState& library,
                             const product::Product& product, const product::Checklist& checklist,
                             const Palette& palette, bool other, float width, Clock::time_point now) {
  const float g = hover_amount(state, checklist.key, now);
  // Whites and blacks written out here do not carry the palette's fade, so its alpha is read from
  // entry 4 and multiplied into them by hand. Cards of the other aircraft show their pictures at
  // 80%.
  const float d = other ? 0.8f : 1.f, a = palette[4].a;
  const ChecklistSummary s = summary(checklist, state.progress.flight(checklist.key));
  const ui::Color accent = Palette::accent(palette, product.color);
  const ui::Color white = ui::Color::white();

  std::optional<ui::ImageHandle> picture;
  if (checklist.hero)
    picture = ui::ImageHandle::from_path(*checklist.hero);
  else if (product.cover)
    picture = *product.cover;
  // An empty space of the same height stands in when there is neither a hero nor a cover, so the
  // card keeps its size.
  ui::AnyElement pic = ui::space().width(fill).height(230);
  if (picture)
    pic =
        ui::image(*picture).width(fill).height(230).content_fit(ui::ContentFit::Cover).border_radius(10).opacity(d * a);

  // The panel stays empty until something is ticked. Its container below has a fixed height, so
  // the bar does not move up.
  ui::AnyElement panel = ui::space();
  if (s.started) {
    const std::string line1 = s.complete ? "Flight complete" : "Resume \u00B7 " + s.phase_name;
    // The group index counts from 0, so index 2 of 9 reads "Phase 3 of 9". A complete flight needs
    // its own text, because its index equals the group count and would read "Phase 10 of 9".
    const std::string line2 =
        s.complete ? view::fmt("{} checks", s.total) : view::fmt("Phase {} of {}", s.group_index + 1, s.group_count);
    // The divisor is at least 1, so a checklist without items gives 0 rather than a division by
    // zero; 12 of 48 checks give 0.25.
    const float fraction = static_cast<float>(s.checked) / static_cast<float>(std::max<std::size_t>(s.total, 1));
    panel = ui::container(ui::column({widgets::kit_text(line1, widgets::jost(), 11, white.with_alpha(a)),
                                      widgets::plain_text(line2, 11, white.with_alpha(0.85f * a)),
                                      ui::canvas_widget(widgets::Hatch(white.with_alpha(0.9f * a),
                                                                       white.with_alpha(0.18f * a), fraction, 0))
                                          .width(fill)
                                          .height(5)})
                              .spacing(4)
                              .width(fill))
                .width(176)
                .padding({8, 10})
                .style(style::shade_badge(a));
  }
  auto top = ui::container(panel).width(fill).height(154).padding(10).align_x(ui::Horizontal::Right);

  // Only a flight under way gets the play icon; an untouched one and a finished one both get the
  // plain chevron.
  const bool resume = s.started && !s.complete;
  auto bar_content =
      ui::row({ui::column({widgets::kit_text(checklist.title, widgets::jost(), 18, white.with_alpha(a)),
                           widgets::plain_text(view::fmt("{} phases \u00B7 {} checks", s.group_count, s.total), 11,
                                               white.with_alpha(0.8f * a))})
                   .spacing(2)
                   .width(fill),
               ui::container(widgets::icon(resume ? kPlayIcon : view::kChevronRight, 18, white.with_alpha(a)))
                   .width(38)
                   .height(38)
                   .center()
                   .style(style::glass_circle(a))})
          .spacing(12)
          .align_y(ui::Vertical::Center)
          .width(fill);
  auto bottom = ui::stack({bar_background(state, library, product, checklist, a, d, width),
                           ui::container(bar_content).width(fill).height(76).padding({10, 12}).center_y()})
                    .width(fill)
                    .height(76);

  auto body = ui::container(ui::stack({pic, ui::column({top, bottom}).width(fill)}).width(fill).height(230))
                  .width(fill)
                  .style(style::lift_card(accent, g, palette, 10));
  // The outline is a layer of its own above the body, so the picture and the bar cannot cover it.
  auto overlay = ui::container(ui::space()).width(fill).height(230).style(style::lift_outline(accent, g, palette));
  return ui::mouse_area(ui::stack({body, overlay}).width(fill))
      .on_press(Message(msg::Open{checklist.key}))
      .on_enter(Message(msg::Hover{checklist.key}))
      .on_exit(Message(msg::Unhover{checklist.key}))
      .interaction(ui::MouseInteraction::Pointer);
}

// Splits the checklists by whether the library knows their product. The entries point into
// `library.products`, so they must not be used after that vector changes or goes away.
IndexSections index_sections(const Checklists& state, const library::LibraryState& library) {
  IndexSections out;
  for (const auto& product : library.products)
    for (const auto& checklist : product.checklists)
      (library.knows(product.slug) ? out.own : out.others).push_back({&product, &checklist});
  auto progressed = [&](const Entry& e) {
    return state.progress.flight(e.checklist->key).has_progress(phases_of(*e.checklist));
  };
  // The order puts x first only when x has progress and y has none; otherwise the two count as
  // equal, and the stable sort leaves them in catalog order. With progress on B and D, the list A
  // B C D becomes B D A C. The other aircraft are not sorted.
  std::stable_sort(out.own.begin(), out.own.end(),
                   [&](const Entry& x, const Entry& y) { return progressed(x) && !progressed(y); });
  return out;
}

ui::Element<Message> index_view(const Checklists& state, const library::LibraryState& library, Palette palette,
                                float width) {
  auto [own, others] = index_sections(state, library);
  auto column = ui::column().spacing(14).width(fill);
  if (own.empty() && others.empty()) {
    column.push(ui::container(widgets::plain_text("The checklists arrive with the catalog. Check your connection, then "
                                                  "Refresh from the Library.",
                                                  13, palette[5]))
                    .width(fill)
                    .padding(20)
                    .style(style::card(palette)));
    return column;
  }
  // Three columns need more than 1100; a width of exactly 1100 still gives two. The cell width
  // must come from the same column count and the same 14 px gap, since the blurred strips are
  // placed by it.
  const std::size_t n = width > 1100 ? 3 : 2;
  const float cell = widgets::grid_cell_width(width, n, 14);
  // One reading of the clock serves every card, so the card being entered and the one being left
  // are eased at the same instant.
  const auto now = Clock::now();
  auto cards = [&](const std::vector<Entry>& entries, bool other) {
    std::vector<ui::AnyElement> out;
    for (const auto& e : entries)
      out.push_back(card_at(state, library, *e.product, *e.checklist, palette, other, cell, now));
    return widgets::grid(std::move(out), n);
  };
  if (!own.empty()) {
    column.push(ui::row({widgets::section_title("YOUR AIRCRAFT", palette), widgets::count_badge(own.size(), palette)})
                    .spacing(10)
                    .align_y(ui::Vertical::Center));
    column.push(cards(own, false));
  }
  // Each section is skipped when empty, so no title stands over an empty grid. With no aircraft of
  // the user's own there is nothing to contrast with, and the title is plain "AIRCRAFT".
  if (!others.empty()) {
    column.push(ui::row({widgets::section_title(own.empty() ? "AIRCRAFT" : "OTHER AIRCRAFT", palette),
                         widgets::count_badge(others.size(), palette), ui::horizontal_space(),
                         widgets::plain_text("Checklists are free for everyone", 11.5f, palette[5])})
                    .spacing(10)
                    .align_y(ui::Vertical::Center)
                    .width(fill));
    column.push(cards(others, true));
  }
  return column;
}

ui::Element<Message> subtitle_view(const Checklists&, Palette palette) {
  return widgets::plain_text("Interactive checklists \u00B7 your progress is kept until you start a new flight", 12,
                             palette[5]);
}

}  // namespace checklists
