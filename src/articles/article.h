#pragma once
// One article as the list page and the reader show it, converted once from
// its record when a list document arrives. Pictures come only from files
// already in the media cache; converting never downloads or decodes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "articles/records.h"
#include "ui/core/color.h"
#include "ui/core/image.h"

namespace articles {

struct Subject {
  std::string key;
  std::string name;
  bool is_app = false;  // the record's type is exactly "app"
  friend bool operator==(const Subject&, const Subject&) = default;
};

// The accent of an article without a usable subject colour: #C2991E.
inline constexpr ui::Color brand_gold{0.761f, 0.6f, 0.118f, 1.0f};

struct Article {
  std::string slug;
  std::string title;
  std::string excerpt;  // empty when the record has none
  std::string author;
  std::optional<ui::ImageHandle> avatar;
  std::optional<ui::ImageHandle> cover;
  std::optional<std::filesystem::path> cover_path;
  std::optional<Subject> subject;
  ui::Color accent = brand_gold;
  std::string url;
  std::uint32_t reading_minutes = 1;  // never below 1
  std::string date;                   // display day, see display_day

  // Never fails; the record's body is dropped.
  static Article from_raw(Raw raw);
};

// The day an instant is shown on: YYYY-MM-DD of the text, one day later
// when the hour is 12 or more (the service writes noon-and-later stories
// for the next morning's readers). A text that does not begin with a year,
// a month and a day gives its first ten characters.
std::string display_day(std::string_view date);

// "1 April 2026" from a display day: the day without leading zeros, the
// English month name, the year.
std::string long_day(std::string_view day);

// The byline's second line: "{long day} · {minutes} min read".
std::string byline_line(const Article& article);

// At most `limit` characters: a longer text is cut back to before its last
// space, loses trailing ",.:;" and ends in "…".
std::string excerpt(std::string_view text, std::size_t limit);

// Article::from_raw of every record, in order.
std::vector<Article> convert_list(std::vector<Raw> records);

}  // namespace articles
