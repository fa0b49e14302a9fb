#pragma once
// A small HTTP/1.1 server for tests and local runs, listening on 127.0.0.1 on a
// port the system picks. It runs in-process on threads of its own: one accepts,
// one serves each connection (keep-alive, one request at a time).
//
// Routing: handlers are chosen by method and path ("/api/v1/me"), exact paths
// first, then the longest matching prefix. Method "*" matches any method.
//
// Files: serve_file() answers GET and HEAD of a path with the stored bytes and
// knows the conditional and partial forms a download client needs:
//   - ETag on every answer; If-None-Match equal to it gives 304 without a body;
//   - Range "bytes=a-b", "bytes=a-" and "bytes=-n" (one range) gives 206 with
//     Content-Range; a range that starts at or after the end gives 416 with
//     "Content-Range: bytes */size"; a malformed Range is ignored (200);
//   - If-Range with another ETag makes the answer the whole file (200).
//
// Faults: fault(path, Fault) changes how the next answers of a path ("*": of
// every path) travel: stalls before the head or inside the body, a connection
// cut after N body bytes, a false Content-Length, a replaced status or body,
// Range ignored. Faults can be limited to a number of requests.
//
// Recording: every request is kept (method, target, headers in received order,
// body) for assertions; requests() returns a copy.
//
// TLS: give the constructor a TlsIdentity (make_self_signed_identity() makes
// one for 127.0.0.1 and localhost); the server then speaks HTTPS only.
//
// The destructor stops the server: it wakes every stall, closes every
// connection and joins all threads.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace local_service {

struct Header {
  std::string name;
  std::string value;
};

struct Request {
  std::string method;
  std::string target;  // as received: path and query
  std::string path;    // before "?"
  std::string query;   // after "?", empty without one
  std::vector<Header> headers;
  std::string body;

  // First header of that name (case-insensitive).
  std::optional<std::string> header(std::string_view name) const;
  // Value of one query parameter (not decoded).
  std::optional<std::string> param(std::string_view name) const;
};

struct Response {
  int status = 200;
  std::vector<Header> headers;  // Content-Length and Connection are added when sent
  std::string body;

  static Response json(std::string body, int status = 200);
  static Response text(std::string body, int status = 200);
  Response& with(std::string name, std::string value);
};

using Handler = std::function<Response(const Request&)>;

struct Fault {
  // Wait before anything of the answer is sent.
  std::chrono::milliseconds stall_before{0};
  // After this many body bytes, wait `stall` before sending the rest.
  std::optional<std::size_t> stall_after_bytes{};
  std::chrono::milliseconds stall{0};
  // Close the connection after this many body bytes (0: right after the head).
  std::optional<std::size_t> cut_after_bytes{};
  // Announce this Content-Length instead of the true one; the connection is
  // closed after the answer, so a longer announcement gives a short body.
  std::optional<std::uint64_t> content_length{};
  // Replace the handler's status and body.
  std::optional<int> status{};
  std::optional<std::string> body{};
  // Answer ranged GETs of served files with the whole file and 200.
  bool ignore_range = false;
  // Apply to this many more requests only (none: to every request).
  std::optional<int> times{};
};

struct TlsIdentity {
  std::string certificate_pem;
  std::string private_key_pem;
};

// A fresh key and a self-signed certificate for 127.0.0.1 and localhost,
// valid for one day.
TlsIdentity make_self_signed_identity();

class Server {
 public:
  explicit Server(std::optional<TlsIdentity> tls = std::nullopt);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:PORT" (https with TLS).
  std::string origin() const;
  // origin() followed by the path, which starts with "/".
  std::string url(std::string_view path) const;

  void handle(std::string method, std::string path, Handler handler);
  void handle_prefix(std::string method, std::string prefix, Handler handler);
  void serve_file(std::string path, std::string bytes, std::string etag = {},
                  std::string content_type = "application/octet-stream");
  void remove_file(const std::string& path);

  void fault(std::string path, Fault fault);
  void clear_faults();

  std::vector<Request> requests() const;
  std::vector<Request> requests_to(std::string_view path) const;
  void clear_requests();
  // Connections accepted so far (TLS handshakes that failed included).
  std::size_t connections() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  std::uint16_t port_ = 0;
  bool tls_ = false;
};

}  // namespace local_service
