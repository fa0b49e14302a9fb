#include "media/picture.h"

#include <cstddef>
#include <cstdint>

namespace media {

namespace {

struct Bytes {
  std::string_view b;
  std::uint8_t at(std::size_t i) const { return static_cast<std::uint8_t>(b[i]); }
  std::uint32_t be32(std::size_t i) const {
    return std::uint32_t{at(i)} << 24 | std::uint32_t{at(i + 1)} << 16 | std::uint32_t{at(i + 2)} << 8 | at(i + 3);
  }
  std::uint32_t le32(std::size_t i) const {
    return std::uint32_t{at(i + 3)} << 24 | std::uint32_t{at(i + 2)} << 16 | std::uint32_t{at(i + 1)} << 8 | at(i);
  }
  std::size_t be16(std::size_t i) const { return std::size_t{at(i)} << 8 | at(i + 1); }
};

// Chunks from the header to IEND, with the image data between.
bool whole_png(Bytes p) {
  std::size_t i = 8;
  bool header = false, data = false;
  while (p.b.size() - i >= 12) {
    const std::uint64_t length = p.be32(i);
    const std::string_view type = p.b.substr(i + 4, 4);
    if (length > p.b.size() - i - 12) return false;
    if (i == 8) header = type == "IHDR";
    if (type == "IDAT") data = true;
    if (type == "IEND") return header && data;
    i += 12 + length;
  }
  return false;
}

// Segments from the start marker to the end marker, with a frame header
// and at least one scan between; a scan's coded data runs to the next marker.
bool whole_jpeg(Bytes p) {
  std::size_t i = 2;
  bool frame = false, scan = false;
  while (i < p.b.size()) {
    if (p.at(i) != 0xFF) return false;
    while (i < p.b.size() && p.at(i) == 0xFF) ++i;
    if (i == p.b.size()) return false;
    const std::uint8_t marker = p.at(i++);
    if (marker == 0xD9) return frame && scan;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (p.b.size() - i < 2) return false;
    const std::size_t length = p.be16(i);
    if (length < 2 || length > p.b.size() - i) return false;
    i += length;
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) frame = true;
    if (marker != 0xDA) continue;
    scan = true;
    // Coded data: a 0xFF is followed by 0 (a stuffed byte) or a restart
    // marker; anything else is the next marker.
    while (i + 1 < p.b.size() &&
           !(p.at(i) == 0xFF && p.at(i + 1) != 0 && !(p.at(i + 1) >= 0xD0 && p.at(i + 1) <= 0xD7)))
      ++i;
    if (i + 1 >= p.b.size()) return false;
  }
  return false;
}

// Data sub-blocks up to their empty terminator; false when they run past
// the end.
bool skip_sub_blocks(Bytes p, std::size_t& i) {
  while (i < p.b.size()) {
    const std::size_t n = p.at(i++);
    if (n == 0) return true;
    if (n > p.b.size() - i) return false;
    i += n;
  }
  return false;
}

std::size_t colour_table(std::uint8_t packed) { return packed & 0x80 ? 3u << ((packed & 7) + 1) : 0; }

// Screen descriptor, tables, extensions and images up to the trailer.
bool whole_gif(Bytes p) {
  if (p.b.size() < 13) return false;
  std::size_t i = 13 + colour_table(p.at(10));
  bool image = false;
  while (i < p.b.size()) {
    const std::uint8_t block = p.at(i++);
    if (block == 0x3B) return image;
    if (block == 0x21) {
      if (i == p.b.size()) return false;
      ++i;  // the extension's label
      if (!skip_sub_blocks(p, i)) return false;
    } else if (block == 0x2C) {
      if (p.b.size() - i < 10) return false;
      i += 9 + colour_table(p.at(i + 8));
      if (i >= p.b.size()) return false;
      ++i;  // the least code size
      if (!skip_sub_blocks(p, i)) return false;
      image = true;
    } else {
      return false;
    }
  }
  return false;
}

// The RIFF container's chunks fill exactly the length it declares, and one
// of them holds image data.
bool whole_webp(Bytes p) {
  if (p.b.size() < 12) return false;
  const std::uint64_t end = std::uint64_t{p.le32(4)} + 8;
  if (end > p.b.size()) return false;
  std::size_t i = 12;
  bool data = false;
  while (end - i >= 8) {
    const std::string_view type = p.b.substr(i, 4);
    const std::uint64_t length = p.le32(i + 4);
    if (type == "VP8 " || type == "VP8L" || type == "ANMF") data = true;
    const std::uint64_t padded = length + (length & 1);
    if (padded > end - i - 8) return false;
    i += 8 + padded;
  }
  return i == end && data;
}

}  // namespace

bool starts_like_picture(std::string_view bytes) {
  return bytes.starts_with("\x89PNG\r\n\x1a\n") || bytes.starts_with("\xFF\xD8\xFF") || bytes.starts_with("GIF87a") ||
         bytes.starts_with("GIF89a") ||
         (bytes.starts_with("RIFF") && bytes.size() >= 12 && bytes.substr(8, 4) == "WEBP");
}

bool whole_picture(std::string_view bytes) {
  const Bytes p{bytes};
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return whole_png(p);
  if (bytes.starts_with("\xFF\xD8\xFF")) return whole_jpeg(p);
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return whole_gif(p);
  if (bytes.starts_with("RIFF") && bytes.size() >= 12 && bytes.substr(8, 4) == "WEBP") return whole_webp(p);
  return false;
}

}  // namespace media
