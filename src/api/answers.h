#pragma once
// The service's answers as the screens' messages carry them, apart from the
// client and the JSON value itself: a message holding an answer's body keeps
// it behind a shared pointer, so the files that only pass messages on need
// no JSON library.
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "api/error.h"
#include "api/json_fwd.h"

namespace api {

// The token of an approved sign-in (empty when the answer has none).
struct Token {
  std::string value;
  bool operator==(const Token&) const = default;
};
// The sign-in is not approved yet.
struct NotYet {
  bool operator==(const NotYet&) const = default;
};
using PollResult = std::variant<Token, NotYet, ApiError>;
struct ContactSent {
  bool operator==(const ContactSent&) const = default;
};
// Field key and message, one per member of the answer's `fields`, by key.
struct ContactInvalid {
  std::vector<std::pair<std::string, std::string>> fields;
  bool operator==(const ContactInvalid&) const = default;
};
struct ContactFailed {
  ApiError error;
  bool operator==(const ContactFailed&) const = default;
};
using ContactResult = std::variant<ContactSent, ContactInvalid, ContactFailed>;
// The body of an answer that passed the status rule.
class Body {
 public:
  // Not explicit: where a message wants a body, a JSON value stands for one.
  Body(Json value);
  const Json& json() const { return *value_; }

 private:
  std::shared_ptr<const Json> value_;
};
using BodyOrError = std::variant<Body, ApiError>;

// A call's result as a message carries it.
BodyOrError body_or_error(std::variant<Json, ApiError> result);

}  // namespace api
