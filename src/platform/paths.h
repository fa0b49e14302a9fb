#pragma once
// Folders and names the program takes from the system.
// Linux: APPDATA / LOCALAPPDATA when set, else the XDG configuration and
// cache folders; the host name from gethostname.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The value of an environment variable; absent when unset.
std::optional<std::string> env(const char* name);

// The roaming application-data folder (APPDATA), without our sub-folders.
std::optional<std::filesystem::path> roaming_app_data();
// The local application-data folder (LOCALAPPDATA), without our sub-folders.
std::optional<std::filesystem::path> local_app_data();
std::filesystem::path temp_dir();
// The system-wide temporary folder: the Temp folder of the Windows folder
// (SystemRoot, else C:\\Windows). Linux: the same as temp_dir.
std::filesystem::path system_temp_dir();
// The computer's name (COMPUTERNAME on Windows).
std::string device_name();
// The program's arguments as UTF-8 texts, the program's own name first.
// Linux: argv unchanged.
std::vector<std::string> command_line(int argc, char** argv);
// The running executable's own path.
std::optional<std::filesystem::path> current_executable();

}  // namespace platform
