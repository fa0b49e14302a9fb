// Article bodies and the list document's address lists, with the feeds and
// bodies fetched from the local service into a real cache folder.
#include "articles/body.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "api/cache.h"
#include "articles/demo.h"
#include "articles/list.h"
#include "service_test.h"

namespace {

using namespace local_service;

// Gives the smallest record that reads. Extra fields are pasted in as raw JSON before the closing
// brace, so they must start with a comma, and the slug must need no escaping.
std::string entry(const std::string& slug, const std::string& media = "") {
  return R"({"slug":")" + slug + R"(","title":"T","author":"A","reading_time":2,"url":"u")" + media + "}";
}
std::string one_doc(const std::string& slug, const std::string& html) {
  // Going through a JSON value quotes and escapes the HTML, whose own quotes and line breaks would
  // otherwise break the document.
  nlohmann::json body = html;
  return R"({"schema":1,"article":)" + entry(slug, R"(,"body_html":)" + body.dump()).substr(0) + "}";
}

TEST(ArticleBody, FigurePicturesInOrderWithoutEmoji) {
  const auto body = articles::parse_body(one_doc("a", R"(
    <h2>First <em>part</em></h2>
    <p>Hi <img class="d-emoji" src="https://x.example/e.gif"></p>
    <figure><img src="https://x.example/1.jpg"><img src="https://x.example/2.jpg"><figcaption>Two</figcaption></figure>
    <hr class="read-more-break">
    <img src="https://x.example/3.jpg">
    <h3>Sub</h3>)"));
  ASSERT_TRUE(body);
  EXPECT_EQ(body->first, "a");
  // Pictures are collected from figures and from the open body alike, in reading order; the one
  // with the emoji class is left out.
  EXPECT_EQ(body->second.images, (std::vector<std::string>{"https://x.example/1.jpg", "https://x.example/2.jpg",
                                                           "https://x.example/3.jpg"}));
  // Heading, paragraph, figure, picture and subheading make the five; the break itself adds no
  // block.
  ASSERT_EQ(body->second.blocks.size(), 5u) << "the whole body, past the read-more break";
  // The result pairs the block's index with its text, the inline markup removed, so an entry can
  // lead back to its place in the body.
  EXPECT_EQ(articles::heading_text(body->second.blocks, 0), (std::pair<std::size_t, std::string>{0, "First part"}));
  EXPECT_FALSE(articles::heading_text(body->second.blocks, 1)) << "a paragraph is no contents entry";
  EXPECT_FALSE(articles::heading_text(body->second.blocks, 4)) << "nor is a subheading";
}

TEST(ArticleBody, MissingHtmlIsAnEmptyBodyAndBadDocumentsNone) {
  // The record has no body_html at all, which still reads. The last two documents fail instead:
  // one article lacks required fields, the other has no article.
  const auto empty = articles::parse_body(R"({"article":)" + entry("a") + "}");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->second.blocks.empty());
  EXPECT_TRUE(empty->second.images.empty());
  EXPECT_FALSE(articles::parse_body(R"({"article":{"slug":"a"}})"));
  EXPECT_FALSE(articles::parse_body(R"({"html":"<p>hi</p>"})"));
}

TEST(ArticleBody, DemoBodiesBySlug) {
  const auto bodies = articles::demo_bodies();
  const auto list = articles::stored_list(false);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 9u);
  ASSERT_EQ(bodies.size(), 9u);
  // The list and the bodies are separate demo documents joined only by slug. With equal counts
  // checked above, finding each listed slug shows that they match.
  for (const auto& a : *list) {
    ASSERT_TRUE(bodies.count(a.slug)) << a.slug;
    EXPECT_FALSE(bodies.at(a.slug).blocks.empty());
    EXPECT_FALSE(bodies.at(a.slug).images.empty());
  }
}

class ArticleCache : public ServiceTest {
 protected:
  // Serving a document does not cache it; the get_cached call does. A failed ASSERT in a helper
  // leaves only the helper, so the test itself would go on with whatever the cache held before.
  void fetch_list(const std::string& json) {
    service.set_feed("articles", json);
    ASSERT_TRUE(std::holds_alternative<api::Fresh>(api::get_cached("articles", "articles")));
  }
  void fetch_body(const std::string& slug, const std::string& json) {
    // The service must offer the body under the cleaned name, because that is the path the client
    // requests.
    service.set_feed("articles/" + api::sanitize_file_name(slug), json);
    // The check passed in asks only for JSON, so a body that is no valid article can be cached
    // too; the test of the keys needs that for "three".
    ASSERT_TRUE(std::holds_alternative<api::Fresh>(api::fetch_article(slug, api::reads_as_json)));
  }
};

