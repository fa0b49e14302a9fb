#pragma once
// Reading JSON text straight into plain records, in one pass, over simdjson
// On-Demand. There is no general JSON tree: each record describes its keys
// once and the helpers below apply the same rules to every record:
//
// - A record is an object whose members are matched to its keys exactly
//   (letter case included) in any order; other members are skipped, but their
//   values must still be well-formed JSON.
// - A record may instead be an array of its values in declaration order.
//   Values may be left off the end only where the key has a default
//   (`defaulted`, `optional_defaulted`); an `optional` key without a default
//   still needs its element (which may be null); too few or too many fail.
// - `required` keys must be present; null is accepted only for `optional` keys.
// - Types are strict: text only from a string, a boolean only from true or
//   false, an unsigned integer only from an integer without fraction, exponent
//   or minus sign that fits its width.
// - A failure anywhere fails the record and everything that contains it.
// - A key given twice fails the record under Duplicates::Fail (documents read
//   straight from text); under Duplicates::LastWins (answers of the service)
//   the last occurrence counts. Maps keep the last value of a repeated key.
// - A document may be followed by white space only. Its arrays and objects
//   may nest `max_depth` levels deep, the outermost one counted, unless the
//   read sets a limit of its own; one level more fails.
//
// Usage:
//
//   struct Owned { std::string slug; std::optional<std::string> since; bool gift = false; };
//   constexpr auto json_fields(const Owned*) {
//     return std::tuple{json::required("slug", &Owned::slug),
//                       json::optional("since", &Owned::since),
//                       json::defaulted("gift", &Owned::gift)};
//   }
//   struct Me { std::string email; std::vector<Owned> owned; };
//   constexpr auto json_fields(const Me*) {
//     return std::tuple{json::required("email", &Me::email), json::required("owned", &Me::owned)};
//   }
//
//   json::Result<Me> me = json::parse<Me>(body, json::Duplicates::LastWins);
//   if (!me) std::cerr << me.error << '\n';
//
// `json_fields` is found by argument-dependent lookup, so it lives beside the
// record in the record's own namespace. Field types may be std::string, bool,
// the integer types below, double, std::optional, std::vector,
// std::unordered_map<std::string, T> or other records; a field may also name
// its own reader: json::required("kind", &Item::kind, read_kind) with
// `bool read_kind(json::Reader&, json::Value, Kind&)`.

#include <simdjson.h>

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "json/fields.h"

namespace json {

// The declaration json/fields.h gives the parser's value must be its own.
static_assert(std::is_same_v<Value, simdjson::ondemand::value>);

inline constexpr int max_depth = 127;
// Checklist documents may nest one level deeper. The media cache checks the
// documents it downloads by the same limit, so that it never throws away a
// checklist the checklist reader takes.
inline constexpr int checklist_max_depth = 128;

// The state of one read: the duplicate-key policy, the nesting limit and
// depth, and the first failure. Readers return false once they have recorded
// a failure.
class Reader {
 public:
  explicit Reader(Duplicates duplicates = Duplicates::Fail, int depth_limit = max_depth)
      : duplicates_(duplicates), depth_limit_(depth_limit) {}

  Duplicates duplicates() const { return duplicates_; }
  const std::string& error() const { return error_; }

  bool fail(std::string text);
  bool fail(simdjson::error_code code);

  // Counts one level of nesting; false (after recording it) when too deep.
  bool enter();
  void leave() { --depth_; }

 private:
  Duplicates duplicates_;
  int depth_limit_;
  int depth_ = 0;
  std::string error_;
};

// Holds one level of nesting for the lifetime of a scope.
class Nested {
 public:
  explicit Nested(Reader& r) : r_(r), ok_(r.enter()) {}
  ~Nested() {
    if (ok_) r_.leave();
  }
  Nested(const Nested&) = delete;
  Nested& operator=(const Nested&) = delete;
  explicit operator bool() const { return ok_; }

