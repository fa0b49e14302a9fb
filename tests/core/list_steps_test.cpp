/*
 * Checks two small helpers: splitting text into its UTF-8 characters and removing matching entries
 * from a list in place.
 */
#include "main/list_steps.h"

#include <gtest/gtest.h>

// No byte may be lost, even from broken UTF-8. The "a\xFF" literal is cut before "b" because b is
// a hex digit and would join the escape.
TEST(ListSteps, CharStrings) {
  using V = std::vector<std::string>;
  struct Case {
    std::string text;
    V want;
  } cases[] = {
      {"", {}},
      {"AB", {"A", "B"}},
      {"K\xC3\xA9\xE2\x86\x92\xF0\x9F\x9B\xA9", {"K", "\xC3\xA9", "\xE2\x86\x92", "\xF0\x9F\x9B\xA9"}},
      {"a\xFF"
       "b",
       {"a", "\xFF", "b"}},            // a stray byte stands alone
      {"\xE2\x86", {"\xE2", "\x86"}},  // a cut sequence
      {"aa", {"a", "a"}},              // duplicates kept
  };
  for (const auto& c : cases) EXPECT_EQ(text::char_strings(c.text), c.want) << c.text;
}

TEST(ListSteps, RemoveWhereKeepsOrder) {
  struct Entry {
    std::string key;
    int sim;
  };
  std::vector<Entry> queue = {{"a", 0}, {"b", 1}, {"a", 1}, {"c", 0}, {"a", 1}};
  list_steps::remove_where(queue, [](const Entry& e) { return e.key == "a" && e.sim == 1; });
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_EQ(queue[0].key, "a");
  EXPECT_EQ(queue[1].key, "b");
  EXPECT_EQ(queue[2].key, "c");
}
