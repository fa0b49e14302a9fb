// UTF-8 validation, lossy decoding, code page 437 and White_Space trimming.
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "text/white_space.h"

namespace {

TEST(Utf8, ValidityFollowsTheWellFormedTable) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  // The rows sit on the edges of the rules: F4 8F BF BF is the last code point allowed and F4 90
  // 80 80 the first one past it. The row with a NUL passes its length, since a plain literal would
  // end at "a".
  const Case cases[] = {
      {"", true},
      {"plain", true},
      {"\xC3\xA9", true},
      {"\xE2\x82\xAC", true},
      {"\xF0\x9F\x98\x80", true},
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
      {"\xC0\xAF", false},          // overlong "/"
      {"\xE0\x80\xAF", false},      // overlong "/"
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\x80", false},      // a stray continuation byte
      {"\xE2\x82", false},  // cut short
      {std::string("a\0b", 3), true},
  };
  for (const auto& c : cases) EXPECT_EQ(text::is_valid_utf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

TEST(Utf8, LossyDecodingReplacesEachMaximalBadPart) {
  EXPECT_EQ(text::decode_lossy("caf\xC3\xA9"), "caf\xC3\xA9");
  // E2 82 is a correct start of a three-byte character, so the two bytes become one U+FFFD and "z"
  // is kept.
  EXPECT_EQ(text::decode_lossy("a\xE2\x82z"), "a\xEF\xBF\xBDz");
  // C0 can't start any character and AF is then a stray continuation byte, so each gets its own
  // replacement.
  EXPECT_EQ(text::decode_lossy("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(text::decode_lossy("\xF0\x9F\x98"), "\xEF\xBF\xBD");
}

TEST(Utf8, CodePage437HighBytes) {
  EXPECT_EQ(text::from_cp437("ab"), "ab");
  EXPECT_EQ(text::from_cp437("\x80\x81"), "\xC3\x87\xC3\xBC");  // Ç ü
  EXPECT_EQ(text::from_cp437("\xDB"), "\xE2\x96\x88");          // █
  EXPECT_EQ(text::from_cp437("\xFF"), "\xC2\xA0");
}

TEST(Utf8, AppendsEveryLength) {
  std::string out;
  // One character for each encoded length, from one byte to four, ten bytes in all.
  for (char32_t c : {U'A', U'\u00E9', U'\u20AC', U'\U0001F600'}) text::append_utf8(out, c);
  EXPECT_EQ(out, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST(WhiteSpace, BothFormsTrimUnicodeSpaceFromValidText) {
  // In front stand U+3000, a space, a tab and U+00A0; behind, U+202F and a newline.
  const std::string s = "\xE3\x80\x80 \t\xC2\xA0name\xE2\x80\xAF\n";
  EXPECT_EQ(text::trim(s), "name");
  EXPECT_EQ(text::trim_lenient(s), "name");
  EXPECT_EQ(text::trim("\xE2\x80\x8B"
                       "x"),
            "\xE2\x80\x8B"
            "x")
      << "U+200B is not White_Space";
  EXPECT_EQ(text::trim(" \n"), "");
  EXPECT_EQ(text::trim_lenient(" \n"), "");
}

TEST(WhiteSpace, OnlyTheLenientFormReadsAnOverlongSpace) {
  // C0 A0 carries the bits of 0x20, a space, in two bytes where one would do. The strict form sees
  // invalid bytes and leaves the text alone.
  const std::string overlong = "\xC0\xA0x\xC0\xA0";
  EXPECT_EQ(text::trim(overlong), overlong);
  EXPECT_EQ(text::trim_lenient(overlong), "x");
  // A stray byte stops both.
  EXPECT_EQ(text::trim(" \x80 "), "\x80");
  EXPECT_EQ(text::trim_lenient(" \x80 "), "\x80");
}

}  // namespace
