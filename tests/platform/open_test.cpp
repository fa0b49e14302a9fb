/*
 * Checks which strings the platform layer passes to the desktop's opener program and what it
 * answers when it refuses them or the opener fails. The tests put a small shell script in the
 * opener's place; the script logs what it was given, so a test compares that log with the expected
 * argument and reads a missing log as nothing started. From the opening calls an empty optional
 * means success, and a string is the sentence that tells the failure. The chosen opener is a
 * setting of the whole process, so it has to be put back before another test runs.
 */
#include "platform/open.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// A stand-in for xdg-open that writes its argument count and arguments, one a line.
struct FakeOpener {
  // The process id keeps two runs of this binary apart. Within one run each FakeOpener uses the
  // same folder and empties it first, so two of them must not be alive at once.
  fs::path dir = fs::temp_directory_path() / ("tw-open-" + std::to_string(getpid()));
  // Built from dir, so it has to stay declared after it: members are initialized in the order of
  // declaration.
  fs::path log = dir / "received";

  // The script writes its log before it exits with exit_code, so even a failing opener leaves a
  // record of its call.
  explicit FakeOpener(int exit_code = 0) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto script = dir / "opener";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script. Linux refuses to run a file that is still open for writing.
    std::ofstream(script) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '" << log.string()
                          << "'\nexit " << exit_code << "\n";
    fs::permissions(script, fs::perms::owner_all);
    platform::set_opener_program(script);
  }
  ~FakeOpener() {
    platform::set_opener_program(std::nullopt);
    fs::remove_all(dir);
  }
  std::optional<std::string> received() const {
    std::ifstream in(log);
    // No log means the script never ran. A run without arguments would still log "0", so the two
    // cases stay distinct.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace

TEST(OpenAddress, HandsTheAddressOverAsOneArgumentWithoutAShell) {
  FakeOpener opener;
  // ; $ ( ) & ' are legal in an address: they reach the handler as they are.
  const std::string tricky = "https://example.invalid/a?q=x;$(touch%20pwned)&y='1'";
  EXPECT_EQ(platform::open_address(tricky), std::nullopt);
  // The leading 1 is the script's argument count. Splitting the address would raise it, and
  // decoding %20 or dropping a quote would change the second line.
  EXPECT_EQ(opener.received(), "1\n" + tricky + "\n");
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST(OpenAddress, OpensWebAddressesOnly) {
  FakeOpener opener;
  for (std::string address : {"http://example.invalid/", "HTTPS://Example.invalid/x", "https://example.invalid:8443",
                              "https://example.invalid/p?a=1#top"}) {
    // Without this, the log of the previous address would still be there if the next one started
    // nothing.
    fs::remove(opener.log);
    EXPECT_TRUE(platform::openable_address(address)) << address;
    EXPECT_EQ(platform::open_address(address), std::nullopt) << address;
    EXPECT_EQ(opener.received(), "1\n" + address + "\n");
  }
}

TEST(OpenAddress, RefusesEverythingElseWithASentenceAndStartsNothing) {
  FakeOpener opener;
  const std::string existing_folder = opener.dir.string();
  const std::string existing_file = (opener.dir / "opener").string();
  // The list includes a file and a folder that do exist, so they are refused for their kind and
  // not because the target is missing. The last entries carry a valid scheme and host and fail on
  // a single character: a space, a backtick, a pipe, a double quote or a newline.
  for (std::string address : {std::string(""),
                              std::string("javascript:alert(1)"),
                              std::string("file:///etc/passwd"),
                              std::string("FILE://") + existing_file,
                              existing_file,
                              existing_folder,
                              std::string("mailto:someone@example.invalid"),
                              std::string("ftp://example.invalid/"),
                              std::string("https://"),
                              std::string("https:///etc/passwd"),
                              std::string("smb://host/share"),
                              std::string("calc.exe"),
                              std::string("--help"),
                              std::string("relative/file.txt"),
                              std::string(" https://example.invalid/"),
                              std::string("www.example.invalid"),
                              std::string("https://example.invalid/a b"),
                              std::string("https://example.invalid/`id`"),
                              std::string("https://example.invalid/x|tee"),
                              std::string("https://example.invalid/\"x\""),
                              std::string("https://example.invalid/\nline")}) {
    EXPECT_FALSE(platform::openable_address(address)) << address;
    auto refused = platform::open_address(address);
    ASSERT_TRUE(refused) << address;
    // The sentence quotes the refused text unchanged, so the empty address shows up as "" and the
    // newline stays a newline.
    EXPECT_NE(refused->find("\"" + address + "\""), std::string::npos) << *refused;
    EXPECT_NE(refused->find("only web addresses"), std::string::npos) << *refused;
  }
  // One look after the loop covers all the addresses, since nothing in the loop removes a log that
  // a started script would have left.
  EXPECT_EQ(opener.received(), std::nullopt);
}

TEST(OpenFolder, ShowsAnExistingFolderAndNothingElse) {
  FakeOpener opener;
  EXPECT_EQ(platform::open_folder(opener.dir.string()), std::nullopt);
  EXPECT_EQ(opener.received(), "1\n" + opener.dir.string() + "\n");
  fs::remove(opener.log);
  // The first target exists but is a file, so existence alone is not enough for open_folder.
  for (std::string target : {(opener.dir / "opener").string(), std::string("/no/such/folder"), std::string("relative"),
                             std::string(""), std::string("https://example.invalid/")}) {
    auto refused = platform::open_folder(target);
    ASSERT_TRUE(refused) << target;
    EXPECT_NE(refused->find("could not be shown"), std::string::npos) << *refused;
  }
  EXPECT_EQ(opener.received(), std::nullopt);
}

TEST(OpenAddress, AFailingOrMissingOpenerIsReported) {
  {
    // The inner block ends this fake before the next program is set, so the reset in its
    // destructor cannot undo that setting.
    FakeOpener failing(3);
    auto failure = platform::open_address("https://example.invalid/");
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("code 3"), std::string::npos) << *failure;
  }
  platform::set_opener_program("/no/such/opener");
  auto failure = platform::open_address("https://example.invalid/");
  // Reset before the assertion: a failed ASSERT_TRUE returns from the test at once and would leave
  // the missing opener set for later tests.
  platform::set_opener_program(std::nullopt);
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("could not be started"), std::string::npos) << *failure;
}
