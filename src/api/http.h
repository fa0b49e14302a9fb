#pragma once
// A small blocking HTTP client over libcurl: one easy handle per exchange,
// TLS certificate and host verification always on, gzip accepted, a limit on
// the time of the whole exchange and on the size of the answer.
//
// A Pool lets several threads share connections, DNS answers and TLS sessions
// (one "client" for a batch of downloads); each exchange still has its own
// handle, so any thread may run one at any time.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace http {

struct Header {
  std::string name;
  std::string value;
};

struct Request {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;
  std::vector<Header> headers;  // sent in this order
  std::optional<std::string> body;
  std::chrono::milliseconds timeout{10000};
  std::size_t max_body = 32u << 20;
  bool follow_redirects = true;
};

enum class Failure {
  None,
  Network,   // no connection, name not found, time-out, TLS refused, answer cut off
  TooLarge,  // the answer passed max_body
};

struct Response {
  Failure failure = Failure::None;
  std::string description;  // one line, set on failure
  std::uint16_t status = 0;
  std::vector<Header> headers;  // of the final answer, in received order
  std::string body;
  std::string redirect_url;  // Location resolved, when redirects are not followed

  bool ok() const { return failure == Failure::None; }
  // First header of that name (case-insensitive).
  std::optional<std::string> header(std::string_view name) const;
};

class Pool {
 public:
  Pool();
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  struct Impl;
  Impl* impl() const { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
};

// Runs one exchange; error statuses are ordinary answers here.
Response perform(const Request& request, const Pool* pool = nullptr);

// Verify servers against this PEM file instead of the system's certificates
// (tests and local services); none restores the system's.
void set_ca_file(std::optional<std::filesystem::path> file);

// "scheme://host[:port]" of an absolute URL, lower-cased scheme and host;
// empty when it has none.
std::string origin_of(std::string_view url);

}  // namespace http
