/*
 * Checks how state files are read, written and formatted as JSON. read_state_file gives a value
 * only for one whole, valid document and moves a broken file to .bak; write_state_file goes
 * through a .tmp file and a rename, so the target changes in one step. The tests provoke the
 * failures with real files and folders, and one kills a writing process. The last test pins the
 * text that state_json produces.
 */
#include "json/state_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "test_folder.h"

namespace fs = std::filesystem;

namespace {
struct Marks {
  std::vector<std::string> read;
};
// The pointer is never read; its type alone picks this field list for Marks. Since "read" is
// required, {} counts as broken.
constexpr auto json_fields(const Marks*) { return std::tuple{json::required("read", &Marks::read)}; }
}  // namespace

// Byte order marks are skipped only at the start, however many of the tested one or three there
// are; after the document they are trailing text. An empty file and a bare null are broken too,
// not defaults.
TEST(StateFile, ReadsOrPutsAsideByContent) {
  struct Case {
    const char* name;
    std::string content;
    bool reads;
    bool set_aside;
  } cases[] = {
      {"plain", R"({"read":["a"]})", true, false},
      {"one mark", "\xEF\xBB\xBF{\"read\":[\"a\"]}", true, false},
      {"three marks", "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF{\"read\":[\"a\"]}", true, false},
      {"trailing white space", "{\"read\":[\"a\"]}\n  \t\r\n", true, false},
      {"empty", "", false, true},
      {"null", "null", false, true},
      {"second document", R"({"read":["a"]} {"read":[]})", false, true},
      {"trailing text", R"({"read":["a"]}x)", false, true},
      {"wrong type", R"({"read":"a"})", false, true},
      {"missing required key", R"({})", false, true},
      {"syntax", R"({"read":["a"})", false, true},
      {"invalid UTF-8", "{\"read\":[\"\xFF\"]}", false, true},
      {"mark inside", "{\"read\":[\"a\"]}\xEF\xBB\xBF", false, true},
  };
  for (const auto& c : cases) {
    TestFolder dir("read");
    auto file = dir / "news.json";
    spit(file, c.content);
    auto got = read_state_file<Marks>(file);
    EXPECT_EQ(got.has_value(), c.reads) << c.name;
    if (got) {
      EXPECT_EQ(got->read, std::vector<std::string>{"a"}) << c.name;
    }
    EXPECT_EQ(fs::exists(dir / "news.json.bak"), c.set_aside) << c.name;
    EXPECT_EQ(fs::exists(file), !c.set_aside) << c.name;
    if (c.set_aside) {
      // The copy keeps the exact bytes, so nothing of the user's data is lost when a file can't be
      // read.
      EXPECT_EQ(slurp(dir / "news.json.bak"), c.content) << c.name;
    }
  }
}

TEST(StateFile, MissingFileOrFolderIsAbsentAndTouchesNothing) {
  TestFolder dir("missing");
  EXPECT_FALSE(read_state_file<Marks>(dir / "none.json"));
  fs::create_directories(dir / "folder.json");
  // A folder in the file's place counts as absent, not as broken, so it isn't renamed.
  EXPECT_FALSE(read_state_file<Marks>(dir / "folder.json"));
  EXPECT_TRUE(fs::is_directory(dir / "folder.json"));
  EXPECT_FALSE(fs::exists(dir / "folder.json.bak"));
}

// There is one .bak name only, so the older copy is lost.
TEST(StateFile, SecondBrokenLoadReplacesTheFirstCopy) {
  TestFolder dir("twice");
  spit(dir / "a.json", "first");
  EXPECT_FALSE(read_state_file<Marks>(dir / "a.json"));
  spit(dir / "a.json", "second");
  EXPECT_FALSE(read_state_file<Marks>(dir / "a.json"));
  EXPECT_EQ(slurp(dir / "a.json.bak"), "second");
}

