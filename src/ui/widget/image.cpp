#include "ui/widget/image.h"

#include <algorithm>
#include <cmath>

namespace ui {

Size fit_size(ContentFit fit, Size image, Size bounds) {
  if (image.width <= 0 || image.height <= 0) return bounds;
  const float contain = std::min(bounds.width / image.width, bounds.height / image.height);
  const float cover = std::max(bounds.width / image.width, bounds.height / image.height);
  switch (fit) {
    case ContentFit::Contain:
      return {image.width * contain, image.height * contain};
    case ContentFit::Cover:
      return {image.width * cover, image.height * cover};
    case ContentFit::Fill:
      return bounds;
    case ContentFit::None:
      return image;
    case ContentFit::ScaleDown: {
      const float s = std::min(contain, 1.f);
      return {image.width * s, image.height * s};
    }
  }
  return bounds;
}

Node ImageWidget::layout(Tree&, const Limits& limits, const Services& services) {
  Size natural{0, 0};
  if (options.crop)
    natural = options.crop->size();
  else if (services.images) {
    auto known = services.images->image_size(handle);
    if (known)
      natural = *known;
    else if (services.unknown_images && handle.valid())
      ++*services.unknown_images;
  }
  const Limits l = limits.width(width).height(height);
  const Size final_size = l.resolve(width, height, natural);
  const Size full = fit_size(options.fit, natural, final_size);
  return Node(Size{width.is_shrink() ? std::min(final_size.width, full.width) : final_size.width,
                   height.is_shrink() ? std::min(final_size.height, full.height) : final_size.height});
}

void ImageWidget::draw(const Tree&, const DrawContext& ctx, const Layout& layout, const Cursor&) const {
  const Rect b = layout.bounds();
  if (!handle.valid() || b.width <= 0 || b.height <= 0 || !b.intersects(ctx.viewport)) return;
  ctx.painter().draw_image(handle, b, options);
}

Node SvgWidget::layout(Tree&, const Limits& limits, const Services&) {
  const Limits l = limits.width(width).height(height);
  const float w = l.resolve_width(width, std::isfinite(l.max.width) ? l.max.width : 0);
  return Node(Size{w, l.resolve_height(height, w)});
}

void SvgWidget::draw(const Tree&, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const {
  const Rect b = layout.bounds();
  if (!handle.valid() || !b.intersects(ctx.viewport)) return;
  std::optional<Color> tint;
  if (style) tint = style(ctx.theme(), cursor.is_over(b) ? SvgStatus::Hovered : SvgStatus::Idle).color;
  ctx.painter().draw_svg(handle, b, tint, opacity);
}

}  // namespace ui
