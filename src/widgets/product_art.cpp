/*
 * Layers a product's text over its colours, or over its blurred cover when it has one. product_row
 * builds the full header and reuses product_art for its lower band, so both share the same
 * shading. The parameter a scales the opacity of the text, washes and covers, while k additionally
 * dims just the cover pictures.
 */
#include "widgets/product_art.h"

#include "palette/palette.h"
#include "ui/widget/container.h"
#include "ui/widget/dynamic.h"
#include "ui/widget/image.h"
#include "ui/widget/linear.h"
#include "ui/widget/space.h"
#include "ui/widget/stack.h"
#include "widgets/container_styles.h"
#include "widgets/layout_helpers.h"
#include "widgets/text.h"

namespace widgets {
namespace {

// Keeps 45 % of each channel and replaces the colour's own alpha with the given one.
ui::Color shaded(const ui::Color& c, float alpha) { return {0.45f * c.r, 0.45f * c.g, 0.45f * c.b, alpha}; }

ui::AnyElement empty_box(float height, ui::ContainerStyleFn style) {
  return ui::container(ui::space()).width(ui::Length::fill()).height(height).style(std::move(style));
}

}  // namespace

// The dark stop takes its opacity from a alone, whereas the readable stop also keeps the colour's
// own alpha: at color.a = 0.5 and a = 0.8 they are 0.8 and 0.4.
ArtStops plain_art_stops(const ui::Color& color, float a) {
  const ui::Color readable = readable_on_white(color);
  return {shaded(color, a), readable.with_alpha(color.a * a)};
}

ui::AnyElement product_art(const product::Product& product, const std::optional<blur::BlurredPicture>& blurred,
                           ui::AnyElement content, float top, float height, float a, float k, const ui::Radius& radii) {
  const ui::Color c = product.color;
  auto box = ui::container(std::move(content))
                 .width(ui::Length::fill())
                 .height(height)
                 .padding({10, 12})
                 .align_x(ui::Horizontal::Left)
                 .align_y(ui::Vertical::Center);
  // Without a cover the gradient is the whole background, so it uses the stronger plain stops and
  // needs no layers.
  if (!product.cover) {
    const ArtStops stops = plain_art_stops(c, a);
    return box.style(style::product_gradient(stops.from, stops.to, radii, 1));
  }
  auto layers = ui::stack();
  if (blurred) {
    // The callback needs the available width, which is known only at layout, so it captures copies
    // and does not depend on the caller's optional still existing.
    const blur::BlurredPicture picture = *blurred;
    const float opacity = k * a;
    layers.push(ui::responsive(
        [picture, top, height, radii, opacity](ui::Size available) {
          return cover_band(picture.image, picture.source_size, available, top, height, radii, opacity);
        },
        ui::Length::fill(), ui::Length::fixed(height)));
  }
  layers.push(empty_box(height, style::art_shade(radii, a)));
  // The order matters: the frosted cover lies lowest, then the shade, then this gradient carrying
  // the content. Its stops stay at 0.62 and 0.4 of the opacity so that the cover shows through.
  layers.push(
      ui::container(box).style(style::product_gradient(shaded(c, 0.62f * a), c.with_alpha(0.4f * c.a * a), radii, 1)));
  layers.push(empty_box(1, style::art_veil(a)));
  return layers;
}

ui::AnyElement product_row(const product::Product& product, const std::optional<blur::BlurredPicture>& blurred,
                           std::string_view caption, ui::AnyElement top, float a, float k, float v) {
  const ui::Color c = product.color;
  ui::AnyElement hero;
  if (product.cover)
    hero = ui::image(*product.cover)
               .width(ui::Length::fill())
               .height(178)
               .content_fit(ui::ContentFit::Cover)
               .opacity(a * k)
               .border_radius(ui::Radius(10, 10, v, v));
  else
    hero = empty_box(178, style::product_gradient(shaded(c, 1), c, ui::Radius(10, 10, v, v), 1));
  auto name = kit_text(product.name, jost(), 16, ui::Color::white().with_alpha(a)).width(ui::Length::fill());
  auto cap = kit_text(std::string(caption), courier_bold(), 11, ui::Color::white().with_alpha(0.9f * a));
  auto strip_content = ui::row({name, cap}).spacing(8).align_items(ui::Alignment::Center);
  // The strip starts at 120 and is 58 high, which fills the 178 of the hero exactly; the same 120
  // is passed as the band's top and set as upper's height. Change these three numbers together.
  // Only the bottom corners are rounded, with the hero's radius v.
  auto strip = product_art(product, blurred, strip_content, 120, 58, a, k, ui::Radius(0, 0, v, v));
  auto upper = ui::container(std::move(top)).width(ui::Length::fill()).height(120);
  return ui::stack({hero, ui::column({upper, strip})});
}

}  // namespace widgets
