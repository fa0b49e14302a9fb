#include "api/records.h"

#include "api/json_value.h"
#include "json/read.h"

namespace api {

namespace {
// The value is written back as text, which holds no repeated key any more. A
// signed zero of an answer is already -0.0 there (parse_json): no count takes
// it, whether read from the answer or from its compact text.
std::string record_text(const Json& value) { return compact(value); }

// Read by the record's keys.
template <class T>
json::Result<T> read(const Json& value) {
  if (!value.is_object() && !value.is_array()) return {std::nullopt, "The answer is not an object or an array."};
  return json::parse<T>(record_text(value), json::Duplicates::LastWins);
}
}  // namespace

json::Result<Topic> Topic::deserialize(const Json& v) { return read<Topic>(v); }
json::Result<ContactForm> ContactForm::deserialize(const Json& v) { return read<ContactForm>(v); }
json::Result<AuthStart> AuthStart::deserialize(const Json& v) { return read<AuthStart>(v); }
json::Result<Email> Email::deserialize(const Json& v) { return read<Email>(v); }
json::Result<Owned> Owned::deserialize(const Json& v) { return read<Owned>(v); }
json::Result<Device> Device::deserialize(const Json& v) { return read<Device>(v); }
json::Result<Me> Me::deserialize(const Json& v) { return read<Me>(v); }
json::Result<Link> Link::deserialize(const Json& v) { return read<Link>(v); }

namespace {
template <class T>
json::Result<std::vector<T>> read_list(const Json& v) {
  if (!v.is_array()) return {std::nullopt, "The value is not an array."};
  return json::parse<std::vector<T>>(record_text(v), json::Duplicates::LastWins);
}
}  // namespace

json::Result<std::vector<Topic>> read_topic_list(const Json& v) { return read_list<Topic>(v); }
json::Result<std::vector<Email>> read_email_list(const Json& v) { return read_list<Email>(v); }
json::Result<std::vector<Owned>> read_owned_list(const Json& v) { return read_list<Owned>(v); }
json::Result<std::vector<Device>> read_device_list(const Json& v) { return read_list<Device>(v); }

}  // namespace api
