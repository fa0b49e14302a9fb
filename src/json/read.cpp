/*
 * Turns parser values into plain C++ values and reports failures as text. Each reader takes one
 * value and fills its target, or records the failure in the shared Reader and returns false, which
 * callers pass straight up. `with_document` begins a read by parsing the text and giving its root
 * to the caller's function, while members without a matching key go through `skip_value`. The
 * parser is lazy, so a value's content is checked only when something walks it.
 */
#include "json/read.h"

#include <charconv>
#include <limits>

namespace json {

namespace ondemand = simdjson::ondemand;

// Keeps the first message only, since the innermost reader knows the cause and later failures on
// the way out must not replace it. Returns false so that a reader can end with `return
// r.fail(...)`.
bool Reader::fail(std::string text) {
  if (error_.empty()) error_ = std::move(text);
  return false;
}

bool Reader::fail(simdjson::error_code code) { return fail(simdjson::error_message(code)); }

bool Reader::enter() {
  // A refused level is taken back at once, because Nested calls leave() only after an enter() that
  // succeeded. With a limit of 127, level 127 passes and level 128 fails.
  if (++depth_ > depth_limit_) {
    --depth_;
    return fail("recursion limit exceeded");
  }
  return true;
}

namespace {

bool fail_type(Reader& r, simdjson::error_code code, std::string_view expected) {
  // A wrong type or a number out of range gets the "expected" wording; other codes keep the
  // parser's own text.
  if (code == simdjson::INCORRECT_TYPE || code == simdjson::NUMBER_OUT_OF_RANGE) {
    return r.fail("invalid type or value: expected " + std::string(expected));
  }
  return r.fail(code);
}

template <class Int>
bool read_unsigned(Reader& r, Value v, Int& out, std::string_view expected) {
  std::uint64_t value = 0;
  if (auto e = v.get_uint64().get(value)) return fail_type(r, e, expected);
  // The parser checks the 64-bit range only. For an 8-bit target, 256 gets this far and must fail
  // before the cast would turn it into 0.
  if (value > std::numeric_limits<Int>::max()) return fail_type(r, simdjson::NUMBER_OUT_OF_RANGE, expected);
  out = static_cast<Int>(value);
  return true;
}

template <class Int>
bool read_signed(Reader& r, Value v, Int& out, std::string_view expected) {
  std::int64_t value = 0;
  if (auto e = v.get_int64().get(value)) return fail_type(r, e, expected);
  if (value > std::numeric_limits<Int>::max() || value < std::numeric_limits<Int>::min()) {
    return fail_type(r, simdjson::NUMBER_OUT_OF_RANGE, expected);
  }
  out = static_cast<Int>(value);
  return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The grammar of a JSON number, checked on the raw token (which may carry the
// white space that follows it).
bool well_formed_number(std::string_view t) {
  while (!t.empty() && is_blank(t.back())) t.remove_suffix(1);
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t start = i;
    while (i < t.size() && is_digit(t[i])) ++i;
    return i > start;
  };
  if (i < t.size() && t[i] == '-') ++i;
  // A leading zero must stand alone: in `012` the scan stops after the 0, and the length check at
  // the end rejects the rest.
  if (i < t.size() && t[i] == '0') {
    ++i;
  } else if (!digits()) {
    return false;
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == t.size();
}

}  // namespace

bool read_value(Reader& r, Value v, std::string& out) {
  std::string_view text;
  if (auto e = v.get_string().get(text)) return fail_type(r, e, "a string");
  // The view points into the parser's buffer, so the text is copied out while the document is
  // still alive.
  out.assign(text);
  return true;
}

bool read_value(Reader& r, Value v, bool& out) {
  if (auto e = v.get_bool().get(out)) return fail_type(r, e, "true or false");
  return true;
}

bool read_value(Reader& r, Value v, std::uint8_t& out) { return read_unsigned(r, v, out, "an unsigned 8-bit integer"); }
bool read_value(Reader& r, Value v, std::uint16_t& out) {
  return read_unsigned(r, v, out, "an unsigned 16-bit integer");
}
bool read_value(Reader& r, Value v, std::uint32_t& out) {
  return read_unsigned(r, v, out, "an unsigned 32-bit integer");
}
bool read_value(Reader& r, Value v, std::uint64_t& out) {
  return read_unsigned(r, v, out, "an unsigned 64-bit integer");
}
bool read_value(Reader& r, Value v, std::int32_t& out) { return read_signed(r, v, out, "a 32-bit integer"); }
bool read_value(Reader& r, Value v, std::int64_t& out) { return read_signed(r, v, out, "a 64-bit integer"); }

bool read_value(Reader& r, Value v, double& out) {
  if (auto e = v.get_double().get(out)) return fail_type(r, e, "a number");
  return true;
}

float nearest_float(Value v, double d) {
  std::string_view token = v.raw_json_token();
  while (!token.empty() &&
         (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r'))
    token.remove_suffix(1);
  float f = 0;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), f);
  // The float counts only if the whole token was used and was in range; for 1e39 from_chars
  // reports a range error and the double is narrowed instead.
  return ec == std::errc{} && end == token.data() + token.size() ? f : static_cast<float>(d);
}

bool read_value(Reader& r, Value v, float& out) {
  double d = 0;
  // Reading the double first lets the parser reject malformed numbers; from_chars alone would
  // accept `01`.
  if (!read_value(r, v, d)) return false;
  out = nearest_float(v, d);
  return true;
}

bool is_null(Value& v) {
  bool null = false;
  // A parser error counts as "not null", which leaves the value for the next reader to judge.
  return !v.is_null().get(null) && null;
}

// Recursing through read_members and read_elements makes skipped values count toward the nesting
// limit too.
bool skip_value(Reader& r, Value v) {
  ondemand::json_type type;
  if (auto e = v.type().get(type)) return r.fail(e);
  switch (type) {
    case ondemand::json_type::object:
      return read_members(r, v, [&](std::string_view, Value item) { return skip_value(r, item); });
    case ondemand::json_type::array:
      return read_elements(r, v, [&](Value item) { return skip_value(r, item); });
    case ondemand::json_type::string: {
      std::string_view text;
      // Unescaping is what checks the string's escapes; the text itself is dropped.
      if (auto e = v.get_string().get(text)) return r.fail(e);
      return true;
    }
    case ondemand::json_type::number:
      // Checked by grammar instead of being converted, so a number too large for a double, such as
      // 1e999, can still be skipped.
      if (!well_formed_number(v.raw_json_token())) return r.fail("invalid number");
      return true;
    case ondemand::json_type::boolean: {
      bool b = false;
      if (auto e = v.get_bool().get(b)) return r.fail(e);
      return true;
    }
    case ondemand::json_type::null:
      // The type is judged by the first character alone, so a misspelt `nul` arrives here and
      // fails.
      if (!is_null(v)) return r.fail("invalid literal");
      return true;
  }
  return r.fail("invalid value");
}

namespace detail {

bool fail_missing(Reader& r, std::string_view key) { return r.fail("missing field `" + std::string(key) + "`"); }
bool fail_duplicate(Reader& r, std::string_view key) { return r.fail("duplicate field `" + std::string(key) + "`"); }
bool fail_length(Reader& r, std::size_t got, std::size_t expected) {
  return r.fail("invalid length " + std::to_string(got) + ", expected " + std::to_string(expected) + " values");
}
bool fail_not_record(Reader& r) { return r.fail("invalid type: expected an object or an array"); }

// Asking for the type does not consume the value, so the caller can still read `v` as the object
// or array it is.
bool object_or_array(Reader& r, Value& v, bool& is_object) {
  ondemand::json_type type;
  if (auto e = v.type().get(type)) return r.fail(e);
  if (type == ondemand::json_type::object) {
    is_object = true;
    return true;
  }
  if (type == ondemand::json_type::array) {
    is_object = false;
    return true;
  }
  return fail_not_record(r);
}

// The parser serves one document at a time, so `read` must not start another with_document on the
// same thread.
bool with_document(Reader& r, std::string_view bytes, bool (*read)(Reader&, Value, void*), void* context) {
  // One parser per thread keeps its buffers between documents.
  thread_local ondemand::parser parser;
  // On-Demand may read past the end of its input, so it gets a padded copy that outlives the
  // document.
  const simdjson::padded_string padded(bytes);
  ondemand::document doc;
  if (auto e = parser.iterate(padded).get(doc)) return r.fail(e);
  Value root;
  if (auto e = doc.get_value().get(root)) {
    if (e == simdjson::SCALAR_DOCUMENT_AS_VALUE) return fail_not_record(r);
    return r.fail(e);
  }
  if (!read(r, root, context)) return false;
  const char* rest = nullptr;
  // The location can be had only while tokens remain, so success here means text after the root,
  // as in `{} 1`. This relies on `read` having walked the root to its end.
  if (!doc.current_location().get(rest)) return r.fail("trailing characters");
  return true;
}

}  // namespace detail

}  // namespace json
