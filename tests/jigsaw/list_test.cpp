// The jigsaws feed reader and the process-wide box list.
#include "jigsaw/list/list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using jigsaw::JigsawBox;
using jigsaw::JigsawLevel;
namespace list = jigsaw::list;

// One feed entry with every member valid; `replace` swaps one member's text
// ("cols": "12") for another, `drop` leaves a member out.
std::string entry(std::string_view replace_key = {}, std::string_view replace_value = {}, std::string_view drop = {}) {
  // The values are raw JSON text, quotes included, so a caller can put in a value of another type
  // or even text that adds a second member.
  const std::vector<std::pair<std::string_view, std::string_view>> members{{"slug", R"("merrow-aurora")"},
                                                                           {"title", R"("Merrow · Aurora")"},
                                                                           {"image", R"("")"},
                                                                           {"thumb", R"("")"},
                                                                           {"cols", "18"},
                                                                           {"rows", "11"},
                                                                           {"seed", "1008"},
                                                                           {"level", R"("hard")"}};
  std::string out = "{";
  for (const auto& [key, value] : members) {
    // With the default arguments drop and replace_key are empty and match no key, so the entry
    // comes out complete.
    if (key == drop) continue;
    // The length tells whether a member has been written after the brace. An index would put a
    // comma in front when the first member is the one dropped.
    if (out.size() > 1) out += ",";
    out += "\"" + std::string(key) + "\":" + std::string(key == replace_key ? replace_value : value);
  }
  return out + "}";
}

// Changes the rows of an entry whose other members may already be altered, since entry() replaces
// one member only. It looks for the default text "rows":11, nine characters long; if that is not
// there, find() gives npos and replace() throws.
std::string with_rows(std::string e, std::string_view rows) {
  return e.replace(e.find("\"rows\":11"), 9, "\"rows\":" + std::string(rows));
}

std::string feed(const std::vector<std::string>& entries) {
  std::string out = R"({"jigsaws":[)";
  for (std::size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i];
  return out + "]}";
}

TEST(JigsawFeed, ReadsEveryMember) {
  // The members stand in another order than in entry(), and "version" and the nested "extra" are
  // unknown and must be ignored. The numbers lie on their limits: 2 columns, 200 rows and the
  // largest 64-bit seed.
  const auto boxes =
      list::parse(R"({"version":3,"jigsaws":[{"level":"extreme","seed":18446744073709551615,"rows":200,"cols":2,)"
                  R"("thumb":"https://cdn.example/t.jpg?v=2","image":"https://cdn.example/a.jpg","title":"A \u00b7 B",)"
                  R"("slug":"a-b","extra":{"nested":[1,2,{"x":null}]}}]})");
  ASSERT_TRUE(boxes);
  ASSERT_EQ(boxes->size(), 1u);
  const JigsawBox expected{"a-b", "A \u00B7 B", "https://cdn.example/a.jpg", "https://cdn.example/t.jpg?v=2",
                           2,     200,          18446744073709551615ull,     JigsawLevel::Extreme};
  EXPECT_EQ(boxes->front(), expected);
}

TEST(JigsawFeed, InvalidEntriesAreSkippedAndValidOnesKeepTheirOrder) {
  struct Case {
    const char* what;
    std::string entry;
    bool valid;
  };
  const std::vector<Case> cases{
      {"complete", entry(), true},
      {"2 columns, 200 rows", with_rows(entry("cols", "2"), "200"), true},
      {"1 column", entry("cols", "1"), false},
      {"201 rows", with_rows(entry(), "201"), false},
      {"201 columns", entry("cols", "201"), false},
      {"columns written 12.0", entry("cols", "12.0"), false},
      {"columns with an exponent", entry("cols", "1e1"), false},
      {"negative columns", entry("cols", "-4"), false},
      {"columns as a string", entry("cols", R"("12")"), false},
      {"columns null", entry("cols", "null"), false},
      {"rows of 0", entry("rows", "0"), false},
      {"level with a capital", entry("level", R"("Hard")"), false},
      {"unknown level", entry("level", R"("insane")"), false},
      {"level as a number", entry("level", "2"), false},
      {"extreme level", entry("level", R"("extreme")"), true},
      {"level spelled with an escape", entry("level", R"("h\u0061rd")"), true},
      {"no thumb", entry({}, {}, "thumb"), false},
      {"no slug", entry({}, {}, "slug"), false},
      {"no seed", entry({}, {}, "seed"), false},
      {"empty thumb", entry("thumb", R"("")"), true},
      {"thumb null", entry("thumb", "null"), false},
      {"title as an array", entry("title", R"(["x"])"), false},
      {"largest seed", entry("seed", "18446744073709551615"), true},
      {"seed past 64 bits", entry("seed", "18446744073709551616"), false},
      {"negative seed", entry("seed", "-1"), false},
      {"seed with a fraction", entry("seed", "1.5"), false},
      {"seed zero", entry("seed", "0"), true},
      {"an array", R"(["merrow-aurora"])", false},
      {"a number", "7", false},
      {"null", "null", false},
      {"an empty object", "{}", false},
  };
  for (const auto& c : cases) {
    // Each case sits between two valid boxes, which must survive in order.
    const std::string first = entry("slug", R"("first")");
    const std::string last = entry("slug", R"("last")");
    const auto boxes = list::parse(feed({first, c.entry, last}));
    ASSERT_TRUE(boxes) << c.what;
    // An invalid entry costs only itself: the two neighbours are left, and the checks on front and
    // back show that neither was lost or moved.
    ASSERT_EQ(boxes->size(), c.valid ? 3u : 2u) << c.what;
    EXPECT_EQ(boxes->front().slug, "first") << c.what;
    EXPECT_EQ(boxes->back().slug, "last") << c.what;
  }
}

