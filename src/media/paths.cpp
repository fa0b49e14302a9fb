/*
 * Maps a web address to the one local file that stands for it. path_for_url cuts off scheme, host
 * and query, decodes the path part by part, refuses parts that could lead out of the folder, and
 * joins the rest under a root. In mirror mode that root is mirror_root, and host and query play no
 * part; otherwise it is the media folder of the service's host, and other hosts map to nothing. An
 * address that cannot be mapped gives an empty optional.
 */
#include "media/paths.h"

#include <atomic>

#include "api/base.h"
#include "platform/paths.h"

namespace media {

namespace fs = std::filesystem;

namespace {

std::atomic<bool> mirror{false};

bool hex(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
// Expects a digit that hex has accepted. Setting bit 0x20 folds upper case into lower, so both 'B'
// and 'b' give 11.
int hex_value(unsigned char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The bytes as UTF-8, every invalid sequence replaced by U+FFFD.
std::string repair_utf8(const std::string& s) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The length the lead byte promises; 0 for a byte that cannot start a sequence, such as a
    // stray continuation byte.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len > 1 && i + len <= s.size() && api::valid_utf8(std::string_view(s).substr(i, len))) {
      out.append(s, i, len);
      i += len;
    } else if (len == 1) {
      out.push_back(static_cast<char>(c));
      ++i;
    } else {
      out += "\xEF\xBF\xBD";
      // Skip the lead byte and the continuation bytes that belong to it.
      ++i;
      // A cut-off sequence becomes one mark: E2 82 41 gives U+FFFD and then "A". With len 0 the
      // loop does not run, so each stray byte gets its own mark.
      std::size_t k = 1;
      while (i < s.size() && k < len && continuation(static_cast<unsigned char>(s[i]))) ++i, ++k;
    }
  }
  return out;
}

std::string strip_www(std::string host) {
  if (host.size() > 3 && host.compare(0, 4, "www.") == 0) host.erase(0, 4);
  return host;
}

// The first piece starting with "v=" decides, even if nothing is left of it. Only ASCII letters
// and digits are kept, as the tag goes into a file name: "a=1&v=2.0-b" gives "20b".
std::string version_tag(std::string_view query) {
  while (true) {
    auto amp = query.find('&');
    std::string_view piece = query.substr(0, amp);
    if (piece.starts_with("v=")) {
      std::string tag;
      for (char c : piece.substr(2))
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) tag.push_back(c);
      return tag;
    }
    if (amp == std::string_view::npos) return {};
    query.remove_prefix(amp + 1);
  }
}

// A decoded part names exactly one entry inside its folder. Besides "..",
// backslashes and colons, a "/" (from %2F) or a NUL byte would let the part
// climb out of the media folder or cut the name short.
bool safe_part(const std::string& p) {
  // The explicit length 4 is needed because the set ends in a NUL, which would otherwise end the
  // literal early.
  return p != ".." && p.find_first_of(std::string_view("\\:/\0", 4)) == std::string::npos;
}

}  // namespace

std::optional<fs::path> cache_dir() {
  auto host = api::service_host();
  if (!host) return std::nullopt;
  auto root = platform::local_app_data();
  if (!root) return std::nullopt;
  // A host with a colon (a port) is fine on Linux; on Windows the colon can not
  // stand in a folder name.
  std::string folder = *host;
#ifdef _WIN32
  for (char& c : folder)
    if (c == ':') c = '_';
#endif
  return *root / "Quillmoor" / "Tarnwick" / "cache" / fs::u8path(folder);
}

std::optional<fs::path> dir() {
  auto c = cache_dir();
  if (!c) return std::nullopt;
  return *c / "media";
}

