/*
 * Checks how the settings travel between a Prefs value, its JSON text and the file below APPDATA.
 * Most tests first build a DataFolder, because load, save and path find their file through the
 * environment, and then compare whole records or the exact bytes on disk. A file that can't be
 * read as a whole is moved to prefs.json.bak and the defaults take over. The last test covers the
 * order of saves when the writing is put off to a job.
 */
#include "main/prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "test_folder.h"

namespace fs = std::filesystem;

namespace {
// Points APPDATA at a fresh folder for one test.
struct DataFolder : TestFolder {
  // The base class is built first, so path is set by the time it goes into the environment.
  DataFolder() : TestFolder("prefs") { setenv("APPDATA", path.c_str(), 1); }
  // Runs before the base class is destroyed; tests that follow in the same process no longer see
  // this folder.
  ~DataFolder() { unsetenv("APPDATA"); }
  fs::path prefs() const { return path / "Quillmoor" / "Tarnwick" / "prefs.json"; }
};

// The exact bytes of a default file: fields in index order, floats in short form (0.7) and with a
// decimal even when whole (1440.0), and no line break after the closing brace.
const char* const defaults_text =
    "{\n"
    "  \"theme\": \"system\",\n"
    "  \"rail_compact\": false,\n"
    "  \"fs2024\": true,\n"
    "  \"width\": 1440.0,\n"
    "  \"height\": 920.0,\n"
    "  \"placement\": null,\n"
    "  \"maximized\": false,\n"
    "  \"dir_fs2020\": null,\n"
    "  \"dir_fs2024\": null,\n"
    "  \"aircraft_fs2020\": {},\n"
    "  \"aircraft_fs2024\": {},\n"
    "  \"hide_fs2020\": false,\n"
    "  \"hide_fs2024\": false,\n"
    "  \"contact_name\": \"\",\n"
    "  \"last_visit\": null,\n"
    "  \"mini_place\": null,\n"
    "  \"sfx_volume\": 0.7,\n"
    "  \"last_version\": \"\",\n"
    "  \"backdrop\": null,\n"
    "  \"games_unlocked\": false,\n"
    "  \"zoom\": 1.0\n"
    "}";
}  // namespace

TEST(Prefs, DefaultsAndTheirFile) {
  DataFolder dir;
  // No file exists yet, which load treats as the defaults and not as an error.
  Prefs p = Prefs::load();
  EXPECT_EQ(p, Prefs{});
  EXPECT_EQ(p.width, 1440);
  EXPECT_EQ(p.height, 920);
  EXPECT_FLOAT_EQ(p.sfx_volume, 0.7f);
  EXPECT_EQ(p.zoom, 1.0f);
  EXPECT_EQ(p.theme, "system");
  EXPECT_TRUE(p.fs2024);
  EXPECT_EQ(p.to_json(), defaults_text);
  p.save();
  EXPECT_EQ(slurp(dir.prefs()), defaults_text);
}

TEST(Prefs, FullRecordRoundTrips) {
  DataFolder dir;
  Prefs p;
  p.theme = "dark";
  p.rail_compact = true;
  p.fs2024 = false;
  p.width = 1921.5f;
  p.height = 1080;
  p.placement = placement::Rect{-1920, 10, -2, 1090};
  p.maximized = true;
  p.dir_fs2020 = "D:\\Sim\\Community";
  // Given out of key order and with quotes and backslashes in a path, to exercise both the sorting
  // and the escaping.
  p.aircraft_fs2024 = {{"zeta", "E:\\z"}, {"alpha", "E:\\a \"q\""}};
  p.hide_fs2020 = true;
  p.contact_name = "Ada Ł";
  p.last_visit = 20741;
  p.mini_place = placement::Rect{1, 2, 3, 4};
  // A volume above 1 has to come back unchanged; load doesn't cut it down.
  p.sfx_volume = 1.3f;
  p.last_version = "1.1.0";
  p.backdrop = "harbour";
  p.games_unlocked = true;
  p.zoom = 1.25f;
  p.save();
  EXPECT_EQ(Prefs::load(), p);
  std::string text = slurp(dir.prefs());
  // The maps are written in key order; rectangles one number a line.
  EXPECT_LT(text.find("\"alpha\""), text.find("\"zeta\""));
  EXPECT_NE(text.find("  \"placement\": [\n    -1920,\n    10,\n    -2,\n    1090\n  ],"), std::string::npos);
  EXPECT_EQ(text.back(), '}');
}

