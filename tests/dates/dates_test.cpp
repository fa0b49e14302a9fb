/*
 * Checks how lenient the date helpers are by running tables of input and expected result through
 * them. Dates become days since 1970-01-01 and datetimes become seconds since then, so day 20741
 * starts at second 20741 * 86400 = 1792022400. Text that is refused gives nullopt, while the short
 * display form falls back to a default instead.
 */
#include "dates/dates.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(Dates, ParseDate) {
  struct Case {
    const char* text;
    // A month or day past its end carries over rather than fails: month 13 of 2026 gives the same
    // 20819 as 2027-01-01.
    std::optional<std::int64_t> want;
  } cases[] = {
      {"2026-10-15", 20741},
      {"1970-01-01", 0},
      {"2000-02-29", 11016},
      {"2026-02-30", 20514},  // lands on 2026-03-02
      {"2026-03-02", 20514},
      {"2026-10-15T09:00:00Z", 20741},
      {"2026-10", std::nullopt},
      {"2026--15", std::nullopt},
      {"+2026-+1-5", 20458},            // signs are allowed
      {"+2026-+10-+15", std::nullopt},  // the ten-byte cut leaves no day
      {"2026-13-01", 20819},            // January of the next year
      {"2027-01-01", 20819},
      {"1969-12-31", -1},
      {"0000-03-01", -719468},
      {"2026-10-15-extra", 20741},
      {"2026-1x-15", std::nullopt},
      {"-2026-10-15", std::nullopt},
      {"", std::nullopt},
      {"99999999999999999999-01-01", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_date(c.text), c.want) << c.text;
  // The ten-byte cut never splits a character.
  EXPECT_EQ(parse_date("2026-10-1\xC3\xA9"), std::nullopt);
}

// The zone suffix is not applied: 12:30:45 gives 1792067445 with Z, with +02:00 and with no
// suffix. A fraction of a second is dropped.
TEST(Dates, ParseDatetime) {
  struct Case {
    std::optional<std::string_view> text;
    std::optional<std::int64_t> want;
  } cases[] = {
      {"2026-10-15T12:30:45Z", 1792067445},
      {"2026-09-19T22:00:00Z", 1789855200},
      {"2026-10-15 12:30:45", 1792067445},
      {"2026-10-15T12:30Z", std::nullopt},
      {"2026-10-15T12:30:45+02:00", 1792067445},
      {"2026-10-15T12:30:45.123Z", 1792067445},
      {"1970-01-01T00:00:00", 0},
      {"2026-10-15T12:3a:45Z", std::nullopt},
      {"2026-10-15T12::4545", std::nullopt},
      {"2026-10-15T1:2:3:45", std::nullopt},
      {"2026-10T12:30:45Z", std::nullopt},
      {"2026-10-15", std::nullopt},
      {"2026-10-15Tab:30:45Z", std::nullopt},
      {"2026-10-15T12:3045:Z", std::nullopt},
      // A minus sign is no digit, wherever it stands.
      {"2026-10-15T-1:30:45Z", std::nullopt},
      {"2026-10-15T12:-3:45Z", std::nullopt},
      {"2026-10-15T12:30:-5Z", std::nullopt},
      {"2026-10-15T+1:+3:+5Z", 1792022400 + 3600 + 180 + 5},
      {"2026-10-15T+-:30:45Z", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_datetime(c.text), c.want) << c.text.value_or("<none>");
}

TEST(Dates, ShortDateText) {
  struct Case {
    std::optional<std::string_view> text;
    // Month 13 is held to December, but a month that is no number, or too big to read, becomes
    // January. The day is not checked: 40 stays, and 00 loses its zeros.
    const char* want;
  } cases[] = {
      {"2026-10-05", "Oct 5, 2026"},
      {"2026-13-40", "Dec 40, 2026"},
      {"2026", "Jan 1, 2026"},
      {"2026-00-00", "Jan , 2026"},
      {std::nullopt, ""},
      {"2026-+3-09", "Mar 9, 2026"},
      {"2026-x-09", "Jan 9, 2026"},
      {"2026-07", "Jul 1, 2026"},
      {"2026-99999999999-1", "Jan 1, 2026"},
  };
  for (const auto& c : cases) EXPECT_EQ(short_date_text(c.text), c.want) << c.text.value_or("<none>");
}

TEST(Dates, LocalTimeFromUnix) {
  struct Case {
    // POSIX zone strings count hours west of UTC, so XXX-1 is one hour ahead and EST5 is five
    // behind.
    const char* tz;
    std::int64_t seconds;
    LocalTime want;
  } cases[] = {
      {"XXX-1", 0, {1970, 1, 1, 1}},    {"EST5", 0, {1969, 12, 31, 19}},       {"UTC0", 1792067445, {2026, 10, 15, 12}},
      {"UTC0", -1, {1969, 12, 31, 23}}, {"UTC0", 951782400, {2000, 2, 29, 0}},
  };
  for (const auto& c : cases) {
    setenv("TZ", c.tz, 1);
    EXPECT_EQ(local_time_from_unix(c.seconds), c.want) << c.tz << " " << c.seconds;
  }
  unsetenv("TZ");
}
