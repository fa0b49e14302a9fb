// The feed reader: what it accepts and what refuses the whole feed.
#include "news/records.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using news::Doc;

// A feed of one post whose members are `post` (a JSON object's inside).
std::string feed_of(const std::string& post) { return R"({"news":[{)" + post + "}]}"; }
// Holds the three members a post is refused without. It ends without a comma, so each case that
// adds members starts its addition with one.
const std::string minimal = R"("id":"7","label":"Update","content_html":"<p>Hi</p>")";

TEST(NewsFeed, AcceptedAndRefusedDocuments) {
  struct Case {
    const char* what;
    std::string text;
    // Whether the text yields a document at all. A single bad part leaves no value, so the posts
    // around it are lost too.
    bool reads;
  };
  // Several rows use the array form, where position replaces the key and the count must match
  // exactly. A post takes eight entries, with the id first, the label second, content_html sixth
  // and images seventh; seven or nine entries refuse the feed. An image takes two, url then thumb,
  // and the thumb may be null. A subject takes type, key, name and color. The document itself
  // takes one entry, its list, hence [[]].
  const Case cases[] = {
      {"empty list", R"({"news":[]})", true},
      {"no news key", R"({"schema":1})", false},
      {"news null", R"({"news":null})", false},
      {"schema and unknown keys skipped", R"({"schema":1,"x":{"deep":[1,{"a":null}]},"news":[]})", true},
      {"minimal post", feed_of(minimal), true},
      {"no id", feed_of(R"("label":"a","content_html":"")"), false},
      {"no label", feed_of(R"("id":"1","content_html":"")"), false},
      {"no content_html", feed_of(R"("id":"1","label":"a")"), false},
      {"numeric id", feed_of(R"("id":5,"label":"a","content_html":"")"), false},
      {"id twice, equal values", feed_of(minimal + R"(,"id":"7")"), false},
      {"ID is another key", feed_of(R"("ID":"7","label":"a","content_html":"")"), false},
      {"escaped key matches", feed_of(R"("\u0069d":"7","label":"a","content_html":"")"), true},
      {"images null", feed_of(minimal + R"(,"images":null)"), false},
      {"images with a number", feed_of(minimal + R"(,"images":[1])"), false},
      {"image without url", feed_of(minimal + R"(,"images":[{"thumb":"t"}])"), false},
      {"image width/height skipped", feed_of(minimal + R"(,"images":[{"url":"u","width":1920,"height":1080}])"), true},
      {"image as array", feed_of(minimal + R"(,"images":[["u",null]])"), true},
      {"image array too short", feed_of(minimal + R"(,"images":[["u"]])"), false},
      {"image array too long", feed_of(minimal + R"(,"images":[["u","t","x"]])"), false},
      {"empty subject", feed_of(minimal + R"(,"subject":{})"), false},
      {"subject without color", feed_of(minimal + R"(,"subject":{"type":"app","key":"k","name":"N"})"), true},
      {"subject as array", feed_of(minimal + R"(,"subject":["product","k","N","#112233"])"), true},
      {"subject color a number", feed_of(minimal + R"(,"subject":{"type":"a","key":"k","name":"N","color":3})"), false},
      {"cover a number", feed_of(minimal + R"(,"cover":1)"), false},
      {"posted_at false", feed_of(minimal + R"(,"posted_at":false)"), false},
      {"post as array", R"({"news":[["1","a",null,null,null,"",[],null]]})", true},
      {"post array of seven", R"({"news":[["1","a",null,null,null,"",[]]]})", false},
      {"post array of nine", R"({"news":[["1","a",null,null,null,"",[],null,null]]})", false},
      {"doc as array", R"([[]])", true},
      {"trailing white space", " \t\r\n{\"news\":[]} \n\r\t", true},
      {"second document", R"({"news":[]}{})", false},
      {"trailing character", R"({"news":[]} x)", false},
      {"byte-order mark", "\xEF\xBB\xBF{\"news\":[]}", false},
      {"one bad post refuses all", R"({"news":[{"id":"1","label":"a","content_html":""},{"id":2}]})", false},
      {"invalid JSON in a skipped value", R"({"x":[1,],"news":[]})", false},
      {"a scalar document", "1", false},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the streamed text
  // tells which row it was.
  for (const auto& c : cases) EXPECT_EQ(Doc::from_json(c.text).value.has_value(), c.reads) << c.what;
}

TEST(NewsFeed, MissingAndNullOptionalsReadAlike) {
  const auto bare = Doc::from_json(feed_of(minimal));
  const auto nulls =
      Doc::from_json(feed_of(minimal + R"(,"subject":null,"cover":null,"discord_url":null,"posted_at":null)"));
  // Both results are dereferenced below, so the test has to stop here if either one is empty.
  ASSERT_TRUE(bare && nulls);
  EXPECT_EQ(*bare, *nulls);
  const news::Raw& post = bare->news.at(0);
  EXPECT_EQ(post.id, "7");
  // The || makes one check cover all four optionals: it fails as soon as one of them holds a
  // value.
  EXPECT_FALSE(post.subject || post.cover || post.discord_url || post.posted_at);
  // A missing images member gives an empty list, whereas an explicit null refuses the feed, as the
  // table above shows. That is why images is absent from the nulls document.
  EXPECT_TRUE(post.images.empty());
}

TEST(NewsFeed, ValuesKeepTheirTextExactly) {
  // The members come in a different order from the structs' fields, in the post as well as in the
  // subject, so this also checks that they are matched by key.
  const auto doc = Doc::from_json(
      R"({"news":[{"posted_at":"2026-03-04T22:00:00Z","images":[{"url":"https://h/1.jpg","thumb":"https://h/1t.jpg"},)"
      R"({"url":"https://h/2.jpg"}],"content_html":"<p>a\"b\u00e9</p>","id":" 0012 ","label":"",)"
      R"("subject":{"color":"#3A7BD5","name":"App","key":"k","type":"app"},"cover":"c","discord_url":"d"}]})");
  ASSERT_TRUE(doc) << doc.error;
  const news::Raw& p = doc->news.at(0);
  EXPECT_EQ(p.id, " 0012 ");  // neither trimmed nor read as a number
  EXPECT_EQ(p.content_html, "<p>a\"b\xC3\xA9</p>");
  EXPECT_EQ(p.subject, (news::RawSubject{"app", "k", "App", "#3A7BD5"}));
  ASSERT_EQ(p.images.size(), 2u);
  EXPECT_EQ(p.images[0], (news::RawImage{"https://h/1.jpg", "https://h/1t.jpg"}));
  EXPECT_EQ(p.images[1], (news::RawImage{"https://h/2.jpg", std::nullopt}));
  EXPECT_EQ(p.posted_at, "2026-03-04T22:00:00Z");
}

TEST(NewsFeed, NestingLimit) {
  // The document's own object counts: 127 levels read, 128 do not.
  auto nested = [](int levels) {
    std::string open, close;
    // The comma operator keeps both appends in the loop body, so the brackets stay balanced. For
    // 127 levels this makes 124 arrays, plus the three around them. They sit under the unknown key
    // x, which shows that depth counts in skipped values too.
    for (int i = 0; i < levels - 3; ++i) open += "[", close += "]";
    // The feed's object, the "news" array and the post make three levels.
    return R"({"news":[{"id":"1","label":"a","content_html":"","x":)" + open + close + "}]}";
  };
  EXPECT_TRUE(Doc::from_json(nested(127)));
  EXPECT_FALSE(Doc::from_json(nested(128)));
}

TEST(NewsFeed, DemoDocument) {
  const std::string_view text = news::demo_document();
  // Pins the exact byte count, so an edit to the demo document has to change this number and
  // possibly the totals below.
  EXPECT_EQ(text.size(), 70300u);
  EXPECT_EQ(text.find('\n'), std::string_view::npos);
  const auto doc = Doc::from_json(text);
  ASSERT_TRUE(doc) << doc.error;
  ASSERT_EQ(doc->news.size(), 16u);
  std::size_t with_subject = 0, pictures = 0;
  for (std::size_t i = 0; i < doc->news.size(); ++i) {
    const auto& post = doc->news[i];
    // Equal lengths matter for the order check below, which compares text: with mixed lengths "9"
    // would sort after "10".
    EXPECT_EQ(post.id.size(), 19u);
    EXPECT_TRUE(post.discord_url && post.posted_at);
    if (i > 0) {
      // Strictly less, so two neighbours with the same id fail as well.
      EXPECT_LT(post.id, doc->news[i - 1].id) << "newest first";
      EXPECT_LT(*post.posted_at, *doc->news[i - 1].posted_at);
    }
    if (post.subject) {
      ++with_subject;
      EXPECT_EQ(post.subject->type, "product");
      EXPECT_TRUE(post.subject->color);
    }
    pictures += post.images.size();
    EXPECT_LE(post.images.size(), 5u);
  }
  EXPECT_EQ(with_subject, 8u);
  EXPECT_EQ(pictures, 39u);
}

}  // namespace
