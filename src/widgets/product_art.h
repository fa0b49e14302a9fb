#pragma once
// A product's picture area with text on it: the band in the product's
// colours (frosted over its cover when it has one) and the library's header.
#include <optional>
#include <string_view>

#include "blur/picture.h"
#include "product/product.h"
#include "ui/widget/widget.h"

namespace widgets {

// The two gradient stops of a product without a cover, at opacity `a`.
struct ArtStops {
  ui::Color from, to;
};
ArtStops plain_art_stops(const ui::Color& color, float a);

ui::AnyElement product_art(const product::Product& product, const std::optional<blur::BlurredPicture>& blurred,
                           ui::AnyElement content, float top, float height, float a, float k, const ui::Radius& radii);

ui::AnyElement product_row(const product::Product& product, const std::optional<blur::BlurredPicture>& blurred,
                           std::string_view caption, ui::AnyElement top, float a, float k, float bottom_radius);

}  // namespace widgets
