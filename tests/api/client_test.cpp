// The service client against the local service over real HTTP and HTTPS.
#include "api/client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "api/base.h"
#include "api/curl_library.h"
#include "api/http.h"
#include "service.h"
#include "test_env.h"

namespace {

using namespace local_service;
using namespace std::chrono_literals;

// Comes from the built-in address, not from TARNWICK_API. The error sentences therefore name this
// host even while the tests talk to the local service.
const std::string kSite = api::host_of(TARNWICK_API_BASE).value();

std::string offline_text() { return "Can't reach " + kSite + ". Check your connection and try again."; }

// Member order matters: the service must exist before its address goes into TARNWICK_API, and
// destruction in reverse order ends the override before the service stops.
class ClientTest : public ::testing::Test {
 protected:
  Service service;
  ScopedEnv api{"TARNWICK_API", service.base_url()};
  Server& server = service.server();

  // Answers the path with this status and body text.
  void answer(const std::string& path, int status, std::string body) {
    // Status and body are captured by value because the handler runs after answer() has returned.
    // Tests call this again for the same path to change the answer.
    server.handle("*", "/api/v1/" + path, [status, body](const Request&) { return Response::json(body, status); });
  }
};

TEST(BaseAddress, FollowsTarnwickApi) {
  struct Case {
    std::optional<std::string> env;
    std::string base;
    std::optional<std::string> host;
  };
  // A missing final slash is added, so a relative path can simply be appended. Set but empty is
  // not the same as unset: it gives "/" with no host, while only an unset or non-UTF-8 value falls
  // back to the built-in address. The host keeps its port.
  const Case cases[] = {
      {std::nullopt, TARNWICK_API_BASE, kSite},
      {"http://127.0.0.1:8123/api/v1", "http://127.0.0.1:8123/api/v1/", "127.0.0.1:8123"},
      {"https://example.test/x/", "https://example.test/x/", "example.test"},
      {"https://example.test", "https://example.test/", "example.test"},
      {"", "/", std::nullopt},
      {"no-slashes-here", "no-slashes-here/", std::nullopt},
      {"http://h\xff/", TARNWICK_API_BASE, kSite},  // not UTF-8: the built-in address
  };
  for (const auto& c : cases) {
    ScopedEnv env("TARNWICK_API", c.env);
    EXPECT_EQ(api::base_url(), c.base) << c.env.value_or("(unset)");
    EXPECT_EQ(api::service_host(), c.host) << c.env.value_or("(unset)");
  }
  // "api/v1/" is seven characters long. With that ending, the path "me" becomes "api/v1/me".
  EXPECT_EQ(std::string(TARNWICK_API_BASE).substr(std::string(TARNWICK_API_BASE).size() - 7), "api/v1/");
}

TEST(BaseAddress, EmptyAddressGivesOffline) {
  ScopedEnv env("TARNWICK_API", "");
  // The outer parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ(api::call("GET", "me"), (std::variant<api::Json, api::ApiError>(api::ApiError::Offline{})));
}

TEST_F(ClientTest, StatusRuleOverRealAnswers) {
  struct Case {
    int status;
    bool success;
  };
  // Success is 200 to 299 and nothing else, so 299 and 300 mark the upper edge.
  for (const Case& c : {Case{200, true},
                        {204, true},
                        {299, true},
                        {300, false},
                        {304, false},
                        {400, false},
                        {401, false},
                        {404, false},
                        {500, false}}) {
    answer("probe", c.status, R"({"message":"said so","n":1})");
    auto result = api::call("GET", "probe");
    if (c.success) {
      ASSERT_TRUE(std::holds_alternative<api::Json>(result)) << c.status;
      // HTTP gives a 204 no body, so there is no "n" to read even though the handler supplied one.
      if (c.status != 204) {
        EXPECT_EQ(std::get<api::Json>(result)["n"], 1);
      }
    } else {
      ASSERT_TRUE(std::holds_alternative<api::ApiError>(result)) << c.status;
      const auto& e = std::get<api::ApiError>(result);
      // as_http() gives null for an error that is not an HTTP status, so this must stop the test
      // before the pointer is used.
      ASSERT_NE(e.as_http(), nullptr) << c.status;
      EXPECT_EQ(e.as_http()->status, c.status);
      // A 304 carries no body either, so its message is empty although the handler wrote one.
      EXPECT_EQ(e.as_http()->message, c.status == 304 ? "" : "said so");
    }
  }
}

TEST_F(ClientTest, InterimStatusIsNeverSuccess) {
  // HTTP/1.1 makes every 1xx an interim answer; a service that ends its answer
  // with 199 has given no usable answer at all.
  answer("probe", 199, R"({"message":"early"})");
  server.fault("/api/v1/probe", {.cut_after_bytes = 1000, .times = 1});  // closes after the answer
  auto result = api::call("GET", "probe");
  // Only the error is required here, not its kind.
  ASSERT_TRUE(std::holds_alternative<api::ApiError>(result));
  // The status rule itself treats 199 like any status outside 200-299.
  auto checked = api::check_status({199, api::parse_json(R"({"message":"early"})")});
  EXPECT_EQ(std::get<api::ApiError>(checked), api::ApiError::http(199, "early"));
  // The body plays no part in success: a null value passes with 200 and 299 and fails with 300.
  EXPECT_TRUE(std::holds_alternative<api::Json>(api::check_status({200, nullptr})));
  EXPECT_TRUE(std::holds_alternative<api::Json>(api::check_status({299, nullptr})));
  EXPECT_FALSE(std::holds_alternative<api::Json>(api::check_status({300, nullptr})));
}

TEST_F(ClientTest, ErrorSentences) {
  const std::string problem = kSite + " had a problem (HTTP 500). Try again in a moment.";
  struct Case {
    std::string body;
    std::string text;
  };
  // The service's message is shown only if it is a string with something visible in it, and then
  // unchanged, outer spaces included. Blank covers Unicode spaces too, here the no-break space and
  // the ideographic space. Other types, missing messages and bodies that are not JSON objects give
  // the general sentence.
  const Case cases[] = {
      {R"({"message":"Your licence is paused."})", "Your licence is paused."},
      {R"({"message":"  spaced  "})", "  spaced  "},
      {R"({"message":" \t\n "})", problem},
      {R"({"message":"\u00a0\u3000"})", problem},
      {R"({"message":42})", problem},
      {R"({"message":null})", problem},
      {"<html>Internal error</html>", problem},
      {"", problem},
      {R"(["message"])", problem},
  };
  for (const auto& c : cases) {
    answer("probe", 500, c.body);
    auto result = api::call("GET", "probe");
    ASSERT_TRUE(std::holds_alternative<api::ApiError>(result)) << c.body;
    EXPECT_EQ(std::get<api::ApiError>(result).text(), c.text) << c.body;
  }
  EXPECT_EQ(api::ApiError(api::ApiError::Offline{}).text(), offline_text());
}

// request() reports the status and the parsed body without judging either, so an unreadable body
// is a null value and not an error. The whole text must be JSON: "{} trailing" starts well and
// still reads as null.
TEST_F(ClientTest, BodiesThatAreNotJsonReadAsNull) {
  for (std::string body : {"", "not json", "{\"a\":1", "{} trailing", "\xff\xfe"}) {
    answer("probe", 200, body);
    auto result = api::request("GET", "probe", std::nullopt, std::nullopt);
    ASSERT_TRUE(std::holds_alternative<api::Answer>(result)) << body;
    EXPECT_EQ(std::get<api::Answer>(result).status, 200);
    EXPECT_TRUE(std::get<api::Answer>(result).value.is_null()) << body;
  }
  answer("auth/start", 200, "");
  // A sign-in can't go on without its request id, so a 200 with an empty body counts as Offline
  // instead of giving a blank AuthStart.
  EXPECT_EQ(std::get<api::ApiError>(api::auth_start("a@b.co", "PC")), api::ApiError(api::ApiError::Offline{}));
}

TEST_F(ClientTest, HeadersInOrderAndCompactSortedBodies) {
  answer("probe", 200, "{}");
  // The keys are deliberately out of order. They are sent sorted by byte value at each level, so
  // "Mid" precedes "alpha" because capitals sort before small letters, and the only space left is
  // the one inside "x y".
  api::Json body = {{"zeta", 1}, {"alpha", {{"y", true}, {"b", "x y"}}}, {"Mid", nullptr}};
  api::call("POST", "probe", std::string("secret-token"), body);
  // A POST without a body still sends "{}" with its Content-Type, while the GET after it drops the
  // body it was given, and the Content-Type with it.
  api::call("POST", "probe", std::nullopt, std::nullopt);
  api::call("GET", "probe", std::nullopt, api::Json{{"dropped", true}});
  auto log = server.requests_to("/api/v1/probe");
  ASSERT_EQ(log.size(), 3u);

  // The HTTP library adds headers of its own, so only the three the client sets are kept, in the
  // order they arrived.
  auto names = [](const Request& r) {
    std::vector<std::string> out;
    for (const auto& h : r.headers)
      if (h.name == "User-Agent" || h.name == "Content-Type" || h.name == "X-QM-Token") out.push_back(h.name);
    return out;
  };
  EXPECT_EQ(names(log[0]), (std::vector<std::string>{"User-Agent", "Content-Type", "X-QM-Token"}));
  EXPECT_EQ(log[0].header("User-Agent"), "Tarnwick/1.2.0");
  EXPECT_EQ(log[0].header("Content-Type"), "application/json");
  EXPECT_EQ(log[0].header("X-QM-Token"), "secret-token");
  EXPECT_EQ(log[0].method, "POST");
  EXPECT_EQ(log[0].body, R"({"Mid":null,"alpha":{"b":"x y","y":true},"zeta":1})");

  EXPECT_EQ(names(log[1]), (std::vector<std::string>{"User-Agent", "Content-Type"}));
  EXPECT_EQ(log[1].body, "{}");

  EXPECT_EQ(log[2].method, "GET");
  EXPECT_EQ(names(log[2]), (std::vector<std::string>{"User-Agent"}));
  EXPECT_EQ(log[2].body, "");
}

TEST_F(ClientTest, AuthStartAndPoll) {
  answer("auth/start", 200, R"({"request_id":"r1","expires_in":600,"interval":3})");
  auto start = api::auth_start("pilot@example.com", "HANGAR-PC");
  ASSERT_TRUE(std::holds_alternative<api::AuthStart>(start));
  EXPECT_EQ(std::get<api::AuthStart>(start), (api::AuthStart{"r1", 600, 3}));
  // The caller passes only the address and the device name; the client adds the "client" field.
  EXPECT_EQ(server.requests_to("/api/v1/auth/start").back().body,
            R"({"client":"tarnwick","device_name":"HANGAR-PC","email":"pilot@example.com"})");

  struct Case {
    std::string body;
    api::PollResult result;
  };
  // Only the exact string "approved" ends the wait; another case, type or missing status is
  // NotYet. An approval whose token is missing or not a string still ends it, with an empty token,
  // so callers can meet Token{""}.
  const Case cases[] = {
      {R"({"status":"approved","token":"t-1"})", api::Token{"t-1"}},
      {R"({"status":"approved"})", api::Token{""}},
      {R"({"status":"approved","token":5})", api::Token{""}},
      {R"({"status":"pending"})", api::NotYet{}},
      {R"({"status":""})", api::NotYet{}},
      {R"({"status":"Approved"})", api::NotYet{}},
      {R"({"status":true})", api::NotYet{}},
      {R"({})", api::NotYet{}},
      {"not json", api::NotYet{}},
  };
  for (const auto& c : cases) {
    answer("auth/poll", 200, c.body);
    EXPECT_EQ(api::auth_poll("r1"), c.result) << c.body;
  }
  EXPECT_EQ(server.requests_to("/api/v1/auth/poll").back().body, R"({"request_id":"r1"})");
  answer("auth/poll", 410, R"({"message":"gone"})");
  // An error status is passed on as an error and not taken for NotYet, so polling can stop.
  EXPECT_EQ(api::auth_poll("r1"), api::PollResult(api::ApiError::http(410, "gone")));
}

TEST_F(ClientTest, SendContactOutcomes) {
  struct Case {
    int status;
    std::string body;
    api::ContactResult result;
  };
  // A 2xx is enough for ContactSent, even with an empty body. A 422 always gives ContactInvalid: a
  // field whose text is not a string is kept with an empty one, as "from":7 shows, and without a
  // "fields" object the list is empty. Other errors keep their status and message.
  const Case cases[] = {
      {200, R"({"ok":true})", api::ContactSent{}},
      {201, "", api::ContactSent{}},
      {422, R"({"fields":{"message":"Too short."}})", api::ContactInvalid{{{"message", "Too short."}}}},
      {422, R"({"fields":{"topic":"Pick one.","name":"Who?","from":7}})",
       api::ContactInvalid{{{"from", ""}, {"name", "Who?"}, {"topic", "Pick one."}}}},
      {422, R"({"message":"no fields"})", api::ContactInvalid{}},
      {422, R"({"fields":["message"]})", api::ContactInvalid{}},
      {401, R"({"message":"Sign in first."})", api::ContactFailed{api::ApiError::http(401, "Sign in first.")}},
      {500, "oops", api::ContactFailed{api::ApiError::http(500, "")}},
  };
  for (const auto& c : cases) {
    answer("contact", c.status, c.body);
    EXPECT_EQ(api::send_contact(std::nullopt, api::Json{{"message", "hi"}}), c.result) << c.body;
  }
  api::send_contact(std::string("tok"), api::Json::object());
  EXPECT_EQ(server.requests_to("/api/v1/contact").back().header("X-QM-Token"), "tok");
}

TEST_F(ClientTest, NoAnswerIsOffline) {
  const api::ApiError offline = api::ApiError::Offline{};
  {
    // A port nobody listens on.
    std::string closed;
    {
      // The server takes a port and gives it up at the end of this block, which leaves an address
      // that was valid a moment ago and now has no listener.
      Server gone;
      closed = gone.origin() + "/api/v1/";
    }
    ScopedEnv env("TARNWICK_API", closed);
    EXPECT_EQ(std::get<api::ApiError>(api::call("GET", "me")), offline);
  }
  // The body is 511 bytes long, so a cut after 100 always falls before its end.
  answer("probe", 200, R"({"long":")" + std::string(500, 'x') + R"("})");
  server.fault("/api/v1/probe", {.cut_after_bytes = 100, .times = 1});
  EXPECT_EQ(std::get<api::ApiError>(api::call("GET", "probe")), offline);
  // Announces 5000 bytes for the 511-byte body. An answer shorter than its announced length is
  // incomplete and must not be read as JSON.
  server.fault("/api/v1/probe", {.content_length = 5000, .times = 1});
  EXPECT_EQ(std::get<api::ApiError>(api::call("GET", "probe")), offline);
}

TEST_F(ClientTest, StallPastTenSecondsIsOffline) {
  answer("probe", 200, R"({"ok":true})");
  // The stall begins after three bytes, so a limit on connecting alone would not catch it. It
  // lasts 30 seconds, well past the 15 allowed below, so a pass shows that the client gave up by
  // itself.
  server.fault("/api/v1/probe", {.stall_after_bytes = 3, .stall = 30s, .times = 1});
  const auto t0 = std::chrono::steady_clock::now();
  auto result = api::call("GET", "probe");
  const auto took = std::chrono::steady_clock::now() - t0;
  EXPECT_EQ(std::get<api::ApiError>(result), api::ApiError(api::ApiError::Offline{}));
  // Half a second of slack below the ten seconds allows for timer inaccuracy.
  EXPECT_GE(took, 9500ms);
  EXPECT_LT(took, 15s);
}

TEST_F(ClientTest, TokenNeverFollowsARedirectToAnotherOrigin) {
  // A second server on the same machine differs only in its port, which is enough to make it
  // another origin.
  Server other;
  other.handle("*", "/api/v1/me", [](const Request&) { return Response::json(R"({"elsewhere":true})"); });
  server.handle("*", "/api/v1/me",
                [&](const Request&) { return Response::json("{}", 302).with("Location", other.url("/api/v1/me")); });
  auto result = api::call("GET", "me", std::string("secret-token"));
  // With a token the redirect is not followed, so the 302 itself comes back as the error.
  EXPECT_EQ(std::get<api::ApiError>(result).status(), 302);
  for (const auto& r : other.requests()) EXPECT_FALSE(r.header("X-QM-Token")) << "token sent to another origin";

  // Within the same origin the redirect is followed, token and all.
  server.handle("*", "/api/v1/old",
                [&](const Request&) { return Response::json("{}", 301).with("Location", server.url("/api/v1/new")); });
  // Echoes the token it received, so the result shows that the header survived the redirect.
  server.handle("*", "/api/v1/new", [](const Request& r) {
    return Response::json(api::compact({{"token", r.header("X-QM-Token").value_or("")}}));
  });
  auto moved = api::call("GET", "old", std::string("secret-token"));
  EXPECT_EQ(std::get<api::Json>(moved)["token"], "secret-token");

  // Without a token redirects are followed anywhere.
  server.handle("*", "/api/v1/feedlike",
                [&](const Request&) { return Response::json("{}", 302).with("Location", other.url("/api/v1/me")); });
  EXPECT_EQ(std::get<api::Json>(api::call("GET", "feedlike"))["elsewhere"], true);
}

// libcurl is opened by the first exchange; a library that can't serve gives
// the user a sentence naming the file, not a crash.
TEST(CurlLibrary, TheSystemsLibraryServesAndAnyOtherIsRefusedWithASentence) {
  auto system = curl::open_library_file(curl::system_library_file);
  // The streamed text is evaluated only on failure, when the variant does hold the string.
  // Evaluated on success, std::get would throw.
  ASSERT_TRUE(std::holds_alternative<curl::Library>(system)) << std::get<std::string>(system);
  EXPECT_NE(std::get<curl::Library>(system).share_cleanup, nullptr);
  EXPECT_NE(curl::library(), nullptr);
  EXPECT_EQ(curl::missing_library_text(), "");

  struct Case {
    std::string file;
    std::string text;
  };
  // The first file doesn't exist. The second opens, being the C maths library, but lacks curl's
  // functions, and the sentence names the one that was missed.
  for (const Case& c : {
           Case{"libtarnwick-absent.so.9",
                "Tarnwick can't reach the network: its network library libtarnwick-absent.so.9 can't be opened ("},
           Case{"libm.so.6",
                "Tarnwick can't reach the network: its network library libm.so.6 has no curl_global_init. Install a "
                "current libcurl, then start Tarnwick again."},
       }) {
    auto refused = curl::open_library_file(c.file);
    ASSERT_TRUE(std::holds_alternative<std::string>(refused)) << c.file;
    // Only the beginning is compared, because the text after the bracket in the first case is the
    // system's own reason and varies.
    EXPECT_TRUE(std::get<std::string>(refused).starts_with(c.text)) << std::get<std::string>(refused);
  }
}

// The start holds the library's opening back until its first frame; a
// window that never draws must not keep the feeds waiting for ever.
TEST(CurlLibrary, AHeldOpeningWaitsForTheReleaseOrItsLimit) {
  using Clock = std::chrono::steady_clock;
  auto t = Clock::now();
  curl::wait_for_opening();
  EXPECT_LT(Clock::now() - t, 100ms) << "nothing held";

  curl::hold_opening(60ms);
  // The clock is read after hold_opening, so the check asks for the full 60 ms counted from the
  // wait and not from the hold.
  t = Clock::now();
  curl::wait_for_opening();
  EXPECT_GE(Clock::now() - t, 60ms) << "held until the limit";
  EXPECT_LT(Clock::now() - t, 5s);

  // The limit is far longer than the 20 ms until the release, so a wait that ends within 30
  // seconds can only have been ended by the release.
  curl::hold_opening(60s);
  std::thread releaser([] {
    std::this_thread::sleep_for(20ms);
    curl::release_opening();
  });
  t = Clock::now();
  curl::wait_for_opening();
  releaser.join();
  EXPECT_LT(Clock::now() - t, 30s) << "released well before the limit";
  // A release is lasting: a later wait must not be held up again by the 60-second limit.
  t = Clock::now();
  curl::wait_for_opening();
  EXPECT_LT(Clock::now() - t, 100ms) << "released stays released";
}

TEST(Tls, VerificationIsOnAndATrustedCaIsAccepted) {
  // The certificate is signed by itself, so no authority the system knows vouches for it and the
  // first calls must fail.
  TlsIdentity id = make_self_signed_identity();
  Service secure(id);
  ScopedEnv env("TARNWICK_API", secure.base_url());
  EXPECT_EQ(std::get<api::ApiError>(api::call("GET", "contact")), api::ApiError(api::ApiError::Offline{}));
  EXPECT_FALSE(api::get_bytes(secure.base_url() + "contact"));

  TempDir dir;
  auto ca = dir.path() / "ca.pem";
  // The temporary stream closes at the end of this statement, so the certificate is fully on disk
  // before its path is handed over.
  std::ofstream(ca) << id.certificate_pem;
  http::set_ca_file(ca);
  auto result = api::call("GET", "contact");
  EXPECT_TRUE(api::get_bytes(secure.base_url() + "contact"));
  // The setting outlasts this test, and a failed ASSERT returns at once, so it is put back before
  // the result is checked.
  http::set_ca_file(std::nullopt);
  ASSERT_TRUE(std::holds_alternative<api::Json>(result));
  EXPECT_EQ(std::get<api::Json>(result)["message_min"], 50);

  // Another certificate for the same address is still refused.
  TlsIdentity stranger = make_self_signed_identity();
  // The same path now holds a different certificate, so the refusal also shows that the earlier
  // one is no longer in use.
  std::ofstream(ca, std::ios::trunc) << stranger.certificate_pem;
  http::set_ca_file(ca);
  EXPECT_TRUE(std::get<api::ApiError>(api::call("GET", "contact")).offline());
  http::set_ca_file(std::nullopt);
}

TEST_F(ClientTest, GetBytes) {
  // The length is given because the data holds a zero byte, at which a plain C string would end.
  server.serve_file("/pic.png", std::string("\x89PNG\0\x01", 6));
  EXPECT_EQ(api::get_bytes(server.url("/pic.png")), std::string("\x89PNG\0\x01", 6));
  EXPECT_FALSE(api::get_bytes(server.url("/missing.png")));
  // 10 << 20 is 10485760, so this file is one byte over 10 MiB. It must be refused outright, not
  // returned cut short.
  server.serve_file("/huge.bin", std::string((10u << 20) + 1, 'x'));
  EXPECT_FALSE(api::get_bytes(server.url("/huge.bin")));
  auto log = server.requests_to("/pic.png");
  // Exactly one request: the download is neither repeated nor preceded by a probe.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].header("User-Agent"), "Tarnwick/1.2.0");
  EXPECT_FALSE(log[0].header("X-QM-Token"));
}

}  // namespace
