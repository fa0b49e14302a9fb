#pragma once
// What the App does for the tower game around its own update: frame ticks,
// map requests after each message, frames wanted, and the keys it takes.
#include "main/app.h"

// The games page shows its list of games (the title card, the demo plays).
bool games_list_shown(const App& app);
// The games page shows the open tower game (menu, run or end screen).
bool tower_game_shown(const App& app);
void tower_tick(App& app, Instant now);
Task tower_map_jobs(App& app);
// A tower run that plays, or the menu's hover fades (the list's demos aside).
bool tower_wants_frames(const App& app, Instant now);
// Runs one tower message and plays the sound cues it left.
Task run_tower(App& app, tower::Message message);
