#include "transfer/zip_layout.h"

#include <algorithm>
#include <fstream>
#include <string_view>

namespace transfer::archive {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kLocalSig = 0x04034b50;
constexpr std::uint32_t kCentralSig = 0x02014b50;
constexpr std::uint32_t kEndSig = 0x06054b50;
constexpr std::uint32_t kEnd64Sig = 0x06064b50;
constexpr std::uint32_t kLocator64Sig = 0x07064b50;
constexpr std::uint64_t kLocalLen = 30;
constexpr std::uint64_t kCentralLen = 46;
constexpr std::uint64_t kEndLen = 22;
constexpr std::uint64_t kLocatorLen = 20;
constexpr std::uint64_t kEnd64Len = 56;
// The end record sits within its own length, the longest comment and a
// zip64 locator of the file's end, as the ZIP reader looks for it.
constexpr std::uint64_t kEndSearch = kEndLen + 65535 + kLocatorLen;
constexpr std::uint16_t kZip64Extra = 0x0001;
constexpr std::uint16_t kEncrypted = 0x0001;
// Deflate's ceiling: a 258-byte match in two bits.
constexpr std::uint64_t kDeflateRatio = 1032;

// The little-endian number of `n` bytes at `at`; the caller has checked the length.
std::uint64_t le(std::string_view s, size_t at, int n) {
  std::uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
  return v;
}

class File {
 public:
  explicit File(const fs::path& p) : in_(p, std::ios::binary) {
    std::error_code ec;
    size_ = fs::file_size(p, ec);
    if (ec) in_.close();
  }
  bool ok() const { return in_.is_open(); }
  std::uint64_t size() const { return size_; }
  // `n` bytes at `at`, or nothing when the file is shorter.
  bool read(std::uint64_t at, std::uint64_t n, std::string& out) {
    if (at > size_ || n > size_ - at) return false;
    out.resize(static_cast<size_t>(n));
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(at));
    in_.read(out.data(), static_cast<std::streamsize>(n));
    return static_cast<std::uint64_t>(in_.gcount()) == n;
  }

 private:
  std::ifstream in_;
  std::uint64_t size_ = 0;
};

struct Directory {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::uint64_t count = 0;
};

std::optional<Directory> directory_ending_at(File& f, std::uint64_t end_at) {
  std::string r;
  if (!f.read(end_at, kEndLen, r) || le(r, 0, 4) != kEndSig) return std::nullopt;
  // Archives split over several disks are not add-on downloads.
  if (le(r, 4, 2) != 0 || le(r, 6, 2) != 0) return std::nullopt;
  if (end_at + kEndLen + le(r, 20, 2) > f.size()) return std::nullopt;
  Directory d{le(r, 16, 4), le(r, 12, 4), le(r, 10, 2)};
  std::uint64_t limit = end_at;
  std::string loc;
  if (end_at >= kLocatorLen && f.read(end_at - kLocatorLen, kLocatorLen, loc) && le(loc, 0, 4) == kLocator64Sig) {
    std::uint64_t at = le(loc, 8, 8);
    std::string z;
    if (at > end_at - kLocatorLen || end_at - kLocatorLen - at < kEnd64Len || !f.read(at, kEnd64Len, z) ||
        le(z, 0, 4) != kEnd64Sig)
      return std::nullopt;
    d = Directory{le(z, 48, 8), le(z, 40, 8), le(z, 32, 8)};
    limit = at;
  }
  if (d.offset > limit || d.size > limit - d.offset) return std::nullopt;
  if (d.count > d.size / kCentralLen) return std::nullopt;
  return d;
}

// Sizes and offsets too large for their 32-bit fields are in the zip64 extra
// field, in this order, each present only when its field is saturated.
bool apply_zip64(std::string_view extra, StoredEntry& e) {
  const bool need[3] = {e.size == 0xFFFFFFFF, e.stored == 0xFFFFFFFF, e.header == 0xFFFFFFFF};
  if (!need[0] && !need[1] && !need[2]) return true;
  size_t i = 0;
  while (i + 4 <= extra.size()) {
    auto id = le(extra, i, 2);
    auto len = static_cast<size_t>(le(extra, i + 2, 2));
    if (i + 4 + len > extra.size()) return false;
    if (id == kZip64Extra) {
      std::string_view body = extra.substr(i + 4, len);
      size_t at = 0;
      std::uint64_t* fields[3] = {&e.size, &e.stored, &e.header};
      for (int k = 0; k < 3; ++k) {
        if (!need[k]) continue;
        if (at + 8 > body.size()) return false;
        *fields[k] = le(body, at, 8);
        at += 8;
      }
      return true;
    }
    i += 4 + len;
  }
  return false;
}

