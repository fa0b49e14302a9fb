#pragma once
// Masks for the SVG renderer, which draws none itself: a document whose
// elements carry mask="url(#id)" is split into the unmasked rest and one
// layer per masked element, each with its mask drawn as a document of its
// own; `draw_svg_layers` puts them together by the mask's luminance.
#include <QByteArray>
#include <QImage>
#include <optional>
#include <vector>

namespace ui::render {

struct MaskedLayer {
  QByteArray element;  // the masked element inside its ancestors, mask reference removed
  QByteArray mask;     // the mask's content in the element's user space
};

struct SvgLayers {
  QByteArray rest;  // the document without its masks and masked elements
  std::vector<MaskedLayer> masked;
};

// The layers of a document that uses a mask it defines, or nothing when it
// uses none (or does not read), so that it is drawn as it is. Masked layers
// are drawn over the rest: a masked element under a later unmasked one is
// the one case drawn out of document order. The mask's region is not
// clipped (its default region covers the element's bounds).
std::optional<SvgLayers> split_masks(const QByteArray& document);

// Multiplies every pixel of `layer` (premultiplied, the size of `mask`) by
// the mask's luminance times its alpha.
void apply_mask(QImage& layer, const QImage& mask);

}  // namespace ui::render
