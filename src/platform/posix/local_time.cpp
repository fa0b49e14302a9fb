#include "platform/local_time.h"

#include <time.h>

#include <cerrno>
#include <limits>

namespace platform {

std::optional<CivilTime> utc_to_local(const CivilTime& utc) {
  if (utc.year < std::numeric_limits<int>::min() + 1900 || utc.year > std::numeric_limits<int>::max())
    return std::nullopt;
  tm t{};
  t.tm_year = static_cast<int>(utc.year - 1900);
  t.tm_mon = static_cast<int>(utc.month) - 1;
  t.tm_mday = static_cast<int>(utc.day);
  t.tm_hour = static_cast<int>(utc.hour);
  t.tm_min = static_cast<int>(utc.minute);
  t.tm_sec = static_cast<int>(utc.second);
  errno = 0;
  time_t moment = timegm(&t);
  if (moment == static_cast<time_t>(-1) && errno != 0) return std::nullopt;
  tzset();
  tm local{};
  if (!localtime_r(&moment, &local)) return std::nullopt;
  return CivilTime{static_cast<std::int64_t>(local.tm_year) + 1900, static_cast<std::uint32_t>(local.tm_mon + 1),
                   static_cast<std::uint32_t>(local.tm_mday),       static_cast<std::uint32_t>(local.tm_hour),
                   static_cast<std::uint32_t>(local.tm_min),        static_cast<std::uint32_t>(local.tm_sec)};
}

}  // namespace platform
