/*
 * Finds state files in the roaming profile, reads them as checked UTF-8 text, moves them aside as
 * `.bak` and writes them durably. `state_json` builds the text by a recursive walk that appends to
 * one string: objects and arrays are indented two spaces a level, floating-point values get their
 * own format, and the rest uses the library's dump.
 */
#include "json/state_file.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/files.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

std::optional<fs::path> data_folder() {
  auto roaming = platform::roaming_app_data();
  if (!roaming) return std::nullopt;
  return *roaming / "Quillmoor" / "Tarnwick";
}

std::optional<fs::path> state_file_path(std::string_view name) {
  auto folder = data_folder();
  if (!folder) return std::nullopt;
  return *folder / fs::u8path(name);
}

namespace {

fs::path with_suffix(const fs::path& path, const char* suffix) {
  fs::path p = path;
  // `+=` extends the file name where `/` would add a folder level: `a.json` becomes `a.json.bak`.
  p += suffix;
  return p;
}

void append_number(std::string& out, double d) {
  char buf[64];
  if (!std::isfinite(d)) {
    // JSON has no form for these; the readers never produce them.
    out += "null";
    return;
  }
  float f = static_cast<float>(d);
  std::to_chars_result r;
  // A value that survives the trip through float is written with the float's shorter digits: 0.1f
  // held as a double gives 0.1, not 0.10000000149011612.
  if (static_cast<double>(f) == d)
    r = std::to_chars(buf, buf + sizeof buf, f);
  else
    r = std::to_chars(buf, buf + sizeof buf, d);
  std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
  out += text;
  // Keeps a whole value recognisable as floating point: 3 becomes 3.0, while 1e+20 stays as it is.
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void append_value(std::string& out, const nlohmann::ordered_json& v, int depth) {
  using nlohmann::ordered_json;
  auto newline = [&](int d) {
    out += '\n';
    out.append(static_cast<std::size_t>(d) * 2, ' ');
  };
  switch (v.type()) {
    case ordered_json::value_t::object: {
      // Without this case an empty object would be split over two lines.
      if (v.empty()) {
        out += "{}";
        return;
      }
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out += ',';
        first = false;
        newline(depth + 1);
        // Wrapping the key as a JSON string lets dump escape it; invalid UTF-8 is replaced instead
        // of throwing.
        out += ordered_json(it.key()).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
        out += ": ";
        append_value(out, it.value(), depth + 1);
      }
      newline(depth);
      out += '}';
      return;
    }
    case ordered_json::value_t::array: {
      if (v.empty()) {
        out += "[]";
        return;
      }
      out += '[';
      bool first = true;
      for (const auto& item : v) {
        if (!first) out += ',';
        first = false;
        newline(depth + 1);
        append_value(out, item, depth + 1);
      }
      newline(depth);
      out += ']';
      return;
    }
    case ordered_json::value_t::number_float:
      append_number(out, v.get<double>());
      return;
    default:
      out += v.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
      return;
  }
}

}  // namespace

std::optional<std::string> read_state_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  char buf[65536];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) text.append(buf, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  if (!simdjson::validate_utf8(text.data(), text.size())) return std::nullopt;
  // Drops repeated byte order marks too: two of them move `start` to 6. It never passes the text's
  // size, so compare cannot throw.
  std::size_t start = 0;
  while (text.compare(start, 3, "\xEF\xBB\xBF") == 0) start += 3;
  text.erase(0, start);
  return text;
}

void set_aside_state_file(const fs::path& path) {
  std::error_code ec;
  // The error code keeps a failed rename from throwing.
  fs::rename(path, with_suffix(path, ".bak"), ec);
}

void set_aside_unread_state_file(const fs::path& path) {
  std::error_code ec;
  // Looks at the link itself, so a link whose target is gone is still moved aside; a missing path
  // or a folder is left alone.
  const auto status = fs::symlink_status(path, ec);
  if (ec || !fs::exists(status) || fs::is_directory(status)) return;
  set_aside_state_file(path);
}

bool write_state_file(const fs::path& path, std::string_view bytes) {
  return platform::write_file_durably(path, bytes);
}

std::string state_json(const nlohmann::ordered_json& document) {
  std::string out;
  append_value(out, document, 0);
  return out;
}
