// articles.json: what the reader accepts, the exact text written, and the
// file's life in a real data folder (put aside when broken, replaced whole).
#include "articles/saved.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "test_env.h"

namespace {

using articles::Progress;
using articles::Saved;
namespace fs = std::filesystem;

// Pins the layout: two spaces of indent, empty containers closed on their own line, and no line
// break at the end.
TEST(ReadingState, EmptyStateIsFourLines) { EXPECT_EQ(Saved{}.to_json(), "{\n  \"seen\": [],\n  \"progress\": {}\n}"); }

TEST(ReadingState, OneSeenOneProgressIsTwelveLines) {
  Saved s;
  s.seen.insert("winter-ops");
  // 0.25 and 1835.5 are exact in binary, so this test depends on the layout and not on rounding.
  s.progress["winter-ops"] = Progress{0.25f, 1835.5f, false};
  EXPECT_EQ(s.to_json(),
            "{\n"
            "  \"seen\": [\n"
            "    \"winter-ops\"\n"
            "  ],\n"
            "  \"progress\": {\n"
            "    \"winter-ops\": {\n"
            "      \"at\": 0.25,\n"
            "      \"y\": 1835.5,\n"
            "      \"done\": false\n"
            "    }\n"
            "  }\n"
            "}");
}

TEST(ReadingState, NumbersAreShortestFloatsWithAPointOrExponent) {
  struct Case {
    float value;
    const char* written;
  };
  const Case cases[] = {{0.0f, "0.0"}, {1.0f, "1.0"}, {0.42f, "0.42"}, {2600.0f, "2600.0"}, {0.7f, "0.7"}};
  for (const auto& c : cases) {
    Saved s;
    s.progress["a"] = Progress{c.value, 0, true};
    const std::string text = s.to_json();
    // The comma in the searched text ends the number: a longer form such as 0.41999998 or 0.420
    // would not match `0.42,`.
    EXPECT_NE(text.find(std::string("\"at\": ") + c.written + ","), std::string::npos) << text;
    EXPECT_EQ(Saved::from_json(text), s);
  }
  Saved tiny;
  // Values near both ends of the float range. Their spelling is left open and only the round trip
  // is checked.
  tiny.progress["a"] = Progress{1e-7f, 3e38f, true};
  EXPECT_EQ(Saved::from_json(tiny.to_json()), tiny) << tiny.to_json();
}

// The order is by byte value and not by alphabet: "B" (0x42) comes before "a" (0x61), "a" before
// the longer "a-b", "-" (0x2D) before "b", and the accented slug last because its first byte is
// 0xC3.
TEST(ReadingState, SlugsInByteOrder) {
  Saved s;
  for (const char* slug : {"b", "ab", "a", "B", "\xC3\xA9t\xC3\xA9", "a-b"}) s.seen.insert(slug);
  const std::string text = s.to_json();
  EXPECT_EQ(
      text,
      "{\n  \"seen\": [\n    \"B\",\n    \"a\",\n    \"a-b\",\n    \"ab\",\n    \"b\",\n    \"\xC3\xA9t\xC3\xA9\"\n  "
      "],\n  \"progress\": {}\n}");
}

TEST(ReadingState, StringsEscapedOnlyWhereJsonNeedsIt) {
  Saved s;
  // The quote, the backslash, the line feed and the control character 1 have to be escaped; the
  // ellipsis, three UTF-8 bytes, and the slash stay as they are.
  s.seen.insert("q\"b\\c\n\x01\xE2\x80\xA6/");
  const std::string text = s.to_json();
  // The first piece is a raw string, so its backslashes are those of the written file. The second
  // is an ordinary literal, so its escapes turn into the bytes themselves.
  EXPECT_NE(text.find(R"("q\"b\\c\n\u0001)"
                      "\xE2\x80\xA6/\""),
            std::string::npos)
      << text;
  EXPECT_EQ(Saved::from_json(text), s);
}

TEST(ReadingState, ReaderRules) {
  EXPECT_EQ(Saved::from_json("{}"), Saved{});
  EXPECT_EQ(Saved::from_json("[]"), Saved{}) << "the array form may leave off its trailing values";
  // Repeats are accepted inside `seen` and among the slugs of `progress`, while a repeated field
  // name of the document is refused further down. The later entry also has its keys in another
  // order and a whole number for `at`.
  const auto dup = Saved::from_json(R"({"seen":["a","b","a"],"progress":{
      "a":{"at":0.1,"y":5,"done":false},"a":{"done":true,"y":7,"at":1}}})");
  ASSERT_TRUE(dup);
  EXPECT_EQ(dup->seen, (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(dup->progress.at("a"), (Progress{1.0f, 7.0f, true})) << "the later entry wins";
  EXPECT_EQ(Saved::from_json(dup->to_json()), dup);
  // Slugs are written one per line, so a repeated "a" would show as exactly this text.
  EXPECT_EQ(dup->to_json().find("\"a\",\n    \"a\""), std::string::npos) << "a slug is written once";

  // The array form by position: seen then progress in the document, and at, y, done in an entry.
  // An exponent is allowed here because y is a float.
  const auto arrays = Saved::from_json(R"([["x"],{"x":[0.5,1e3,true]}])");
  ASSERT_TRUE(arrays);
  EXPECT_EQ(arrays->progress.at("x"), (Progress{0.5f, 1000.0f, true}));

  // Leaving off trailing values works for the document but not for an entry, so `[1,0]` fails
  // where `[]` was accepted above. Extra values are refused at both levels, and null never stands
  // for a missing list or number.
  const char* refused[] = {
      "null",
      R"({"seen":null})",
      R"({"progress":null})",
      R"({"seen":["a",1]})",
      R"({"seen":[null]})",
      R"({"progress":{"a":{"at":1,"done":true}}})",
      R"({"progress":{"a":{"at":"1","y":0,"done":true}}})",
      R"({"progress":{"a":{"at":1,"y":null,"done":true}}})",
      R"({"progress":{"a":{"at":1,"y":0,"done":1}}})",
      R"({"progress":{"a":[1,0]}})",
      R"({"progress":{"a":[1,0,true,5]}})",
      R"({"seen":[],"seen":[]})",
      R"(["a"])",
      R"([[],{},1])",
      R"({} x)",
  };
  for (const char* text : refused) EXPECT_FALSE(Saved::from_json(text)) << text;
}

TEST(ReadingState, NumbersReadToTheNearestFloat) {
  // The long decimal lies a hair above 0.1 and has to land on the same float as 0.1f. 1e39 is
  // beyond the largest float, about 3.4e38.
  const auto s = Saved::from_json(R"({"progress":{"a":{"at":1,"y":0.1000000000000000055511151231257827,"done":false},
      "b":{"at":1e39,"y":-1e39,"done":false}}})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->progress.at("a").at, 1.0f);
  EXPECT_EQ(s->progress.at("a").y, 0.1f);
  // Past the float range a value is held at the largest float, so the file
  // written next reads back instead of being put aside.
  EXPECT_EQ(s->progress.at("b").at, std::numeric_limits<float>::max());
  EXPECT_EQ(s->progress.at("b").y, -std::numeric_limits<float>::max());
  EXPECT_EQ(Saved::from_json(s->to_json()), s);
}

