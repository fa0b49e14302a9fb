/*
 * Gives layout code the shared text engine and picture sizes read from the image store.
 */
#include "ui/render/services.h"

#include "ui/render/image_store.h"
#include "ui/render/text_engine.h"

namespace ui::render {

namespace {
class StoreImageInfo final : public ImageInfo {
 public:
  std::optional<Size> image_size(const ImageHandle& handle) override {
    auto image = ImageStore::instance().get(handle);
    if (!image) return std::nullopt;
    return Size{float(image->width()), float(image->height())};
  }
};
}  // namespace

TextEngine& default_text_engine() { return shared_text_engine(); }

ImageInfo& default_image_info() {
  // Created on first use and never deleted, so the reference stays valid through static
  // destruction.
  static auto* info = new StoreImageInfo();
  return *info;
}

}  // namespace ui::render
