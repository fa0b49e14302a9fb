/*
 * Checks the seeded scene generator, then the spacing test and the random source it goes with.
 * expect_invariants holds the rules that do not depend on the seed; it runs on seed 2026, whose
 * exact values are also pinned, and on seeds 0 to 399. Another test replays the generator's first
 * draws with its own Wyrand and works out where the blobs of the first storm must lie. That replay
 * holds only while both sides make the same draws, with the same bounds, in the same order.
 */
#include "atc/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "atc/random.h"

namespace {

// NaN fails here, but infinity equals its own floor and passes, so each use goes with a range
// check.
bool whole(float v) { return std::floor(v) == v; }

// The empty string needs its own test because all_of is true for an empty range, while std::stoi
// throws when it finds no digits.
bool digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_special(const std::string& callsign) {
  return std::find(atc::special_callsigns.begin(), atc::special_callsigns.end(), callsign) !=
         atc::special_callsigns.end();
}

// Every rule a scene keeps, whatever its seed.
void expect_invariants(const atc::Scene& s, std::uint64_t seed) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  // A failed ASSERT leaves only this function, not the test that called it, so a caller that loops
  // has to look for failures itself.
  ASSERT_GE(s.storms.size(), 1u);
  ASSERT_LE(s.storms.size(), 2u);
  for (const auto& storm : s.storms) {
    ASSERT_GE(storm.blobs.size(), 2u);
    ASSERT_LE(storm.blobs.size(), 3u);
    for (std::size_t i = 0; i < storm.blobs.size(); ++i) {
      const auto& blob = storm.blobs[i];
      EXPECT_EQ(blob.level, i);
      EXPECT_GE(blob.points.size(), 7u);
      EXPECT_LE(blob.points.size(), 10u);
      EXPECT_EQ(blob.points.size(), storm.blobs[0].points.size());  // one count per storm
    }
  }

  EXPECT_LE(s.fixes.size(), 10u);
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < s.fixes.size(); ++i) {
    const auto& f = s.fixes[i];
    EXPECT_TRUE(names.insert(f.name).second) << "fix name twice: " << f.name;
    EXPECT_NE(std::find(atc::fix_names.begin(), atc::fix_names.end(), f.name), atc::fix_names.end());
    EXPECT_TRUE(whole(f.x) && whole(f.y));
    EXPECT_GE(f.x, 60);
    EXPECT_LE(f.x, 940);
    EXPECT_GE(f.y, 60);
    EXPECT_LE(f.y, 940);
    // Looking back at earlier fixes only takes each pair once, 45 pairs for ten fixes.
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_FALSE(atc::too_close({s.fixes[j].x, s.fixes[j].y}, {f.x, f.y})) << f.name << " crowds " << s.fixes[j].name;
    }
  }

  EXPECT_LE(s.airways.size(), 7u);
  if (s.fixes.size() < 2) {
    EXPECT_TRUE(s.airways.empty());
  }
  std::set<std::pair<std::size_t, std::size_t>> ways;
  for (const auto& [a, b] : s.airways) {
    // With a below b each pair has one spelling, so the set finds a repeat in either direction and
    // no airway joins a fix to itself. As b is below the fix count, a is in range too.
    EXPECT_LT(a, b);
    EXPECT_LT(b, s.fixes.size());
    EXPECT_TRUE(ways.insert({a, b}).second) << "airway twice";
  }

  ASSERT_EQ(s.traffic.size(), 12u);
  std::set<std::string> specials;
  for (const auto& t : s.traffic) {
    if (is_special(t.callsign)) {
      EXPECT_TRUE(specials.insert(t.callsign).second) << "callsign twice: " << t.callsign;
    } else {
      // An airline code and a flight number 100 to 9999.
      const std::string_view callsign = t.callsign;
      // Three characters of code and at least three digits make six. A shorter text stops here,
      // before callsign[3] could reach past its end.
      ASSERT_GE(callsign.size(), 6u) << callsign;
      EXPECT_NE(std::find(atc::airline_codes.begin(), atc::airline_codes.end(), callsign.substr(0, 3)),
                atc::airline_codes.end())
          << callsign;
      ASSERT_TRUE(digits(callsign.substr(3))) << callsign;
      const int number = std::stoi(std::string(callsign.substr(3)));
      EXPECT_GE(number, 100);
      EXPECT_LE(number, 9999);
      // The range check cannot see a leading zero: RYR0404 would parse to 404 and pass.
      EXPECT_NE(callsign[3], '0');
    }
    const std::string_view text = t.label;
    // "107 - 38" is three digits, a separator of three characters and two digits. The fixed length
    // lets the substr calls below cut by position.
    ASSERT_EQ(text.size(), 8u) << text;
    ASSERT_TRUE(digits(text.substr(0, 3)) && text.substr(3, 3) == " - " && digits(text.substr(6))) << text;
    const int level = std::stoi(std::string(text.substr(0, 3))), speed = std::stoi(std::string(text.substr(6)));
    EXPECT_GE(level, 80);
    EXPECT_LE(level, 390);
    EXPECT_GE(speed, 18);
    EXPECT_LE(speed, 49);
    EXPECT_TRUE(whole(t.x) && whole(t.y) && whole(t.heading));
    EXPECT_GE(t.x, 60);
    EXPECT_LE(t.x, 940);
    EXPECT_GE(t.y, 60);
    EXPECT_LE(t.y, 940);
    EXPECT_GE(t.heading, 0);
    EXPECT_LE(t.heading, 359);
  }
  EXPECT_LE(specials.size(), 8u);

  EXPECT_TRUE(whole(s.centre.x) && whole(s.centre.y));
  EXPECT_GE(s.centre.x, 250);
  EXPECT_LE(s.centre.x, 750);
  EXPECT_GE(s.centre.y, 250);
  EXPECT_LE(s.centre.y, 750);
  EXPECT_TRUE(whole(s.ring_spacing));
  EXPECT_GE(s.ring_spacing, 80);
  EXPECT_LE(s.ring_spacing, 110);
}

