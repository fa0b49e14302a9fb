/*
 * Checks the JSON form of Scores and its life on disk. The first tests turn text into records and
 * back without touching files. The later ones go through load and save inside a DataFolder, which
 * points APPDATA at a temporary directory and removes it afterwards. Because the environment
 * belongs to the whole process, a DataFolder or Env must stay alive until the last load or save of
 * its test.
 */
#include "tower/scores.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using tower::Scores;

namespace {

// Binary mode keeps the bytes as they are, so comparisons are exact. A file that cannot be opened
// yields an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces existing content. The temporary stream closes at the end of its statement, so the text
// is written out before the caller reads the file.
void spit(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Sets or clears an environment variable for one scope.
class Env {
 public:
  Env(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied into a string because the pointer from getenv may become invalid
    // once the variable changes.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  // A variable that was absent is unset again rather than set to an empty string, which would be a
  // different state.
  ~Env() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // A copy would restore the variable a second time, possibly undoing a later change.
  Env(const Env&) = delete;
  Env& operator=(const Env&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> old_;
};

// A fresh roaming folder for one test, named by APPDATA.
struct DataFolder {
  // Must be declared before appdata, whose initializer reads it, since members are initialized in
  // declaration order. The process id keeps test processes running at the same time out of each
  // other's folders.
  fs::path root = fs::temp_directory_path() / ("tw-tower-" + std::to_string(getpid()));
  Env appdata{"APPDATA", root.string()};
  // Clears leftovers but does not create the folder, so a test begins with no file and can see
  // whether saving makes the directories.
  DataFolder() { fs::remove_all(root); }
  // The body runs before the members are destroyed, so root is still usable here; APPDATA is
  // restored after that.
  ~DataFolder() { fs::remove_all(root); }
  fs::path folder() const { return root / "Quillmoor" / "Tarnwick"; }
  fs::path file() const { return folder() / "tower.json"; }
  fs::path aside() const { return folder() / "tower.json.bak"; }
};

// The written form is fixed to the byte: this key order, two-space indents, empty containers on
// one line and no newline at the end.
const char* const empty_text =
    "{\n"
    "  \"best\": {},\n"
    "  \"butters\": 0,\n"
    "  \"cleared\": {},\n"
    "  \"endless\": {},\n"
    "  \"diamonds\": [],\n"
    "  \"plus\": []\n"
    "}";

// One completed run with one strike at KBOS and two butter landings, new
// game plus switched on for EGLL.
const char* const one_run_text =
    "{\n"
    "  \"best\": {\n"
    "    \"KBOS\": 1840\n"
    "  },\n"
    "  \"butters\": 2,\n"
    "  \"cleared\": {\n"
    "    \"KBOS\": 1\n"
    "  },\n"
    "  \"endless\": {},\n"
    "  \"diamonds\": [],\n"
    "  \"plus\": [\n"
    "    \"EGLL\"\n"
    "  ]\n"
    "}";

Scores one_run() {
  Scores s;
  s.best = {{"KBOS", 1840}};
  s.butters = 2;
  s.cleared = {{"KBOS", 1}};
  s.plus = {"EGLL"};
  return s;
}

// Gathers values that are easy to lose in a round trip: the largest count, a zero count that must
// differ from a missing entry, an empty code, and codes holding a quote, a backslash, a tab or
// non-ASCII letters.
Scores busy() {
  Scores s;
  s.best = {{"KSFO", 12345}, {"EGLL", 0}, {"LXGB", 4294967295u}, {"ZZZZ", 7}};
  s.butters = 4294967295u;
  s.cleared = {{"KSFO", 0}, {"EGLL", 3}, {"", 1}};
  s.endless = {{"KSFO", 99999}, {"Zürich", 5}};
  s.diamonds = {"KSFO", "xx\"y\\z", "LFKJ"};
  s.plus = {"KSFO", "KDCA", "tab\there"};
  return s;
}

}  // namespace

TEST(TowerScores, ReadsDocuments) {
  Scores example = one_run();
  Scores only_best;
  only_best.best = {{"KJFK", 10}};
  Scores unknown_airports;
  unknown_airports.best = {{"ZZZZ", 5}, {"", 1}, {"Zürich", 2}};
  unknown_airports.diamonds = {"XXXX"};
  Scores largest;
  largest.butters = 4294967295u;
  largest.endless = {{"KLAX", 4294967295u}};
  // Repeats are tolerated inside a map, where the last value wins, but a repeated top-level key
  // makes the document unreadable, even with equal values.
  Scores last_of_repeated_code;
  last_of_repeated_code.best = {{"KBOS", 2}};
  Scores set_of_repeated_code;
  set_of_repeated_code.plus = {"EGLL"};
  Scores escaped;
  escaped.diamonds = {"EG\"LL", "\xC3\xA9"};

  struct Case {
    const char* name;
    std::string text;
    std::optional<Scores> expected;  // none: the file is unreadable
  } cases[] = {
      {"empty object", "{}", Scores{}},
      {"written form of the empty record", empty_text, Scores{}},
      {"example file", one_run_text, example},
      {"keys in another order", R"({"plus":["EGLL"],"cleared":{"KBOS":1},"butters":2,"best":{"KBOS":1840}})", example},
      {"missing keys take defaults", R"({"best":{"KJFK":10}})", only_best},
      {"other keys skipped with their values", R"({"x":[1,{"y":null}],"best":{"KJFK":10},"z":"w"})", only_best},
      {"key in another letter case skipped", R"({"Best":{"KBOS":5},"BUTTERS":3,"best":{"KJFK":10}})", only_best},
      {"codes the game does not know kept", R"({"best":{"ZZZZ":5,"":1,"Zürich":2},"diamonds":["XXXX"]})",
       unknown_airports},
      {"largest counts", R"({"butters":4294967295,"endless":{"KLAX":4294967295}})", largest},
      {"a code repeated in a map keeps its last value", R"({"best":{"KBOS":1,"KBOS":2}})", last_of_repeated_code},
      {"a code repeated in a set is kept once", R"({"plus":["EGLL","EGLL"]})", set_of_repeated_code},
      {"escaped codes", R"({"diamonds":["EG\"LL","\u00e9"]})", escaped},
      {"white space around", " \r\n\t{}\n\t\r ", Scores{}},
      // Each of these makes the whole file unreadable.
      {"butters -1", R"({"butters":-1})", std::nullopt},
      {"butters past 32 bits", R"({"butters":4294967296})", std::nullopt},
      {"butters with a fraction", R"({"butters":2.0})", std::nullopt},
      {"butters with an exponent", R"({"butters":1e3})", std::nullopt},
      {"butters minus zero", R"({"butters":-0})", std::nullopt},
      {"butters as text", R"({"butters":"2"})", std::nullopt},
      {"butters null", R"({"butters":null})", std::nullopt},
      {"best entry 1.5", R"({"best":{"KBOS":1.5}})", std::nullopt},
      {"best entry negative", R"({"best":{"KBOS":-3}})", std::nullopt},
      {"best entry past 32 bits", R"({"cleared":{"KBOS":4294967296}})", std::nullopt},
      {"best entry null", R"({"endless":{"KBOS":null}})", std::nullopt},
      {"best as a list", R"({"best":[["KBOS",1]]})", std::nullopt},
      {"best null", R"({"best":null})", std::nullopt},
      {"set as an object", R"({"diamonds":{"KBOS":true}})", std::nullopt},
      {"set with a number", R"({"plus":["EGLL",3]})", std::nullopt},
      {"set null", R"({"plus":null})", std::nullopt},
      {"duplicate key", R"({"butters":1,"butters":1})", std::nullopt},
      {"duplicate map key", R"({"best":{},"best":{}})", std::nullopt},
      {"list instead of object", "[{},0,{},{},[],[]]", std::nullopt},
      {"empty list", "[]", std::nullopt},
      {"null", "null", std::nullopt},
      {"number", "3", std::nullopt},
      {"empty text", "", std::nullopt},
      {"trailing characters", "{}x", std::nullopt},
      {"second document", "{} {}", std::nullopt},
      {"cut short", R"({"best":{"KBOS":1})", std::nullopt},
      {"bad value in a skipped key", R"({"other":[tru]})", std::nullopt},
      {"lone surrogate", R"({"plus":["\ud800"]})", std::nullopt},
      {"nesting past the limit in a skipped key", "{\"x\":" + std::string(200, '[') + std::string(200, ']') + "}",
       std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = Scores::deserialize(c.text);
    // Has to come before the dereference below, which needs a value. On failure it prints the
    // parser's own message.
    ASSERT_EQ(got.value.has_value(), c.expected.has_value()) << c.name << ": " << got.error;
    if (c.expected) {
      EXPECT_EQ(*got, *c.expected) << c.name;
    } else {
      // Searching backwards from position 0 can match only at the start, so this tests the prefix
      // and leaves the rest of the message free.
      EXPECT_EQ(got.error.rfind("struct Scores: ", 0), 0u) << c.name << ": " << got.error;
    }
  }
}

TEST(TowerScores, NestingJustWithinTheLimitReads) {
  // The record is one level; 126 more in a skipped value still read.
  const std::string text = "{\"x\":" + std::string(126, '[') + std::string(126, ']') + "}";
  EXPECT_TRUE(Scores::deserialize(text).value.has_value());
}

TEST(TowerScores, WritesTheFileForm) {
  EXPECT_EQ(Scores{}.serialize(), empty_text);
  EXPECT_EQ(one_run().serialize(), one_run_text);

  // Entries come out sorted whatever order they went in.
  Scores forward, backward;
  // Fills both records with the same entries, one from 0 to 49 and the other from 49 to 0, so
  // output that followed insertion order would differ.
  for (int i = 0; i < 50; ++i) {
    forward.best.emplace("A" + std::to_string(i), i);
    forward.plus.insert("P" + std::to_string(i));
    backward.best.emplace("A" + std::to_string(49 - i), 49 - i);
    backward.plus.insert("P" + std::to_string(49 - i));
  }
  EXPECT_EQ(forward.serialize(), backward.serialize());
  const std::string text = forward.serialize();
  EXPECT_LT(text.find("\"A0\""), text.find("\"A1\""));
  // Codes sort as text, not by number, so A10 comes before A2.
  EXPECT_LT(text.find("\"A10\""), text.find("\"A2\""));
}

TEST(TowerScores, WrittenRecordsReadBackEqual) {
  for (const Scores& s : {Scores{}, one_run(), busy()}) {
    const std::string text = s.serialize();
    auto again = Scores::deserialize(text);
    ASSERT_TRUE(again.value.has_value()) << again.error << "\n" << text;
    EXPECT_EQ(*again, s) << text;
    // Writing the reread record must give identical text, so repeated loading and saving does not
    // alter the file.
    EXPECT_EQ(again->serialize(), text);
  }
}

TEST(TowerScores, LivesInTheDataFolder) {
  DataFolder data;
  EXPECT_EQ(Scores::path(), data.file());
}

TEST(TowerScores, WithoutADataFolderNothingIsReadOrWritten) {
  // With all three variables unset, path() has no value. Saving then does nothing and loading
  // returns the default record, with no exception from either.
  Env appdata("APPDATA", std::nullopt);
  Env config("XDG_CONFIG_HOME", std::nullopt);
  Env home("HOME", std::nullopt);
  EXPECT_FALSE(Scores::path().has_value());
  Scores s = one_run();
  s.save();
  EXPECT_EQ(Scores::load(), Scores{});
}

TEST(TowerScores, SaveCreatesTheFileAndLoadReadsIt) {
  DataFolder data;
  EXPECT_EQ(Scores::load(), Scores{});
  // Loading from a missing file must not create anything on disk.
  EXPECT_FALSE(fs::exists(data.folder()));

  busy().save();
  EXPECT_EQ(slurp(data.file()), busy().serialize());
  // The temporary file used for writing must be gone after a successful save.
  EXPECT_FALSE(fs::exists(data.folder() / "tower.json.tmp"));
  EXPECT_EQ(Scores::load(), busy());

  // Every save rewrites the whole file.
  one_run().save();
  // Nothing from the busy record remains, so saving replaces the stored scores and does not merge
  // with them.
  EXPECT_EQ(slurp(data.file()), one_run_text);
  EXPECT_EQ(Scores::load(), one_run());
}

TEST(TowerScores, FileWithAByteOrderMarkReads) {
  DataFolder data;
  // Those three bytes are the UTF-8 byte order mark. They are skipped, not treated as damage, so
  // no backup appears.
  spit(data.file(), std::string("\xEF\xBB\xBF") + one_run_text);
  EXPECT_EQ(Scores::load(), one_run());
  EXPECT_FALSE(fs::exists(data.aside()));
}

TEST(TowerScores, EmptyObjectIsNotSetAside) {
  DataFolder data;
  spit(data.file(), "{}");
  EXPECT_EQ(Scores::load(), Scores{});
  // A valid file that happens to hold only defaults stays untouched. The loaded record alone
  // cannot tell this from damage, so the files are checked too.
  EXPECT_EQ(slurp(data.file()), "{}");
  EXPECT_FALSE(fs::exists(data.aside()));
}

TEST(TowerScores, DamagedFileIsSetAsideAndTheNextSaveWritesAFreshOne) {
  DataFolder data;
  // Already occupies the backup name, to show that setting a file aside replaces an older backup.
  spit(data.aside(), "an older damaged file");
  const std::string damaged = R"({"best":{"KBOS":1840},"butters":-1})";
  spit(data.file(), damaged);

  Scores s = Scores::load();
  EXPECT_EQ(s, Scores{});
  // The damaged file is moved, not copied, so a later save cannot overwrite the only copy of the
  // player's data.
  EXPECT_FALSE(fs::exists(data.file()));
  EXPECT_EQ(slurp(data.aside()), damaged);

  s.butters = 1;
  s.save();
  EXPECT_EQ(Scores::load().butters, 1u);
  // An ordinary save leaves the backup alone.
  EXPECT_EQ(slurp(data.aside()), damaged);
}

TEST(TowerScores, FileThatIsNotTextIsSetAside) {
  DataFolder data;
  // The byte FF cannot occur in valid UTF-8, so the text is rejected although its JSON structure
  // is complete.
  const std::string bytes = "{\"plus\":[\"\xFF\"]}";
  spit(data.file(), bytes);
  EXPECT_EQ(Scores::load(), Scores{});
  EXPECT_FALSE(fs::exists(data.file())) << "the next save must not write over it";
  EXPECT_EQ(slurp(data.aside()), bytes);
}

TEST(TowerScores, FailedSaveLeavesThePreviousFile) {
  DataFolder data;
  one_run().save();
  // A folder in the way of the temporary file makes the write fail.
  fs::create_directories(data.folder() / "tower.json.tmp" / "x");
  // The form taking a path reports the failure. The form without one is then called too, and the
  // earlier file must survive both.
  EXPECT_FALSE(busy().save(data.file()));
  busy().save();
  EXPECT_EQ(slurp(data.file()), one_run_text);
  EXPECT_EQ(Scores::load(), one_run());
}

TEST(TowerScores, KeyInAnotherCaseIsLostAtTheNextSave) {
  DataFolder data;
  spit(data.file(), R"({"Best":{"KBOS":5},"butters":3})");
  Scores s = Scores::load();
  // The skipped "Best" never entered the record, and saving writes only what the record holds. The
  // butters count was read, so it survives.
  s.save();
  EXPECT_EQ(slurp(data.file()).find("KBOS"), std::string::npos);
  EXPECT_EQ(Scores::load().butters, 3u);
}
