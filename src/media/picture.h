#pragma once
// Whether downloaded bytes are one whole picture in a format the screens
// draw (PNG, JPEG, GIF, WebP): the file's own structure is walked to its
// end, so an error page, an empty body or a body cut short is refused.
#include <string_view>

namespace media {

bool whole_picture(std::string_view bytes);
// Whether the bytes begin with the signature of one of those formats.
bool starts_like_picture(std::string_view bytes);

}  // namespace media
