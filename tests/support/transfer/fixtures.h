#pragma once
// Real files for the install and move tests: ZIP archives written with
// libzip (where the build has it), add-on folders with manifests, and scratch
// folders.
#if __has_include(<zip.h>)
#include <zip.h>
#define TARNWICK_FIXTURES_ZIP 1
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

namespace fs = std::filesystem;

struct ZipEntry {
  std::string name;     // raw name; ending with "/" makes a folder entry
  std::string content;  // ignored for folders
};

#ifdef TARNWICK_FIXTURES_ZIP
inline void write_zip(const fs::path& path, const std::vector<ZipEntry>& entries, bool store = false) {
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) std::abort();
  for (const auto& e : entries) {
    if (!e.name.empty() && e.name.back() == '/') {
      zip_dir_add(z, e.name.c_str(), ZIP_FL_ENC_RAW);
      continue;
    }
    zip_source_t* src = zip_source_buffer(z, e.content.data(), e.content.size(), 0);
    zip_int64_t i = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
    if (i < 0) std::abort();
    if (store) zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
  }
  if (zip_close(z) != 0) std::abort();
}
#endif

inline std::string manifest(const std::string& version) {
  return "{\"package_version\": \"" + version + "\", \"title\": \"Test\"}";
}

// An add-on archive of top folder `top` with a manifest and a few files
// whose contents name the version, so tests can tell versions apart.
inline std::vector<ZipEntry> addon_entries(const std::string& top, const std::string& version, int files = 3,
                                           size_t file_size = 1000) {
  std::vector<ZipEntry> e;
  e.push_back({top + "/", ""});
  e.push_back({top + "/manifest.json", manifest(version)});
  e.push_back({top + "/layout.json", "{\"content\":[]}"});
  for (int i = 0; i < files; ++i) {
    std::string body;
    std::mt19937 rng(static_cast<unsigned>(i * 7919 + version.size()));
    body = "v" + version + ":";
    while (body.size() < file_size) body += static_cast<char>('a' + rng() % 26);
    e.push_back({top + "/data/file" + std::to_string(i) + ".bin", body});
  }
  return e;
}

inline std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Writes an installed add-on folder with the files of addon_entries.
inline void install_folder(const fs::path& folder, const std::string& top, const std::string& version) {
  for (const auto& e : addon_entries(top, version)) {
    if (e.name.back() == '/') continue;
    write(folder / e.name, e.content);
  }
}

// Whether `folder/top` holds exactly the add-on of `version`, file for file.
inline bool holds_addon(const fs::path& folder, const std::string& top, const std::string& version, int count = 3,
                        size_t file_size = 1000) {
  size_t files = 0;
  for (const auto& e : addon_entries(top, version, count, file_size)) {
    if (e.name.back() == '/') continue;
    ++files;
    if (!fs::is_regular_file(folder / e.name) || read(folder / e.name) != e.content) return false;
  }
  size_t found = 0;
  for (auto& d : fs::recursive_directory_iterator(folder / top))
    if (d.is_regular_file()) ++found;
  return found == files;
}

// A fresh folder under the system's temporary folder, removed at the end.
struct Scratch {
  fs::path root;
  explicit Scratch(const std::string& tag, fs::path base = fs::temp_directory_path()) {
    std::random_device rd;
    root = base / ("tarnwick-" + tag + "-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(root);
  }
  ~Scratch() {
    std::error_code ec;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
  }
  fs::path operator/(const std::string& s) const { return root / s; }
};

// Lists every entry name below `folder` (relative, sorted), to prove nothing
// stray was left behind.
inline std::vector<std::string> tree(const fs::path& folder) {
  std::vector<std::string> out;
  if (!fs::exists(folder)) return out;
  for (auto& d : fs::recursive_directory_iterator(folder)) out.push_back(d.path().lexically_relative(folder).string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace fixtures
