// The local service's own promises, checked with a plain libcurl client:
// later tests lean on these hooks to produce exact faults.
#include "server.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "service.h"

namespace {

using namespace local_service;
using namespace std::chrono_literals;

// Keeps the transfer result apart from the HTTP status, and the body is filled even when the
// transfer fails, so tests can check how much arrived before a cut or a stall.
struct Got {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string body;
};

// Runs one blocking GET on a fresh handle, so no connection carries over between calls. An HTTP
// error such as 404 still gives CURLE_OK, because libcurl is not told to fail on it; look at
// status for that. The timeout covers the whole transfer, not each read.
Got get(const std::string& url, std::vector<std::string> headers = {}, long timeout_ms = 5000,
        const std::string& ca_file = {}) {
  Got g;
  CURL* c = curl_easy_init();
  curl_slist* list = nullptr;
  // libcurl copies each string, but the list itself must outlive the transfer, so it is freed only
  // after curl_easy_perform.
  for (const auto& h : headers) list = curl_slist_append(list, h.c_str());
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeout_ms);
  // Timeouts must not use signals in a process that runs several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  if (!ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca_file.c_str());
  // The unary plus turns the lambda into a plain function pointer, which a variadic call needs.
  // Returning fewer bytes than were offered would make libcurl abort the transfer.
  curl_easy_setopt(
      c, CURLOPT_WRITEFUNCTION, +[](char* p, size_t s, size_t n, void* u) {
        static_cast<std::string*>(u)->append(p, s * n);
        return s * n;
      });
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &g.body);
  g.code = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &g.status);
  curl_slist_free_all(list);
  curl_easy_cleanup(c);
  return g;
}

const std::string kFile = "0123456789abcdefghij";  // 20 bytes

TEST(LocalServer, FilesAnswerConditionalAndRangedRequests) {
  Server s;
  s.serve_file("/f.bin", kFile, "\"v1\"");
  struct Case {
    std::vector<std::string> headers;
    long status;
    std::string body;
  };
  // The file's last offset is 19, so 10-99 is clamped to ten bytes while 20- starts past the end
  // and gets 416. A reversed range is ignored rather than refused, and an If-Range tag that does
  // not match turns a range request into a full answer.
  const Case cases[] = {
      {{}, 200, kFile},
      {{"If-None-Match: \"v1\""}, 304, ""},
      {{"If-None-Match: \"v0\""}, 200, kFile},
      {{"Range: bytes=5-9"}, 206, "56789"},
      {{"Range: bytes=15-"}, 206, "fghij"},
      {{"Range: bytes=-3"}, 206, "hij"},
      {{"Range: bytes=10-99"}, 206, "abcdefghij"},
      {{"Range: bytes=20-"}, 416, ""},
      {{"Range: bytes=9-5"}, 200, kFile},
      {{"Range: bytes=0-1", "If-Range: \"v0\""}, 200, kFile},
      {{"Range: bytes=0-1", "If-Range: \"v1\""}, 206, "01"},
  };
  for (const auto& c : cases) {
    Got g = get(s.url("/f.bin"), c.headers);
    ASSERT_EQ(g.code, CURLE_OK);
    // The first case sends no headers, so the label must not index into an empty list.
    EXPECT_EQ(g.status, c.status) << (c.headers.empty() ? "" : c.headers[0]);
    EXPECT_EQ(g.body, c.body) << (c.headers.empty() ? "" : c.headers[0]);
  }
  auto log = s.requests_to("/f.bin");
  // Stops here on a short log, since the next line indexes it. Entry 3 is the fourth case, the
  // first one with a range.
  ASSERT_EQ(log.size(), std::size(cases));
  EXPECT_EQ(log[3].header("range"), "bytes=5-9");
}

// Each fault here is set for one request and used up by the get that follows it, so the order of
// the pairs matters.
TEST(LocalServer, FaultsShapeTheAnswer) {
  Server s;
  s.serve_file("/f.bin", kFile, "\"v1\"");
  s.fault("/f.bin", {.cut_after_bytes = 7, .times = 1});
  Got cut = get(s.url("/f.bin"));
  EXPECT_NE(cut.code, CURLE_OK);
  EXPECT_EQ(cut.body, kFile.substr(0, 7));
  EXPECT_EQ(get(s.url("/f.bin")).body, kFile) << "the fault was for one request";

  // Announces 30 bytes for a 20-byte body, so the client still expects 10 when the answer ends.
  s.fault("/f.bin", {.content_length = 30, .times = 1});
  Got short_body = get(s.url("/f.bin"));
  EXPECT_EQ(short_body.code, CURLE_PARTIAL_FILE);

  s.fault("/f.bin", {.ignore_range = true, .times = 1});
  Got whole = get(s.url("/f.bin"), {"Range: bytes=5-"});
  EXPECT_EQ(whole.status, 200);
  EXPECT_EQ(whole.body, kFile);

  // The star matches every path, so the 503 comes even for a path with no handler.
  s.fault("*", {.status = 503, .body = "down", .times = 1});
  Got down = get(s.url("/anything"));
  EXPECT_EQ(down.status, 503);
  EXPECT_EQ(down.body, "down");

  // The client gives up after 500 ms with "0123" in hand. The 2 s limit lies below the 3 s stall,
  // so waiting the stall out would fail the test.
  s.fault("/f.bin", {.stall_after_bytes = 4, .stall = 3s, .times = 1});
  auto t0 = std::chrono::steady_clock::now();
  Got stalled = get(s.url("/f.bin"), {}, 500);
  EXPECT_EQ(stalled.code, CURLE_OPERATION_TIMEDOUT);
  EXPECT_EQ(stalled.body, kFile.substr(0, 4));
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
}

