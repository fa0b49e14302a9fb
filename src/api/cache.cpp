/*
 * Fetches feeds and articles over HTTP and keeps the last good copy on disk. A load first looks
 * for a stored body and its tag, asks the service only for a change, then checks the new body
 * before it is stored and handed back. Articles take the same path under a name built from their
 * cleaned slug. Writers share one mutex; readers take none.
 */
#include "api/cache.h"

#include <cctype>
#include <filesystem>
#include <mutex>

#include "api/base.h"
#include "api/files.h"
#include "api/http.h"
#include "api/json_value.h"
#include "api/text.h"
#include "media/paths.h"

namespace api {

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::milliseconds exchange_limit{10000};
constexpr std::size_t feed_limit = 32u << 20;

// Two loads of one feed may finish together; storing one answer's body and
// ETag is one step, so a copy never pairs one answer's body with another's tag.
std::mutex store_mutex;

fs::path json_file(const fs::path& dir, std::string_view name) { return dir / (std::string(name) + ".json"); }
fs::path etag_file(const fs::path& dir, std::string_view name) { return dir / (std::string(name) + ".etag"); }

// The tag goes back to the service as a header value, so a line break or other control character,
// tab excepted, rules it out.
bool usable_etag(std::string_view tag) {
  for (char c : tag)
    if (!(c == '\t' || (c >= ' ' && c <= '~'))) return false;
  return true;
}

std::string_view trim_ascii(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Best effort: without a cache folder the fetched body still reaches the caller. When the body
// can't be written or came without a tag, the old tag is removed, so the next request asks for the
// full body instead of matching a tag from an earlier one.
void store(std::string_view name, const std::string& body, const std::optional<std::string>& etag) {
  auto dir = media::cache_dir();
  if (!dir) return;
  std::lock_guard lock(store_mutex);
  std::error_code ec;
  fs::create_directories(*dir, ec);
  if (ec) return;
  const bool written = write_state_file(json_file(*dir, name), body);
  if (written && etag) {
    write_state_file(etag_file(*dir, name), *etag);
  } else {
    fs::remove(etag_file(*dir, name), ec);
  }
}

}  // namespace

bool reads_as_json(std::string_view body) { return nlohmann::json::accept(body); }

std::optional<std::string> read_cache(std::string_view name) {
  auto dir = media::cache_dir();
  if (!dir) return std::nullopt;
  auto text = read_file(json_file(*dir, name));
  if (!text || !valid_utf8(*text)) return std::nullopt;
  return text;
}

CachedResponse get_cached(std::string_view path, std::string_view name, const FeedReader& reads) {
  http::Request req;
  req.url = base_url() + std::string(path);
  req.timeout = exchange_limit;
  req.max_body = feed_limit;
  req.headers.push_back({"User-Agent", user_agent});
  // The tag is sent only while the stored body reads. Otherwise a 304 would leave the caller with
  // neither a new body nor an old one.
  if (auto dir = media::cache_dir(); dir && read_cache(name)) {
    if (auto tag = read_file(etag_file(*dir, name)); tag && valid_utf8(*tag))
      req.headers.push_back({"If-None-Match", std::string(trim_ascii(*tag))});
  }
  http::Response res = http::perform(req);
  if (!res.ok()) return Failed{res.description};
  if (res.status >= 400) return Failed{"The service answered HTTP " + std::to_string(res.status) + "."};
  if (res.status == 304) return NotModified{};
  std::optional<std::string> etag = res.header("ETag");
  // An unusable tag costs only the saving: the body is stored without one.
  if (etag && !usable_etag(*etag)) etag.reset();
  if (!valid_utf8(res.body)) return Failed{"The answer is not valid UTF-8."};
  // An empty `reads` accepts the body as it is. Storing comes before the return, which moves the
  // body away.
  if (!reads || reads(res.body)) store(name, res.body, etag);
  return Fresh{std::move(res.body)};
}

// "../a b.c" becomes "abc": without dots and slashes the result can't name another folder or
// request path.
std::string sanitize_file_name(std::string_view text) {
  std::string out;
  for (char c : text)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') out.push_back(c);
  if (out.empty()) out = "_";
  return out;
}

CachedResponse fetch_article(std::string_view slug, const FeedReader& reads) {
  const std::string s = sanitize_file_name(slug);
  return get_cached("articles/" + s, "article-" + s, reads);
}

std::optional<std::string> cached_article(std::string_view slug) {
  return read_cache("article-" + sanitize_file_name(slug));
}

}  // namespace api
