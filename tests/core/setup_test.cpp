/*
 * Covers the parts an installation is built from: the digest check, the choice of an installer
 * inside a ZIP archive, the program path in a registry text, and the reading of result lines. The
 * archive tests write a real ZIP file, hash its bytes and hand path and digest to
 * extract_installer, which returns either an Installer or an error text. The other tests are plain
 * tables of input and expected output.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include "setup/installer.h"
#include "setup/registry_path.h"
#include "setup/result_file.h"
#include "test_folder.h"

namespace {
// Writes a ZIP archive holding the given entries (name -> content).
void make_zip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  // The ASSERT macros return from this helper only, so after a failure here the calling test still
  // goes on.
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  for (const auto& [name, content] : entries) {
    auto* copy = new std::string(content);
    zip_source_t* s = zip_source_buffer(z, copy->data(), copy->size(), 0);
    ASSERT_GE(zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_RAW), 0);
    // The source is read when the archive closes.
    static std::vector<std::unique_ptr<std::string>> keep;
    // libzip neither copies nor frees the buffer (last argument 0), so the text must outlive
    // zip_close. It sits on the heap behind a pointer, so its address holds while the vector
    // grows.
    keep.emplace_back(copy);
  }
  ASSERT_EQ(zip_close(z), 0);
}

std::string upper(std::string s) {
  // toupper is undefined for negative values, which a plain char above 127 can be.
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(setup::sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(setup::sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(ExtractInstaller, PicksTheFirstTopLevelExe) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;
    std::string want_name;  // empty: "No installer in the archive."
  } cases[] = {
      {"capital extension", {{"readme.txt", "r"}, {"Setup.EXE", "MZ1"}}, "Setup.EXE"},
      {"only in a subfolder", {{"bin/setup.exe", "MZ"}, {"bin\\other.exe", "MZ"}}, ""},
      {"two at the top", {{"first.exe", "MZ1"}, {"second.exe", "MZ2"}}, "first.exe"},
      {"name too short", {{"exe", "x"}, {".ex", "x"}}, ""},
      {"extension only", {{".exe", "MZ"}}, ".exe"},
      {"other program types", {{"setup.msi", "x"}, {"setup.exe.txt", "x"}}, ""},
      {"code page 437 name", {{"Ger\x84t.exe", "MZ"}}, "Ger\xC3\xA4t.exe"},
      {"UTF-8 name", {{"Gr\xC3\xBC\xC3\x9F.exe", "MZ"}}, "Gr\xC3\xBC\xC3\x9F.exe"},
  };
  for (const auto& c : cases) {
    TestFolder dir("zip");
    auto archive = dir / "app.zip";
    make_zip(archive, c.entries);
    std::string digest = setup::sha256_hex(slurp(archive));
    // The digest goes in as capitals although sha256_hex gives small letters, so the comparison
    // must ignore case.
    auto got = setup::extract_installer(archive.string(), upper(digest));
    if (c.want_name.empty()) {
      ASSERT_TRUE(std::holds_alternative<std::string>(got)) << c.name;
      EXPECT_EQ(std::get<std::string>(got), "No installer in the archive.") << c.name;
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<setup::Installer>(got)) << c.name << ": " << std::get<std::string>(got);
    const auto& inst = std::get<setup::Installer>(got);
    EXPECT_EQ(inst.name, c.want_name) << c.name;
    std::string content;
    for (const auto& [n, data] : c.entries)
      if (setup::entry_name_text(n) == c.want_name) content = data;
    EXPECT_EQ(std::string(inst.bytes.begin(), inst.bytes.end()), content) << c.name;
  }
}

TEST(ExtractInstaller, RefusesBeforeOpening) {
  TestFolder dir("refuse");
  auto archive = dir / "app.zip";
  make_zip(archive, {{"setup.exe", "MZ"}});
  auto wrong = setup::extract_installer(archive.string(), std::string(64, '0'));
  EXPECT_EQ(std::get<std::string>(wrong), "The installer doesn't match the one published. Nothing was installed.");

  // The digest "x" can't match anything, yet the read error is what gets reported.
  auto missing = setup::extract_installer((dir / "none.zip").string(), "x");
  ASSERT_TRUE(std::holds_alternative<std::string>(missing));
  EXPECT_TRUE(std::get<std::string>(missing).starts_with("Can't read the installer: "))
      << std::get<std::string>(missing);

  spit(dir / "junk.zip", "this is no archive");
  // The digest is the right one for these bytes, so the refusal comes from the archive format and
  // not from the digest check.
  auto junk = setup::extract_installer((dir / "junk.zip").string(), setup::sha256_hex("this is no archive"));
  EXPECT_EQ(std::get<std::string>(junk), "The installer archive is damaged.");
}

// After outer white space is trimmed, U+00A0 and U+3000 included, a leading quote takes the text
// up to the next quote or the end. Without quotes a ",0" icon index is cut off, but arguments
// stay: "unins000.exe /SILENT" comes back whole.
TEST(RegistryProgramPath, CommandTexts) {
  struct Case {
    const char* in;
    const char* want;
  } cases[] = {
      {"\"C:\\Program Files\\App\\unins000.exe\" /SILENT", "C:\\Program Files\\App\\unins000.exe"},
      {"C:\\App\\app.exe,0", "C:\\App\\app.exe"},
      {"\"C:\\A,B\\app.exe\",0", "C:\\A,B\\app.exe"},
      {"C:\\App\\unins000.exe /SILENT", "C:\\App\\unins000.exe /SILENT"},
      {"  \t\"C:\\open", "C:\\open"},
      {"\xC2\xA0 C:\\x.exe \xE3\x80\x80", "C:\\x.exe"},
      {"", ""},
      {"\"\"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(setup::registry_program_text(c.in), c.want) << c.in;
}

// Each line gives one entry, "go" too, so the first request's result is at index 1. Only "err"
// followed by a space marks an error: "err " gives an empty text, which differs from no error,
// while "error" gives none.
TEST(ResultFile, ErrLines) {
  using Lines = std::vector<std::optional<std::string>>;
  struct Case {
    const char* text;
    Lines want;
  } cases[] = {
      {"go\nok\n", {std::nullopt, std::nullopt}},
      {"go\nerr Disk full\n", {std::nullopt, "Disk full"}},
      {"go\r\nok\r\nerr Disk full\r\n", {std::nullopt, std::nullopt, "Disk full"}},
      {"go\nerr last", {std::nullopt, "last"}},
      {"go", {std::nullopt}},
      {"", {}},
      {"go\nerr \n", {std::nullopt, ""}},
      {"go\nerror\n", {std::nullopt, std::nullopt}},
  };
  for (const auto& c : cases) EXPECT_EQ(setup::err_lines(c.text), c.want) << c.text;
}
