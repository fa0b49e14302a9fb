/*
 * Decides what may reach the desktop's default handler and hands over what passes. Web addresses
 * are checked as text alone: scheme, start of the host, then each character. Folders are checked
 * against the file system instead. Both routes end in system_open_address, which gets the text
 * unchanged, and a refusal returns a sentence before that call is made.
 */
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

// Characters a well-formed address never holds unescaped: controls, blanks,
// and " < > \ ^ ` { | }. Some of them mean something to a shell or to the
// Windows handler's argument parsing.
bool allowed_in_address(unsigned char c) {
  // Bytes from 0x80 up pass, so unescaped UTF-8 letters are accepted.
  if (c <= 0x20 || c == 0x7F) return false;
  for (char bad : std::string_view("\"<>\\^`{|}"))
    if (c == static_cast<unsigned char>(bad)) return false;
  return true;
}

// The result views a literal, not the address, so it stays valid; it is empty when neither scheme
// matches.
std::string_view web_scheme(std::string_view address) {
  for (std::string_view scheme : {"http://", "https://"})
    if (starts_with_ignoring_ascii_case(address, scheme)) return scheme;
  return {};
}

}  // namespace

bool openable_address(std::string_view address) {
  const std::string_view scheme = web_scheme(address);
  if (scheme.empty()) return false;
  const std::string_view rest = address.substr(scheme.size());
  // A host must follow: "https://" alone or "https:///x" names nothing.
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
  for (char c : address)
    if (!allowed_in_address(static_cast<unsigned char>(c))) return false;
  return true;
}

std::optional<std::string> open_address(std::string_view address) {
  if (!openable_address(address))
    return "Tarnwick did not open \"" + std::string(address) +
           "\": only web addresses (http or https) are opened. Copy it into your browser if you trust it.";
  return detail::system_open_address(std::string(address));
}

std::optional<std::string> open_folder(std::string_view folder) {
  const std::u8string utf8(folder.begin(), folder.end());
  // Going through u8string makes the path read the bytes as UTF-8 on every platform.
  const std::filesystem::path path(utf8);
  std::error_code ec;
  // The error code keeps is_directory from throwing; a folder that cannot be examined is refused
  // like a missing one.
  if (folder.empty() || !path.is_absolute() || !std::filesystem::is_directory(path, ec))
    return "The folder " + std::string(folder) + " could not be shown: it is not an existing folder.";
  return detail::system_open_address(std::string(folder));
}

}  // namespace platform
