// jigsaws.json: what the reader accepts, the exact written form, solve
// records, and the file in the data folder.
#include "jigsaw/saves.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "test_env.h"

namespace {

using jigsaw::Camera;
using jigsaw::Cell;
using jigsaw::Group;
using jigsaw::Play;
using jigsaw::Saves;
using jigsaw::Solved;
namespace fs = std::filesystem;

// A saves document with one play whose single group has `group` as its
// members; `play` and `solved` add members to the play and a solved record.
std::string doc(const std::string& group, const std::string& play = "", const std::string& solved = "") {
  // The group text comes without its braces, and the play text is appended after the groups with a
  // comma only when there is some. With group_ok alone the result is
  // {"plays":{"box":{"groups":[{"cells":[[0,1]],"off":[1,2]}]}}}.
  std::string out = R"({"plays":{"box":{"groups":[{)" + group + "}]" + (play.empty() ? "" : "," + play) + "}}";
  if (!solved.empty()) out += R"(,"solved":{"box":{)" + solved + "}}";
  return out + "}";
}
// The smallest group the reader accepts: cells and off are required, while placed may be left out.
// Cases that add a bad member to it therefore fail because of that member alone.
const std::string group_ok = R"("cells":[[0,1]],"off":[1,2])";

TEST(JigsawSaves, DefaultsOfAbsentMembers) {
  auto empty = Saves::deserialize("{}");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->plays.empty() && empty->solved.empty());

  auto only_solved = Saves::deserialize(R"({"solved":{"a":{"secs":12,"no_peek":false}}})");
  ASSERT_TRUE(only_solved);
  EXPECT_TRUE(only_solved->plays.empty());
  // A missing peekless reads as no value, not as zero, so older records without it can be told
  // apart.
  EXPECT_EQ(only_solved->solved.at("a"), (Solved{12.0f, false, std::nullopt}));

  auto play = Saves::deserialize(doc(group_ok));
  ASSERT_TRUE(play);
  const Play& p = play->plays.at("box");
  EXPECT_EQ(p.elapsed, 0.0f);
  EXPECT_FALSE(p.peeked);
  EXPECT_FALSE(p.cam);
  ASSERT_EQ(p.groups.size(), 1u);
  EXPECT_EQ(p.groups[0], (Group{{Cell{0, 1}}, {1.0f, 2.0f}, false}));
}

TEST(JigsawSaves, ReadsEveryMember) {
  // Packs the accepted liberties into one document: a byte order mark, members in any order,
  // unknown members at three levels ("note", "written_by" and its nested content), an empty cell
  // list, exponents in either case, and trailing white space. 65535 is the largest row that fits
  // the 16-bit cell index.
  const auto saves = Saves::deserialize(
      "\xEF\xBB\xBF"
      R"({"plays":{"a":{"cam":[1920.5,1080,2.25],"peeked":true,"elapsed":12,"groups":[)"
      R"({"placed":true,"off":[0,-0.5],"cells":[[0,0],[0,1],[65535,7]],"note":"x"},{"cells":[],"off":[3e2,1E-3]}]}},)"
      R"("solved":{"a":{"peekless":80.5,"no_peek":true,"secs":70},"b":{"secs":5.5,"no_peek":false,"peekless":null}},)"
      R"("written_by":{"app":[1,2,3]}} )"
      "\n");
  ASSERT_TRUE(saves);
  const Play& p = saves->plays.at("a");
  EXPECT_EQ(p.elapsed, 12.0f) << "an integer reads as a float";
  EXPECT_TRUE(p.peeked);
  EXPECT_EQ(p.cam, (Camera{1920.5f, 1080.0f, 2.25f}));
  ASSERT_EQ(p.groups.size(), 2u);
  EXPECT_EQ(p.groups[0], (Group{{Cell{0, 0}, Cell{0, 1}, Cell{65535, 7}}, {0.0f, -0.5f}, true}));
  EXPECT_EQ(p.groups[1], (Group{{}, {300.0f, 0.001f}, false}));
  // The peekless time may be longer than secs: the best time overall, 70, can come from a solve
  // with a peek.
  EXPECT_EQ(saves->solved.at("a"), (Solved{70.0f, true, 80.5f}));
  EXPECT_EQ(saves->solved.at("b"), (Solved{5.5f, false, std::nullopt}));
}

