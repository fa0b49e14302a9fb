/*
 * Checks which checklist documents read, and what the product conversion then makes of them. The
 * first tests give JSON text straight to the reader. The later ones fill a product::Sources with
 * two functions, one that turns an address into a local path and one that turns document text into
 * a checklist, and let the catalog code call them. A document that does not read is an error for
 * the reader but just a missing checklist for the product, so those tests compare whole lists of
 * keys.
 */
#include "checklists/doc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "catalog/parse.h"
#include "product/load.h"
#include "product/product.h"
#include "test_env.h"

namespace {

namespace fs = std::filesystem;
using checklists::ChecklistDoc;

struct Case {
  const char* name;
  std::string text;
  bool reads;
};

TEST(ChecklistDoc, AcceptsAndRejects) {
  const std::string item = R"({"subject":"Battery","expectation":"ON","clue":"24 V"})";
  // A document whose arrays and objects nest `levels` deep, itself counted,
  // the deepest under an ignored key.
  const auto nested = [](int levels) {
    // The object is one level and the arrays are the rest: levels 128 gives 127 brackets inside
    // the object, the deepest text that still reads.
    return R"({"phases":[],"x":)" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
  };
  // Most rejected texts differ from a good one in a single point, so the name tells which rule
  // broke. Keys the reader does not know may repeat and hold any well-formed value, while a known
  // key may appear just once. A null is accepted for variant but not for step, id or phases.
  const std::vector<Case> cases = {
      {"minimal", R"({"phases":[]})", true},
      {"ignored top-level key", R"({"schema":1,"phases":[],"schema":{"x":[1,2]}})", true},
      {"ignored key inside a phase", R"({"phases":[{"id":"a","name":"A","items":[],"colour":null}]})", true},
      {"trailing newline", "{\"phases\":[]}\n", true},
      {"surrounding white space", " \t\r\n{\"phases\":[]} \t\r\n", true},
      {"trailing text", R"({"phases":[]}x)", false},
      {"two documents", R"({"phases":[]}{"phases":[]})", false},
      {"byte-order mark", "\xEF\xBB\xBF{\"phases\":[]}", false},
      {"no phases key", R"({"schema":1})", false},
      {"phases null", R"({"phases":null})", false},
      {"phases twice", R"({"phases":[],"phases":[]})", false},
      {"phase without items", R"({"phases":[{"id":"a","name":"A"}]})", false},
      {"phase without id", R"({"phases":[{"name":"A","items":[]}]})", false},
      {"id given twice", R"({"phases":[{"id":"a","id":"b","name":"A","items":[]}]})", false},
      {"id null", R"({"phases":[{"id":null,"name":"A","items":[]}]})", false},
      {"name a number", R"({"phases":[{"id":"a","name":3,"items":[]}]})", false},
      {"step null", R"({"phases":[{"id":"a","name":"A","step":null,"items":[]}]})", false},
      {"items an object", R"({"phases":[{"id":"a","name":"A","items":{}}]})", false},
      {"variant a number", R"({"phases":[{"id":"a","name":"A","variant":1,"items":[]}]})", false},
      {"Id in another case is not id", R"({"phases":[{"Id":"a","name":"A","items":[]}]})", false},
      {"item complete", R"({"phases":[{"id":"a","name":"A","items":[)" + item + "]}]}", true},
      {"item without clue", R"({"phases":[{"id":"a","name":"A","items":[{"subject":"s","expectation":"e"}]}]})", false},
      {"item as an array", R"({"phases":[{"id":"a","name":"A","items":[["s","e","c"]]}]})", true},
      {"item array too short", R"({"phases":[{"id":"a","name":"A","items":[["s","e"]]}]})", false},
      {"item array too long", R"({"phases":[{"id":"a","name":"A","items":[["s","e","c","d"]]}]})", false},
      {"phase as an array of five", R"({"phases":[["a","A","",null,[]]]})", true},
      {"phase as an array of four", R"({"phases":[["a","A","",null]]})", false},
      {"document as an array", R"([[["a","A","",null,[]]]])", true},
      {"document array too long", R"([[],[]])", false},
      {"a scalar document", R"("phases")", false},
      {"malformed value under an ignored key", R"({"phases":[],"x":[1,]})", false},
      {"escapes in texts", R"({"phases":[{"id":"a\u00e9\n","name":"\"A\"","items":[]}]})", true},
      {"nested 128 levels deep", nested(128), true},
      {"nested 129 levels deep", nested(129), false},
  };
  for (const auto& c : cases) {
    const auto doc = ChecklistDoc::from_json(c.text);
    EXPECT_EQ(static_cast<bool>(doc), c.reads) << c.name << ": " << doc.error;
    // read_checklist is what the product conversion calls, so it must accept and reject exactly
    // the same texts as from_json.
    EXPECT_EQ(checklists::read_checklist(c.text).has_value(), c.reads) << c.name;
  }
}

