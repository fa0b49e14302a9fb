#include "transfer/fsutil.h"

#include <cerrno>
#include <fstream>
#include <iterator>

#include "transfer/sims.h"

namespace transfer::fsutil {

namespace fs = std::filesystem;

bool is_link(const fs::file_status& st) {
#ifdef _WIN32
  if (st.type() == fs::file_type::junction) return true;
#endif
  return fs::is_symlink(st);
}

bool is_link(const fs::path& p) {
  std::error_code ec;
  auto st = fs::symlink_status(p, ec);
  return !ec && is_link(st);
}

std::optional<fs::path> link_target(const fs::path& p) {
  if (!is_link(p)) return std::nullopt;
  std::error_code ec;
  fs::path t = fs::read_symlink(p, ec);
  if (ec) return std::nullopt;
  return sims::display_path(t);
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
  return !ec && st.type() != fs::file_type::not_found && st.type() != fs::file_type::none;
}

void remove_tree(const fs::path& p) {
  std::error_code ec;
  fs::remove_all(p, ec);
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
