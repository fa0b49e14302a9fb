// The article list document as any bytes, and the conversion of what reads.
// A list that reads is written back (object and array form) and reads the
// same; its converted articles keep the record's identity and show days,
// bylines and excerpts that are well-formed text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "articles/article.h"
#include "articles/list.h"
#include "articles_json.h"
#include "check.h"

namespace {

// Counts code points by skipping UTF-8 continuation bytes, those of the form 10xxxxxx. For "é" (C3
// A9) the C3 counts and the A9 does not, giving 1. The result means characters only when the text
// is valid UTF-8.
std::size_t char_count(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Tests the shape alone, not the calendar: 2024-13-99 passes.
bool is_day(std::string_view d) {
  // Year of at least four digits, then "-MM-DD".
  if (d.size() < 10) return false;
  // The first dash is found from the end so that longer years fit. Ten bytes put the dashes at 4
  // and 7, and 12024-01-05 puts them at 5 and 8. The size test above keeps the subtraction from
  // wrapping.
  const std::size_t y = d.size() - 6;
  for (std::size_t i = 0; i < d.size(); ++i) {
    const bool dash = i == y || i == y + 3;
    if (dash ? d[i] != '-' : (d[i] < '0' || d[i] > '9')) return false;
  }
  return true;
}

// The text must already be valid UTF-8, because the results are required to be UTF-8 and are
// measured in characters.
void check_texts(std::string_view text, std::string_view input) {
  const std::string day = articles::display_day(text);
  fuzz::require(fuzz::valid_utf8(day), "a display day that is not UTF-8", input);
  // A text that holds no day may only be cut, to at most ten characters. An empty text passes with
  // an empty day.
  fuzz::require(is_day(day) || (text.substr(0, day.size()) == day && char_count(day) <= 10),
                "a display day that is neither a day nor the text's beginning: " + day, input);
  fuzz::require(fuzz::valid_utf8(articles::long_day(day)), "a long day that is not UTF-8", input);
  // long_day must also cope with text that display_day has not shortened.
  fuzz::require(fuzz::valid_utf8(articles::long_day(text)), "a long day that is not UTF-8", input);
  // A text within the limit comes back untouched; a longer one may have limit + 1 characters, the
  // extra one being the three-byte ellipsis. With limit 12, a 13-character text may give 13
  // characters ending in it. With limit 0, any non-empty text must become the ellipsis alone.
  for (std::size_t limit : {0u, 1u, 12u, 150u}) {
    const std::string e = articles::excerpt(text, limit);
    fuzz::require(fuzz::valid_utf8(e), "an excerpt that is not UTF-8", input);
    if (char_count(text) <= limit)
      fuzz::require(e == text, "a short text was changed by the excerpt", input);
    else
      fuzz::require(char_count(e) <= limit + 1 && e.size() >= 3 && e.substr(e.size() - 3) == "\xE2\x80\xA6",
                    "an excerpt longer than its limit or without its ellipsis: " + e, input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  // The raw input goes straight to the text helpers too, so they are exercised even when it is not
  // a readable list.
  if (fuzz::valid_utf8(text)) check_texts(text, text);

  auto doc = articles::ListDoc::from_json(text);
  const auto slugs = articles::list_slugs(text);
  const auto [keep, later] = articles::media_urls(text);
  fuzz::require(later.empty(), "the second media list is never filled", text);
  if (!doc) {
    fuzz::require(!doc.error.empty(), "a failed read without an error text", text);
    fuzz::require(slugs.empty() && keep.empty(), "addresses from a list that does not read", text);
    return 0;
  }
  // Equal sizes here are what allow slugs[i] to be indexed beside the articles further down.
  fuzz::require(slugs.size() == doc->articles.size(), "list_slugs lost or added an article", text);
  // Strictly rising order proves both sorting and uniqueness, so an address used by two articles
  // may appear once only.
  for (std::size_t i = 1; i < keep.size(); ++i)
    fuzz::require(keep[i - 1] < keep[i], "media addresses out of order or repeated", text);

  for (bool array : {false, true}) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& raw : doc->articles) list.push_back(fuzz::raw_json(raw, array));
    // In array form the document is an array around the list, as the list is its one positional
    // value: [[...]].
    const std::string written =
        fuzz::dump(array ? nlohmann::ordered_json::array({list}) : nlohmann::ordered_json{{"articles", list}});
    const auto again = articles::ListDoc::from_json(written);
    fuzz::require(again && *again == *doc, "a list changed when written and read again: " + written, text);
  }

  const auto list = articles::convert_list(doc->articles);
  fuzz::require(list.size() == doc->articles.size(), "the conversion lost or added an article", text);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& a = list[i];
    const auto& raw = doc->articles[i];
    fuzz::require(a.slug == raw.slug && a.slug == slugs[i], "an article changed its slug", text);
    // A reading time of 0 is shown as 1 minute; 7 stays 7.
    fuzz::require(a.reading_minutes == (raw.reading_time == 0 ? 1 : raw.reading_time), "reading time not kept", text);
    fuzz::require(a.accent.a == 1.0f, "an accent that is not opaque", text);
    fuzz::require(a.subject.has_value() == raw.subject.has_value(), "a subject appeared or vanished", text);
    fuzz::require(a.cover.has_value() == a.cover_path.has_value(), "a cover without its file", text);
    fuzz::require(fuzz::valid_utf8(articles::byline_line(a)), "a byline that is not UTF-8", text);
    // A missing excerpt is checked as an empty text, whereas a missing date is skipped.
    check_texts(raw.excerpt.value_or(""), text);
    if (raw.date) check_texts(*raw.date, text);
  }
  return 0;
}
