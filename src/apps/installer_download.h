#pragma once
// Bringing a companion app's installer archive (or the program's own) into
// the cache and proving it is the published one, on a worker thread of its
// own. The page polls the shared job for progress and takes the outcome once.
//
// The archive goes to the cache folder's "downloads/apps/<key>/", named after
// the last part of its address. The whole body is held in memory, hashed once
// and written only when its SHA-256 matches, through "<name>.part" and a
// rename, so a half-written or wrong archive never carries the archive's name.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "apps/feed.h"

namespace setup {

// The proven archive, or a sentence for the user.
using DownloadOutcome = std::variant<std::filesystem::path, std::string>;

struct DownloadJob {
  // Written by the worker only; read without a lock for the progress display.
  std::atomic<std::uint64_t> received{0};
  std::atomic<std::uint64_t> total{0};  // 0 while the size is unknown

  // Filled once, when the worker ends.
  std::mutex mutex;
  std::optional<DownloadOutcome> result;

  // The outcome when there is one, leaving the slot empty.
  std::optional<DownloadOutcome> take_result() {
    std::lock_guard lock(mutex);
    auto out = std::move(result);
    result.reset();
    return out;
  }
};

// The outcome of a download whose thread the system refused to create.
inline constexpr std::string_view spawn_failure = "failed to spawn thread";

// Starts the download on a detached thread and returns its job at once; when
// no thread can be created the job already holds `spawn_failure`.
std::shared_ptr<DownloadJob> spawn_download(std::string key, apps::Installer installer);

// The download itself; blocks.
DownloadOutcome download_installer(std::string_view key, const apps::Installer& installer, DownloadJob& job);

// The folder name of an app key: ASCII letters, digits, ".", "_" and "-" stay,
// any other character becomes one "_"; an empty key, or one of dots only
// (which would name the folder above), becomes underscores.
std::string download_folder_name(std::string_view key);
// The archive's file name: the address's last "/" part before any "?", by the
// same character rule, without leading and trailing dots; "setup.zip" when
// nothing is left.
std::string archive_file_name(std::string_view url);
// A Content-Length value: visible ASCII, an optional "+" and decimal digits
// that fit 64 bits; none otherwise.
std::optional<std::uint64_t> parse_content_length(std::string_view value);

// Limits of one download; tests shorten them.
inline std::atomic<int> connect_limit_ms{15000};
inline std::atomic<int> head_limit_ms{30000};
inline std::atomic<int> body_limit_ms{1200000};
inline std::atomic<std::uint64_t> body_limit_bytes{512ull << 20};

}  // namespace setup
