#pragma once
// The local time zone.
// Linux: localtime_r with the zone of TZ or the system's.
#include <cstdint>
#include <optional>

namespace platform {

struct CivilTime {
  std::int64_t year = 1970;
  std::uint32_t month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The wall-clock time in the active local zone (daylight saving included) of a
// moment given in UTC; absent when the system cannot convert it.
std::optional<CivilTime> utc_to_local(const CivilTime& utc);

}  // namespace platform
