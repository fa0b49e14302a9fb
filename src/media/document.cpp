#include "media/document.h"

#include <cstdio>
#include <system_error>

#include "json/read.h"
#include "media/paths.h"
#include "text/utf8.h"

namespace media {

namespace fs = std::filesystem;

bool extension_is(const fs::path& file, std::string_view ext) {
  const auto e = file.extension().native();
  if (e.size() != ext.size()) return false;
  for (std::size_t i = 0; i < e.size(); ++i) {
    auto c = e[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<decltype(c)>(c - 'A' + 'a');
    if (c != static_cast<decltype(c)>(ext[i])) return false;
  }
  return true;
}

bool is_json_name(const fs::path& file) { return extension_is(file, ".json"); }

bool whole_json_document(std::string_view bytes) {
  if (bytes.find('\0') != std::string_view::npos || bytes.starts_with("\xEF\xBB\xBF")) return false;
  if (!text::is_valid_utf8(bytes)) return false;
  json::Reader reader(json::Duplicates::Fail, json::checklist_max_depth);
  auto skip = [](json::Reader& r, json::Value root, void*) { return json::skip_value(r, root); };
  return json::detail::with_document(reader, bytes, skip, nullptr);
}

void discard(const fs::path& file, std::string_view why) {
  if (mirror_mode()) return;
  const auto media_dir = dir();
  if (!media_dir || !file.has_parent_path()) return;
  // Compared once links are followed: a folder of the cache may be a link to
  // one of the user's own, whose files are none of the cache's business. A
  // link in the file's own place is the cache's entry, and only it goes.
  std::error_code ec;
  const fs::path folder = fs::canonical(file.parent_path(), ec);
  if (ec) return;
  const fs::path root = fs::canonical(*media_dir, ec);
  if (ec) return;
  const fs::path relative = (folder / file.filename()).lexically_relative(root);
  if (relative.empty() || *relative.begin() == ".." || relative == ".") return;
  if (!fs::remove(file, ec)) return;
  std::u8string name;
  try {
    name = file.u8string();
  } catch (const std::exception&) {  // a Windows name that is not UTF-16
    name = u8"a media file";
  }
  std::fprintf(stderr, "media: %s %.*s, deleted to be fetched again\n", reinterpret_cast<const char*>(name.c_str()),
               static_cast<int>(why.size()), why.data());
}

}  // namespace media
