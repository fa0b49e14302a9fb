/*
 * Encodes the pixels as a PNG in memory before the disk is touched, so a shot that does not encode
 * leaves an earlier file of that name as it was.
 */
#include "capture/shot_file.h"

#include <string>

#include "platform/files.h"
#include "ui/render/image_codec.h"

namespace capture {

bool write_shot(const std::filesystem::path& folder, std::string_view name, const WindowShot& shot) {
  if (!shot.pixels) return false;
  ui::ImageHandle::Rgba picture{shot.width, shot.height, *shot.pixels};
  const auto png = ui::encode_image(picture, "png");
  if (!png) return false;
  const std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
  return platform::write_file_durably(folder / (std::string(name) + ".png"), bytes);
}

}  // namespace capture
