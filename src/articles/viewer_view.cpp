#include "articles/view.h"

#include <algorithm>

#include "widgets/button_styles.h"
#include "widgets/buttons.h"
#include "widgets/icons.h"
#include "widgets/modal.h"
#include "widgets/text.h"

namespace articles {
namespace {

using ui::Length;

ui::Element<Message> step_button(std::string_view icon, std::int32_t step, float fade) {
  return ui::button(widgets::icon(icon, 22, ui::Color::rgba(1, 1, 1, fade)))
      .padding(10)
      .on_press(Message(StepImage{step}))
      .style(style::media_arrow(fade));
}

}  // namespace

std::optional<ui::Element<Message>> image_viewer_view(const Articles& state, const Palette& base, float window_width,
                                                      float window_height, const widgets::SharedSnapshot& snapshot,
                                                      float fade) {
  if (!state.viewer || !state.open) return std::nullopt;
  const Article* article = state.find(*state.open);
  const ArticleBody* body = state.open_body();
  if (!article || !body) return std::nullopt;
  const Palette palette = base.faded(fade);
  const std::size_t count = body->images.size();
  const std::size_t current = std::min<std::size_t>(*state.viewer, count == 0 ? 0 : count - 1);

  auto header = ui::row({widgets::kit_text(article->title, widgets::jost(), 15, palette[4]), ui::horizontal_space(),
                         widgets::kit_text(std::to_string(current + 1) + " / " + std::to_string(count),
                                           widgets::courier_bold(), 12, palette[5]),
                         widgets::close_button<Message>(16, palette, Message(CloseImage{}))})
                    .spacing(14)
                    .align_y(ui::Vertical::Center)
                    .padding({12, 18, 12, 18})
                    .width(Length::fill());

  ui::AnyElement picture = ui::space(Length::fill(), Length::fill());
  if (current < count)
    if (const auto it = state.cached_pictures.find(body->images[current]); it != state.cached_pictures.end())
      picture = ui::image(it->second)
                    .width(Length::fill())
                    .height(Length::fill())
                    .content_fit(ui::ContentFit::Contain)
                    .opacity(fade);
  ui::Stack area;
  area.width(Length::fill()).height(Length::fill());
  area.push(ui::container(picture).width(Length::fill()).height(Length::fill()).padding({0, 70, 0, 70}));
  if (count > 1)
    area.push(ui::container(ui::row({step_button(widgets::kChevronLeftIcon, -1, fade), ui::horizontal_space(),
                                     step_button(widgets::kChevronRightIcon, 1, fade)})
                                .align_y(ui::Vertical::Center)
                                .width(Length::fill()))
                  .width(Length::fill())
                  .height(Length::fill())
                  .center_y()
                  .padding({0, 14, 0, 14}));

  const ui::Color chosen = Palette::accent(palette, article->accent);
  auto strip = ui::row().spacing(10);
  for (std::size_t i = 0; i < count; ++i) {
    const auto it = state.cached_pictures.find(body->images[i]);
    if (it == state.cached_pictures.end()) continue;
    auto thumb = ui::image(it->second)
                     .width(84)
                     .height(52)
                     .content_fit(ui::ContentFit::Cover)
                     .border_radius(ui::Radius(6))
                     .opacity(fade);
    ui::ContainerStyle frame;
    frame.border = {i == current ? chosen : ui::Color::transparent(), 2, ui::Radius(8)};
    strip.push(ui::button(ui::container(thumb).padding(2).style(frame))
                   .padding(0)
                   .style(style::text_button())
                   .on_press(Message(StepImage{static_cast<std::int32_t>(i) - static_cast<std::int32_t>(current)})));
  }
  auto strip_box =
      ui::container(ui::scrollable(strip).direction(ui::ScrollDirection::Horizontal).width(Length::shrink()))
          .width(Length::fill())
          .center_x()
          .padding({12, 18, 12, 18});

  const float w = std::clamp(window_width - 160, 480.f, 1600.f);
  const float h = std::clamp(window_height - 70, 360.f, 1100.f);
  auto card = widgets::modal(ui::column({header, area, strip_box}).width(Length::fill()).height(Length::fill()),
                             palette, w, h, 0.88f, snapshot, fade);
  auto backdrop = ui::mouse_area(ui::space(Length::fill(), Length::fill()))
                      .on_press(Message(CloseImage{}))
                      .on_scroll([](const auto&) { return Message(Ignore{}); });
  return ui::Element<Message>(
      ui::stack({backdrop, ui::container(card).width(Length::fill()).height(Length::fill()).padding(30).center()})
          .width(Length::fill())
          .height(Length::fill()));
}

}  // namespace articles
