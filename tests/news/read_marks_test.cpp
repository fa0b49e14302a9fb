// news.json: its exact text, what reads, and the file on disk.
#include "news/read_marks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "api/files.h"
#include "test_env.h"

namespace {

namespace fs = std::filesystem;
using local_service::ScopedEnv;
using local_service::TempDir;
using news::ReadMarks;
using news::Saved;

// Checks the record of read news ids, from its JSON text to the file on disk. The text tests pin
// one exact layout for writing and the forms accepted for reading. The file tests point APPDATA at
// a temporary folder, then load, insert and save there. Loading without a usable record gives an
// empty set that waits for a seed, and a refused file is renamed rather than lost. Ids are strings
// and sort as such, so "10" comes before "9".
TEST(NewsMarksText, WrittenForm) {
  EXPECT_EQ(news::saved_text(Saved{}), "{\n  \"read\": []\n}");
  EXPECT_EQ(news::saved_text(Saved{{"9", "10", "1"}}), "{\n  \"read\": [\n    \"1\",\n    \"10\",\n    \"9\"\n  ]\n}");
  // Quotes, backslashes and control characters are escaped; other characters stay UTF-8.
  EXPECT_EQ(news::saved_text(Saved{{"a\"b\\c\n\x01\xC3\xA9/"}}),
            "{\n  \"read\": [\n    \"a\\\"b\\\\c\\n\\u0001\xC3\xA9/\"\n  ]\n}");
}

// std::string compares its bytes as unsigned, so 0xC3 counts as 195 and follows "z" at 122.
// Compared as signed char it would be -61 and come before "A".
TEST(NewsMarksText, ByteOrderIsUnsigned) {
  // An id with a byte above 0x7F sorts after every ASCII id.
  const Saved saved{{"\xC3\xA9", "z", "A"}};
  EXPECT_EQ(news::saved_text(saved), "{\n  \"read\": [\n    \"A\",\n    \"z\",\n    \"\xC3\xA9\"\n  ]\n}");
}

TEST(NewsMarksText, Reading) {
  struct Case {
    const char* text;
    std::optional<std::set<std::string>> ids;
  };
  // The key must be spelled exactly and appear once, each id must be a string, and nothing may
  // follow the document. Unknown keys are skipped. An empty list is a valid result, distinct from
  // no result.
  const Case cases[] = {
      {R"({"read": []})", std::set<std::string>{}},
      {R"({"read":["2","1","2"]})", std::set<std::string>{"1", "2"}},
      {R"(["x"])", std::nullopt},  // the array form needs an array of ids
      {R"([["x"]])", std::set<std::string>{"x"}},
      {R"({"read":["1"],"other":{"a":[1,2]}})", std::set<std::string>{"1"}},
      {"{}", std::nullopt},
      {R"({"read":null})", std::nullopt},
      {R"({"read":[1]})", std::nullopt},
      {R"({"read":["1"],"read":["1"]})", std::nullopt},
      {R"({"Read":[]})", std::nullopt},
      {R"({"read":[]} {})", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto saved = news::read_saved(c.text);
    ASSERT_EQ(saved.has_value(), c.ids.has_value()) << c.text;
    if (saved) {
      EXPECT_EQ(saved->read, *c.ids) << c.text;
    }
  }
  // A repeated id is written back once.
  EXPECT_EQ(news::saved_text(*news::read_saved(R"({"read":["5","5"]})")), "{\n  \"read\": [\n    \"5\"\n  ]\n}");
}

class NewsMarksFile : public testing::Test {
 protected:
  TempDir roaming;
  // Needs the folder above and must be set before a test calls load, which finds its file through
  // this variable.
  ScopedEnv appdata{"APPDATA", roaming.path().string()};
  fs::path file = roaming.path() / "Quillmoor" / "Tarnwick" / "news.json";

  void put(const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // The fallback text lets a comparison fail readably when there is no file.
  static std::string read(const fs::path& p) { return api::read_file(p).value_or("<missing>"); }
};

TEST_F(NewsMarksFile, Location) { EXPECT_EQ(news::path(), file); }

TEST_F(NewsMarksFile, NoFileWaitsForASeed) {
  const ReadMarks marks = ReadMarks::load(true);
  EXPECT_TRUE(marks.ids.empty());
  // Tells a first run apart from a user who has read nothing; the ids are empty in both cases.
  EXPECT_TRUE(marks.seed_pending);
  EXPECT_TRUE(marks.persist);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(NewsMarksFile, EmptyReadListIsNoSeed) {
  put(R"({"read": []})");
  const ReadMarks marks = ReadMarks::load(true);
  EXPECT_TRUE(marks.ids.empty());
  EXPECT_FALSE(marks.seed_pending);
}

TEST_F(NewsMarksFile, ByteOrderMarksAreSkipped) {
  // Two marks in a row, so skipping just one would leave text that does not parse.
  put("\xEF\xBB\xBF\xEF\xBB\xBF{\"read\":[\"3\"]}");
  const ReadMarks marks = ReadMarks::load(true);
  EXPECT_EQ(marks.ids, (std::set<std::string>{"3"}));
  EXPECT_FALSE(marks.seed_pending);
  EXPECT_TRUE(fs::exists(file));
}

TEST_F(NewsMarksFile, RefusedFileIsPutAside) {
  for (const std::string bad : {"{}", R"({"read":[1]})", "{\"read\":["}) {
    put("old");
    // The append changes a path in place, so it is done on a temporary copy and the fixture's own
    // path stays as it was.
    fs::rename(file, fs::path(file) += ".bak");  // an older set-aside copy is replaced
    put(bad);
    const ReadMarks marks = ReadMarks::load(true);
    EXPECT_TRUE(marks.ids.empty()) << bad;
    EXPECT_TRUE(marks.seed_pending) << bad;
    EXPECT_FALSE(fs::exists(file)) << bad;
    EXPECT_EQ(read(fs::path(file) += ".bak"), bad);
  }
}

TEST_F(NewsMarksFile, NotUtf8IsSetAside) {
  // The byte 0xFF cannot occur in UTF-8. The JSON around it is well formed, yet the whole file is
  // refused and its bytes are kept unchanged in the copy.
  put("{\"read\":[\"\xFF\"]}");
  const ReadMarks marks = ReadMarks::load(true);
  EXPECT_TRUE(marks.seed_pending);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(read(fs::path(file) += ".bak"), "{\"read\":[\"\xFF\"]}");
}

TEST_F(NewsMarksFile, SaveAndLoadAgain) {
  ReadMarks marks = ReadMarks::load(true);
  EXPECT_TRUE(marks.insert("1318245601234567890"));
  EXPECT_TRUE(marks.insert("10"));
  EXPECT_FALSE(marks.insert("10"));
  // Nothing has made the parent folders in this test, so saving has to create them.
  marks.save();
  EXPECT_EQ(read(file), "{\n  \"read\": [\n    \"10\",\n    \"1318245601234567890\"\n  ]\n}");
  EXPECT_FALSE(fs::exists(fs::path(file) += ".tmp"));
  const ReadMarks again = ReadMarks::load(true);
  EXPECT_EQ(again.ids, marks.ids);
  EXPECT_FALSE(again.seed_pending);
  EXPECT_TRUE(again.contains("10"));
  // Ids match whole: "1" is not found although both stored ids begin with it.
  EXPECT_FALSE(again.contains("1"));
}

// With persistence off the file is neither read nor written, and no seed is awaited, even though
// the set starts empty.
TEST_F(NewsMarksFile, NoPersistenceTouchesNothing) {
  put(R"({"read":["1"]})");
  ReadMarks marks = ReadMarks::load(false);
  EXPECT_TRUE(marks.ids.empty());
  EXPECT_FALSE(marks.seed_pending);
  marks.insert("2");
  marks.save();
  EXPECT_EQ(read(file), R"({"read":["1"]})");
}

TEST_F(NewsMarksFile, FailedWriteIsSilent) {
  // A folder where the file should be: the write fails, nothing throws.
  fs::create_directories(file);
  // Built by hand rather than loaded, so that saving is the only step to meet the folder.
  ReadMarks marks;
  marks.persist = true;
  marks.insert("1");
  marks.save();
  EXPECT_TRUE(fs::is_directory(file));
}

}  // namespace

namespace {

// Stands outside the fixture, which would set APPDATA. With none of the three variables there is
// no path, yet loading still gives marks that can be used in memory.
TEST(NewsMarksNoFolder, NothingIsReadOrWritten) {
  ScopedEnv appdata("APPDATA", std::nullopt), xdg("XDG_CONFIG_HOME", std::nullopt), home("HOME", std::nullopt);
  EXPECT_FALSE(news::path());
  ReadMarks marks = ReadMarks::load(true);
  EXPECT_TRUE(marks.seed_pending);
  marks.insert("1");
  marks.save();  // no path: nothing to do, nothing to fail
}

}  // namespace
