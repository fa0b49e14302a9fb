// Media addresses from the feeds to files of the media cache. Whatever the
// address, a file it maps to lies inside the media folder, one folder per
// path part, and no part climbs out or names something else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "check.h"
#include "media/paths.h"

namespace {
std::filesystem::path media_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("LOCALAPPDATA", "/nonexistent/tarnwick-fuzz-local", 1);
  setenv("TARNWICK_API", "https://www.quillmoor.example/api/v1/", 1);
  const auto dir = media::dir();
  if (!dir) std::abort();
  media_dir = *dir;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses between the address as it is and the address as
  // the path and query on the service's own host, which most feeds give.
  std::string url(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) url = "https://www.quillmoor.example/" + url;

  for (const auto& part : media::decoded_segments(url))
    fuzz::require(fuzz::valid_utf8(part), "a decoded part that is not UTF-8", url);

  const auto file = media::path_for_url(url);
  if (!file) return 0;
  const std::filesystem::path relative = file->lexically_relative(media_dir);
  fuzz::require(!relative.empty() && *relative.begin() != "..", "a media file outside the media folder", url);
  fuzz::require(file->lexically_normal() == (media_dir / relative).lexically_normal(),
                "a media file that is not below the media folder", url);
  for (const auto& part : relative) {
    fuzz::require(part != ".." && !part.empty() && !part.has_root_path(), "a media path part that climbs out", url);
  }
  return 0;
}
