// The feed tasks carry the cache's answers back as messages.
#include "api/feed_tasks.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "run_task.h"
#include "service.h"
#include "test_env.h"

namespace {

using namespace local_service;

// Pairs a response with the feed name the callback captured, so a test can tell that the message
// came from the callback it handed to the task.
struct FeedMessage {
  std::string feed;
  api::CachedResponse response;
};

// The order of the fetches matters: the first stores the catalog's body and answers Fresh, and
// only then can the same body answer NotModified.
TEST(FeedTasks, AnswerWithTheCachedResponse) {
  Service service;
  TempDir local;
  ScopedEnv api("TARNWICK_API", service.base_url());
  ScopedEnv appdata("LOCALAPPDATA", local.path().string());
  service.set_feed("catalog", R"({"products":[]})");
  auto make = [](const char* feed) {
    return [feed](api::CachedResponse r) { return FeedMessage{feed, std::move(r)}; };
  };
  FeedMessage first = run_task(api::fetch_feed_task("catalog", make("catalog")));
  EXPECT_EQ(first.feed, "catalog");
  EXPECT_EQ(first.response, api::CachedResponse(api::Fresh{R"({"products":[]})"}));
  EXPECT_EQ(run_task(api::fetch_feed_task("catalog", make("catalog"))).response,
            api::CachedResponse(api::NotModified{}));
  // No body was set for "news", so its fetch has to answer Failed; which failure it is stays open
  // here.
  EXPECT_TRUE(std::holds_alternative<api::Failed>(run_task(api::fetch_feed_task("news", make("news"))).response));

  service.set_feed("articles/one", "{}");
  service.set_feed("articles/two", "{}");
  auto count = [](std::uint64_t n) { return n; };
  // Two of the three slugs have bodies, so the count is 2: the missing one adds nothing and
  // doesn't spoil the others.
  EXPECT_EQ(run_task(api::fetch_article_task({"one", "two", "missing"}, count, api::reads_as_json)), 2u);
  EXPECT_EQ(run_task(api::fetch_article_task({"one", "two"}, count, api::reads_as_json)), 0u) << "unchanged bodies";
  // Taken after the fetches above, so the comparison covers the empty slug list alone.
  const auto before = service.server().requests().size();
  EXPECT_EQ(run_task(api::fetch_article_task({}, count, api::reads_as_json)), 0u);
  EXPECT_EQ(service.server().requests().size(), before) << "no slugs, no request";
}

// A worker that dies (here its reader throws) still answers, with the
// failure "thread", and leaves the cached copy alone.
TEST(FeedTasks, AWorkerThatDiesAnswersThreadForEveryFeed) {
  Service service;
  TempDir local;
  ScopedEnv api("TARNWICK_API", service.base_url());
  ScopedEnv appdata("LOCALAPPDATA", local.path().string());
  // The return type is spelled out because a lambda that only throws would otherwise be deduced to
  // return void.
  auto throwing = [](std::string_view) -> bool { throw std::runtime_error("reader broke"); };
  for (const char* feed : {"catalog", "apps", "news", "articles", "jigsaws"}) {
    SCOPED_TRACE(feed);
    // Gives the feed a body so that the fetch gets as far as the reader; without one it would fail
    // for another reason.
    service.set_feed(feed, "{}");
    const FeedMessage got = run_task(api::fetch_feed_task(
        feed,
        [feed](api::CachedResponse r) {
          return FeedMessage{feed, std::move(r)};
        },
        throwing));
    EXPECT_EQ(got.feed, feed);
    EXPECT_EQ(got.response, api::CachedResponse(api::Failed{"thread"}));
    EXPECT_FALSE(api::read_cache(feed)) << "nothing was cached";
  }
}

}  // namespace
