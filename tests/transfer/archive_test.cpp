#include "transfer/archive.h"

#include <gtest/gtest.h>

#include "transfer/fixtures.h"
#include "transfer/job.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Scratch;
using fixtures::ZipEntry;
using Parts = std::vector<std::string>;

TEST(EntryNames, UnsafeNamesAreRefused) {
  const char* unsafe[] = {
      "../x",
      "addon-a/../../x",
      "/etc/passwd",
      "\\addon\\x",
      "C:\\Windows\\x",
      "C:addon/x",
      "addon/C:/x",
      "addon/a:b",
      "addon/con",
      "addon/CON.txt",
      "addon/lpt1",
      "addon/Com9.dat",
      "addon/COM\xC2\xB9",
      "addon/conin$",
      "addon/aux .txt",
      "addon/x.",
      "addon/x ",
      "addon/a<b",
      "addon/a|b",
      "addon/a?b",
      "addon/a*b",
      "addon/a\"b",
      "addon/a\x01z",
      "addon/a\x7fz",
      "..",
      "addon/..",
      "\\\\server\\share\\x",
      "./",
  };
  for (const char* n : unsafe) EXPECT_EQ(transfer::archive::safe_parts(n), std::nullopt) << n;
  std::string long_name = "addon/" + std::string(256, 'a');
  EXPECT_EQ(transfer::archive::safe_parts(long_name), std::nullopt);
  EXPECT_EQ(transfer::archive::safe_parts(std::string_view("addon/a\0b", 9)), std::nullopt);
}

TEST(EntryNames, SafeNamesAreNormalised) {
  struct Case {
    std::string raw;
    Parts parts;
  };
  const Case cases[] = {
      {"addon-a/./x", {"addon-a", "x"}},
      {"addon-a/b/../x", {"addon-a", "x"}},
      {"addon-a\\sub\\x.bin", {"addon-a", "sub", "x.bin"}},
      {"addon-a//x", {"addon-a", "x"}},
      {"addon-a/", {"addon-a"}},
      {"addon-a/console.txt", {"addon-a", "console.txt"}},
      {"addon-a/COM10", {"addon-a", "COM10"}},
      {"addon-a/" + std::string(255, 'b'), {"addon-a", std::string(255, 'b')}},
      // Not UTF-8: read as code page 437.
      {"addon-a/caf\x82", {"addon-a", "caf\xC3\xA9"}},
      {"addon-a/caf\xC3\xA9", {"addon-a", "caf\xC3\xA9"}},
  };
  for (const auto& c : cases) EXPECT_EQ(transfer::archive::safe_parts(c.raw), c.parts) << c.raw;
}

struct CheckCase {
  const char* what;
  std::vector<ZipEntry> entries;
  std::vector<std::string> packages;
  std::string expected;  // the failure text, or "" for a pass
};

TEST(ArchiveCheck, EveryRuleGivesItsText) {
  Scratch dir("check");
  const std::string m = fixtures::manifest("1.0.0");
  const std::vector<CheckCase> cases = {
      {"no folder entry, other case", {{"addon-a/manifest.json", m}, {"addon-a/data.bin", "x"}}, {"ADDON-A"}, ""},
      {"no packages",
       {{"addon-a/manifest.json", m}},
       {},
       "This archive contains addon-a, not the expected add-on. Contact us."},
      {"file at the top",
       {{"addon-a/", ""}, {"readme.txt", "hi"}},
       {"addon-a"},
       "Unexpected file at the top of the archive: readme.txt. Contact us."},
      {"two folders",
       {{"addon-a/x", "1"}, {"addon-b/y", "2"}},
       {"addon-a", "addon-b"},
       "This archive holds several folders. Contact us."},
      {"climbs out",
       {{"addon-a/manifest.json", m}, {"addon-a/../../evil", "x"}},
       {"addon-a"},
       "This archive is unsafe: Tarnwick won't install it."},
      {"absolute",
       {{"addon-a/manifest.json", m}, {"/tmp/evil", "x"}},
       {"addon-a"},
       "This archive is unsafe: Tarnwick won't install it."},
      {"no manifest", {{"addon-a/x", "1"}}, {"addon-a"}, "addon-a has no manifest.json. Contact us."},
      {"manifest not JSON",
       {{"addon-a/manifest.json", "{"}},
       {"addon-a"},
       "addon-a has no version in its manifest. Contact us."},
      {"manifest not text",
       {{"addon-a/manifest.json", "\xFF\xFE"}},
       {"addon-a"},
       std::string(transfer::archive::kDamaged)},
      {"wrong version",
       {{"addon-a/manifest.json", fixtures::manifest("1.9.9")}},
       {"addon-a"},
       "This archive is version 1.9.9, not 1.0.0. Contact us."},
      {"nested manifest does not count",
       {{"addon-a/sub/manifest.json", m}},
       {"addon-a"},
       "addon-a has no manifest.json. Contact us."},
  };
  for (const auto& c : cases) {
    fs::path zip = dir / "a.zip";
    fixtures::write_zip(zip, c.entries);
    auto r = transfer::archive::check(zip, c.packages, catalog::Version{1, 0, 0});
    if (c.expected.empty()) {
      ASSERT_TRUE(std::holds_alternative<transfer::archive::Checked>(r)) << c.what << ": " << std::get<std::string>(r);
      EXPECT_EQ(std::get<transfer::archive::Checked>(r).top, "addon-a");
    } else {
      ASSERT_TRUE(std::holds_alternative<std::string>(r)) << c.what;
      EXPECT_EQ(std::get<std::string>(r), c.expected) << c.what;
    }
  }
}

TEST(ArchiveCheck, NotAZipOrEmptyIsDamaged) {
  Scratch dir("check");
  fixtures::write(dir / "junk.zip", "this is not a zip archive at all");
  auto r = transfer::archive::check(dir / "junk.zip", {"a"}, {});
  EXPECT_EQ(std::get<std::string>(r), transfer::archive::kDamaged);
  EXPECT_EQ(std::get<std::string>(transfer::archive::check(dir / "missing.zip", {"a"}, {})),
            transfer::archive::kDamaged);
  // An empty archive: just the end-of-central-directory record.
  fixtures::write(dir / "empty.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  EXPECT_EQ(std::get<std::string>(transfer::archive::check(dir / "empty.zip", {"a"}, {})), transfer::archive::kDamaged);
}

TEST(ArchiveExtract, CorruptedDataFailsTheCrcCheck) {
  Scratch dir("extract");
  fs::path zip = dir / "a.zip";
  std::string payload(100000, 'q');
  fixtures::write_zip(zip, {{"addon-a/manifest.json", fixtures::manifest("1.0.0")}, {"addon-a/big.bin", payload}},
                      /*store=*/true);
  auto checked = transfer::archive::check(zip, {"addon-a"}, catalog::Version{1, 0, 0});
  ASSERT_TRUE(std::holds_alternative<transfer::archive::Checked>(checked));
  // Flip a byte inside the stored payload; names and sizes stay valid.
  std::string bytes = fixtures::read(zip);
  size_t at = bytes.find(std::string(1000, 'q'));
  ASSERT_NE(at, std::string::npos);
  bytes[at + 500] = 'X';
  fixtures::write(zip, bytes);
  fs::create_directories(dir / "stage");
  transfer::Job job;
  auto r = transfer::archive::extract(zip, std::get<transfer::archive::Checked>(checked), dir / "stage", job);
  ASSERT_TRUE(std::holds_alternative<std::string>(r));
  EXPECT_EQ(std::get<std::string>(r), transfer::archive::kDamaged);
}

}  // namespace
