#pragma once
// The JSON value's name alone, for headers that only pass one by reference;
// api/json_value.h has the value itself.
#include <nlohmann/json_fwd.hpp>

namespace api {

using Json = nlohmann::json;

}  // namespace api
