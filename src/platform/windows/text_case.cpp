#include "platform/text_case.h"

#include <windows.h>

namespace platform {

std::string to_lower(std::string_view s) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  std::wstring out;
  out.reserve(w.size());
  for (wchar_t c : w) {
    if (c == 0x130) {
      out += L'i';
      out += static_cast<wchar_t>(0x307);
    } else {
      out += c;
    }
  }
  int m = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, out.c_str(), static_cast<int>(out.size()), nullptr, 0,
                        nullptr, nullptr, 0);
  std::wstring lower(static_cast<size_t>(m), L'\0');
  LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, out.c_str(), static_cast<int>(out.size()), lower.data(), m,
                nullptr, nullptr, 0);
  int k = WideCharToMultiByte(CP_UTF8, 0, lower.data(), m, nullptr, 0, nullptr, nullptr);
  std::string r(static_cast<size_t>(k), '\0');
  WideCharToMultiByte(CP_UTF8, 0, lower.data(), m, r.data(), k, nullptr, nullptr);
  return r;
}

}  // namespace platform