// One bad value refuses the whole text, while unknown keys are skipped, even when repeated or
// nested. Names are case-sensitive, so "Theme" counts as unknown and its number does no harm. A
// known key given twice is refused even with equal values. The array form goes by position: the
// refused one has 22 entries for 21 fields. 2147483648 is one more than a 32-bit signed integer
// holds.
TEST(Prefs, ReadMapAcceptsAndRefuses) {
  struct Case {
    const char* name;
    const char* text;
    bool reads;
  } cases[] = {
      {"empty object", "{}", true},
      {"unknown key with nested value", R"({"extra":[1,{"a":[null]}],"Theme":5,"extra":{},"zoom":2})", true},
      {"integer floats", R"({"width":1600,"sfx_volume":1,"zoom":2})", true},
      {"nulls for optional fields",
       R"({"placement":null,"mini_place":null,"dir_fs2020":null,"dir_fs2024":null,"last_visit":null,"backdrop":null})",
       true},
      {"array form, short", R"(["dark", true])", true},
      {"array form, too long",
       R"(["dark",false,true,1440,920,null,false,null,null,{},{},false,false,"",null,null,0.7,"",null,false,1,0])",
       false},
      {"theme null", R"({"theme":null})", false},
      {"zoom as text", R"({"zoom":"1.5"})", false},
      {"key twice", R"({"width":1000,"width":1000})", false},
      {"three-number rectangle", R"({"placement":[1,2,3]})", false},
      {"five-number rectangle", R"({"placement":[1,2,3,4,5]})", false},
      {"rectangle out of range", R"({"placement":[1,2,3,2147483648]})", false},
      {"rectangle with decimal", R"({"placement":[1,2,3,4.5]})", false},
      {"decimal last visit", R"({"last_visit":20741.5})", false},
      {"map with number value", R"({"aircraft_fs2020":{"a":1}})", false},
      {"bool as number", R"({"maximized":1})", false},
      {"width null", R"({"width":null})", false},
      {"not an object", R"("prefs")", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Prefs::read_map(c.text).has_value(), c.reads) << c.name;
  // Positions the short array leaves out keep their defaults, so fs2024 stays true.
  auto p = Prefs::read_map(R"(["dark", true])");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->theme, "dark");
  EXPECT_TRUE(p->rail_compact);
  EXPECT_TRUE(p->fs2024);
  EXPECT_EQ(Prefs::read_map(R"({"extra":[1,{"a":[null]}],"zoom":2})")->zoom, 2.0f);
}

TEST(Prefs, LoadRaisesTheSizeAndPutsABrokenFileAside) {
  DataFolder dir;
  spit(dir.prefs(), R"({"width":500,"height":400})");
  Prefs p = Prefs::load();
  EXPECT_EQ(p.width, 900);
  EXPECT_EQ(p.height, 600);
  EXPECT_EQ(p.zoom, 1.0f);
  // Each side is raised on its own: 800 becomes 900, while 700 is already above the minimum of 600
  // and stays.
  spit(dir.prefs(), R"({"width":800,"height":700})");
  p = Prefs::load();
  EXPECT_EQ(p.width, 900);
  EXPECT_EQ(p.height, 700);
  EXPECT_TRUE(fs::exists(dir.prefs()));

  spit(dir.prefs(), R"({"theme":null,"width":1000})");
  // The readable width of 1000 is not rescued from the broken file; the result is the plain
  // defaults.
  EXPECT_EQ(Prefs::load(), Prefs{});
  EXPECT_FALSE(fs::exists(dir.prefs()));
  EXPECT_EQ(slurp(dir.path / "Quillmoor" / "Tarnwick" / "prefs.json.bak"), R"({"theme":null,"width":1000})");
}

