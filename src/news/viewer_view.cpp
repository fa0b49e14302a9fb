#include "news/view.h"

#include <algorithm>

#include "widgets/button_styles.h"
#include "widgets/buttons.h"
#include "widgets/icons.h"
#include "widgets/modal.h"
#include "widgets/text.h"

namespace news {
namespace {

using ui::Length;

ui::Element<Message> step_button(std::string_view icon, std::int32_t step, float p) {
  return ui::button(widgets::icon(icon, 22, ui::Color::rgba(1, 1, 1, p)))
      .padding(10)
      .on_press(Message(GalleryStep{step}))
      .style(style::media_arrow(p));
}

}  // namespace

std::optional<ui::Element<Message>> viewer_view(const News& news, const Palette& base, float window_width,
                                                float window_height, const widgets::SharedSnapshot& snapshot, float p) {
  if (!news.viewer.open || news.viewer.item >= news.items.size()) return std::nullopt;
  const Palette palette = base.faded(p);
  const NewsItem& item = news.items[news.viewer.item];
  const std::size_t n = item.gallery.size();
  const std::size_t c = std::min(news.viewer.image, n == 0 ? 0 : n - 1);

  auto header =
      ui::row({widgets::kit_text(widgets::upper(item.label), widgets::jost(), 15, palette[4]), ui::horizontal_space(),
               widgets::kit_text(std::to_string(c + 1) + " / " + std::to_string(n), widgets::courier_bold(), 12,
                                 palette[5]),
               widgets::close_button<Message>(16, palette, Message(CloseViewer{}))})
          .spacing(14)
          .align_y(ui::Vertical::Center)
          .padding({12, 18, 12, 18})
          .width(Length::fill());

  ui::Stack area;
  area.width(Length::fill()).height(Length::fill());
  ui::AnyElement picture = ui::space(Length::fill(), Length::fill());
  if (c < n)
    picture = ui::image(item.gallery[c])
                  .width(Length::fill())
                  .height(Length::fill())
                  .content_fit(ui::ContentFit::Contain)
                  .opacity(p);
  area.push(ui::container(picture).width(Length::fill()).height(Length::fill()).padding({0, 70, 0, 70}));
  if (n > 1)
    area.push(ui::container(ui::row({step_button(widgets::kChevronLeftIcon, -1, p), ui::horizontal_space(),
                                     step_button(widgets::kChevronRightIcon, 1, p)})
                                .align_y(ui::Vertical::Center)
                                .width(Length::fill()))
                  .width(Length::fill())
                  .height(Length::fill())
                  .center_y()
                  .padding({0, 14, 0, 14}));

  const ui::Color chosen = Palette::accent(palette, item.accent);
  auto strip = ui::row().spacing(8);
  for (std::size_t j = 0; j < n; ++j) {
    auto thumb = ui::image(item.gallery[j])
                     .width(84)
                     .height(52)
                     .content_fit(ui::ContentFit::Cover)
                     .border_radius(ui::Radius(6))
                     .opacity(p);
    ui::ContainerStyle frame;
    frame.border = {j == c ? chosen : ui::Color::transparent(), 2, ui::Radius(8)};
    strip.push(ui::button(ui::container(thumb).padding(2).style(frame))
                   .padding(0)
                   .style(style::text_button())
                   .on_press(Message(GalleryStep{static_cast<std::int32_t>(j) - static_cast<std::int32_t>(c)})));
  }
  auto strip_box = ui::container(strip).width(Length::fill()).center_x().padding({12, 18, 12, 18});

  const ui::Size size = viewer_card_size(window_width, window_height);
  auto card = widgets::modal(ui::column({header, area, strip_box}).width(Length::fill()).height(Length::fill()),
                             palette, size.width, size.height, 0.88f, snapshot, p);
  auto backdrop = ui::mouse_area(ui::space(Length::fill(), Length::fill()))
                      .on_press(Message(CloseViewer{}))
                      .on_scroll([](const auto&) { return Message(Noop{}); });
  return ui::Element<Message>(
      ui::stack({backdrop, ui::container(card).width(Length::fill()).height(Length::fill()).padding(30).center()})
          .width(Length::fill())
          .height(Length::fill()));
}

}  // namespace news