 private:
  Reader& r_;
  bool ok_;
};

// ---- Value readers -------------------------------------------------------

bool read_value(Reader& r, Value v, std::string& out);
bool read_value(Reader& r, Value v, bool& out);
bool read_value(Reader& r, Value v, std::uint8_t& out);
bool read_value(Reader& r, Value v, std::uint16_t& out);
bool read_value(Reader& r, Value v, std::uint32_t& out);
bool read_value(Reader& r, Value v, std::uint64_t& out);
bool read_value(Reader& r, Value v, std::int32_t& out);
bool read_value(Reader& r, Value v, std::int64_t& out);
bool read_value(Reader& r, Value v, double& out);
// A number as the float nearest to its decimal text. Rounding the double
// first would round twice and miss some values by one step. Past the float
// range it is what the double rounds to: infinity, zero or a subnormal.
bool read_value(Reader& r, Value v, float& out);
// The float nearest to the text of the number `v` already read as `d`.
float nearest_float(Value v, double d);
template <class T>
bool read_value(Reader& r, Value v, std::optional<T>& out);
template <class T>
bool read_value(Reader& r, Value v, std::vector<T>& out);
template <class T>
bool read_value(Reader& r, Value v, std::unordered_map<std::string, T>& out);
template <Record T>
bool read_value(Reader& r, Value v, T& out);

// Walks a value that nobody reads, checking that it is well-formed JSON.
bool skip_value(Reader& r, Value v);

// True when the value is null (and consumes it); false for any other value.
bool is_null(Value& v);

template <class T>
bool read_value(Reader& r, Value v, std::optional<T>& out) {
  if (is_null(v)) {
    out.reset();
    return true;
  }
  T value{};
  if (!read_value(r, v, value)) return false;
  out = std::move(value);
  return true;
}

// Calls `each(value)` for every element of an array; fails for anything else.
template <class Each>
bool read_elements(Reader& r, Value v, Each&& each) {
  Nested nested(r);
  if (!nested) return false;
  simdjson::ondemand::array array;
  if (auto e = v.get_array().get(array)) {
    return e == simdjson::INCORRECT_TYPE ? r.fail("invalid type: expected an array") : r.fail(e);
  }
  for (auto element : array) {
    Value item;
    if (auto e = std::move(element).get(item)) return r.fail(e);
    if (!each(item)) return false;
  }
  return true;
}

// Calls `each(key, value)` for every member of an object, keys unescaped.
template <class Each>
bool read_members(Reader& r, Value v, Each&& each) {
  Nested nested(r);
  if (!nested) return false;
  simdjson::ondemand::object object;
  if (auto e = v.get_object().get(object)) {
    return e == simdjson::INCORRECT_TYPE ? r.fail("invalid type: expected an object") : r.fail(e);
  }
  for (auto member : object) {
    simdjson::ondemand::field field;
    if (auto e = std::move(member).get(field)) return r.fail(e);
    std::string_view key;
    if (auto e = field.unescaped_key().get(key)) return r.fail(e);
    if (!each(key, field.value())) return false;
  }
  return true;
}

namespace detail {
// Reads into a value that is still in its initial state (records in place).
template <class T>
bool read_fresh(Reader& r, Value v, T& out);
}  // namespace detail

template <class T>
bool read_value(Reader& r, Value v, std::vector<T>& out) {
  out.clear();
  return read_elements(r, v, [&](Value item) { return detail::read_fresh(r, item, out.emplace_back()); });
}

template <class T>
bool read_value(Reader& r, Value v, std::unordered_map<std::string, T>& out) {
  out.clear();
  return read_members(r, v, [&](std::string_view key, Value item) {
    T value{};
    if (!read_value(r, item, value)) return false;
    out.insert_or_assign(std::string(key), std::move(value));
    return true;
  });
}

namespace detail {

bool fail_missing(Reader& r, std::string_view key);
bool fail_duplicate(Reader& r, std::string_view key);
bool fail_length(Reader& r, std::size_t got, std::size_t expected);
bool fail_not_record(Reader& r);
bool object_or_array(Reader& r, Value& v, bool& is_object);

template <class T, class M>
bool read_field(Reader& r, const Field<T, M>& f, Value v, T& out) {
  M& target = out.*(f.member);
  if (f.read) return f.read(r, v, target);
  return read_value(r, v, target);
}

template <Record T>
bool read_field_at(Reader& r, std::size_t index, Value v, T& out) {
  bool ok = true;
  std::size_t i = 0;
  std::apply([&](const auto&... f) { ((i++ == index ? (ok = read_field(r, f, v, out)) : false) || ...); },
             fields_of<T>);
  return ok;
}

template <Record T>
bool read_object(Reader& r, Value v, T& out) {
  constexpr std::size_t n = field_count<T>;
  std::bitset<n> seen;
  bool ok = read_members(r, v, [&](std::string_view key, Value item) {
    const std::size_t index = field_index<T>(key);
    if (index == n) return skip_value(r, item);
    if (seen[index] && r.duplicates() == Duplicates::Fail) return fail_duplicate(r, keys_of<T>[index]);
    seen[index] = true;
    return read_field_at(r, index, item, out);
  });
  if (!ok) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!seen[i] && kinds_of<T>[i] == Kind::Required) return fail_missing(r, keys_of<T>[i]);
  }
  return true;
}

template <Record T>
bool read_array(Reader& r, Value v, T& out) {
  constexpr std::size_t n = field_count<T>;
  std::size_t count = 0;
  bool ok = read_elements(r, v, [&](Value item) {
    if (count >= n) return fail_length(r, count + 1, n);
    return read_field_at(r, count++, item, out);
  });
  if (!ok) return false;
  for (std::size_t i = count; i < n; ++i) {
    const Kind kind = kinds_of<T>[i];
    if (kind != Kind::Defaulted && kind != Kind::OptionalDefaulted) return fail_length(r, count, n);
  }
  return true;
}

}  // namespace detail

template <class T>
bool detail::read_fresh(Reader& r, Value v, T& out) {
  if constexpr (Record<T>) {
    bool is_object = false;
    if (!object_or_array(r, v, is_object)) return false;
    return is_object ? read_object(r, v, out) : read_array(r, v, out);
  } else {
    return read_value(r, v, out);
  }
}

template <Record T>
bool read_value(Reader& r, Value v, T& out) {
  T record{};
  if (!detail::read_fresh(r, v, record)) return false;
  out = std::move(record);
  return true;
}

// ---- Whole documents -----------------------------------------------------

namespace detail {

// Runs `read(root)` over a document held in `bytes`, then checks that only
// white space follows it. The root must be an object or an array.
bool with_document(Reader& r, std::string_view bytes, bool (*read)(Reader&, Value, void*), void* context);

}  // namespace detail

// Reads a whole document as one value of type T (a record, a list, a map).
template <class T>
Result<T> parse(std::string_view bytes, Duplicates duplicates = Duplicates::Fail, int depth_limit = max_depth) {
  Reader r(duplicates, depth_limit);
  T value{};
  auto read = [](Reader& reader, Value root, void* target) {
    return read_value(reader, root, *static_cast<T*>(target));
  };
  if (!detail::with_document(r, bytes, read, &value)) return {std::nullopt, r.error()};
  return {std::move(value), {}};
}

}  // namespace json
