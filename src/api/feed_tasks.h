#pragma once
// The feed loads as tasks: each runs on a thread of its own and answers with
// the message that `make` builds. The feed's name is both the request path
// and the cache name ("catalog", "apps", "news", "articles", "jigsaws").
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "api/cache.h"
#include "tasks/run_blocking.h"

namespace api {

// make(api::CachedResponse) -> M; a worker that died gives Failed "thread".
// Only an answer that `reads` accepts replaces the cached copy.
template <class Make>
auto fetch_feed_task(std::string name, Make make, FeedReader reads = reads_as_json) {
  return tasks::blocking_task(
      [name = std::move(name), reads = std::move(reads)] { return get_cached(name, name, reads); },
      [make = std::move(make)](std::optional<CachedResponse> r) {
        return make(r ? std::move(*r) : CachedResponse(Failed{"thread"}));
      });
}

// The number of article bodies that came fresh, one request after another;
// only a body that `reads` accepts replaces the cached one.
inline std::uint64_t fetch_articles(const std::vector<std::string>& slugs, const FeedReader& reads) {
  std::uint64_t fresh = 0;
  for (const auto& slug : slugs)
    if (std::holds_alternative<Fresh>(fetch_article(slug, reads))) ++fresh;
  return fresh;
}

// make(std::uint64_t) -> M; a worker that died gives 0.
template <class Make>
auto fetch_article_task(std::vector<std::string> slugs, Make make, FeedReader reads) {
  return tasks::blocking_task(
      [slugs = std::move(slugs), reads = std::move(reads)] { return fetch_articles(slugs, reads); },
      [make = std::move(make)](std::optional<std::uint64_t> n) { return make(n.value_or(0)); });
}

}  // namespace api
