#include "platform/files.h"

#include <cstring>
#include <vector>

#include "platform/windows/text.h"
// winioctl.h needs the types of windows.h.
#include <winioctl.h>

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

namespace {

// The reparse tag of a path that carries the reparse-point attribute, or 0.
// The standard library's status calls follow links on Windows and never
// report a junction, so the attribute and the tag are asked for here.
DWORD reparse_tag(const std::filesystem::path& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return 0;
  WIN32_FIND_DATAW found{};
  HANDLE h = FindFirstFileW(path.c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return 0;
  FindClose(h);
  return found.dwReserved0;
}

bool is_link_tag(DWORD tag) { return tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT; }

// The head of the system's reparse data for symbolic links and junctions
// (the driver kit's REPARSE_DATA_BUFFER); the names follow the head, and a
// symbolic link's head has one more field of flags.
struct ReparseHead {
  DWORD tag;
  WORD data_length;
  WORD reserved;
  WORD substitute_offset, substitute_length, print_offset, print_length;
};
constexpr DWORD kSymlinkRelative = 1;

std::wstring without_nt_prefix(std::wstring name) {
  if (name.starts_with(L"\\??\\UNC\\")) return L"\\\\" + name.substr(8);
  if (name.starts_with(L"\\??\\")) return name.substr(4);
  return name;
}

}  // namespace

bool is_link(const std::filesystem::path& path) { return is_link_tag(reparse_tag(path)); }

std::optional<std::filesystem::path> link_target(const std::filesystem::path& path) {
  if (!is_link(path)) return std::nullopt;
  HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<unsigned char> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD got = 0;
  BOOL ok = DeviceIoControl(h, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(), static_cast<DWORD>(buffer.size()),
                            &got, nullptr);
  CloseHandle(h);
  if (!ok || got < sizeof(ReparseHead)) return std::nullopt;
  ReparseHead head{};
  std::memcpy(&head, buffer.data(), sizeof head);
  std::size_t names = sizeof head;
  DWORD flags = 0;
  if (head.tag == IO_REPARSE_TAG_SYMLINK) {
    if (got < names + sizeof flags) return std::nullopt;
    std::memcpy(&flags, buffer.data() + names, sizeof flags);
    names += sizeof flags;
  } else if (head.tag != IO_REPARSE_TAG_MOUNT_POINT) {
    return std::nullopt;
  }
  // The print name is the form meant for people; some tools leave it empty.
  WORD offset = head.print_length ? head.print_offset : head.substitute_offset;
  WORD length = head.print_length ? head.print_length : head.substitute_length;
  if (names + offset + length > got || length % sizeof(wchar_t)) return std::nullopt;
  std::wstring name(length / sizeof(wchar_t), L'\0');
  std::memcpy(name.data(), buffer.data() + names + offset, length);
  if (head.tag == IO_REPARSE_TAG_SYMLINK && (flags & kSymlinkRelative)) return std::filesystem::path(name);
  return std::filesystem::path(without_nt_prefix(std::move(name)));
}

}  // namespace platform
