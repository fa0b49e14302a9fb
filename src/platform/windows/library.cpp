#include "platform/library.h"

#include <windows.h>

#include "platform/windows/text.h"

namespace platform {

std::variant<Library, std::string> open_library(const std::string& name) {
  // Only the system's folders and the program's own: never the working folder.
  HMODULE module = LoadLibraryExW(win::wide(name).c_str(), nullptr,
                                  LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module) return win::error_text(GetLastError());
  return Library{reinterpret_cast<void*>(module)};
}

void* library_symbol(Library library, const char* name) {
  if (!library.handle) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(library.handle), name));
}

}  // namespace platform
