#pragma once
// The maker's web service in miniature, on a local Server: every route under
// "/api/v1/" the application calls, backed by state a test can set and read.
//
//   GET  catalog, apps, news, articles, jigsaws, articles/{slug}
//        set_feed(); ETag "\"<hash of body>\"" and 304 on If-None-Match
//   GET  contact                 set_contact_form()
//   POST contact                 200 {"ok":true}; 422 with `fields` when the name
//                                is blank or the message shorter than 10 bytes
//   POST auth/start              {request_id, expires_in, interval} (set_sign_in)
//   POST auth/poll               {"status":"pending"} until the request has been
//                                polled `approve_after` times, then
//                                {"status":"approved","token":...}; 404 for an
//                                unknown request id
//   POST auth/logout             the token stops working
//   GET  me                      the account (set_me), 401 without a valid token
//   POST me/notices, me/emails/add, me/emails/verify (code "123456"),
//        me/find-purchases, me/devices/disconnect, me/devices/disconnect-others
//   POST downloads/{product}/{build}   a Link to an archive served with Range
//                                      (add_download), 403 when not owned
//   GET  any media path          set_media(), served as a file (ETag, Range)
//   GET  /version/apps.json      set_update_manifest(): the self-update manifest,
//                                at the site's root, outside "/api/v1/"
//   GET  any installer archive   add_installer(), served as a file (ETag, Range)
//
// Tokens: valid_token() is accepted from the start; each approved sign-in
// issues a new one. The Server underneath keeps its fault and recording hooks.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server.h"

namespace local_service {

struct SignInSettings {
  std::uint64_t expires_in = 900;
  std::uint64_t interval = 2;
  int approve_after = 1;  // polls answered "pending" before the approval
};

class Service {
 public:
  explicit Service(std::optional<TlsIdentity> tls = std::nullopt);
  ~Service();

  Server& server() { return server_; }
  // origin + "/api/v1/"
  std::string base_url() const;
  // origin + "/" + path (path without a leading "/")
  std::string media_url(std::string_view path) const;

  // A feed or article body: name "catalog", "news", "articles/my-post", ...
  void set_feed(const std::string& name, std::string body);
  void set_media(const std::string& path, std::string bytes);
  // The self-update manifest, as JSON text.
  void set_update_manifest(std::string body);
  // A companion app's installer archive at origin + "/" + path; its address.
  std::string add_installer(const std::string& path, std::string bytes);
  void set_contact_form(std::string json);
  void set_sign_in(SignInSettings settings);
  // The account answered by GET me, as JSON text of an object.
  void set_me(const std::string& json);
  std::string me() const;
  // An archive for downloads/{product}/{build}, served at /files/{filename}.
  void add_download(const std::string& product, const std::string& build, const std::string& version,
                    const std::string& filename, std::string bytes);

  std::string valid_token() const;
  std::vector<std::string> issued_tokens() const;
  // Bodies of the contact messages accepted so far.
  std::vector<std::string> contact_messages() const;

  struct State;

 private:
  // The state outlives the server, whose threads run the handlers.
  std::unique_ptr<State> state_;
  Server server_;
};

// The ETag the service gives a body.
std::string etag_of(std::string_view body);

}  // namespace local_service
