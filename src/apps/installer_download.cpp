/*
 * Fetches an app's installer archive into the cache folder and returns its path only once its
 * SHA-256 matches the published one. spawn_download runs download_installer on a detached thread;
 * both sides share a job whose atomic counters can be read during the transfer and whose result is
 * set under its mutex. The curl callbacks work on one Exchange, which follows the headers, keeps
 * the time limits and gathers the body in memory. Nothing is written to disk before the digest
 * matches.
 */
#include "apps/installer_download.h"

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "api/base.h"
#include "api/curl_library.h"
#include "media/paths.h"
#include "platform/files.h"
#include "platform/threads.h"
#include "setup/installer.h"

namespace setup {

namespace fs = std::filesystem;

namespace {

// Only called once an exchange has its handle, so the library is open.
const curl::Library& lib() { return *curl::library(); }

using Clock = std::chrono::steady_clock;
constexpr std::size_t piece = 65536;

bool allowed(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

// Every character other than the allowed ones becomes one "_"; the bytes
// after a UTF-8 lead byte belong to its character.
std::string map_characters(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (allowed(c)) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    out.push_back('_');
    ++i;
    // A byte from 0xC0 up leads a longer character, so its continuation bytes are skipped: "é/x"
    // becomes "__x".
    if (c >= 0xC0)
      while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return out;
}

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// In C++20 u8string holds char8_t, so the bytes are copied into a plain string, as UTF-8 on every
// platform.
std::string path_text(const fs::path& p) {
  const auto u8 = p.u8string();
  return std::string(u8.begin(), u8.end());
}

std::optional<std::string> read_whole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  // The last read usually falls short and fails the stream, yet gcount still reports its bytes, so
  // the loop tests both. A file of 70000 bytes comes as 65536 and then 4464.
  char buf[piece];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) bytes.append(buf, static_cast<std::size_t>(in.gcount()));
  // Reaching the end also fails the stream; only bad() tells a real read error.
  if (in.bad()) return std::nullopt;
  return bytes;
}

// One GET, its body gathered in memory with the job's counters kept current.
struct Exchange {
  explicit Exchange(DownloadJob& j) : job(j) {}

  DownloadJob& job;
  std::string body;
  long status = 0;
  bool head_done = false;
  std::optional<std::string> content_length;  // of the answer being read
  bool total_checked = false;
  bool too_large = false;
  bool timed_out = false;
  Clock::time_point started = Clock::now();
  Clock::time_point body_from = started;
  // Taken once per exchange, while the two time limits are loaded again at each progress call.
  std::uint64_t body_limit = body_limit_bytes.load();

  // The answer's announced length stands in for a size the record lacks.
  void check_total() {
    // Only the first call has an effect. A total of 0 means the size is unknown, and a size from
    // the record is never overwritten.
    if (total_checked) return;
    total_checked = true;
    if (job.total.load(std::memory_order_relaxed) != 0 || !content_length) return;
    if (auto n = parse_content_length(*content_length)) job.total.store(*n, std::memory_order_relaxed);
  }

  static size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto& x = *static_cast<Exchange*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
      // Each answer (a redirect, an interim answer, the final one) starts anew.
      const auto sp = line.find(' ');
      // In "HTTP/1.1 200 OK" the three characters after the first space give 200. They are copied
      // because strtol needs a terminated string.
      x.status =
          sp == std::string_view::npos ? 0 : std::strtol(std::string(line.substr(sp + 1, 3)).c_str(), nullptr, 10);
      x.head_done = false;
      x.content_length.reset();
    } else if (line == "\r\n" || line == "\n") {
      x.head_done = true;
      // The blank line ends the headers, and the time limit for the body counts from here.
      x.body_from = Clock::now();
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
      std::string_view name = line.substr(0, colon);
      if (lower_ascii(name) == "content-length") {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.remove_suffix(1);
        // Leading blanks are left for parse_content_length. A repeated header replaces the earlier
        // value.
        x.content_length = std::string(value);
      }
    }
    // Any other count would make curl abort the transfer.
    return size * count;
  }

  static size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto& x = *static_cast<Exchange*>(user);
    const size_t n = size * count;
    x.check_total();
    // A body of exactly the limit still passes. Returning 0 for a larger one makes curl stop with
    // a write error.
    if (x.body.size() + n > x.body_limit) {
      x.too_large = true;
      return 0;
    }
    x.body.append(data, n);
    x.job.received.store(x.body.size(), std::memory_order_relaxed);
    return n;
  }

  // Serves only as a clock, since on_body keeps the counters. curl also calls it while no data
  // arrives, so a stalled server is noticed; a nonzero return aborts the transfer.
  static int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& x = *static_cast<Exchange*>(user);
    const auto now = Clock::now();
    // Counted from the start of the whole exchange, so redirects share this limit instead of each
    // getting a new one.
    if (!x.head_done && now - x.started > std::chrono::milliseconds(head_limit_ms.load())) x.timed_out = true;
    if (x.head_done && now - x.body_from > std::chrono::milliseconds(body_limit_ms.load())) x.timed_out = true;
    return x.timed_out ? 1 : 0;
  }
};

