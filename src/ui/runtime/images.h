#pragma once
// Picture tasks: decode ahead of drawing, on a worker thread.
#include "ui/render/images.h"
#include "ui/runtime/task.h"

namespace ui {

// Decodes `handle` into the picture cache and sends `to_message(decoded)`.
template <class F>
auto preload_image(ImageHandle handle, F to_message) {
  return perform([handle] { return images::preload(handle); }, std::move(to_message));
}

}  // namespace ui
