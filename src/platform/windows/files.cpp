#include "platform/files.h"

#include "platform/windows/text.h"

namespace platform {

std::optional<std::string> write_file_synced(const std::filesystem::path& path, std::string_view bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return win::error_text(GetLastError());
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr)) {
      DWORD err = GetLastError();
      CloseHandle(h);
      return win::error_text(err);
    }
    done += written;
  }
  if (!FlushFileBuffers(h)) {
    DWORD err = GetLastError();
    CloseHandle(h);
    return win::error_text(err);
  }
  CloseHandle(h);
  return std::nullopt;
}

std::optional<std::string> replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return win::error_text(GetLastError());
  return std::nullopt;
}

}  // namespace platform