std::optional<std::vector<StoredEntry>> entries_of(File& f, const Directory& d) {
  std::vector<StoredEntry> out;  // not reserved: the count is the file's word
  std::uint64_t pos = d.offset;
  const std::uint64_t dir_end = d.offset + d.size;
  std::string rec, tail, local;
  for (std::uint64_t i = 0; i < d.count; ++i) {
    if (dir_end - pos < kCentralLen || !f.read(pos, kCentralLen, rec) || le(rec, 0, 4) != kCentralSig)
      return std::nullopt;
    StoredEntry e;
    e.flags = static_cast<std::uint16_t>(le(rec, 8, 2));
    e.method = static_cast<std::uint16_t>(le(rec, 10, 2));
    e.stored = le(rec, 20, 4);
    e.size = le(rec, 24, 4);
    e.header = le(rec, 42, 4);
    const std::uint64_t name_len = le(rec, 28, 2), extra_len = le(rec, 30, 2), comment_len = le(rec, 32, 2);
    const std::uint64_t rest = name_len + extra_len + comment_len;
    if (dir_end - pos - kCentralLen < rest || !f.read(pos + kCentralLen, name_len + extra_len, tail))
      return std::nullopt;
    e.name = tail.substr(0, static_cast<size_t>(name_len));
    if (!apply_zip64(std::string_view(tail).substr(static_cast<size_t>(name_len)), e)) return std::nullopt;
    pos += kCentralLen + rest;

    if (e.header > d.offset || d.offset - e.header < kLocalLen || !f.read(e.header, kLocalLen, local) ||
        le(local, 0, 4) != kLocalSig)
      return std::nullopt;
    e.data = e.header + kLocalLen + le(local, 26, 2) + le(local, 28, 2);
    if (e.data > d.offset || e.stored > d.offset - e.data) return std::nullopt;
    out.push_back(std::move(e));
  }
  return out;
}

// Two entries pointing into the same stored bytes would let a small file
// claim any number of large ones.
bool disjoint(const std::vector<StoredEntry>& entries) {
  std::vector<const StoredEntry*> order;
  order.reserve(entries.size());
  for (const auto& e : entries) order.push_back(&e);
  std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->header < b->header; });
  for (size_t i = 1; i < order.size(); ++i)
    if (order[i]->header < order[i - 1]->data + order[i - 1]->stored) return false;
  return true;
}

}  // namespace

std::optional<std::vector<StoredEntry>> read_layout(const fs::path& file) {
  File f(file);
  if (!f.ok() || f.size() < kEndLen) return std::nullopt;
  const std::uint64_t first = f.size() > kEndSearch ? f.size() - kEndSearch : 0;
  std::string tail;
  if (!f.read(first, f.size() - first, tail)) return std::nullopt;
  // The nearest end record to the file's end that describes a whole
  // directory; trailing bytes (a writer's block padding) are allowed.
  for (size_t at = tail.size() - kEndLen + 1; at-- > 0;) {
    if (le(tail, at, 4) != kEndSig) continue;
    auto dir = directory_ending_at(f, first + at);
    if (!dir) continue;
    auto entries = entries_of(f, *dir);
    if (!entries) continue;
    if (!disjoint(*entries)) return std::nullopt;
    return entries;
  }
  return std::nullopt;
}

bool plausible_size(const StoredEntry& e) {
  if (e.flags & kEncrypted) return true;
  if (e.method == 0) return e.size == e.stored;
  if (e.method == 8) return e.stored >= UINT64_MAX / kDeflateRatio || e.size <= e.stored * kDeflateRatio;
  return true;
}

}  // namespace transfer::archive
