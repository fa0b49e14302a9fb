/*
 * Answers questions about the volume behind a folder: the bytes free, the cluster size, and
 * whether two paths share a volume. A failed system call yields an absent result, so callers can
 * tell "unknown" from zero or "different".
 */
#include "platform/disk.h"

#include <windows.h>

#include <string>

namespace platform {

std::optional<std::uint64_t> free_space(const std::filesystem::path& folder) {
  // This is the space available to the calling user, which a disk quota can make smaller than the
  // volume's total free space.
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr)) return std::nullopt;
  return static_cast<std::uint64_t>(available.QuadPart);
}

std::optional<std::uint64_t> allocation_unit(const std::filesystem::path& folder) {
  // The cluster size is asked of the volume's root, whatever folder names it.
  wchar_t root[MAX_PATH + 1]{};
  if (!GetVolumePathNameW(folder.c_str(), root, MAX_PATH)) return std::nullopt;
  DWORD sectors_per_cluster = 0, bytes_per_sector = 0, free_clusters = 0, clusters = 0;
  if (!GetDiskFreeSpaceW(root, &sectors_per_cluster, &bytes_per_sector, &free_clusters, &clusters)) return std::nullopt;
  // Widened before multiplying so the product is made in 64 bits; 8 sectors of 512 bytes give
  // 4096.
  const std::uint64_t unit = static_cast<std::uint64_t>(sectors_per_cluster) * bytes_per_sector;
  if (unit == 0) return std::nullopt;
  return unit;
}

namespace {
std::optional<std::wstring> volume_of(const std::filesystem::path& p) {
  wchar_t buf[MAX_PATH + 1]{};
  if (!GetVolumePathNameW(p.c_str(), buf, MAX_PATH)) return std::nullopt;
  wchar_t name[MAX_PATH + 1]{};
  // The volume GUID name tells apart two mount points of one drive letter.
  if (GetVolumeNameForVolumeMountPointW(buf, name, MAX_PATH)) return std::wstring(name);
  return std::wstring(buf);
}
}  // namespace

std::optional<bool> same_volume(const std::filesystem::path& a, const std::filesystem::path& b) {
  auto va = volume_of(a), vb = volume_of(b);
  if (!va || !vb) return std::nullopt;
  // The comparison ignores case, so a fallback to mount paths still matches "C:\" with "c:\".
  return CompareStringOrdinal(va->c_str(), -1, vb->c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace platform
