/*
 * Checks how version text turns into three numbers, how they print and how they compare. Parsing
 * has no failure result in these cases: a part that is no number becomes 0 and the other parts
 * still count. The printing and ordering tests build on parse, so a parsing change can fail there
 * too.
 */
#include "catalog/version.h"

#include <gtest/gtest.h>

namespace {

using catalog::Version;

struct ParseCase {
  std::string text;
  Version want;
};

TEST(Version, ParsesAnyText) {
  // Each part between dots is judged as a whole: in "1.2.3-beta" the third part is "3-beta", so it
  // gives 0, not 3. A part above 4294967295 also gives 0 instead of wrapping or stopping at the
  // limit.
  const ParseCase cases[] = {
      {"", {0, 0, 0}},
      {"1", {1, 0, 0}},
      {"1.2", {1, 2, 0}},
      {"1.", {1, 0, 0}},
      {"1.2.3", {1, 2, 3}},
      {"1.2.3.4", {1, 2, 3}},
      {" 1 . 2 . 3 ", {1, 2, 3}},
      {"\u00a01\u3000.\t2\n.\u20283\u2003", {1, 2, 3}},  // Unicode white space is trimmed too
      {"1.2.3-beta", {1, 2, 0}},
      {"1.2.3 (build)", {1, 2, 0}},
      {"v1.2.3", {0, 2, 3}},
      {"1..3", {1, 0, 3}},
      {"1.x.3", {1, 0, 3}},
      {"+1.+2.+3", {1, 2, 3}},
      {"-1.2.3", {0, 2, 3}},
      {"1.+.3", {1, 0, 3}},
      {"1.++2.3", {1, 0, 3}},
      {"007.010.000", {7, 10, 0}},
      {"4294967295.1.1", {4294967295u, 1, 1}},
      {"4294967296.1.1", {0, 1, 1}},
      {"99999999999999999999.5.6", {0, 5, 6}},
      {"\xef\xbc\x91.2.3", {0, 2, 3}},  // a full-width digit is no ASCII digit
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Version::parse(c.text), c.want) << '"' << c.text << '"';
  }
}

TEST(Version, PrintsNumbersJoinedByDots) {
  EXPECT_EQ(Version::parse("007.010.000").to_string(), "7.10.0");
  EXPECT_EQ((Version{1, 2, 0}).to_string(), "1.2.0");
  EXPECT_EQ((Version{4294967295u, 0, 12}).to_string(), "4294967295.0.12");
}

TEST(Version, OrdersFieldByField) {
  // As text "1.10.0" would sort below "1.9.9"; compared as numbers, 10 beats 9.
  EXPECT_GT(Version::parse("1.10.0"), Version::parse("1.9.9"));
  EXPECT_GT(Version::parse("2.0.0"), Version::parse("1.99.99"));
  EXPECT_EQ(Version::parse("1.2"), Version::parse("1.2.0"));
  EXPECT_LT(Version{}, Version::parse("0.0.1"));
  EXPECT_LT(Version{}, Version::parse("0.1"));
  EXPECT_LT(Version::parse("4294967294.0.0"), Version::parse("4294967295.0.0"));
}

}  // namespace
