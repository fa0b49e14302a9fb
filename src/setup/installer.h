#pragma once
// Taking the installer program out of a downloaded archive, after proving the
// archive is the published one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace setup {

// Lower-case hexadecimal SHA-256 of `bytes`; empty when the cryptography
// library can't be opened (digest_library_missing says why).
std::string sha256_hex(std::string_view bytes);

// The sentence for the user when the cryptography library, opened by the
// first digest instead of linked, can't be opened; none when it is there.
std::optional<std::string> digest_library_missing();

struct Installer {
  std::string name;  // the entry's name as stored (UTF-8)
  std::vector<std::uint8_t> bytes;
};

// The first top-level ".exe" entry of the ZIP archive at `archive_path`
// (UTF-8), once its SHA-256 equals `expected_sha256` (any letter case); or the
// failure as a sentence for the user. Writes nothing.
std::variant<Installer, std::string> extract_installer(std::string_view archive_path, std::string_view expected_sha256);

// An entry name as text: UTF-8 when it is valid UTF-8, else read as code page 437.
std::string entry_name_text(std::string_view raw);

}  // namespace setup
