/*
 * Checks how checklist progress is written to disk, read back and protected when something goes
 * wrong. saved_json and read_saved are tested on plain text, while load and save go through a real
 * file found by way of APPDATA. The usual path is load, change a flight through flight_mut, then
 * save, which drops flights without marks and writes the rest. A file that cannot be read is moved
 * to the .bak name at load, and a write that fails leaves the old file alone.
 */
#include "checklists/progress/file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "test_env.h"

namespace {

namespace fs = std::filesystem;
using checklists::Phase;
using checklists::progress::ChecklistProgress;
using checklists::progress::Flight;
using checklists::progress::Marks;
using checklists::progress::read_saved;
using checklists::progress::saved_json;
using local_service::ScopedEnv;
using local_service::TempDir;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// The folders are created first because a new roaming folder does not hold them yet, and opening a
// stream creates none.
void write_file(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A roaming data folder of its own for each test.
class ProgressFile : public testing::Test {
 protected:
  // Must stay the first member: members are built in the order they are declared, and the three
  // below take their paths from it.
  TempDir roaming;
  ScopedEnv appdata{"APPDATA", roaming.path().string()};
  fs::path file = roaming.path() / "Quillmoor" / "Tarnwick" / "checklists.json";
  fs::path bak = roaming.path() / "Quillmoor" / "Tarnwick" / "checklists.json.bak";
};

TEST_F(ProgressFile, Location) { EXPECT_EQ(checklists::progress::path(), file); }

TEST_F(ProgressFile, WrittenForm) {
  ChecklistProgress progress;
  // save writes only when persist is set. load sets it from its argument, but this object was not
  // loaded.
  progress.persist = true;
  const std::vector<Phase> phases = {Phase{"pre", "Pre", "", {}, {{"abc", "def", "ghi"}}}};
  progress.flight_mut("demo").toggle(phases, 0, 0);
  checklists::progress::save(progress);
  // The exact text matters because saved files must stay readable. The sig is what phase_sig gives
  // for the lines abc, def, ghi; if that changed, ticks in files already saved would no longer
  // match their phases and would be hidden.
  EXPECT_EQ(read_file(file), R"({
  "flights": {
    "demo": {
      "chosen": {},
      "phases": {
        "pre": {
          "checked": [
            0
          ],
          "sig": "70f224efbae731a3"
        }
      }
    }
  }
})");
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST(ProgressFileForm, SortedNamesAndEscapes) {
  // The maps have no order of their own and are filled here with later names first, so any order
  // in the text must come from saved_json.
  std::unordered_map<std::string, Flight> flights;
  flights["b"].phases["z"] = Marks{"s", {3}};
  flights["b"].phases["a"] = Marks{"s", {1}};
  flights["b"].chosen["w"] = "z";
  flights["b"].chosen["v"] = "a";
  // The name mixes characters that need escapes with bytes that do not, and the index is the
  // largest a 64-bit unsigned number can hold.
  flights["a"].phases["\"q\\\n\x01\x7f\xc3\xa9"] = Marks{"s\t", {18446744073709551615ull}};
  const std::string text = saved_json(flights);
  EXPECT_LT(text.find("\"a\""), text.find("\"b\""));
  EXPECT_LT(text.find("\"v\": \"a\""), text.find("\"w\": \"z\""));
  // The "checked" in the search text picks out phase "a"; flight "a" starts with "chosen" instead.
  EXPECT_LT(text.find("\"a\": {\n          \"checked\""), text.find("\"z\": {"));
  // The quote, the backslash, the newline and byte 1 come out as escapes, while 7F and the two
  // UTF-8 bytes stay as they are. The second half is an ordinary literal because a raw one cannot
  // spell bytes in hex.
  EXPECT_NE(text.find(R"("\"q\\\n\u0001)"
                      "\x7f\xc3\xa9\""),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("sig": "s\t")"), std::string::npos);
  EXPECT_NE(text.find("18446744073709551615"), std::string::npos);
  EXPECT_NE(text.back(), '\n');
  const auto again = read_saved(text);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->flights, flights);
  EXPECT_EQ(saved_json(again->flights), text);
  // Members in byte order: a name with a high byte sorts after plain letters.
  std::unordered_map<std::string, Flight> two;
  two["\xc3\xa9"].phases["p"] = Marks{"s", {}};
  two["z"].phases["p"] = Marks{"s", {}};
  const std::string form = saved_json(two);
  // The byte C3 is above 'z' only when bytes compare as unsigned; as signed values it would be
  // negative and sort first.
  EXPECT_LT(form.find("\"z\""), form.find("\"\xc3\xa9\""));
}

TEST(ProgressFileForm, ReaderRules) {
  struct Case {
    const char* name;
    const char* text;
    bool reads;
  };
  // One bad entry rejects the whole text, not just its own phase. Marks need both sig and checked,
  // while flights and chosen may be missing. Indices must be plain whole numbers, so 1.0 and 1e2
  // fail although their values are whole, and 18446744073709551616 is one past the limit. In the
  // array form a flight is phases then chosen, and marks are sig then checked.
  const Case cases[] = {
      {"empty object", "{}", true},
      {"no flights", R"({"flights":{}})", true},
      {"other keys skipped", R"({"v":2,"flights":{"a":{"x":[],"phases":{"p":{"sig":"s","checked":[],"y":{}}}}}})",
       true},
      {"marks without checked", R"({"flights":{"a":{"phases":{"p":{"sig":"s"}}}}})", false},
      {"marks without sig", R"({"flights":{"a":{"phases":{"p":{"checked":[]}}}}})", false},
      {"sig twice", R"({"flights":{"a":{"phases":{"p":{"sig":"s","sig":"t","checked":[]}}}}})", false},
      {"phases twice", R"({"flights":{"a":{"phases":{},"phases":{}}}})", false},
      {"flights twice", R"({"flights":{},"flights":{}})", false},
      {"negative index", R"({"flights":{"a":{"phases":{"p":{"sig":"s","checked":[-1]}}}}})", false},
      {"fraction", R"({"flights":{"a":{"phases":{"p":{"sig":"s","checked":[1.0]}}}}})", false},
      {"exponent", R"({"flights":{"a":{"phases":{"p":{"sig":"s","checked":[1e2]}}}}})", false},
      {"index too large", R"({"flights":{"a":{"phases":{"p":{"sig":"s","checked":[18446744073709551616]}}}}})", false},
      {"index a string", R"({"flights":{"a":{"phases":{"p":{"sig":"s","checked":["1"]}}}}})", false},
      {"checked an object", R"({"flights":{"a":{"phases":{"p":{"sig":"s","checked":{}}}}}})", false},
      {"chosen a number", R"({"flights":{"a":{"chosen":{"v":1}}}})", false},
      {"phases null", R"({"flights":{"a":{"phases":null}}})", false},
      {"flights an array", R"({"flights":[]})", false},
      {"trailing text", R"({} x)", false},
      {"trailing white space", "{}\r\n\t ", true},
      {"records as arrays", R"([{"a":[{"p":["s",[2,0]]},{"v":"p"}]}])", true},
  };
  for (const auto& c : cases) EXPECT_EQ(read_saved(c.text).has_value(), c.reads) << c.name;

  const auto saved =
      read_saved(R"({"flights":{"a":{"phases":{"p":{"sig":"s","checked":[3,1,3]},"p":{"sig":"t","checked":[0]}},
      "chosen":{"v":"x","v":"p"}},"a":{"phases":{"q":{"sig":"s","checked":[5]}}}}})");
  ASSERT_TRUE(saved);
  // A repeated map member: the later one wins.
  EXPECT_EQ(saved->flights.at("a").phases.at("q").checked, (std::set<std::uint64_t>{5}));
  // The second "a" replaces the first as a whole. Had the two been merged, "p" would still be here
  // beside "q".
  EXPECT_FALSE(saved->flights.at("a").phases.contains("p"));
  // The same rule one level down, for a repeated phase and a repeated choice within one flight. A
  // repeated record field such as sig is an error instead.
  const auto inner =
      read_saved(R"({"flights":{"a":{"phases":{"p":{"sig":"s","checked":[3,1,3]},"p":{"sig":"t","checked":[0]}},
      "chosen":{"v":"x","v":"p"}}}})");
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->flights.at("a").phases.at("p"), (Marks{"t", {0}}));
  EXPECT_EQ(inner->flights.at("a").chosen.at("v"), "p");
  const auto arrays = read_saved(R"([{"a":[{"p":["s",[2,0]]},{"v":"p"}]}])");
  ASSERT_TRUE(arrays);
  EXPECT_EQ(arrays->flights.at("a").phases.at("p"), (Marks{"s", {0, 2}}));
}

