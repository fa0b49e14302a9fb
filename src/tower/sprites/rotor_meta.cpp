/*
 * Reads the optional rotor record from JSON text: null is settled by hand, and anything else goes
 * to the JSON parser, with read_value() holding the axis to exactly two numbers.
 */
#include "tower/sprites/rotor_meta.h"

#include <string>
#include <vector>

#include "json/read.h"

namespace tower::sprites {

bool read_value(json::Reader& r, json::Value v, RotorAxis& out) {
  std::vector<float> xy;
  if (!json::read_value(r, v, xy)) return false;
  if (xy.size() != 2) return r.fail("invalid length " + std::to_string(xy.size()) + ", expected a pair of numbers");
  out = {xy[0], xy[1]};
  return true;
}

json::Result<std::optional<RotorMeta>> RotorMeta::deserialize(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::size_t i = 0;
  while (i < text.size() && blank(text[i])) ++i;
  // No record object starts with n, so such a text is either null or an error.
  if (i < text.size() && text[i] == 'n') {
    std::size_t end = text.size();
    while (end > i && blank(text[end - 1])) --end;
    // An empty optional without an error text means a valid null; failures carry a text.
    if (text.substr(i, end - i) == "null") return {std::optional<RotorMeta>(), {}};
    return {std::nullopt, "The rotor record is not valid JSON: expected null."};
  }
  auto record = json::parse<RotorMeta>(text);
  if (!record) return {std::nullopt, record.error};
  return {std::optional<RotorMeta>(*record), {}};
}

}  // namespace tower::sprites
