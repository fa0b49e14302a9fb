#pragma once
// The one version type: three numbers read from any text, printed with dots
// and compared field by field.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace catalog {

struct Version {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t patch = 0;

  // Never fails: a piece that does not read as a number gives 0.
  static Version parse(std::string_view text);
  std::string to_string() const;

  friend auto operator<=>(const Version&, const Version&) = default;
};

}  // namespace catalog
