/*
 * Runs a small HTTP/1.1 server on a loopback port, optionally over TLS, with answers and failures
 * set by the test. One thread accepts connections and starts a worker for each; the worker reads a
 * request, logs it, takes a matching fault, gets the answer from a route or stored file, and
 * writes it with the fault applied. Routes, files, faults and the log are shared between the test
 * and the workers under one mutex. Destruction wakes blocked threads and joins them.
 */
#include "server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <list>
#include <mutex>
#include <set>
#include <stdexcept>

namespace local_service {

namespace {

// The casts matter: std::tolower is undefined for negative char values.
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// An unlisted code still gets a phrase, so the status line keeps its usual shape.
const char* reason(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 206:
      return "Partial Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 410:
      return "Gone";
    case 416:
      return "Range Not Satisfiable";
    case 422:
      return "Unprocessable Entity";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

// Lets unique_ptr release the context through OpenSSL's own function.
struct SslCtxDeleter {
  void operator()(SSL_CTX* c) const { SSL_CTX_free(c); }
};

// One accepted connection: plain socket or TLS over it.
class Stream {
 public:
  // Takes ownership of ssl, which may be null for a plain socket, but not of fd: the caller closes
  // that after the Stream is gone.
  Stream(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}
  ~Stream() {
    if (ssl_) SSL_free(ssl_);
  }
  // Bytes read (>0), or 0 at the end / on failure.
  std::size_t read(char* buf, std::size_t n) {
    if (ssl_) {
      int r = SSL_read(ssl_, buf, static_cast<int>(n));
      return r > 0 ? static_cast<std::size_t>(r) : 0;
    }
    for (;;) {
      ssize_t r = ::recv(fd_, buf, n, 0);
      // A signal can interrupt the call without the connection having ended, so it is tried again.
      if (r < 0 && errno == EINTR) continue;
      return r > 0 ? static_cast<std::size_t>(r) : 0;
    }
  }
  // One call may take just part of the data, so the loop goes on with the remainder. False means
  // the peer can no longer be written to, possibly after some bytes have gone out.
  bool write(std::string_view data) {
    while (!data.empty()) {
      if (ssl_) {
        int r = SSL_write(ssl_, data.data(), static_cast<int>(data.size()));
        if (r <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(r));
      } else {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
        ssize_t r = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(r));
      }
    }
    return true;
  }

 private:
  int fd_;
  SSL* ssl_;
};

// An empty etag means that no ETag header is sent and that If-None-Match is not considered.
struct StoredFile {
  std::string bytes;
  std::string etag;
  std::string content_type;
};

// The method "*" matches any method. With prefix set, path matches every request path that begins
// with it.
struct Route {
  std::string method;
  std::string path;
  bool prefix = false;
  Handler handler;
};

struct ByteRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;  // inclusive
};

// One "bytes=" range against a file of `size` bytes: a range, "unsatisfiable"
// (nullopt with *unsatisfiable set) or ignored (nullopt).
std::optional<ByteRange> parse_range(std::string_view value, std::uint64_t size, bool* unsatisfiable) {
  *unsatisfiable = false;
  value = trim(value);
  if (value.substr(0, 6) != "bytes=") return std::nullopt;
  value.remove_prefix(6);
  // A list of several ranges is ignored, and the caller then sends the whole file.
  if (value.find(',') != std::string_view::npos) return std::nullopt;
  auto dash = value.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  auto number = [](std::string_view s, std::uint64_t* out) {
    // Nineteen digits fit in 64 bits whatever they are, so the sum below cannot overflow.
    if (s.empty() || s.size() > 19) return false;
    std::uint64_t v = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    *out = v;
    return true;
  };
  std::string_view a = trim(value.substr(0, dash)), b = trim(value.substr(dash + 1));
  ByteRange r;
  // No first number means the last n bytes: "bytes=-4" on 10 bytes gives 6 to 9, and an n of 10 or
  // more gives the whole file from 0.
  if (a.empty()) {
    std::uint64_t n = 0;
    if (!number(b, &n)) return std::nullopt;
    if (n == 0 || size == 0) {
      *unsatisfiable = true;
      return std::nullopt;
    }
    r.first = n >= size ? 0 : size - n;
    r.last = size - 1;
    return r;
  }
  if (!number(a, &r.first)) return std::nullopt;
  if (b.empty()) {
    // An open end runs to the last byte: "bytes=4-" on 10 bytes gives 4 to 9. For an empty file
    // the 0 is a placeholder, as the check below refuses any first byte.
    r.last = size ? size - 1 : 0;
  } else {
    // A reversed range such as "5-2" is ignored, not reported as unsatisfiable.
    if (!number(b, &r.last) || r.last < r.first) return std::nullopt;
    // An end past the file is cut back: "4-99" on 10 bytes becomes 4 to 9.
    if (size && r.last >= size) r.last = size - 1;
  }
  // Comes after the clamp, so "12-20" on 10 bytes is unsatisfiable and not taken for a reversed
  // range.
  if (r.first >= size) {
    *unsatisfiable = true;
    return std::nullopt;
  }
  return r;
}

}  // namespace