TEST(JigsawFeed, NoListUnlessSomeEntryIsValid) {
  // Two kinds of failure meet here. Well-formed JSON gives no list when no valid entry is found
  // where the list should be. Malformed text gives none even beside a valid entry: 01 is not a
  // JSON number and tru is no literal, so the whole document is refused although the error sits in
  // a part that would otherwise be skipped. In the UTF-8 case, the byte C3 needs a continuation
  // byte after it, and 28 is not one.
  const std::vector<std::pair<const char*, std::string>> cases{
      {"empty array", R"({"jigsaws":[]})"},
      {"only invalid entries", feed({entry("cols", "1"), "null", entry("level", R"("EASY")")})},
      {"top level an array", "[" + entry() + "]"},
      {"top level a string", R"("jigsaws")"},
      {"no jigsaws member", R"({"boxes":[)" + entry() + "]}"},
      {"jigsaws not an array", R"({"jigsaws":{"a":)" + entry() + "}}"},
      {"not JSON", "<html>502 Bad Gateway</html>"},
      {"empty body", ""},
      {"trailing characters", feed({entry()}) + " x"},
      {"second document", feed({entry()}) + feed({entry()})},
      {"unterminated", feed({entry()}).substr(0, 40)},
      {"broken number inside an invalid entry", feed({entry(), entry("cols", "01")})},
      {"broken literal in an ignored member", R"({"jigsaws":[)" + entry() + R"(],"x":tru})"},
      {"invalid UTF-8", feed({entry("title", "\"\xC3\x28\"")})},
  };
  for (const auto& [what, body] : cases) EXPECT_FALSE(list::parse(body)) << what;
}

TEST(JigsawFeed, DuplicatesTakeTheLastOccurrenceAndSameSlugsAreKept) {
  // The replacement text smuggles in a second "cols". The first entry reads 12 and then 14 and
  // keeps 14; the second reads 14 and then 1, so it is dropped although its earlier value was
  // valid; the third is plain. That leaves two boxes with the same slug.
  const auto boxes = list::parse(feed({entry("cols", R"(12,"cols":14)"), entry("cols", R"(14,"cols":1)"), entry()}));
  ASSERT_TRUE(boxes);
  ASSERT_EQ(boxes->size(), 2u) << "the second entry's last cols is invalid";
  EXPECT_EQ((*boxes)[0].cols, 14u);
  EXPECT_EQ((*boxes)[0].slug, (*boxes)[1].slug) << "two boxes with one slug are both kept";
}

TEST(JigsawFeed, BlanksAroundTheDocumentAndItsNumbers) {
  // The blanks passed with the value put a space before the number and a line break after it, both
  // of which JSON allows between tokens.
  const auto boxes = list::parse(" \n{ \"jigsaws\" : [ " + entry("cols", " 12 \n") + " ] }\r\n");
  ASSERT_TRUE(boxes);
  EXPECT_EQ(boxes->front().cols, 12u);
}

TEST(JigsawList, BuiltInBoxes) {
  const auto builtin = list::builtin();
  // Stops the test on a different count, because the loop below indexes the 13 expected rows by
  // the position in the built-in list.
  ASSERT_EQ(builtin.size(), 13u);
  const std::vector<std::tuple<const char*, std::size_t, std::size_t, JigsawLevel>> expected{
      {"vantor-street-art", 8, 5, JigsawLevel::Easy},         {"merrow-st-barth", 10, 6, JigsawLevel::Easy},
      {"corvane-dawn-clouds", 12, 7, JigsawLevel::Easy},      {"corvane-high-altitude", 14, 8, JigsawLevel::Medium},
      {"747tallow-night-clouds", 14, 8, JigsawLevel::Medium}, {"dunmore-camo", 16, 9, JigsawLevel::Medium},
      {"ravik-starry-sky", 16, 9, JigsawLevel::Medium},       {"merrow-aurora", 18, 11, JigsawLevel::Hard},
      {"vantor-night-fog", 18, 11, JigsawLevel::Hard},        {"merrow-inverted", 20, 13, JigsawLevel::Hard},
      {"corvane-lady-copper", 18, 11, JigsawLevel::Hard},     {"747tallow-naples", 30, 17, JigsawLevel::Expert},
      {"dunmore-night", 30, 17, JigsawLevel::Expert}};
  for (std::size_t i = 0; i < builtin.size(); ++i) {
    const auto& [slug, cols, rows, level] = expected[i];
    EXPECT_EQ(builtin[i].slug, slug);
    EXPECT_EQ(builtin[i].cols, cols) << slug;
    EXPECT_EQ(builtin[i].rows, rows) << slug;
    // Seeds follow the position, from 1001 for the first box to 1013 for the last. A box put in
    // the middle would shift the seeds expected of those after it, and a cut depends on its seed.
    EXPECT_EQ(builtin[i].seed, 1001 + i) << slug;
    EXPECT_EQ(builtin[i].level, level) << slug;
    EXPECT_TRUE(builtin[i].image.empty() && builtin[i].thumb.empty()) << slug;
    EXPECT_NE(builtin[i].title.find(" \u00B7 "), std::string::npos) << builtin[i].title;
  }
  // The slug of this box starts with "747tallow" but its title with "TALLOW", so neither can be
  // derived from the other by changing case alone.
  EXPECT_EQ(builtin[4].title.substr(0, 6), "TALLOW");
}