TEST_F(ProgressFile, RepeatedIndicesCollapseAndComeBackAscending) {
  write_file(file, R"({"flights":{"a":{"phases":{"p":{"sig":"s","checked":[3,1,3]}}}}})");
  auto progress = checklists::progress::load(true);
  // The indices live in a set, which drops the second 3 and runs in ascending order, so [3,1,3] is
  // saved as 1, 3.
  EXPECT_EQ(progress.flight("a").phases.at("p").checked, (std::set<std::uint64_t>{1, 3}));
  checklists::progress::save(progress);
  EXPECT_NE(read_file(file).find("\"checked\": [\n            1,\n            3\n          ]"), std::string::npos)
      << read_file(file);
}

TEST_F(ProgressFile, BrokenFileIsPutAside) {
  const std::string broken = R"({"flights":{"a":{"phases":{"p":{"sig":"s"}}}}})";
  write_file(file, broken);
  // A copy from an earlier time is already there, to show that the newly broken file replaces it.
  write_file(bak, "older copy");
  auto progress = checklists::progress::load(true);
  EXPECT_TRUE(progress.flights.empty());
  // Saving stays switched on after a failed read. That does no harm to the broken text, which has
  // already been moved out of the way.
  EXPECT_TRUE(progress.persist);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(read_file(bak), broken);
  // The next save writes a fresh file.
  const std::vector<Phase> phases = {Phase{"p", "P", "", {}, {{"a", "b", "c"}}}};
  progress.flight_mut("a").toggle(phases, 0, 0);
  checklists::progress::save(progress);
  EXPECT_TRUE(read_saved(read_file(file)));
}

