#pragma once
// The pieces of the window view that are worth testing on their own: the
// palettes handed to pages and overlays, the overlays' entrance value, the
// backdrop rule, and the clocks of the notices.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "main/app.h"
#include "widgets/veil.h"

// Colours 1, 2 and 4 to 14 with their alpha times `k`; 0, 3, 15 and 16 stay,
// so a fading page never lets the window's ground or the rail through.
Palette faded_palette(const Palette& palette, float k);

// The palette of panels, overlays and dialogs: a muted text and a success
// green that stay readable on the frosted cards.
Palette overlay_palette(const Palette& palette);

// 1 - (1 - u)^3 for u clamped to 0..1.
float ease_out_cubic(float u);

// Seconds from `from` to `to`, never negative.
float seconds_between(Instant from, Instant to);

// The overlays' 0..1 entrance value at `now` (the system clock, not the last
// frame tick): a fixed value when one is set, else the 180 ms entrance from
// the overlay key's change, held down by the 180 ms fade of a stale capture.
float modal_progress(const App& app, Instant now);

// The blurred jigsaw picture chosen as the window's backdrop, when it may be
// drawn on the current page and was made for the current brightness.
const ui::ImageHandle* backdrop_picture(const App& app);

// The blurred window picture under overlays, in the form the kit's modal
// layers read; none while no capture is kept.
widgets::SharedSnapshot overlay_snapshot(const App& app);

// The notice's entrance (ease-out over 350 ms) for an age in seconds.
float notice_entrance(float age_seconds);

// The layout weights of a non-sticky notice's countdown bar: the part still
// to run and the part run out, each at least 1 so neither side vanishes.
struct LifeShares {
  std::uint16_t left = 1;
  std::uint16_t spent = 1;
};
LifeShares life_shares(float age_seconds);

// Whether a notice is drawn at the last frame tick: not before its creation.
bool notice_visible(const Notice& notice, Instant last_tick);