TEST(Generate, FixedSeedGivesTheSameSceneEveryTime) {
  const atc::Scene a = atc::generate(2026);
  const atc::Scene b = atc::generate(2026);
  EXPECT_EQ(a, b);
  expect_invariants(a, 2026);
  // The draws come in one fixed order; a change of it shows here first (the
  // screenshot mode's backdrop is made from this seed).
  EXPECT_EQ(a.storms.size(), 2u);
  EXPECT_EQ(a.centre, (ui::Point{709, 624}));
  EXPECT_EQ(a.ring_spacing, 107);
  ASSERT_EQ(a.fixes.size(), 10u);
  EXPECT_EQ(a.fixes[0], (atc::Fix{"SUPRY", 433, 919}));
  EXPECT_EQ(a.airways.size(), 5u);
  EXPECT_EQ(a.traffic[0], (atc::Traffic{"RYR4040", "107 - 38", 106, 391, 173}));
  EXPECT_EQ(a.traffic[6].callsign, "MRRW");
  // Another seed gives another scene; no seed gives a fresh one each time.
  EXPECT_NE(atc::generate(2027), a);
  EXPECT_NE(atc::generate(std::nullopt), atc::generate(std::nullopt));
}

TEST(Generate, EverySceneKeepsItsRules) {
  std::size_t specials = 0, few_airways = 0, labels_with_leading_zero = 0;
  for (std::uint64_t seed = 0; seed < 400; ++seed) {
    const atc::Scene s = atc::generate(seed);
    expect_invariants(s, seed);
    for (const auto& t : s.traffic) {
      specials += is_special(t.callsign);
      labels_with_leading_zero += t.label[0] == '0';
    }
    few_airways += s.airways.size() < 5;
    // expect_invariants may have returned early without ending this test, so the loop stops itself
    // at the first failing seed.
    if (::testing::Test::HasFailure()) break;
  }
  // Special callsigns turn up about once in five aircraft; levels below 100
  // are written with a leading zero.
  EXPECT_GT(specials, 400u * 12 / 10);
  // Out of 400 * 12 = 4800 aircraft, more than 480 and fewer than 1440 must be special; one in
  // five would be 960.
  EXPECT_LT(specials, 400u * 12 * 3 / 10);
  EXPECT_GT(labels_with_leading_zero, 0u);
  EXPECT_LT(few_airways, 400u);
}

