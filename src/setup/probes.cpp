/*
 * Answers questions about this PC from the registry, the file system and the process list. A
 * missing key or runtime folder is an ordinary answer, an empty optional or false, while open_app
 * returns its failure as text. read_uninstall_entry is the one with several steps: it picks a
 * registry view, requires a version, then derives the program from the icon value.
 */
#include "setup/probes.h"

#include <algorithm>

#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/registry.h"
#include "setup/registry_path.h"

namespace setup {

namespace fs = std::filesystem;

namespace {

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold(x) == fold(y); });
}

// Value names are not case-sensitive in the registry.
const std::string* text_value(const platform::RegistryValues& values, std::string_view name) {
  // The first matching name decides; a value that isn't text gives null. The pointer refers into
  // `values`, which must stay alive.
  for (const auto& [key, value] : values)
    if (same_ignoring_case(key, name)) return std::get_if<std::string>(&value);
  return nullptr;
}

std::string utf8(const fs::path& path) {
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

}  // namespace

std::optional<UninstallEntry> read_uninstall_entry(std::string_view registry_key) {
  using platform::RegistryView;
  std::optional<platform::RegistryValues> values;
  for (RegistryView view : {RegistryView::Machine64, RegistryView::Machine32, RegistryView::CurrentUser}) {
    values = platform::uninstall_entry(registry_key, view);
    // A view that opens ends the search even when its entry has no DisplayVersion.
    if (values) break;
  }
  if (!values) return std::nullopt;
  const std::string* version = text_value(*values, "DisplayVersion");
  if (!version) return std::nullopt;
  UninstallEntry entry;
  entry.version = catalog::Version::parse(*version);
  if (const std::string* icon = text_value(*values, "DisplayIcon")) {
    fs::path program = registry_program_path(*icon);
    // An icon may also come from an .ico or .dll file, which can't be started. "C:\App\app.exe,0"
    // gives "C:\App\app.exe"; for "C:\App\app.ico" exe stays empty and the version is still
    // returned.
    if (same_ignoring_case(utf8(program.extension()), ".exe")) entry.exe = std::move(program);
  }
  return entry;
}

bool is_dotnet9_folder(const fs::directory_entry& entry) {
  std::error_code ec;
  if (!entry.is_directory(ec) || ec) return false;
  const std::string name = utf8(entry.path().filename());
  // The dot keeps other major versions out: "9.0.1" counts, "90.0" doesn't.
  return name.size() >= 2 && name[0] == '9' && name[1] == '.';
}

bool dotnet_desktop_present() {
  const fs::path base = platform::env("ProgramFiles").value_or("C:\\Program Files");
  const fs::path folder = base / "dotnet" / "shared" / "Microsoft.WindowsDesktop.App";
  std::error_code ec;
  // With the error code forms a missing or unreadable folder ends the loop instead of throwing.
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (is_dotnet9_folder(*it)) return true;
  return false;
}

bool process_running(std::string_view name) { return platform::process_running(name); }

std::optional<std::string> open_app(const fs::path& program) {
  fs::path folder = program.parent_path();
  // A bare file name has no parent, so the current folder stands in.
  if (folder.empty()) folder = ".";
  if (auto error = platform::start_detached(program, folder)) return "Can't start " + utf8(program) + ": " + *error;
  return std::nullopt;
}

}  // namespace setup