TEST(JigsawSaves, UnreadableDocuments) {
  // Each text breaks one rule, and a single break refuses the whole document instead of dropping
  // the bad entry. Cell numbers must be integers from 0 to 65535, so -1, 70000 and even 1.0 fail.
  // Null is refused for elapsed, off and placed, though cam and peekless accept it. 1e39 exceeds
  // the largest float, about 3.4e38, and 1e400 exceeds a double as well. Objects cannot be given
  // as arrays of their members in order.
  const std::vector<std::pair<const char*, std::string>> cases{
      {"group without off", doc(R"("cells":[[0,1]])")},
      {"group without cells", doc(R"("off":[0,0])")},
      {"play without groups", R"({"plays":{"box":{"elapsed":1}}})"},
      {"solved without no_peek", R"({"solved":{"a":{"secs":1}}})"},
      {"solved without secs", R"({"solved":{"a":{"no_peek":true}}})"},
      {"negative row", doc(R"("cells":[[-1,0]],"off":[0,0])")},
      {"column of 70000", doc(R"("cells":[[0,70000]],"off":[0,0])")},
      {"cell with a fraction", doc(R"("cells":[[0,1.0]],"off":[0,0])")},
      {"cell of three numbers", doc(R"("cells":[[0,1,2]],"off":[0,0])")},
      {"cell of one number", doc(R"("cells":[[0]],"off":[0,0])")},
      {"cell as an object", doc(R"("cells":[{"row":0,"col":1}],"off":[0,0])")},
      {"off of one number", doc(R"("cells":[],"off":[0])")},
      {"off of three numbers", doc(R"("cells":[],"off":[0,0,0])")},
      {"off null", doc(R"("cells":[],"off":null)")},
      {"off as a string", doc(R"("cells":[],"off":["0","0"])")},
      {"cam of two numbers", doc(group_ok, R"("cam":[1,2])")},
      {"cam as an object", doc(group_ok, R"("cam":{"x":1,"y":2,"zoom":1})")},
      {"elapsed null", doc(group_ok, R"("elapsed":null)")},
      {"elapsed as a string", doc(group_ok, R"("elapsed":"12")")},
      {"elapsed beyond a float", doc(group_ok, R"("elapsed":1e39)")},
      {"elapsed beyond a double", doc(group_ok, R"("elapsed":1e400)")},
      {"peeked as a number", doc(group_ok, R"("peeked":1)")},
      {"placed null", doc(group_ok + R"(,"placed":null)")},
      {"no_peek as a string", R"({"solved":{"a":{"secs":1,"no_peek":"true"}}})"},
      {"member twice in a group", doc(group_ok + R"(,"placed":true,"placed":false)")},
      {"member twice in a play", doc(group_ok, R"("peeked":true,"peeked":true)")},
      {"plays twice", R"({"plays":{},"plays":{}})"},
      {"play as an array", R"({"plays":{"a":[[],0,false,null]}})"},
      {"group as an array", R"({"plays":{"a":{"groups":[[[],[0,0],false]]}}})"},
      {"solved as an array", R"({"solved":{"a":[1,true,null]}})"},
      {"top level an array", "[{},{}]"},
      {"plays as an array", R"({"plays":[]})"},
      {"trailing characters", "{} {}"},
      {"not JSON", "plays"},
      {"empty", ""},
  };
  for (const auto& [what, text] : cases) EXPECT_FALSE(Saves::deserialize(text)) << what;
}

TEST(JigsawSaves, RepeatedSlugTakesTheLaterEntry) {
  // Slugs are map keys, so a repeat overwrites the earlier entry. That differs from the fixed
  // members such as "placed" or "plays", where a repeat refuses the document. Here solved also
  // comes before plays, which the reader allows.
  const auto saves = Saves::deserialize(
      R"({"solved":{"a":{"secs":1,"no_peek":true},"a":{"secs":2,"no_peek":false}},"plays":{"a":{"groups":[]}}})");
  ASSERT_TRUE(saves);
  EXPECT_EQ(saves->solved.at("a").secs, 2.0f);
}

