// The clipboard API, as UTF-16 text.
#include "platform/clipboard.h"

#include <windows.h>

#include <cstring>

#include "platform/windows/text.h"

namespace platform {

std::optional<std::string> write_clipboard(NativeHandle owner, std::string_view text) {
  const std::wstring wide = win::wide(text);
  // Another program may hold the clipboard for a moment.
  bool open = false;
  for (int attempt = 0; attempt < 10 && !(open = OpenClipboard(reinterpret_cast<HWND>(owner))); ++attempt) Sleep(10);
  if (!open) return win::error_text(GetLastError());
  std::optional<std::string> failure;
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  void* target = memory ? GlobalLock(memory) : nullptr;
  if (!target) {
    failure = win::error_text(GetLastError());
    if (memory) GlobalFree(memory);
  } else {
    std::memcpy(target, wide.c_str(), bytes);
    GlobalUnlock(memory);
    // Once set, the memory belongs to the clipboard.
    if (!EmptyClipboard() || !SetClipboardData(CF_UNICODETEXT, memory)) {
      failure = win::error_text(GetLastError());
      GlobalFree(memory);
    }
  }
  CloseClipboard();
  return failure;
}

}  // namespace platform
