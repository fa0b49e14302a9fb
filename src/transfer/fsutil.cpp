#include "transfer/fsutil.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/files.h"
#include "transfer/faults.h"
#include "transfer/sims.h"

namespace transfer::fsutil {

namespace fs = std::filesystem;

bool is_link(const fs::path& p) { return platform::is_link(p); }

std::optional<fs::path> link_target(const fs::path& p) {
  auto t = platform::link_target(p);
  if (!t) return std::nullopt;
  return sims::display_path(*t);
}

std::optional<std::string> read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return s;
}

bool stands(const fs::path& p) {
  std::error_code ec;
  auto st = fs::symlink_status(p, ec);
  // On Windows the status follows links, so a dangling one looks absent.
  return platform::is_link(p) || (!ec && st.type() != fs::file_type::not_found && st.type() != fs::file_type::none);
}

void remove_tree(const fs::path& p) {
  std::error_code ec;
  // A link goes alone, never what it points to: on Windows the standard
  // library's recursive delete walks into junctions.
  if (!platform::is_link(p) && fs::is_directory(p, ec)) {
    // A listing that breaks off partway is read again once what it gave is
    // gone, for as long as that deletes something: a staging folder emptied
    // in part would be filled and swapped in with what stayed in it.
    for (bool again = true; again;) {
      std::vector<fs::path> children;
      fs::directory_iterator it, end;
      for (ec = start_listing(p, it); !ec && it != end; ec = next_entry(it)) children.push_back(it->path());
      again = false;
      for (const auto& child : children) {
        remove_tree(child);
        if (ec && !stands(child)) again = true;
      }
    }
  }
  fs::remove(p, ec);
}

std::error_code start_listing(const fs::path& folder, fs::directory_iterator& it) {
  if (auto ec = faults::hit("folder-read")) return ec;
  std::error_code ec;
  it = fs::directory_iterator(folder, ec);
  return ec;
}

std::error_code next_entry(fs::directory_iterator& it) {
  if (auto ec = faults::hit("folder-read")) return ec;
  std::error_code ec;
  it.increment(ec);
  return ec;
}

fs::path with_suffix(const fs::path& p, std::string_view suffix) {
  // A path that ends in a separator names the folder before it.
  fs::path base = !p.has_filename() && p.has_parent_path() ? p.parent_path() : p;
  fs::path name = base.filename();
  name += fs::path(std::string(suffix));
  return base.parent_path() / name;
}

}  // namespace transfer::fsutil

namespace transfer::fsutil {

OutFile::~OutFile() {
  if (f_) std::fclose(f_);
}

std::error_code OutFile::open(const fs::path& p, bool append) {
#ifdef _WIN32
  f_ = _wfopen(p.c_str(), append ? L"ab" : L"wb");
#else
  f_ = std::fopen(p.c_str(), append ? "ab" : "wb");
#endif
  if (!f_) return {errno, std::generic_category()};
  return {};
}

std::error_code OutFile::write(const char* data, size_t n) {
  if (n == 0) return {};
  if (std::fwrite(data, 1, n, f_) != n) return {errno ? errno : EIO, std::generic_category()};
  return {};
}

std::error_code OutFile::flush() {
  if (f_ && std::fflush(f_) != 0) return {errno ? errno : EIO, std::generic_category()};
  return {};
}

std::error_code OutFile::close() {
  if (!f_) return {};
  int r = std::fclose(f_);
  f_ = nullptr;
  if (r != 0) return {errno ? errno : EIO, std::generic_category()};
  return {};
}

std::uint64_t length_or_zero(const fs::path& p) {
  std::error_code ec;
  auto n = fs::file_size(p, ec);
  return ec ? 0 : static_cast<std::uint64_t>(n);
}

}  // namespace transfer::fsutil