struct Curl {
  // Uses lib(), so curl::library() must be tested before a Curl is made.
  CURL* h = lib().easy_init();
  ~Curl() {
    if (h) lib().easy_cleanup(h);
  }
};

}  // namespace

std::string download_folder_name(std::string_view key) {
  std::string name = map_characters(key);
  // A name of dots alone could mean this folder or its parent, so ".." becomes "__". An empty key
  // becomes "_".
  if (name.find_first_not_of('.') == std::string::npos) name.assign(std::max<std::size_t>(name.size(), 1), '_');
  return name;
}

// Takes the last path segment without its query: "dl/My App.zip?v=2" gives "My_App.zip". Dots at
// both ends are dropped, and a name with nothing else left becomes "setup.zip".
std::string archive_file_name(std::string_view url) {
  if (const auto slash = url.rfind('/'); slash != std::string_view::npos) url.remove_prefix(slash + 1);
  url = url.substr(0, url.find('?'));
  std::string name = map_characters(url);
  const auto first = name.find_first_not_of('.');
  if (first == std::string::npos) return "setup.zip";
  name = name.substr(first, name.find_last_not_of('.') - first + 1);
  return name;
}

std::optional<std::uint64_t> parse_content_length(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  // One plus sign is accepted: "+12" gives 12, "++12" gives nothing.
  if (!value.empty() && value.front() == '+') value.remove_prefix(1);
  if (value.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so n cannot wrap. With n at 1844674407370955161, a digit 5 still
    // fits and gives UINT64_MAX, while a 6 is refused.
    if (n > (UINT64_MAX - digit) / 10) return std::nullopt;
    n = n * 10 + digit;
  }
  return n;
}

