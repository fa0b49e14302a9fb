#include "media/fetch.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "api/base.h"
#include "api/http.h"
#include "media/document.h"
#include "media/paths.h"
#include "media/picture.h"
#include "platform/files.h"

namespace media {

namespace fs = std::filesystem;

namespace {
constexpr std::chrono::milliseconds exchange_limit{30000};
constexpr std::size_t file_limit = 64u << 20;
constexpr int workers = 4;

// Two batches may want the same file at once; the second leaves it to the
// first instead of writing the same partial file alongside it.
std::mutex in_flight_mutex;
std::set<fs::path> in_flight;

struct Claim {
  fs::path file;
  bool held = false;
  explicit Claim(const fs::path& f) : file(f) {
    std::lock_guard lock(in_flight_mutex);
    held = in_flight.insert(file).second;
  }
  ~Claim() {
    if (!held) return;
    std::lock_guard lock(in_flight_mutex);
    in_flight.erase(file);
  }
};

// A picture by the name its address gives it, or by its first bytes.
bool is_picture(const fs::path& file, std::string_view body) {
  for (std::string_view ext : {".jpg", ".jpeg", ".png", ".gif", ".webp"})
    if (extension_is(file, ext)) return true;
  return starts_like_picture(body);
}

bool file_exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}
}  // namespace

bool is_missing(const std::string& url) {
  auto file = path_for_url(url);
  return file && !file_exists(*file);
}

Missing missing_files(const std::vector<std::string>& urls) {
  Missing out;
  for (const auto& url : urls)
    if (auto file = path_for_url(url); file && !file_exists(*file)) out.emplace_back(url, *file);
  return out;
}

Download download(const http::Pool& client, const std::string& url, const fs::path& file) {
  Claim claim(file);
  if (!claim.held) return Download::Skip;
  http::Request req;
  req.url = url;
  req.timeout = exchange_limit;
  req.max_body = file_limit;
  req.headers.push_back({"User-Agent", api::user_agent});
  http::Response res = http::perform(req, &client);
  if (res.failure == http::Failure::TooLarge)
    std::fprintf(stderr, "media: %s is larger than %zu MiB, not kept\n", url.c_str(), file_limit >> 20);
  if (!res.ok()) return Download::Stop;
  if (res.status >= 400) return Download::Skip;
  // A file on disk is never fetched again, so only a whole picture may stand
  // for one: not an error page, an empty answer or one cut short.
  if (res.status < 200 || res.status >= 300) {
    std::fprintf(stderr, "media: %s answered HTTP %u, not kept\n", url.c_str(), unsigned{res.status});
    return Download::Skip;
  }
  if (is_picture(file, res.body)) {
    if (!whole_picture(res.body)) {
      std::fprintf(stderr, "media: %s is not a whole picture (%zu bytes), not kept\n", url.c_str(), res.body.size());
      return Download::Skip;
    }
  } else if (is_json_name(file) && !whole_json_document(res.body)) {
    // A document the product reads (a checklist) is checked as what it is
    // when it is read; here only its being one whole JSON document.
    std::fprintf(stderr, "media: %s is not a whole JSON document (%zu bytes), not kept\n", url.c_str(),
                 res.body.size());
    return Download::Skip;
  }
  if (!file.has_parent_path()) return Download::Skip;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return Download::Skip;
  fs::path part = file;
  part += ".part";
  // The partial file is the cache's own name: whatever stands there (a link
  // above all, which the stream would follow into a file of the user's) is
  // removed itself, so the bytes land in a new plain file.
  fs::remove(part, ec);
  if (ec) return Download::Skip;
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (out) {
      out.write(res.body.data(), static_cast<std::streamsize>(res.body.size()));
      out.flush();
    }
    if (!out) {
      out.close();
      fs::remove(part, ec);
      return Download::Skip;
    }
  }
  fs::rename(part, file, ec);
  return ec ? Download::Skip : Download::Downloaded;
}

std::uint64_t download_all(const Missing& missing, const DownloadOne& one, const StartThread& start) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> downloaded{0};
  auto work = [&] {
    while (!stop.load()) {
      const std::size_t i = next.fetch_add(1);
      if (i >= missing.size()) return;
      Download got = Download::Skip;
      try {
        got = one(missing[i].first, missing[i].second);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "media download thread failed: %s\n", e.what());
        return;
      } catch (...) {
        std::fprintf(stderr, "media download thread failed\n");
        return;
      }
      if (got == Download::Downloaded) downloaded.fetch_add(1);
      if (got == Download::Stop) stop.store(true);
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(workers);  // a started thread must never be dropped unjoined
  for (int i = 0; i < workers; ++i) {
    // Whatever keeps a thread from starting, the threads already running end
    // after their current file and the batch ends with them.
    try {
      threads.push_back(start(work));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "failed to spawn thread: %s\n", e.what());
      stop.store(true);
      break;
    } catch (...) {
      std::fprintf(stderr, "failed to spawn thread\n");
      stop.store(true);
      break;
    }
  }
  for (auto& t : threads) t.join();
  return downloaded.load();
}

std::uint64_t fetch_all(std::vector<std::string> urls) {
  if (mirror_mode()) return 0;
  const Missing missing = missing_files(urls);
  urls.clear();
  const http::Pool client;
  return download_all(
      missing, [&client](const std::string& url, const fs::path& file) { return download(client, url, file); },
      [](std::function<void()> body) { return std::thread(std::move(body)); });
}

std::optional<fs::path> fetch(const std::string& url) {
  if (!mirror_mode()) fetch_all({url});
  auto file = path_for_url(url);
  if (file && file_exists(*file)) return file;
  return std::nullopt;
}

bool in_keep_set(const std::vector<fs::path>& keep, const fs::path& file) {
  for (const auto& k : keep)
    if (k == file) return true;
  return false;
}

void stale_files(const fs::path& folder, const std::vector<fs::path>& keep, std::vector<fs::path>& stale) {
  // Runs on the interface thread: nothing here may throw, and what cannot be
  // read is left alone.
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e;
    const auto status = it->symlink_status(e);
    if (e) continue;
    if (platform::is_link(it->path())) continue;
    if (fs::is_directory(status)) {
      stale_files(it->path(), keep, stale);
    } else if (!in_keep_set(keep, it->path())) {
      stale.push_back(it->path());
    }
  }
}

void prune(const std::vector<std::string>& urls) {
  if (mirror_mode()) return;
  auto media_dir = dir();
  if (!media_dir) return;
  std::vector<fs::path> keep;
  for (const auto& url : urls)
    if (auto file = path_for_url(url)) keep.push_back(*file);
  std::vector<fs::path> stale;
  stale_files(*media_dir, keep, stale);
  for (const auto& file : stale) {
    std::error_code ec;
    fs::remove(file, ec);
  }
}

std::optional<CachedPicture> local_if_cached(const std::string& thumb, const std::string& full) {
  auto t = path_for_url(thumb);
  if (!t || !file_exists(*t)) return std::nullopt;
  auto f = path_for_url(full);
  return CachedPicture{*t, f && file_exists(*f) ? *f : *t};
}

}  // namespace media