TEST(ReadingState, NonFiniteValuesAreWrittenAsZero) {
  Saved s;
  // JSON can write neither infinity nor NaN, and a file containing them would be refused at the
  // next start. Zero keeps the entry readable, and `done` survives.
  s.progress["a"] = Progress{std::numeric_limits<float>::infinity(), std::nanf(""), true};
  const auto back = Saved::from_json(s.to_json());
  ASSERT_TRUE(back) << s.to_json();
  EXPECT_EQ(back->progress.at("a"), (Progress{0, 0, true}));
}

// Points APPDATA at a fresh temporary folder for each test. `roaming` has to be declared before
// `appdata`, whose initializer reads its path; destruction runs the other way round, so the
// variable goes before the folder.
class ReadingStateFile : public ::testing::Test {
 protected:
  local_service::TempDir roaming;
  local_service::ScopedEnv appdata{"APPDATA", roaming.path().string()};
  // Spelled out here instead of calling articles::path(), so that the path test compares two
  // independent results.
  fs::path file() const { return roaming.path() / "Quillmoor" / "Tarnwick" / "articles.json"; }
  void put(const std::string& bytes) const {
    fs::create_directories(file().parent_path());
    // Binary mode keeps the bytes as given; text mode on Windows would change the line ends.
    std::ofstream(file(), std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as empty text, so comparing with expected content fails
  // without an exception.
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST_F(ReadingStateFile, PathIsUnderTheRoamingFolder) { EXPECT_EQ(articles::path(), file()); }

TEST_F(ReadingStateFile, SaveThenLoad) {
  Saved s;
  s.seen = {"a", "b"};
  s.progress["a"] = Progress{0.42f, 2600.0f, false};
  articles::save_state(s, true);
  EXPECT_EQ(read(file()), s.to_json());
  // No temporary file may stay beside the saved one.
  EXPECT_FALSE(fs::exists(file().string() + ".tmp"));
  EXPECT_EQ(articles::load_saved(file()), s);

  Saved other;
  other.seen = {"c"};
  // Saving a different state makes a stray write visible: the file would then hold "c" and no
  // longer match `s`.
  articles::save_state(other, false);
  EXPECT_EQ(articles::load_saved(file()), s) << "without persistence nothing is written";
}

TEST_F(ReadingStateFile, ByteOrderMarksAreSkipped) {
  // Two marks in a row, and both have to be skipped before the JSON starts.
  put("\xEF\xBB\xBF\xEF\xBB\xBF{\"seen\":[\"x\"]}");
  const auto s = articles::load_saved(file());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->seen, (std::set<std::string>{"x"}));
  EXPECT_TRUE(fs::exists(file()));
}

TEST_F(ReadingStateFile, RefusedFileIsPutAsideReplacingAnOlderCopy) {
  std::ofstream(file().string() + ".bak") << "older";
  // The entry has no `y`, which is enough to refuse the whole file.
  put(R"({"progress":{"a":{"at":1,"done":true}}})");
  EXPECT_FALSE(articles::load_saved(file()));
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_EQ(read(file().string() + ".bak"), R"({"progress":{"a":{"at":1,"done":true}}})");
}

TEST_F(ReadingStateFile, MissingFileIsAbsentAndNotUtf8FileIsSetAside) {
  // A missing file is no fault: it gives no state and leaves no .bak behind, unlike a refused one.
  EXPECT_FALSE(articles::load_saved(file()));
  EXPECT_FALSE(fs::exists(file().string() + ".bak"));
  // The byte FF never occurs in UTF-8, so the file is refused although its JSON structure is
  // correct.
  put("{\"seen\":[\"\xFF\"]}");
  EXPECT_FALSE(articles::load_saved(file()));
  EXPECT_FALSE(fs::exists(file())) << "the next save must not write over it";
  EXPECT_EQ(read(file().string() + ".bak"), "{\"seen\":[\"\xFF\"]}");
}

TEST(ReadingStateNoFolder, NoRoamingFolderNoPath) {
  // All three variables are cleared, so that no folder can be derived from any of them on
  // whichever platform runs the test.
  local_service::ScopedEnv appdata{"APPDATA", std::nullopt};
  local_service::ScopedEnv xdg{"XDG_CONFIG_HOME", std::nullopt};
  local_service::ScopedEnv home{"HOME", std::nullopt};
  EXPECT_FALSE(articles::path());
  articles::save_state(Saved{}, true);  // nothing to write to; must not throw
}

}  // namespace
