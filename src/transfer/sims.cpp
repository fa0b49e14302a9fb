/*
 * Finds where a simulator keeps its packages and compares folder paths as text. The lookup goes
 * from the candidate UserCfg.opt files through packages_line to packages_path, on whose Found
 * result community_folder and second_folder build; nothing is cached, so each lookup reads the
 * files again. Comparisons go through display_text, lower-casing and components, so letter case,
 * the kind of separator and a trailing separator make no difference.
 */
#include "transfer/sims.h"

#include <cerrno>
#include <cstdio>

#include "platform/paths.h"
#include "platform/text_case.h"
#include "transfer/text.h"

namespace sims {

namespace fs = std::filesystem;

namespace {

struct Info {
  std::string_view code, short_name, process, store_package, steam_folder;
};

constexpr Info kInfo[2] = {
    {"fs2020", "FS2020", "FlightSimulator.exe", "Microsoft.FlightSimulator_8wekyb3d8bbwe",
     "Microsoft Flight Simulator"},
    {"fs2024", "FS2024", "FlightSimulator2024.exe", "Microsoft.Limitless_8wekyb3d8bbwe",
     "Microsoft Flight Simulator 2024"},
};

// The rows of kInfo must stand in the order of the Simulator values; the mask keeps the index at 0
// or 1 whatever the enum holds.
const Info& info(Simulator sim) { return kInfo[static_cast<int>(sim) & 1]; }

enum class ReadResult { Ok, Missing, Failed };

ReadResult read_all(const fs::path& file, std::string& out) {
#ifdef _WIN32
  std::FILE* f = _wfopen(file.c_str(), L"rb");
#else
  std::FILE* f = std::fopen(file.c_str(), "rb");
#endif
  // A missing file, or a path that runs through something that is no folder, is Missing; other
  // errors, such as denied access, are Failed, which packages_path remembers and can report.
  if (!f) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
  char buf[16384];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  // After a read error `out` may hold the first part of the file, so it is only to be used on Ok.
  return failed ? ReadResult::Failed : ReadResult::Ok;
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

// Components of a comparable path: the leading root marker (one or two
// separators) first, then the names; empty and "." parts dropped.
std::vector<std::string> components(std::string_view s) {
  std::vector<std::string> out;
  size_t lead = 0;
  while (lead < s.size() && is_separator(s[lead])) ++lead;
  // Two or more separators become one marker, which keeps network paths apart from rooted ones:
  // \\srv\a gives "//", "srv", "a", but \srv\a gives "/", "srv", "a".
  if (lead > 0) out.push_back(lead == 1 ? "/" : "//");
  size_t i = lead;
  while (i < s.size()) {
    size_t j = i;
    while (j < s.size() && !is_separator(s[j])) ++j;
    std::string_view part = s.substr(i, j - i);
    if (!part.empty() && part != ".") out.emplace_back(part);
    i = j;
    while (i < s.size() && is_separator(s[i])) ++i;
  }
  return out;
}

}  // namespace

std::string_view code(Simulator sim) { return info(sim).code; }
std::string_view short_name(Simulator sim) { return info(sim).short_name; }
std::string_view process_name(Simulator sim) { return info(sim).process; }
Simulator from_code(std::string_view c) { return c == "fs2024" ? Simulator::fs2024 : Simulator::fs2020; }

std::vector<fs::path> usercfg_candidates(Simulator sim) {
  std::vector<fs::path> out;
  const Info& i = info(sim);
  if (auto local = platform::env("LOCALAPPDATA"))
    out.push_back(transfer::text::to_path(*local) / "Packages" / i.store_package / "LocalCache" / "UserCfg.opt");
  if (auto roaming = platform::env("APPDATA"))
    out.push_back(transfer::text::to_path(*roaming) / i.steam_folder / "UserCfg.opt");
  return out;
}

std::optional<std::string> packages_line(std::string_view bytes) {
  std::string text = transfer::text::decode_lossy(bytes);
  std::string_view rest = text;
  while (true) {
    size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    if (nl != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view body = transfer::text::trim_start(line);
    if (body.starts_with("InstalledPackagesPath")) {
      // The first line that starts with the key decides, and later ones are not looked at.
      // InstalledPackagesPath "D:\Sim" gives D:\Sim; if the closing quote is missing, the value
      // runs to the end of the line.
      size_t q = body.find('"');
      if (q == std::string_view::npos) return std::nullopt;
      std::string_view value = body.substr(q + 1);
      value = value.substr(0, value.find('"'));
      value = transfer::text::trim(value);
      if (value.empty()) return std::nullopt;
      return std::string(value);
    }
    // Tested only after the line was examined, so a last line without a line break still counts.
    if (nl == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(nl + 1);
  }
}

PackagesLookup packages_path(Simulator sim) {
  // Holds the first problem met while later candidates are still tried: an unreadable first file
  // does not hide a path in the second. If neither gives a path, the first problem is returned,
  // and NoFile only when no candidate existed.
  std::optional<PackagesLookup> failure;
  for (const fs::path& file : usercfg_candidates(sim)) {
    std::string bytes;
    ReadResult r = read_all(file, bytes);
    if (r == ReadResult::Missing) continue;
    if (r == ReadResult::Failed) {
      if (!failure) failure = Unreadable{file};
      continue;
    }
    if (auto value = packages_line(bytes)) return Found{transfer::text::to_path(*value)};
    if (!failure) failure = NoPath{file};
  }
  return failure ? *failure : PackagesLookup{NoFile{}};
}

std::optional<fs::path> community_folder(Simulator sim) {
  auto found = packages_path(sim);
  auto* f = std::get_if<Found>(&found);
  if (!f) return std::nullopt;
  // fs2024 uses Community2024 only when that folder exists; otherwise it falls back to Community,
  // as fs2020 does.
  if (sim == Simulator::fs2024) {
    std::error_code ec;
    fs::path c24 = f->packages / "Community2024";
    if (fs::is_directory(c24, ec)) return c24;
  }
  return f->packages / "Community";
}

std::optional<fs::path> second_folder(Simulator sim) {
  if (sim != Simulator::fs2024) return std::nullopt;
  auto found = packages_path(sim);
  auto* f = std::get_if<Found>(&found);
  if (!f) return std::nullopt;
  std::error_code ec;
  // Community is the second folder only while community_folder answers Community2024; without this
  // test both would name the same folder.
  if (!fs::is_directory(f->packages / "Community2024", ec)) return std::nullopt;
  return f->packages / "Community";
}

std::string display_text(const fs::path& p) {
  std::string t = transfer::text::path_text(p);
  if (t.starts_with("\\\\?\\")) t.erase(0, 4);
  return t;
}

fs::path display_path(const fs::path& p) { return transfer::text::to_path(display_text(p)); }

std::string path_key(const fs::path& p) { return platform::to_lower(display_text(p)); }

// "D:\Sim\" and "d:/sim" both become "d:", "sim" and so are the same; ".." is compared as a plain
// name.
bool same_path(const fs::path& a, const fs::path& b) { return components(path_key(a)) == components(path_key(b)); }

// Comparing whole components keeps D:\Addons out of D:\Add, which a plain text prefix would let
// in. An empty `folder` has no components, so any path counts as inside it.
bool starts_with_path(const fs::path& path, const fs::path& folder) {
  auto p = components(path_key(path)), f = components(path_key(folder));
  if (f.size() > p.size()) return false;
  for (size_t i = 0; i < f.size(); ++i)
    if (p[i] != f[i]) return false;
  return true;
}

// Both arrays hold fs2020 at index 0 and fs2024 at index 1; the folders are only named here, not
// created.
TestFolders test_folders(const fs::path& base) {
  return {{base / "fs2020", base / "fs2024"}, {base / "community-fs2020", base / "community-fs2024"}};
}

}  // namespace sims
