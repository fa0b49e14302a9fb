#pragma once
// Free space and volume identity of folders.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

// Bytes the calling user may still write on the volume that holds `folder`;
// absent when the system gives no answer (missing or unreachable folder).
std::optional<std::uint64_t> free_space(const std::filesystem::path& folder);

// The unit in which the volume that holds `folder` hands out its space: a
// file takes a whole number of them. Absent when the system gives no answer.
std::optional<std::uint64_t> allocation_unit(const std::filesystem::path& folder);

// Whether two existing paths lie on one volume (a volume mounted inside a
// folder counts as another volume); absent when either cannot be examined.
std::optional<bool> same_volume(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace platform
