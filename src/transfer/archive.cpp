#include "transfer/archive.h"

#include <memory>
#include <unordered_set>

#include "transfer/faults.h"
#include "transfer/fsutil.h"
#include "transfer/job.h"
#include "transfer/scan.h"
#include "transfer/text.h"
#include "transfer/zip_layout.h"
#include "transfer/zip_library.h"

namespace transfer::archive {

namespace fs = std::filesystem;

namespace {

constexpr size_t kChunk = 256 * 1024;
// Far above any real manifest; keeps a hostile entry from filling memory.
constexpr std::uint64_t kMaxManifest = 16 * 1024 * 1024;

// Only called once an archive was opened, so the library is there.
struct ZipCloser {
  void operator()(zip_t* z) const { ziplib::library()->discard(z); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* f) const { ziplib::library()->fclose(f); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;
using ZipFile = std::unique_ptr<zip_file_t, ZipFileCloser>;

// Not opened with libzip's consistency check: it compares local headers with
// the central directory more strictly than writers agree on (a data
// descriptor's sizes, differing extra fields) and refuses sound archives.
// read_layout() checks what matters instead.
Zip open_zip(const ziplib::Library& zl, const fs::path& p) {
  int err = 0;
#ifdef _WIN32
  // libzip takes UTF-8 names on Windows.
  std::u8string name = p.u8string();
  zip_t* z = zl.open(reinterpret_cast<const char*>(name.c_str()), ZIP_RDONLY, &err);
#else
  zip_t* z = zl.open(p.c_str(), ZIP_RDONLY, &err);
#endif
  return Zip(z);
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

std::string upper_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c -= 32;
  return out;
}

bool reserved_device(std::string_view part) {
  std::string_view stem = part.substr(0, part.find_first_of(".:"));
  while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) stem.remove_suffix(1);
  std::string u = upper_ascii(stem);
  if (u == "CON" || u == "PRN" || u == "AUX" || u == "NUL" || u == "CONIN$" || u == "CONOUT$" || u == "CLOCK$")
    return true;
  if (u.size() >= 4 && (u.starts_with("COM") || u.starts_with("LPT"))) {
    std::string_view digit = std::string_view(u).substr(3);
    if (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') return true;
    if (digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3") return true;
  }
  return false;
}

size_t code_points(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::optional<std::string> read_entry_text(const ziplib::Library& zl, zip_t* z, std::uint64_t index,
                                           std::uint64_t size) {
  if (size > kMaxManifest) return std::nullopt;
  ZipFile f(zl.fopen_index(z, index, 0));
  if (!f) return std::nullopt;
  std::string out;
  out.resize(static_cast<size_t>(size));
  zip_int64_t got = 0;
  while (static_cast<std::uint64_t>(got) < size) {
    zip_int64_t n = zl.fread(f.get(), out.data() + got, size - got);
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += n;
  }
  if (static_cast<std::uint64_t>(got) != size) return std::nullopt;
  // A further read reports a CRC mismatch or content past the declared size.
  char extra;
  if (zl.fread(f.get(), &extra, 1) != 0) return std::nullopt;
  return out;
}

std::string path_for_message(const fs::path& p) { return text::path_text(p); }

// Whether libzip can read the entry as the file lays it out: both readings of
// the central directory agree on its sizes, and those sizes can come out of
// the stored bytes.
bool readable(const ziplib::Library& zl, const zip_stat_t& st, const StoredEntry& stored) {
  constexpr auto kNeeded =
      ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
  if ((st.valid & kNeeded) != kNeeded) return false;
  // Names are not compared: libzip takes a name from the Unicode path extra
  // field where one is present.
  if (st.size != stored.size || st.comp_size != stored.stored) return false;
  if (st.encryption_method != ZIP_EM_NONE || !zl.compression_method_supported(st.comp_method, 0)) return false;
  return plausible_size(stored);
}

// The paths the entries land on, as Windows compares them. Two files on one
// path, or a file where a folder must be, would let the content that was
// checked (the manifest) differ from the content installed.
class Landings {
 public:
  bool add(const std::vector<std::string>& parts, bool folder) {
    std::string key;
    for (size_t i = 0; i < parts.size(); ++i) {
      if (i) key += '/';
      key += upper_ascii(parts[i]);
      bool last = i + 1 == parts.size();
      if (last && !folder) {
        if (folders_.contains(key) || !files_.insert(key).second) return false;
      } else {
        if (files_.contains(key)) return false;
        folders_.insert(key);
      }
    }
    return true;
  }

 private:
  std::unordered_set<std::string> files_;
  std::unordered_set<std::string> folders_;
};

bool marks_package(const Entry& e) {
  return !e.is_folder && e.parts.size() == 1 && (e.parts[0] == "manifest.json" || e.parts[0] == "layout.json");
}

}  // namespace

bool valid_windows_name(std::string_view part) {
  if (part.empty() || code_points(part) > 255) return false;
  for (char ch : part) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return false;
    switch (c) {
      case '<':
      case '>':
      case ':':
      case '"':
      case '/':
      case '\\':
      case '|':
      case '?':
      case '*':
        return false;
      default:
        break;
    }
  }
  if (part.back() == ' ' || part.back() == '.') return false;
  return !reserved_device(part);
}

std::optional<std::vector<std::string>> safe_parts(std::string_view raw) {
  if (raw.find('\0') != std::string_view::npos) return std::nullopt;
  std::string name = text::is_valid_utf8(raw) ? std::string(raw) : text::from_cp437(raw);
  // Absolute names and drives are refused outright rather than made relative:
  // no add-on archive has them, and an extractor that re-roots them is one
  // bug away from writing outside its folder.
  if (!name.empty() && is_separator(name[0])) return std::nullopt;
  if (name.size() >= 2 && name[1] == ':') return std::nullopt;
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < name.size()) {
    size_t j = i;
    while (j < name.size() && !is_separator(name[j])) ++j;
    std::string part = name.substr(i, j - i);
    i = j + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
      continue;
    }
    if (!valid_windows_name(part)) return std::nullopt;
    parts.push_back(std::move(part));
  }
  if (parts.empty()) return std::nullopt;
  return parts;
}

std::variant<Checked, std::string> check(const fs::path& archive, const std::vector<std::string>& packages,
                                         const catalog::Version& expected) {
  const ziplib::Library* lib = ziplib::library();
  if (!lib) return ziplib::missing_library_text();
  const ziplib::Library& zl = *lib;
  Zip z = open_zip(zl, archive);
  if (!z) return std::string(kDamaged);
  auto layout = read_layout(archive);
  zip_int64_t count = zl.get_num_entries(z.get(), 0);
  if (!layout || count < 0 || layout->size() != static_cast<std::uint64_t>(count)) return std::string(kDamaged);
  Checked out;
  Landings landings;
  std::optional<std::uint64_t> manifest;
  std::uint64_t manifest_size = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zl.stat_init(&st);
    if (zl.stat_index(z.get(), i, ZIP_FL_ENC_RAW, &st) != 0 || !readable(zl, st, (*layout)[static_cast<size_t>(i)]))
      return std::string(kDamaged);
    std::string_view raw = st.name;
    // libzip's name ends at a NUL the stored one may hold.
    auto parts = safe_parts(raw);
    if (!parts || (*layout)[static_cast<size_t>(i)].name.find('\0') != std::string::npos) return std::string(kUnsafe);
    bool folder = !raw.empty() && is_separator(raw.back());
    if (parts->size() == 1 && !folder)
      return "Unexpected file at the top of the archive: " + (*parts)[0] + ". Contact us.";
    if (out.entries.empty()) {
      out.top = (*parts)[0];
    } else if ((*parts)[0] != out.top) {
      return std::string("This archive holds several folders. Contact us.");
    }
    if (!landings.add(*parts, folder)) return std::string(kUnsafe);
    if (!folder && parts->size() == 2 && (*parts)[1] == "manifest.json" && !manifest) {
      manifest = static_cast<std::uint64_t>(i);
      manifest_size = st.size;
    }
    Entry e;
    e.index = static_cast<std::uint64_t>(i);
    e.parts.assign(parts->begin() + 1, parts->end());
    e.is_folder = folder;
    e.size = st.size;
    // Declared sizes are the archive's word: their sum saturates rather than
    // wrapping round to a small number that would pass the space check.
    out.unpacked = st.size > UINT64_MAX - out.unpacked ? UINT64_MAX : out.unpacked + st.size;
    out.entries.push_back(std::move(e));
  }
  if (out.entries.empty()) return std::string(kDamaged);
  bool listed = false;
  for (const auto& p : packages)
    if (text::iequals_ascii(p, out.top)) listed = true;
  if (!listed) return "This archive contains " + out.top + ", not the expected add-on. Contact us.";
  if (!manifest) return out.top + " has no manifest.json. Contact us.";
  auto body = read_entry_text(zl, z.get(), *manifest, manifest_size);
  if (!body || !text::is_valid_utf8(*body)) return std::string(kDamaged);
  auto v = sims::manifest_version(*body);
  if (!v) return out.top + " has no version in its manifest. Contact us.";
  if (*v != expected)
    return "This archive is version " + v->to_string() + ", not " + expected.to_string() + ". Contact us.";
  out.version = *v;
  return out;
}

ExtractResult extract(const fs::path& archive, const Checked& checked, const fs::path& staging, Job& job) {
  const ziplib::Library* lib = ziplib::library();
  if (!lib) return ziplib::missing_library_text();
  const ziplib::Library& zl = *lib;
  Zip z = open_zip(zl, archive);
  if (!z) return std::string(kDamaged);
  std::vector<char> buf(kChunk);
  // The files that make a folder a package come last, so a staging folder cut
  // short by a crash never looks like a loadable add-on.
  std::vector<const Entry*> order;
  for (const Entry& e : checked.entries)
    if (!marks_package(e)) order.push_back(&e);
  for (const Entry& e : checked.entries)
    if (marks_package(e)) order.push_back(&e);
  for (const Entry* ep : order) {
    const Entry& e = *ep;
    if (job.cancel_asked()) return ExtractCanceled{};
    fs::path target = staging;
    for (const auto& part : e.parts) target /= text::to_path(part);
    std::error_code ec;
    if (e.is_folder) {
      fs::create_directories(target, ec);
      if (ec) return "Can't create " + path_for_message(target) + ": " + text::error_text(ec);
      continue;
    }
    fs::path parent = target.parent_path();
    fs::create_directories(parent, ec);
    if (ec) return "Can't create " + path_for_message(parent) + ": " + text::error_text(ec);
    ZipFile in(zl.fopen_index(z.get(), e.index, 0));
    if (!in) return std::string(kDamaged);
    fsutil::OutFile out;
    if (auto err = out.open(target, false))
      return "Can't write " + path_for_message(target) + ": " + text::error_text(err);
    std::uint64_t written = 0;
    while (true) {
      zip_int64_t n = zl.fread(in.get(), buf.data(), buf.size());
      if (n < 0) return std::string(kDamaged);
      if (n == 0) break;
      written += static_cast<std::uint64_t>(n);
      if (written > e.size) return std::string(kDamaged);
      std::error_code err = faults::hit("extract-write");
      if (!err) err = out.write(buf.data(), static_cast<size_t>(n));
      if (err) return "Can't write " + path_for_message(target) + " (disk full?): " + text::error_text(err);
      job.done.fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
    }
    if (written != e.size) return std::string(kDamaged);
    if (auto err = out.close())
      return "Can't write " + path_for_message(target) + " (disk full?): " + text::error_text(err);
  }
  return Extracted{};
}

}  // namespace transfer::archive
