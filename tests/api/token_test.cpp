// The sign-in token store: one entry per service host, nothing on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "api/files.h"
#include "api/token_store.h"
#include "platform/credentials.h"
#include "test_env.h"

namespace {

using local_service::ScopedEnv;
using local_service::TempDir;

// Switches the in-memory credentials on before each test and off after it, so that the fallback
// test further down, which doesn't use this fixture, runs without them.
class TokenStore : public ::testing::Test {
 protected:
  void SetUp() override { platform::use_memory_credentials(true); }
  void TearDown() override { platform::use_memory_credentials(false); }
};

TEST_F(TokenStore, OneEntryPerServiceHost) {
  ScopedEnv api("TARNWICK_API", "https://service.test:8443/api/v1/");
  EXPECT_FALSE(api::load_token()) << "first start: empty store, no error";
  ASSERT_TRUE(api::token_entry());
  EXPECT_EQ(api::token_entry()->service, "Tarnwick");
  EXPECT_EQ(api::token_entry()->user, "service.test:8443");

  api::save_token("tok-A");
  EXPECT_EQ(api::load_token(), "tok-A");
  // Reads the credential directly, past the token store, to pin where save_token put it.
  EXPECT_EQ(platform::read_credential("Tarnwick", "service.test:8443"), "tok-A");
  {
    // Holds only inside this block; at its end the first address is back, which the load after it
    // relies on.
    ScopedEnv other("TARNWICK_API", "http://127.0.0.1:9000/api/v1/");
    EXPECT_FALSE(api::load_token());
    api::save_token("tok-B");
    EXPECT_EQ(api::load_token(), "tok-B");
  }
  EXPECT_EQ(api::load_token(), "tok-A") << "the first host's sign-in comes back";
  // Saving over an existing token replaces it.
  api::save_token("tok-A2");
  EXPECT_EQ(api::load_token(), "tok-A2");
  api::forget_token();
  EXPECT_FALSE(api::load_token());
  api::forget_token();  // nothing stored: silent
  {
    // Forgetting the first host's token must leave this one's in place.
    ScopedEnv other("TARNWICK_API", "http://127.0.0.1:9000/api/v1/");
    EXPECT_EQ(api::load_token(), "tok-B");
  }
}

// Without a double slash no host can be taken from the address, so there is no entry; saving and
// forgetting must then pass quietly.
TEST_F(TokenStore, NoServiceHostNoEntry) {
  ScopedEnv api("TARNWICK_API", "no-double-slash");
  EXPECT_FALSE(api::token_entry());
  api::save_token("tok");
  api::forget_token();
  EXPECT_FALSE(api::load_token());
}

// Bytes of every file under a folder, to look for a secret in them.
bool any_file_contains(const std::filesystem::path& root, const std::string& needle) {
  // The error-code overloads keep a missing or unreadable folder from throwing; the walk just ends
  // there.
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec); it != decltype(it)(); it.increment(ec)) {
    if (ec) break;
    if (!it->is_regular_file()) continue;
    // A file that can't be read counts as not holding the text.
    if (auto bytes = api::read_file(it->path()); bytes && bytes->find(needle) != std::string::npos) return true;
  }
  return false;
}

TEST(TokenStoreFallback, WithoutASecretServiceTheTokenLivesInMemoryOnly) {
  TempDir home;
  // Home and the XDG folders all point under one temporary folder, so that a token written to any
  // of them would be found by the search at the end.
  ScopedEnv h("HOME", home.path().string());
  ScopedEnv x1("XDG_CONFIG_HOME", (home.path() / "config").string());
  ScopedEnv x2("XDG_CACHE_HOME", (home.path() / "cache").string());
  ScopedEnv x3("XDG_DATA_HOME", (home.path() / "data").string());
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  ScopedEnv api("TARNWICK_API", "https://service.test/api/v1/");
  const std::string token = "tok-4f1d9c-very-secret";

  // Capturing starts before the first load, so a note from any of the calls is counted.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(api::load_token());
  api::save_token(token);
  // A second save, and a third after the forget, would each repeat the note if it were printed per
  // save.
  api::save_token(token);
  EXPECT_EQ(api::load_token(), token) << "kept for this run";
  api::forget_token();
  EXPECT_FALSE(api::load_token());
  api::save_token(token);
  const std::string err = testing::internal::GetCapturedStderr();

  const std::string note = "No secret service answers; the sign-in is kept for this run only and not saved.\n";
  EXPECT_EQ(err, note) << "said once, and nothing else";
  EXPECT_EQ(err.find(token), std::string::npos);
  EXPECT_FALSE(any_file_contains(home.path(), token));
  // The token lives in the process, so it is dropped here to keep it from tests that run later.
  api::forget_token();
}

}  // namespace
