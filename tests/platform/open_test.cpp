#include "platform/open.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// A stand-in for xdg-open that writes its argument count and arguments, one a line.
struct FakeOpener {
  fs::path dir = fs::temp_directory_path() / ("tw-open-" + std::to_string(getpid()));
  fs::path log = dir / "received";

  explicit FakeOpener(int exit_code = 0) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto script = dir / "opener";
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
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace

TEST(OpenAddress, HandsTheAddressOverAsOneArgumentWithoutAShell) {
  FakeOpener opener;
  const std::string tricky = "https://example.invalid/a b?q=\"x\";$(touch pwned)&`id` | tee";
  EXPECT_EQ(platform::open_address(tricky), std::nullopt);
  EXPECT_EQ(opener.received(), "1\n" + tricky + "\n");
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST(OpenAddress, OpensWebAndMailAddressesAndExistingLocalPaths) {
  FakeOpener opener;
  for (std::string address : {std::string("http://example.invalid/"), std::string("HTTPS://Example.invalid/x"),
                              std::string("mailto:someone@example.invalid"), opener.dir.string()}) {
    fs::remove(opener.log);
    EXPECT_TRUE(platform::openable_address(address)) << address;
    EXPECT_EQ(platform::open_address(address), std::nullopt) << address;
    EXPECT_EQ(opener.received(), "1\n" + address + "\n");
  }
}

TEST(OpenAddress, RefusesEverythingElseWithoutStartingTheOpener) {
  FakeOpener opener;
  for (std::string address : {"", "javascript:alert(1)", "file:///etc/passwd", "ftp://example.invalid/", "https://",
                              "mailto:", "smb://host/share", "calc.exe", "--help", "relative/file.txt",
                              "/no/such/file/anywhere", " https://example.invalid/", "www.example.invalid"}) {
    EXPECT_FALSE(platform::openable_address(address)) << address;
    auto refused = platform::open_address(address);
    ASSERT_TRUE(refused) << address;
    EXPECT_NE(refused->find(address), std::string::npos) << *refused;
  }
  EXPECT_EQ(opener.received(), std::nullopt);
}

TEST(OpenAddress, AFailingOrMissingOpenerIsReported) {
  {
    FakeOpener failing(3);
    auto failure = platform::open_address("https://example.invalid/");
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("code 3"), std::string::npos) << *failure;
  }
  platform::set_opener_program("/no/such/opener");
  auto failure = platform::open_address("https://example.invalid/");
  platform::set_opener_program(std::nullopt);
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("could not be started"), std::string::npos) << *failure;
}
