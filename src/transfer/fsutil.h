#pragma once
// File-system steps shared by the scans, the install and the mover.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace transfer::fsutil {

// A symbolic link or a junction, judged without following it.
bool is_link(const std::filesystem::path& p);
// The stored target of a link, in display form, or nothing.
std::optional<std::filesystem::path> link_target(const std::filesystem::path& p);
// The whole file as bytes; nothing when it cannot be read.
std::optional<std::string> read_file(const std::filesystem::path& p);
// Something of any kind stands at `p` (a broken link included).
bool stands(const std::filesystem::path& p);
// Deletes `p` with everything below it; errors are ignored.
void remove_tree(const std::filesystem::path& p);
// `p` with `suffix` appended to its last name.
std::filesystem::path with_suffix(const std::filesystem::path& p, std::string_view suffix);

// A folder's listing, read through one point ("folder-read") where tests make
// a read of it fail. An error, at the start or at any step, means the
// entries seen so far are not the whole folder.
std::error_code start_listing(const std::filesystem::path& folder, std::filesystem::directory_iterator& it);
std::error_code next_entry(std::filesystem::directory_iterator& it);

}  // namespace transfer::fsutil

namespace transfer::fsutil {

// A file being written, with the system's error for every failing step.
class OutFile {
 public:
  OutFile() = default;
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;
  ~OutFile();
  std::error_code open(const std::filesystem::path& p, bool append);
  std::error_code write(const char* data, size_t n);
  std::error_code flush();
  std::error_code close();
  bool is_open() const { return f_ != nullptr; }

 private:
  std::FILE* f_ = nullptr;
};

// The length of a file, or 0 when it cannot be read.
std::uint64_t length_or_zero(const std::filesystem::path& p);

}  // namespace transfer::fsutil