TEST(JigsawSaves, WrittenForm) {
  EXPECT_EQ(Saves{}.serialize(), R"({"plays":{},"solved":{}})");

  Saves saves;
  // The entries are added as b, a and z, y but are expected in sorted order, so the text does not
  // depend on the order of insertion.
  saves.plays["b"] =
      Play{{Group{{Cell{0, 0}, Cell{1, 2}}, {12.0f, -0.1f}, true}, Group{{Cell{3, 4}}, {1e20f, 0}, false}},
           90.0f,
           true,
           Camera{1920, 1080.5f, 0.7f}};
  // An absent camera is written as null instead of being left out, and the reader must take that
  // null back as no camera.
  saves.plays["a"] = Play{{}, 0.1f, false, std::nullopt};
  saves.solved["z"] = Solved{80.0f, true, 90.0f};
  saves.solved["y"] = Solved{3.25f, false, std::nullopt};
  // Whole floats keep a ".0", and others get the shortest text that identifies the float: 0.1f is
  // written as 0.1, not as the longer digits of its value as a double.
  EXPECT_EQ(saves.serialize(), R"({"plays":{"a":{"groups":[],"elapsed":0.1,"peeked":false,"cam":null},)"
                               R"("b":{"groups":[{"cells":[[0,0],[1,2]],"off":[12.0,-0.1],"placed":true},)"
                               R"({"cells":[[3,4]],"off":[1e+20,0.0],"placed":false}],"elapsed":90.0,"peeked":true,)"
                               R"("cam":[1920.0,1080.5,0.7]}},)"
                               R"("solved":{"y":{"secs":3.25,"no_peek":false,"peekless":null},)"
                               R"("z":{"secs":80.0,"no_peek":true,"peekless":90.0}}})");
  EXPECT_EQ(Saves::deserialize(saves.serialize()), saves);
}

TEST(JigsawSaves, FloatsReadBackExactly) {
  Saves saves;
  // These are the edges of the float format: both extremes, the smallest normal and subnormal
  // values, and negative zero. 16777217 is 2^24 + 1, which a float cannot hold, so the literal is
  // already rounded to 16777216 before it is saved.
  const std::vector<float> values{0.1f, 1.0f / 3.0f, -0.0f, 16777217.0f, std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::lowest(), std::numeric_limits<float>::min(),
                                  std::numeric_limits<float>::denorm_min(), 123456.789f,
                                  // Read through a double, its shortest text gives the next float.
                                  7.038531e-26f};
  // Each value is stored in both secs and peekless, so the plain and the optional number are both
  // taken through writing and reading.
  for (std::size_t i = 0; i < values.size(); ++i)
    saves.solved["s" + std::to_string(i)] = Solved{values[i], true, values[i]};
  const auto back = Saves::deserialize(saves.serialize());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, saves);
  // Comparing the texts adds to the check above, because == treats -0.0 and 0.0 as equal and would
  // not notice a lost sign.
  EXPECT_EQ(back->serialize(), saves.serialize());
}

TEST(JigsawSaves, NumbersBelowTheFloatRangeReadAsZeroOrSubnormal) {
  // Too small is not an error, unlike too large. The smallest subnormal is about 1.4e-45: 1e-45 is
  // more than half of it and rounds up to it, while 1e-50 rounds to zero.
  for (const auto& [text, value] : std::vector<std::pair<std::string, float>>{
           {"1e-50", 0.0f}, {"-1e-50", -0.0f}, {"1e-45", std::numeric_limits<float>::denorm_min()}, {"0", 0.0f}}) {
    const auto saves = Saves::deserialize(doc(group_ok, R"("elapsed":)" + text));
    ASSERT_TRUE(saves) << text;
    EXPECT_EQ(saves->plays.at("box").elapsed, value) << text;
  }
}

