/*
 * Converts between calendar dates, day numbers and Unix seconds, and reads and formats the date
 * texts of the feeds. Parsing goes from split_date through the strict number readers to
 * days_from_civil, and parse_datetime adds the time of day to that. local_time_from_unix runs the
 * same calendar arithmetic backwards before asking the platform for local time. Malformed input
 * gives an empty optional, except in short_date_text, which puts defaults in place of missing
 * pieces.
 */
#include "dates/dates.h"

#include <array>
#include <chrono>
#include <vector>

#include "platform/local_time.h"

namespace {

// Integer division rounding toward negative infinity.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  // C++ division truncates toward zero: -1 / 86400 is 0, but the second before 1970 belongs to day
  // -1.
  std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// A decimal number with an optional leading "+", digits only: a minus sign
// is refused like any other character.
std::optional<std::int64_t> parse_i64(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    int d = c - '0';
    // Tested before the multiplication, since signed overflow is undefined; INT64_MAX itself still
    // passes.
    if (v > (INT64_MAX - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

std::optional<std::uint32_t> parse_u32(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
    // Checked after every digit, so v stays small enough for the next step to fit in 64 bits.
    if (v > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(v);
}

bool is_char_start(std::string_view s, std::size_t i) {
  return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
}

struct DatePieces {
  std::string_view year, month, day;
  bool has_month = false, has_day = false;
};

// Year before the first "-", month up to the second, day up to a third or the end.
DatePieces split_date(std::string_view s) {
  // The flags tell a missing piece from an empty one: "2026-10" has no day, while "2026-10-" has
  // an empty day.
  DatePieces p;
  auto first = s.find('-');
  if (first == std::string_view::npos) {
    p.year = s;
    return p;
  }
  p.year = s.substr(0, first);
  p.has_month = true;
  auto rest = s.substr(first + 1);
  auto second = rest.find('-');
  if (second == std::string_view::npos) {
    p.month = rest;
    return p;
  }
  p.month = rest.substr(0, second);
  p.has_day = true;
  auto tail = rest.substr(second + 1);
  p.day = tail.substr(0, tail.find('-'));
  return p;
}

}  // namespace

// Counts years from March, which puts the leap day last, in eras of 400 years or 146097 days. For
// 2026-10-05, era is 5, yoe 26, mp 7, doy 218 and doe 9714, giving 730485 + 9714 - 719468 = 20731.
// The day is simply added, so April 31 gives the number of May 1.
std::int64_t days_from_civil(std::int64_t year, std::int64_t month, std::int64_t day) {
  std::int64_t y = month < 3 ? year - 1 : year;
  std::int64_t era = floor_div(y, 400);
  std::int64_t yoe = y - era * 400;
  std::int64_t mp = ((month + 9) % 12 + 12) % 12;
  std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::optional<std::int64_t> parse_date(std::string_view text) {
  if (text.size() > 10 && is_char_start(text, 10)) text = text.substr(0, 10);
  auto p = split_date(text);
  if (!p.has_day || p.year.empty() || p.month.empty() || p.day.empty()) return std::nullopt;
  auto y = parse_i64(p.year), m = parse_i64(p.month), d = parse_i64(p.day);
  if (!y || !m || !d) return std::nullopt;
  // Values far outside any calendar would overflow the arithmetic.
  constexpr std::int64_t limit = INT64_C(1) << 40;
  // An upper bound is enough, because parse_i64 gives no negative numbers.
  if (*y > limit || *m > limit || *d > limit) return std::nullopt;
  return days_from_civil(*y, *m, *d);
}

std::optional<std::int64_t> parse_datetime(std::optional<std::string_view> text) {
  // Both ends of the time must fall on character starts. The separator at byte 10 is not compared
  // with "T", so a space works as well.
  if (!text || text->size() < 19 || !is_char_start(*text, 11) || (text->size() > 19 && !is_char_start(*text, 19)))
    return std::nullopt;
  auto time = text->substr(11, 8);
  std::array<std::string_view, 3> parts;
  std::size_t count = 0, start = 0;
  for (std::size_t i = 0; i <= time.size(); ++i) {
    // The loop runs one step past the end to close the last part, which has no colon after it.
    if (i == time.size() || time[i] == ':') {
      if (count == 3) return std::nullopt;
      parts[count++] = time.substr(start, i - start);
      start = i + 1;
    }
  }
  if (count != 3) return std::nullopt;
  auto h = parse_i64(parts[0]), mi = parse_i64(parts[1]), s = parse_i64(parts[2]);
  if (!h || !mi || !s) return std::nullopt;
  auto day = parse_date(*text);
  if (!day) return std::nullopt;
  std::int64_t a = 0, b = 0, c = 0, total = 0;
  // For 2026-10-05T12:30:00 this is 20731 * 86400 + 45000 = 1791203400. Hours, minutes and seconds
  // have no range check, so 24:00:00 is midnight of the next day.
  if (__builtin_mul_overflow(*day, 86400, &a) || __builtin_mul_overflow(*h, 3600, &b) ||
      __builtin_mul_overflow(*mi, 60, &c) || __builtin_add_overflow(a, b, &total) ||
      __builtin_add_overflow(total, c, &total) || __builtin_add_overflow(total, *s, &total))
    return std::nullopt;
  return total;
}

std::string short_date_text(std::optional<std::string_view> text) {
  static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (!text) return {};
  auto p = split_date(*text);
  std::uint32_t month = 1;
  // An unreadable month becomes January and one above 12 December: "2026-13-05" gives "Dec 5,
  // 2026", and "2026" alone gives "Jan 1, 2026".
  if (p.has_month) month = parse_u32(p.month).value_or(1);
  if (month == 0) month = 1;
  if (month > 12) month = 12;
  std::string_view day = p.has_day ? p.day : std::string_view("1");
  while (!day.empty() && day.front() == '0') day.remove_prefix(1);
  std::string out = months[month - 1];
  out += ' ';
  out += day;
  out += ", ";
  out += p.year;
  return out;
}

LocalTime local_time_from_unix(std::int64_t seconds) {
  // Rounding down keeps s within 0 to 86399 before 1970 too: -1 gives day -1 and s 86399, which is
  // 23:59:59 on 1969-12-31.
  std::int64_t days = floor_div(seconds, 86400);
  std::int64_t s = seconds - days * 86400;
  std::int64_t z = days + 719468;
  std::int64_t era = floor_div(z, 146097);
  std::int64_t doe = z - era * 146097;
  // Takes out the leap days up to this point of the era, so that dividing by 365 gives a year from
  // 0 to 399.
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  // January and February close a year counted from March, so they belong to the next calendar
  // year.
  std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  platform::CivilTime utc{year,
                          static_cast<std::uint32_t>(month),
                          static_cast<std::uint32_t>(day),
                          static_cast<std::uint32_t>(s / 3600),
                          static_cast<std::uint32_t>((s / 60) % 60),
                          static_cast<std::uint32_t>(s % 60)};
  if (auto local = platform::utc_to_local(utc)) return {local->year, local->month, local->day, local->hour};
  return {utc.year, utc.month, utc.day, utc.hour};
}

std::int64_t today_day_number() {
  auto secs = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  if (secs.count() < 0) return 0;
  // The day changes at midnight UTC, not local midnight, which matches the day numbers of
  // parse_date.
  return secs.count() / 86400;
}
