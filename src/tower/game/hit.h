#pragma once
// What the pointer is over in the game scene.
#include <cstdint>

namespace tower {

struct Hit {
  enum class Kind : std::uint8_t { Nothing = 0, Aircraft = 1, Half = 2, Stack = 3, Pad = 4 };
  Kind kind = Kind::Nothing;
  std::uint32_t id = 0;     // the aircraft, for Kind::Aircraft
  std::uint64_t index = 0;  // the half, stack or pad
  static Hit nothing() { return {}; }
  static Hit aircraft(std::uint32_t id) { return {Kind::Aircraft, id, 0}; }
  static Hit half(std::uint64_t i) { return {Kind::Half, 0, i}; }
  static Hit stack(std::uint64_t i) { return {Kind::Stack, 0, i}; }
  static Hit pad(std::uint64_t i) { return {Kind::Pad, 0, i}; }
  friend bool operator==(const Hit&, const Hit&) = default;
};

}  // namespace tower
