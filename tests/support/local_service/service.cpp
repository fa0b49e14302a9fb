/*
 * Plays the web service that a client signs in to, in-process, so that tests can script its
 * answers. Route handlers registered in the constructor run on the server's threads, while the
 * setters and getters run on the test's thread; both sides meet in one State behind one mutex.
 * Signing in goes from auth/start, which hands out a request id, through repeated auth/poll calls
 * to a token, which the account and download routes then require in the X-QM-Token header. Feeds,
 * media and installers bypass State and are handed to the server as files with a content tag.
 */
#include "service.h"

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

namespace local_service {

using nlohmann::json;

std::string etag_of(std::string_view body) {
  // FNV-1a: stable and cheap; the service only needs a change detector.
  std::uint64_t h = 1469598103934665603ull;
  // The bytes are taken as unsigned because a negative char would be sign-extended and flip the
  // upper 56 bits of the hash.
  for (unsigned char c : body) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // 16 hex digits and the terminator need 17 bytes. The quotes added below belong to the ETag
  // syntax.
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return "\"" + std::string(buf) + "\"";
}

// The mutex guards every other member. Handlers and the Service methods take it themselves before
// touching any of them.
struct Service::State {
  mutable std::mutex mutex;
  SignInSettings sign_in;
  int next_request = 1;
  std::map<std::string, int> polls;  // request id -> polls so far
  // One token is valid from the start, so a test can act as signed in without going through the
  // polls.
  std::vector<std::string> tokens{"local-token-0"};
  // Holds only tokens handed out by auth/poll, and keeps them after a logout.
  std::vector<std::string> issued;
  json me = json::parse(R"({"email":"pilot@example.com","owned":[],"emails":[
      {"email":"pilot@example.com","primary":true,"owned":0}],"notices":true,"devices":[
      {"kind":"app","ref":"d1","label":"this PC","since":"2026-01-02","last":"2026-12-01",
       "current":true}],"polar_portal":null})");
  std::map<std::string, std::string> pending_codes;  // address -> code
  std::vector<std::string> contact;
  std::map<std::string, json> downloads;  // "product/build" -> Link

  // The caller must already hold the mutex; locking it again here would deadlock, as std::mutex is
  // not recursive.
  bool token_ok(const Request& req) const {
    auto t = req.header("X-QM-Token");
    if (!t) return false;
    for (const auto& v : tokens)
      if (v == *t) return true;
    return false;
  }
};

namespace {

Response message(int status, const std::string& text) { return Response::json(json{{"message", text}}.dump(), status); }

// Parses without exceptions: a malformed body becomes null, which the handlers then treat like a
// body with its fields missing.
json body_of(const Request& req) {
  json j = json::parse(req.body, nullptr, false);
  return j.is_discarded() ? json() : j;
}

// Gives an empty string for a non-object, a missing key or a value that is not a string. The
// contains() test must come first, since operator[] on a const object requires the key to exist.
std::string text_member(const json& j, const char* key) {
  if (j.is_object() && j.contains(key) && j[key].is_string()) return j[key].get<std::string>();
  return {};
}

}  // namespace