std::string percent_decode(std::string_view part) {
  std::string out;
  const std::size_t n = part.size();
  std::size_t i = 0;
  while (i < n) {
    const auto c = static_cast<unsigned char>(part[i]);
    // Two characters must follow the percent sign; a shorter tail such as "%4" stays as it is.
    if (c == '%' && i + 2 < n) {
      const auto a = static_cast<unsigned char>(part[i + 1]);
      const auto b = static_cast<unsigned char>(part[i + 2]);
      // An escape is left undecoded when its first digit or the byte right after it is a UTF-8
      // continuation byte; the percent sign is then copied and scanning goes on behind it.
      const bool guard = !continuation(a) && !(i + 3 < n && continuation(static_cast<unsigned char>(part[i + 3])));
      // A plus sign may stand for the first digit: "%+9" decodes to the byte 9.
      if (guard && a == '+' && hex(b)) {
        out.push_back(static_cast<char>(hex_value(b)));
        i += 3;
        continue;
      }
      if (guard && hex(a) && hex(b)) {
        out.push_back(static_cast<char>(hex_value(a) * 16 + hex_value(b)));
        i += 3;
        continue;
      }
      out.push_back('%');
      ++i;
      continue;
    }
    out.push_back(static_cast<char>(c));
    ++i;
  }
  // Repair waits until the whole part is decoded, since one character may span several escapes, as
  // in "%C3%A9".
  return repair_utf8(out);
}

std::vector<std::string> decoded_segments(std::string_view path) {
  std::vector<std::string> parts;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // Leading, doubled and trailing slashes add no part. Splitting comes before decoding, so a
    // "%2F" stays inside its part, where safe_part finds it.
    if (!part.empty()) parts.push_back(percent_decode(part));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

std::optional<fs::path> path_for_url(std::string_view url) {
  if (auto sep = url.find("://"); sep != std::string_view::npos) url.remove_prefix(sep + 3);
  auto slash = url.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string host(url.substr(0, slash));
  std::string_view rest = url.substr(slash + 1);
  std::string_view query;
  bool has_query = false;
  if (auto q = rest.find('?'); q != std::string_view::npos) {
    query = rest.substr(q + 1);
    rest = rest.substr(0, q);
    has_query = true;
  }
  std::vector<std::string> parts = decoded_segments(rest);
  if (parts.empty()) return std::nullopt;
  // Runs ahead of the mirror branch, so both roots get only checked parts.
  for (const auto& p : parts)
    if (!safe_part(p)) return std::nullopt;

  if (mirror_mode()) {
    fs::path file = mirror_root();
    for (const auto& p : parts) file /= fs::u8path(p);
    return file;
  }
  auto service = api::service_host();
  if (!service || strip_www(host) != strip_www(*service)) return std::nullopt;
  auto media_dir = dir();
  if (!media_dir) return std::nullopt;
  if (has_query) {
    if (std::string tag = version_tag(query); !tag.empty()) {
      std::string& name = parts.back();
      auto dot = name.rfind('.');
      // The tag goes before the extension, so each version has its own file and the extension
      // still tells the type: "a.jpg" with "v=12" becomes "a~12.jpg".
      name = dot == std::string::npos ? name + "~" + tag : name.substr(0, dot) + "~" + tag + name.substr(dot);
    }
  }
  fs::path file = *media_dir;
  for (const auto& p : parts) file /= fs::u8path(p);
  return file;
}

void set_mirror_mode(bool on) { mirror.store(on); }
bool mirror_mode() { return mirror.load(); }

std::optional<fs::path> fixtures_near(const fs::path& executable) {
  std::error_code ec;
  for (fs::path dir = executable.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    const fs::path fixtures = dir / "assets" / "fixtures";
    if (fs::is_directory(fixtures / "media", ec)) return fixtures;
    // The parent of a root is the root itself, so without this the loop would never end.
    if (dir == dir.root_path()) break;
  }
  return std::nullopt;
}

fs::path mirror_root() {
  // The variable wins when it is valid UTF-8; otherwise the search below goes on as if it were not
  // set.
  if (auto v = platform::env("TARNWICK_MEDIA"); v && api::valid_utf8(*v)) return fs::u8path(*v);
#ifdef _WIN32
  return fs::path("W:\\");
#else
  // A source tree holds its build trees; a build tree elsewhere still knows
  // the source tree it was configured from.
  if (auto exe = platform::current_executable())
    if (auto found = fixtures_near(*exe)) return *found;
  return fs::path(TARNWICK_FIXTURES_DIR);
#endif
}

}  // namespace media
