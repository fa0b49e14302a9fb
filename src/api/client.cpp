/*
 * Runs the service's calls and sorts their outcomes into values or errors. A call builds its
 * request, sends it through the redirect loop when it carries a token, and parses the body; the
 * status rule then splits success from failure. The sign-in calls build on that chain, while the
 * contact form stops before the status rule to read its field errors. A transport failure of any
 * kind reaches the callers as Offline. Nothing is shared between calls, and one deadline covers a
 * call with its redirects.
 */
#include "api/client.h"

#include <chrono>

#include "api/http.h"

namespace api {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds exchange_limit{10000};
constexpr std::size_t answer_limit = 32u << 20;
constexpr std::size_t bytes_limit = 10u << 20;

// Empty when there is no such string; ApiError::text then falls back to a general sentence.
std::string message_of(const Json& value) {
  if (value.is_object()) {
    auto it = value.find("message");
    if (it != value.end() && it->is_string()) return it->get<std::string>();
  }
  return {};
}

// One exchange within `deadline`. The token header must never travel to
// another origin, so requests carrying it follow redirects here, and only
// while they stay on the origin they started from.
http::Response exchange(http::Request req, bool has_token, Clock::time_point deadline) {
  if (!has_token) return http::perform(req);
  req.follow_redirects = false;
  // Taken once from the first URL, so later hops are measured against the start and not against
  // the hop before.
  const std::string origin = http::origin_of(req.url);
  // Hop 0 is the request itself, so at most ten redirects are followed. An eleventh, or one to
  // another origin, is returned as it came, and its 3xx status then fails the status rule.
  for (int hop = 0;; ++hop) {
    // Hops share the one deadline: after 3 seconds spent, the next request gets about 7000 ms. The
    // check below is needed because libcurl takes a timeout of 0 as no limit.
    req.timeout = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (req.timeout.count() <= 0) {
      http::Response timed_out;
      timed_out.failure = http::Failure::Network;
      timed_out.description = "The exchange took longer than 10 seconds.";
      return timed_out;
    }
    http::Response res = http::perform(req);
    const bool redirect = res.ok() && res.status >= 300 && res.status < 400 && !res.redirect_url.empty();
    if (!redirect || hop >= 10 || http::origin_of(res.redirect_url) != origin) return res;
    req.url = res.redirect_url;
    // 307 and 308 require the same method and body again. After other redirects the request goes
    // on as a GET, so the body and the header describing it are dropped; the token and User-Agent
    // stay.
    if (res.status != 307 && res.status != 308) {
      req.method = "GET";
      req.body.reset();
      std::erase_if(req.headers, [](const http::Header& h) { return h.name == "Content-Type"; });
    }
  }
}

}  // namespace

std::variant<Answer, ApiError> request(std::string_view method, std::string_view path,
                                       const std::optional<std::string>& token, const std::optional<Json>& body) {
  // The clock starts before the request is built and is used only with a token; without one,
  // req.timeout sets the limit.
  const auto deadline = Clock::now() + exchange_limit;
  http::Request req;
  req.url = base_url() + std::string(path);
  req.timeout = exchange_limit;
  req.max_body = answer_limit;
  // Any method other than exactly "POST" is sent as GET, and its body argument is ignored.
  req.method = method == "POST" ? "POST" : "GET";
  req.headers.push_back({"User-Agent", user_agent});
  if (req.method == "POST") {
    req.headers.push_back({"Content-Type", "application/json"});
    req.body = body ? compact(*body) : std::string("{}");
  }
  if (token) req.headers.push_back({"X-QM-Token", *token});
  http::Response res = exchange(std::move(req), token.has_value(), deadline);
  if (!res.ok()) return ApiError::Offline{};
  return Answer{res.status, parse_json(res.body)};
}

// Takes the answer by value so that the JSON can be moved out instead of copied.
std::variant<Json, ApiError> check_status(Answer answer) {
  if (answer.status >= 200 && answer.status <= 299) return std::move(answer.value);
  return ApiError::http(answer.status, message_of(answer.value));
}

std::variant<Json, ApiError> call(std::string_view method, std::string_view path,
                                  const std::optional<std::string>& token, const std::optional<Json>& body) {
  auto answer = request(method, path, token, body);
  if (auto* error = std::get_if<ApiError>(&answer)) return *error;
  return check_status(std::move(std::get<Answer>(answer)));
}

std::optional<std::string> get_bytes(std::string_view url) {
  http::Request req;
  req.url = std::string(url);
  req.timeout = exchange_limit;
  req.max_body = bytes_limit;
  req.headers.push_back({"User-Agent", user_agent});
  http::Response res = http::perform(req);
  if (!res.ok() || res.status >= 400) return std::nullopt;
  return std::move(res.body);
}

// An answer that passes the status rule but doesn't read as the record counts as Offline, so the
// caller gets either a full record or an error.
std::variant<AuthStart, ApiError> auth_start(std::string_view email, std::string_view device_name) {
  Json body = {{"email", email}, {"device_name", device_name}, {"client", "tarnwick"}};
  auto result = call("POST", "auth/start", std::nullopt, body);
  if (auto* error = std::get_if<ApiError>(&result)) return *error;
  auto record = AuthStart::deserialize(std::get<Json>(result));
  if (!record) return ApiError::Offline{};
  return std::move(*record);
}

// Only the status "approved" ends the wait; an answer of another shape counts as not yet. An
// approval without a string token still gives a Token, with an empty value the caller has to check
// for.
PollResult auth_poll(std::string_view request_id) {
  Json body = {{"request_id", request_id}};
  auto result = call("POST", "auth/poll", std::nullopt, body);
  if (auto* error = std::get_if<ApiError>(&result)) return *error;
  const Json& value = std::get<Json>(result);
  if (!value.is_object()) return NotYet{};
  auto status = value.find("status");
  if (status == value.end() || !status->is_string() || status->get<std::string>() != "approved") return NotYet{};
  auto token = value.find("token");
  return Token{token != value.end() && token->is_string() ? token->get<std::string>() : std::string()};
}

// Uses request() and not call(), because the status rule would reduce a 422 to its message and
// lose the fields.
ContactResult send_contact(const std::optional<std::string>& token, const Json& body) {
  auto answer = request("POST", "contact", token, body);
  if (auto* error = std::get_if<ApiError>(&answer)) return ContactFailed{*error};
  Answer& a = std::get<Answer>(answer);
  if (a.status >= 200 && a.status <= 299) return ContactSent{};
  if (a.status == 422) {
    // {"email": "Missing", "name": 3} gives ("email", "Missing") and ("name", ""): a message that
    // isn't a string still marks its field. Without a `fields` object the list stays empty.
    ContactInvalid invalid;
    if (a.value.is_object()) {
      auto fields = a.value.find("fields");
      if (fields != a.value.end() && fields->is_object())
        for (auto it = fields->begin(); it != fields->end(); ++it)
          invalid.fields.emplace_back(it.key(), it.value().is_string() ? it.value().get<std::string>() : "");
    }
    return invalid;
  }
  // The get can't throw: 200-299 returned above, so check_status gives an error here.
  return ContactFailed{std::get<ApiError>(check_status(std::move(a)))};
}

}  // namespace api