// Names compare without regard to case, and the first of several equal headers is returned.
std::optional<std::string> Request::header(std::string_view name) const {
  for (const auto& h : headers)
    if (iequals(h.name, name)) return h.value;
  return std::nullopt;
}

// Returns the first match, with the value as it was sent and no percent-decoding. A key without
// "=" gives an empty string, which differs from nullopt for a missing key: in "a=1&b", "b" gives
// "".
std::optional<std::string> Request::param(std::string_view name) const {
  std::string_view q = query;
  while (!q.empty()) {
    auto amp = q.find('&');
    std::string_view piece = q.substr(0, amp);
    auto eq = piece.find('=');
    if (piece.substr(0, eq) == name) return std::string(eq == std::string_view::npos ? "" : piece.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    q.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

Response Response::json(std::string body, int status) {
  Response r;
  r.status = status;
  r.body = std::move(body);
  r.headers.push_back({"Content-Type", "application/json"});
  return r;
}

Response Response::text(std::string body, int status) {
  Response r;
  r.status = status;
  r.body = std::move(body);
  r.headers.push_back({"Content-Type", "text/plain; charset=utf-8"});
  return r;
}

// Adds a header without replacing one of the same name, and returns the response itself so that
// calls can be chained.
Response& Response::with(std::string name, std::string value) {
  headers.push_back({std::move(name), std::move(value)});
  return *this;
}

// The mutex guards the members declared after it that workers, the acceptor and the test share.
// The listening socket and the TLS context need no lock, as they are set up before the acceptor
// starts.
struct Server::Impl {
  int listen_fd = -1;
  std::unique_ptr<SSL_CTX, SslCtxDeleter> ssl_ctx;
  std::thread acceptor;

  mutable std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::vector<Route> routes;
  std::map<std::string, StoredFile> files;
  std::map<std::string, Fault> faults;
  std::vector<Request> log;
  std::set<int> open_fds;
  // Finished threads stay in this list until the server is destroyed, which joins them.
  std::list<std::thread> workers;
  std::size_t accepted = 0;

  // Sleeps unless the server stops first; false when it stopped.
  bool sleep_for(std::chrono::milliseconds d) {
    std::unique_lock lock(mutex);
    // wait_for returns the predicate's value, so a true result means stopping and is inverted
    // here.
    return !wake.wait_for(lock, d, [&] { return stopping; });
  }

  // A fault for the exact path is preferred to the "*" one. Each call uses up one of its times:
  // with times 2 the second call still gets the fault and removes it. Without times it stays until
  // it is replaced or cleared.
  std::optional<Fault> take_fault(const std::string& path) {
    std::lock_guard lock(mutex);
    for (const std::string& key : {path, std::string("*")}) {
      auto it = faults.find(key);
      if (it == faults.end()) continue;
      // Copied first, because the entry may be erased just below.
      Fault f = it->second;
      if (it->second.times) {
        if (--*it->second.times <= 0) faults.erase(it);
      }
      return f;
    }
    return std::nullopt;
  }

  // Exact routes win over served files, which win over prefix routes.
  Response dispatch(const Request& req, const Fault* fault) {
    Handler handler;
    std::optional<StoredFile> file;
    {
      std::lock_guard lock(mutex);
      const Route* best = nullptr;
      // The loop does not stop at a match, so of a "*" and a "GET" route for one path the one
      // later in the list wins.
      for (const auto& r : routes)
        if (!r.prefix && r.path == req.path && (r.method == "*" || r.method == req.method)) best = &r;
      auto fit = files.find(req.path);
      // Stored files answer GET and HEAD; another method on the same path goes on to the prefix
      // routes.
      if (!best && fit != files.end() && (req.method == "GET" || req.method == "HEAD")) {
        file = fit->second;
      } else if (!best) {
        for (const auto& r : routes) {
          if (!r.prefix || (r.method != "*" && r.method != req.method)) continue;
          // The longest prefix wins, so "/a/b/" beats "/a/" for "/a/b/c". On equal length the
          // earlier route stays.
          if (req.path.compare(0, r.path.size(), r.path) == 0 && (!best || r.path.size() > best->path.size()))
            best = &r;
        }
      }
      // The handler is copied under the lock and called after it is released. It may thus call
      // back into the server, and a route replaced meanwhile does not pull it away.
      if (best) handler = best->handler;
    }
    if (file) return answer_file(req, *file, fault && fault->ignore_range);
    if (handler) return handler(req);
    return Response::json(R"({"message":"Not found."})", 404);
  }

  // The conditions are checked in order: a matching If-None-Match answers 304 before any range is
  // looked at, then If-Range decides whether the Range header counts.
  static Response answer_file(const Request& req, const StoredFile& f, bool ignore_range) {
    Response r;
    r.headers.push_back({"Content-Type", f.content_type});
    r.headers.push_back({"Accept-Ranges", "bytes"});
    if (!f.etag.empty()) r.headers.push_back({"ETag", f.etag});
    if (auto inm = req.header("If-None-Match"); inm && !f.etag.empty() && trim(*inm) == f.etag) {
      r.status = 304;
      return r;
    }
    const std::uint64_t size = f.bytes.size();
    auto range_header = req.header("Range");
    // The client's partial copy belongs to another version of the file, so the range is dropped
    // and the whole file goes out.
    if (auto if_range = req.header("If-Range"); if_range && trim(*if_range) != f.etag) range_header.reset();
    if (range_header && !ignore_range) {
      bool unsatisfiable = false;
      auto range = parse_range(*range_header, size, &unsatisfiable);
      if (unsatisfiable) {
        r.status = 416;
        r.headers.push_back({"Content-Range", "bytes */" + std::to_string(size)});
        return r;
      }
      if (range) {
        r.status = 206;
        r.headers.push_back({"Content-Range", "bytes " + std::to_string(range->first) + "-" +
                                                  std::to_string(range->last) + "/" + std::to_string(size)});
        // Both ends are inclusive, hence the + 1: range 2 to 4 takes 3 bytes from offset 2.
        r.body = f.bytes.substr(range->first, range->last - range->first + 1);
        return r;
      }
    }
    r.body = f.bytes;
    return r;
  }

  // Body of a worker thread. The TLS handshake happens here and not in the accept loop, so that a
  // slow client does not hold up the others.
  void serve(int fd) {
    SSL* ssl = nullptr;
    if (ssl_ctx) {
      ssl = SSL_new(ssl_ctx.get());
      SSL_set_fd(ssl, fd);
      if (SSL_accept(ssl) <= 0) {
        SSL_free(ssl);
        close_fd(fd);
        return;
      }
    }
    {
      // The inner scope ends the Stream, and with it the SSL object, before the descriptor is
      // closed.
      Stream stream(fd, ssl);
      // Lives as long as the connection, since a read may bring in the start of the next request.
      std::string buffer;
      while (serve_one(stream, buffer)) {
      }
      if (ssl) SSL_shutdown(ssl);
    }
    close_fd(fd);
  }

  void close_fd(int fd) {
    {
      // The number leaves the set before it is closed. The system may reuse a closed number at
      // once, and the destructor would then shut down a foreign socket.
      std::lock_guard lock(mutex);
      open_fds.erase(fd);
    }
    ::close(fd);
  }

  // Reads and answers one request; false when the connection ends.
  bool serve_one(Stream& stream, std::string& buffer) {
    char chunk[16384];
    std::size_t head_end;
    while ((head_end = buffer.find("\r\n\r\n")) == std::string::npos) {
      // Bounds the memory a head without an end can take.
      if (buffer.size() > 256 * 1024) return false;
      std::size_t n = stream.read(chunk, sizeof chunk);
      if (n == 0) return false;
      buffer.append(chunk, n);
    }
    Request req;
    std::string_view head(buffer.data(), head_end);
    auto line_end = head.find("\r\n");
    std::string_view line = head.substr(0, line_end);
    // The target lies between the first and the last space; a line with fewer than two spaces ends
    // the connection.
    auto sp1 = line.find(' '), sp2 = line.rfind(' ');
    if (sp1 == std::string_view::npos || sp2 == sp1) return false;
    req.method = std::string(line.substr(0, sp1));
    req.target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
    std::string version(line.substr(sp2 + 1));
    auto q = req.target.find('?');
    req.path = req.target.substr(0, q);
    if (q != std::string::npos) req.query = req.target.substr(q + 1);
    std::string_view rest = line_end == std::string_view::npos ? std::string_view{} : head.substr(line_end + 2);
    while (!rest.empty()) {
      auto e = rest.find("\r\n");
      std::string_view h = rest.substr(0, e);
      auto colon = h.find(':');
      if (colon != std::string_view::npos)
        req.headers.push_back({std::string(h.substr(0, colon)), std::string(trim(h.substr(colon + 1)))});
      if (e == std::string_view::npos) break;
      rest.remove_prefix(e + 2);
    }
    // The views head, line and rest point into the buffer and must not be used after this; the
    // request holds its own copies.
    buffer.erase(0, head_end + 4);
    std::size_t length = 0;
    if (auto cl = req.header("Content-Length")) length = std::strtoull(cl->c_str(), nullptr, 10);
    // The interim answer is sent just when part of the body is still to come, as a client that
    // sends Expect may be waiting for it.
    if (auto expect = req.header("Expect"); expect && iequals(*expect, "100-continue") && buffer.size() < length)
      stream.write("HTTP/1.1 100 Continue\r\n\r\n");
    while (buffer.size() < length) {
      std::size_t n = stream.read(chunk, sizeof chunk);
      if (n == 0) return false;
      buffer.append(chunk, n);
    }
    req.body = buffer.substr(0, length);
    buffer.erase(0, length);
    {
      std::lock_guard lock(mutex);
      // Logged before the answer is made, so a test that has its response also finds the request
      // in the log.
      log.push_back(req);
    }

    std::optional<Fault> fault = take_fault(req.path);
    // The handler runs even when a fault then replaces the status or body, and the headers it set
    // are kept.
    Response res = dispatch(req, fault ? &*fault : nullptr);
    if (fault && fault->status) res.status = *fault->status;
    if (fault && fault->body) res.body = *fault->body;

    bool keep_alive = version == "HTTP/1.1";
    if (auto c = req.header("Connection"); c && iequals(*c, "close")) keep_alive = false;
    // With a false length or a cut body the client cannot tell where the next answer starts, so
    // the connection has to close.
    if (fault && (fault->content_length || fault->cut_after_bytes)) keep_alive = false;

    const bool head_only = req.method == "HEAD";
    const bool no_body = res.status == 304 || res.status == 204 || (res.status >= 100 && res.status < 200);
    std::string out = "HTTP/1.1 " + std::to_string(res.status) + " " + reason(res.status) + "\r\n";
    for (const auto& h : res.headers) out += h.name + ": " + h.value + "\r\n";
    if (!no_body) {
      // Measured after a fault may have replaced the body. For HEAD it announces the length
      // although no body follows.
      std::uint64_t announced = fault && fault->content_length ? *fault->content_length : res.body.size();
      out += "Content-Length: " + std::to_string(announced) + "\r\n";
    }
    out += keep_alive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";

    // The pause comes before the status line, so the client sees no byte of the answer meanwhile.
    // A server shutdown during it ends the connection.
    if (fault && fault->stall_before.count() > 0 && !sleep_for(fault->stall_before)) return false;
    if (!stream.write(out)) return false;
    if (head_only || no_body) return keep_alive;

    std::string_view body = res.body;
    std::size_t limit = body.size();
    if (fault && fault->cut_after_bytes) limit = std::min(limit, *fault->cut_after_bytes);
    std::size_t sent = 0;
    // With a body of 10 bytes, a cut at 6 and a stall at 4, the client gets 4 bytes, a pause, 2
    // more bytes and then the close. A stall point at or past the cut has no effect.
    if (fault && fault->stall_after_bytes && *fault->stall_after_bytes < limit) {
      std::size_t first = *fault->stall_after_bytes;
      if (!stream.write(body.substr(0, first))) return false;
      sent = first;
      if (!sleep_for(fault->stall)) return false;
    }
    if (!stream.write(body.substr(sent, limit - sent))) return false;
    // A shortened body ends the connection, which is how the client notices the missing bytes.
    return keep_alive && limit == body.size();
  }

  void accept_loop() {
    for (;;) {
      pollfd p{listen_fd, POLLIN, 0};
      // The timeout lets the loop look at the stop flag about ten times a second without needing a
      // connection to wake it.
      int r = ::poll(&p, 1, 100);
      {
        std::lock_guard lock(mutex);
        if (stopping) return;
      }
      if (r <= 0) continue;
      int fd = ::accept(listen_fd, nullptr, nullptr);
      if (fd < 0) continue;
      int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      std::lock_guard lock(mutex);
      // Checked again under the lock that also covers the insert below. Either the destructor
      // finds this descriptor in the set or this thread sees the flag, so no worker is left
      // blocked on a socket nobody shuts down.
      if (stopping) {
        ::close(fd);
        return;
      }
      // Counted before the TLS handshake, so a connection that fails it is included.
      ++accepted;
      open_fds.insert(fd);
      workers.emplace_back([this, fd] { serve(fd); });
    }
  }
};

Server::Server(std::optional<TlsIdentity> tls) : impl_(std::make_unique<Impl>()), tls_(tls.has_value()) {
  // TLS writes go through OpenSSL's socket calls, which do not pass
  // MSG_NOSIGNAL: a client that hangs up must not kill the process.
  static std::once_flag ignore_sigpipe;
  std::call_once(ignore_sigpipe, [] { std::signal(SIGPIPE, SIG_IGN); });
  if (tls) {
    impl_->ssl_ctx.reset(SSL_CTX_new(TLS_server_method()));
    if (!impl_->ssl_ctx) throw std::runtime_error("SSL_CTX_new failed");
    // The BIO reads straight from the string without copying, so tls has to outlive it.
    BIO* cb = BIO_new_mem_buf(tls->certificate_pem.data(), static_cast<int>(tls->certificate_pem.size()));
    X509* cert = PEM_read_bio_X509(cb, nullptr, nullptr, nullptr);
    BIO_free(cb);
    BIO* kb = BIO_new_mem_buf(tls->private_key_pem.data(), static_cast<int>(tls->private_key_pem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(kb, nullptr, nullptr, nullptr);
    BIO_free(kb);
    bool ok = cert && key && SSL_CTX_use_certificate(impl_->ssl_ctx.get(), cert) == 1 &&
              SSL_CTX_use_PrivateKey(impl_->ssl_ctx.get(), key) == 1;
    // The context holds its own references, so these are released on success and on failure alike;
    // both functions accept null.
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok) throw std::runtime_error("the TLS identity does not load");
  }
  impl_->listen_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (impl_->listen_fd < 0) throw std::runtime_error("socket failed");
  int one = 1;
  ::setsockopt(impl_->listen_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one, which getsockname reads back below. Servers in
  // parallel tests thus do not collide.
  addr.sin_port = 0;
  if (::bind(impl_->listen_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(impl_->listen_fd, 128) != 0) {
    ::close(impl_->listen_fd);
    throw std::runtime_error(std::string("bind/listen on 127.0.0.1 failed: ") + std::strerror(errno));
  }
  socklen_t len = sizeof addr;
  ::getsockname(impl_->listen_fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, when the socket and the TLS context are ready for use by the new thread.
  impl_->acceptor = std::thread([this] { impl_->accept_loop(); });
}

// The order matters: set the flag, wake what is blocked, join the acceptor, then join the workers.
// Joining sooner could wait for a client that never sends anything.
Server::~Server() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
    // Shutting down wakes a blocked read or write but keeps the number reserved; the worker itself
    // closes it.
    for (int fd : impl_->open_fds) ::shutdown(fd, SHUT_RDWR);
  }
  impl_->wake.notify_all();
  // After this join no new worker can be added, so the list taken below is complete.
  impl_->acceptor.join();
  ::close(impl_->listen_fd);
  std::list<std::thread> workers;
  {
    std::lock_guard lock(impl_->mutex);
    // The threads are moved out so that they can be joined without the lock, which each worker
    // still needs in order to close its descriptor.
    workers.swap(impl_->workers);
  }
  for (auto& t : workers) t.join();
}

std::string Server::origin() const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::string Server::url(std::string_view path) const { return origin() + std::string(path); }

namespace {
// A route with the same method, path and kind is replaced in place and keeps its position, which
// counts when several exact routes match. The caller holds the mutex.
void put_route(std::vector<Route>& routes, Route route) {
  for (auto& r : routes)
    if (r.method == route.method && r.path == route.path && r.prefix == route.prefix) {
      r = std::move(route);
      return;
    }
  routes.push_back(std::move(route));
}
}  // namespace

void Server::handle(std::string method, std::string path, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  put_route(impl_->routes, {std::move(method), std::move(path), false, std::move(handler)});
}

void Server::handle_prefix(std::string method, std::string prefix, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  put_route(impl_->routes, {std::move(method), std::move(prefix), true, std::move(handler)});
}

// Serving the same path again replaces the content, so a test can change a file between two
// requests.
void Server::serve_file(std::string path, std::string bytes, std::string etag, std::string content_type) {
  std::lock_guard lock(impl_->mutex);
  impl_->files[std::move(path)] = {std::move(bytes), std::move(etag), std::move(content_type)};
}

void Server::remove_file(const std::string& path) {
  std::lock_guard lock(impl_->mutex);
  impl_->files.erase(path);
}

// The path "*" covers requests whose own path has no fault. A second call for the same path
// replaces the first, including its remaining times.
void Server::fault(std::string path, Fault fault) {
  std::lock_guard lock(impl_->mutex);
  impl_->faults[std::move(path)] = std::move(fault);
}

void Server::clear_faults() {
  std::lock_guard lock(impl_->mutex);
  impl_->faults.clear();
}

// Returns a copy, as workers may add to the log while the test reads it.
std::vector<Request> Server::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->log;
}

// Compares the path without its query, so requests that differ just in parameters are all
// included.
std::vector<Request> Server::requests_to(std::string_view path) const {
  std::lock_guard lock(impl_->mutex);
  std::vector<Request> out;
  for (const auto& r : impl_->log)
    if (r.path == path) out.push_back(r);
  return out;
}

void Server::clear_requests() {
  std::lock_guard lock(impl_->mutex);
  impl_->log.clear();
}

// Counts connections, not requests: two requests over one kept-alive connection add 1.
std::size_t Server::connections() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->accepted;
}

}  // namespace local_service
