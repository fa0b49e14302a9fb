/*
 * Asks the service for a build's download link and picks the token to send. request_link gives
 * either the Link or the Outcome to report in its place, so the caller has no status codes to
 * interpret.
 */
#include "transfer/service.h"

#include "api/client.h"
#include "api/json_value.h"
#include "api/token_store.h"
#include "platform/paths.h"
#include "transfer/text.h"

namespace transfer {

std::optional<Link> read_link(std::string_view json) {
  auto r = api::Link::deserialize(api::parse_json(json));
  if (!r) return std::nullopt;
  return *r;
}

std::optional<std::string> download_token() {
  // A value that is not valid UTF-8 is passed over as if unset, and the stored token is used.
  if (auto t = platform::env("TARNWICK_TOKEN"); t && text::is_valid_utf8(*t)) return t;
  return api::load_token();
}

std::variant<Link, Outcome> request_link(const Request& r, const std::string& token) {
  auto answer = api::call("POST", "downloads/" + r.product + "/" + r.build, token);
  if (auto* body = std::get_if<api::Json>(&answer)) {
    if (auto link = api::Link::deserialize(*body)) return *link;
    // The call succeeded but its body is no Link record, so the text of a default ApiError stands
    // in.
    return Failed{api::ApiError{}.text()};
  }
  const auto& e = std::get<api::ApiError>(answer);
  // A refusal for this build is an outcome of its own, while an expired session is a failure with
  // advice.
  if (e.status() == 403) return NotOwned{};
  if (e.status() == 401) return Failed{"Your session has expired. Sign in again to download."};
  return Failed{e.text()};
}

namespace service {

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
      // Bytes of the form 10xxxxxx belong to the character just replaced: "é" is C3 A9, so C3
      // writes the "_" and A9 is skipped. "aé/b" becomes "a__b".
      ++i;
      while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
  }
}

}  // namespace service

}  // namespace transfer
