#pragma once
// The JSON value of a service answer or request body. Objects keep their
// members sorted by key in byte order, so a body is written with its keys
// sorted; parsing keeps the last occurrence of a repeated key.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace api {

using Json = nlohmann::json;

// The value of a text, or null when it is not JSON (an empty text included).
// A signed zero ("-0") is held as -0.0, so that the compact text of a value
// parses back to that very value.
Json parse_json(std::string_view text);
// Compact text: no white space between tokens.
std::string compact(const Json& value);

}  // namespace api