TEST_F(ProgressFile, ReadableFilesAreLeftInPlace) {
  // Even two byte-order marks in front are skipped. Both texts hold no flights, just as a failed
  // read would give, so it is the untouched file and the absent .bak that show they were read.
  for (const std::string& text : {std::string("{}"), std::string("\xEF\xBB\xBF\xEF\xBB\xBF{\"flights\":{}}")}) {
    write_file(file, text);
    EXPECT_TRUE(checklists::progress::load(true).flights.empty());
    EXPECT_EQ(read_file(file), text);
    EXPECT_FALSE(fs::exists(bak));
  }
  // A flight behind the mark proves that the text after it is really used.
  write_file(file, "\xEF\xBB\xBF{\"flights\":{\"k\":{\"phases\":{\"p\":{\"sig\":\"s\",\"checked\":[0]}}}}}");
  EXPECT_TRUE(checklists::progress::load(true).flights.contains("k"));
  // Not UTF-8: no progress, and the file is set aside before a save can
  // write over it.
  write_file(file, "{\"flights\":{\"\xE9\":{}}}");
  EXPECT_TRUE(checklists::progress::load(true).flights.empty());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(read_file(bak), "{\"flights\":{\"\xE9\":{}}}");
}

TEST_F(ProgressFile, SaveDropsFlightsWithoutMarks) {
  // "gone" has a choice but no phases entry, while "kept" has an entry with no ticks in it. save
  // goes by the entry, so only "gone" is dropped.
  write_file(
      file,
      R"({"flights":{"gone":{"phases":{},"chosen":{"v":"p"}},"kept":{"phases":{"p":{"sig":"s","checked":[]}}}}})");
  auto progress = checklists::progress::load(true);
  EXPECT_EQ(progress.flights.size(), 2u);
  checklists::progress::save(progress);
  // save takes the flight out of the object in memory too, not just out of the file.
  EXPECT_EQ(progress.flights.size(), 1u);
  // Entries that match no document stay as they were, even an empty set.
  const auto saved = read_saved(read_file(file));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->flights.size(), 1u);
  EXPECT_TRUE(saved->flights.at("kept").phases.at("p").checked.empty());
}

