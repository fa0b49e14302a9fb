/*
 * Turns the JSON text of an airport into a Data record. read_data starts the parser and passes the
 * root to read_record, which takes either the object or the array form. Both forms are driven by
 * the json_fields lists, and nested records come back to read_record through the readers named
 * there. A failure is noted in the Reader and passed up as false, until read_data returns the
 * error text in place of a record.
 */
#include "tower/airport/read.h"

#include <string>
#include <tuple>

#include "json/read.h"

namespace tower::airport {

using json::Reader;
using json::Value;

// A point is exactly two numbers.
bool read_value(Reader& r, Value v, Point& out) {
  float xy[2] = {0, 0};
  std::size_t count = 0;
  const bool ok = json::read_elements(r, v, [&](Value item) {
    // Refusing the third item before it is stored keeps `count` within the two slots of `xy`.
    if (count == 2) return r.fail("invalid length 3, expected a point of 2 numbers");
    return json::read_value(r, item, xy[count++]);
  });
  if (!ok) return false;
  // Catches points that are too short: [5] fails with length 1, and [] with length 0.
  if (count != 2) return r.fail("invalid length " + std::to_string(count) + ", expected a point of 2 numbers");
  out = {xy[0], xy[1]};
  return true;
}

namespace {

// Fallback for types without a specialization below; a record read here needs its own, or its
// errors would name no type.
template <class T>
constexpr std::string_view record_name = "";
template <>
constexpr std::string_view record_name<Half> = "Half";
template <>
constexpr std::string_view record_name<Runway> = "Runway";
template <>
constexpr std::string_view record_name<Dem> = "Dem";
template <>
constexpr std::string_view record_name<Taxiway> = "Taxiway";
template <>
constexpr std::string_view record_name<Game> = "Game";
template <>
constexpr std::string_view record_name<Stack> = "Stack";
template <>
constexpr std::string_view record_name<Lane> = "Lane";
template <>
constexpr std::string_view record_name<Seg2> = "Seg2";
template <>
constexpr std::string_view record_name<Data> = "Data";

// Used for values of the wrong type, for example "struct Dem".
template <class T>
std::string expected_record() {
  return "struct " + std::string(record_name<T>);
}

// Used for arrays of the wrong length, for example "struct Half with 2 elements".
template <class T>
std::string expected_length() {
  return expected_record<T>() + " with " + std::to_string(json::field_count<T>) + " elements";
}

// The array form: values in key order; the end of the array may leave off
// values that have defaults, and the first one that has none names its
// position in the error.
template <json::Record T>
bool read_record_array(Reader& r, Value v, T& out) {
  constexpr std::size_t n = json::field_count<T>;
  std::size_t count = 0;
  const bool ok = json::read_elements(r, v, [&](Value item) {
    // Stops before `count` goes past the last field; the message gives n + 1 however many items
    // follow.
    if (count == n) return r.fail("invalid length " + std::to_string(n + 1) + ", expected " + expected_length<T>());
    // The running count is the field's position, so the order of the json_fields list decides
    // where each value goes.
    return json::detail::read_field_at(r, count++, item, out);
  });
  if (!ok) return false;
  // Checks the fields the array did not reach. For Dem, [10, 5, 5] is accepted and ref_m keeps its
  // 0, while [10, 5] fails with length 2 because `h` has no default.
  for (std::size_t i = count; i < n; ++i) {
    const json::Kind kind = json::kinds_of<T>[i];
    if (kind != json::Kind::Defaulted && kind != json::Kind::OptionalDefaulted) {
      return r.fail("invalid length " + std::to_string(i) + ", expected " + expected_length<T>());
    }
  }
  return true;
}

// Reads into a record still holding its defaults.
template <json::Record T>
bool read_record(Reader& r, Value v, T& out) {
  simdjson::ondemand::json_type type;
  // Finding the type can itself fail on malformed text; the parser's own error is then reported.
  if (auto e = v.type().get(type)) return r.fail(e);
  if (type == simdjson::ondemand::json_type::object) return json::detail::read_object(r, v, out);
  if (type == simdjson::ondemand::json_type::array) return read_record_array(r, v, out);
  return r.fail("invalid type: expected " + expected_record<T>());
}

template <json::Record T>
bool read_records(Reader& r, Value v, std::vector<T>& out) {
  // Elements are built in place from their defaults. After a failure `out` still holds those read
  // so far, so it must not be used.
  out.clear();
  return json::read_elements(r, v, [&](Value item) { return read_record(r, item, out.emplace_back()); });
}

template <json::Record T>
bool read_optional_record(Reader& r, Value v, std::optional<T>& out) {
  if (json::is_null(v)) {
    out.reset();
    return true;
  }
  // Read into a local first, so `out` changes only when the whole record has been read.
  T value{};
  if (!read_record(r, v, value)) return false;
  out = std::move(value);
  return true;
}

}  // namespace

// The unnamed pointer serves only to pick the overload by record type. The order of entries is
// part of the format: as an array, [300, 200] means half_w 300 and half_h 200, so reordering them
// changes how such documents read.
constexpr auto json_fields(const Half*) {
  return std::tuple{json::required("half_w", &Half::half_w), json::required("half_h", &Half::half_h)};
}

constexpr auto json_fields(const Runway*) {
  return std::tuple{json::required("le", &Runway::le),         json::required("he", &Runway::he),
                    json::required("len_ft", &Runway::len_ft), json::required("w_m", &Runway::w_m),
                    json::required("a", &Runway::a),           json::required("b", &Runway::b)};
}

// ref_m stands last, so the array form may leave it off too.
constexpr auto json_fields(const Dem*) {
  return std::tuple{json::required("res", &Dem::res), json::required("w", &Dem::w), json::required("h", &Dem::h),
                    json::defaulted("ref_m", &Dem::ref_m)};
}

// `ref` may be missing from an object, but an array must still hold it, because the required `pts`
// comes after it.
constexpr auto json_fields(const Taxiway*) {
  return std::tuple{json::defaulted("ref", &Taxiway::ref), json::required("pts", &Taxiway::pts)};
}

// A stack without `cap` keeps the 4 set in the struct.
constexpr auto json_fields(const Stack*) {
  return std::tuple{json::required("c", &Stack::c), json::required("a", &Stack::a),
                    json::required("half", &Stack::half), json::required("rad", &Stack::rad),
                    json::defaulted("cap", &Stack::cap)};
}

// Every key is required here: a lane may be null as a whole, but not half filled.
constexpr auto json_fields(const Lane*) {
  return std::tuple{json::required("c", &Lane::c), json::required("hdg", &Lane::hdg), json::required("len", &Lane::len),
                    json::required("wid", &Lane::wid)};
}

// Both ends are points, so the array form is [[0, 0], [50, 0]].
constexpr auto json_fields(const Seg2*) {
  return std::tuple{json::required("p", &Seg2::p), json::required("q", &Seg2::q)};
}

// The readers passed as third argument let the nested records take either form, and let `lane` and
// `taxi_opt` be null. `stacks` must be present but may be an empty array.
constexpr auto json_fields(const Game*) {
  return std::tuple{json::defaulted("capacity", &Game::capacity),
                    json::required("stacks", &Game::stacks, read_records<Stack>),
                    json::optional("lane", &Game::lane, read_optional_record<Lane>),
                    json::optional("taxi_opt", &Game::taxi_opt, read_optional_record<Seg2>),
                    json::required("windsock", &Game::windsock)};
}

// `helipads` has a default but stands before required keys, so only the object form can leave it
// out.
constexpr auto json_fields(const Data*) {
  return std::tuple{json::required("icao", &Data::icao),
                    json::required("name", &Data::name),
                    json::required("city", &Data::city),
                    json::required("frame", &Data::frame, read_record<Half>),
                    json::required("extent", &Data::extent, read_record<Half>),
                    json::required("water", &Data::water),
                    json::required("aerodrome", &Data::aerodrome),
                    json::required("aprons", &Data::aprons),
                    json::required("terminals", &Data::terminals),
                    json::required("hangars", &Data::hangars),
                    json::required("taxiways", &Data::taxiways, read_records<Taxiway>),
                    json::required("towers", &Data::towers),
                    json::defaulted("helipads", &Data::helipads),
                    json::required("runways", &Data::runways, read_records<Runway>),
                    json::required("dem", &Data::dem, read_record<Dem>),
                    json::required("game", &Data::game, read_record<Game>),
                    json::required("attribution", &Data::attribution)};
}

json::Result<Data> read_data(std::string_view text) {
  // A lone scalar is a value of the wrong type, named like any other record.
  const auto start = text.find_first_not_of(" \t\r\n");
  // Blank text has no first character to look at, so it goes on to the parser.
  if (start != std::string_view::npos && text[start] != '{' && text[start] != '[') {
    return {std::nullopt, "invalid type: expected " + expected_record<Data>()};
  }
  Reader r(json::Duplicates::Fail);
  Data data;
  auto read = [](Reader& reader, Value root, void* target) {
    // The target arrives untyped, so this cast must match the `&data` passed below.
    return read_record(reader, root, *static_cast<Data*>(target));
  };
  // `data` may be partly filled at this point; it is dropped and only the error returned.
  if (!json::detail::with_document(r, text, read, &data)) return {std::nullopt, r.error()};
  return {std::move(data), {}};
}

}  // namespace tower::airport