TEST(LocalServer, StopsPromptlyWhileAStallIsUnderWay) {
  auto t0 = std::chrono::steady_clock::now();
  {
    // The inner scope destroys the server before the clock is read again, so the 5 s limit covers
    // its shutdown as well as the 300 ms client timeout. A destructor that waited for the 60 s
    // stall would miss it.
    Server s;
    s.handle("GET", "/slow", [](const Request&) { return Response::text("late"); });
    s.fault("/slow", {.stall_before = 60s});
    Got g = get(s.url("/slow"), {}, 300);
    EXPECT_EQ(g.code, CURLE_OPERATION_TIMEDOUT);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 5s);
}

TEST(LocalServer, TlsIsTrustedOnlyWithItsCertificate) {
  TlsIdentity id = make_self_signed_identity();
  Server s(id);
  s.handle("GET", "/hello", [](const Request&) { return Response::text("hi"); });
  // No CA file is given here, so libcurl checks against its default trust store and rejects the
  // self-signed certificate.
  EXPECT_EQ(get(s.url("/hello")).code, CURLE_PEER_FAILED_VERIFICATION);
  auto ca = std::filesystem::temp_directory_path() / ("tw-ca-" + std::to_string(s.port()) + ".pem");
  // The unnamed stream is closed at the end of this statement, so the certificate is fully on disk
  // before libcurl opens it.
  std::ofstream(ca) << id.certificate_pem;
  Got g = get(s.url("/hello"), {}, 5000, ca.string());
  std::filesystem::remove(ca);
  EXPECT_EQ(g.code, CURLE_OK);
  EXPECT_EQ(g.body, "hi");
}

TEST(LocalService, SignInAccountAndDownloadRoutes) {
  Service svc;
  svc.set_sign_in({.expires_in = 60, .interval = 1, .approve_after = 2});
  svc.add_download("dc3", "fs2020-1", "1.0.0", "dc3.zip", "PK-archive");
  // The POST counterpart of get, with a JSON content type and the token header sent only when a
  // token is given.
  auto post = [&](const std::string& path, const std::string& body, const std::string& token = {}) {
    Got g;
    CURL* c = curl_easy_init();
    curl_slist* list = curl_slist_append(nullptr, "Content-Type: application/json");
    if (!token.empty()) list = curl_slist_append(list, ("X-QM-Token: " + token).c_str());
    const std::string url = svc.base_url() + path;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
    // libcurl keeps only this pointer and does not copy the body, so the string must stay alive
    // until the transfer ends.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(
        c, CURLOPT_WRITEFUNCTION, +[](char* p, size_t s, size_t n, void* u) {
          static_cast<std::string*>(u)->append(p, s * n);
          return s * n;
        });
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &g.body);
    g.code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &g.status);
    curl_slist_free_all(list);
    curl_easy_cleanup(c);
    return g;
  };
  Got start = post("auth/start", R"({"email":"a@b.co"})");
  EXPECT_EQ(start.body, R"({"expires_in":60,"interval":1,"request_id":"req-1"})");
  // With approve_after at 2, two polls answer pending and the third hands out the token. The
  // approved request is then spent, so a fourth poll gets 404.
  EXPECT_EQ(post("auth/poll", R"({"request_id":"req-1"})").body, R"({"status":"pending"})");
  EXPECT_EQ(post("auth/poll", R"({"request_id":"req-1"})").body, R"({"status":"pending"})");
  EXPECT_EQ(post("auth/poll", R"({"request_id":"req-1"})").body, R"({"status":"approved","token":"local-token-1"})");
  EXPECT_EQ(post("auth/poll", R"({"request_id":"req-1"})").status, 404);

  EXPECT_EQ(get(svc.base_url() + "me").status, 401);
  EXPECT_EQ(get(svc.base_url() + "me", {"X-QM-Token: local-token-1"}).status, 200);
  // The token is valid but the account does not own dc3 yet, hence 403 and not 401. Once set_me
  // lists it as owned, the same call succeeds.
  EXPECT_EQ(post("downloads/dc3/fs2020-1", "{}", "local-token-1").status, 403);
  svc.set_me(R"({"email":"a@b.co","owned":[{"slug":"dc3","bought_with":"a@b.co"}],"emails":[],"notices":false,
                 "devices":[]})");
  Got link = post("downloads/dc3/fs2020-1", "{}", "local-token-1");
  EXPECT_EQ(link.status, 200);
  EXPECT_NE(link.body.find(svc.server().url("/files/dc3.zip")), std::string::npos);
  // Skipping the three bytes "PK-" leaves "archive", so ranges work on download files too.
  EXPECT_EQ(get(svc.server().url("/files/dc3.zip"), {"Range: bytes=3-"}).body, "archive");
  post("auth/logout", "{}", "local-token-1");
  EXPECT_EQ(get(svc.base_url() + "me", {"X-QM-Token: local-token-1"}).status, 401);
}

}  // namespace
