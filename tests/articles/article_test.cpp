// The displayed article: conversion from its record, the day it is shown on,
// the byline's line and the excerpt shortener.
#include "articles/article.h"

#include <gtest/gtest.h>

#include <fstream>

#include "media/paths.h"
#include "service_test.h"

namespace {

using articles::Article;
using articles::Raw;
namespace fs = std::filesystem;

// From hour 12 on, an article is shown under the next day; 11:59:59 still belongs to its own day.
TEST(ArticleDay, NoonRule) {
  struct Case {
    const char* date;
    const char* shown;
  };
  // The step to the next day follows the calendar: 2100 is no leap year, so 28 February leads to 1
  // March, while 2000 and 2024 have a 29th. Without a readable two-digit hour the day stays. Dates
  // that cannot exist are not refused: month 13, day 40 rolls over to 1 January of the next year,
  // and day 00 moves to 01. Text that is no date is cut to ten characters, not bytes, so
  // "2026-03-3\xC3\xA9" keeps its last character whole.
  const Case cases[] = {
      {"2026-03-31T18:00:00Z", "2026-04-01"},
      {"2026-03-31T09:00:00Z", "2026-03-31"},
      {"2026-03-04T11:59:59Z", "2026-03-04"},
      {"2026-02-28T12:00:00Z", "2026-03-01"},
      {"2026-12-31T12:00:00Z", "2027-01-01"},
      {"2024-02-28T23:00:00Z", "2024-02-29"},
      {"2024-02-29T23:00:00Z", "2024-03-01"},
      {"2100-02-28T13:00:00Z", "2100-03-01"},
      {"2000-02-28T13:00:00Z", "2000-02-29"},
      {"2026-09-19T22:00:00Z", "2026-09-20"},
      {"2026-03-31", "2026-03-31"},
      {"2026-03-31T1", "2026-03-31"},
      {"2026-03-31Txx:00", "2026-03-31"},
      {"2026-3-04T10:00:00Z", "2026-3-04T"},
      {"0026-13-40T20:00:00Z", "0027-01-01"},
      {"2026-04-00T12:00Z", "2026-04-01"},
      {"soon", "soon"},
      {"", ""},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"2026-03-3\xC3\xA9T20", "2026-03-3\xC3\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(articles::display_day(c.date), c.shown) << c.date;
}

TEST(ArticleDay, LongDayAndByline) {
  // The parts are taken from fixed byte positions: four for the year, then two each for month and
  // day after a separator. A leading zero of the day is dropped.
  EXPECT_EQ(articles::long_day("2026-04-01"), "1 April 2026");
  EXPECT_EQ(articles::long_day("2026-12-25"), "25 December 2026");
  // The month is held within 1 to 12, so 00 gives January and 13 gives December; one that does not
  // read also gives January.
  EXPECT_EQ(articles::long_day("2026-00-10"), "10 January 2026");
  EXPECT_EQ(articles::long_day("2026-13-10"), "10 December 2026");
  // The missing digit shifts everything after it: the month position holds "3-", which does not
  // read, and the day position holds "4T".
  EXPECT_EQ(articles::long_day("2026-3-04T"), "4T January 2026") << "a day that does not read is shown as it is";
  EXPECT_EQ(articles::long_day("soon"), " January soon");
  EXPECT_EQ(articles::long_day(""), " January ");
  // A cut through a character shows nothing there rather than half of it.
  EXPECT_EQ(articles::long_day("123\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"), " January ");
  // Two digits and a two-byte character fill the four year bytes exactly, so nothing is cut
  // through and the other parts stay in place.
  EXPECT_EQ(articles::long_day("12\xC3\xA9-04-01"), "1 April 12\xC3\xA9");

  Article a;
  // The date is already the day to show, with no time left in it; the byline only spells it out.
  a.date = "2026-04-01";
  a.reading_minutes = 7;
  EXPECT_EQ(articles::byline_line(a), "1 April 2026 \xC2\xB7 7 min read");
}

TEST(ArticleExcerpt, Shortening) {
  struct Case {
    const char* text;
    std::size_t limit;
    const char* shown;
  };
  // The limit counts characters, and the ellipsis comes on top of it. A longer text is cut at the
  // limit, then taken back to its last space, and stops or commas at the end are removed: "Stop...
  // here now" at 9 becomes "Stop... h", then "Stop...", then "Stop". Without a space the cut stays
  // where it fell, as in "abcdefghij". Only that last space goes, so "a  b" keeps one. The
  // accented pair shows seven characters fitting a limit of 7 although they take eleven bytes.
  const Case cases[] = {
      {"exactly twelve", 14, "exactly twelve"},
      {"abcdefghijk", 10, "abcdefghij\xE2\x80\xA6"},
      {"Short words here.", 12, "Short words\xE2\x80\xA6"},
      {"One, two, three", 10, "One, two\xE2\x80\xA6"},
      {"Stop... here now", 9, "Stop\xE2\x80\xA6"},
      {"a  b", 3, "a \xE2\x80\xA6"},
      {"", 0, ""},
      {"x", 0, "\xE2\x80\xA6"},
      {"\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9", 7, "\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9"},
      {"\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9s", 7, "\xC3\xA9t\xC3\xA9\xE2\x80\xA6"},
  };
  for (const auto& c : cases) EXPECT_EQ(articles::excerpt(c.text, c.limit), c.shown) << c.text << " / " << c.limit;
}

// The time is after noon on purpose, so that a conversion that merely copied the date would be
// noticed.
Raw record() {
  Raw r;
  r.slug = "winter-ops";
  r.title = "Winter ops";
  r.author = "Mara";
  r.url = "https://site.example/articles/winter-ops";
  r.reading_time = 7;
  r.date = "2026-03-04T15:30:00Z";
  r.body_html = "<p>dropped</p>";
  return r;
}

TEST(ArticleConversion, FieldsAndDefaults) {
  Raw r = record();
  const Article a = Article::from_raw(r);
  EXPECT_EQ(a.slug, "winter-ops");
  EXPECT_EQ(a.title, "Winter ops");
  EXPECT_EQ(a.author, "Mara");
  EXPECT_EQ(a.url, "https://site.example/articles/winter-ops");
  EXPECT_EQ(a.excerpt, "");
  EXPECT_EQ(a.reading_minutes, 7u);
  // 15:30 on the 4th is past noon, hence the 5th.
  EXPECT_EQ(a.date, "2026-03-05");
  EXPECT_FALSE(a.subject);
  EXPECT_EQ(a.accent, articles::brand_gold);
  EXPECT_FALSE(a.cover || a.cover_path || a.avatar);

  // A reading time of 0 is raised to 1, so the byline does not say "0 min read". A missing date
  // becomes an empty text rather than an error.
  r.reading_time = 0;
  r.date.reset();
  r.excerpt = "Cold";
  const Article b = Article::from_raw(r);
  EXPECT_EQ(b.reading_minutes, 1u);
  EXPECT_EQ(b.date, "");
  EXPECT_EQ(b.excerpt, "Cold");
}

TEST(ArticleConversion, SubjectAndAccent) {
  struct Case {
    const char* type;
    std::optional<std::string> color;
    bool is_app;
    ui::Color accent;
  };
  // Only the exact lower-case "app" marks an app; "App" counts as something else. The colour is
  // judged separately: five digits or a colour name give the gold accent, yet the subject itself
  // is kept.
  const Case cases[] = {
      {"product", "#3A6EA5", false, ui::Color::rgb8(0x3A, 0x6E, 0xA5)},
      {"app", "#3a6ea5", true, ui::Color::rgb8(0x3A, 0x6E, 0xA5)},
      {"App", "#3A6EA5", false, ui::Color::rgb8(0x3A, 0x6E, 0xA5)},
      {"app", "#3A6EA", true, articles::brand_gold},
      {"product", "blue", false, articles::brand_gold},
      {"product", std::nullopt, false, articles::brand_gold},
  };
  for (const auto& c : cases) {
    Raw r = record();
    r.subject = articles::RawSubject{c.type, "vantor", "Vantor V-7", c.color};
    const Article a = Article::from_raw(r);
    ASSERT_TRUE(a.subject);
    EXPECT_EQ(*a.subject, (articles::Subject{"vantor", "Vantor V-7", c.is_app})) << c.type;
    EXPECT_EQ(a.accent, c.accent) << c.color.value_or("none");
  }
}

class ArticlePictures : public local_service::ServiceTest {
 protected:
  // Puts a small file where the conversion looks for the picture. The folders must be made first,
  // since opening the stream does not create them.
  void cache(const std::string& url) const {
    const fs::path file = media::path_for_url(url).value();
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "picture";
  }
};

TEST_F(ArticlePictures, OnlyFilesAlreadyInTheMediaCacheBecomePictures) {
  const std::string cover = service.media_url("media/articles/winter-ops/cover.jpg?v=2");
  const std::string avatar = service.media_url("media/articles/authors/mara.jpg");
  Raw r = record();
  r.cover = cover;
  r.author_avatar = avatar;
  Article before = Article::from_raw(r);
  // The conversion only looks at the disk. Both addresses are on the service's host and could have
  // been requested, so the empty request list on the next line is what proves that it did not ask.
  EXPECT_FALSE(before.cover || before.cover_path || before.avatar) << "nothing is downloaded";
  EXPECT_TRUE(server.requests().empty());

  cache(cover);
  cache(avatar);
  const Article after = Article::from_raw(r);
  ASSERT_TRUE(after.cover_path);
  EXPECT_EQ(*after.cover_path, media::path_for_url(cover));
  // The version in the query becomes part of the file name, so "?v=2" is stored apart from other
  // versions of the same picture.
  EXPECT_EQ(after.cover_path->filename(), "cover~2.jpg");
  ASSERT_TRUE(after.cover && after.avatar);
  // Handles made from the same path share an id, which lets the test tell which file was used
  // without decoding it.
  EXPECT_EQ(after.cover->id(), ui::ImageHandle::from_path(*after.cover_path).id());
  EXPECT_EQ(after.avatar->id(), ui::ImageHandle::from_path(*media::path_for_url(avatar)).id());

  // The avatar stays cached and only the cover changes, so this refusal concerns the cover's
  // address alone.
  r.cover = "https://elsewhere.example/media/articles/winter-ops/cover.jpg";
  EXPECT_FALSE(Article::from_raw(r).cover) << "a foreign address has no cache file";
}

TEST(ArticleList, ConversionKeepsOrder) {
  std::vector<Raw> records(3, record());
  // The slugs are out of alphabetical order and the dates are equal, so sorting by slug would show
  // in the result.
  records[0].slug = "c";
  records[1].slug = "a";
  records[2].slug = "b";
  const auto list = articles::convert_list(records);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].slug, "c");
  EXPECT_EQ(list[1].slug, "a");
  EXPECT_EQ(list[2].slug, "b");
}

}  // namespace
