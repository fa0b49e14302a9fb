#include "api/json_value.h"

namespace api {

Json parse_json(std::string_view text) {
  // Nesting past what any record reads is refused here already, so that no
  // later walk over the value can run out of stack.
  constexpr int max_depth = 200;
  bool too_deep = false;
  Json::parser_callback_t limit = [&](int depth, Json::parse_event_t, Json&) {
    if (depth > max_depth) too_deep = true;
    return !too_deep;
  };
  Json value = Json::parse(text.begin(), text.end(), limit, false);
  if (too_deep || value.is_discarded()) return nullptr;
  return value;
}

std::string compact(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace api
