#pragma once
// Reading an airport document into its records. Keys are matched exactly,
// unknown keys skipped, a repeated key fails, and each record may also be
// written as an array of its values in key order.
#include <string_view>

#include "json/fields.h"
#include "tower/airport/data.h"

namespace tower::airport {

// The record of one document; the error names the record that was expected.
json::Result<Data> read_data(std::string_view text);

}  // namespace tower::airport
