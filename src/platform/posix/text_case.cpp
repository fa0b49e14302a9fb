#include "platform/text_case.h"

#include <locale.h>
#include <wctype.h>

#include "text/utf8.h"

namespace platform {

namespace {

locale_t utf8_locale() {
  static locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (!l) l = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(0));
    return l;
  }();
  return loc;
}

}  // namespace

std::string to_lower(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  locale_t loc = utf8_locale();
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out += static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
      ++i;
      continue;
    }
    size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (len == 1 || i + len > s.size()) {
      out += s[i++];
      continue;
    }
    char32_t c = b & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    if (c == 0x130) {
      // The one code point whose full lower-case form is two code points.
      out += "i\xCC\x87";
    } else {
      char32_t l = loc ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), loc)) : c;
      text::append_utf8(out, l);
    }
    i += len;
  }
  return out;
}

}  // namespace platform