TEST(JigsawSaves, NumbersWithoutAJsonFormStillWriteAReadableFile) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Saves saves;
  // JSON has no NaN or infinity. Since the reader refuses null for off and elapsed, whatever
  // stands in for such numbers must still be accepted there, or one bad value would cost the
  // player the whole file.
  saves.plays["a"] = Play{{Group{{Cell{0, 0}}, {nan, inf}, false}}, inf, false, Camera{1, nan, 1}};
  saves.solved["a"] = Solved{nan, true, -inf};
  const auto back = Saves::deserialize(saves.serialize());
  ASSERT_TRUE(back) << saves.serialize();
  const Play& p = back->plays.at("a");
  EXPECT_EQ(p.groups[0].off, (std::array<float, 2>{0, 0}));
  EXPECT_EQ(p.elapsed, 0.0f);
  // One number without a JSON form drops the whole camera, because a camera is all three numbers
  // or nothing. Plain numbers fall back to zero instead, and the optional peekless becomes no
  // value.
  EXPECT_FALSE(p.cam);
  EXPECT_EQ(back->solved.at("a"), (Solved{0, true, std::nullopt}));
}

TEST(JigsawSolves, RecordingRules) {
  // An empty before means the box was never solved; peeked belongs to the new solve, not to the
  // old record.
  struct Case {
    const char* what;
    std::optional<Solved> before;
    float secs;
    bool peeked;
    Solved after;
  };
  // secs keeps the lower of the old and new times, whatever the peeks. peekless takes only solves
  // without a peek. An old record with no_peek but no peekless counts its secs as the peekless
  // best: 90 followed by a peeked 80 gives secs 80 and peekless 90, so the earlier time is not
  // lost.
  const std::vector<Case> cases{
      {"first solve without a peek", std::nullopt, 100, false, {100, true, 100.0f}},
      {"first solve after a peek", std::nullopt, 100, true, {100, false, std::nullopt}},
      {"old record without peekless, faster after a peek", Solved{90, true, std::nullopt}, 80, true, {80, true, 90.0f}},
      {"old record without peekless, slower without a peek",
       Solved{90, true, std::nullopt},
       120,
       false,
       {90, true, 90.0f}},
      {"peeked before, first peekless solve", Solved{50, false, std::nullopt}, 70, false, {50, true, 70.0f}},
      {"peeked before and again", Solved{50, false, std::nullopt}, 40, true, {40, false, std::nullopt}},
      {"better peekless time", Solved{50, true, 60.0f}, 55, false, {50, true, 55.0f}},
      {"a peek keeps the peekless best", Solved{50, true, 60.0f}, 30, true, {30, true, 60.0f}},
  };
  for (const auto& c : cases) {
    const Solved after = jigsaw::after_solve(c.before, c.secs, c.peeked);
    EXPECT_EQ(after, c.after) << c.what;
    // Each record that after_solve returns has no_peek set exactly when it holds a peekless time,
    // even if the record before it did not.
    EXPECT_EQ(after.no_peek, after.peekless.has_value()) << c.what;
  }
  EXPECT_EQ(jigsaw::best_peekless(Solved{90, true, std::nullopt}), 90.0f);
  EXPECT_EQ(jigsaw::best_peekless(Solved{90, false, std::nullopt}), std::nullopt);

  Saves saves;
  // Two unfinished boards are needed to show that a solve removes only the board of its own slug.
  saves.plays["a"] = Play{};
  saves.plays["b"] = Play{};
  saves.record_solve("a", 42, false);
  EXPECT_EQ(saves.solved.at("a"), (Solved{42, true, 42.0f}));
  EXPECT_FALSE(saves.plays.count("a")) << "a solved box has no unfinished board";
  EXPECT_TRUE(saves.plays.count("b"));
  // The peeked 40 beats 42 overall, so secs falls while peekless stays at 42 and no_peek stays
  // true.
  saves.record_solve("a", 40, true);
  EXPECT_EQ(saves.solved.at("a"), (Solved{40, true, 42.0f}));
}

