/*
 * Sets the desktop picture with one system call that also saves the choice and tells other windows
 * about it.
 */
#include "platform/wallpaper.h"

#include <windows.h>

namespace platform {

std::optional<std::string> set_desktop_wallpaper(const std::filesystem::path& picture) {
  std::wstring path = picture.wstring();
  if (SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, path.data(), SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) != 0)
    return std::nullopt;
  return "Windows refused the wallpaper.";
}

}  // namespace platform
