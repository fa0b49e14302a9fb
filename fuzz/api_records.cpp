// The service's answers as records: the JSON value of any body, then every
// record and list the client reads from it. A value written out compactly
// parses back to itself, and a record read from it reads the same again.
#include <cstddef>
#include <cstdint>

#include "api/json_value.h"
#include "api/records.h"
#include "check.h"

namespace {

template <class T>
void check(const api::Json& value, const api::Json& again, std::string_view input) {
  auto first = T::deserialize(value);
  fuzz::require(first || !first.error.empty(), "a failed read without an error text", input);
  auto second = T::deserialize(again);
  fuzz::require(first.value == second.value, "a record changed through the compact text", input);
}

template <class List>
void check_list(List read, const api::Json& value, const api::Json& again, std::string_view input) {
  auto first = read(value);
  fuzz::require(first || !first.error.empty(), "a failed read without an error text", input);
  fuzz::require(first.value == read(again).value, "a list changed through the compact text", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  const api::Json value = api::parse_json(text);
  const std::string written = api::compact(value);
  const api::Json again = api::parse_json(written);
  fuzz::require(again == value || value.is_null(), "a value changed through its compact text", text);
  check<api::Topic>(value, again, text);
  check<api::ContactForm>(value, again, text);
  check<api::AuthStart>(value, again, text);
  check<api::Email>(value, again, text);
  check<api::Owned>(value, again, text);
  check<api::Device>(value, again, text);
  check<api::Me>(value, again, text);
  check<api::Link>(value, again, text);
  check_list(api::read_topic_list, value, again, text);
  check_list(api::read_email_list, value, again, text);
  check_list(api::read_owned_list, value, again, text);
  check_list(api::read_device_list, value, again, text);
  return 0;
}
