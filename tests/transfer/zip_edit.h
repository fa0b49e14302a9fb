#pragma once
// Byte edits of a ZIP archive's central directory, to make the archives no
// writer makes: entries that share stored bytes, sizes that cannot be true.
// The directory's place is read from the classic end record, so its offset
// must fit there (any archive below 4 GiB).
#include <cstdint>
#include <cstdlib>
#include <string>

namespace zip_edit {

inline std::uint64_t get(const std::string& z, size_t at, int n) {
  std::uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(z[at + static_cast<size_t>(i)]);
  return v;
}

inline void put(std::string& z, size_t at, int n, std::uint64_t v) {
  for (int i = 0; i < n; ++i) z[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Fields of a central record, by their offset in it.
inline constexpr size_t kCompressedSize = 20;
inline constexpr size_t kUncompressedSize = 24;
inline constexpr size_t kLocalOffset = 42;

inline size_t end_record(const std::string& z) {
  size_t at = z.rfind(std::string("PK\x05\x06", 4));
  if (at == std::string::npos) std::abort();
  return at;
}

// The offset of the central record of `name`; aborts when there is none.
inline size_t central_record(const std::string& z, const std::string& name) {
  size_t end = end_record(z);
  size_t at = get(z, end + 16, 4);
  for (std::uint64_t i = 0, n = get(z, end + 10, 2); i < n; ++i) {
    size_t name_len = get(z, at + 28, 2);
    if (z.compare(at + 46, name_len, name) == 0 && name_len == name.size()) return at;
    at += 46 + name_len + get(z, at + 30, 2) + get(z, at + 32, 2);
  }
  std::abort();
}

inline std::string with_field(std::string z, const std::string& name, size_t field, std::uint32_t value) {
  put(z, central_record(z, name) + field, 4, value);
  return z;
}

// A second central record for `name`'s stored bytes, under `copy`: the
// archive then claims the same data twice.
inline std::string with_overlap(std::string z, const std::string& name, const std::string& copy) {
  size_t at = central_record(z, name);
  size_t name_len = get(z, at + 28, 2);
  size_t rest = get(z, at + 30, 2) + get(z, at + 32, 2);
  std::string record = z.substr(at, 46) + copy + z.substr(at + 46 + name_len, rest);
  put(record, 28, 2, static_cast<std::uint32_t>(copy.size()));
  size_t end = end_record(z);
  size_t dir_end = get(z, end + 16, 4) + get(z, end + 12, 4);
  z.insert(dir_end, record);
  end += record.size();
  put(z, end + 8, 2, get(z, end + 8, 2) + 1);
  put(z, end + 10, 2, get(z, end + 10, 2) + 1);
  put(z, end + 12, 4, get(z, end + 12, 4) + record.size());
  // A zip64 end record, which follows the directory, says the same.
  if (end >= 20 && z.compare(end - 20, 4, "PK\x06\x07") == 0) {
    size_t locator = end - 20;
    size_t end64 = get(z, locator + 8, 8) + record.size();
    put(z, locator + 8, 8, end64);
    put(z, end64 + 24, 8, get(z, end64 + 24, 8) + 1);
    put(z, end64 + 32, 8, get(z, end64 + 32, 8) + 1);
    put(z, end64 + 40, 8, get(z, end64 + 40, 8) + record.size());
  }
  return z;
}

}  // namespace zip_edit