TEST(StateFile, WriteCreatesFoldersReplacesAndIgnoresLeftoverTemporary) {
  TestFolder dir("write");
  auto file = dir.path / "Quillmoor" / "Tarnwick" / "a.json";
  EXPECT_TRUE(write_state_file(file, "one"));
  EXPECT_EQ(slurp(file), "one");
  // A half-written temporary, as a stopped writer would leave it. The next write must replace it
  // and rename it away.
  spit(dir.path / "Quillmoor" / "Tarnwick" / "a.json.tmp", "{\"read\":[\"half");
  EXPECT_TRUE(write_state_file(file, R"({"read":["b"]})"));
  EXPECT_EQ(slurp(file), R"({"read":["b"]})");
  EXPECT_FALSE(fs::exists(dir.path / "Quillmoor" / "Tarnwick" / "a.json.tmp"));
}

TEST(StateFile, FailedWriteLeavesTheOldFileAndAFailedRenameTheNewData) {
  TestFolder dir("fail");
  auto file = dir / "a.json";
  spit(file, "old");
  // A folder in the temporary file's place makes the write fail.
  fs::create_directories(dir / "a.json.tmp" / "x");
  EXPECT_FALSE(write_state_file(file, "new"));
  // The target is touched only by the rename, so a write that fails earlier can't harm it.
  EXPECT_EQ(slurp(file), "old");
  // A folder in the target's place makes the rename fail; the temporary
  // stays with the newest data.
  fs::remove_all(dir / "a.json.tmp");
  // The file has to go first, because no folder can be created where a file stands.
  fs::remove(file);
  fs::create_directories(dir / "a.json" / "x");
  EXPECT_FALSE(write_state_file(file, "new"));
  EXPECT_EQ(slurp(dir / "a.json.tmp"), "new");
  // The parent is a file: nothing can be created.
  spit(dir / "plain", "x");
  EXPECT_FALSE(write_state_file(dir / "plain" / "a.json", "new"));
}

// The two texts differ in letter and length, so a cut or mixed file equals neither. This covers a
// killed process, not a power cut.
TEST(StateFile, KilledWriterLeavesAWholeOldOrNewFile) {
  TestFolder dir("crash");
  auto file = dir / "big.json";
  const std::string a(300000, 'a'), b(200000, 'b');
  ASSERT_TRUE(write_state_file(file, a));
  for (int round = 0; round < 20; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child never leaves this loop, so it can't run on into the test code or remove the
      // shared folder; only the signal ends it.
      for (int i = 0;; ++i) write_state_file(file, i % 2 ? a : b);
    }
    // The delay runs from 3 to 9 ms over the rounds, so that the kill hits different moments of a
    // write.
    std::this_thread::sleep_for(std::chrono::milliseconds(3 + round % 7));
    kill(pid, SIGKILL);
    int status = 0;
    // Reaps the child and makes sure that it no longer writes when the file is read.
    waitpid(pid, &status, 0);
    std::string now = slurp(file);
    ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
  }
}

// Keys keep their insertion order, "z" before "a". Widened to double, 0.7f is about 0.699999988,
// yet the text must say 0.7, and 1440 keeps its ".0". Empty lists and maps stay on one line, é
// isn't escaped and no line break ends the text.
TEST(StateJson, PrettyFormWithFloatsInShortestForm) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["z"] = "text \"quoted\" é";
  j["a"] = static_cast<double>(1440.0f);
  j["f"] = static_cast<double>(0.7f);
  j["d"] = 0.1;
  j["n"] = nullptr;
  j["i"] = -3;
  j["list"] = nlohmann::ordered_json::array({1, 2});
  j["empty_list"] = nlohmann::ordered_json::array();
  j["map"] = nlohmann::ordered_json::object();
  j["nested"] = {{"k", true}};
  EXPECT_EQ(state_json(j),
            "{\n"
            "  \"z\": \"text \\\"quoted\\\" é\",\n"
            "  \"a\": 1440.0,\n"
            "  \"f\": 0.7,\n"
            "  \"d\": 0.1,\n"
            "  \"n\": null,\n"
            "  \"i\": -3,\n"
            "  \"list\": [\n"
            "    1,\n"
            "    2\n"
            "  ],\n"
            "  \"empty_list\": [],\n"
            "  \"map\": {},\n"
            "  \"nested\": {\n"
            "    \"k\": true\n"
            "  }\n"
            "}");
}
