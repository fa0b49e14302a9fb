/*
 * Checks the conversion of HTML fragments into rich blocks, along with the whitespace, trimming,
 * preview-length and hex-colour helpers. The large table pairs a fragment with the document it
 * must give; txt and doc build that expected value, and one parameterised test runs parse with a
 * fixed origin and compares whole documents by equality. A change in a single span flag, link or
 * fold position therefore fails its case.
 */
#include "rich/parse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace rich;

// Goes in front of an href that starts with a slash, as in link_origin; "rel" and the empty href
// are expected back unchanged.
constexpr std::string_view origin = "https://site.example";

// The flags come before the link here, but Text itself takes the link second. A nullopt link means
// plain text, while "" is a link with an empty address, and the two do not compare equal.
Text txt(std::string text, bool bold = false, bool italic = false, std::optional<std::string> link = std::nullopt) {
  return Text{std::move(text), std::move(link), bold, italic};
}

// The name becomes part of the gtest test name, so it must be unique in the table and hold just
// letters, digits and underscores.
struct Case {
  const char* name;
  std::string html;
  RichDoc want;
};

// For input without a fold marker: the fold is then the number of blocks, so two blocks give 2 and
// an empty document gives 0.
RichDoc doc(std::vector<RichBlock> blocks) {
  RichDoc d;
  // The size has to be read before the move, which leaves the vector empty.
  d.fold = blocks.size();
  d.blocks = std::move(blocks);
  return d;
}
// Here the fold is the number of blocks before the marker: 1 when it follows the first paragraph,
// 0 when it opens the fragment.
RichDoc doc(std::vector<RichBlock> blocks, std::size_t fold) {
  RichDoc d{std::move(blocks), fold};
  return d;
}

class Html : public testing::TestWithParam<Case> {};

TEST_P(Html, ConvertsToRichText) {
  const Case& c = GetParam();
  EXPECT_EQ(parse(c.html, origin), c.want) << c.html;
}

