// The article list and one-article documents: what the readers accept and
// refuse, and the demo documents compiled into the program.
#include "articles/records.h"

#include <gtest/gtest.h>

#include <string>

#include "articles/demo.h"
#include "rich/parse.h"

namespace {

using articles::ListDoc;
using articles::OneDoc;
using articles::Raw;

// An article with every required key; `extra` is spliced in before the end.
std::string article(const std::string& extra = "") {
  // The raw string leaves the object open after the url value, so `extra` has to bring its own
  // leading comma, as in `,"cover":null`.
  return R"({"slug":"s","title":"T","author":"A","reading_time":3,"url":"https://x.example/articles/s")" + extra + "}";
}
// The argument is pasted between the brackets as it is: several articles need their commas written
// by the caller, and an invalid article goes through untouched, which the refusal cases rely on.
std::string list_of(const std::string& articles) { return R"({"articles":[)" + articles + "]}"; }

TEST(ArticleRecords, FullArticleReadsEveryField) {
  const auto doc = OneDoc::from_json(R"({"schema":1,"article":{"slug":"winter-ops","title":"Winter ops",
    "excerpt":"Cold soaks","author":"Mara","author_avatar":"https://x.example/a.jpg","date":"2026-03-04T15:30:00Z",
    "reading_time":7,"cover":"https://x.example/c.jpg","url":"https://x.example/articles/winter-ops",
    "subject":{"type":"product","key":"vantor","name":"Vantor V-7","color":"#C2991E"},
    "body_html":"<p>Caf\u00e9</p>","future":{"deep":[1,2,{"x":null}]}}})");
  ASSERT_TRUE(doc) << doc.error;
  const Raw& a = doc->article;
  EXPECT_EQ(a.slug, "winter-ops");
  EXPECT_EQ(a.excerpt, "Cold soaks");
  EXPECT_EQ(a.author_avatar, "https://x.example/a.jpg");
  EXPECT_EQ(a.date, "2026-03-04T15:30:00Z");
  EXPECT_EQ(a.reading_time, 7u);
  EXPECT_EQ(a.cover, "https://x.example/c.jpg");
  ASSERT_TRUE(a.subject);
  EXPECT_EQ(*a.subject, (articles::RawSubject{"product", "vantor", "Vantor V-7", "#C2991E"}));
  // U+00E9 takes two bytes in UTF-8, C3 A9.
  EXPECT_EQ(a.body_html, "<p>Caf\xC3\xA9</p>") << "escapes are decoded";
}

TEST(ArticleRecords, OptionalKeysReadTheSameMissingOrNull) {
  const auto missing = ListDoc::from_json(list_of(article()));
  const auto null = ListDoc::from_json(list_of(
      article(R"(,"excerpt":null,"author_avatar":null,"date":null,"cover":null,"subject":null,"body_html":null)")));
  ASSERT_TRUE(missing) << missing.error;
  ASSERT_TRUE(null) << null.error;
  // Equality alone would also hold if both readings produced empty strings, so the check below
  // makes sure each optional field is really absent.
  EXPECT_EQ(*missing, *null);
  const Raw& a = missing->articles.at(0);
  EXPECT_FALSE(a.excerpt || a.author_avatar || a.date || a.cover || a.subject || a.body_html);
}

TEST(ArticleRecords, ListKeepsDocumentOrderAndAcceptsEmptyAndUnknownKeys) {
  // Unknown keys appear at both levels, `extra` beside the list and `slug2` inside an article, and
  // neither may disturb the known ones.
  const auto two = ListDoc::from_json(R"({"schema":1,"extra":[{}],"articles":[)" + article(R"(,"slug2":"x")") + "," +
                                      R"({"slug":"b","title":"T","author":"A","reading_time":0,"url":"u"}]})");
  ASSERT_TRUE(two) << two.error;
  ASSERT_EQ(two->articles.size(), 2u);
  EXPECT_EQ(two->articles[0].slug, "s");
  EXPECT_EQ(two->articles[1].slug, "b");
  EXPECT_EQ(two->articles[1].reading_time, 0u) << "0 is kept here; the conversion shows it as 1";

  const auto empty = ListDoc::from_json(R"({"articles":[]})");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->articles.empty());
}

