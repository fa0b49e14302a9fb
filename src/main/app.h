#pragma once
// The application state. Only what the start-up needs so far lives here; each
// screen adds its own part.
#include <cstdint>

#include "main/boot.h"
#include "main/palette.h"
#include "main/prefs.h"
#include "placement/placement.h"
#include "ui/core/geometry.h"

inline constexpr const char* app_version = TARNWICK_VERSION;

struct App {
  Prefs prefs;
  std::optional<ShotsArgs> shots;
  std::int64_t previous_visit = 0;  // day number of the start before this one
  ThemeChoice theme_mode = ThemeChoice::System;
  Palette palette;
  float zoom = 1;
  ui::Size window_size;
  float scale_factor = 1;
  std::optional<placement::AreaSize> monitor;  // work area of the window's monitor

  // Builds the state from what the entry decided. In normal mode the visit
  // stamp and the running version are saved at once.
  static App create(BootOptions boot);
};
