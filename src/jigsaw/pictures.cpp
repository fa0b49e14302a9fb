/*
 * Builds the addresses of a box's picture and thumbnail. An address the box carries wins;
 * otherwise its slug is percent-encoded into a file name and put under the site root. The
 * overloads that take an index look the box up in the current list first and then follow the same
 * path.
 */
#include "jigsaw/pictures.h"

#include "api/base.h"
#include "jigsaw/list/list.h"

namespace jigsaw {

namespace {

std::string site_root(const std::string& base) {
  const auto scheme_end = base.find("//");
  if (scheme_end == std::string::npos) return base;
  const auto host_end = base.find('/', scheme_end + 2);
  return base.substr(0, host_end) + "/";
}

// The slug as part of one path segment (always followed by ".jpg", so dots
// are harmless): a slug holding "/", "?", "#" or "%" must not reach another
// address than the box's own picture.
std::string path_segment(std::string_view slug) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : slug) {
    // Unsigned, so that a byte above 127 gives a hex index of 8 to 15 and not a negative one.
    const auto b = static_cast<unsigned char>(c);
    const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' ||
                       b == '_' || b == '~' || b == '.';
    if (plain) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(hex[b >> 4]);
      out.push_back(hex[b & 0xF]);
    }
  }
  return out;
}

}  // namespace

std::string resource_url(std::string_view file_name) {
  return site_root(api::base_url()) + "medias_v2/jigsaws/" + std::string(file_name);
}

std::string image_url(const JigsawBox& box) {
  if (!box.image.empty()) return box.image;
  return resource_url(path_segment(box.slug) + ".jpg");
}

std::string thumb_url(const JigsawBox& box) {
  if (!box.thumb.empty()) return box.thumb;
  return resource_url("thumb-" + path_segment(box.slug) + ".jpg");
}

std::string image_url(std::size_t index) {
  const auto list = list::boxes();
  return index < list.size() ? image_url(list[index]) : std::string();
}

std::string thumb_url(std::size_t index) {
  const auto list = list::boxes();
  return index < list.size() ? thumb_url(list[index]) : std::string();
}

}  // namespace jigsaw