// Some results are easy to misjudge. In nested_table the inner "y" shows up twice, once inside the
// outer cell after "x" and once as a row of its own. In malformed the second <p> ends the first,
// yet the unclosed <b> carries on, so "c" is bold. A div holding just a picture gives nothing, but
// a paragraph beside the picture makes both appear.
INSTANTIATE_TEST_SUITE_P(
    Fragments, Html,
    testing::Values(
        Case{"empty", "", doc({})}, Case{"comment_only", "<!-- nothing -->  \n", doc({})},
        Case{"bare_text", "Hello", doc({Paragraph{{txt("Hello")}}})}, Case{"p_space", "<p> </p>", doc({})},
        Case{"p_break", "<p><br></p>", doc({})},
        Case{"p_two_breaks", "<p>a<br><br>b</p>", doc({Paragraph{{txt("a"), Break{}, Break{}, txt("b")}}})},
        Case{"p_edge_breaks", "<p><br>a<br></p>", doc({Paragraph{{txt("a")}}})},
        Case{"space_before_bold", "<p>Hello <b>world</b></p>", doc({Paragraph{{txt("Hello "), txt("world", true)}}})},
        Case{"bold_italic_nesting", "<p><b>bold <i>both</i></b></p>",
             doc({Paragraph{{txt("bold ", true), txt("both", true, true)}}})},
        Case{"strong_em", "<p><strong>s</strong><em>e</em></p>",
             doc({Paragraph{{txt("s", true), txt("e", false, true)}}})},
        Case{"emoji_then_text", R"(<p><img class="d-emoji" src="e.png"> hi</p>)",
             doc({Paragraph{{Emoji{"e.png"}, txt(" hi")}}})},
        Case{"picture_splits_paragraph", R"(<p>x<img src="a.jpg">y</p>)",
             doc({Paragraph{{txt("x")}}, Figure{{"a.jpg"}, {}}, Paragraph{{txt("y")}}})},
        Case{"picture_without_src_splits", "<p>x<img>y</p>", doc({Paragraph{{txt("x")}}, Paragraph{{txt("y")}}})},
        Case{"top_emoji", R"(<img class="d-emoji" src="e.png">)", doc({})},
        Case{"top_picture", R"(<img src="a.jpg">)", doc({Figure{{"a.jpg"}, {}}})},
        Case{"div_only_picture", R"(<div><img src="a.jpg"></div>)", doc({})},
        Case{"div_p_and_picture", R"(<div><p>a</p><img src="b.jpg"></div>)",
             doc({Paragraph{{txt("a")}}, Figure{{"b.jpg"}, {}}})},
        Case{"top_strong_then_text", "<strong>a</strong> b", doc({Paragraph{{txt("a")}}, Paragraph{{txt("b")}}})},
        Case{"div_text_and_span", "<div>a <span>b</span></div>", doc({Paragraph{{txt("a "), txt("b")}}})},
        Case{"div_text_and_p", "<div>a<p>b</p></div>", doc({Paragraph{{txt("a")}}, Paragraph{{txt("b")}}})},
        Case{"callout_two_p", R"(<div class="callout"><p>A</p><p>B</p></div>)",
             doc({Callout{{txt("A"), Break{}, Break{}, txt("B")}}})},
        Case{"callout_empty", R"(<div class="callout"> </div>)", doc({})},
        Case{"class_case_matters", R"(<div class="Callout">A</div>)", doc({Paragraph{{txt("A")}}})},
        Case{"headings", "<h1>a</h1><h2>b</h2><h3>c</h3><h4>d</h4><h5>e</h5><h6>f</h6>",
             doc({Heading{{txt("a")}}, Heading{{txt("b")}}, Subheading{{txt("c")}}, Subheading{{txt("d")}},
                  Paragraph{{txt("e")}}, Paragraph{{txt("f")}}})},
        Case{"quote", "<blockquote><p>q</p></blockquote>", doc({Quote{{txt("q")}}})},
        Case{"empty_li", "<ul><li></li></ul>", doc({})},
        Case{"ol_blank_middle", "<ol><li>a</li><li> </li><li>b</li></ol>", doc({List{{{txt("a")}, {txt("b")}}}})},
        Case{"nested_list", "<ul><li>a <ul><li>b</li></ul></li></ul>", doc({List{{{txt("a "), txt("b")}}}})},
        Case{"link_origin", R"(<p><a href="/news/x">n</a> <a href="rel">r</a> <a href="">e</a></p>)",
             doc({Paragraph{{txt("n", false, false, "https://site.example/news/x"), txt(" "),
                             txt("r", false, false, "rel"), txt(" "), txt("e", false, false, "")}}})},
        Case{"link_without_href", R"(<p><a name="x">in</a> <a href="mailto:a@b.example"><b>m</b></a></p>)",
             doc({Paragraph{{txt("in"), txt(" "), txt("m", true, false, "mailto:a@b.example")}}})},
        Case{"emoji_in_link", R"(<p><a href="/x"><img class="d-emoji" src="e.gif">go</a></p>)",
             doc({Paragraph{{Emoji{"e.gif"}, txt("go", false, false, "https://site.example/x")}}})},
        Case{"empty_table", "<table></table>", doc({Table{}})},
        Case{"table_head", "<table><tr><th>h</th><th></th></tr><tr><td>a</td></tr></table>",
             doc({Table{{{txt("h")}, {}}, {{{txt("a")}}}}})},
        Case{"th_row_later", "<table><tr><td>a</td></tr><tr><th>h</th></tr></table>",
             doc({Table{{}, {{{txt("a")}}, {{txt("h")}}}}})},
        Case{"div_only_table", "<div><table><tr><td>a</td><td>b</td></tr></table></div>",
             doc({Paragraph{{txt("a"), txt("b")}}})},
        Case{"div_table_and_p", "<div><table><tr><td>a</td></tr></table><p>b</p></div>",
             doc({Table{{}, {{{txt("a")}}}}, Paragraph{{txt("b")}}})},
        Case{"nested_table", "<table><tr><td>x<table><tr><td>y</td></tr></table></td></tr><tr><td>z</td></tr></table>",
             doc({Table{{}, {{{txt("x"), txt("y")}}, {{txt("y")}}, {{txt("z")}}}}})},
        Case{"figure_caption",
             R"(<figure><img src="a.jpg"><img class="d-emoji" src="e.png"><p>dropped</p>)"
             R"(<figcaption>Cap <b>b</b></figcaption></figure>)",
             doc({Figure{{"a.jpg"}, {txt("Cap "), txt("b", true)}}})},
        Case{"figure_empty", "<figure><p>text</p></figure>", doc({})},
        Case{"fold", R"(<p>a</p><hr class="read-more-break"><p>b</p>)",
             doc({Paragraph{{txt("a")}}, Paragraph{{txt("b")}}}, 1)},
        Case{"fold_in_section", R"(<section><p>a</p><hr class="read-more-break"><p>b</p></section>)",
             doc({Paragraph{{txt("a")}}, Paragraph{{txt("b")}}}, 1)},
        Case{"fold_in_quote_ignored", R"(<blockquote>a<hr class="read-more-break">b</blockquote>)",
             doc({Quote{{txt("a"), txt("b")}}})},
        Case{"fold_first_only", R"(<p>a</p><hr class="read-more-break"><p>b</p><hr class="read-more-break">)",
             doc({Paragraph{{txt("a")}}, Paragraph{{txt("b")}}}, 1)},
        Case{"fold_at_start", R"(<hr class="read-more-break"><p>a</p>)", doc({Paragraph{{txt("a")}}}, 0)},
        Case{"plain_hr", "<p>a</p><hr><p>b</p>", doc({Paragraph{{txt("a")}}, Paragraph{{txt("b")}}})},
        Case{"script_text", "<p><script>var x;</script></p>", doc({Paragraph{{txt("var x;")}}})},
        Case{"pre_collapses", "<pre>a\n    b</pre>", doc({Paragraph{{txt("a b")}}})},
        Case{"nbsp_collapse", "<p>a&nbsp;&nbsp;b</p>", doc({Paragraph{{txt("a b")}}})},
        Case{"entities", "<p>&lt;b&gt; &amp; &eacute;</p>", doc({Paragraph{{txt("<b> & \xc3\xa9")}}})},
        Case{"malformed", "<p>a<b>b<p>c", doc({Paragraph{{txt("a"), txt("b", true)}}, Paragraph{{txt("c", true)}}})},
        Case{"unclosed_tags", "<ul><li>a<li>b", doc({List{{{txt("a")}, {txt("b")}}}})}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The point is that parse returns at all on 20000 open tags, where unbounded recursion could
// exhaust the stack. The text may be kept or dropped, hence a bound of one block and not an exact
// result.
TEST(Html, HostileNestingDoesNotCrash) {
  std::string html;
  for (int i = 0; i < 20000; ++i) html += "<span>";
  html += "deep";
  const RichDoc d = parse(html, origin);
  EXPECT_LE(d.blocks.size(), 1u);
}

// Whitespace alone shrinks to one space, not to nothing. The em space and the no-break space count
// as whitespace too, so that mixed pair becomes a single plain space.
TEST(CollapseWs, RunsBecomeOneSpace) {
  EXPECT_EQ(collapse_ws(" \t\n"), " ");
  EXPECT_EQ(collapse_ws("a\u2003\u00a0b  c"), "a b c");
  EXPECT_EQ(collapse_ws(""), "");
}

TEST(Trim, EdgesAndBreaks) {
  // Spaces go at both ends of the list and on either side of a Break, but stay next to an Emoji: "
  // b " keeps its right-hand space and " c  " its left-hand one.
  Spans spans{txt("  a "), Break{}, txt(" b "), Emoji{"e"}, txt(" c  ")};
  trim(spans);
  EXPECT_EQ(spans, (Spans{txt("a"), Break{}, txt("b "), Emoji{"e"}, txt(" c")}));
  // The blank text between the two leading breaks must go with them, otherwise it would shield the
  // second break from removal.
  Spans only_breaks{Break{}, txt(" "), Break{}, txt("x"), Break{}};
  trim_breaks(only_breaks);
  EXPECT_EQ(only_breaks, (Spans{txt("x")}));
}

// The expected counts follow a running total of characters. Two paragraphs of 400 do not fill the
// preview; the third brings 1200 and ends it, so with two more blocks behind it the answer is 3.
// If just one block would be left over, it is shown as well, which gives 4.
TEST(PreviewBlocks, Table) {
  // Repeats the unit n times. With the four-byte emoji, 300 units are 1200 bytes, so counting
  // bytes would already end the preview at the first of those three paragraphs.
  auto para = [](std::size_t n, const char* unit = "a") {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += unit;
    return RichBlock{Paragraph{{txt(s)}}};
  };
  struct Case {
    std::vector<RichBlock> blocks;
    std::size_t want;
  };
  Table big;
  // A table adds nothing to the total. If its 10000 characters counted, the preview would end at
  // block 2 instead of showing all 4, as it does for the long figure caption.
  big.rows.push_back({{txt(std::string(10000, 'x'))}});
  const Case cases[] = {
      {{}, 0},
      {{para(5000)}, 1},
      {{para(1000), para(1)}, 2},
      {{para(1000), para(1), para(1)}, 1},
      {{para(400), para(400), para(400)}, 3},
      {{para(400), para(400), para(400), para(1)}, 4},
      {{para(400), para(400), para(400), para(1), para(1)}, 3},
      {{para(450), para(450), para(5)}, 3},
      {{para(10), big, para(10), para(10)}, 4},
      {{para(10), RichBlock{Figure{{}, {txt(std::string(1000, 'c'))}}}, para(1), para(1)}, 2},
      {{para(300, "\xf0\x9f\x98\x80"), para(300, "\xf0\x9f\x98\x80"), para(300, "\xf0\x9f\x98\x80")}, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(preview_blocks(c.blocks), c.want);
}

TEST(ParseHexColorStrict, Table) {
  struct Case {
    std::optional<std::string_view> text;
    std::optional<float> red;
  };
  // Leading hashes are dropped, even two, and exactly six characters must remain. "+F" is accepted
  // as 15. The accented letter takes two bytes, so that text has six bytes after the hash and
  // still must be refused; its literal is split because the digits would otherwise extend the hex
  // escape.
  const Case cases[] = {
      {"#FF8000", 1.f},
      {"FF8000", 1.f},
      {"##FF8000", 1.f},
      {"#+F0000", 15 / 255.f},
      {std::nullopt, std::nullopt},
      {"#FF800", std::nullopt},
      {"#FF80000", std::nullopt},
      {"#GG8000", std::nullopt},
      {"#\xc3\xa9"
       "8000",
       std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    auto color = parse_hex_color_strict(c.text);
    // An ASSERT leaves the test on a mismatch, so *c.red below is read just when both sides hold a
    // value.
    ASSERT_EQ(color.has_value(), c.red.has_value()) << c.text.value_or("(none)");
    if (color) {
      EXPECT_FLOAT_EQ(color->r, *c.red);
      EXPECT_FLOAT_EQ(color->a, 1.f);
    }
  }
  // The table looks at red and alpha; this adds green, where hex 80 is 128.
  auto orange = parse_hex_color_strict("#FF8000");
  EXPECT_FLOAT_EQ(orange->g, 128 / 255.f);
}

}  // namespace
