/*
 * Performs blocking HTTP exchanges through the libcurl table. A request is turned into options on
 * a fresh handle; callbacks collect headers and body into the response during the transfer, and
 * the result code then becomes a status or a failure with a description. An optional pool lets
 * exchanges share DNS entries, TLS sessions and connections under its own locks. The CA file is
 * the one setting shared by all exchanges, guarded by a mutex.
 */
#include "api/http.h"

#include <array>
#include <cctype>
#include <mutex>

#include "api/curl_library.h"

namespace http {

namespace {

// Only called once an exchange has its handle, so the library is open.
const curl::Library& lib() { return *curl::library(); }

std::mutex ca_mutex;
std::optional<std::filesystem::path> ca_file;

// Header names are compared without regard to ASCII case; the cast is needed because tolower is
// undefined for negative char values.
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// What on_body needs during a transfer. It points at the response and lives on perform's stack,
// which is enough because easy_perform blocks.
struct Sink {
  Response* response;
  std::size_t max_body;
  bool too_large = false;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  // Counted before appending, so the body stays within max_body even when the answer didn't
  // declare its length. With a limit of 100 and 90 bytes held, a piece of 10 fits and one of 11
  // stops the transfer.
  if (sink->response->body.size() + n > sink->max_body) {
    sink->too_large = true;
    return 0;  // makes curl stop with a write error
  }
  sink->response->body.append(data, n);
  return n;
}

// Called by curl with one header line at a time. It returns the full count even for lines it
// skips, because any other count would abort the transfer.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* response = static_cast<Response*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    // A new answer begins (after a redirect or an interim answer).
    response->headers.clear();
    return n;
  }
  auto colon = line.find(':');
  // The blank line that ends the headers has no colon and is passed over.
  if (colon == std::string_view::npos) return n;
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  response->headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
  return n;
}

}  // namespace

// One mutex for each kind of shared data, indexed by curl's lock number, so work on DNS entries
// doesn't block work on TLS sessions.
struct Pool::Impl {
  CURLSH* share = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
};

// curl keeps the Impl's address as user data for the lock callbacks, so the Impl must stay where
// it is while the share lives. The plus signs turn the lambdas into plain function pointers, which
// a variadic call needs.
Pool::Pool() : impl_(std::make_unique<Impl>()) {
  // Without the library there are no exchanges to share anything between.
  if (!curl::library()) return;
  impl_->share = lib().share_init();
  lib().share_setopt(
      impl_->share, CURLSHOPT_LOCKFUNC,
      +[](CURL*, curl_lock_data data, curl_lock_access, void* user) { static_cast<Impl*>(user)->locks[data].lock(); });
  lib().share_setopt(
      impl_->share, CURLSHOPT_UNLOCKFUNC,
      +[](CURL*, curl_lock_data data, void* user) { static_cast<Impl*>(user)->locks[data].unlock(); });
  lib().share_setopt(impl_->share, CURLSHOPT_USERDATA, impl_.get());
  lib().share_setopt(impl_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  lib().share_setopt(impl_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  lib().share_setopt(impl_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
}

// The share goes first, while the locks its callbacks use still exist. curl refuses to free a
// share that a handle still uses, so the pool must outlive its exchanges.
Pool::~Pool() {
  if (impl_->share) lib().share_cleanup(impl_->share);
}

// The first match wins when a header is repeated. After followed redirects only the last answer's
// headers are left, as on_header clears the earlier ones.
std::optional<std::string> Response::header(std::string_view name) const {
  for (const auto& h : headers)
    if (iequals(h.name, name)) return h.value;
  return std::nullopt;
}

void set_ca_file(std::optional<std::filesystem::path> file) {
  std::lock_guard lock(ca_mutex);
  ca_file = std::move(file);
}

std::string origin_of(std::string_view url) {
  auto sep = url.find("://");
  if (sep == std::string_view::npos) return {};
  auto end = url.find_first_of("/?#", sep + 3);
  std::string out(url.substr(0, end));
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Failures come back in the response, not as exceptions of its own. An HTTP error status isn't a
// failure here: the transfer succeeded, and the caller judges the status.
Response perform(const Request& request, const Pool* pool) {
  Response response;
  if (!curl::library()) {
    response.failure = Failure::Network;
    response.description = curl::missing_library_text();
    return response;
  }
  CURL* curl = lib().easy_init();
  if (!curl) {
    response.failure = Failure::Network;
    response.description = "The HTTP client could not be set up.";
    return response;
  }
  // curl keeps only the pointers to this buffer and to the header list, so both must last until
  // the transfer is over. It copies string options such as the URL.
  char error[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  for (const auto& h : request.headers) headers = lib().slist_append(headers, (h.name + ": " + h.value).c_str());
  // No "Expect: 100-continue" round trip for larger bodies.
  headers = lib().slist_append(headers, "Expect:");

  lib().easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  lib().easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  lib().easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  // Keeps curl from using signals for time-outs, which would be unsound with exchanges on several
  // threads. The L suffixes matter in these calls: the function is variadic and reads a long.
  lib().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib().easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  lib().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib().easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib().easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.follow_redirects ? 1L : 0L);
  lib().easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  lib().easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  lib().easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  lib().easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Refuses an answer whose declared length is over the limit; on_body counts the bytes that
  // arrive.
  lib().easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.max_body));
  {
    // Held only while the path is copied into the handle, so a later change affects later
    // exchanges and not this one.
    std::lock_guard lock(ca_mutex);
    if (ca_file) lib().easy_setopt(curl, CURLOPT_CAINFO, ca_file->string().c_str());
  }
  if (pool && pool->impl()->share) lib().easy_setopt(curl, CURLOPT_SHARE, pool->impl()->share);
  if (request.method == "POST") {
    const std::string& body = request.body ? *request.body : std::string();
    lib().easy_setopt(curl, CURLOPT_POST, 1L);
    // The size must be set before the body is copied: curl then takes that many bytes instead of
    // stopping at the first zero byte. The copy is needed because `body` ends with this block,
    // before the transfer runs.
    lib().easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    lib().easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
  } else {
    lib().easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }
  Sink sink{&response, request.max_body};
  lib().easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  lib().easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  lib().easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
  lib().easy_setopt(curl, CURLOPT_HEADERDATA, &response);

  const CURLcode code = lib().easy_perform(curl);
  // Must be a long, as curl writes one through the pointer. It stays 0 when no answer arrived.
  long status = 0;
  lib().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<std::uint16_t>(status);
  // The string belongs to the handle, so it is copied before the cleanup. A caller that turned
  // following off finds the next address here.
  if (char* location = nullptr; lib().easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
    response.redirect_url = location;
  // Tested before the general failure, because a transfer stopped by on_body ends with a plain
  // write error. Both failure branches drop the partial body so it can't pass for a whole one.
  if (sink.too_large || code == CURLE_FILESIZE_EXCEEDED) {
    response.failure = Failure::TooLarge;
    response.description = "The answer is larger than " + std::to_string(request.max_body) + " bytes.";
    response.body.clear();
  } else if (code != CURLE_OK) {
    response.failure = Failure::Network;
    // The buffer holds the more exact text but may be empty; the fixed text for the code stands in
    // then.
    response.description = error[0] ? std::string(error) : std::string(lib().easy_strerror(code));
    while (!response.description.empty() &&
           (response.description.back() == '\n' || response.description.back() == '\r'))
      response.description.pop_back();
    response.body.clear();
  }
  // Freed only now, after the transfer and the last reads from the handle.
  lib().slist_free_all(headers);
  lib().easy_cleanup(curl);
  return response;
}

}  // namespace http
