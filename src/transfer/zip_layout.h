#pragma once
// Where each entry of a ZIP file keeps its bytes. The ZIP reader decompresses
// and verifies content but does not say where entries lie; an archive whose
// entries share stored bytes, or claim bytes the file does not have, is
// refused before anything is extracted.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace transfer::archive {

struct StoredEntry {
  std::string name;          // raw, as the central directory holds it
  std::uint64_t header = 0;  // offset of the local header
  std::uint64_t data = 0;    // offset of the first stored byte
  std::uint64_t stored = 0;  // compressed size
  std::uint64_t size = 0;    // uncompressed size
  std::uint16_t method = 0;
  std::uint16_t flags = 0;
};

// The entries in central-directory order, or nothing when the file is not a
// ZIP archive whose records lie where they say: every local header and its
// data before the central directory, and no byte claimed by two entries.
// Local headers are trusted only for their own length, so writers that put
// sizes in a trailing data descriptor, or extra fields that differ from the
// central ones, are read like any other.
std::optional<std::vector<StoredEntry>> read_layout(const std::filesystem::path& file);

// Whether `size` bytes can come out of `stored` bytes by `method`; only the
// methods with a known bound (store, deflate) can fail.
bool plausible_size(const StoredEntry& e);

}  // namespace transfer::archive
