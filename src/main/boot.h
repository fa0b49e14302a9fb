#pragma once
// What the program's entry decides before the window opens: the screenshot
// arguments, the settings and the window's description.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "main/prefs.h"
#include "ui/runtime/host.h"

struct ShotsArgs {
  std::filesystem::path folder;
  std::optional<std::string> scenario;
};

struct BootOptions {
  Prefs prefs;
  std::optional<ShotsArgs> shots;
  std::vector<std::string> args;  // the whole command line, for the switches read later
};

inline constexpr const char* app_title = "Tarnwick";
inline constexpr float min_window_width = 900;
inline constexpr float min_window_height = 600;

// "--shots FOLDER [SCENARIO]" anywhere on the command line (the first one);
// a "--shots" with nothing after it leaves screenshot mode off.
std::optional<ShotsArgs> parse_shots(const std::vector<std::string>& args);

// The settings the run starts with: the defaults in screenshot mode unless
// "--real-prefs" is given, else prefs.json.
BootOptions boot_options(const std::vector<std::string>& args);

// A TARNWICK_SHOTS_AT text "x, y" as logical pixels; nothing when it has no
// comma or a part does not read as a number.
std::optional<ui::Point> parse_shots_at(std::string_view text);

// The one window: saved size over the zoom (at least 900 x 600), undecorated,
// centred; hidden until the saved placement is restored, except in screenshot
// mode, where it is shown at once (at TARNWICK_SHOTS_AT when valid).
ui::runtime::WindowSettings window_settings(const BootOptions& boot, std::optional<std::string_view> shots_at);
