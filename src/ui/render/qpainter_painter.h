#pragma once
// The Painter on QPainter, for any paint device (window, QImage). The QPainter
// is set up so that one unit is one layout unit; `scale_factor` says how many
// device pixels that is, so shadows, pictures and SVGs are rendered at the
// device's resolution.
#include <QPainter>
#include <array>
#include <optional>
#include <vector>

#include "ui/render/image_store.h"
#include "ui/render/painter.h"
#include "ui/render/shadow_cache.h"
#include "ui/render/text_engine.h"

namespace ui::render {

// Caches that outlive a frame; one per window (or offscreen renderer).
struct RenderContext {
  ShadowCache shadows;
  QtTextEngine* text = &shared_text_engine();
};

class QPainterPainter final : public Painter, public ImageInfo {
 public:
  QPainterPainter(QPainter& painter, float scale_factor, RenderContext& context);
  ~QPainterPainter() override;

  void fill_quad(const Rect& bounds, const Background& background, const Border& border, const Shadow& shadow) override;
  void draw_paragraph(const Paragraph& paragraph, Point top_left, Color color, const Rect& clip) override;
  void draw_image(const ImageHandle& image, const Rect& bounds, const ImageDraw& options) override;
  void draw_svg(const SvgHandle& svg, const Rect& bounds, std::optional<Color> tint, float opacity) override;
  void draw_geometry(const canvas::Geometry& geometry, Point origin) override;

  void push_clip(const Rect& clip) override;
  void pop_clip() override;
  void push_transform(Vector translation, float scale, Point origin) override;
  void pop_transform() override;

  TextEngine& text() override { return *context_.text; }
  ImageInfo& images() override { return *this; }
  float scale_factor() const override { return scale_; }
  std::optional<Size> image_size(const ImageHandle& handle) override;

  QPainter& qpainter() { return painter_; }

 private:
  QPainter& painter_;
  float scale_;
  RenderContext& context_;
  int depth_ = 0;
};

// Replays recorded canvas geometry; the painter's transform maps frame units
// to the device with `scale` pixels per unit.
void replay_geometry(QPainter& painter, const canvas::Geometry& geometry, float scale, QtTextEngine& text);

// Pictures already fetched during one replay, in small direct-mapped
// tables: a picture drawn many times (sprites, marks) is looked up in the
// shared store once, while a frame of thousands of distinct pictures (a
// board's pieces) allocates nothing per draw.
struct PictureMemo {
  static constexpr std::size_t kSlots = 256;
  struct Decoded {
    std::uint64_t id = 0;  // 0: empty (no valid handle has it)
    std::optional<QImage> image;
  };
  struct Scaled {
    std::optional<ScaledKey> key;
    QImage image;
  };
  std::array<Decoded, kSlots> decoded;
  std::array<Scaled, kSlots> scaled;
};

// Draws a picture into `target` (layout units) by the fit, crop, radii,
// opacity and filter of `options`. `exact_edges`: cover partial pixels at
// the edges (moving sprites), instead of Qt's whole-pixel placement.
void draw_picture(QPainter& painter, const ImageHandle& handle, const QImage& image, const QRectF& target,
                  const ImageDraw& options, float scale, bool exact_edges = false, PictureMemo* memo = nullptr);

// Background brush: a colour, or a gradient by angle over `bounds`.
QBrush background_brush(const Background& background, const QRectF& bounds);

}  // namespace ui::render
