#pragma once
// What widgets draw into. The QPainter implementation lives in
// render/qpainter_painter.*; widgets never see Qt.
#include <cstdint>
#include <memory>
#include <optional>

#include "ui/core/color.h"
#include "ui/core/geometry.h"
#include "ui/core/image.h"
#include "ui/core/text.h"
#include "ui/style/background.h"

namespace ui {

namespace canvas {
class Geometry;  // recorded canvas drawing, see ui/canvas
}

enum class ContentFit : std::uint8_t { Contain, Cover, Fill, None, ScaleDown };
enum class FilterMethod : std::uint8_t { Linear, Nearest };

// A part of the window that a widget will draw differently at `at_ns` (the
// draw clock) without any message: the window repaints only that part then.
struct Repaint {
  Rect area;
  std::uint64_t at_ns = 0;
};

struct ImageDraw {
  ContentFit fit = ContentFit::Contain;
  std::optional<Rect> crop;  // in source pixels
  Radius radius;             // TL, TR, BR, BL like containers
  float opacity = 1;
  FilterMethod filter = FilterMethod::Linear;
};

// A shaped paragraph, cached by the renderer; measuring and drawing one text
// twice in a frame shapes it once.
class Paragraph {
 public:
  virtual ~Paragraph() = default;
  virtual Size min_bounds() const = 0;  // the size the text takes
  // The link under a point in the paragraph's own coordinates, if any.
  virtual std::optional<std::string> link_at(Point p) const = 0;
};

class TextEngine {
 public:
  virtual ~TextEngine() = default;
  virtual std::shared_ptr<const Paragraph> shape(const ParagraphText& paragraph_text) = 0;
};

// Size of a picture in pixels once decoded, if it is known yet.
class ImageInfo {
 public:
  virtual ~ImageInfo() = default;
  virtual std::optional<Size> image_size(const ImageHandle& handle) = 0;
};

class Painter {
 public:
  virtual ~Painter() = default;

  // A rectangle with background clipped to its rounded corners, a border
  // inside its bounds and a blurred drop shadow under it. The shadow is drawn
  // also when the background draws nothing.
  virtual void fill_quad(const Rect& bounds, const Background& background, const Border& border,
                         const Shadow& shadow) = 0;
  virtual void draw_paragraph(const Paragraph& paragraph, Point top_left, Color color, const Rect& clip) = 0;
  virtual void draw_image(const ImageHandle& image, const Rect& bounds, const ImageDraw& options) = 0;
  // The tint replaces the colour and keeps the coverage as alpha.
  virtual void draw_svg(const SvgHandle& svg, const Rect& bounds, std::optional<Color> tint, float opacity) = 0;
  virtual void draw_geometry(const canvas::Geometry& geometry, Point origin) = 0;

  virtual void push_clip(const Rect& clip) = 0;
  virtual void pop_clip() = 0;
  // Scale about `origin`, then translate.
  virtual void push_transform(Vector translation, float scale, Point origin) = 0;
  virtual void pop_transform() = 0;

  virtual TextEngine& text() = 0;
  virtual ImageInfo& images() = 0;
  virtual float scale_factor() const = 0;  // physical pixels per layout unit

  // RAII helpers
  struct ClipScope {
    Painter& p;
    ClipScope(Painter& painter, const Rect& r) : p(painter) { p.push_clip(r); }
    ~ClipScope() { p.pop_clip(); }
  };
  struct TransformScope {
    Painter& p;
    TransformScope(Painter& painter, Vector t, float s, Point o) : p(painter) { p.push_transform(t, s, o); }
    ~TransformScope() { p.pop_transform(); }
  };
};

}  // namespace ui
