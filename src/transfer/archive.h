#pragma once
// Add-on archives: the checks every entry must pass before anything is
// written, and the extraction into a staging folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "catalog/version.h"

namespace transfer {
struct Job;
}

namespace transfer::archive {

inline constexpr std::string_view kDamaged = "The downloaded file is damaged. Try again: it will be downloaded again.";
inline constexpr std::string_view kUnsafe = "This archive is unsafe: Tarnwick won't install it.";

// Whether one path part is a name Windows accepts for a file or folder.
bool valid_windows_name(std::string_view part);
// The relative parts an entry's raw name stands for, or nothing when the
// name is unsafe (absolute, a drive, a ".." that climbs out, a NUL, a part
// Windows refuses). Raw names that are not UTF-8 are read as code page 437.
std::optional<std::vector<std::string>> safe_parts(std::string_view raw);

struct Entry {
  std::uint64_t index = 0;
  std::vector<std::string> parts;  // below the top folder
  bool is_folder = false;
  std::uint64_t size = 0;
};

struct Checked {
  std::string top;
  std::vector<Entry> entries;
  std::uint64_t unpacked = 0;
  catalog::Version version;
};

// Opens and checks the archive: one top folder among `packages` (ignoring
// ASCII case), a manifest whose version is `expected`. A failure is the text
// for the user.
std::variant<Checked, std::string> check(const std::filesystem::path& archive, const std::vector<std::string>& packages,
                                         const catalog::Version& expected);

struct Extracted {};
struct ExtractCanceled {};
using ExtractResult = std::variant<Extracted, ExtractCanceled, std::string>;

// Writes every entry below `staging` (which must exist), adding each chunk to
// the job's `done` and stopping at a cancel request.
ExtractResult extract(const std::filesystem::path& archive, const Checked& checked,
                      const std::filesystem::path& staging, Job& job);

}  // namespace transfer::archive
