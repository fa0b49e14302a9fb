/*
 * Builds the pieces of a product page's header: the rotating hero picture, the shading over it,
 * and the panels, buttons and titles that sit on top. hero_rotation turns the elapsed time into a
 * HeroRotation, which hero_stack reads to draw the pictures and blurred_heroes reads to choose the
 * matching blurs, so both cross-fade in step. glass_panel hands those blurs to a GlassProgram,
 * which uses glass_origin and cover_source to cut out the part of the blur that lies behind the
 * panel. Placements and scrims are given in header coordinates, so the size passed to glass_panel
 * must be that of the header as drawn.
 */
#include "library/product_page/header_parts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/canvas/frame.h"
#include "ui/canvas/path.h"
#include "ui/widget/canvas.h"
#include "widgets/button_styles.h"
#include "widgets/fills.h"
#include "widgets/icons.h"
#include "widgets/screen_buttons.h"
#include "widgets/sim_switch.h"
#include "widgets/state_styles.h"
#include "widgets/text.h"
#include "widgets/washes.h"

namespace product {

namespace {

using ui::Length;

// Points left: the stroke runs from (15, 6) to (9, 12) and back to (15, 18).
constexpr std::string_view kChevronIcon = R"(<path d="M15 6l-6 6 6 6"/>)";

ui::Color white(float a) { return ui::Color::white().with_alpha(a); }

// The pixel size of a blurred picture: its own pixels when they are at hand,
// else the size of the picture it was made from.
ui::Size picture_pixels(const blur::BlurredPicture& picture) {
  if (const auto* source = picture.image.source())
    if (const auto* rgba = std::get_if<ui::ImageHandle::Rgba>(source)) return {float(rgba->width), float(rgba->height)};
  return picture.source_size;
}

// Draws the blurred header under one panel, cut to the panel's rounded shape.
class GlassProgram : public ui::canvas::Program<Message> {
 public:
  // Corner, margins and radius. The panel's own size isn't stored; draw takes it from its bounds.
  GlassPlacement placement;
  HeroBlurs blurs;
  ui::Size header;
  // Start and end points are in header coordinates; draw shifts them into the panel.
  std::vector<Scrim> scrims;

