// The feed and article cache against the local service: ETags on disk,
// If-None-Match, 304 and what is (not) written.
#include "api/cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "api/files.h"
#include "articles/body.h"
#include "media/paths.h"
#include "service_test.h"

namespace {

using namespace local_service;
namespace fs = std::filesystem;

// The helpers work on the raw files in the cache folder, so a test can plant any state, even one
// the cache would never write itself, and then see exactly which bytes a load left behind.
class CacheTest : public ServiceTest {
 protected:
  // Asked anew on each call, so it follows TARNWICK_API when a test changes it. value() throws
  // when there is no cache folder.
  fs::path dir() const { return media::cache_dir().value(); }
  std::optional<std::string> file(const std::string& name) const { return api::read_file(dir() / name); }
  // Makes the folder first, since a test may have removed it. Binary mode keeps bytes such as
  // "\r\n" as given, and a file already there is overwritten.
  void put(const std::string& name, const std::string& bytes) const {
    fs::create_directories(dir());
    std::ofstream(dir() / name, std::ios::binary) << bytes;
  }
  // Reads the latest request for the path. An empty result can mean that the header was absent or
  // that no request arrived at all.
  std::optional<std::string> sent_etag(const std::string& path) const {
    auto log = server.requests_to("/api/v1/" + path);
    return log.empty() ? std::nullopt : log.back().header("If-None-Match");
  }
};

// The port is part of the folder name, so two services on one machine don't share bodies or ETags.
TEST_F(CacheTest, CacheFolderFollowsTheServiceHost) {
  EXPECT_EQ(dir(), local.path() / "Quillmoor" / "Tarnwick" / "cache" / ("127.0.0.1:" + std::to_string(server.port())));
}

TEST_F(CacheTest, EtagRoundTrip) {
  const std::string body = R"({"items":["first"]})";
  service.set_feed("news", body);
  EXPECT_EQ(api::get_cached("news", "news"), api::CachedResponse(api::Fresh{body}));
  EXPECT_FALSE(sent_etag("news")) << "first start: unconditional";
  EXPECT_EQ(file("news.json"), body);
  EXPECT_EQ(file("news.etag"), etag_of(body));
  EXPECT_EQ(api::read_cache("news"), body);

  // Equal contents would not show a needless rewrite of the same bytes, so the file's time is
  // taken before the load that ends in NotModified.
  const auto before = fs::last_write_time(dir() / "news.json");
  EXPECT_EQ(api::get_cached("news", "news"), api::CachedResponse(api::NotModified{}));
  EXPECT_EQ(sent_etag("news"), etag_of(body));
  EXPECT_EQ(fs::last_write_time(dir() / "news.json"), before);
  EXPECT_EQ(file("news.etag"), etag_of(body));

  // The tag on disk still belongs to the first body, so the changed feed must come back whole and
  // replace both files.
  const std::string changed = R"({"items":["first","second"]})";
  service.set_feed("news", changed);
  EXPECT_EQ(api::get_cached("news", "news"), api::CachedResponse(api::Fresh{changed}));
  EXPECT_EQ(file("news.json"), changed);
  EXPECT_EQ(file("news.etag"), etag_of(changed));
  for (const auto& e : fs::directory_iterator(dir()))
    EXPECT_NE(e.path().extension(), ".tmp") << "no temporary file stays behind";
}

// An ETag is worth sending only while its body can be read: after a 304 there would otherwise be
// nothing to show.
TEST_F(CacheTest, ConditionOnlyWhenBothFilesRead) {
  service.set_feed("apps", "[]");
  struct Case {
    std::optional<std::string> json;
    std::optional<std::string> etag;
    std::optional<std::string> sent;
  };
  // In turn: no body, a body that is not UTF-8, no tag, then two tags with whitespace around them.
  // The last two are sent trimmed, so "t" followed by CR LF goes out as plain "t" in its quotes.
  const Case cases[] = {
      {std::nullopt, "\"t\"", std::nullopt}, {"\xff\xfe", "\"t\"", std::nullopt}, {"[]", std::nullopt, std::nullopt},
      {"[]", "\"t\"\r\n", "\"t\""},          {"[]", "  \"t\"  ", "\"t\""},
  };
  for (const auto& c : cases) {
    // Each load may write files of its own, so the folder is emptied or the next case would find
    // them.
    fs::remove_all(dir());
    if (c.json) put("apps.json", *c.json);
    if (c.etag) put("apps.etag", *c.etag);
    api::get_cached("apps", "apps");
    EXPECT_EQ(sent_etag("apps"), c.sent) << c.json.value_or("(none)") << " / " << c.etag.value_or("(none)");
  }
}

// The new body is stored though its tag can't be. The old tag must then go: sent with the next
// load, it would vouch for a body that is no longer on disk.
TEST_F(CacheTest, UnusableEtagRemovesTheEtagFile) {
  for (std::string tag : {std::string(), std::string("\"caf\xc3\xa9\"")}) {
    put("jigsaws.json", "old");
    put("jigsaws.etag", "\"old\"");
    server.handle("GET", "/api/v1/jigsaws", [tag](const Request&) {
      Response r = Response::json("[1]");
      // The empty tag stands for an answer with no ETag header; the other one holds bytes outside
      // ASCII.
      if (!tag.empty()) r.with("ETag", tag);
      return r;
    });
    EXPECT_EQ(api::get_cached("jigsaws", "jigsaws"), api::CachedResponse(api::Fresh{"[1]"}));
    EXPECT_EQ(file("jigsaws.json"), "[1]");
    EXPECT_FALSE(fs::exists(dir() / "jigsaws.etag")) << tag;
  }
}

TEST_F(CacheTest, FailuresWriteNothing) {
  struct Case {
    int status;
    std::string body;
  };
  // The last case is a 200 whose text is not UTF-8: \xc3 opens a two-byte character, but \x28
  // can't continue one. It counts as a failure just like the 404 and the 500.
  for (const Case& c : {Case{404, "{}"}, {500, R"({"message":"x"})"}, {200, "\xc3\x28 bad utf-8"}}) {
    put("catalog.json", "cached");
    put("catalog.etag", "\"cached\"");
    server.handle("GET", "/api/v1/catalog",
                  [c](const Request&) { return Response::json(c.body, c.status).with("ETag", "\"new\""); });
    auto r = api::get_cached("catalog", "catalog");
    ASSERT_TRUE(std::holds_alternative<api::Failed>(r)) << c.status;
    // The description has to be a single line that is not empty.
    EXPECT_FALSE(std::get<api::Failed>(r).description.empty());
    EXPECT_EQ(std::get<api::Failed>(r).description.find('\n'), std::string::npos);
    EXPECT_EQ(file("catalog.json"), "cached");
    EXPECT_EQ(file("catalog.etag"), "\"cached\"");
  }
  server.fault("/api/v1/catalog", {.cut_after_bytes = 2, .times = 1});
  EXPECT_TRUE(std::holds_alternative<api::Failed>(api::get_cached("catalog", "catalog")));
  EXPECT_EQ(file("catalog.json"), "cached");
}

TEST_F(CacheTest, AnAnswerThatDoesNotReadKeepsTheCachedCopy) {
  struct Case {
    std::string body;
    api::FeedReader reads;
  };
  // The first two bodies are not complete JSON. The third is valid JSON but not the array its
  // reader asks for, so the caller's reader decides what may be stored, not the JSON syntax alone.
  const Case cases[] = {
      {"<html><body><h1>502 Bad Gateway</h1></body></html>", api::reads_as_json},
      {R"({"products":[{"slug":"a"},)", api::reads_as_json},
      {R"({"error":"x"})", [](std::string_view body) { return body.starts_with("["); }},
  };
  for (const Case& c : cases) {
    put("catalog.json", "[\"cached\"]");
    put("catalog.etag", "\"cached\"");
    server.handle("GET", "/api/v1/catalog",
                  [c](const Request&) { return Response::json(c.body).with("ETag", "\"new\""); });
    // The caller still gets the refused body as Fresh. Only the disk is spared, and both files
    // together: the new tag beside the old body would let a later 304 confirm the wrong content.
    EXPECT_EQ(api::get_cached("catalog", "catalog", c.reads), api::CachedResponse(api::Fresh{c.body}));
    EXPECT_EQ(file("catalog.json"), "[\"cached\"]") << c.body;
    EXPECT_EQ(file("catalog.etag"), "\"cached\"") << c.body;
  }
}

TEST_F(CacheTest, WithoutACacheFolderNothingIsStoredOrSent) {
  // An address without a scheme has no host, and the cache folder is named after the host.
  ScopedEnv no_host("TARNWICK_API", "no-host-here");
  EXPECT_FALSE(media::cache_dir());
  EXPECT_FALSE(api::read_cache("news"));
  ScopedEnv back("TARNWICK_API", service.base_url());
  // The folder cannot be made (a file stands where it would go): still Fresh.
  fs::create_directories(dir().parent_path());
  // ofstream creates no folders, so the parent had to be made first.
  std::ofstream(dir()) << "in the way";
  service.set_feed("news", "[2]");
  EXPECT_EQ(api::get_cached("news", "news"), api::CachedResponse(api::Fresh{"[2]"}));
  EXPECT_FALSE(api::read_cache("news"));
}

TEST(SanitizeFileName, KeepsLettersDigitsAndDashes) {
  struct Case {
    std::string in, out;
  };
  // Bytes are dropped, not replaced: both bytes of each é vanish, leaving "t-2024". If nothing
  // remains the name becomes "_", so it is never empty, and with dots and slashes gone
  // "../../etc/passwd" can't climb out of the folder.
  for (const Case& c : {Case{"my_post.v2", "mypostv2"},
                        {"\xc3\xa9t\xc3\xa9-2024", "t-2024"},
                        {"", "_"},
                        {"...", "_"},
                        {"../../etc/passwd", "etcpasswd"},
                        {"A-z 0 9", "A-z09"}})
    EXPECT_EQ(api::sanitize_file_name(c.in), c.out) << c.in;
}

// The sanitised slug goes into both the request path and the file names. "my_post" and "my.post"
// both become "mypost" and so share one cache entry.
TEST_F(CacheTest, ArticlesUseTheSanitisedSlug) {
  service.set_feed("articles/mypost", R"({"html":"<p>hi</p>"})");
  EXPECT_EQ(api::fetch_article("my_post", api::reads_as_json),
            api::CachedResponse(api::Fresh{R"({"html":"<p>hi</p>"})"}));
  EXPECT_EQ(server.requests().back().path, "/api/v1/articles/mypost");
  EXPECT_TRUE(fs::exists(dir() / "article-mypost.json"));
  EXPECT_TRUE(fs::exists(dir() / "article-mypost.etag"));
  EXPECT_EQ(api::cached_article("my.post"), R"({"html":"<p>hi</p>"})");
  EXPECT_EQ(api::fetch_article("my_post", api::reads_as_json), api::CachedResponse(api::NotModified{}));
}

// A body the article reader refuses is handed back but never replaces the
// body that did read, nor its ETag: an offline start still shows it.
TEST_F(CacheTest, AnArticleBodyThatDoesNotReadKeepsTheCachedOne) {
  const api::FeedReader reads = [](std::string_view body) { return articles::parse_body(body).has_value(); };
  const std::string good =
      R"({"schema":1,"article":{"slug":"post","title":"T","author":"A","reading_time":3,"url":"https://x.example/post","body_html":"<p>hi</p>"}})";
  ASSERT_TRUE(reads(good));
  // Well-formed JSON with the expected keys, but with values of the wrong type, such as the schema
  // as text and the slug as a number.
  const std::string retyped =
      R"({"schema":"1","article":{"slug":1,"title":[],"author":{},"reading_time":"3","url":false,"body_html":2}})";
  // Balanced brackets nested 200000 deep: the reader has to refuse them without exhausting the
  // stack.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  service.set_feed("articles/post", good);
  ASSERT_TRUE(std::holds_alternative<api::Fresh>(api::fetch_article("post", reads)));
  const auto tag = file("article-post.etag");
  // Without this, a missing tag file would equal a missing tag file in the loop below and prove
  // nothing.
  ASSERT_TRUE(tag);
  for (const std::string& bad : {retyped, deep, std::string("[]")}) {
    service.set_feed("articles/post", bad);
    EXPECT_EQ(api::fetch_article("post", reads), api::CachedResponse(api::Fresh{bad}));
    EXPECT_EQ(api::cached_article("post"), good) << bad.substr(0, 40);
    EXPECT_EQ(file("article-post.etag"), tag) << bad.substr(0, 40);
  }
}

TEST_F(CacheTest, ConcurrentLoadsKeepBodyAndEtagTogether) {
  // Each answer is another body, so any mix-up of two answers shows.
  std::atomic<int> n{0};
  server.handle("GET", "/api/v1/apps", [&](const Request&) {
    const std::string body = "[" + std::to_string(n.fetch_add(1)) + "]";
    return Response::json(body).with("ETag", etag_of(body));
  });
  // Five rounds of eight loads give the bodies [0] to [39]. The files are read only after all
  // threads of a round have joined, so no write is under way. Any of the answers may win; its tag
  // must have won with it.
  for (int round = 0; round < 5; ++round) {
    std::vector<std::thread> loads;
    for (int i = 0; i < 8; ++i) loads.emplace_back([] { api::get_cached("apps", "apps"); });
    for (auto& t : loads) t.join();
    auto json = file("apps.json");
    ASSERT_TRUE(json);
    EXPECT_EQ(file("apps.etag"), etag_of(*json));
  }
}

}  // namespace
