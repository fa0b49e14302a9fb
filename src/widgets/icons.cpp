/*
 * Makes icons in two ways. The first wraps an SVG body in a fixed opening tag and shows it through
 * a tinted Svg widget. The second renders embedded SVG files once, keeps only their alpha, paints
 * that in a requested colour and caches the image handles for an image cycle. When no embedded
 * frame could be rendered, the second way falls back to the first.
 */
#include "widgets/icons.h"

#include <cmath>
#include <map>
#include <mutex>

#include "tw_widgets_icons_embedded.h"
#include "ui/canvas/picture.h"
#include "ui/widget/image.h"
#include "ui/widget/stack.h"

namespace widgets {
namespace {

constexpr std::string_view kOpen =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="black" stroke-width="1.7" )"
    R"(stroke-linecap="round" stroke-linejoin="round">)";
// Any edit to the opening tag must update this length too, or the build stops.
static_assert(kOpen.size() == 153);

constexpr const char* kFrameNames[] = {"airliner.svg", "propeller.svg", "business-jet.svg", "glider.svg",
                                       "coastline.svg"};

std::uint8_t channel(float v) {
  // 0.5 gives 127.5 and so 128; the clamp comes before the cast because converting an out-of-range
  // float to a byte is undefined.
  const float r = std::round(v * 255);  // halves away from zero
  return static_cast<std::uint8_t>(std::clamp(r, 0.f, 255.f));
}

std::optional<IconFrame> decode_frame(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  const auto svg = ui::SvgHandle::from_bytes(std::string(bytes.begin(), bytes.end()));
  auto pic = ui::canvas::render_picture(
      96, 96,
      [&](ui::canvas::Frame& f) {
        f.draw_svg(svg, {0, 0, 96, 96});
      },
      ui::canvas::Alpha::Straight);
  if (!pic) return std::nullopt;
  IconFrame frame{pic->width, pic->height, {}};
  frame.alpha.resize(std::size_t(pic->width) * pic->height);
  bool drawn = false;
  // Only every fourth byte, the alpha, is kept, so the colours drawn in the file do not matter.
  for (std::size_t i = 0; i < frame.alpha.size(); ++i) {
    frame.alpha[i] = pic->rgba[i * 4 + 3];
    drawn = drawn || frame.alpha[i] != 0;
  }
  if (!drawn) return std::nullopt;  // nothing decoded
  return frame;
}

}  // namespace

std::string icon_document(std::string_view body) {
  std::string doc;
  doc.reserve(kOpen.size() + body.size() + 6);
  doc.append(kOpen).append(body).append("</svg>");
  return doc;
}

ui::AnyElement icon(std::string_view body, float size, const ui::Color& color) {
  return ui::Svg(ui::SvgHandle::from_bytes(icon_document(body)))
      .width(size)
      .height(size)
      .opacity(color.a)
      .style(style::svg_tint(color));
}

// The static is filled on the first call, and the language makes other threads wait for it. Frames
// that fail are left out, so the list may be shorter than kFrameNames, or empty.
const std::vector<IconFrame>& icon_frames() {
  static const std::vector<IconFrame> frames = [] {
    std::vector<IconFrame> out;
    for (const char* name : kFrameNames)
      if (auto f = decode_frame(kit_icons::embedded(name))) out.push_back(std::move(*f));
    return out;
  }();
  return frames;
}

IconKey icon_key(const ui::Color& color) { return {channel(color.r), channel(color.g), channel(color.b)}; }

// The key leaves alpha out, so a colour that merely fades keeps hitting the same entry;
// icon_cached passes the alpha on separately.
std::vector<ui::ImageHandle> tinted_frames(const ui::Color& color) {
  static std::mutex mutex;
  static std::map<IconKey, std::vector<ui::ImageHandle>> cache;
  const IconKey key = icon_key(color);
  // Held through the tinting as well, so two threads asking for a new colour cannot both build it.
  std::lock_guard lock(mutex);
  auto it = cache.find(key);
  if (it == cache.end()) {
    std::vector<ui::ImageHandle> handles;
    for (const auto& f : icon_frames()) {
      std::vector<std::uint8_t> px(f.alpha.size() * 4);
      for (std::size_t i = 0; i < f.alpha.size(); ++i) {
        px[i * 4] = key[0];
        px[i * 4 + 1] = key[1];
        px[i * 4 + 2] = key[2];
        px[i * 4 + 3] = f.alpha[i];
      }
      handles.push_back(ui::ImageHandle::from_rgba(f.width, f.height, std::move(px)));
    }
    it = cache.emplace(key, std::move(handles)).first;
  }
  return it->second;
}

ui::AnyElement icon_cached(const ui::ImageCycle& cycle, float size, const ui::Color& color) {
  auto handles = tinted_frames(color);
  if (handles.empty()) return icon(kBagIcon, size, color);
  return ui::AnyElement(ui::image_cycle(std::move(handles), cycle, size, color.a));
}

}  // namespace widgets

namespace style {
ui::SvgStyleFn svg_tint(ui::Color color) {
  return [color](const ui::Theme&, ui::SvgStatus) { return ui::SvgStyle{color}; };
}
}  // namespace style
