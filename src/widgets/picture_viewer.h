#pragma once
// The picture viewer that a screen lays over the whole window: a modal card
// with a title, a counter and a close button, the current picture as large
// as the card allows between round previous/next buttons, and a strip of
// thumbnails to pick from. The screens say what it shows and which of their
// messages its controls send; the frame is the same for every screen.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "palette/palette.h"
#include "ui/ui.h"
#include "widgets/button_styles.h"
#include "widgets/buttons.h"
#include "widgets/icons.h"
#include "widgets/modal.h"
#include "widgets/text.h"

namespace widgets {

// The card follows the window (its height less the title strip) within
// 480..1600 × 360..1100.
inline ui::Size viewer_card_size(float window_width, float window_height) {
  return {std::min(std::max(window_width - 160, 480.f), 1600.f), std::min(std::max(window_height - 70, 360.f), 1100.f)};
}

struct ViewerThumb {
  std::size_t index = 0;  // the picture's place in the gallery
  ui::ImageHandle picture;
};

template <class M>
struct PictureViewer {
  std::string title;  // as it is shown
  std::size_t count = 0;
  std::size_t current = 0;                 // already within the gallery
  std::optional<ui::ImageHandle> picture;  // the current one, when it can be shown
  std::vector<ViewerThumb> thumbs;         // in gallery order
  ui::Color frame;                         // around the current picture's thumbnail
  float strip_spacing = 8;
  ui::Padding arrow_padding = 10;  // around each previous/next arrow's icon
  bool strip_scrolls = false;      // a long strip scrolls sideways instead of overflowing
  M close;
  M wheel;  // the wheel over the backdrop, so it does not reach the page below
  std::function<M(std::int32_t)> step;
  // A thumbnail's press; without it the thumbnail steps to its picture.
  std::function<M(std::size_t)> pick;
};

template <class M>
ui::Element<M> picture_viewer(const PictureViewer<M>& v, const Palette& palette, float window_width,
                              float window_height, const SharedSnapshot& snapshot, float p) {
  using ui::Length;
  auto header = ui::row({kit_text(v.title, jost(), 15, palette[4]), ui::horizontal_space(),
                         kit_text(std::to_string(v.current + 1) + " / " + std::to_string(v.count), courier_bold(), 12,
                                  palette[5]),
                         close_button<M>(16, palette, v.close)})
                    .spacing(14)
                    .align_y(ui::Vertical::Center)
                    .padding({12, 18, 12, 18})
                    .width(Length::fill());

  ui::AnyElement picture = ui::space(Length::fill(), Length::fill());
  if (v.picture)
    picture = ui::image(*v.picture)
                  .width(Length::fill())
                  .height(Length::fill())
                  .content_fit(ui::ContentFit::Contain)
                  .opacity(p);
  ui::Stack area;
  area.width(Length::fill()).height(Length::fill());
  area.push(ui::container(picture).width(Length::fill()).height(Length::fill()).padding({0, 70, 0, 70}));
  if (v.count > 1) {
    auto arrow = [&](std::string_view icon_body, std::int32_t step) {
      return ui::Element<M>(ui::button(icon(icon_body, 22, ui::Color::rgba(1, 1, 1, p)))
                                .padding(v.arrow_padding)
                                .on_press(v.step(step))
                                .style(style::media_arrow(p)));
    };
    area.push(ui::container(ui::row({arrow(kChevronLeftIcon, -1), ui::horizontal_space(), arrow(kChevronRightIcon, 1)})
                                .align_y(ui::Vertical::Center)
                                .width(Length::fill()))
                  .width(Length::fill())
                  .height(Length::fill())
                  .center_y()
                  .padding({0, 14, 0, 14}));
  }

  auto strip = ui::row().spacing(v.strip_spacing);
  for (const ViewerThumb& thumb : v.thumbs) {
    auto image = ui::image(thumb.picture)
                     .width(84)
                     .height(52)
                     .content_fit(ui::ContentFit::Cover)
                     .border_radius(ui::Radius(6))
                     .opacity(p);
    ui::ContainerStyle frame;
    frame.border = {thumb.index == v.current ? v.frame : ui::Color::transparent(), 2, ui::Radius(8)};
    const auto offset = static_cast<std::int32_t>(thumb.index) - static_cast<std::int32_t>(v.current);
    strip.push(ui::button(ui::container(image).padding(2).style(frame))
                   .padding(0)
                   .style(style::text_button())
                   .on_press(v.pick ? v.pick(thumb.index) : v.step(offset)));
  }
  ui::AnyElement strip_row = strip;
  if (v.strip_scrolls)
    strip_row = ui::scrollable(strip).direction(ui::ScrollDirection::Horizontal).width(Length::shrink());
  auto strip_box = ui::container(strip_row).width(Length::fill()).center_x().padding({12, 18, 12, 18});

  const ui::Size size = viewer_card_size(window_width, window_height);
  auto card = modal(ui::column({header, area, strip_box}).width(Length::fill()).height(Length::fill()), palette,
                    size.width, size.height, 0.88f, snapshot, p);
  const M wheel = v.wheel;
  // Only a press outside the card closes the viewer; one on the picture, the
  // title or the counter must not reach the backdrop beneath.
  auto backdrop =
      ui::mouse_area(ui::space(Length::fill(), Length::fill())).on_press(v.close).on_scroll([wheel](const auto&) {
        return wheel;
      });
  return ui::Element<M>(
      ui::stack(
          {backdrop, ui::container(ui::opaque(card)).width(Length::fill()).height(Length::fill()).padding(30).center()})
          .width(Length::fill())
          .height(Length::fill()));
}

}  // namespace widgets
