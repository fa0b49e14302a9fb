/*
 * Wraps a parsed answer for the messages: copies of one body share a single constant JSON value.
 */
#include "api/answers.h"

#include "api/json_value.h"

namespace api {

Body::Body(Json value) : value_(std::make_shared<const Json>(std::move(value))) {}

BodyOrError body_or_error(std::variant<Json, ApiError> result) {
  if (auto* error = std::get_if<ApiError>(&result)) return std::move(*error);
  return Body(std::get<Json>(std::move(result)));
}

}  // namespace api
