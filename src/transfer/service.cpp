#include "transfer/service.h"

#include <curl/curl.h>
#include <simdjson.h>

#include <cmath>

#include "platform/paths.h"
#include "transfer/text.h"

namespace transfer {

namespace {

std::string host_of(std::string_view url) {
  size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view rest = url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  if (!rest.empty() && rest.front() == '[') return std::string(rest.substr(0, rest.find(']') + 1));
  return std::string(rest.substr(0, rest.find(':')));
}

std::string site_host() {
  std::string h = host_of(TARNWICK_API_BASE);
  if (h.starts_with("www.")) h.erase(0, 4);
  return h;
}

struct ApiFailure {
  bool offline = true;
  long status = 0;
  std::string message;
};

std::string api_error_text(const ApiFailure& e) {
  if (e.offline) return "Can't reach " + site_host() + ". Check your connection and try again.";
  if (!text::trim(e.message).empty()) return e.message;
  return site_host() + " had a problem (HTTP " + std::to_string(e.status) + "). Try again in a moment.";
}

size_t collect(char* data, size_t size, size_t n, void* user) {
  static_cast<std::string*>(user)->append(data, size * n);
  return size * n;
}

// One POST with the service's headers and an empty JSON body.
std::variant<std::string, ApiFailure> post(const std::string& path, const std::string& token) {
  CURL* curl = curl_easy_init();
  if (!curl) return ApiFailure{};
  std::string url = service::base_url() + path;
  std::string body;
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Content-Type: application/json");
  std::string token_header = "X-QM-Token: " + token;
  headers = curl_slist_append(headers, token_header.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tarnwick/" TARNWICK_VERSION);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "{}");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK || status == 0) return ApiFailure{};
  if (status >= 200 && status <= 299) return body;
  ApiFailure f{false, status, {}};
  simdjson::dom::parser parser;
  simdjson::dom::element doc;
  std::string_view message;
  if (parser.parse(body).get(doc) == simdjson::SUCCESS && doc["message"].get_string().get(message) == simdjson::SUCCESS)
    f.message = std::string(message);
  return f;
}

}  // namespace

std::optional<Link> read_link(std::string_view json) {
  simdjson::dom::parser parser;
  simdjson::padded_string padded(json);
  simdjson::dom::element doc;
  if (parser.parse(padded).get(doc) != simdjson::SUCCESS) return std::nullopt;
  Link l;
  std::string_view v, f, u;
  if (doc["version"].get_string().get(v) || doc["filename"].get_string().get(f) || doc["url"].get_string().get(u))
    return std::nullopt;
  simdjson::dom::element size;
  if (doc["size"].get(size)) return std::nullopt;
  std::uint64_t n = 0;
  if (size.is_uint64()) {
    n = size.get_uint64().value_unsafe();
  } else if (size.is_int64()) {
    return std::nullopt;
  } else {
    double d;
    if (size.get_double().get(d) || d < 0 || std::floor(d) != d || d >= 18446744073709551616.0) return std::nullopt;
    n = static_cast<std::uint64_t>(d);
  }
  l.version = std::string(v);
  l.filename = std::string(f);
  l.size = n;
  l.url = std::string(u);
  return l;
}

std::optional<std::string> download_token() {
  if (auto t = platform::env("TARNWICK_TOKEN"); t && text::is_valid_utf8(*t)) return t;
  return std::nullopt;
}

std::variant<Link, Outcome> request_link(const Request& r, const std::string& token) {
  auto answer = post("downloads/" + r.product + "/" + r.build, token);
  if (auto* body = std::get_if<std::string>(&answer)) {
    if (auto link = read_link(*body)) return *link;
    return Failed{api_error_text(ApiFailure{})};
  }
  const auto& e = std::get<ApiFailure>(answer);
  if (!e.offline && e.status == 403) return NotOwned{};
  if (!e.offline && e.status == 401) return Failed{"Your session has expired. Sign in again to download."};
  return Failed{api_error_text(e)};
}

namespace service {

std::string base_url() {
  std::string b = platform::env("TARNWICK_API").value_or(TARNWICK_API_BASE);
  if (b.empty() || b.back() != '/') b += '/';
  return b;
}

std::optional<std::filesystem::path> cache_dir() {
  auto local = platform::local_app_data();
  std::string host = host_of(base_url());
  if (!local || host.empty()) return std::nullopt;
  return *local / "Quillmoor" / "Tarnwick" / "cache" / text::to_path(host);
}

std::string sanitize_file_name(std::string_view s) {
  std::string out;
  for (char c : s)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-') out += c;
  return out.empty() ? "_" : out;
}

void sanitize_file_name_chars(std::string_view s, std::string& out) {
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                  c == '-';
      out += keep ? static_cast<char>(c) : '_';
      ++i;
    } else {
      // One "_" per character, however many bytes it takes.
      out += '_';
      ++i;
      while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
  }
}

}  // namespace service

}  // namespace transfer