// GoogleTest builds a new fixture object for each test, so no test sees the file of another. The
// member order matters: appdata and file are initialised from roaming, which must therefore be
// declared first.
class JigsawSavesFile : public ::testing::Test {
 protected:
  local_service::TempDir roaming;
  local_service::ScopedEnv appdata{"APPDATA", roaming.path().string()};
  fs::path file = roaming.path() / "Quillmoor" / "Tarnwick" / "jigsaws.json";

  // The folders are made first because an ofstream does not create them. The stream is a
  // temporary, closed at the end of its statement, so the bytes are written out before a test
  // calls load(). Binary mode keeps line ends unchanged.
  void put(const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // Reads raw bytes, white space included, so the comparison is exact. A missing file gives an
  // empty string, not an error.
  std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(JigsawSavesFile, LivesInTheDataFolder) { EXPECT_EQ(jigsaw::saves_path(), file); }

TEST_F(JigsawSavesFile, SaveAndLoad) {
  EXPECT_EQ(Saves::load(), Saves{}) << "no file yet";
  Saves saves;
  // One box has only an unfinished play and the other only a solve, so both maps go through the
  // file.
  saves.plays["vantor-street-art"] = Play{{Group{{Cell{0, 0}}, {5, 6}, false}}, 12.5f, true, std::nullopt};
  saves.record_solve("merrow-st-barth", 61.5f, false);
  ASSERT_TRUE(saves.save()) << "folders are created";
  EXPECT_EQ(contents(file), saves.serialize());
  EXPECT_EQ(Saves::load(), saves);
  // Scans the whole folder, so a leftover is found whatever its base name is.
  for (const auto& e : fs::directory_iterator(file.parent_path()))
    EXPECT_NE(e.path().extension(), ".tmp") << "no temporary file stays behind";
}

TEST_F(JigsawSavesFile, UnreadableFileIsPutAside) {
  // This is well-formed JSON, but its group lacks off, so the refusal comes from the contents and
  // not from the syntax.
  const std::string broken = R"({"plays":{"a":{"groups":[{"cells":[[0,0]]}]}}})";
  put(broken);
  EXPECT_EQ(Saves::load(), Saves{});
  EXPECT_FALSE(fs::exists(file));
  // The copy keeps the fixture's path unchanged, and += extends the file name to jigsaws.json.bak,
  // where /= would add a path component.
  EXPECT_EQ(contents(fs::path(file) += ".bak"), broken);
}

TEST_F(JigsawSavesFile, ByteOrderMarkIsSkippedAndTextThatIsNotUtf8IsSetAside) {
  put("\xEF\xBB\xBF"
      R"({"solved":{"a":{"secs":9,"no_peek":false}}})");
  EXPECT_EQ(Saves::load().solved.at("a").secs, 9.0f);

  // The byte E9 is é in Latin-1, but in UTF-8 it opens a three-byte sequence, and the quote after
  // it cannot continue one.
  const std::string latin1 = "{\"solved\":{\"caf\xE9\":{\"secs\":9,\"no_peek\":false}}}";
  put(latin1);
  EXPECT_EQ(Saves::load(), Saves{});
  EXPECT_FALSE(fs::exists(file)) << "the next save must not write over it";
  EXPECT_EQ(contents(fs::path(file) += ".bak"), latin1);
}

TEST(JigsawSavesFolder, NoDataFolderNoFile) {
  // All three variables are cleared because any one left set could still supply a folder on some
  // platform.
  local_service::ScopedEnv appdata{"APPDATA", std::nullopt};
  local_service::ScopedEnv xdg{"XDG_CONFIG_HOME", std::nullopt};
  local_service::ScopedEnv home{"HOME", std::nullopt};
  EXPECT_FALSE(jigsaw::saves_path());
  // Without a path, saving reports failure, while loading gives empty saves just as it does when
  // there is no file yet.
  EXPECT_FALSE(Saves{}.save());
  EXPECT_EQ(Saves::load(), Saves{});
}

}  // namespace
