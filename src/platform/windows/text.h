/*
 * Each converter calls its Win32 function twice, once to measure and once to fill a string of
 * exactly that length, and error_text sends the system's wide message through narrow so that its
 * callers get UTF-8.
 */
#pragma once
// UTF-8 <-> UTF-16 for the wide Win32 calls.
#include <windows.h>

#include <string>
#include <string_view>

namespace platform::win {

inline std::wstring wide(std::string_view s) {
  // The Win32 call reports a length of zero as an error, so empty input returns first.
  if (s.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

inline std::string narrow(std::wstring_view s) {
  if (s.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// The system's text for an error number, without the trailing line break.
inline std::string error_text(DWORD code) {
  wchar_t* buf = nullptr;
  // Without the ignore-inserts flag, a message holding a placeholder such as %1 would need
  // arguments.
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
  // When no message is found, n is 0 and code 5 gives "error 5".
  std::wstring text = n ? std::wstring(buf, n) : L"error " + std::to_wstring(code);
  if (buf) LocalFree(buf);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
  return narrow(text);
}

}  // namespace platform::win
