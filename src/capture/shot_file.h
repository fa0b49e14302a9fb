#pragma once
// A window shot of a capture run saved as a PNG file.
#include <filesystem>
#include <string_view>

#include "main/message.h"

namespace capture {

// Writes the shot as the 8-bit RGBA PNG "{name}.png" in `folder`, replacing
// a file of that name; true when the file now holds the picture. A shot
// without pixels writes nothing.
bool write_shot(const std::filesystem::path& folder, std::string_view name, const WindowShot& shot);

}  // namespace capture
