/*
 * Builds small interface elements from a palette and returns them finished, keeping no state
 * between calls. Clicks leave as messages attached to the buttons. Colours are picked from the
 * palette by index, while fixed white and the hero picture take their alpha from the page, so they
 * fade along with it. The header stacks a banner under a back button and a title, which is why the
 * banner and the header need the same height.
 */
#include "checklists/view/parts.h"

#include "widgets/button_styles.h"
#include "widgets/buttons.h"
#include "widgets/icons.h"
#include "widgets/state_styles.h"
#include "widgets/text.h"
#include "widgets/washes.h"

namespace checklists::view {

// Walks the template from the left and consumes one argument per placeholder. Inserted values go
// straight to the output and are not scanned again, so a "{}" inside an argument stays as text.
// Once the arguments run out, later placeholders are copied literally; surplus arguments are
// ignored.
std::string fill_template(std::string_view tpl, const std::vector<std::string>& args) {
  std::string out;
  std::size_t next = 0;
  while (!tpl.empty()) {
    const bool plain = tpl.starts_with("{}"), padded = tpl.starts_with("{:02}");
    if ((plain || padded) && next < args.size()) {
      std::string v = args[next++];
      // Padding counts characters, not digits: "7" becomes "07", while "12" and "123" pass
      // unchanged.
      if (padded && v.size() < 2) v.insert(0, 2 - v.size(), '0');
      out += v;
      tpl.remove_prefix(plain ? 2 : 5);
    } else {
      out += tpl.front();
      tpl.remove_prefix(1);
    }
  }
  return out;
}

ui::Color ink(ui::Color accent) { return readable_on_white(accent); }

El check_box(bool checked, bool cursor, ui::Color accent, const Palette& row, float page_alpha, float size,
             float radius, float icon) {
  // The alpha is replaced, not multiplied, so a faded accent from the caller does not thin the
  // fill.
  const ui::Color fill = ink(accent).with_alpha(page_alpha);
  ui::AnyElement content = ui::space();
  if (checked) content = widgets::icon(kCheckIcon, icon, ui::Color::white().with_alpha(page_alpha));
  return ui::container(content).width(size).height(size).center().style(
      style::check_box(fill, accent, row[5], checked, cursor, radius));
}

El hero_banner(const product::Product& product, const product::Checklist& checklist, const Palette& palette,
               float height, float opacity) {
  const ui::Length fill = ui::Length::fill();
  // The empty space at the bottom holds the banner's height even when there is no picture.
  ui::Stack stack({ui::space().width(fill).height(height)});
  stack.width(fill).height(height);
  // The checklist's own picture wins, then the product's cover file, then its cover handle. With
  // none of them the veil alone is drawn.
  std::optional<ui::ImageHandle> picture;
  if (checklist.hero)
    picture = ui::ImageHandle::from_path(*checklist.hero);
  else if (product.cover_path)
    picture = ui::ImageHandle::from_path(*product.cover_path);
  else if (product.cover)
    picture = *product.cover;
  if (picture)
    stack.push(ui::image(*picture)
                   .width(fill)
                   .height(height)
                   .content_fit(ui::ContentFit::Cover)
                   .opacity(opacity * text_alpha(palette)));
  const ui::Color ground = palette[0];
  const float f = palette.dark ? 0.45f : 0.35f;
  // Pushed last so that it lies over the picture.
  stack.push(ui::container(ui::space()).width(fill).height(height).style(style::header_wash(ground, f)));
  return stack;
}

El back_button(std::string label, const Palette& p) {
  const float k = text_alpha(p);
  auto content = ui::row({widgets::icon(kChevronLeft, 16, p[4]), widgets::plain_text(std::move(label), 13, p[4])})
                     .spacing(4)
                     .align_y(ui::Vertical::Center);
  return ui::button(content)
      .padding({6, 12})
      .on_press(Message(msg::Back{}))
      .style(style::list_card_button(p[1], p[6], k));
}

El header(El banner, El back, El title, float height, float bottom_padding) {
  const ui::Length fill = ui::Length::fill();
  // The flexible space between the two takes up the spare height and pushes them to opposite ends.
  auto content = ui::column({std::move(back), ui::vertical_space(), std::move(title)}).width(fill).height(fill);
  auto box = ui::container(content).width(fill).height(height).padding({14, 28, bottom_padding, 28});
  return ui::stack({std::move(banner), box}).width(fill).height(height);
}

ui::ButtonStyleFn outlined(const Palette& p) {
  // Both colours are copied into the closure, so the style function does not depend on the palette
  // staying alive.
  const ui::Color border = p[6], hover = p[7];
  return [=](const ui::Theme&, ui::ButtonStatus st) {
    ui::ButtonStyle s;
    if (st == ui::ButtonStatus::Hovered) s.background = hover;
    s.border = {border, 1, 8};
    return s;
  };
}

El pill(std::string_view label, const Palette& p, std::optional<Message> message) {
  // Read before the message is moved into the button below.
  const bool live = message.has_value();
  auto b = ui::button(widgets::kit_text(widgets::upper(label), widgets::jost(), 12, live ? p[4] : p[5]))
               .padding({7, 10, 7, 10})
               .style(outlined(p));
  b.on_press_maybe(std::move(message));
  return b;
}

El filled_button(std::string_view label, float size, ui::Padding padding, const Palette& p, Message message,
                 bool fill_width) {
  auto text = widgets::kit_text(std::string(label), widgets::jost(), size, ui::Color::white().with_alpha(p[4].a));
  auto content = ui::container(text).center_x();
  // The inner container must widen as well, or the label would have no room to be centred in.
  if (fill_width) content.width(ui::Length::fill());
  auto b = ui::button(content).padding(padding).on_press(std::move(message)).style(style::primary_button(p[8]));
  if (fill_width) b.width(ui::Length::fill());
  return widgets::glow(b, 8);
}

ui::Container bar(ui::Color color, float height, float radius) {
  ui::ContainerStyle s;
  s.background = color;
  // The border has no width and is there only to carry the corner radius.
  s.border = {ui::Color::transparent(), 0, radius};
  return ui::container(ui::space()).width(ui::Length::fill()).height(height).style(s);
}

}  // namespace checklists::view
