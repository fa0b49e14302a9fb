/*
 * Converts article records into what the pages show and formats their dates, bylines and excerpts.
 * Texts are treated as UTF-8, and the helpers count and cut by characters so that none is split.
 * Article::from_raw stores the day made by display_day, and long_day later picks year, month and
 * day from fixed positions in it, so both must keep to the same YYYY-MM-DD layout.
 */
#include "articles/article.h"

#include <array>
#include <system_error>
#include <utility>

#include "media/paths.h"
#include "rich/parse.h"

namespace articles {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> cached_file(const std::optional<std::string>& url) {
  if (!url) return std::nullopt;
  auto file = media::path_for_url(*url);
  if (!file) return std::nullopt;
  std::error_code ec;
  // A folder of that name, or an error while looking, counts as not cached.
  if (!fs::is_regular_file(*file, ec)) return std::nullopt;
  return file;
}

// In UTF-8 each byte of a character after its first has the form 10xxxxxx.
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The bytes [from, from + n) of a text, or none when the text is too short or
// the slice would cut a character in two.
std::optional<std::string_view> byte_slice(std::string_view text, std::size_t from, std::size_t n) {
  if (text.size() < from + n) return std::nullopt;
  if (from < text.size() && is_continuation(text[from])) return std::nullopt;
  if (from + n < text.size() && is_continuation(text[from + n])) return std::nullopt;
  return text.substr(from, n);
}

// Accepts decimal digits only, no sign or space. Callers ask for at most four, so the value can't
// overflow.
std::optional<unsigned> digits(std::string_view text, std::size_t from, std::size_t n) {
  auto slice = byte_slice(text, from, n);
  if (!slice || slice->empty()) return std::nullopt;
  unsigned value = 0;
  for (char c : *slice) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

// The first `n` characters of valid UTF-8 text.
std::string_view first_chars(std::string_view text, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t count = 0; i < text.size() && count < n; ++count) {
    // Steps over the first byte of a character; the loop below then takes its remaining bytes.
    ++i;
    while (i < text.size() && is_continuation(text[i])) ++i;
  }
  return text.substr(0, i);
}

std::size_t char_count(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if (!is_continuation(c)) ++n;
  return n;
}

unsigned month_length(unsigned year, unsigned month) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      // 2024 and 2000 give 29, 1900 gives 28.
      return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    default:
      return 31;
  }
}

// A value already wider than `width` is kept whole.
std::string padded(unsigned value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

}  // namespace

std::string display_day(std::string_view date) {
  // Year at 0, month at 5, day at 8; the characters between them are not looked at, and neither
  // are the ranges of the numbers.
  auto year = digits(date, 0, 4), month = digits(date, 5, 2), day = digits(date, 8, 2);
  if (!year || !month || !day) return std::string(first_chars(date, 10));
  // A text with a day but no readable hour keeps its day.
  auto hour = digits(date, 11, 2);
  if (date.size() >= 13 && hour && *hour > 11) {
    // "2026-03-31T12:05" becomes 2026-04-01, while the same day at 11:59 stays 2026-03-31. The
    // test is >= so that a day past the month's end, such as 02-30, also moves to the first of the
    // next month; after December the year goes up too.
    if (*day >= month_length(*year, *month)) {
      *day = 1;
      if (++*month > 12) {
        *month = 1;
        ++*year;
      }
    } else {
      ++*day;
    }
  }
  return padded(*year, 4) + "-" + padded(*month, 2) + "-" + padded(*day, 2);
}

std::string long_day(std::string_view day) {
  static constexpr std::array<std::string_view, 12> months{"January",   "February", "March",    "April",
                                                           "May",       "June",     "July",     "August",
                                                           "September", "October",  "November", "December"};
  std::string day_part;
  if (day.size() >= 10) {
    if (auto d = byte_slice(day, 8, 2)) {
      std::string_view rest = *d;
      while (!rest.empty() && rest.front() == '0') rest.remove_prefix(1);
      // "04" becomes "4" and "10" stays; "00" leaves nothing.
      day_part = rest;
    }
  }
  std::string_view month_name = months[0];
  // Keeps the index within the table: a month above 12 gives December, and 0 or an unreadable
  // month leaves January.
  if (auto m = digits(day, 5, 2); m && *m >= 1) month_name = months[*m > 12 ? 11 : *m - 1];
  std::string year;
  if (auto y = byte_slice(day, 0, 4)) year = *y;
  // Parts that could not be read stay empty, but both spaces remain.
  return day_part + " " + std::string(month_name) + " " + year;
}

std::string byline_line(const Article& article) {
  return long_day(article.date) + " \xC2\xB7 " + std::to_string(article.reading_minutes) + " min read";
}

std::string excerpt(std::string_view text, std::size_t limit) {
  if (char_count(text) <= limit) return std::string(text);
  std::string_view piece = first_chars(text, limit);
  // The last word goes even when the cut falls exactly at its end: "Hello there, friend" with
  // limit 12 is first cut to "Hello there,", then to "Hello", and the ellipsis follows. A piece
  // without a space is kept whole.
  if (auto space = piece.rfind(' '); space != std::string_view::npos) piece = piece.substr(0, space);
  while (!piece.empty() && (piece.back() == ',' || piece.back() == '.' || piece.back() == ':' || piece.back() == ';'))
    piece.remove_suffix(1);
  return std::string(piece) + "\xE2\x80\xA6";
}

Article Article::from_raw(Raw raw) {
  Article a;
  a.slug = std::move(raw.slug);
  a.title = std::move(raw.title);
  a.excerpt = raw.excerpt ? std::move(*raw.excerpt) : std::string();
  a.author = std::move(raw.author);
  if (auto file = cached_file(raw.author_avatar)) a.avatar = ui::ImageHandle::from_path(*file);
  a.cover_path = cached_file(raw.cover);
  if (a.cover_path) a.cover = ui::ImageHandle::from_path(*a.cover_path);
  if (raw.subject) {
    // Key and name are moved out here; the colour is left in the record for the test that follows.
    a.subject = Subject{std::move(raw.subject->key), std::move(raw.subject->name), raw.subject->type == "app"};
    if (raw.subject->color) {
      // A colour that does not parse leaves the accent at its default, brand_gold.
      if (auto c = rich::parse_hex_color_strict(*raw.subject->color)) a.accent = *c;
    }
  }
  a.url = std::move(raw.url);
  a.reading_minutes = raw.reading_time == 0 ? 1 : raw.reading_time;
  // A record without a date ends with an empty date, since display_day returns the first
  // characters of an empty text.
  a.date = display_day(raw.date ? *raw.date : std::string_view());
  return a;
}

std::vector<Article> convert_list(std::vector<Raw> records) {
  std::vector<Article> list;
  list.reserve(records.size());
  for (auto& raw : records) list.push_back(Article::from_raw(std::move(raw)));
  return list;
}

}  // namespace articles
