#pragma once
// The names an install, a move or an uninstall gives an add-on's folder
// while it works, and how a later scan puts right what a killed one left.
//
// For an add-on folder D: "D.tarnwick-new" is a copy being built (never the
// only whole copy), "D.tarnwick-old" the previous D during an install's swap,
// "D.tarnwick-gone" a folder on its way out, and the file "D.tarnwick-moved"
// names the folder a move put the copy in, from just before the copy takes
// its name until the source is set aside.
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace transfer {

inline constexpr std::string_view kStagingSuffix = ".tarnwick-new";
inline constexpr std::string_view kBackupSuffix = ".tarnwick-old";
inline constexpr std::string_view kRemovalSuffix = ".tarnwick-gone";
inline constexpr std::string_view kMoveNoteSuffix = ".tarnwick-moved";

// Holds add-on folders for an install, a move or a deletion of this process
// while it runs: the scan leaves their swap names alone meanwhile. Taking a
// folder waits while the scan is putting it right.
class Busy {
 public:
  explicit Busy(std::vector<std::filesystem::path> folders);
  Busy(Busy&& other) noexcept;
  Busy& operator=(Busy&&) = delete;
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
  ~Busy();

 private:
  std::vector<std::filesystem::path> folders_;
};

// Deletes `doomed` (a folder under the add-on's removal name) on a thread of
// its own that holds the add-on folder until it is done, so that a scan
// meanwhile leaves it alone. When no thread can start, the folder stays for
// the next scan.
void delete_in_background(const std::filesystem::path& addon, const std::filesystem::path& doomed);
// Waits until every deletion that delete_in_background started has ended.
void wait_for_deletions();

// Runs `act` when no install or move holds any of the folders, and keeps
// them from starting on one until it returns; false when one was held.
bool unless_busy(const std::vector<std::filesystem::path>& folders, const std::function<void()>& act);

// The note beside a moved add-on's source folder, naming the copy's folder.
std::error_code write_move_note(const std::filesystem::path& source, const std::filesystem::path& target);
// The copy's folder a note names; nothing when it is missing or names a
// folder of another name.
std::optional<std::filesystem::path> read_move_note(const std::filesystem::path& source);
void remove_move_note(const std::filesystem::path& source);

}  // namespace transfer
