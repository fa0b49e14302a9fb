// Small pieces of the details page: the two action buttons, labels, fact
// rows, headings, titled cards and the progress bar canvas.
#include <cmath>

#include "ui/ui.h"
#include "widgets/button_styles.h"
#include "widgets/buttons.h"
#include "widgets/chips.h"
#include "widgets/container_styles.h"
#include "widgets/text.h"
#include "workshop/views.h"

namespace workshop {

using ui::Length;

// Blends each channel on its own, alpha included: k = 0 gives a and k = 1 gives b. For example, a
// channel going from 0.2 to 0.6 at k = 0.25 comes out as 0.3. k is not clamped, so a value outside
// 0 to 1 runs past the two colours.
ui::Color mix(ui::Color a, ui::Color b, float k) {
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}

std::string version_text(const catalog::Version& v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

// Both the button and the container inside it fill the width; the container is what gives the
// label room to be centred in.
El secondary_action(std::string label, const Palette& palette, Message message) {
  auto face = ui::container(widgets::kit_text(widgets::upper(label), widgets::jost(), 12, palette[4]))
                  .width(Length::fill())
                  .align_x(ui::Horizontal::Center);
  return ui::button(face)
      .on_press(std::move(message))
      .width(Length::fill())
      .padding({8, 16})
      .style(style::secondary_button(palette[6], palette[7]));
}

El primary_action(std::string label, const Palette& palette, Message message) {
  // The label stays white in every palette and takes just the alpha of palette[4], so it fades
  // together with the text around it when the palette is faded.
  auto face = ui::container(
                  widgets::kit_text(widgets::upper(label), widgets::jost(), 13, ui::Color::rgba(1, 1, 1, palette[4].a)))
                  .width(Length::fill())
                  .align_x(ui::Horizontal::Center);
  auto b = ui::button(face)
               .on_press(std::move(message))
               .width(Length::fill())
               .padding({9, 16})
               .style(style::primary_button(palette[8]));
  return widgets::glow(b, 8);
}

ui::AnyElement accent_label(std::string_view text, ui::Color color) {
  return widgets::kit_text(widgets::upper(text), widgets::jost(), 11, color);
}

ui::AnyElement fact_row(std::string_view label, ui::AnyElement value, const Palette& palette) {
  return ui::row({widgets::plain_text(std::string(label), 12, palette[5]), ui::horizontal_space(), value})
      .align_y(ui::Vertical::Center);
}

ui::AnyElement section_heading(std::string_view text, std::optional<std::uint64_t> count, const Palette& palette) {
  auto heading = ui::row({widgets::kit_text(std::string(text), widgets::jost(), 13, palette[5])})
                     .spacing(10)
                     .align_y(ui::Vertical::Center);
  // The test is for a missing count, not for zero: a count of 0 still gets its badge.
  if (count) heading.push(widgets::count_badge(*count, palette));
  return heading;
}

ui::AnyElement titled_card(std::string title, ui::AnyElement content, const Palette& palette) {
  auto column =
      ui::column({widgets::kit_text(widgets::upper(title), widgets::jost(), 12, palette[5]), content}).spacing(8);
  return ui::container(column).width(Length::fill()).padding({15, 16}).style(style::card(palette));
}

ui::canvas::Geometry progress_draw(const ProgressBar& bar, const ui::Rect& bounds) {
  ui::canvas::Frame frame(bounds.size());
  // NaN compares false with both limits, so the clamp could not bring it into range; it is counted
  // as 0 first.
  const float fraction = std::isnan(bar.fraction) ? 0.0f : std::clamp(bar.fraction, 0.0f, 1.0f);
  const float w = fraction * bounds.width;
  // Only the filled part is drawn, with no track behind it. A fraction of 0.25 on bounds of 200 by
  // 3 gives a bar 50 wide with a radius of 1.5. At zero width nothing is added, and the empty
  // frame is still returned as a layer.
  if (w > 0)
    frame.fill(ui::canvas::Path::make_rounded_rectangle({0, 0}, {w, bounds.height}, ui::Radius(bounds.height / 2)),
               bar.fill);
  return std::move(frame).into_geometry();
}

std::vector<ui::canvas::Geometry> ProgressBar::draw(const std::monostate&, const ui::Theme&, const ui::Rect& bounds,
                                                    const ui::Cursor&) const {
  std::vector<ui::canvas::Geometry> layers;
  layers.push_back(progress_draw(*this, bounds));
  return layers;
}

}  // namespace workshop
