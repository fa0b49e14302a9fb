#include "api/json_value.h"

namespace api {

namespace {
// An integer written with a minus sign is held as a signed number, every other
// one as an unsigned number, but a signed zero would be written back as "0",
// which reads as a count of 0. Held as -0.0 it is written "-0.0" and reads
// back as itself, and neither form is taken for a count.
bool is_signed_zero(const Json& value) {
  return value.is_number_integer() && !value.is_number_unsigned() && value.get<std::int64_t>() == 0;
}
}  // namespace

Json parse_json(std::string_view text) {
  // Nesting past what any record reads is refused here already, so that no
  // later walk over the value can run out of stack.
  constexpr int max_depth = 200;
  bool too_deep = false;
  Json::parser_callback_t limit = [&](int depth, Json::parse_event_t event, Json& parsed) {
    if (depth > max_depth) too_deep = true;
    if (event == Json::parse_event_t::value && is_signed_zero(parsed)) parsed = -0.0;
    return !too_deep;
  };
  Json value = Json::parse(text.begin(), text.end(), limit, false);
  if (too_deep || value.is_discarded()) return nullptr;
  return value;
}

std::string compact(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace api
