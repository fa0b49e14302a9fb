/*
 * Builds the switch as a stack of three: a fixed 151 by 26 space, the thumb in a padded lane, and
 * a row of two buttons. No position is kept here: the caller passes t on each build, and
 * thumb_place turns it into the lane's left padding and the thumb's width. A press only sends the
 * message of its segment, so the thumb moves when the caller passes a new t.
 */
#pragma once
// The two-segment simulator switch with its golden thumb that squeezes to
// half its width mid-way while the caller animates the position.
#include <string>

#include "ui/widget/button.h"
#include "ui/widget/container.h"
#include "ui/widget/element.h"
#include "ui/widget/linear.h"
#include "ui/widget/space.h"
#include "ui/widget/stack.h"
#include "widgets/button_styles.h"
#include "widgets/container_styles.h"
#include "widgets/text.h"

namespace widgets {

// Where the thumb is for a position t (clamped to 0..1): width and left edge.
struct ThumbPlace {
  // The defaults equal thumb_place(0): full width at the left end.
  float width = 74;
  float left = 0;
};
ThumbPlace thumb_place(float t);

template <class M>
ui::Element<M> sim_segment(std::string label, bool selected, const ui::Color& selected_colour,
                           const ui::Color& other_colour, M message) {
  auto label_text = kit_text(std::move(label), jost(), 13, selected ? selected_colour : other_colour);
  return ui::button(ui::container(label_text).width(ui::Length::fill()).height(ui::Length::fill()).center())
      .width(74)
      .height(26)
      .padding({0, 0})
      .style(style::text_button())
      .on_press(std::move(message));
}

template <class M>
ui::Element<M> sim_switch(float t, const ui::Color& thumb_colour, const ui::Color& selected_colour,
                          const ui::Color& other_colour, M message_2020, M message_2024) {
  // Clamped here as well because p also picks the selected label. The colours swap at p = 0.5,
  // when the thumb is at its narrowest.
  const float p = std::clamp(t, 0.f, 1.f);
  const ThumbPlace place = thumb_place(p);
  const ui::ButtonStyle face = style::accent_look(thumb_colour, ui::ButtonStatus::Active, 7);
  auto thumb = ui::container(ui::space(ui::Length::fixed(place.width), ui::Length::fixed(26)))
                   .style(style::prebuilt(face.background, face.border.color, face.border.width, face.border.radius,
                                          face.shadow));
  // The thumb is moved by left padding alone, so place.left plus place.width must stay within 151;
  // at p = 1 that is 77 + 74.
  auto lane = ui::container(thumb).padding({0, 0, 0, place.left});
  // Two 74 wide segments and a gap of 3 make 151. The second segment starts at 77, the distance
  // thumb_place moves the thumb, so these numbers must change together.
  auto segments =
      ui::row({sim_segment<M>("FS2020", p < 0.5f, selected_colour, other_colour, std::move(message_2020)).any(),
               sim_segment<M>("FS2024", p >= 0.5f, selected_colour, other_colour, std::move(message_2024)).any()})
          .spacing(3);
  return ui::stack({ui::space(ui::Length::fixed(151), ui::Length::fixed(26)), lane, segments});
}

}  // namespace widgets