DownloadOutcome download_installer(std::string_view key, const apps::Installer& installer, DownloadJob& job) {
  const auto cache = media::cache_dir();
  if (!cache) return std::string("No cache folder to download into.");
  const fs::path folder = *cache / "downloads" / "apps" / download_folder_name(key);
  const fs::path archive = folder / archive_file_name(installer.url);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return "Can't create the download folder " + path_text(folder) + ": " + ec.message();
  const std::string expected = lower_ascii(installer.sha256);
  // Has to come before the first sha256_hex, which the check of a present archive already needs.
  if (auto missing = setup::digest_library_missing()) return *missing;

  // An archive already proven needs no second download.
  if (auto present = read_whole(archive); present && sha256_hex(*present) == expected) {
    // Shows the job as complete. If the record gave no size, both counters stay 0.
    job.received.store(job.total.load(std::memory_order_relaxed), std::memory_order_relaxed);
    return archive;
  }

  if (!curl::library()) return curl::missing_library_text();
  Curl curl;
  if (!curl.h) return "Can't reach " + api::site_host() + ". Check your connection and try again.";
  Exchange x(job);
  lib().easy_setopt(curl.h, CURLOPT_URL, installer.url.c_str());
  lib().easy_setopt(curl.h, CURLOPT_HTTPGET, 1L);
  lib().easy_setopt(curl.h, CURLOPT_USERAGENT, api::user_agent);
  lib().easy_setopt(curl.h, CURLOPT_PROTOCOLS_STR, "http,https");
  lib().easy_setopt(curl.h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib().easy_setopt(curl.h, CURLOPT_FOLLOWLOCATION, 1L);
  lib().easy_setopt(curl.h, CURLOPT_MAXREDIRS, 10L);
  lib().easy_setopt(curl.h, CURLOPT_SSL_VERIFYPEER, 1L);
  lib().easy_setopt(curl.h, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps curl from using signals for its time-outs, which do not suit a program with several
  // threads.
  lib().easy_setopt(curl.h, CURLOPT_NOSIGNAL, 1L);
  lib().easy_setopt(curl.h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect_limit_ms.load()));
  lib().easy_setopt(curl.h, CURLOPT_BUFFERSIZE, static_cast<long>(piece));
  lib().easy_setopt(curl.h, CURLOPT_HEADERFUNCTION, &Exchange::on_header);
  lib().easy_setopt(curl.h, CURLOPT_HEADERDATA, &x);
  lib().easy_setopt(curl.h, CURLOPT_WRITEFUNCTION, &Exchange::on_body);
  lib().easy_setopt(curl.h, CURLOPT_WRITEDATA, &x);
  lib().easy_setopt(curl.h, CURLOPT_XFERINFOFUNCTION, &Exchange::on_progress);
  lib().easy_setopt(curl.h, CURLOPT_XFERINFODATA, &x);
  // curl leaves progress calls off by default; without this line on_progress would not run and
  // neither of its time limits would apply.
  lib().easy_setopt(curl.h, CURLOPT_NOPROGRESS, 0L);
  const CURLcode rc = lib().easy_perform(curl.h);

  // curl counts a 404 as a success unless told otherwise, so the status is tested here. It comes
  // first so that an error answer is named even when its body was cut off.
  if (x.status >= 400 && x.status <= 599)
    return "The installer isn't available on " + api::site_host() + " (HTTP " + std::to_string(x.status) +
           "). Try again later.";
  // A time-out before the headers end lands here; one during the body is reported below as an
  // interruption.
  if (!x.head_done) return "Can't reach " + api::site_host() + ". Check your connection and try again.";
  if (rc != CURLE_OK || x.too_large) return std::string("The download was interrupted. Try again.");
  // Needed for an empty body, where on_body may never have set the total.
  x.check_total();

  if (sha256_hex(x.body) != expected)
    return std::string(
        "The downloaded installer doesn't match the one published. Try again; if it happens again, contact us.");

  // Written beside the archive under another name and then moved over it, so a failed save leaves
  // no half-written file under the final name.
  const fs::path part = folder / (archive.filename().string() + ".part");
  if (auto error = platform::write_file_synced(part, x.body)) return "Can't save the installer: " + *error;
  if (auto error = platform::replace_file(part, archive)) return "Can't save the installer: " + *error;
  // Only the new archive stays: older archives and parts of failed saves go.
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    // The .part file has been moved by now, so everything else in the folder can go. A failed
    // removal is ignored because the new archive is already in place.
    if (it->path() == archive) continue;
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
  }
  return archive;
}

// The thread holds its own copies of key and installer and a share of the job, so the caller may
// drop its pointer at any time. The total is set before installer is moved into the thread. If no
// thread starts, the result is set without the lock, as nobody else has the job yet.
std::shared_ptr<DownloadJob> spawn_download(std::string key, apps::Installer installer) {
  auto job = std::make_shared<DownloadJob>();
  job->total.store(installer.size.value_or(0), std::memory_order_relaxed);
  auto refused = platform::start_detached_thread([job, key = std::move(key), installer = std::move(installer)] {
    DownloadOutcome outcome = download_installer(key, installer, *job);
    // Locked only to store the result, so readers of the job never wait for the download itself.
    std::lock_guard lock(job->mutex);
    job->result = std::move(outcome);
  });
  // The page shows this like any other failed download.
  if (refused) job->result = DownloadOutcome(std::string(spawn_failure));
  return job;
}

}  // namespace setup