// The start-up save comes right after the load: a file the load could not
// read must be out of its way, every setting in it kept.
TEST(Prefs, AFileThatIsNotUtf8IsSetAsideBeforeTheStartUpSave) {
  DataFolder dir;
  // A lone E9 byte followed by a quote is not valid UTF-8, though the JSON around it is well
  // formed.
  const std::string broken = "{\"contact_name\":\"Ren\xE9\",\"width\":1000}";
  spit(dir.prefs(), broken);
  Prefs p = Prefs::load();
  EXPECT_EQ(p, Prefs{});
  p.save();
  EXPECT_EQ(slurp(dir.path / "Quillmoor" / "Tarnwick" / "prefs.json.bak"), broken);
  EXPECT_EQ(slurp(dir.prefs()), defaults_text);
}

// The index is the field's position in the file, counted from 0. A name that doesn't match exactly
// gives key_count, one past the last valid index.
TEST(Prefs, FieldIndexIsExact) {
  EXPECT_EQ(Prefs::field_index("theme"), 0u);
  EXPECT_EQ(Prefs::field_index("backdrop"), 18u);
  EXPECT_EQ(Prefs::field_index("zoom"), 20u);
  EXPECT_EQ(Prefs::field_index("Zoom"), Prefs::key_count);
  EXPECT_EQ(Prefs::field_index("zoom "), Prefs::key_count);
}

TEST(Prefs, NonFiniteFloatsAreSavedReadable) {
  DataFolder dir;
  Prefs p;
  p.zoom = std::numeric_limits<float>::quiet_NaN();
  p.sfx_volume = std::numeric_limits<float>::infinity();
  p.save();
  Prefs back = Prefs::load();
  // Still in place, so load could read what save wrote; a refused file would have been moved
  // aside.
  EXPECT_TRUE(fs::exists(dir.prefs()));
  EXPECT_EQ(back.zoom, 1.0f);
  EXPECT_FLOAT_EQ(back.sfx_volume, 0.7f);
}

// APPDATA comes first and XDG_CONFIG_HOME is used once it is unset. Only the path is computed, so
// the folders need not exist.
TEST(Prefs, DataFolderFollowsAppData) {
  setenv("APPDATA", "/x/roaming", 1);
  EXPECT_EQ(Prefs::path(), fs::path("/x/roaming/Quillmoor/Tarnwick/prefs.json"));
  unsetenv("APPDATA");
  setenv("XDG_CONFIG_HOME", "/x/config", 1);
  EXPECT_EQ(Prefs::path(), fs::path("/x/config/Quillmoor/Tarnwick/prefs.json"));
  unsetenv("XDG_CONFIG_HOME");
}

// A save written off the window's thread keeps the order of the saves: run
// after a later save, it is dropped, so an older state never replaces a newer.
TEST(Prefs, ASaveJobNeverWritesOverALaterSave) {
  DataFolder data;
  Prefs older;
  older.last_version = "1.1.0";
  // The job takes its place in the order of saves here, not when it runs. The save of 1.2.0 below
  // comes after it, which makes the job stale.
  auto job = older.save_job();
  ASSERT_TRUE(job);
  EXPECT_FALSE(std::filesystem::exists(Prefs::path().value())) << "nothing written before the job runs";

  Prefs newer;
  newer.last_version = "1.2.0";
  newer.save();
  job();
  EXPECT_EQ(Prefs::load().last_version, "1.2.0") << "the older job ran last but did not win";

  Prefs later;
  later.last_version = "1.3.0";
  auto in_turn = later.save_job();
  in_turn();
  EXPECT_EQ(Prefs::load().last_version, "1.3.0") << "a job with no later save writes";
}
