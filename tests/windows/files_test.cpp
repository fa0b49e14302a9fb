// The durable write and rename under NTFS rules: a file held open without
// sharing can be neither replaced nor rewritten, and a rename never replaces
// a folder.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/windows/text.h"
#include "test_env.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are on the disk. A file that can't be opened reads as an
// empty string.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Another program's handle on a file, opened without any sharing.
class HeldOpen {
 public:
  explicit HeldOpen(const fs::path& p)
      : h_(CreateFileW(p.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldOpen() { CloseHandle(h_); }
  // A copy would close the same handle a second time, so the object stays its sole owner.
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  // CreateFileW reports failure with INVALID_HANDLE_VALUE, not with null.
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE h_;
};

// Tries each way of changing a file while a handle without sharing is open on it, then again after
// the handle is closed.
TEST(NtfsFiles, AFileHeldOpenIsNeitherReplacedNorRewritten) {
  local_service::TempDir dir;
  const fs::path target = dir.path() / "prefs.json";
  ASSERT_TRUE(platform::write_file_durably(target, "old"));
  // The two writers report in opposite ways: write_file_durably returns true on success, while
  // write_file_synced and replace_file return something only when they fail.
  ASSERT_FALSE(platform::write_file_synced(dir.path() / "new.tmp", "new"));
  {
    HeldOpen held(target);
    ASSERT_TRUE(held.ok());
    auto refused = platform::replace_file(dir.path() / "new.tmp", target);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->empty());
    EXPECT_TRUE(platform::write_file_synced(target, "lost"));
    // The durable write puts its bytes in prefs.json.tmp first and then renames that onto
    // prefs.json. Here only the rename fails, so the temporary file keeps "newer".
    EXPECT_FALSE(platform::write_file_durably(target, "newer"));
    EXPECT_EQ(read(dir.path() / "prefs.json.tmp"), "newer") << "the newest bytes stay on the disk";
  }
  // Read only after the scope has closed the handle, since the held file could not be opened for
  // reading either.
  EXPECT_EQ(read(target), "old");
  EXPECT_EQ(read(dir.path() / "new.tmp"), "new");
  EXPECT_FALSE(platform::replace_file(dir.path() / "new.tmp", target)) << "once it is let go";
  EXPECT_EQ(read(target), "new");
}

TEST(NtfsFiles, ARenameNeverReplacesAFolder) {
  local_service::TempDir dir;
  fs::create_directories(dir.path() / "a" / "inner");
  fs::create_directories(dir.path() / "empty");
  fs::create_directories(dir.path() / "full" / "kept");
  for (const char* onto : {"empty", "full"}) {
    std::error_code ec;
    // Even the empty folder is refused, where POSIX would let a rename replace it. The error_code
    // form reports the refusal instead of throwing.
    fs::rename(dir.path() / "a", dir.path() / onto, ec);
    EXPECT_TRUE(ec) << onto;
    EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "inner")) << onto;
  }
  EXPECT_TRUE(fs::is_directory(dir.path() / "full" / "kept"));
  // A returned error is the expected result: replace_file must keep to the same rule and leave the
  // source where it was.
  EXPECT_TRUE(platform::replace_file(dir.path() / "a", dir.path() / "empty"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "inner"));
}

}  // namespace
