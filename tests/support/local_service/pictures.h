#pragma once
// Small whole pictures for the media tests: the media cache keeps only an
// answer that is one.
#include <string>
#include <string_view>

namespace local_service {

// A one-pixel GIF carrying `tag` in a comment, so that pictures differ.
inline std::string tiny_gif(std::string_view tag = {}) {
  std::string g = "GIF89a";
  g += std::string("\x01\x00\x01\x00\x80\x00\x00", 7);  // 1x1, a two-colour table
  g += std::string("\x00\x00\x00\xff\xff\xff", 6);
  for (std::size_t at = 0; at < tag.size(); at += 255) {
    const std::string_view part = tag.substr(at, 255);
    g += std::string("\x21\xfe", 2);
    g += static_cast<char>(part.size());
    g += part;
    g += '\0';
  }
  g += std::string("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);  // the image, no local table
  g += std::string("\x02\x02\x44\x01\x00", 5);                       // its coded pixel
  g += '\x3b';
  return g;
}

}  // namespace local_service
