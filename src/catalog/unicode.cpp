/*
 * Trims and case-maps UTF-8 text; both case functions go through ICU's UTF-16 strings and back to
 * UTF-8.
 */
#include "catalog/unicode.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdint>

#include "text/white_space.h"

namespace catalog {

std::string_view trim_white_space(std::string_view text) { return text::trim_lenient(text); }

// The root locale makes the result independent of the system language: "i" gives "I" even on a
// Turkish system.
std::string to_upper(std::string_view text) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
      .toUpper(icu::Locale::getRoot())
      .toUTF8String(out);
  return out;
}

std::string to_lower(std::string_view text) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(out);
  return out;
}

}  // namespace catalog
