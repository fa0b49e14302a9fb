/*
 * Draws the visible notices as a column of cards in the window's bottom right corner. A card's
 * look follows from its age at the last tick, which drives the fade, the slide and the countdown
 * bar, so nothing is stored here between frames. The close button sends the notice's id back as a
 * message, and the list itself is changed elsewhere.
 */
#include "main/notices_view.h"

#include "main/view_parts.h"
#include "ui/ui.h"
#include "widgets/button_styles.h"
#include "widgets/container_styles.h"
#include "widgets/decorations.h"
#include "widgets/fills.h"
#include "widgets/icons.h"
#include "widgets/modal.h"
#include "widgets/text.h"

namespace {

using ui::Length;

ui::Element<Message> countdown_bar(ui::Color colour, float age) {
  // The two parts share the row's width in proportion, so the bar needs no card width in pixels.
  const LifeShares shares = life_shares(age);
  auto left = ui::container(ui::space())
                  .width(Length::fill_portion(shares.left))
                  .height(Length::fill())
                  .style(style::fill(colour, 0));
  auto spent = ui::space(Length::fill_portion(shares.spent), Length::fill());
  return ui::row({left, spent}).width(Length::fill()).height(2);
}

ui::Element<Message> notice_card(const Notice& notice, const Palette& base, float age) {
  const float e = notice_entrance(age);
  const Palette palette = faded_palette(base, e);
  const ui::Color accent = Palette::accent(base, notice.color);

  auto texts = ui::column({widgets::kit_text(notice.title, widgets::jost(), 14, palette[4]),
                           widgets::plain_text(notice.body, 12, palette[5])})
                   .width(Length::fill())
                   .spacing(2);
  auto close = ui::button(widgets::icon(widgets::kCrossIcon, 14, palette[5]))
                   .padding(2)
                   .style(style::text_button())
                   .on_press(Message(msg::DismissNotice{notice.id}));
  auto lines = ui::row({texts, close}).padding({12, 14});
  auto body = ui::column({lines}).width(Length::fill());
  // Only a notice that expires gets a bar. Its alpha follows the entrance too: halfway in, at e =
  // 0.5, it is scaled by 0.35.
  if (!notice.sticky) body.push(countdown_bar(accent.scale_alpha(e * 0.7f), age));

  auto stripe = ui::canvas_widget(widgets::EdgeStripe(accent.scale_alpha(e), 10)).width(4).height(Length::fill());
  // The stripe is as tall as the card, which hugs its text.
  auto card =
      ui::container(ui::row({stripe, body}).height(Length::shrink())).width(Length::fill()).style(style::card(palette));

  // The slide shrinks as the entrance advances: 24 at e = 0, 6 at e = 0.75, none at e = 1.
  const float shift = (1 - e) * 24;
  return ui::float_layer(card)
      .offset([shift](ui::Rect, ui::Rect) { return widgets::slide_offset(shift); })
      .style(style::slide_float(e));
}

}  // namespace

ui::Element<Message> notices_view(const App& app) {
  auto stack = ui::column().width(340).spacing(10);
  for (const Notice& notice : app.notices) {
    // A notice can still be in the list when it is no longer to be shown.
    if (!notice_visible(notice, app.last_tick)) continue;
    stack.push(notice_card(notice, app.palette, seconds_between(notice.created, app.last_tick)).any());
  }
  return ui::container(stack)
      .width(Length::fill())
      .height(Length::fill())
      .padding(18)
      .align_x(ui::Horizontal::Right)
      .align_y(ui::Vertical::Bottom);
}