TEST_F(ProgressFile, NewFlightDropsTheChecklistFromTheFile) {
  ChecklistProgress progress = checklists::progress::load(true);
  const std::vector<Phase> phases = {Phase{"p", "P", "", {}, {{"a", "b", "c"}}}};
  progress.flight_mut("b").toggle(phases, 0, 0);
  progress.flight_mut("a").toggle(phases, 0, 0);
  checklists::progress::save(progress);
  EXPECT_LT(read_file(file).find("\"a\""), read_file(file).find("\"b\""));
  progress.remove_flight("a");
  // save writes what memory holds and does not merge with the old file, so a removed flight
  // disappears from both.
  checklists::progress::save(progress);
  const auto saved = read_saved(read_file(file));
  ASSERT_TRUE(saved);
  EXPECT_FALSE(saved->flights.contains("a"));
  EXPECT_TRUE(saved->flights.contains("b"));
}

TEST_F(ProgressFile, WithoutPersistenceNothingIsReadOrWritten) {
  write_file(file, R"({"flights":{"k":{"phases":{"p":{"sig":"s","checked":[0]}}}}})");
  const std::string before = read_file(file);
  auto progress = checklists::progress::load(false);
  EXPECT_TRUE(progress.flights.empty());
  EXPECT_FALSE(progress.persist);
  // flight_mut creates the entry it is asked for, so "x" exists but is empty. "y" gets a mark, so
  // that there is something save could have written.
  progress.flight_mut("x");
  progress.flight_mut("y").phases["p"] = Marks{"s", {1}};
  checklists::progress::save(progress);
  EXPECT_EQ(progress.flights.size(), 1u);  // empty flights still go
  EXPECT_EQ(read_file(file), before);
}

TEST_F(ProgressFile, AFailedWriteKeepsTheOldFile) {
  write_file(file, "{}");
  fs::create_directories(file.string() + ".tmp");  // the temporary file cannot be written
  // A file inside makes the folder non-empty, so a plain remove cannot clear it out of the way
  // either.
  write_file(fs::path(file.string() + ".tmp") / "x", "x");
  ChecklistProgress progress = checklists::progress::load(true);
  progress.flight_mut("k").phases["p"] = Marks{"s", {1}};
  checklists::progress::save(progress);
  EXPECT_EQ(read_file(file), "{}");
  // The marks stay in memory after the failed write, so a later save still has them.
  EXPECT_TRUE(progress.flights.contains("k"));
}

// Not a ProgressFile test, because that fixture sets APPDATA. All three variables are cleared so
// that the result does not depend on the machine; load and save must then work without a path and
// leave the marks in memory.
TEST(ProgressFileNoFolder, WithoutADataFolderThereIsNoFile) {
  ScopedEnv appdata("APPDATA", std::nullopt);
  ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
  ScopedEnv home("HOME", std::nullopt);
  EXPECT_FALSE(checklists::progress::path());
  auto progress = checklists::progress::load(true);
  progress.flight_mut("k").phases["p"] = Marks{"s", {1}};
  checklists::progress::save(progress);
  EXPECT_TRUE(progress.flights.contains("k"));
}

}  // namespace
