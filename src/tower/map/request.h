#pragma once
// The key of a map picture, apart from the jobs that draw it, so that a
// message naming a picture needs neither the airports nor the renderer.
#include <cstdint>
#include <string>

namespace tower {

// The key a map picture is drawn for; a picture answering another key is stale.
struct MapRequest {
  std::string code;
  std::uint32_t width = 0, height = 0;  // logical pixels
  std::uint32_t scale_pct = 0;          // interface scale x 100, rounded
  bool dark = false;
  friend bool operator==(const MapRequest&, const MapRequest&) = default;
};

// A logical size times the interface scale, rounded half away from zero and
// saturated to 0 .. 4,294,967,295 (a negative or non-number product gives 0).
std::uint32_t saturated_pixels(double logical_times_scale);

}  // namespace tower
