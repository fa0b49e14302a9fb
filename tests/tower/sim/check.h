#pragma once
// Test helpers over a whole run: a digest of every field, and the rules the
// run's records must keep at every step.
#include <cstdint>
#include <string>

#include "tower/sim/model.h"

namespace check {

// A hash over every field of the run, floats by their bits.
std::uint64_t digest(const tower::sim::Sim& sim);

// The first broken rule, or an empty text.
std::string invariants(const tower::sim::Sim& sim);

// Plays the demo at an airport with `seed` (and the airport's event when
// `events_on`) until the run is over or `seconds` of frame time have passed;
// with `trace`, the digests of every frame fold into `trajectory`.
struct Played {
  std::uint64_t trajectory = 0;
  std::string broken;  // the first broken rule, with the frame
  tower::sim::DemoRun end;
  int frames = 0;
};
// Plays an existing demo on until it is over, `seconds` of frame time have
// passed or its wave number reaches `until_wave`.
Played play(tower::sim::DemoRun demo, float seconds, bool trace, std::uint32_t until_wave, float frame = 1.4f / 30);

Played play_demo(tower::airport::Shared airport, std::uint64_t seed, float seconds, bool events_on = false,
                 bool trace = false, float frame = 1.4f / 30);

}  // namespace check
