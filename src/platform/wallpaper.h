#pragma once
// The desktop wallpaper. Windows: SystemParametersInfoW, stored in the user
// profile and announced to every window. Linux: the desktop's own setting
// where one answers (GNOME and its relatives through gsettings, Plasma
// through plasma-apply-wallpaperimage, Xfce through xfconf-query), else a
// refusal.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Shows `picture` (a full path) as the desktop wallpaper; nothing on success,
// else a sentence for the user.
std::optional<std::string> set_desktop_wallpaper(const std::filesystem::path& picture);

}  // namespace platform
