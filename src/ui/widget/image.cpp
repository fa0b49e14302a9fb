/*
 * Sizes and paints raster pictures, SVG documents and a cross-fading cycle of pictures. The raster
 * widget finds a natural size, resolves it against the limits and trims it with fit_size. The
 * cycle keeps no state of its own: cycle_frame works out from the draw time alone which pictures
 * show, how far the fade is and when to paint next, and draw passes that instant to repaint_at.
 */
#include "ui/widget/image.h"

#include <algorithm>
#include <cmath>

namespace ui {

// Scales by the smaller of the two side ratios to fit inside the bounds, or by the larger to cover
// them. A 100 by 50 image in 80 by 80 has ratios 0.8 and 1.6: Contain gives 80 by 40, Cover 160 by
// 80.
Size fit_size(ContentFit fit, Size image, Size bounds) {
  // An empty size would divide by zero below, so the bounds are the answer.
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
      // The cap of 1 means that a small image is never enlarged.
      const float s = std::min(contain, 1.f);
      return {image.width * s, image.height * s};
    }
  }
  return bounds;
}

Node ImageWidget::layout(Tree&, const Limits& limits, const Services& services) {
  Size natural{0, 0};
  // A crop replaces the natural size, so the image service is not asked. Otherwise an unknown size
  // counts as zero, and a valid handle adds to the unknown_images counter if there is one.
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
  // A shrinking side gives up the room the fitted picture leaves empty: 100 by 50 contained in 80
  // by 50 is 80 by 40, so a shrinking height drops to 40.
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
  // An unbounded width has no finite value to offer, so 0 is used in its place.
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

namespace ui {

// For an origin at 1 s, a period of 2 s, a fade of 0.4 s and now at 5.1 s, 4.1 s have passed: two
// turns and 0.1 s. The step is first + 2, the progress 0.25, and the next change comes one
// frame_ns later.
CycleFrame cycle_frame(const ImageCycle& cycle, std::uint64_t now_ns) {
  // Without a start instant the first picture stands alone.
  if (cycle.origin_ns == 0 || cycle.period_ns == 0) return {cycle.first, 1, std::nullopt};
  const std::uint64_t t = cycle.frozen_ns ? std::min(*cycle.frozen_ns, now_ns) : now_ns;
  // The times are unsigned, so an instant before the origin has to count as 0 and not wrap round.
  const std::uint64_t elapsed = t > cycle.origin_ns ? t - cycle.origin_ns : 0;
  const std::uint64_t turns = elapsed / cycle.period_ns;
  const std::uint64_t into = elapsed - turns * cycle.period_ns;
  CycleFrame f;
  f.step = cycle.first + turns;
  f.progress = cycle.fade_ns == 0 ? 1.f : std::min(float(double(into) / double(cycle.fade_ns)), 1.f);
  // A frozen cycle leaves next_change_ns empty, so draw schedules no repaint.
  if (cycle.frozen_ns) return f;
  const std::uint64_t period_start = cycle.origin_ns + turns * cycle.period_ns;
  // While fading, the next change is one frame away but no later than the end of the fade. The
  // minimum of 1 ns keeps it ahead of t even if frame_ns is 0.
  if (into < cycle.fade_ns)
    f.next_change_ns = std::min(t + std::max<std::uint64_t>(cycle.frame_ns, 1), period_start + cycle.fade_ns);
  else
    f.next_change_ns = period_start + cycle.period_ns;
  return f;
}

ImageCycle still_cycle(std::uint64_t step, float progress) {
  ImageCycle c;
  c.first = step;
  // An origin of 0 would mean a cycle without a start, so the smallest other value is used. A
  // progress of 0.5 freezes it 200,000,000 ns later, halfway through the default fade.
  c.origin_ns = 1;
  c.frozen_ns = c.origin_ns + std::uint64_t(double(std::clamp(progress, 0.f, 1.f)) * double(c.fade_ns));
  return c;
}

Node CycleImageWidget::layout(Tree&, const Limits& limits, const Services&) {
  const Limits l = limits.width(width).height(height);
  return Node(l.resolve(width, height, Size{0, 0}));
}

void CycleImageWidget::draw(const Tree&, const DrawContext& ctx, const Layout& layout, const Cursor&) const {
  const Rect b = layout.bounds();
  // The empty check also guards the modulo by the number of frames below.
  if (frames.empty() || b.width <= 0 || b.height <= 0) return;
  // Out of sight it asks for nothing: the frame that shows it again does.
  if (!b.intersects(ctx.viewport)) return;
  const CycleFrame f = cycle_frame(cycle, ctx.now_ns);
  if (f.next_change_ns) ctx.repaint_at(b, *f.next_change_ns);
  const std::uint64_t k = frames.size();
  ImageDraw options;
  if (f.progress < 1) {
    options.opacity = (1 - f.progress) * opacity;
    // The outgoing picture goes first, under the incoming one. Adding k before taking 1 keeps the
    // unsigned index from wrapping at step 0: with 3 frames it gives 2.
    ctx.painter().draw_image(frames[(f.step + k - 1) % k], b, options);
  }
  options.opacity = f.progress * opacity;
  ctx.painter().draw_image(frames[f.step % k], b, options);
}

}  // namespace ui