TEST(ChecklistDoc, DefaultsAndArrayFormReadAlike) {
  // Phase "a" leaves out step and variant, "b" gives variant as null and "c" fills everything, so
  // the three phases cover each way an optional field can arrive.
  const auto objects = ChecklistDoc::from_json(R"({"phases":[
      {"id":"a","name":"A","items":[]},
      {"id":"b","name":"B","step":"FLIGHT_TAKEOFF","variant":null,"items":[]},
      {"id":"c","name":"C","step":"FLIGHT_TAKEOFF","variant":"gear","items":[{"subject":"s","expectation":"e","clue":"c"}]}]})");
  ASSERT_TRUE(objects) << objects.error;
  ASSERT_EQ(objects->phases.size(), 3u);
  EXPECT_EQ(objects->phases[0].step, "");
  EXPECT_FALSE(objects->phases[0].variant);
  EXPECT_FALSE(objects->phases[1].variant);
  EXPECT_EQ(objects->phases[2].variant, "gear");
  EXPECT_EQ(objects->phases[2].items[0].clue, "c");

  // In the array form position stands for the key: id, name, step, variant, items, and for an item
  // subject, expectation, clue. Nothing can be left out, so the defaults are written as "" and
  // null.
  const auto arrays = ChecklistDoc::from_json(R"([[
      ["a","A","",null,[]],
      ["b","B","FLIGHT_TAKEOFF",null,[]],
      ["c","C","FLIGHT_TAKEOFF","gear",[["s","e","c"]]]]])");
  ASSERT_TRUE(arrays) << arrays.error;
  EXPECT_EQ(*arrays, *objects);
}

TEST(ChecklistDoc, DeepValuesUnderIgnoredKeys) {
  // Here levels counts the arrays alone and the object comes on top, so 100 makes a text 101
  // levels deep. The helper in the first test counts the object too.
  auto nested = [](int levels) {
    return R"({"phases":[],"x":)" + std::string(levels, '[') + std::string(levels, ']') + "}";
  };
  EXPECT_TRUE(ChecklistDoc::from_json(nested(100)));
  EXPECT_FALSE(ChecklistDoc::from_json(nested(200)));
  // The depth limit has to stop this early; a reader that recursed through all 100000 levels could
  // run out of stack.
  EXPECT_FALSE(ChecklistDoc::from_json(nested(100000)));
}

// A file that cannot be opened gives an empty string rather than a failure, so a missing demo
// document shows up only in later checks.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path demo_folder = fs::path(TARNWICK_SOURCE_DIR) / "assets/fixtures/media/checklists";

// The demo catalog's checklists, served from a media cache that holds the
// demo documents: every reference gives a checklist under its aircraft key.
TEST(ChecklistDoc, DemoCatalogChecklistsAllLoad) {
  product::Sources sources;
  // Plays the part of the media cache: an address under the prefix becomes a file in the demo
  // folder, and anything else has no path.
  sources.path_for_url = [](std::string_view url) -> std::optional<fs::path> {
    constexpr std::string_view prefix = "https://www.quillmoor.example/media/checklists/";
    if (!url.starts_with(prefix)) return std::nullopt;
    return demo_folder / std::string(url.substr(prefix.size()));
  };
  sources.read_checklist = checklists::read_checklist;
  const auto products = catalog::parse_products(catalog::demo_catalog_bytes(), sources);
  ASSERT_TRUE(products);
  std::vector<std::string> keys;
  for (const auto& p : *products) {
    for (const auto& c : p.checklists) {
      keys.push_back(c.key);
      EXPECT_FALSE(checklists::phases_of(c).empty()) << c.key;
      // The demo pictures hold the hero of each checklist that names one.
      EXPECT_EQ(c.hero.has_value(), c.key != "sea-dunmore") << c.key;
    }
  }
  // Documents that fail are skipped without an error, so only the full list shows that none was
  // lost. It follows the order of the products, then that of the checklists within each.
  EXPECT_EQ(keys, (std::vector<std::string>{"vantor", "corvane", "merrow", "dunmore", "sea-dunmore"}));
}