TEST_F(ArticleCache, ListFromTheCacheOrTheDemo) {
  EXPECT_FALSE(articles::stored_list(true)) << "nothing cached yet";
  fetch_list(R"({"articles":[)" + entry("b") + "," + entry("a") + "]}");
  const auto list = articles::stored_list(true);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].slug, "b");
  // Replaces the good copy, so the failure below comes from the bad record and not from an empty
  // cache.
  fetch_list(R"({"articles":[)" + entry("b") + R"(,{"slug":"bad"}]})");
  EXPECT_FALSE(articles::stored_list(true)) << "one bad article spoils the cached list";
  EXPECT_EQ(articles::stored_list(false)->size(), 9u) << "the demo list does not need the cache";
}

TEST_F(ArticleCache, CachedBodiesAreKeyedByTheirOwnSlug) {
  const std::string list =
      R"({"articles":[)" + entry("one") + "," + entry("two") + "," + entry("three") + "," + entry("four") + "]}";
  fetch_list(list);
  fetch_body("one", one_doc("one", R"(<figure><img src="https://x.example/1.jpg"></figure>)"));
  // Requested as "two", but the document calls itself "renamed". The lookup goes by the listed
  // slug and the result by the inner one.
  fetch_body("two", one_doc("renamed", R"(<p>moved</p><img src="https://x.example/2.jpg">)"));
  fetch_body("three", R"({"article":{"slug":"three"}})");
  // "four" has no cached body at all.
  const auto parsed = articles::read_list(*api::read_cache("articles"));
  ASSERT_TRUE(parsed);
  const auto bodies = articles::cached_bodies(*parsed);
  // Of four listed articles two give bodies: "three" is cached but does not read and "four" was
  // not fetched, and both are passed over without losing the rest.
  EXPECT_EQ(bodies.size(), 2u);
  EXPECT_TRUE(bodies.count("one"));
  EXPECT_TRUE(bodies.count("renamed")) << "stored under the slug inside the document";
  EXPECT_FALSE(bodies.count("two") || bodies.count("three") || bodies.count("four"));

  // Takes the list's text and finds the bodies in the cache through its slugs, so it gives
  // addresses only for bodies fetched before.
  EXPECT_EQ(articles::body_media_urls(list),
            (std::vector<std::string>{"https://x.example/1.jpg", "https://x.example/2.jpg"}));
  EXPECT_TRUE(articles::body_media_urls("{").empty());
}

TEST_F(ArticleCache, SlugFileNamesAreSanitised) {
  fetch_list(R"({"articles":[)" + entry("../up") + "]}");
  fetch_body("../up", one_doc("../up", "<p>x</p>"));
  // The dots and the slash are gone from the request, while the last check finds the body under
  // "../up": cleaning touches the name, not the key.
  EXPECT_EQ(server.requests().back().path, "/api/v1/articles/up");
  const auto parsed = articles::read_list(*api::read_cache("articles"));
  EXPECT_EQ(articles::cached_bodies(*parsed).count("../up"), 1u);
}

TEST(ArticleList, SlugsAndMediaAddresses) {
  const std::string list =
      R"({"articles":[)" +
      entry("b", R"(,"cover":"https://x.example/c2.jpg","author_avatar":"https://x.example/m.jpg")") + "," +
      entry("a", R"(,"cover":"https://x.example/c1.jpg","author_avatar":"https://x.example/m.jpg")") + "," +
      entry("c", R"(,"cover":null)") + "]}";
  // Slugs keep the document's order. The addresses below come out sorted and without repeats: c1
  // precedes c2 although it is listed second, the shared avatar appears once, and a null cover
  // adds nothing.
  EXPECT_EQ(articles::list_slugs(list), (std::vector<std::string>{"b", "a", "c"}));
  const auto [keep, later] = articles::media_urls(list);
  EXPECT_EQ(keep, (std::vector<std::string>{"https://x.example/c1.jpg", "https://x.example/c2.jpg",
                                            "https://x.example/m.jpg"}));
  EXPECT_TRUE(later.empty());
  // A single incomplete article empties the whole result, just as it does for the stored list.
  EXPECT_TRUE(articles::list_slugs(R"({"articles":[{"slug":"x"}]})").empty());
  EXPECT_TRUE(articles::media_urls("").first.empty());
}

}  // namespace