TEST(Generate, StormsAreChainsOfShrinkingBlobs) {
  // The storm's own draws follow the storm count, so they can be replayed: the
  // blobs then lie around their centres with their radii.
  for (std::uint64_t seed : {2026ull, 1ull, 77ull, 4242ull}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    atc::Wyrand rng(seed);
    rng.below(2);  // the storm count
    // Declarators in one declaration are initialised from left to right, so x is drawn before y.
    // As arguments of one function call the two draws would have no fixed order.
    const float x0 = static_cast<float>(rng.in(180, 820)), y0 = static_cast<float>(rng.in(180, 820));
    const float big_r = static_cast<float>(180 + rng.below(101));
    const unsigned m = 2 + rng.below(2), n = 7 + rng.below(4);
    const float dx = static_cast<float>(rng.in(-30, 30)), dy = static_cast<float>(rng.in(-30, 30));
    const atc::Scene scene = atc::generate(seed);
    const auto& storm = scene.storms.at(0);
    ASSERT_EQ(storm.blobs.size(), m);
    const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(n);
    for (unsigned i = 0; i < m; ++i) {
      // Runs from 0 at the first blob to 1 at the last, so the last centre lies the full dx, dy
      // away. m is at least 2, which keeps the divisor above zero.
      const float t = static_cast<float>(i) / static_cast<float>(m - 1);
      const float cx = x0 + t * dx, cy = y0 + t * dy;
      // For three blobs the factors are 1, 0.8167 and 0.6333; for two they are 1 and 0.725.
      const float r = big_r * (1 - 0.55f * static_cast<float>(i) / static_cast<float>(m));
      if (i == 0) {
        EXPECT_EQ(r, big_r);
        EXPECT_EQ(cx, x0);
        EXPECT_EQ(cy, y0);
      }
      if (i == 2) {
        EXPECT_NEAR(r, 0.6333f * big_r, 0.001f * big_r);
        EXPECT_EQ(cx, x0 + dx);
        EXPECT_EQ(cy, y0 + dy);
      }
      const auto& points = storm.blobs[i].points;
      ASSERT_EQ(points.size(), n);
      for (unsigned k = 0; k < n; ++k) {
        const float distance = std::hypot(points[k].x - cx, points[k].y - cy);
        EXPECT_GE(distance, 0.75f * r - 0.01f);
        EXPECT_LE(distance, 1.25f * r + 0.01f);
        // The angle strays at most 15 % of a step from its place.
        float angle = std::atan2(points[k].y - cy, points[k].x - cx);
        // atan2 gives angles from -pi to pi, while the places run from 0 to almost 2 pi. The
        // remainder removes the full turn: with n = 8 and k = 6 the place is 4.71 and atan2 gives
        // about -1.57, which leaves about 0 instead of -6.28.
        float off = std::remainder(angle - step * static_cast<float>(k), 2 * std::numbers::pi_v<float>);
        EXPECT_LE(std::abs(off), 0.15f * step + 1e-4f);
      }
    }
  }
}

TEST(Generate, FixSpacingIsStrict) {
  struct Case {
    ui::Point a, b;
    bool close;
  };
  // Two points are close only when they are less than 160 apart across and also less than 100
  // apart down; reaching either limit is enough to separate them.
  const Case cases[] = {
      {{400, 400}, {550, 500}, false},                                   // 150 across but exactly 100 down: far enough
      {{400, 400}, {550, 499}, true},  {{400, 400}, {560, 420}, false},  // exactly 160 across
      {{400, 400}, {241, 401}, true},  {{400, 400}, {400, 400}, true},  {{400, 400}, {400, 300}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(atc::too_close(c.a, c.b), c.close) << c.b.x << "," << c.b.y;
    EXPECT_EQ(atc::too_close(c.b, c.a), c.close);
  }
}

TEST(Wyrand, DrawsAreUniformAndInRange) {
  atc::Wyrand rng(9);
  // 70000 draws over seven values give 10000 each on average. The standard deviation is about 93,
  // so 500 is a wide margin, and the fixed seed makes each run count the same.
  std::size_t counts[7] = {};
  for (int i = 0; i < 70000; ++i) {
    const auto v = rng.below(7);
    ASSERT_LT(v, 7u);
    ++counts[v];
  }
  for (auto c : counts) EXPECT_NEAR(static_cast<double>(c), 10000, 500);
  for (int i = 0; i < 1000; ++i) {
    const auto v = rng.in(-30, 30);
    ASSERT_GE(v, -30);
    ASSERT_LE(v, 30);
  }
  // Powers of two take the top bits of one draw, with no retry.
  atc::Wyrand a(5), b(5);
  for (int i = 0; i < 100; ++i) {
    // 32 is 2^5, so the result is the top five of 32 bits, hence the shift by 27. Both generators
    // must stay in step: a second draw inside below would put a ahead of b and spoil the later
    // comparisons.
    const std::uint32_t top = b.next_u32();
    ASSERT_EQ(a.below(32), top >> 27);
  }
  EXPECT_EQ(atc::Wyrand(3).below(1), 0u);
  // The bound 2^32 does not fit in 32 bits, so this draw needs the 64-bit argument.
  EXPECT_LT(atc::Wyrand(3).below(std::uint64_t(1) << 32), std::uint64_t(1) << 32);
}

}  // namespace
