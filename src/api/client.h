#pragma once
// Every exchange with the service: one request operation that adds the
// product's headers and the sign-in token, the status rule that turns an
// answer outside 200-299 into an ApiError, and the three calls whose bodies
// are fixed (sign-in start and poll, the contact form).
//
// All operations block; run them on worker threads. Each call builds its own
// HTTP client, so any number may run at once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "api/answers.h"
#include "api/base.h"
#include "api/error.h"
#include "api/json_value.h"
#include "api/records.h"

namespace api {

struct Answer {
  std::uint16_t status = 0;
  Json value;  // null when the body is not JSON
};

// Sends one request to base_url() + path. Headers, in this order:
// User-Agent, Content-Type (POST), X-QM-Token (with a token). A POST sends the
// body compactly (the empty object without one); a GET sends none. Redirects
// are followed, but a request carrying the token only within its own origin.
std::variant<Answer, ApiError> request(std::string_view method, std::string_view path,
                                       const std::optional<std::string>& token, const std::optional<Json>& body);

// The status rule: 200-299 gives the value, any other status ApiError::Http
// with the answer's `message` when it is a string.
std::variant<Json, ApiError> check_status(Answer answer);

// request() followed by the status rule.
std::variant<Json, ApiError> call(std::string_view method, std::string_view path,
                                  const std::optional<std::string>& token = std::nullopt,
                                  const std::optional<Json>& body = std::nullopt);

// A plain GET of an absolute URL (User-Agent only, 10 seconds, at most
// 10 MiB); nothing on any failure, an error status included.
std::optional<std::string> get_bytes(std::string_view url);

std::variant<AuthStart, ApiError> auth_start(std::string_view email, std::string_view device_name);

PollResult auth_poll(std::string_view request_id);

ContactResult send_contact(const std::optional<std::string>& token, const Json& body);

}  // namespace api