TEST(JigsawList, StoredListsStayValidForReadersThatCopiedThem) {
  // The start state of the process: the built-in list.
  const auto before = list::boxes();
  // Compares addresses, not contents: boxes() hands out a view of the built-in list itself. This
  // holds only while nothing in the process has stored a list, since storing even the same boxes
  // puts them in a vector of their own.
  EXPECT_EQ(before.data(), list::builtin().data());

  auto parsed = list::parse(feed({entry("slug", R"("one")"), entry("slug", R"("two")")}));
  ASSERT_TRUE(parsed);
  ASSERT_TRUE(list::store(*parsed));
  const auto first = list::boxes();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[1].slug, "two");

  // A refused store must leave the current list in place, not an equal copy, hence the address
  // check after it.
  EXPECT_FALSE(list::store({})) << "an empty list never replaces the boxes";
  EXPECT_EQ(list::boxes().data(), first.data());

  // Replaces the two boxes while the view in first still points at them. The checks below read
  // through both old views, so store() must not free or reuse a list it replaces.
  ASSERT_TRUE(list::store({list::builtin().begin(), list::builtin().end()}));
  EXPECT_EQ(list::boxes().size(), 13u);
  // The replaced list is still there for whoever copied it.
  EXPECT_EQ(first[0].slug, "one");
  // This view points at the built-in list, which no store touches.
  EXPECT_EQ(before[0].slug, "vantor-street-art");
}

TEST(JigsawList, ReadersNeverSeeAHalfStoredList) {
  // The readers only count what goes wrong, and the main thread checks the count once at the end.
  // Both variables are atomic because several threads use them at once.
  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      while (!done) {
        // The view is taken once per pass and used for all checks of that pass. A second call
        // could return a newer list, and comparing its size with the older boxes would report an
        // error that is none.
        const auto boxes = list::boxes();
        // An empty view is an error in itself, as no empty list is ever stored, and front() below
        // must not be called on one.
        if (boxes.empty()) {
          ++bad;
          continue;
        }
        // Every list stored below holds n boxes, each with the seed n.
        if (boxes.front().title == "t")
          for (const auto& box : boxes)
            if (box.seed != boxes.size()) ++bad;
      }
    });
  }
  // Size and seed grow together, so a mixed view gives itself away: the boxes of list 3 seen with
  // the size of list 4 would have seed 3 against a size of 4.
  for (std::size_t n = 1; n <= 200; ++n) {
    std::vector<JigsawBox> boxes(n, JigsawBox{std::to_string(n), "t", "", "", 2, 2, n, JigsawLevel::Easy});
    list::store(std::move(boxes));
  }
  // Set only after the last store, so the readers keep running during all 200 of them. The joins
  // must come before bad is read, or a late error could be missed.
  done = true;
  for (auto& t : readers) t.join();
  EXPECT_EQ(bad, 0);
  // The last list stored stays current. This test does not put the built-in boxes back, so a test
  // that runs after it in the same process must store the list it needs.
  EXPECT_EQ(list::boxes().size(), 200u);
}

TEST(JigsawLevelNames, SpellingIsExact) {
  for (auto [name, level] : std::vector<std::pair<const char*, JigsawLevel>>{{"easy", JigsawLevel::Easy},
                                                                             {"medium", JigsawLevel::Medium},
                                                                             {"hard", JigsawLevel::Hard},
                                                                             {"expert", JigsawLevel::Expert},
                                                                             {"extreme", JigsawLevel::Extreme}}) {
    // Checks both directions, so a level that is added needs its name in both functions.
    EXPECT_EQ(jigsaw::level_from_name(name), level);
    EXPECT_EQ(jigsaw::level_name(level), name);
  }
  // Near misses in case, a trailing blank, a letter too many and a shortened name: the whole name
  // must match, not just its beginning.
  for (const char* other : {"", "Easy", "EASY", "easy ", "hardd", "med", "extremes"})
    EXPECT_FALSE(jigsaw::level_from_name(other)) << other;
  // A value outside the enumeration gives an empty name, which level_from_name() in turn refuses.
  EXPECT_EQ(jigsaw::level_name(static_cast<JigsawLevel>(9)), "");
}

}  // namespace
