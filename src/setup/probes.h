#pragma once
// What the companion-apps page asks of this PC: an app's uninstall entry, the
// .NET 9 Desktop Runtime, running programs, and starting an installed app.
// All synchronous and cheap; none needs elevation.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/version.h"

namespace setup {

struct UninstallEntry {
  std::optional<std::filesystem::path> exe;  // DisplayIcon, when it names an ".exe"
  catalog::Version version;                  // DisplayVersion
};

// The entry under the Uninstall key: the machine's 64-bit view, its 32-bit
// view, then the current user's; the first that opens counts. None when no
// place opens or DisplayVersion is missing or not text.
std::optional<UninstallEntry> read_uninstall_entry(std::string_view registry_key);

// One entry of the runtime folder counts when it is a folder named "9." and more.
bool is_dotnet9_folder(const std::filesystem::directory_entry& entry);
// A .NET 9 Desktop Runtime under ProgramFiles (else "C:\Program Files").
bool dotnet_desktop_present();

// A process whose image file name is `name` (ASCII case ignored) runs.
bool process_running(std::string_view name);

// Starts the program in its own folder without waiting; "Can't start {}: {}".
std::optional<std::string> open_app(const std::filesystem::path& program);

}  // namespace setup
