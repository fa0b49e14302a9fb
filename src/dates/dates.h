#pragma once
// Dates of the feeds: proleptic Gregorian day numbers (days since 1970-01-01)
// and Unix seconds, all in UTC except the local-time view.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct LocalTime {
  std::int64_t year = 1970;
  std::uint32_t month = 1, day = 1, hour = 0;
  friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

// Day number of a civil date; month and day outside their ranges carry over.
std::int64_t days_from_civil(std::int64_t year, std::int64_t month, std::int64_t day);

// "YYYY-MM-DD" (anything after the tenth byte ignored) as a day number; each
// number is digits with an optional "+", never a minus sign.
std::optional<std::int64_t> parse_date(std::string_view text);
// "YYYY-MM-DDTHH:MM:SS..." as Unix seconds; whatever follows the seconds (a
// zone mark, fractions) is not read: the time is taken as UTC.
std::optional<std::int64_t> parse_datetime(std::optional<std::string_view> text);
// "Oct 5, 2026" from "2026-10-05", forgiving about malformed pieces.
std::string short_date_text(std::optional<std::string_view> text);
// The local date and hour of a moment; UTC when the system cannot convert it.
LocalTime local_time_from_unix(std::int64_t seconds);
// Today's day number from the system clock; 0 before 1970.
std::int64_t today_day_number();
