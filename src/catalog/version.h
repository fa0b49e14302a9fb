#pragma once
// Add-on and program versions: three numbers, read tolerantly, compared in order.
#include <charconv>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace catalog {

struct Version {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t patch = 0;

  friend auto operator<=>(const Version&, const Version&) = default;

  static Version parse(std::string_view text) {
    std::uint32_t parts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      size_t dot = text.find('.');
      std::string_view piece = text.substr(0, dot);
      parts[i] = read_piece(trim(piece));
      if (dot == std::string_view::npos) break;
      text.remove_prefix(dot + 1);
    }
    return {parts[0], parts[1], parts[2]};
  }

  std::string to_string() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  }

 private:
  static std::string_view trim(std::string_view s) {
    auto ws = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return s;
  }
  static std::uint32_t read_piece(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return 0;
    for (char c : s)
      if (c < '0' || c > '9') return 0;
    std::uint32_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() ? v : 0;
  }
};

}  // namespace catalog
