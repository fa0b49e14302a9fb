// The shell's "open" verb.
#include "platform/open.h"

#include <objbase.h>
#include <shellapi.h>

#include "platform/windows/text.h"

namespace platform {

void set_opener_program(std::optional<std::filesystem::path>) {}

namespace detail {
std::optional<std::string> system_open_address(const std::string& address) {
  // The shell may hand the address to extensions that need COM on this thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", win::wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  const DWORD error = GetLastError();
  if (SUCCEEDED(com)) CoUninitialize();
  if (result > 32) return std::nullopt;
  return win::error_text(error);
}
}  // namespace detail

}  // namespace platform
