/*
 * Pins down the exact results of the small functions that turn catalog data into display text,
 * colours, title fonts, lookup keys and download lists. Four of the tests walk a table and print
 * the failing input, so a new rule is added as a row. The tests share no state. The last one first
 * needs a document that catalog::parse accepts, since the download order is worked out from parsed
 * products.
 */
#include "catalog/helpers.h"

#include <gtest/gtest.h>

#include <limits>

#include "catalog/parse.h"
#include "catalog/title_font.h"

namespace {

TEST(FormatSize, Table) {
  struct Case {
    std::uint64_t bytes;
    const char* text;
  };
  const std::uint64_t tb = 1024ull * 1024 * 1024 * 1024;
  // The unit is chosen before rounding, so 1048575 bytes stay in KB and show as 1024 KB. From KB
  // up, values below 10 get one decimal and larger ones none: 10239 / 1024 is 9.999 and gives 10.0
  // KB, while 10240 gives 10 KB. Exact halves go to the even number, so 10.5 gives 10 and 11.5
  // gives 12. TB is the last unit and simply keeps growing.
  const Case cases[] = {
      {0, "0 B"},
      {1023, "1023 B"},
      {1024, "1.0 KB"},
      {1536, "1.5 KB"},
      {10239, "10.0 KB"},
      {10240, "10 KB"},
      {10752, "10 KB"},
      {11776, "12 KB"},
      {1048575, "1024 KB"},
      {1048576, "1.0 MB"},
      {1395864371, "1.3 GB"},
      {tb * 1024, "1024 TB"},
      {std::numeric_limits<std::uint64_t>::max(), "16777216 TB"},
  };
  for (const auto& c : cases) EXPECT_EQ(catalog::format_size(c.bytes), c.text) << c.bytes;
}

TEST(ParseHexColor, Table) {
  struct Case {
    const char* text;
    float r, g, b;
  };
  const float orange = 128 / 255.f;
  // Leading # signs are dropped, then each channel takes two characters. A missing, lone or
  // unreadable pair gives 0 without touching the other channels: #ABC is AB = 171, then a lone C
  // that counts as 0. Characters past the sixth are ignored. The literals are split after \xa9
  // because a hex escape would otherwise swallow the digits that follow.
  const Case cases[] = {
      {"#FF8000", 1, orange, 0},
      {"FF8000", 1, orange, 0},
      {"##FF8000", 1, orange, 0},
      {"#ff8000", 1, orange, 0},
      {"#FF80", 1, orange, 0},
      {"#ABC", 171 / 255.f, 0, 0},
      {"#GG8000", 0, orange, 0},
      {"", 0, 0, 0},
      {"#FF800080", 1, orange, 0},
      {"#+F+F+F", 15 / 255.f, 15 / 255.f, 15 / 255.f},
      {"#ZZ8000", 0, orange, 0},
      {"#\xc3\xa9"
       "8000",
       0, orange, 0},  // a pair that is not ASCII gives 0
      {"#F\xc3\xa9"
       "000",
       0, 0, 0},  // a pair that cuts a character gives 0
  };
  for (const auto& c : cases) {
    const ui::Color color = catalog::parse_hex_color(c.text);
    EXPECT_FLOAT_EQ(color.r, c.r) << c.text;
    EXPECT_FLOAT_EQ(color.g, c.g) << c.text;
    EXPECT_FLOAT_EQ(color.b, c.b) << c.text;
    EXPECT_FLOAT_EQ(color.a, 1.f) << c.text;
  }
}

TEST(ResourceLinkLabel, Table) {
  struct Case {
    const char* url;
    const char* label;
  };
  const Case cases[] = {
      {"https://www.quillmoor.example/resources-files/vantor/manual.pdf", "PDF"},
      {"https://www.quillmoor.example/resources-files/vantor/kit.zip", "ZIP"},
      {"https://www.quillmoor.example/resources-files/vantor/tips.php", "quillmoor.example"},
      {"https://www.quillmoor.example/resources-files/vantor/tips.PHP", "PHP"},
      {"https://www.quillmoor.example/resources-files/vantor/readme", "EXAMPLE/RESOURCES-FILES/VANTOR/README"},
      {"https://www.quillmoor.example/resources-files/vantor/stra\xc3\x9f"
       "e.stra\xc3\x9f"
       "e",
       "STRASSE"},
      {"https://www.flightbay.example/files/x", "flightbay.example"},
      {"https://www.www.flightbay.example/x", "flightbay.example"},
      {"http://lakes.example:8080/downloads", "lakes.example:8080"},
      {"https://user@Host.Example", "user@Host.Example"},
      {"www.site.example/page", "site.example"},
      {"https://a.example//b/c", "a.example"},
      {"", ""},
  };
  for (const auto& c : cases) {
    catalog::Resource r;
    r.url = c.url;
    EXPECT_EQ(catalog::resource_link_label(r), c.label) << c.url;
  }
}

TEST(ChecklistFileKey, Table) {
  struct Case {
    const char* url;
    const char* key;
  };
  // The query goes before the last slash is looked for; otherwise x?y/z.json would give z instead
  // of x. The .json ending is removed repeatedly, and a URL ending in a slash has an empty key.
  const Case cases[] = {
      {"https://www.quillmoor.example/media/checklists/vantor.json", "vantor"},
      {"https://h.example/c/before-start.json?v=3", "before-start"},
      {"https://h.example/c/double.json.json", "double"},
      {"https://h.example/c/", ""},
      {"plain.json", "plain"},
      {"https://h.example/c/x?y/z.json", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(catalog::checklist_file_key(c.url), c.key) << c.url;
}

TEST(TitleFont, ForKeyAndStyledText) {
  EXPECT_EQ(catalog::TitleFont::for_key("dm-sans").title_family, "DM Sans 9pt");
  EXPECT_EQ(catalog::TitleFont::for_key("dm-sans").subtitle_weight, ui::Weight::Medium);
  // Keys match by exact case, so the capitalised name gets the same family as an empty key.
  EXPECT_EQ(catalog::TitleFont::for_key("Playfair").title_family, "Jost");
  EXPECT_EQ(catalog::TitleFont::for_key("futura").title_weight, ui::Weight::SemiBold);
  EXPECT_EQ(catalog::TitleFont::for_key("").title_family, "Jost");
  EXPECT_EQ(catalog::TitleFont::for_key("rajdhani").subtitle_family, "Rajdhani Medium");

  const auto spaced = catalog::title_text("rajdhani", "Ab c");
  // Letters of one word are held together; the word space stays a break.
  EXPECT_EQ(spaced.text, "A\u202FB\u2009 \u2009C");
  EXPECT_EQ(spaced.font.family, "Rajdhani");
  EXPECT_EQ(spaced.font.weight, ui::Weight::Bold);
  EXPECT_EQ(catalog::title_text("playfair", "Merrow Kestrel").text, "Merrow Kestrel");
  EXPECT_EQ(catalog::title_text("russo-one",
                                "stra\xc3\x9f"
                                "e")
                .text,
            "STRASSE");  // full upper-casing
  // Spacing goes between characters, not bytes: each é is two bytes and must stay whole.
  EXPECT_EQ(catalog::title_text("rajdhani", "\xc3\xa9t\xc3\xa9").text, "\xc3\x89\u202FT\u202F\xc3\x89");
}

TEST(MediaBatches, FetchOrder) {
  auto doc = catalog::parse(R"({"products":[
    {"slug":"a","name":"A","color":"","title_font":"","available":true,
     "media":{"cover":"a/c","heroes":["a/h1","a/h2","a/h3"],"gallery":[["a/t1","a/f1"],["a/t2","a/f2"]]},
     "resources":[],"checklists":[{"title":"T","url":"a/list.json","hero":"a/list.jpg"}],"builds":[],"sims":{}},
    {"slug":"b","name":"B","color":"","title_font":"","available":true,
     "media":{"heroes":["b/h1","b/h2"],"gallery":[["b/t1","b/f1"]]},
     "resources":[],"checklists":[{"title":"T","url":"b/list.json"}],"builds":[],"sims":{}}]})");
  ASSERT_TRUE(doc) << doc.error;
  const auto batches = catalog::media_batches(*doc);
  // Goes product by product: cover, first hero, then each checklist's file and picture. What a
  // product lacks, such as b's cover, leaves no empty entry.
  EXPECT_EQ(batches.first,
            (std::vector<std::string>{"a/c", "a/h1", "a/list.json", "a/list.jpg", "b/h1", "b/list.json"}));
  // Goes by kind across the products instead: remaining heroes, then thumbnails, then full
  // pictures.
  EXPECT_EQ(batches.later,
            (std::vector<std::string>{"a/h2", "a/h3", "b/h2", "a/t1", "a/t2", "b/t1", "a/f1", "a/f2", "b/f1"}));
}

}  // namespace
