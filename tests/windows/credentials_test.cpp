// The sign-in token in the Credential Manager itself: one generic credential
// per service host, and nothing of the token in a file of ours.
#include "platform/credentials.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "api/files.h"
#include "api/token_store.h"
#include "platform/paths.h"
#include "platform/windows/text.h"
#include "test_env.h"
// wincred.h needs the types of windows.h.
#include <wincred.h>

namespace {

namespace fs = std::filesystem;
using local_service::ScopedEnv;

// Random numbers make each token new, so a match in a file or in the store can't stem from an
// earlier run.
std::string fresh_token() {
  std::random_device rd;
  return "tok-" + std::to_string(rd()) + "-" + std::to_string(rd()) + "-very-secret";
}

// The generic credentials whose user name is `user`.
int credentials_of(const std::string& user) {
  DWORD count = 0;
  PCREDENTIALW* all = nullptr;
  // Without a filter the call lists the user's whole credential set. It also fails when there is
  // none at all, so a failure counts as zero.
  if (!CredEnumerateW(nullptr, 0, &count, &all)) return 0;
  int found = 0;
  for (DWORD i = 0; i < count; ++i)
    if (all[i]->Type == CRED_TYPE_GENERIC && all[i]->UserName && platform::win::narrow(all[i]->UserName) == user)
      ++found;
  // The array and the entries it points to are one block from the system, released by this one
  // call; no entry may be used after it.
  CredFree(all);
  return found;
}

// Searches the tree below root for the raw bytes of needle. The error_code forms keep a folder
// that can't be opened from throwing; a root that can't be opened simply gives false.
bool any_file_contains(const fs::path& root, const std::string& needle) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec) break;
    std::error_code e;
    if (!it->is_regular_file(e)) continue;
    // A file that can't be read yields no bytes and is passed over.
    if (auto bytes = api::read_file(it->path()); bytes && bytes->find(needle) != std::string::npos) return true;
  }
  return false;
}

// Runs each test against the real Credential Manager rather than the in-memory store, and clears
// the two hosts' entries afterwards.
class CredentialManager : public ::testing::Test {
 protected:
  void SetUp() override { platform::use_memory_credentials(false); }
  // Runs after a failed ASSERT too, so no entry for these hosts outlives its test. The results are
  // ignored because a test may have deleted its entry already.
  void TearDown() override {
    platform::delete_credential("Tarnwick", "service.test:8443");
    platform::delete_credential("Tarnwick", "127.0.0.1:9000");
  }
};

TEST_F(CredentialManager, OneEntryPerServiceHost) {
  const std::string a = fresh_token(), b = fresh_token();
  // The entry's user name is the host with its port: this address gives service.test:8443, without
  // scheme or path.
  ScopedEnv api("TARNWICK_API", "https://service.test:8443/api/v1/");
  EXPECT_FALSE(api::load_token()) << "first start: empty store, no error";
  api::save_token(a);
  EXPECT_EQ(api::load_token(), a);
  EXPECT_EQ(platform::read_credential("Tarnwick", "service.test:8443"), a);
  EXPECT_EQ(credentials_of("service.test:8443"), 1);
  {
    // The address is looked up at each call, so changing the variable switches the entry in use.
    // The end of the scope brings the first host back.
    ScopedEnv other("TARNWICK_API", "http://127.0.0.1:9000/api/v1/");
    EXPECT_FALSE(api::load_token());
    api::save_token(b);
    EXPECT_EQ(api::load_token(), b);
  }
  EXPECT_EQ(api::load_token(), a) << "the first host's sign-in comes back";
  api::save_token(a + "2");
  EXPECT_EQ(api::load_token(), a + "2");
  EXPECT_EQ(credentials_of("service.test:8443"), 1) << "replaced, not added";
  api::forget_token();
  EXPECT_FALSE(api::load_token());
  EXPECT_EQ(credentials_of("service.test:8443"), 0);
  api::forget_token();  // nothing stored: silent
  // Forgetting the first host's token must leave the second host's entry alone, so b is still
  // there.
  ScopedEnv other("TARNWICK_API", "http://127.0.0.1:9000/api/v1/");
  EXPECT_EQ(api::load_token(), b);
}

TEST_F(CredentialManager, NothingOfTheTokenLandsInOurFiles) {
  const std::string token = fresh_token();
  ScopedEnv api("TARNWICK_API", "https://service.test:8443/api/v1/");
  api::save_token(token);
  // Proves that the token was really stored; without this the search below would pass even if
  // nothing had been saved.
  ASSERT_EQ(api::load_token(), token);
  std::vector<fs::path> ours{platform::temp_dir()};
  for (auto folder : {platform::roaming_app_data(), platform::local_app_data()})
    if (folder) ours.push_back(*folder);
  for (const auto& folder : ours) EXPECT_FALSE(any_file_contains(folder, token)) << folder.string();
  api::forget_token();
}

TEST_F(CredentialManager, SecretsAreBytesAndOnlyTextIsAToken) {
  // One name with characters outside ASCII and one of 200 characters, to show that both survive
  // the way into the store and back.
  const std::string names[] = {"Z\xC3\xBCrich \xE2\x9C\x88", std::string(200, 'h')};
  for (const auto& user : names) {
    ASSERT_TRUE(platform::write_credential("Tarnwick", user, "s\xC3\xA9")) << user;
    EXPECT_EQ(platform::read_credential("Tarnwick", user), "s\xC3\xA9");
    EXPECT_TRUE(platform::delete_credential("Tarnwick", user));
    EXPECT_FALSE(platform::delete_credential("Tarnwick", user)) << "already gone";
    EXPECT_EQ(platform::read_credential("Tarnwick", user), std::nullopt);
  }
  ScopedEnv api("TARNWICK_API", "https://service.test:8443/api/v1/");
  // FF FE is not valid UTF-8. The platform layer hands the two bytes back unchanged, while the
  // token layer above it reports no token.
  ASSERT_TRUE(platform::write_credential("Tarnwick", "service.test:8443", "\xFF\xFE"));
  EXPECT_EQ(platform::read_credential("Tarnwick", "service.test:8443"), "\xFF\xFE");
  EXPECT_FALSE(api::load_token()) << "a secret that is not text";
}

}  // namespace
