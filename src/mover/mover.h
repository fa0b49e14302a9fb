#pragma once
// Moving an installed add-on's folder: one rename on the same drive, else a
// copy into a staging folder, a check of the copy, and a swap.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace mover {

// The add-on's new folder, or a finished message for the user.
using Result = std::variant<std::filesystem::path, std::string>;

struct Counters {
  std::atomic<std::uint64_t> copied{0};
  std::atomic<std::uint64_t> total{0};
};

struct Job : Counters {
  void store_result(Result r);
  // The result once the move has ended, handed out once.
  std::optional<Result> take_result();

 private:
  std::mutex mutex_;
  std::optional<Result> result_;
};

struct FileEntry {
  std::filesystem::path relative;
  std::uint64_t size = 0;
  friend bool operator==(const FileEntry&, const FileEntry&) = default;
};

// Starts `run` on a detached thread of its own.
std::shared_ptr<Job> start(std::filesystem::path source, std::filesystem::path destination);
Result run(const std::filesystem::path& source, const std::filesystem::path& destination, Counters& counters);

std::optional<std::string> check_destination(const std::filesystem::path& source,
                                             const std::filesystem::path& destination);
std::optional<std::string> drive_of(const std::filesystem::path& p);
bool same_drive(const std::filesystem::path& a, const std::filesystem::path& b);
std::optional<std::uint64_t> folder_size(const std::filesystem::path& folder);
// What the files take of a drive that hands out its space in units of `unit`
// bytes: each file's size rounded up to whole units.
std::uint64_t space_taken(const std::vector<FileEntry>& files, std::uint64_t unit);
// Every file below the folder, sorted; a link inside refuses the listing.
std::variant<std::vector<FileEntry>, std::string> list_files(const std::filesystem::path& folder);
// Reads the copy of `source`'s files back and compares it with their listing;
// a failure is told by the add-on and the folder it was moving into.
std::optional<std::string> verify_copy(const std::filesystem::path& copy, const std::vector<FileEntry>& files,
                                       const std::filesystem::path& source, const std::filesystem::path& destination);
std::string in_use_message(const std::filesystem::path& p, const std::error_code& ec);

}  // namespace mover
