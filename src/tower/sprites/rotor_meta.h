#pragma once
// The optional rotor record of the sprite metadata: where a helicopter
// sprite's rotor turns, as fractions of the sprite.
#include <optional>
#include <string_view>
#include <tuple>

#include "json/fields.h"

namespace tower::sprites {

// The rotor centre as fractions of the sprite's width and height.
struct RotorAxis {
  float x = 0, y = 0;
  friend bool operator==(RotorAxis, RotorAxis) = default;
};

// Exactly two numbers.
bool read_value(json::Reader& r, json::Value v, RotorAxis& out);

struct RotorMeta {
  RotorAxis axis;

  // A JSON null gives none; anything else must be the record with its one
  // key "axis" (other keys, such as "radius", are skipped).
  static json::Result<std::optional<RotorMeta>> deserialize(std::string_view text);
};

constexpr auto json_fields(const RotorMeta*) { return std::tuple{json::required("axis", &RotorMeta::axis)}; }

}  // namespace tower::sprites
