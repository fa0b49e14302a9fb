#pragma once
// Line icons (SVG bodies in a 24 x 24 box with one stroke style) and the
// rail's cycling silhouette icon.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/core/image.h"
#include "ui/style/svg.h"
#include "ui/widget/image.h"
#include "ui/widget/widget.h"

namespace widgets {

// Chevrons of the viewers' previous and next buttons and of the back links.
inline constexpr std::string_view kChevronLeftIcon = R"(<path d="M15 6l-6 6 6 6"/>)";
inline constexpr std::string_view kChevronRightIcon = R"(<path d="M9 6l6 6-6 6"/>)";
inline constexpr std::string_view kCrossIcon = R"(<path d="M6 6l12 12M18 6L6 18"/>)";
inline constexpr std::string_view kBagIcon = R"(<path d="M5 8h14l-1.2 12H6.2z"/><path d="M9 8V6.5a3 3 0 0 1 6 0V8"/>)";

// The complete SVG document of an icon body.
std::string icon_document(std::string_view body);
ui::AnyElement icon(std::string_view body, float size, const ui::Color& color);

// One frame of the silhouette cycle: its alpha channel, row after row.
struct IconFrame {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> alpha;
};
// The embedded silhouettes that could be decoded, in their fixed order.
const std::vector<IconFrame>& icon_frames();

using IconKey = std::array<std::uint8_t, 3>;
// Red, green and blue to bytes: x 255, rounded half away from zero, clamped.
IconKey icon_key(const ui::Color& color);
// The frames tinted to `color`, tinted once per key for the whole run.
std::vector<ui::ImageHandle> tinted_frames(const ui::Color& color);

// The silhouettes shown in turn on `cycle`'s clock, each cross-fading from
// the one before; the icon repaints itself, so the cycle needs no frames of
// the whole window.
ui::AnyElement icon_cached(const ui::ImageCycle& cycle, float size, const ui::Color& color);

}  // namespace widgets

namespace style {
ui::SvgStyleFn svg_tint(ui::Color color);
}  // namespace style
