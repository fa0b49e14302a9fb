// The cached copy of a feed as the next start finds it: any bytes in the
// feed's file. It is handed out exactly as stored when it is UTF-8, and not
// at all otherwise.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "api/cache.h"
#include "check.h"
#include "media/paths.h"

namespace {
std::filesystem::path scratch;
std::filesystem::path feed_file;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const auto root = std::filesystem::temp_directory_path() / ("tarnwick-fuzz-cache-" + std::to_string(getpid()));
  scratch = root;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
  });
  setenv("LOCALAPPDATA", root.c_str(), 1);
  setenv("TARNWICK_API", "https://www.quillmoor.example/api/v1/", 1);
  const auto dir = media::cache_dir();
  if (!dir) std::abort();
  std::filesystem::create_directories(*dir);
  feed_file = *dir / "catalog.json";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::text_of(data, size);
  {
    std::ofstream out(feed_file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const auto cached = api::read_cache("catalog");
  if (fuzz::valid_utf8(bytes)) {
    fuzz::require(cached && *cached == bytes, "a UTF-8 copy was not handed out as stored", bytes);
  } else {
    fuzz::require(!cached, "a copy that is not UTF-8 was handed out", bytes);
  }
  return 0;
}
