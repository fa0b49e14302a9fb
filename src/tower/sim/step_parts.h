#pragma once
// The phases and per-state handlers of one simulation step. Each handler
// moves the aircraft at `index` on by `dt` and writes its new state.
#include <cstddef>

#include "tower/sim/model.h"

namespace tower::sim::step_parts {

// Wave timing at an airport of capacity c' (at least 0.6).
float effective_capacity(const Sim& sim);
std::uint32_t wave_slots(float capacity, std::uint32_t w);
float wave_gap(float capacity, std::uint32_t w);
float wave_length(float capacity, std::uint32_t w);

void waves(Sim& sim);       // phase 5
void departures(Sim& sim);  // phase 7

void to_hold(Sim& sim, std::size_t index, float dt);
void holding(Sim& sim, std::size_t index, float dt);
void go_around(Sim& sim, std::size_t index, float dt);
void divert(Sim& sim, std::size_t index, float dt);
void vanish(Sim& sim, std::size_t index, float dt);
void climb_out(Sim& sim, std::size_t index, float dt);
void on_pad(Sim& sim, std::size_t index, float dt);
void ready(Sim& sim, std::size_t index, float dt);
void to_pad(Sim& sim, std::size_t index, float dt);
void flying(Sim& sim, std::size_t index, float dt);
void rollout(Sim& sim, std::size_t index, float dt);
void taxi_off(Sim& sim, std::size_t index, float dt);
void takeoff_roll(Sim& sim, std::size_t index, float dt);

// Turns `heading` toward `wanted` by at most `limit` radians.
float turn_toward(float heading, float wanted, float limit);
// 1 until e = a, then fading to 0 at e = a + b.
inline float fade(float e, float a, float b) { return 1 - clampf((e - a) / b, 0, 1); }

}  // namespace tower::sim::step_parts
