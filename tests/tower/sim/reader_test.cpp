// The airport document reader's rules, on the LFPM document with one thing
// changed at a time: a repeated or missing key, a wrong type, text after the
// value, a point of three numbers, a negative count.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tower/airport/airport.h"
#include "tower/airport/read.h"
#include "tower/airport/registry.h"

namespace {

// Gives each case its own copy of the registered text to edit. If the code is not registered the
// failure is recorded and an empty string comes back, which the caller's ASSERT_FALSE on empty
// stops before any reading.
std::string document() {
  const auto files = tower::airport::registered("LFPM");
  EXPECT_TRUE(files);
  return files ? std::string(files->document) : std::string();
}

// Swaps the first occurrence only and works on a copy. A pattern that is not in the document fails
// the test, because the text would otherwise come back unedited and the case would be reading the
// intact document.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(AirportReader, ReadsTheDocumentAndRefusesEachBrokenRule) {
  const std::string doc = document();
  ASSERT_FALSE(doc.empty());
  const auto plain = tower::airport::read_data(doc);
  ASSERT_TRUE(plain) << plain.error;
  EXPECT_EQ(plain.value->icao, "LFPM");
  ASSERT_EQ(plain.value->runways.size(), 2u);
  EXPECT_EQ(plain.value->runways[0].le, "01");

  EXPECT_TRUE(tower::airport::read_data(doc + " \n\t\r")) << "blanks after the value";
  // The pattern takes the trailing comma with it, so what is left is still well-formed JSON and
  // only the missing key is being judged.
  const auto no_pads = tower::airport::read_data(replaced(doc, "\"helipads\":[[-395,-431]],", ""));
  ASSERT_TRUE(no_pads) << "helipads may be missing";
  EXPECT_TRUE(no_pads.value->helipads.empty());

  // Apart from the halved text, each entry makes one small edit to a document that was just
  // accepted, so a refusal can only come from that edit. The null case keeps the towers key, which
  // separates a wrong type from a missing key.
  const std::pair<const char*, std::string> broken[] = {
      {"text after the value", doc + " x"},
      {"icao repeated with the same value", replaced(doc, "{", "{\"icao\":\"LFPM\",")},
      {"towers missing", replaced(doc, "\"towers\":[[316,-485],[-416,-265]],", "")},
      {"a null where points belong", replaced(doc, "\"towers\":[[316,-485],[-416,-265]]", "\"towers\":null")},
      {"a point of three numbers", replaced(doc, "\"helipads\":[[-395,-431]]", "\"helipads\":[[-395,-431,0]]")},
      {"a point of one number", replaced(doc, "\"helipads\":[[-395,-431]]", "\"helipads\":[[-395]]")},
      {"a negative grid width", replaced(doc, "\"w\":841", "\"w\":-841")},
      {"a fractional grid width", replaced(doc, "\"w\":841", "\"w\":841.5")},
      {"a string for a length", replaced(doc, "\"len_ft\":6480", "\"len_ft\":\"6480\"")},
      {"malformed JSON", doc.substr(0, doc.size() / 2)},
  };
  for (const auto& [what, text] : broken) EXPECT_FALSE(tower::airport::read_data(text)) << what;
}

}  // namespace

namespace {

TEST(AirportTerrain, HeightsClampToTheGridAndNeverGoBelowTheReference) {
  tower::airport::Cache cache;
  for (const char* code : {"LOWI", "KBOS"}) {
    const auto a = tower::airport::cached(cache, code);
    ASSERT_TRUE(a) << code;
    const auto& e = a->data.extent;
    // Far outside the grid a point takes the height at the nearest border.
    EXPECT_EQ(a->height_at(e.half_w * 5, 0), a->height_at(e.half_w, 0)) << code;
    EXPECT_EQ(a->height_at(0, -e.half_h * 5), a->height_at(0, -e.half_h)) << code;
    float highest = 0;
    for (float x = -e.half_w; x <= e.half_w; x += 97)
      for (float y = -e.half_h; y <= e.half_h; y += 97) {
        const float h = a->height_at(x, y);
        EXPECT_GE(h, 0) << code;
        highest = std::max(highest, h);
      }
    // The walk in steps of 97 can miss the peak, so the highest sample may stay below the relief
    // but must not pass it by more than rounding.
    EXPECT_LE(highest, a->relief + 0.01f) << code;
    EXPECT_LE(a->water_points.size(), 700u) << code;
  }
  EXPECT_EQ(tower::airport::cached(cache, "LOWI"), tower::airport::cached(cache, "LOWI")) << "built once";
  EXPECT_FALSE(tower::airport::cached(cache, "lowi")) << "codes are compared exactly";
}

// Level ground keeps one sample instead of a grid that repeats it; its
// height reads the same everywhere and matches the relief.
TEST(AirportTerrain, LevelGroundKeepsOneSampleAndReadsTheSameEverywhere) {
  tower::airport::Cache cache;
  const std::pair<const char*, bool> cases[] = {{"KMDW", true}, {"LFPM", true}, {"LOWI", false}, {"NZQN", false}};
  for (const auto& [code, level] : cases) {
    const auto a = tower::airport::cached(cache, code);
    ASSERT_TRUE(a) << code;
    const auto& dem = a->data.dem;
    EXPECT_EQ(a->heights.size(), level ? 1u : dem.w * dem.h) << code;
    // A vector that merely shrinks to one element keeps its old buffer, so the size alone would
    // not show that the memory was given back.
    EXPECT_EQ(a->heights.capacity() < 16, level) << code << ": the grid's buffer is let go";
    // On hilly ground the relief is not the height at every point, so the comparison below holds
    // for level fields only.
    if (!level) continue;
    const auto& e = a->data.extent;
    // One point at the centre, one on a corner and one outside the extent on both axes, so
    // clamping is covered too.
    for (const auto& [x, y] : {std::pair{0.f, 0.f}, {e.half_w, -e.half_h}, {-e.half_w * 3, e.half_h * 2}})
      EXPECT_FLOAT_EQ(a->height_at(x, y), a->relief) << code << " at " << x << ", " << y;
  }
}

}  // namespace
