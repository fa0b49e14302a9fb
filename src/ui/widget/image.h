#pragma once
// Pictures: raster images by handle and tinted SVG documents.
#include "ui/style/svg.h"
#include "ui/widget/widget.h"

namespace ui {

class ImageWidget : public Widget {
 public:
  ImageHandle handle;
  Length width = Length::shrink(), height = Length::shrink();
  ImageDraw options;

  SizeHint size() const override { return {width, height}; }
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
};

// The size a picture of `image` takes in `bounds` under `fit`.
Size fit_size(ContentFit fit, Size image, Size bounds);

class Image {
 public:
  explicit Image(ImageHandle h) : w_(std::make_shared<ImageWidget>()) { w_->handle = std::move(h); }
  Image& width(Length l) {
    w_->width = l;
    return *this;
  }
  Image& width(float v) { return width(Length::fixed(v)); }
  Image& height(Length l) {
    w_->height = l;
    return *this;
  }
  Image& height(float v) { return height(Length::fixed(v)); }
  Image& content_fit(ContentFit f) {
    w_->options.fit = f;
    return *this;
  }
  Image& crop(Rect source_pixels) {
    w_->options.crop = source_pixels;
    return *this;
  }
  Image& border_radius(Radius r) {
    w_->options.radius = r;
    return *this;
  }
  Image& opacity(float a) {
    w_->options.opacity = a;
    return *this;
  }
  Image& filter(FilterMethod f) {
    w_->options.filter = f;
    return *this;
  }
  std::shared_ptr<Widget> widget() const { return w_; }

 private:
  std::shared_ptr<ImageWidget> w_;
};

inline Image image(ImageHandle handle) { return Image(std::move(handle)); }

// Pictures shown in turn, each cross-fading over the one before, on the draw
// clock: the widget repaints only itself, so a cycle costs no messages and
// no rebuilds of the view. Step `first` shows until `origin_ns`; then every
// `period_ns` the next picture fades in over `fade_ns`.
struct ImageCycle {
  std::uint64_t first = 0;
  std::uint64_t origin_ns = 0;
  std::uint64_t period_ns = 2'000'000'000;
  std::uint64_t fade_ns = 400'000'000;
  std::uint64_t frame_ns = 40'000'000;  // 25 frames a second while fading
  // The cycle stands still at this instant (a window in the background).
  std::optional<std::uint64_t> frozen_ns;
};

// What the cycle shows at `now_ns`: the step, its fade-in progress 0..1, and
// when it next looks different (none while frozen).
struct CycleFrame {
  std::uint64_t step = 0;
  float progress = 1;
  std::optional<std::uint64_t> next_change_ns;
};
CycleFrame cycle_frame(const ImageCycle& cycle, std::uint64_t now_ns);
// A cycle standing still at `step`, `progress` (0..1) into its fade.
ImageCycle still_cycle(std::uint64_t step, float progress);

class CycleImageWidget : public Widget {
 public:
  std::vector<ImageHandle> frames;
  ImageCycle cycle;
  Length width = Length::shrink(), height = Length::shrink();
  float opacity = 1;

  SizeHint size() const override { return {width, height}; }
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
};

inline std::shared_ptr<Widget> image_cycle(std::vector<ImageHandle> frames, ImageCycle cycle, float size,
                                           float opacity) {
  auto w = std::make_shared<CycleImageWidget>();
  w->frames = std::move(frames);
  w->cycle = cycle;
  w->width = w->height = Length::fixed(size);
  w->opacity = opacity;
  return w;
}

// Without a size an SVG fills the width and is as high as it is wide.
class SvgWidget : public Widget {
 public:
  SvgHandle handle;
  Length width = Length::fill(), height = Length::shrink();
  float opacity = 1;
  SvgStyleFn style;

  SizeHint size() const override { return {width, height}; }
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
};

class Svg {
 public:
  explicit Svg(SvgHandle h) : w_(std::make_shared<SvgWidget>()) { w_->handle = std::move(h); }
  Svg& width(Length l) {
    w_->width = l;
    return *this;
  }
  Svg& width(float v) { return width(Length::fixed(v)); }
  Svg& height(Length l) {
    w_->height = l;
    return *this;
  }
  Svg& height(float v) { return height(Length::fixed(v)); }
  Svg& opacity(float a) {
    w_->opacity = a;
    return *this;
  }
  Svg& style(SvgStyleFn f) {
    w_->style = std::move(f);
    return *this;
  }
  std::shared_ptr<Widget> widget() const { return w_; }

 private:
  std::shared_ptr<SvgWidget> w_;
};

inline Svg svg(SvgHandle handle) { return Svg(std::move(handle)); }

}  // namespace ui
