#pragma once
// The renderer's text shaping and picture sizes for layout outside drawing
// (the runtime lays out before it draws). Qt-free.
#include "ui/render/painter.h"

namespace ui::render {

// Shared by every thread; the same engine the painters draw with.
TextEngine& default_text_engine();
// Sizes of decoded pictures; a path picture not decoded yet starts decoding
// and reports no size until it is ready.
ImageInfo& default_image_info();

}  // namespace ui::render
