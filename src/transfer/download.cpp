/*
 * Fetches an archive into a partial file and renames it once its length equals the size the link
 * announces. The outer loop takes its position from the partial file's length on disk in each
 * round, so a resumed job and a retry follow the same path. Each round runs one transfer, whose
 * libcurl callbacks write the bytes, watch the time limits and notice a pause or cancel. The
 * transfer's result is then sorted into a kind that decides between giving up, waiting, asking for
 * a new link and starting over. Only length is judged here, not content.
 */
#include "transfer/download.h"

#include <limits>
#include <thread>

#include "api/base.h"
#include "api/cache.h"
#include "api/curl_library.h"
#include "media/paths.h"
#include "transfer/faults.h"
#include "transfer/fsutil.h"
#include "transfer/text.h"

namespace transfer {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Only called once an exchange has its handle, so the library is open.
const curl::Library& lib() { return *curl::library(); }

constexpr size_t kChunk = 256 * 1024;
// Counts failures in a row: the seventh ends the download. With the default unit of 2000 ms the
// waits before that are 2, 4, 6, 8, 10 and 12 seconds.
constexpr int kGiveUpAfter = 6;
constexpr std::string_view kKeepsFailing =
    "The download keeps failing. Check your connection, then try again: it will resume where it stopped.";
constexpr std::string_view kIncomplete = "The download is incomplete. Try again.";

void remove_file(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

// One ranged or whole GET of the archive, streamed into the partial file.
struct Attempt {
  // The job and the path are held by reference, so both must outlive the attempt.
  Attempt(Job& j, const fs::path& p, std::uint64_t s, std::uint64_t d) : job(j), part(p), size(s), done(d) {}
  Job& job;
  const fs::path& part;
  std::uint64_t size;
  std::uint64_t done;  // bytes in the partial file
  fsutil::OutFile file;
  // The head of an answer (status and headers) is timed from the request,
  // its body from the end of the head: a server that stalls between them, or
  // half-way through the headers, must not hold the attempt forever.
  Clock::time_point started_at = Clock::now();
  // Meaningful only while head_done is true.
  Clock::time_point body_at{};
  bool head_done = false;
  long status = 0;
  // Set once a 200 or 206 has opened the partial file; from then on a broken transfer is a read
  // failure, not a missing answer.
  bool opened = false;
  bool wrote = false;
  bool stopped_for_control = false;
  bool reached_size = false;
  bool timed_out = false;
  std::error_code open_error, write_error;
  // Rate measurement.
  Clock::time_point mark = Clock::now();
  std::uint64_t measured_from = 0;

  // A 200 carries the whole archive even if a range was asked for, so the file is truncated and
  // counting restarts at zero. A 206 continues the file, so its bytes are appended.
  bool open_for(long st) {
    if (st == 200) {
      if ((open_error = file.open(part, false))) return false;
      done = 0;
    } else {
      if ((open_error = file.open(part, true))) return false;
    }
    opened = true;
    // Measuring starts here so that neither the wait for the answer nor the bytes already on disk
    // count towards the rate.
    mark = Clock::now();
    measured_from = done;
    return true;
  }

  // Publishes a smoothed rate at most every half second: 70% of the old value plus 30% of the new
  // one. With an old rate of 1,000,000 and 2,000,000 measured now, the result is 1,300,000. The
  // first measurement is taken as it is.
  void rate_step() {
    auto now = Clock::now();
    double elapsed = std::chrono::duration<double>(now - mark).count();
    if (elapsed < 0.5) return;
    double delta = done > measured_from ? static_cast<double>(done - measured_from) : 0.0;
    auto clamp = [](double v) {
      if (v <= 0) return std::uint64_t{0};
      // The literal rounds to 2^64 as a double, and converting a value that large to a 64-bit
      // integer is undefined, hence the >= before the cast.
      if (v >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
      return static_cast<std::uint64_t>(v);
    };
    std::uint64_t instant = clamp(delta / elapsed);
    std::uint64_t old = job.rate.load(std::memory_order_relaxed);
    std::uint64_t next =
        old == 0 ? instant : clamp(static_cast<double>(old) * 0.7 + static_cast<double>(instant) * 0.3);
    job.rate.store(next, std::memory_order_relaxed);
    mark = now;
    measured_from = done;
  }

  // Returning anything but the full length makes libcurl stop with CURLE_WRITE_ERROR. Every
  // deliberate stop uses that, and the flags and errors set beforehand tell run_attempt why.
  static size_t on_body(char* data, size_t sz, size_t n, void* user) {
    auto& a = *static_cast<Attempt*>(user);
    size_t len = sz * n;
    if (!a.opened) {
      // The body of an error answer must not reach the partial file; run_attempt still reports its
      // status.
      if (a.status != 200 && a.status != 206) return 0;
      if (!a.open_for(a.status)) return 0;
    }
    if (a.job.pause_asked() || a.job.cancel_asked()) {
      a.stopped_for_control = true;
      return 0;
    }
    // Bytes past the announced size can't belong to the archive; the file
    // stops at its size and the archive checks judge it.
    size_t take = len;
    // With a size of 1000, 900 bytes done and 300 arriving, 100 are written and the transfer is
    // stopped. Arriving at exactly 1000 leaves reached_size false and lets the transfer end by
    // itself.
    if (a.done + take > a.size) {
      take = static_cast<size_t>(a.size - a.done);
      a.reached_size = true;
    }
    if (take > 0) {
      if ((a.write_error = faults::hit("download-write"))) return 0;
      if ((a.write_error = a.file.write(data, take))) return 0;
      a.done += take;
      a.wrote = true;
      a.job.done.store(a.done, std::memory_order_relaxed);
      a.rate_step();
    }
    return a.reached_size ? 0 : len;
  }

  static size_t on_header(char* data, size_t sz, size_t n, void* user) {
    auto& a = *static_cast<Attempt*>(user);
    std::string_view line(data, sz * n);
    // A status line starts each answer (redirects give several).
    if (line.starts_with("HTTP/")) {
      // The three characters after the first space are the code: "HTTP/1.1 206 Partial Content"
      // gives 206.
      size_t sp = line.find(' ');
      if (sp != std::string_view::npos)
        a.status = std::strtol(std::string(line.substr(sp + 1, 3)).c_str(), nullptr, 10);
      a.head_done = false;
    } else if (line == "\r\n" || line == "\n") {
      // The end of one head; after a redirect the next one is timed from here.
      a.head_done = true;
      a.body_at = a.started_at = Clock::now();
    }
    return sz * n;
  }

  // A non-zero return makes libcurl abort the transfer. The body limit covers the whole body, not
  // a silence within it, so a slow transfer can be cut off too; the next attempt resumes it.
  static int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& a = *static_cast<Attempt*>(user);
    auto now = Clock::now();
    if (!a.head_done && now - a.started_at > std::chrono::milliseconds(head_limit_ms.load())) {
      a.timed_out = true;
      return 1;
    }
    if (a.head_done && now - a.body_at > std::chrono::milliseconds(body_limit_ms.load())) {
      a.timed_out = true;
      return 1;
    }
    // A stalled answer still notices a pause or a cancel.
    if (a.opened && (a.job.pause_asked() || a.job.cancel_asked())) {
      a.stopped_for_control = true;
      return 1;
    }
    return 0;
  }
};

struct AttemptResult {
  enum Kind { EndOfBody, ReadFailure, NoAnswer, Status, ControlStop, OpenFailed, WriteFailed } kind;
  long status = 0;
  bool wrote = false;
  std::error_code error;
};

// Runs one request on the shared handle and names its result. The order of the checks matters: a
// deliberate stop also shows up as a libcurl error, so the recorded causes are looked at before
// rc.
AttemptResult run_attempt(CURL* curl, const Link& link, Job& job, const fs::path& part, std::uint64_t done) {
  Attempt a{job, part, link.size, done};
  std::string range = "Range: bytes=" + std::to_string(done) + "-";
  curl_slist* headers = nullptr;
  // With nothing on disk no range is sent, and the whole archive is asked for.
  if (done > 0) headers = lib().slist_append(headers, range.c_str());
  lib().easy_setopt(curl, CURLOPT_URL, link.url.c_str());
  lib().easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  lib().easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  lib().easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Attempt::on_body);
  lib().easy_setopt(curl, CURLOPT_WRITEDATA, &a);
  lib().easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Attempt::on_header);
  lib().easy_setopt(curl, CURLOPT_HEADERDATA, &a);
  lib().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Attempt::on_progress);
  lib().easy_setopt(curl, CURLOPT_XFERINFODATA, &a);
  lib().easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  CURLcode rc = lib().easy_perform(curl);
  // The handle is reused by later attempts, so it must let go of the list before the list is
  // freed.
  lib().easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  lib().slist_free_all(headers);
  long status = a.status;
  lib().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  if (a.write_error) return {AttemptResult::WriteFailed, status, a.wrote, a.write_error};
  if (a.open_error) return {AttemptResult::OpenFailed, status, a.wrote, a.open_error};
  if (!a.opened && (status == 200 || status == 206) && rc == CURLE_OK) {
    // An answer without a body still creates (or empties) the partial file.
    if (!a.open_for(status)) return {AttemptResult::OpenFailed, status, false, a.open_error};
  }
  if (a.opened) {
    // Buffered bytes may reach the disk only here, so a failing close counts as a write failure.
    // Closing also comes before the next round reads the file's length.
    if (auto ec = a.file.close()) return {AttemptResult::WriteFailed, status, a.wrote, ec};
  }
  if (a.stopped_for_control) return {AttemptResult::ControlStop, status, a.wrote, {}};
  if (a.opened) {
    if (rc == CURLE_OK || a.reached_size) return {AttemptResult::EndOfBody, status, a.wrote, {}};
    return {AttemptResult::ReadFailure, status, a.wrote, {}};
  }
  // CURLE_WRITE_ERROR is let through because on_body causes it itself when it refuses an error
  // body; the status then explains the result better.
  if (status == 0 || (rc != CURLE_OK && rc != CURLE_WRITE_ERROR) || a.timed_out)
    return {AttemptResult::NoAnswer, status, false, {}};
  return {AttemptResult::Status, status, false, {}};
}