// The handlers keep a raw pointer to State, so it must outlive the server's threads. Members are
// destroyed in reverse order of declaration, which makes their order in the class matter.
Service::Service(std::optional<TlsIdentity> tls) : state_(std::make_unique<State>()), server_(std::move(tls)) {
  State* st = state_.get();
  const std::string api = "/api/v1/";

  server_.handle("GET", api + "contact", [](const Request&) {
    return Response::json(R"({"topics":[{"key":"general","label":"General enquiry"},)"
                          R"({"key":"support","label":"Technical support"}],"message_min":50,"message_max":5000})");
  });
  server_.handle("POST", api + "contact", [st](const Request& req) {
    json b = body_of(req);
    json fields = json::object();
    // An absent, empty or blank name all end in npos. Both fields are checked before answering, so
    // one 422 can report both.
    if (text_member(b, "name").find_first_not_of(" \t\r\n") == std::string::npos)
      fields["name"] = "Please give a name.";
    if (text_member(b, "message").size() < 10) fields["message"] = "Please write a little more.";
    if (!fields.empty()) return Response::json(json{{"fields", fields}}.dump(), 422);
    std::lock_guard lock(st->mutex);
    // Keeps the raw JSON as sent, and only for accepted messages.
    st->contact.push_back(req.body);
    return Response::json(R"({"ok":true})");
  });

  server_.handle("POST", api + "auth/start", [st](const Request& req) {
    json b = body_of(req);
    if (text_member(b, "email").find('@') == std::string::npos)
      return message(422, "Please give a valid e-mail address.");
    std::lock_guard lock(st->mutex);
    std::string id = "req-" + std::to_string(st->next_request++);
    st->polls[id] = 0;
    return Response::json(
        json{{"request_id", id}, {"expires_in", st->sign_in.expires_in}, {"interval", st->sign_in.interval}}.dump());
  });
  server_.handle("POST", api + "auth/poll", [st](const Request& req) {
    std::string id = text_member(body_of(req), "request_id");
    std::lock_guard lock(st->mutex);
    auto it = st->polls.find(id);
    if (it == st->polls.end()) return message(404, "This sign-in request is unknown.");
    // Compares the count before raising it: with approve_after 2, the polls see 0, 1 and 2, so two
    // are pending and the third is approved. With 0 the first poll succeeds.
    if (it->second++ < st->sign_in.approve_after) return Response::json(R"({"status":"pending"})");
    std::string token = "local-token-" + std::to_string(st->tokens.size());
    st->tokens.push_back(token);
    st->issued.push_back(token);
    // An approved id is used up; polling it again gives 404.
    st->polls.erase(it);
    return Response::json(json{{"status", "approved"}, {"token", token}}.dump());
  });
  server_.handle("POST", api + "auth/logout", [st](const Request& req) {
    std::lock_guard lock(st->mutex);
    // A missing or unknown token changes nothing and still gets ok, so logging out twice works.
    if (auto t = req.header("X-QM-Token")) std::erase(st->tokens, *t);
    return Response::json(R"({"ok":true})");
  });

  server_.handle("GET", api + "me", [st](const Request& req) {
    std::lock_guard lock(st->mutex);
    if (!st->token_ok(req)) return message(401, "Please sign in.");
    return Response::json(st->me.dump());
  });
  server_.handle_prefix("POST", api + "me/", [st, api](const Request& req) {
    std::lock_guard lock(st->mutex);
    if (!st->token_ok(req)) return message(401, "Please sign in.");
    // Skips the 8 characters of "/api/v1/" and the 3 of "me/": "/api/v1/me/emails/add" leaves
    // "emails/add".
    const std::string action = req.path.substr(api.size() + 3);
    json b = body_of(req);
    if (action == "notices") {
      if (!b.is_object() || !b.contains("on") || !b["on"].is_boolean()) return message(400, "Say on or off.");
      st->me["notices"] = b["on"];
      return Response::json(json{{"message", b["on"].get<bool>() ? "Notices are on." : "Notices are off."}}.dump());
    }
    if (action == "emails/add") {
      std::string address = text_member(b, "email");
      if (address.find('@') == std::string::npos) return message(422, "That address does not work.");
      // The code is fixed, so a test can confirm an address without a mailbox.
      st->pending_codes[address] = "123456";
      return Response::json(R"({"ok":true})");
    }
    if (action == "emails/verify") {
      std::string address = text_member(b, "email");
      auto it = st->pending_codes.find(address);
      if (it == st->pending_codes.end() || it->second != text_member(b, "code"))
        return message(422, "That code is not right.");
      // A code works once; a wrong attempt leaves it pending.
      st->pending_codes.erase(it);
      st->me["emails"].push_back(json{{"email", address}, {"primary", false}, {"owned", 0}});
      return Response::json(R"({"ok":true})");
    }
    if (action == "find-purchases") return Response::json(json{{"found", st->me["owned"].size()}}.dump());
    if (action == "devices/disconnect") {
      auto& devices = st->me["devices"];
      for (auto it = devices.begin(); it != devices.end(); ++it)
        if ((*it)["kind"] == text_member(b, "kind") && (*it)["ref"] == text_member(b, "ref")) {
          // Erasing invalidates the iterator, so the loop must be left at once.
          devices.erase(it);
          return Response::json(R"({"message":"The device was disconnected."})");
        }
      return message(404, "No such device.");
    }
    if (action == "devices/disconnect-others") {
      // Builds a new list rather than erasing while iterating. Each device needs a "current"
      // member, because the const lookup requires the key.
      json kept = json::array();
      for (const auto& d : st->me["devices"])
        if (d["current"] == true) kept.push_back(d);
      st->me["devices"] = kept;
      return Response::json(R"({"message":"Every other device was disconnected."})");
    }
    return message(404, "Not found.");
  });

  server_.handle_prefix("POST", api + "downloads/", [st, api](const Request& req) {
    std::lock_guard lock(st->mutex);
    if (!st->token_ok(req)) return message(401, "Please sign in.");
    // 10 is the length of "downloads/", so the key has the "product/build" form that
    // add_download() stores.
    const std::string key = req.path.substr(api.size() + 10);
    auto it = st->downloads.find(key);
    // An unknown build is reported before ownership is looked at: 404 wins over 403.
    if (it == st->downloads.end()) return message(404, "No such build.");
    const std::string product = key.substr(0, key.find('/'));
    bool owned = false;
    // Ownership means an entry in the "owned" list whose slug equals the product. The is_object()
    // test is needed because value() throws on anything else.
    for (const auto& o : st->me["owned"])
      if (o.is_object() && o.value("slug", "") == product) owned = true;
    if (!owned) return message(403, "You do not own this add-on.");
    return Response::json(it->second.dump());
  });
}

