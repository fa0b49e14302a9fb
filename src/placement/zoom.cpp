/*
 * Parses a zoom factor from text and settles the one to use: an override that parses replaces the
 * setting, and the result is held between min_zoom and max_zoom.
 */
#include "placement/zoom.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace placement {

std::optional<float> parse_f32(std::string_view text) {
  bool negative = false;
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // One sign is already stripped, and from_chars would accept a second minus, so "+-1" has to be
  // refused here.
  if (digits.empty() || digits.front() == '+' || digits.front() == '-') return std::nullopt;
  // from_chars would accept "nan(...)", which is no number text here.
  if (digits.find('(') != std::string_view::npos) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
  if (end != digits.data() + digits.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Too large gives infinity, too small gives zero.
    auto e = digits.find_first_of("eE");
    // The exponent's sign tells the two range errors apart: "1e-999" becomes 0 and "1e999"
    // infinity.
    bool tiny = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  float f = static_cast<float>(value);
  return negative ? -f : f;
}

float effective_zoom(std::optional<std::string_view> override_text, float setting) {
  float z = setting;
  if (override_text)
    if (auto v = parse_f32(*override_text)) z = *v;
  // "inf" and "nan" do parse, so they replace the setting and end here as 1, not at a bound.
  if (!std::isfinite(z)) return 1.0f;
  if (z < min_zoom) return min_zoom;
  if (z > max_zoom) return max_zoom;
  return z;
}

}  // namespace placement
