/*
 * Checks the rules for entry names, the verdicts on whole archives, the extraction that follows a
 * pass, and the loading of the zip library. The archive tests write a zip into a scratch
 * directory, call check on it with the accepted package names and a version, and read the variant
 * that comes back: a Checked for a pass, a string with the refusal text otherwise. Extraction
 * takes the Checked of an earlier check, so that order is fixed, and the file can be damaged in
 * between. Where the fixture writer can't produce a layout, a sound archive is written first and
 * its bytes are edited.
 */
#include "transfer/archive.h"

#include <gtest/gtest.h>

#include "transfer/fixtures.h"
#include "transfer/job.h"
#include "transfer/zip_layout.h"
#include "transfer/zip_library.h"
#include "zip_edit.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Scratch;
using fixtures::ZipEntry;
using Parts = std::vector<std::string>;

TEST(EntryNames, UnsafeNamesAreRefused) {
  // Depth is what counts for "..": "addon-a/../../x" goes 1, 0, then above the root. Names that
  // end with no part left, such as "addon/.." and "./", are refused too. Device names count in
  // either letter case, with an extension, with a space before it, and with a superscript digit
  // (\xC2\xB9 is a superscript one in UTF-8).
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
  // One part of 256 bytes is one too long; the next test accepts 255.
  std::string long_name = "addon/" + std::string(256, 'a');
  EXPECT_EQ(transfer::archive::safe_parts(long_name), std::nullopt);
  // The explicit length of 9 carries the name past its NUL byte. Built from the bare literal, the
  // view would end at "addon/a", which is a harmless name.
  EXPECT_EQ(transfer::archive::safe_parts(std::string_view("addon/a\0b", 9)), std::nullopt);
}

TEST(EntryNames, SafeNamesAreNormalised) {
  struct Case {
    std::string raw;
    Parts parts;
  };
  // A ".." that stays inside only drops the part before it: "addon-a/b/../x" becomes addon-a, x.
  // Empty parts from "//" or a trailing slash vanish. "console.txt" and "COM10" merely begin like
  // device names, so a prefix match would be too strict.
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
  // safe_parts returns an optional; an empty one compares unequal to any parts, so a refusal fails
  // here without being dereferenced.
  for (const auto& c : cases) EXPECT_EQ(transfer::archive::safe_parts(c.raw), c.parts) << c.raw;
}

// One row of the table below: the entries go into the zip in this order, and packages is the list
// of add-on names that check is told to expect.
struct CheckCase {
  const char* what;
  std::vector<ZipEntry> entries;
  std::vector<std::string> packages;
  std::string expected;  // the failure text, or "" for a pass
};

