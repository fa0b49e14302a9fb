/*
 * Pairs each record type with a json_fields overload that ties its JSON keys to its members, which
 * is what lets one generic reader fill them all. A deserialize function or list reader takes an
 * already parsed value, writes it back as compact text and reads the record from that text. The
 * result carries either the record or an error text, so test it before use. A new member needs an
 * entry in json_fields to be read, while the defaulted comparison takes it in by itself.
 */
#pragma once
// The records the service answers with: the contact form's description, the
// start of a sign-in, the account and a download link. Read only.
//
// Each is read from the answer's parsed JSON value, in object or array form;
// a key repeated in one object counts once, with its last value, because the
// value was parsed before the record is read.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "api/json_fwd.h"
#include "json/fields.h"

namespace api {

struct Topic {
  std::string key;
  std::string label;
  bool operator==(const Topic&) const = default;
  // Takes an object or an array. Any other value, such as the null that parse_json gives for text
  // that is not JSON, ends in an error text before any key is looked at.
  static json::Result<Topic> deserialize(const Json& value);
};

struct ContactForm {
  std::vector<Topic> topics;
  // The key is required, so this 0 is only the value before reading. A "-0" in the answer arrives
  // here as "-0.0" and is refused as a count.
  std::uint64_t message_min = 0;
  std::uint64_t message_max = 0;
  bool operator==(const ContactForm&) const = default;
  static json::Result<ContactForm> deserialize(const Json& value);
};

struct AuthStart {
  std::string request_id;
  std::uint64_t expires_in = 0;
  std::uint64_t interval = 0;
  bool operator==(const AuthStart&) const = default;
  static json::Result<AuthStart> deserialize(const Json& value);
};

struct Email {
  std::string email;
  bool primary = false;
  // A count, unlike Me::owned, which holds a list under the same key name.
  std::uint64_t owned = 0;
  bool operator==(const Email&) const = default;
  static json::Result<Email> deserialize(const Json& value);
};

struct Owned {
  std::string slug;
  std::string bought_with;
  bool operator==(const Owned&) const = default;
  static json::Result<Owned> deserialize(const Json& value);
};

struct Device {
  std::string kind;
  std::string ref;
  std::string label;
  std::string since;
  std::string last;
  bool current = false;
  bool operator==(const Device&) const = default;
  static json::Result<Device> deserialize(const Json& value);
};

struct Me {
  std::string email;
  std::vector<Owned> owned;
  std::vector<Email> emails;
  bool notices = false;
  std::vector<Device> devices;
  // Listed in json_fields as optional, so an account without this key still reads and leaves the
  // member empty.
  std::optional<std::string> polar_portal;
  bool operator==(const Me&) const = default;
  static json::Result<Me> deserialize(const Json& value);
};

struct Link {
  std::string version;
  std::string filename;
  std::uint64_t size = 0;
  std::string url;
  bool operator==(const Link&) const = default;
  static json::Result<Link> deserialize(const Json& value);
};

// The list readers accept only an array at the top. An object is refused here, even one that
// Topic::deserialize would read as a single record.
json::Result<std::vector<Topic>> read_topic_list(const Json& value);
json::Result<std::vector<Email>> read_email_list(const Json& value);
json::Result<std::vector<Owned>> read_owned_list(const Json& value);
json::Result<std::vector<Device>> read_device_list(const Json& value);

// The parameter has no name because only its type matters: it picks the overload, and
// argument-dependent lookup finds it in this namespace. The order of the entries is also the order
// of the array form, so ["a", "b"] gives key "a" and label "b". Reordering them changes what an
// array means.
constexpr auto json_fields(const Topic*) {
  return std::tuple{json::required("key", &Topic::key), json::required("label", &Topic::label)};
}
constexpr auto json_fields(const ContactForm*) {
  return std::tuple{json::required("topics", &ContactForm::topics),
                    json::required("message_min", &ContactForm::message_min),
                    json::required("message_max", &ContactForm::message_max)};
}
constexpr auto json_fields(const AuthStart*) {
  return std::tuple{json::required("request_id", &AuthStart::request_id),
                    json::required("expires_in", &AuthStart::expires_in),
                    json::required("interval", &AuthStart::interval)};
}
constexpr auto json_fields(const Email*) {
  return std::tuple{json::required("email", &Email::email), json::required("primary", &Email::primary),
                    json::required("owned", &Email::owned)};
}
constexpr auto json_fields(const Owned*) {
  return std::tuple{json::required("slug", &Owned::slug), json::required("bought_with", &Owned::bought_with)};
}
constexpr auto json_fields(const Device*) {
  return std::tuple{json::required("kind", &Device::kind),   json::required("ref", &Device::ref),
                    json::required("label", &Device::label), json::required("since", &Device::since),
                    json::required("last", &Device::last),   json::required("current", &Device::current)};
}
// The optional entry stands last, so in the array form the five required values keep their
// positions whether or not it is there.
constexpr auto json_fields(const Me*) {
  return std::tuple{json::required("email", &Me::email),     json::required("owned", &Me::owned),
                    json::required("emails", &Me::emails),   json::required("notices", &Me::notices),
                    json::required("devices", &Me::devices), json::optional("polar_portal", &Me::polar_portal)};
}
constexpr auto json_fields(const Link*) {
  return std::tuple{json::required("version", &Link::version), json::required("filename", &Link::filename),
                    json::required("size", &Link::size), json::required("url", &Link::url)};
}

}  // namespace api
