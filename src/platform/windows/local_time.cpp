/*
 * Converts a UTC civil time to the system's current time zone by way of SYSTEMTIME, giving nothing
 * when the system rejects the fields.
 */
#include "platform/local_time.h"

#include <windows.h>

namespace platform {

std::optional<CivilTime> utc_to_local(const CivilTime& utc) {
  // SYSTEMTIME's year range, checked before the 16-bit cast could wrap 67560 to 2024.
  if (utc.year < 1601 || utc.year > 30827) return std::nullopt;
  SYSTEMTIME in{};
  in.wYear = static_cast<WORD>(utc.year);
  in.wMonth = static_cast<WORD>(utc.month);
  in.wDay = static_cast<WORD>(utc.day);
  in.wHour = static_cast<WORD>(utc.hour);
  in.wMinute = static_cast<WORD>(utc.minute);
  in.wSecond = static_cast<WORD>(utc.second);
  SYSTEMTIME out{};
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &in, &out)) return std::nullopt;
  return CivilTime{out.wYear, out.wMonth, out.wDay, out.wHour, out.wMinute, out.wSecond};
}

}  // namespace platform
