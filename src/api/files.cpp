/*
 * Reads whole files into memory and passes writes on to the platform's durable write.
 */
#include "api/files.h"

#include <fstream>
#include <sstream>

#include "platform/files.h"

namespace api {

std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  // An empty file sets the failbit of s, not of in, so it gives an empty text.
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(s).str();
}

bool write_state_file(const std::filesystem::path& path, std::string_view bytes) {
  return platform::write_file_durably(path, bytes);
}

}  // namespace api