  // Paints in the frame's own coordinates, which start at the panel's corner, while the blur and
  // the scrims are laid out over the whole header. The panel's place in the header links the two.
  std::vector<ui::canvas::Geometry> draw(const State&, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override {
    const ui::Size size{bounds.width, bounds.height};
    const ui::Point at = glass_origin(placement, header, size);
    const ui::Rect panel{at.x, at.y, size.width, size.height};
    ui::canvas::Frame frame(size);
    const ui::Radius radius(placement.radius);
    const auto picture = [&](const blur::BlurredPicture& p, float opacity) {
      ui::canvas::Image image;
      image.handle = p.image;
      image.opacity = opacity;
      image.radius = radius;
      image.crop = cover_source(picture_pixels(p), header, panel);
      frame.draw_image(ui::Rect{0, 0, size.width, size.height}, std::move(image));
    };
    if (blurs.first) picture(*blurs.first, 1);
    // During a fade the second blur goes over the first with the fade's progress as its opacity.
    // With no first blur to show through, it is drawn at full strength.
    if (blurs.second) picture(*blurs.second, blurs.first ? blurs.progress : 1);
    const ui::canvas::Path shape = ui::canvas::Path::make_rounded_rectangle({0, 0}, size, radius);
    for (const Scrim& s : scrims) {
      ui::canvas::LinearGradient g;
      // Moving the ends by the panel's origin makes the gradient continue the one on the header.
      // For a panel at x = 700, a scrim from 0 to 1000 runs from -700 to 300, so the panel shows
      // just its own stretch.
      g.start = {s.start.x - at.x, s.start.y - at.y};
      g.end = {s.end.x - at.x, s.end.y - at.y};
      g.stops = s.stops;
      frame.fill(shape, ui::canvas::Fill(std::move(g)));
    }
    std::vector<ui::canvas::Geometry> out;
    out.push_back(std::move(frame).into_geometry());
    return out;
  }
};

}  // namespace

// A change of hero fades for 1.2 seconds. The cubic curve starts fast and settles slowly: after
// 0.6 seconds half the time is left and progress is 1 - 0.125 = 0.875. With no previous hero, or a
// time outside that span, fading isn't switched on.
HeroRotation hero_rotation(std::optional<std::size_t> previous, std::size_t current, double elapsed_seconds,
                           std::map<std::size_t, blur::BlurredPicture> blurred) {
  HeroRotation r;
  r.current = current;
  r.blurred = std::move(blurred);
  if (previous && elapsed_seconds >= 0 && elapsed_seconds < 1.2) {
    r.fading = true;
    r.previous = *previous;
    const double left = 1 - elapsed_seconds / 1.2;
    r.progress = static_cast<float>(1 - left * left * left);
  }
  return r;
}

// In a header of 1000 by 400, a panel of 200 by 100 with margins 20 and 16 sits at (780, 16) for
// TopRight and (780, 284) for BottomRight. BottomRight leaves the switch, so its result also
// serves as the fallback.
ui::Point glass_origin(const GlassPlacement& placement, ui::Size header, ui::Size panel) {
  switch (placement.corner) {
    case Corner::TopLeft:
      return {placement.margin_x, placement.margin_y};
    case Corner::TopRight:
      return {header.width - placement.margin_x - panel.width, placement.margin_y};
    case Corner::BottomRight:
      break;
  }
  return {header.width - placement.margin_x - panel.width, header.height - placement.margin_y - panel.height};
}

// Maps a panel back to picture pixels. For a picture of 500 by 250 in a header of 1000 by 400 the
// scale is 2, and 50 is cut off at the top. A panel at (780, 284) of 200 by 100 then gives x 390,
// y 167, width 100 and height 50.
ui::Rect cover_source(ui::Size picture, ui::Size header, const ui::Rect& panel) {
  // A zero, negative or NaN size would break the divisions below, so the whole picture is used, at
  // least 1 by 1.
  if (!(picture.width > 0 && picture.height > 0 && header.width > 0 && header.height > 0))
    return {0, 0, std::max(picture.width, 1.f), std::max(picture.height, 1.f)};
  // The header picture is scaled to cover and centred; the blurred copy has
  // the same proportions, so the same mapping finds the panel in it.
  const float scale = std::max(header.width / picture.width, header.height / picture.height);
  const float left = (picture.width * scale - header.width) / 2;
  const float top = (picture.height * scale - header.height) / 2;
  float x = (panel.x + left) / scale, y = (panel.y + top) / scale;
  float w = panel.width / scale, h = panel.height / scale;
  // The corner is limited first, because the room left for width and height depends on it. The
  // small minimum at the end keeps the crop from being empty.
  x = std::clamp(x, 0.f, picture.width);
  y = std::clamp(y, 0.f, picture.height);
  w = std::clamp(w, 0.f, picture.width - x);
  h = std::clamp(h, 0.f, picture.height - y);
  return {x, y, std::max(w, 1e-3f), std::max(h, 1e-3f)};
}

// Chooses the blurs by what is ready. In a fade with the new blur present, both are returned, and
// the old one may be empty. If the new one is missing, the old blur is held without fading. With
// neither, hero 0 can use the backdrop's blur and other heroes get none.
HeroBlurs blurred_heroes(const HeroRotation& heroes, const std::optional<blur::BlurredPicture>& backdrop_blur) {
  const auto entry = [&](std::size_t i) -> std::optional<blur::BlurredPicture> {
    const auto it = heroes.blurred.find(i);
    if (it == heroes.blurred.end()) return std::nullopt;
    return it->second;
  };
  const auto current = entry(heroes.current);
  if (heroes.fading && current) return {entry(heroes.previous), current, heroes.progress};
  if (heroes.fading) {
    if (auto previous = entry(heroes.previous)) return {previous, std::nullopt, 0};
  } else if (current) {
    return {current, std::nullopt, 0};
  }
  // The backdrop picture is the first hero: its blur stands in for hero 0.
  if (heroes.current == 0) return {backdrop_blur, std::nullopt, 0};
  return {};
}

// Doesn't check the index; hero_stack limits it before calling.
Element hero_image(const Product& product, float height, std::size_t index) {
  return ui::image(product.heroes[index]).width(Length::fill()).height(height).content_fit(ui::ContentFit::Cover);
}

// The old hero stays opaque under the new one, so the page behind doesn't show through mid-fade.
// If either index is out of range there is no fade, and the current one is limited to the last
// hero. Without heroes the cover is used, and without a cover nothing is pushed.
void hero_stack(ui::Stack& stack, const Product& product, const HeroRotation& heroes, float height) {
  const std::size_t count = product.heroes.size();
  if (count > 0) {
    if (heroes.fading && heroes.previous < count && heroes.current < count) {
      stack.push(hero_image(product, height, heroes.previous).any());
      stack.push(ui::image(product.heroes[heroes.current])
                     .width(Length::fill())
                     .height(height)
                     .content_fit(ui::ContentFit::Cover)
                     .opacity(heroes.progress));
    } else {
      stack.push(hero_image(product, height, std::min(count - 1, heroes.current)).any());
    }
  } else if (product.cover) {
    stack.push(ui::image(*product.cover).width(Length::fill()).height(height).content_fit(ui::ContentFit::Cover));
  }
}

Element scrim(ui::Gradient gradient, float height) {
  return ui::container(ui::space())
      .width(Length::fill())
      .height(height)
      .style(style::given_background(std::move(gradient)));
}

// width and height are the header's, not the panel's. With no blur the content comes back bare and
// the scrims are dropped.
Element glass_panel(Element content, const GlassPlacement& placement, const HeroBlurs& blurs, float width, float height,
                    std::vector<Scrim> scrims) {
  if (!blurs.has_blur()) return content;
  GlassProgram program;
  program.placement = placement;
  program.blurs = blurs;
  program.header = {width, height};
  program.scrims = std::move(scrims);
  ui::Stack stack(
      {ui::canvas_widget(std::move(program)).width(Length::fill()).height(Length::fill()).widget(), content.any()});
  // Makes the content, at index 1, the base layer; the canvas at index 0 merely asks to fill.
  stack.base(1);
  return stack;
}

Element back_button(const std::string& page_title, bool has_blur) {
  auto content = ui::row({Element(widgets::icon(kChevronIcon, 16, ui::Color::white())).any(),
                          widgets::plain_text(page_title, 13, ui::Color::white())})
                     .spacing(4)
                     .align_y(ui::Vertical::Center);
  return ui::button(content).on_press(Message(pmsg::Back{})).padding({6, 12}).style(style::hero_back_button(has_blur));
}

// The first white takes its alpha from palette[4], so it follows a faded palette; the second stays
// at 0.8.
Element sim_switch(float thumb_pos, const Palette& palette, bool has_blur) {
  auto sw = widgets::sim_switch<Message>(thumb_pos, palette[8], white(palette[4].a), white(0.8f),
                                         Message(pmsg::SetSimulator{false}), Message(pmsg::SetSimulator{true}));
  return ui::container(sw).padding(3).style(style::dark_glass(has_blur, 9));
}

Element chip(Element content, float radius, bool highlighted) {
  return ui::container(content.any()).padding({3, 9}).style(style::thumb_frame(radius, highlighted));
}

// The current dot is 26 wide and the others 14. The padding of 6 above and below makes the 3-high
// bar a target 15 high.
Element hero_dots(std::size_t count, std::size_t current) {
  ui::Row dots;
  for (std::size_t i = 0; i < count; ++i) {
    const bool on = i == current;
    dots.push(ui::button(ui::container(ui::space()).width(on ? 26 : 14).height(3).style(style::header_dot(on)))
                  .on_press(Message(pmsg::ShowHero{i}))
                  .padding({6, 0})
                  .style(style::text_button()));
  }
  return dots.spacing(5).align_y(ui::Vertical::Center);
}

ui::Color shaded_colour(const Product& product) {
  const ui::Color c = product.color;
  return ui::Color::rgba(c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, c.a);
}

// Over a header 1000 wide, the alpha falls from 0.94 at the left to 0.55 at 420 and 0 at 720,
// leaving the rest clear. The last stop keeps the colour and drops just its alpha.
ui::Gradient side_gradient(const Product& product) {
  const ui::Color c = shaded_colour(product);
  ui::Gradient g(std::numbers::pi_v<float> / 2);
  g.add_stop(0, c.with_alpha(0.94f)).add_stop(0.42f, c.with_alpha(0.55f)).add_stop(0.72f, c.with_alpha(0));
  return g;
}

// The same stops as side_gradient along a line in header coordinates, so the shading inside a
// glass panel meets the shading around it.
Scrim side_scrim(const Product& product, float width) { return {{0, 0}, {width, 0}, side_gradient(product).stops}; }

// The title's text and font come from title_text, the subtitle's font from the product's
// title_font key. Without a subtitle the column holds the title alone.
ui::Column title_column(const Product& product, float title_size, float spacing) {
  const catalog::TitleText title = product.title_text(product.name);
  ui::Column col({widgets::kit_text(title.text, title.font, title_size, ui::Color::white())});
  if (product.subtitle) {
    const catalog::TitleFont f = catalog::TitleFont::for_key(product.title_font);
    ui::Font font;
    font.family = f.subtitle_family;
    font.weight = f.subtitle_weight;
    col.push(widgets::kit_text(*product.subtitle, font, 19, white(0.92f)));
  }
  return col.spacing(spacing);
}

}  // namespace product