// Arrays stand for objects at all three levels: the outer one is the document, its single value is
// the list, and each article is a row of eleven values. The positions are slug, title, excerpt,
// author, author_avatar, date, reading_time, cover, url, subject and body_html, so moving a field
// in the record changes what this form means.
TEST(ArticleRecords, ArrayFormInDeclarationOrder) {
  const auto doc =
      ListDoc::from_json(R"([[["s","T",null,"A",null,"2026-01-01T00:00:00Z",2,null,"u",["app","k","N",null],null]]])");
  ASSERT_TRUE(doc) << doc.error;
  const Raw& a = doc->articles.at(0);
  EXPECT_EQ(a.date, "2026-01-01T00:00:00Z");
  EXPECT_EQ(a.reading_time, 2u);
  ASSERT_TRUE(a.subject);
  EXPECT_EQ(a.subject->type, "app");
  EXPECT_FALSE(a.subject->color);
}

// One document that has to be refused; `why` is printed on failure to tell the cases apart.
struct Refused {
  const char* why;
  std::string text;
};

TEST(ArticleRecords, RefusedDocuments) {
  // Most cases change one thing in a document that would otherwise read. The reading time has to
  // be written as a plain whole number: 5.0 and 1e1 are refused although their values are whole,
  // and 4294967296 is one more than 32 unsigned bits can hold. The array form needs exactly eleven
  // values, so the rows with ten and twelve both fail, and a subject array has to give its colour
  // position even when the colour is null.
  const Refused cases[] = {
      {"no articles key", R"({"schema":1})"},
      {"articles is null", R"({"articles":null})"},
      {"missing reading_time", list_of(R"({"slug":"s","title":"T","author":"A","url":"u"})")},
      {"reading_time 5.0", list_of(R"({"slug":"s","title":"T","author":"A","reading_time":5.0,"url":"u"})")},
      {"reading_time as string", list_of(R"({"slug":"s","title":"T","author":"A","reading_time":"5","url":"u"})")},
      {"reading_time -1", list_of(R"({"slug":"s","title":"T","author":"A","reading_time":-1,"url":"u"})")},
      {"reading_time 2^32", list_of(R"({"slug":"s","title":"T","author":"A","reading_time":4294967296,"url":"u"})")},
      {"reading_time exponent", list_of(R"({"slug":"s","title":"T","author":"A","reading_time":1e1,"url":"u"})")},
      {"reading_time null", list_of(R"({"slug":"s","title":"T","author":"A","reading_time":null,"url":"u"})")},
      {"slug given twice", list_of(R"({"slug":"s","slug":"s","title":"T","author":"A","reading_time":1,"url":"u"})")},
      {"Slug in capitals only", list_of(R"({"Slug":"s","title":"T","author":"A","reading_time":1,"url":"u"})")},
      {"title null", list_of(R"({"slug":"s","title":null,"author":"A","reading_time":1,"url":"u"})")},
      {"excerpt a number", list_of(article(R"(,"excerpt":5)"))},
      {"empty subject", list_of(article(R"(,"subject":{})"))},
      {"subject a string", list_of(article(R"(,"subject":"vantor")"))},
      {"subject without name", list_of(article(R"(,"subject":{"type":"product","key":"k"})"))},
      {"one bad article spoils the list", list_of(article() + R"(,{"slug":"b"})")},
      {"array form too short", R"({"articles":[["s","T",null,"A",null,null,1,null,"u",null]]})"},
      {"subject array without colour", list_of(article(R"(,"subject":["app","k","N"])"))},
      {"array form too long", R"({"articles":[["s","T",null,"A",null,null,1,null,"u",null,null,1]]})"},
      {"second document", list_of(article()) + " {}"},
      {"trailing character", list_of(article()) + "x"},
      {"byte-order mark", "\xEF\xBB\xBF" + list_of(article())},
      {"bad unknown value", R"({"articles":[],"x":[1,}]})"},
      {"not an object", R"("articles")"},
      {"empty text", ""},
  };
  // EXPECT rather than ASSERT lets the loop go on, so one run reports every case that was wrongly
  // accepted.
  for (const auto& c : cases) EXPECT_FALSE(ListDoc::from_json(c.text)) << c.why << ": " << c.text;
  EXPECT_TRUE(ListDoc::from_json(list_of(article()) + " \n\t\r ")) << "white space may follow";
  EXPECT_FALSE(OneDoc::from_json(R"({"articles":[]})")) << "a list is not a one-article document";
  EXPECT_FALSE(OneDoc::from_json(R"({"article":null})"));
}

