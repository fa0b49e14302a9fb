#pragma once
// The feeds and article bodies kept in the cache folder, each beside the ETag
// it came with, so a second request asks only for a changed copy.
//
// For a cache name N: "N.json" holds the body byte for byte, "N.etag" the
// ETag exactly as received; the ETag file exists only while the JSON file
// holds the body that came with it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace api {

struct NotModified {
  bool operator==(const NotModified&) const = default;
};
struct Fresh {
  std::string body;
  bool operator==(const Fresh&) const = default;
};
struct Failed {
  std::string description;  // one line, for standard error
  bool operator==(const Failed&) const = default;
};
using CachedResponse = std::variant<NotModified, Fresh, Failed>;

// Whether a fresh body reads as the feed that was asked for. A proxy's error
// page or a cut body still comes back as Fresh, so the caller reports it, but
// never replaces a cached copy that did read.
using FeedReader = std::function<bool(std::string_view body)>;
// A JSON document, whatever its content.
bool reads_as_json(std::string_view body);

// GET base_url() + path with If-None-Match when both cached files read;
// a fresh answer that `reads` accepts is stored (best effort); every fresh
// answer is returned.
CachedResponse get_cached(std::string_view path, std::string_view cache_name, const FeedReader& reads = reads_as_json);
// The cached JSON file of a name as text; nothing when missing or not UTF-8.
std::optional<std::string> read_cache(std::string_view cache_name);
// get_cached of "articles/" + sanitize_file_name(slug) as "article-" + the
// same; only a body that `reads` accepts replaces the cached one.
CachedResponse fetch_article(std::string_view slug, const FeedReader& reads);
std::optional<std::string> cached_article(std::string_view slug);

// The ASCII letters, digits and "-" of a text; "_" when none is left.
std::string sanitize_file_name(std::string_view text);

}  // namespace api
