// The catalog's full Unicode upper-casing comes from ICU, which has no
// Windows build here. The move code links the catalog helpers only for the
// size texts, so these tests give the one function the helpers name with the
// system's own tables; nothing here tests it.
#include <string>
#include <string_view>

#include "platform/windows/text.h"

namespace catalog {

std::string to_upper(std::string_view text) {
  std::wstring w = platform::win::wide(text);
  if (w.empty()) return {};
  int n = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, w.c_str(), static_cast<int>(w.size()), nullptr, 0,
                        nullptr, nullptr, 0);
  std::wstring upper(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, w.c_str(), static_cast<int>(w.size()), upper.data(), n, nullptr,
                nullptr, 0);
  return platform::win::narrow(upper);
}

}  // namespace catalog