// Defined here because destroying the unique_ptr needs the complete State type.
Service::~Service() = default;

std::string Service::base_url() const { return server_.origin() + "/api/v1/"; }

std::string Service::media_url(std::string_view path) const { return server_.origin() + "/" + std::string(path); }

void Service::set_feed(const std::string& name, std::string body) {
  // The tag is computed in its own statement, since within the call the move could empty the body
  // first.
  std::string tag = etag_of(body);
  server_.serve_file("/api/v1/" + name, std::move(body), tag, "application/json");
}

void Service::set_media(const std::string& path, std::string bytes) {
  std::string tag = etag_of(bytes);
  server_.serve_file("/" + path, std::move(bytes), tag);
}

void Service::set_update_manifest(std::string body) {
  std::string tag = etag_of(body);
  server_.serve_file("/version/apps.json", std::move(body), tag, "application/json");
}

std::string Service::add_installer(const std::string& path, std::string bytes) {
  std::string tag = etag_of(bytes);
  server_.serve_file("/" + path, std::move(bytes), tag, "application/zip");
  return media_url(path);
}

// The handler owns a copy of the body, so it needs neither State nor the lock.
void Service::set_contact_form(std::string body) {
  server_.handle("GET", "/api/v1/contact", [body](const Request&) { return Response::json(body); });
}

// approve_after is read at each poll and so affects requests already started; the other two values
// are only reported by auth/start.
void Service::set_sign_in(SignInSettings settings) {
  std::lock_guard lock(state_->mutex);
  state_->sign_in = settings;
}

// Replaces the whole account. Invalid JSON throws and leaves the old one in place.
void Service::set_me(const std::string& text) {
  std::lock_guard lock(state_->mutex);
  state_->me = json::parse(text);
}

std::string Service::me() const {
  std::lock_guard lock(state_->mutex);
  return state_->me.dump();
}

void Service::add_download(const std::string& product, const std::string& build, const std::string& version,
                           const std::string& filename, std::string bytes) {
  // The size is taken before the bytes are moved away.
  const std::uint64_t size = bytes.size();
  // The tag depends on name and version, not on the bytes. The file is served before its link is
  // stored, so a link handed out already has its file.
  server_.serve_file("/files/" + filename, std::move(bytes), etag_of(filename + version));
  std::lock_guard lock(state_->mutex);
  state_->downloads[product + "/" + build] =
      json{{"version", version}, {"filename", filename}, {"size", size}, {"url", server_.url("/files/" + filename)}};
}

// The oldest token still valid, or an empty string once all are logged out.
std::string Service::valid_token() const {
  std::lock_guard lock(state_->mutex);
  return state_->tokens.empty() ? std::string() : state_->tokens.front();
}

std::vector<std::string> Service::issued_tokens() const {
  std::lock_guard lock(state_->mutex);
  return state_->issued;
}

std::vector<std::string> Service::contact_messages() const {
  std::lock_guard lock(state_->mutex);
  return state_->contact;
}

}  // namespace local_service
