#pragma once
// The keys of a record, as its `json_fields` names them beside the record
// (json/read.h tells how records are read). Apart from the reader, so that the
// header of a record does not bring the whole JSON parser into every file
// that includes it; the files that read records include json/read.h.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

// The parser's value type, named without the parser. Built for plain x86-64
// (no SSE4.2) the parser's own value is its portable implementation's;
// for any other target the parser itself says which it is.
#if defined(SIMDJSON_BUILTIN_IMPLEMENTATION) || defined(__SSE4_2__) || defined(__AVX2__) || !defined(__x86_64__)
#include <simdjson.h>
#define TARNWICK_JSON_VALUE simdjson::ondemand::value
#else
namespace simdjson::fallback::ondemand {
class value;
}  // namespace simdjson::fallback::ondemand
#define TARNWICK_JSON_VALUE simdjson::fallback::ondemand::value
#endif

namespace json {

using Value = TARNWICK_JSON_VALUE;
#undef TARNWICK_JSON_VALUE

class Reader;

enum class Duplicates { Fail, LastWins };

template <class T>
struct Result {
  std::optional<T> value;
  std::string error;  // set when value is empty

  explicit operator bool() const { return value.has_value(); }
  T& operator*() { return *value; }
  const T& operator*() const { return *value; }
  T* operator->() { return &*value; }
  const T* operator->() const { return &*value; }
};

// ---- Keys of a record ----------------------------------------------------

enum class Kind {
  Required,           // absent or null fails
  Optional,           // absent or null gives none; the array form needs the element
  OptionalDefaulted,  // as Optional, and the array form may leave it off the end
  Defaulted,          // absent keeps the member's initial value; null fails
};

template <class T, class M>
struct Field {
  std::string_view key;
  M T::*member;
  Kind kind;
  bool (*read)(Reader&, Value, M&) = nullptr;
};

template <class T, class M>
constexpr Field<T, M> required(std::string_view key, M T::*member, bool (*read)(Reader&, Value, M&) = nullptr) {
  return {key, member, Kind::Required, read};
}
template <class T, class M>
constexpr Field<T, std::optional<M>> optional(std::string_view key, std::optional<M> T::*member,
                                              bool (*read)(Reader&, Value, std::optional<M>&) = nullptr) {
  return {key, member, Kind::Optional, read};
}
template <class T, class M>
constexpr Field<T, std::optional<M>> optional_defaulted(std::string_view key, std::optional<M> T::*member,
                                                        bool (*read)(Reader&, Value, std::optional<M>&) = nullptr) {
  return {key, member, Kind::OptionalDefaulted, read};
}
template <class T, class M>
constexpr Field<T, M> defaulted(std::string_view key, M T::*member, bool (*read)(Reader&, Value, M&) = nullptr) {
  return {key, member, Kind::Defaulted, read};
}

template <class T>
concept Record = requires {
  json_fields(static_cast<const T*>(nullptr));
};

template <class T>
inline constexpr auto fields_of = json_fields(static_cast<const T*>(nullptr));

template <class T>
inline constexpr std::size_t field_count = std::tuple_size_v<std::remove_cv_t<decltype(fields_of<T>)>>;

template <class T>
inline constexpr auto keys_of =
    std::apply([](const auto&... f) { return std::array<std::string_view, sizeof...(f)>{f.key...}; }, fields_of<T>);

template <class T>
inline constexpr auto kinds_of = std::apply([](const auto&... f) { return std::array<Kind, sizeof...(f)>{f.kind...}; },
                                            fields_of<T>);

// The position of `key` (escapes resolved) among the record's keys, or
// field_count<T> for any other key.
template <Record T>
constexpr std::size_t field_index(std::string_view key) {
  for (std::size_t i = 0; i < field_count<T>; ++i) {
    if (keys_of<T>[i] == key) return i;
  }
  return field_count<T>;
}

}  // namespace json