// Owns the libcurl handle for the length of a download. The library must be loaded before one is
// built, and h is null if libcurl can't make a handle.
struct CurlHandle {
  CURL* h = lib().easy_init();
  ~CurlHandle() {
    if (h) lib().easy_cleanup(h);
  }
};

}  // namespace

CachePaths cache_paths(const fs::path& cache, const Request& r, const std::string& filename) {
  CachePaths p;
  p.folder =
      cache / "downloads" / text::to_path(api::sanitize_file_name(r.product) + "-" + api::sanitize_file_name(r.build));
  std::string name;
  service::sanitize_file_name_chars(filename, name);
  // An empty name or one of dots only, such as "..", would name the folder itself or its parent
  // instead of a file in it.
  if (name.find_first_not_of('.') == std::string::npos) name = "download.zip";
  p.archive = p.folder / text::to_path(name);
  p.part = p.folder / text::to_path(name + ".part");
  return p;
}

std::variant<Downloaded, Outcome> download(const Request& request, Job& job, const std::string& token) {
  job.set_phase(Phase::Asking);
  auto asked = request_link(request, token);
  if (auto* o = std::get_if<Outcome>(&asked)) return *o;
  Link link = std::get<Link>(asked);
  auto cache = media::cache_dir();
  if (!cache) return Failed{"No cache folder to download into."};
  CachePaths paths = cache_paths(*cache, request, link.filename);
  std::error_code ec;
  fs::create_directories(paths.folder, ec);
  if (ec)
    return Failed{"Can't create the download folder " + text::path_text(paths.folder) + ": " + text::error_text(ec)};
  job.total.store(link.size, std::memory_order_relaxed);
  {
    std::error_code e;
    if (fs::is_regular_file(paths.archive, e)) {
      // An archive of the announced length is taken as already downloaded, without a transfer;
      // install_from_archive checks its content and deletes it if that fails.
      if (fsutil::length_or_zero(paths.archive) == link.size) {
        job.done.store(link.size, std::memory_order_relaxed);
        return Downloaded{paths.archive, link};
      }
    }
    if (fsutil::stands(paths.archive)) remove_file(paths.archive);
  }

  // Must come before CurlHandle, whose initializer dereferences the library pointer.
  if (!curl::library()) return Failed{curl::missing_library_text()};
  CurlHandle curl;
  if (!curl.h) return Failed{"Can't write the download to " + text::path_text(paths.part) + ": out of memory"};
  lib().easy_setopt(curl.h, CURLOPT_CONNECTTIMEOUT, 15L);
  lib().easy_setopt(curl.h, CURLOPT_FOLLOWLOCATION, 1L);
  lib().easy_setopt(curl.h, CURLOPT_MAXREDIRS, 10L);
  lib().easy_setopt(curl.h, CURLOPT_USERAGENT, api::user_agent);
  lib().easy_setopt(curl.h, CURLOPT_BUFFERSIZE, static_cast<long>(kChunk));
  // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with several
  // threads.
  lib().easy_setopt(curl.h, CURLOPT_NOSIGNAL, 1L);

  int failures = 0;
  // Unlike failures, this isn't reset when bytes arrive: the first 416 drops the partial file and
  // tries again, the second ends the download.
  int restarts_from_zero = 0;
  while (true) {
    std::uint64_t done = fsutil::stands(paths.part) ? fsutil::length_or_zero(paths.part) : 0;
    // A partial file longer than the archive can't be a beginning of it, so it is dropped rather
    // than resumed.
    if (done > link.size) {
      remove_file(paths.part);
      done = 0;
    }
    job.done.store(done, std::memory_order_relaxed);
    // Tested before the pause and cancel requests, so a file that is already complete is finished
    // anyway.
    if (done == link.size) break;
    if (job.pause_asked()) return Paused{};
    if (job.cancel_asked()) {
      remove_file(paths.part);
      return Canceled{};
    }
    if (failures > kGiveUpAfter) return Failed{std::string(kKeepsFailing)};
    if (failures > 0) {
      auto until = Clock::now() + std::chrono::milliseconds(retry_wait_unit_ms.load() * failures);
      // Waits in steps of 100 ms so that a pause or cancel needn't sit out the whole delay.
      while (Clock::now() < until) {
        if (job.pause_asked()) return Paused{};
        if (job.cancel_asked()) return Canceled{};
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
    job.set_phase(Phase::Downloading);
    AttemptResult r = run_attempt(curl.h, link, job, paths.part, done);
    // Any progress clears the count, so only attempts that bring no bytes add up to giving up. A
    // transfer that breaks off after writing leaves the count at 1.
    if (r.wrote) failures = 0;
    switch (r.kind) {
      case AttemptResult::WriteFailed:
        return Failed{"Can't write the download (disk full?): " + text::error_text(r.error)};
      case AttemptResult::OpenFailed:
        return Failed{"Can't write the download to " + text::path_text(paths.part) + ": " + text::error_text(r.error)};
      // The top of the loop sees the same request and returns the matching outcome.
      case AttemptResult::ControlStop:
        break;
      case AttemptResult::EndOfBody:
        // An answer that brought nothing would otherwise be asked again at
        // once, forever.
        if (!r.wrote) ++failures;
        break;
      case AttemptResult::ReadFailure:
      case AttemptResult::NoAnswer:
        ++failures;
        break;
      case AttemptResult::Status:
        // These answers can mean the link no longer works, so a new one is requested. If size and
        // file name are unchanged the partial file is kept and resumed; otherwise it belongs to
        // another archive, and the download starts over. The retry counts as a failure, so a
        // server that keeps refusing can't hold the loop forever.
        if (r.status == 400 || r.status == 401 || r.status == 403 || r.status == 404) {
          auto again = request_link(request, token);
          if (auto* o = std::get_if<Outcome>(&again)) return *o;
          Link fresh = std::get<Link>(again);
          if (fresh.size == link.size && fresh.filename == link.filename) {
            link = fresh;
            ++failures;
          } else {
            remove_file(paths.part);
            return download(request, job, token);
          }
        } else if (r.status == 416) {
          remove_file(paths.part);
          // A server whose file is shorter than the link says answers every
          // resume with 416; starting over again would never end.
          if (++restarts_from_zero > 1) return Failed{std::string(kIncomplete)};
          ++failures;
        } else {
          ++failures;
        }
        break;
    }
  }
  std::uint64_t len = fsutil::length_or_zero(paths.part);
  if (len == link.size) {
    // Within one folder this is a plain rename, so the archive's name appears only once the full
    // length is on disk.
    fs::rename(paths.part, paths.archive, ec);
    if (ec) return Failed{"Can't finish the download: " + text::error_text(ec)};
    return Downloaded{paths.archive, link};
  }
  remove_file(paths.part);
  return Failed{std::string(kIncomplete)};
}

}  // namespace transfer