TEST(ArticleRecords, SubjectWithoutColourReads) {
  // The subject's keys also come in another order than the record declares them, which is fine in
  // the object form because they are matched by name.
  const auto doc = ListDoc::from_json(list_of(article(R"(,"subject":{"name":"N","key":"k","type":"product"})")));
  ASSERT_TRUE(doc) << doc.error;
  EXPECT_FALSE(doc->articles[0].subject->color);
}

// Builds empty arrays inside one another: nested(3) gives `[[[]]]`, where the innermost empty
// array counts as a level too.
std::string nested(int levels) {
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    open += "[";
    close += "]";
  }
  return open + close;
}

TEST(ArticleRecords, NestingLimitCountsTheDocumentItself) {
  // The document is level 1, so an unknown key may hold 126 levels of
  // arrays before the limit of 127.
  EXPECT_TRUE(ListDoc::from_json(R"({"articles":[],"x":)" + nested(126) + "}"));
  // 127 levels of arrays plus the document make 128, one past the limit.
  EXPECT_FALSE(ListDoc::from_json(R"({"articles":[],"x":)" + nested(127) + "}"));
}

TEST(ArticleRecords, DemoDocumentsMatchPositionByPosition) {
  // The exact sizes pin the embedded documents, so any edit to the demo data has to update these
  // two numbers as well.
  EXPECT_EQ(articles::demo_list_bytes().size(), 5594u);
  EXPECT_EQ(articles::demo_bodies_bytes().size(), 86888u);
  const auto list = ListDoc::from_json(articles::demo_list_bytes());
  ASSERT_TRUE(list) << list.error;
  // The bodies come as one list of one-article documents, read in a single call, and the loop
  // below pairs them with the list by index.
  const auto bodies = OneDoc::list_from_json(articles::demo_bodies_bytes());
  ASSERT_TRUE(bodies) << bodies.error;
  ASSERT_EQ(list->articles.size(), 9u);
  ASSERT_EQ(bodies->size(), 9u);
  int with_subject = 0, without_excerpt = 0;
  for (std::size_t i = 0; i < 9; ++i) {
    const Raw& entry = list->articles[i];
    // A copy, because its body_html is cleared below before the comparison while `bodies` stays
    // const.
    Raw body = (*bodies)[i].article;
    ASSERT_TRUE(body.body_html);
    EXPECT_GE(body.body_html->size(), 1400u);
    EXPECT_LE(body.body_html->size(), 16000u);
    // A list entry carries no body. Once the copy's body is reset too, whole-record equality
    // checks all the other fields and also that both documents keep the same order.
    EXPECT_FALSE(entry.body_html);
    body.body_html.reset();
    EXPECT_EQ(body, entry) << i;
    EXPECT_TRUE(entry.date && entry.cover && entry.author_avatar);
    EXPECT_GE(entry.reading_time, 1u);
    EXPECT_LE(entry.reading_time, 10u);
    // A bool adds 0 or 1, so these two lines count the articles.
    with_subject += entry.subject.has_value();
    without_excerpt += !entry.excerpt.has_value();
  }
  // The demo data has to keep one article with a subject and one without an excerpt, so that both
  // forms occur in it.
  EXPECT_EQ(with_subject, 1);
  EXPECT_EQ(without_excerpt, 1);
}

// A heading with nothing under it reads as lost text: in every demo body a
// heading or subheading is followed by something else than another one.
TEST(ArticleRecords, EveryDemoHeadingHasItsText) {
  const auto bodies = OneDoc::list_from_json(articles::demo_bodies_bytes());
  ASSERT_TRUE(bodies) << bodies.error;
  const auto is_heading = [](const rich::RichBlock& b) {
    return std::holds_alternative<rich::Heading>(b) || std::holds_alternative<rich::Subheading>(b);
  };
  for (const OneDoc& doc : *bodies) {
    const rich::RichDoc rich = rich::parse(*doc.article.body_html);
    // With no blocks the loop below would check nothing and the test would pass, so an empty parse
    // is a failure of its own.
    ASSERT_FALSE(rich.blocks.empty()) << doc.article.slug;
    for (std::size_t i = 0; i < rich.blocks.size(); ++i) {
      if (!is_heading(rich.blocks[i])) continue;
      // The bound is tested first, which keeps the index valid and also makes a heading at the
      // very end fail. With heading, subheading, paragraph, block 0 fails and block 1 passes.
      EXPECT_TRUE(i + 1 < rich.blocks.size() && !is_heading(rich.blocks[i + 1]))
          << doc.article.slug << ": block " << i << " is a heading without text";
    }
  }
}

}  // namespace
