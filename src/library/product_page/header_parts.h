#pragma once
// The pieces both product page headers are drawn from: the hero picture with
// its cross-fade, the gradient scrims, the frosted panels that show a blurred
// copy of the part of the header they cover, and the small controls on them.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "blur/picture.h"
#include "library/product_page/product_page.h"
#include "widgets/frosted.h"

namespace product {

using Element = ui::Element<Message>;

// The rotation `elapsed_seconds` after the last switch: fading for 1.2 s with
// an ease-out cubic. A gallery that never switched has no previous hero.
HeroRotation hero_rotation(std::optional<std::size_t> previous, std::size_t current, double elapsed_seconds,
                           std::map<std::size_t, blur::BlurredPicture> blurred);

// One gradient layer of a header, in header coordinates: the kit's band of
// a frosted pane.
using Scrim = widgets::GradientBand;

enum class Corner : std::uint8_t { TopLeft, TopRight, BottomRight };
struct GlassPlacement {
  Corner corner = Corner::TopLeft;
  float margin_x = 0;  // from the corner's side
  float margin_y = 0;  // from the corner's edge
  float radius = 0;
};
// Top-left corner of a panel of `panel` size placed in a header of `header` size.
ui::Point glass_origin(const GlassPlacement& placement, ui::Size header, ui::Size panel);
// The source pixels of a picture of `picture` pixels that a panel at `panel`
// covers when the picture is drawn to cover a header of `header` size.
ui::Rect cover_source(ui::Size picture, ui::Size header, const ui::Rect& panel);

// The blurred pictures under the frosted panels: the first fully, the second
// over it at `progress`.
struct HeroBlurs {
  std::optional<blur::BlurredPicture> first, second;
  float progress = 0;
  bool has_blur() const { return first || second; }
};
HeroBlurs blurred_heroes(const HeroRotation& heroes, const std::optional<blur::BlurredPicture>& backdrop_blur);

Element hero_image(const Product& product, float height, std::size_t index);
void hero_stack(ui::Stack& stack, const Product& product, const HeroRotation& heroes, float height);
Element scrim(ui::Gradient gradient, float height = 260);
Element glass_panel(Element content, const GlassPlacement& placement, const HeroBlurs& blurs, float width, float height,
                    std::vector<Scrim> scrims);
Element back_button(const std::string& page_title, bool has_blur);
Element sim_switch(float thumb_pos, const Palette& palette, bool has_blur);
Element chip(Element content, float radius, bool highlighted);
Element hero_dots(std::size_t count, std::size_t current);

// The product colour with red, green and blue at 45 %.
ui::Color shaded_colour(const Product& product);
// The side scrim both headers share, as a gradient and as a record.
ui::Gradient side_gradient(const Product& product);
Scrim side_scrim(const Product& product, float width);

// The title in its own font at `size`, with the subtitle under it.
ui::Column title_column(const Product& product, float title_size, float spacing);

}  // namespace product
