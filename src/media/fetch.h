#pragma once
// Filling and trimming the media folder: a batch downloads the missing files
// of a list with four threads over one shared client; a prune deletes every
// file that no address in use maps to.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace http {
class Pool;
}

namespace media {

using Missing = std::vector<std::pair<std::string, std::filesystem::path>>;

// Whether the address maps to a local file that does not exist yet.
bool is_missing(const std::string& url);
// (address, local file) of every address that maps to a file not on disk.
Missing missing_files(const std::vector<std::string>& urls);

enum class Download { Downloaded, Skip, Stop };

// One file: an error status, an answer that is not 2xx, a picture that is
// not whole, a JSON document that is not one whole document or a local write
// failure skips it; no connection, a time-out or an answer over 64 MiB stops
// the batch.
Download download(const http::Pool& client, const std::string& url, const std::filesystem::path& file);

// Downloads the missing files of the list; the number downloaded. Returns 0
// at once in mirror mode.
std::uint64_t fetch_all(std::vector<std::string> urls);

// The batch behind fetch_all: four threads started by `start` take the
// files in turn and download each with `one`. A thread that cannot start
// stops the batch, a download that throws ends its own thread; either way
// the files stored count.
using DownloadOne = std::function<Download(const std::string& url, const std::filesystem::path& file)>;
using StartThread = std::function<std::thread(std::function<void()> body)>;
std::uint64_t download_all(const Missing& missing, const DownloadOne& one, const StartThread& start);
// One address: its local file when it exists after the attempt.
std::optional<std::filesystem::path> fetch(const std::string& url);

// Deletes every file under the media folder that none of the addresses maps
// to. Folders stay; links are neither followed nor deleted.
void prune(const std::vector<std::string>& urls_in_use);
bool in_keep_set(const std::vector<std::filesystem::path>& keep, const std::filesystem::path& file);
void stale_files(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& keep,
                 std::vector<std::filesystem::path>& stale);

// A gallery picture from the cache: the thumbnail, and the full picture or
// the thumbnail standing in for it. Nothing when the thumbnail is not cached.
struct CachedPicture {
  std::filesystem::path thumb;
  std::filesystem::path full;
  bool operator==(const CachedPicture&) const = default;
};
std::optional<CachedPicture> local_if_cached(const std::string& thumb, const std::string& full);

}  // namespace media