TEST(ArchiveCheck, EveryRuleGivesItsText) {
  Scratch dir("check");
  const std::string m = fixtures::manifest("1.0.0");
  // The version asked for is 1.0.0 in each row, so a row about versions changes the manifest, not
  // the request. Apart from the fault it is about, a row should be sound, or another rule may
  // answer first with a different text.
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
      // Two entries on one path: the manifest checked would not be the one
      // installed.
      {"a second manifest on the same path",
       {{"addon-a/manifest.json", m}, {"addon-a/./manifest.json", fixtures::manifest("9.0.0")}},
       {"addon-a"},
       std::string(transfer::archive::kUnsafe)},
      {"the same path in another letter case",
       {{"addon-a/manifest.json", m}, {"addon-a/MANIFEST.json", "{}"}},
       {"addon-a"},
       std::string(transfer::archive::kUnsafe)},
      {"a file where a folder must be",
       {{"addon-a/manifest.json", m}, {"addon-a/data", "x"}, {"addon-a/data/x.bin", "y"}},
       {"addon-a"},
       std::string(transfer::archive::kUnsafe)},
      {"a folder entry on a file's path",
       {{"addon-a/manifest.json", m}, {"addon-a/data", "x"}, {"addon-a/data/", ""}},
       {"addon-a"},
       std::string(transfer::archive::kUnsafe)},
      {"folder entries repeated and in other cases",
       {{"addon-a/", ""},
        {"addon-a/Data/", ""},
        {"addon-a/data/", ""},
        {"addon-a/data/x", "1"},
        {"addon-a/manifest.json", m}},
       {"addon-a"},
       ""},
  };
  for (const auto& c : cases) {
    fs::path zip = dir / "a.zip";
    fixtures::write_zip(zip, c.entries);
    auto r = transfer::archive::check(zip, c.packages, catalog::Version{1, 0, 0});
    // ASSERT leaves the whole test at the first wrong kind of result, which keeps the std::get
    // calls after it from throwing. The message that reads the other alternative is evaluated just
    // when the assertion fails.
    if (c.expected.empty()) {
      ASSERT_TRUE(std::holds_alternative<transfer::archive::Checked>(r)) << c.what << ": " << std::get<std::string>(r);
      // The first row asks for "ADDON-A" and still gets "addon-a": the match ignores case, and top
      // keeps the archive's spelling.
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
  // If check passed the file, std::get would throw and the test would fail, so no
  // holds_alternative is needed first.
  EXPECT_EQ(std::get<std::string>(r), transfer::archive::kDamaged);
  EXPECT_EQ(std::get<std::string>(transfer::archive::check(dir / "missing.zip", {"a"}, {})),
            transfer::archive::kDamaged);
  // An empty archive: just the end-of-central-directory record.
  fixtures::write(dir / "empty.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  // The record is 4 signature bytes and 18 zeros, 22 in total, so its entry count is 0. A
  // well-formed zip with nothing in it gets the same text as a broken one.
  EXPECT_EQ(std::get<std::string>(transfer::archive::check(dir / "empty.zip", {"a"}, {})), transfer::archive::kDamaged);
}

TEST(ArchiveExtract, CorruptedDataFailsTheCrcCheck) {
  Scratch dir("extract");
  fs::path zip = dir / "a.zip";
  std::string payload(100000, 'q');
  // Stored, not deflated, so that the payload appears in the file byte for byte and can be found
  // and changed there.
  fixtures::write_zip(zip, {{"addon-a/manifest.json", fixtures::manifest("1.0.0")}, {"addon-a/big.bin", payload}},
                      /*store=*/true);
  auto checked = transfer::archive::check(zip, {"addon-a"}, catalog::Version{1, 0, 0});
  ASSERT_TRUE(std::holds_alternative<transfer::archive::Checked>(checked));
  // Flip a byte inside the stored payload; names and sizes stay valid.
  std::string bytes = fixtures::read(zip);
  // No name or manifest holds 1000 q's in a row, so the first match is the start of the payload,
  // and 500 bytes further is still well inside it.
  size_t at = bytes.find(std::string(1000, 'q'));
  ASSERT_NE(at, std::string::npos);
  bytes[at + 500] = 'X';
  fixtures::write(zip, bytes);
  fs::create_directories(dir / "stage");
  transfer::Job job;
  // The Checked dates from before the damage and its names and sizes still hold, so just reading
  // the data can reveal the change.
  auto r = transfer::archive::extract(zip, std::get<transfer::archive::Checked>(checked), dir / "stage", job);
  ASSERT_TRUE(std::holds_alternative<std::string>(r));
  EXPECT_EQ(std::get<std::string>(r), transfer::archive::kDamaged);
}

// The CRC-32 that zip uses, worked out bit by bit: start from all ones, shift right, complement at
// the end. The empty string gives ~0xFFFFFFFF = 0.
std::uint32_t crc32_of(const std::string& s) {
  std::uint32_t crc = 0xFFFFFFFF;
  // Unsigned, because a signed char such as \x86 would be sign-extended and flip the upper 24 bits
  // of the sum.
  for (unsigned char c : s) {
    crc ^= c;
    // 0u - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // mixed in for a set bit without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// Writers on Windows keep a name in the system's code page and add its
// Unicode form in an extra field; the Unicode form is the name.
TEST(ArchiveCheck, UnicodePathFieldNamesTheEntry) {
  Scratch dir("unicode");
  fs::path zip = dir / "a.zip";
  const std::string raw = "addon-a/\x86\xe3\xaa.txt";  // code page 866
  const std::string unicode = "addon-a/\xD0\x96\xD1\x83\xD0\xBA.txt";
  fixtures::write_zip(zip, {{"addon-a/manifest.json", fixtures::manifest("1.0.0")}, {raw, "x"}});
  // The field's data is a version byte of 1, four bytes for a CRC, then the UTF-8 name. The CRC is
  // filled in at offset 1 by the next line.
  std::string field = std::string(1, '\1') + std::string(4, '\0') + unicode;
  // The CRC covers the raw name from the header, not the Unicode one. It ties the field to that
  // name: a reader ignores the field if the two no longer match.
  zip_edit::put(field, 1, 4, crc32_of(raw));
  {
    // libzip keeps the Unicode field to itself: it goes in under another id,
    // which is then changed in the bytes.
    int err = 0;
    zip_t* z = zip_open(zip.c_str(), 0, &err);
    ASSERT_TRUE(z);
    // Index 1 is the entry with the raw name, written second. The two location flags put one copy
    // in the local header and one in the central directory.
    ASSERT_EQ(
        zip_file_extra_field_set(z, 1, 0xCAFE, ZIP_EXTRA_FIELD_NEW, reinterpret_cast<const zip_uint8_t*>(field.data()),
                                 static_cast<zip_uint16_t>(field.size()), ZIP_FL_CENTRAL | ZIP_FL_LOCAL),
        0);
    ASSERT_EQ(zip_close(z), 0);
  }
  std::string bytes = fixtures::read(zip);
  int fields = 0;
  for (size_t at = bytes.find(field); at != std::string::npos; at = bytes.find(field, at + 1), ++fields) {
    // An extra field starts with a 2-byte id and a 2-byte size, so the id sits 4 bytes before the
    // data. Checking the old id first proves that the match is a real field.
    ASSERT_EQ(zip_edit::get(bytes, at - 4, 2), 0xCAFEu);
    // The new id has the same width, so no offset or size in the archive moves.
    zip_edit::put(bytes, at - 4, 2, 0x7075);
  }
  // One local and one central copy; fewer would mean that a header still carries the temporary id.
  ASSERT_EQ(fields, 2);
  fixtures::write(zip, bytes);
  auto r = transfer::archive::check(zip, {"addon-a"}, catalog::Version{1, 0, 0});
  ASSERT_TRUE(std::holds_alternative<transfer::archive::Checked>(r)) << std::get<std::string>(r);
  // parts leaves out the top folder, which Checked holds in top. The raw bytes read as code page
  // 437 would have given other letters.
  EXPECT_EQ(std::get<transfer::archive::Checked>(r).entries[1].parts, Parts{"\xD0\x96\xD1\x83\xD0\xBA.txt"});
}

// Whether libzip opens the archive and reads every entry, its CRC-32 checked.
bool libzip_reads_every_entry(const fs::path& zip) {
  int err = 0;
  zip_t* z = zip_open(zip.c_str(), ZIP_RDONLY, &err);
  if (!z) return false;
  bool ok = true;
  for (zip_int64_t i = 0, n = zip_get_num_entries(z, 0); ok && i < n; ++i) {
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
    char buf[4096];
    // Starts above 0 to enter the loop. zip_fread returns 0 at the end and a negative value on an
    // error, a CRC mismatch included, so 0 is the one good ending. An entry that can't be opened
    // skips the loop and fails through f.
    zip_int64_t got = 1;
    while (f && got > 0) got = zip_fread(f, buf, sizeof buf);
    ok = f && got == 0;
    if (f) zip_fclose(f);
  }
  // Closes the archive without writing anything back.
  zip_discard(z);
  return ok;
}

// What the writers' archives never hold: each edit of a sound archive is
// refused as damaged before anything is extracted.
TEST(ArchiveCheck, LayoutsThatCannotBeTrueAreDamaged) {
  Scratch dir("layout");
  fs::path zip = dir / "a.zip";
  const std::string m = fixtures::manifest("1.0.0");
  const std::string text(50000, 't');
  // Two bases are needed: in a stored entry both sizes must agree, while a deflated one can be
  // tested for an impossible ratio.
  fixtures::write_zip(zip, {{"addon-a/manifest.json", m}, {"addon-a/stored.bin", text}}, /*store=*/true);
  const std::string stored = fixtures::read(zip);
  fixtures::write_zip(zip, {{"addon-a/manifest.json", m}, {"addon-a/packed.txt", text}});
  const std::string packed = fixtures::read(zip);
  using zip_edit::with_field;
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Deflate expands at most about 1032 to 1, so 0xF0000000 bytes would need nearly 4 MB of packed
  // data. The huge sizes stay below 0xFFFFFFFF, which in a zip means that the real value is in a
  // zip64 field. The overlap row must stay first, as cases[0] is used again at the end.
  const Case cases[] = {
      {"a second entry over the same stored bytes",
       zip_edit::with_overlap(stored, "addon-a/stored.bin", "addon-a/again.bin")},
      {"a stored entry longer than its data",
       with_field(stored, "addon-a/stored.bin", zip_edit::kUncompressedSize, text.size() + 1)},
      {"a stored entry shorter than its data",
       with_field(stored, "addon-a/stored.bin", zip_edit::kUncompressedSize, text.size() - 1)},
      {"more than deflate can make of the data",
       with_field(packed, "addon-a/packed.txt", zip_edit::kUncompressedSize, 0xF0000000)},
      {"data running into the central directory",
       with_field(packed, "addon-a/packed.txt", zip_edit::kCompressedSize, 300)},
      {"data past the end of the file",
       with_field(packed, "addon-a/packed.txt", zip_edit::kCompressedSize, 0xFFFFFFF0)},
      {"a local header that is not there", with_field(stored, "addon-a/stored.bin", zip_edit::kLocalOffset, 7)},
  };
  // Both bases must pass unedited, or a refusal below would prove nothing about the edit.
  for (const std::string& sound : {stored, packed}) {
    fixtures::write(zip, sound);
    ASSERT_TRUE(std::holds_alternative<transfer::archive::Checked>(
        transfer::archive::check(zip, {"addon-a"}, catalog::Version{1, 0, 0})));
  }
  for (const auto& c : cases) {
    fixtures::write(zip, c.bytes);
    auto r = transfer::archive::check(zip, {"addon-a"}, catalog::Version{1, 0, 0});
    ASSERT_TRUE(std::holds_alternative<std::string>(r)) << c.what;
    EXPECT_EQ(std::get<std::string>(r), transfer::archive::kDamaged) << c.what;
  }
  // The reader alone would extract the shared bytes twice.
  fixtures::write(zip, cases[0].bytes);
  // Shows that the overlap can't be left to libzip's own errors: its reads succeed and the CRCs
  // match, so check has to compare the layout itself.
  EXPECT_TRUE(libzip_reads_every_entry(zip));
}

TEST(ArchiveCheck, CommentsAndTrailingPaddingAreAccepted) {
  Scratch dir("layout");
  fs::path zip = dir / "a.zip";
  fixtures::write_zip(zip, {{"addon-a/manifest.json", fixtures::manifest("1.0.0")}, {"addon-a/x", "x"}});
  std::string bytes = fixtures::read(zip);
  // Offset 20 of the end record is the 2-byte comment length, and 7 is the length of "comment".
  // The 10240 zeros appended after it are counted nowhere, so the end record must be found well
  // before the end of the file.
  zip_edit::put(bytes, zip_edit::end_record(bytes) + 20, 2, 7);
  bytes += "comment" + std::string(10240, '\0');
  fixtures::write(zip, bytes);
  auto r = transfer::archive::check(zip, {"addon-a"}, catalog::Version{1, 0, 0});
  ASSERT_TRUE(std::holds_alternative<transfer::archive::Checked>(r)) << std::get<std::string>(r);
  EXPECT_EQ(std::get<transfer::archive::Checked>(r).entries.size(), 2u);
}

}  // namespace

TEST(ZipLibrary, TheSystemsLibraryServesAndAnyOtherIsRefusedWithASentence) {
  // The string alternative holds the text for the user, so it doubles as the failure message.
  auto system = ziplib::open_library_file(ziplib::system_library_file);
  ASSERT_TRUE(std::holds_alternative<ziplib::Library>(system)) << std::get<std::string>(system);
  EXPECT_NE(std::get<ziplib::Library>(system).error_fini, nullptr);
  EXPECT_NE(ziplib::library(), nullptr);
  EXPECT_EQ(ziplib::missing_library_text(), "");

  struct Case {
    std::string file;
    std::string text;
  };
  // Two ways to fail: a file that the loader can't find, and a real library that loads but lacks
  // the zip functions. The first text stops at "(" because the loader's own reason follows, hence
  // starts_with and not equality.
  for (const Case& c : {
           Case{"libtarnwick-absent.so.9",
                "Tarnwick can't read archives: its archive library libtarnwick-absent.so.9 can't be opened ("},
           Case{"libm.so.6",
                "Tarnwick can't read archives: its archive library libm.so.6 has no zip_open. Install a current "
                "libzip, then start Tarnwick again."},
       }) {
    auto refused = ziplib::open_library_file(c.file);
    ASSERT_TRUE(std::holds_alternative<std::string>(refused)) << c.file;
    EXPECT_TRUE(std::get<std::string>(refused).starts_with(c.text)) << std::get<std::string>(refused);
  }
}
