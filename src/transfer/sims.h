#pragma once
// The two simulators, where they keep their packages, and the path helpers
// every folder decision uses.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "catalog/simulator.h"

namespace sims {

inline constexpr Simulator kAll[] = {Simulator::fs2020, Simulator::fs2024};

// "fs2020" / "fs2024": the simulator's name in data.
std::string_view code(Simulator sim);
// "FS2020" / "FS2024": the simulator's name in user texts.
std::string_view short_name(Simulator sim);
// The executable the running-simulator check looks for.
std::string_view process_name(Simulator sim);
// Exactly "fs2024" gives fs2024; anything else fs2020.
Simulator from_code(std::string_view code);

struct Found {
  std::filesystem::path packages;
};
struct NoFile {};
struct Unreadable {
  std::filesystem::path file;
};
struct NoPath {
  std::filesystem::path file;
};
using PackagesLookup = std::variant<Found, NoFile, Unreadable, NoPath>;

// The candidate UserCfg.opt files, Store edition first, then Steam; a
// candidate whose environment variable is unset is left out.
std::vector<std::filesystem::path> usercfg_candidates(Simulator sim);
// What one UserCfg.opt text says about the packages folder: the value, or
// nothing when the file names none.
std::optional<std::string> packages_line(std::string_view bytes);
PackagesLookup packages_path(Simulator sim);
std::optional<std::filesystem::path> community_folder(Simulator sim);
std::optional<std::filesystem::path> second_folder(Simulator sim);

// The path as the user reads it: the system's spelling as UTF-8 (what
// cannot be represented becomes U+FFFD), a leading \\?\ removed. Every
// path the interface shows goes through this one rule: `string()` hands the
// view raw bytes on Linux, and on Windows a code page's or an exception.
std::string display_text(const std::filesystem::path& p);
// The same as a path, as compared.
std::filesystem::path display_path(const std::filesystem::path& p);
// The display form, lower-cased.
std::string path_key(const std::filesystem::path& p);
// Whether two paths name one folder, compared component by component
// without asking the file system.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);
// Whether `path` lies inside `folder` (or is it), component by component,
// on the comparable forms.
bool starts_with_path(const std::filesystem::path& path, const std::filesystem::path& folder);

// The sandbox folders that stand in for the simulators' folders in
// screenshot runs, under `base` (TARNWICK_TEST_DIR).
struct TestFolders {
  std::filesystem::path addons[2];
  std::filesystem::path community[2];
};
TestFolders test_folders(const std::filesystem::path& base);

}  // namespace sims
