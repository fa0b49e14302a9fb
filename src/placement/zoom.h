#pragma once
// The interface zoom: the setting, or TARNWICK_ZOOM when that reads as a
// number, limited to 0.75 .. 2.0.
#include <optional>
#include <string_view>

namespace placement {

inline constexpr float min_zoom = 0.75f;
inline constexpr float max_zoom = 2.0f;

// `override_text` is the variable's whole text (no trimming); a text that is
// not a number falls back to `setting`; infinity and not-a-number give 1.0.
float effective_zoom(std::optional<std::string_view> override_text, float setting);

// The text read as a 32-bit float the way number texts are read elsewhere
// (an optional sign, "inf", "infinity" and "nan" in any letter case); nothing
// when any character is left over.
std::optional<float> parse_f32(std::string_view text);

}  // namespace placement
