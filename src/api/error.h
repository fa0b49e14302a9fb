#pragma once
// The service error and the sentence the user sees for it.
#include <cstdint>
#include <string>
#include <variant>

namespace api {

struct ApiError {
  // No usable answer: no connection, a time-out, an answer cut off, or one
  // that does not read as the record the operation expects.
  struct Offline {
    bool operator==(const Offline&) const = default;
  };
  // An answer with a status outside 200-299.
  struct Http {
    std::string message;  // the answer's `message` when it is a string
    std::uint16_t status = 0;
    bool operator==(const Http&) const = default;
  };

  std::variant<Offline, Http> value;

  ApiError(Offline o = {}) : value(o) {}
  ApiError(Http h) : value(std::move(h)) {}
  static ApiError http(std::uint16_t status, std::string message = {}) { return Http{std::move(message), status}; }

  bool offline() const { return std::holds_alternative<Offline>(value); }
  const Http* as_http() const { return std::get_if<Http>(&value); }
  // The status of an Http error, 0 when offline.
  std::uint16_t status() const { return as_http() ? as_http()->status : 0; }

  std::string text() const;
  bool operator==(const ApiError&) const = default;
};

}  // namespace api
