#include "platform/text_case.h"

#include "platform/windows/text.h"
#include "text/utf8.h"

namespace platform {
namespace {

// One run of valid UTF-8 lower-cased by the system's invariant tables.
void append_lower(std::string& out, std::string_view run) {
  std::wstring w;
  for (wchar_t c : win::wide(run)) {
    // The one code point whose full lower-case form is two code points.
    if (c == 0x130) {
      w += L'i';
      w += static_cast<wchar_t>(0x307);
    } else {
      w += c;
    }
  }
  if (w.empty()) return;
  int n = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, w.c_str(), static_cast<int>(w.size()), nullptr, 0,
                        nullptr, nullptr, 0);
  if (n <= 0) {
    out += run;
    return;
  }
  std::wstring lower(static_cast<std::size_t>(n), L'\0');
  LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, w.c_str(), static_cast<int>(w.size()), lower.data(), n, nullptr,
                nullptr, 0);
  out += win::narrow(lower);
}

}  // namespace

std::string to_lower(std::string_view s) {
  // Invalid bytes are copied as they are; the conversion to UTF-16 would
  // turn them into U+FFFD.
  std::string out;
  out.reserve(s.size());
  std::size_t run = 0, i = 0;
  while (i < s.size()) {
    std::size_t bad = 0;
    std::size_t len = text::sequence_at(s, i, bad);
    if (len) {
      i += len;
      continue;
    }
    append_lower(out, s.substr(run, i - run));
    out += s.substr(i, bad);
    i += bad;
    run = i;
  }
  append_lower(out, s.substr(run));
  return out;
}

}  // namespace platform
