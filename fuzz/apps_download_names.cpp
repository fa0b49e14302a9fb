// The names an installer download takes from the feed: the app key names its
// folder, the archive's address names the file, the answer's Content-Length
// may name the total. Input: the key, a newline, the address, a newline, the
// header value. What must hold for any input:
//   - both names are non-empty, made only of ASCII letters, digits, ".", "_"
//     and "-", and never "." or ".." (so they stay inside their folder);
//   - the archive name has no leading or trailing dot;
//   - the same input always gives the same names, and a name put through
//     its own rule again stays the same;
//   - a Content-Length reads exactly when it is an optional "+" and decimal
//     digits (blanks around) that fit 64 bits, as the number they write.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

#include "apps/installer_download.h"
#include "check.h"

namespace {

bool allowed_name(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
          c == '-'))
      return false;
  return true;
}

std::optional<std::uint64_t> reference_length(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  if (v.empty() || v.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::uint64_t n = 0;
  auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (error != std::errc() || end != v.data() + v.size()) return std::nullopt;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  const auto first = text.find('\n');
  const std::string_view key = text.substr(0, first);
  const std::string_view rest = first == std::string_view::npos ? std::string_view() : text.substr(first + 1);
  const auto second = rest.find('\n');
  const std::string_view url = rest.substr(0, second);
  const std::string_view length = second == std::string_view::npos ? std::string_view() : rest.substr(second + 1);

  const std::string folder = setup::download_folder_name(key);
  fuzz::require(allowed_name(folder), "a folder name that could leave the downloads folder: " + folder, text);
  fuzz::require(setup::download_folder_name(folder) == folder, "a folder name changed on its second way", text);
  fuzz::require(setup::download_folder_name(key) == folder, "the folder name is not a function of the key", text);

  const std::string archive = setup::archive_file_name(url);
  fuzz::require(allowed_name(archive), "an archive name that is not a plain file name: " + archive, text);
  fuzz::require(archive.front() != '.' && archive.back() != '.', "an archive name with an edge dot", text);
  fuzz::require(setup::archive_file_name(archive) == archive, "an archive name changed on its second way", text);

  fuzz::require(setup::parse_content_length(length) == reference_length(length),
                "the Content-Length rule disagrees with the decimal reading", text);
  return 0;
}
