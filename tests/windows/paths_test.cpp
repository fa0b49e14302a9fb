// The Windows branches of the transfer and media paths: UTF-16 names as
// UTF-8 text, files under folders with non-ASCII names, and the cache folder
// of a host with a port.
#include "media/paths.h"

#include <gtest/gtest.h>

#include "test_env.h"
#include "transfer/fixtures.h"
#include "transfer/fsutil.h"
#include "transfer/sims.h"
#include "transfer/text.h"

namespace {

namespace fs = std::filesystem;
using local_service::ScopedEnv;

TEST(PathText, Utf16NamesBecomeUtf8) {
  EXPECT_EQ(transfer::text::path_text(fs::path(L"C:\\Z\u00fcrich\\\u2708")), "C:\\Z\xC3\xBCrich\\\xE2\x9C\x88");
  // This character lies above U+FFFF, so UTF-16 stores it as the pair D83D DEE9. The pair must be
  // joined into one code point, giving the four bytes F0 9F 9B A9, not converted half by half.
  EXPECT_EQ(transfer::text::path_text(fs::path(L"\U0001F6E9.txt")), "\xF0\x9F\x9B\xA9.txt");
  std::wstring lone = L"a";
  lone += static_cast<wchar_t>(0xD800);
  lone += L"b";
  // The lone half becomes U+FFFD, the bytes EF BF BD, and the text around it stays. The literal is
  // split because b would otherwise be read as another hex digit.
  EXPECT_EQ(transfer::text::path_text(fs::path(lone)),
            "a\xEF\xBF\xBD"
            "b")
      << "a lone surrogate";
  EXPECT_EQ(transfer::text::to_path("Z\xC3\xBCrich"), fs::path(L"Z\u00fcrich"));
  // What the interface shows of a path: the same rule, without the verbatim
  // prefix; `string()` would throw on the lone surrogate.
  EXPECT_EQ(sims::display_text(fs::path(L"\\\\?\\C:\\Users\\Jos\u00e9\\") / lone),
            "C:\\Users\\Jos\xC3\xA9\\a\xEF\xBF\xBD"
            "b");
}

TEST(Files, NonAsciiFoldersAreReadAndWritten) {
  local_service::TempDir dir;
  const fs::path folder = dir.path() / L"J\u00f6rg \u2708";
  transfer::fsutil::OutFile out;
  fs::create_directories(folder);
  // These calls return something only when they fail, hence ASSERT_FALSE for success.
  ASSERT_FALSE(out.open(folder / L"f\u00fc.bin", false));
  ASSERT_FALSE(out.write("abc", 3));
  ASSERT_FALSE(out.close());
  // With true the file is opened for appending: "de" lands after "abc", which makes the 5 bytes
  // checked below.
  ASSERT_FALSE(out.open(folder / L"f\u00fc.bin", true));
  ASSERT_FALSE(out.write("de", 2));
  ASSERT_FALSE(out.close());
  EXPECT_EQ(transfer::fsutil::read_file(folder / L"f\u00fc.bin"), "abcde");
  EXPECT_EQ(transfer::fsutil::length_or_zero(folder / L"f\u00fc.bin"), 5u);
  EXPECT_TRUE(transfer::fsutil::stands(folder));
  EXPECT_FALSE(transfer::fsutil::is_link(folder));
  transfer::fsutil::remove_tree(folder);
  EXPECT_FALSE(fs::exists(folder));
}

TEST(Sims, UserCfgUnderANonAsciiProfile) {
  local_service::TempDir dir;
  ScopedEnv local("LOCALAPPDATA", dir.path().string());
  ScopedEnv roaming("APPDATA", (dir.path() / "Roaming").string());
  // The candidates are built from the two variables above, so those must be set first and stay in
  // scope.
  auto candidates = sims::usercfg_candidates(Simulator::fs2020);
  ASSERT_FALSE(candidates.empty());
  // Index 1 is the alternative for no file found; once the file is written, the same call gives
  // Found.
  EXPECT_EQ(sims::packages_path(Simulator::fs2020).index(), 1u) << "no file yet";
  fixtures::write(candidates.front(), "InstalledPackagesPath \"D:\\Sims\\Pakete\"\r\n");
  auto found = sims::packages_path(Simulator::fs2020);
  ASSERT_TRUE(std::holds_alternative<sims::Found>(found));
  EXPECT_EQ(std::get<sims::Found>(found).packages, fs::path(L"D:\\Sims\\Pakete"));
  EXPECT_EQ(sims::path_key(fs::path(L"\\\\?\\C:\\Community\\\u00c4")), "c:\\community\\\xC3\xA4");
  // Letter case, the kind of slash and a trailing slash make no difference.
  EXPECT_TRUE(sims::same_path(L"C:\\A\\B", L"c:/a/b/"));
}

TEST(MediaPaths, TheCacheFolderOfAHostWithAPortHasNoColon) {
  ScopedEnv api("TARNWICK_API", "http://127.0.0.1:9000/api/v1/");
  ScopedEnv local("LOCALAPPDATA", "C:\\la");
  EXPECT_EQ(media::cache_dir(), fs::path(L"C:\\la\\Quillmoor\\Tarnwick\\cache\\127.0.0.1_9000"));
  EXPECT_EQ(media::dir(), fs::path(L"C:\\la\\Quillmoor\\Tarnwick\\cache\\127.0.0.1_9000\\media"));
}

}  // namespace