// What the product conversion makes of documents in the media cache: keys
// from "aircraft" or from the address, and no checklist for a document that
// is missing, broken or without phases.
TEST(ChecklistDoc, ProductConversionKeysAndSkips) {
  local_service::TempDir media;
  // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
  // before the conversion reads them.
  auto put = [&](const std::string& name, std::string_view bytes) {
    std::ofstream(media.path() / name, std::ios::binary) << bytes;
  };
  put("abc.json", read_file(demo_folder / "vantor.json"));
  put("empty.json", R"({"phases":[]})");
  put("broken.json", R"({"phases":[{"id":"a","name":"A"}]})");
  // The byte E9 on its own is not valid UTF-8; apart from that the document would read.
  put("latin1.json", "{\"phases\":[{\"id\":\"\xE9\",\"name\":\"A\",\"items\":[]}]}");
  // A folder under a document's name: the path exists but there is no text to read.
  fs::create_directories(media.path() / "folder.json");
  put("hero.jpg", "jpeg");

  product::Sources sources;
  sources.path_for_url = [&](std::string_view url) -> std::optional<fs::path> {
    constexpr std::string_view prefix = "https://www.quillmoor.example/checklists/";
    if (!url.starts_with(prefix)) return std::nullopt;
    std::string_view rest = url.substr(prefix.size());
    // The query is cut off so that "abc.json?v=3" finds abc.json. Without a '?', find gives npos
    // and substr keeps the whole rest.
    rest = rest.substr(0, rest.find('?'));
    return media.path() / std::string(rest);
  };
  sources.read_checklist = checklists::read_checklist;

  catalog::Raw raw;
  raw.slug = "p";
  raw.name = "P";
  raw.color = "#336699";
  raw.title_font = "dm-sans";
  // The hero comes last here, after the address, so that most calls can leave it out.
  auto ref = [](std::optional<std::string> aircraft, std::string url, std::optional<std::string> hero = {}) {
    return catalog::ChecklistRef{std::move(aircraft), "T", std::nullopt, std::move(hero), std::move(url)};
  };
  const std::string base = "https://www.quillmoor.example/checklists/";
  raw.checklists = {
      ref({}, base + "abc.json?v=3", base + "hero.jpg"),
      ref("own-key", base + "abc.json", base + "missing.jpg"),
      ref({}, base + "abc.json.json"),  // not in the cache
      ref({}, base + "empty.json"),
      ref({}, base + "broken.json"),
      ref({}, base + "latin1.json"),
      ref({}, base + "folder.json"),
      ref({}, "https://elsewhere.example/abc.json"),
      ref({}, base + "abc.json"),
  };
  const auto p = product::Product::from_raw(std::move(raw), sources);
  // Of the nine references the first two and the last survive. The six between them each fail in a
  // different way, and none stops the ones after it.
  ASSERT_EQ(p.checklists.size(), 3u);
  // With no aircraft given, the key is the file name from the address without its query and
  // ".json".
  EXPECT_EQ(p.checklists[0].key, "abc");
  EXPECT_EQ(p.checklists[0].hero, media.path() / "hero.jpg");
  EXPECT_EQ(p.checklists[1].key, "own-key");
  // The picture is not in the cache, which costs the checklist its hero but not its place.
  EXPECT_FALSE(p.checklists[1].hero);
  // Nothing is deduplicated.
  EXPECT_EQ(p.checklists[2].key, "abc");
  // The count is that of vantor.json, stored above as abc.json, so a phase added to that demo
  // document has to be counted here.
  EXPECT_EQ(checklists::phases_of(p.checklists[2]).size(), 11u);
}

}  // namespace
