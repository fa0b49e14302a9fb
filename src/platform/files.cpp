#include "platform/files.h"

#include <system_error>

namespace platform {

bool write_file_durably(const std::filesystem::path& path, std::string_view bytes) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  // The temporary file reaches the disk before it replaces the target.
  if (write_file_synced(tmp, bytes)) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  // A refused rename leaves the temporary file: it holds the newest data,
  // whole and on the disk, where the target may now be older or damaged.
  return !replace_file(tmp, path);
}

}  // namespace platform
