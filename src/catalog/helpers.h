#pragma once
// Small pure helpers between the catalog records and the screens.
#include <cstdint>
#include <cstdio>
#include <string>

namespace catalog {

// A byte count for people: 512 B, 3.4 MB, 512 MB.
inline std::string format_size(std::uint64_t n) {
  if (n < 1024) return std::to_string(n) + " B";
  static const char* units[] = {"KB", "MB", "GB", "TB"};
  double v = static_cast<double>(n);
  int u = -1;
  while (u < 3 && v >= 1024) {
    v /= 1024;
    ++u;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, v < 10 ? "%.1f %s" : "%.0f %s", v, units[u]);
  return buf;
}

}  // namespace catalog
