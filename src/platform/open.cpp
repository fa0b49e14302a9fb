#include "platform/open.h"

#include <system_error>

namespace platform {
namespace detail {
std::optional<std::string> system_open_address(const std::string& address);
}

namespace {

bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool openable_address(std::string_view address) {
  for (std::string_view scheme : {"http://", "https://", "mailto:"})
    if (starts_with_ignoring_ascii_case(address, scheme) && address.size() > scheme.size()) return true;
  const std::filesystem::path path(address);
  std::error_code ec;
  return path.is_absolute() && std::filesystem::exists(path, ec);
}

std::optional<std::string> open_address(std::string_view address) {
  if (!openable_address(address))
    return "not opened: \"" + std::string(address) + "\" is neither a web or mail address nor an existing file";
  return detail::system_open_address(std::string(address));
}

}  // namespace platform
