#pragma once
// The resumable download of an add-on archive into the download cache.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <variant>

#include "transfer/job.h"
#include "transfer/service.h"

namespace transfer {

struct Downloaded {
  std::filesystem::path archive;
  Link link;
};

struct CachePaths {
  std::filesystem::path folder;
  std::filesystem::path archive;
  std::filesystem::path part;
};
// The build's download folder under `cache`, and its archive and partial
// file for the link's file name.
CachePaths cache_paths(const std::filesystem::path& cache, const Request& request, const std::string& filename);

// Brings the archive of the request's build into the cache, resuming a
// partial file with a range request.
std::variant<Downloaded, Outcome> download(const Request& request, Job& job, const std::string& token);

// The wait between failed attempts is this many milliseconds times the
// number of failures in a row; tests shorten it.
inline std::atomic<int> retry_wait_unit_ms{2000};
// How long an answer's status and headers, then its whole body, may take
// before the attempt counts as failed; tests shorten them.
inline std::atomic<int> head_limit_ms{30000};
inline std::atomic<int> body_limit_ms{1200000};

}  // namespace transfer
