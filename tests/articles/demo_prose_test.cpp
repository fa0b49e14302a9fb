// The demo articles, their excerpts and the news posts are read by people
// looking at the program for the first time, so they must read as written: a
// sentence said twice in one text, an item listed twice in one list, or a sentence,
// heading, caption or table cell that a second post or article says again
// gives the filler away.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "articles/demo.h"
#include "articles/records.h"
#include "news/records.h"

namespace {

// One tag of an HTML text: its lower-case name and whether it closes.
struct Tag {
  std::string name;
  bool closing = false;
};

Tag tag_at(const std::string& html, std::size_t open, std::size_t close) {
  Tag tag;
  std::size_t i = open + 1;
  if (i < close && html[i] == '/') {
    tag.closing = true;
    ++i;
  }
  while (i < close && std::isalnum(static_cast<unsigned char>(html[i])))
    tag.name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i++])));
  return tag;
}

bool is_block(const std::string& name) {
  static const std::set<std::string> blocks{"p",  "li",         "h1",         "h2",    "h3",    "h4",    "h5",
                                            "h6", "blockquote", "figcaption", "td",    "th",    "tr",    "ul",
                                            "ol", "figure",     "div",        "table", "thead", "tbody", "br"};
  return blocks.contains(name);
}

// Walks the text, handing each tag and each run of text between tags on.
template <typename OnTag, typename OnText>
void walk(const std::string& html, OnTag on_tag, OnText on_text) {
  std::size_t i = 0;
  while (i < html.size()) {
    const std::size_t open = html.find('<', i);
    if (open != i) on_text(html.substr(i, (open == std::string::npos ? html.size() : open) - i));
    if (open == std::string::npos) break;
    const std::size_t close = html.find('>', open);
    if (close == std::string::npos) break;
    on_tag(tag_at(html, open, close));
    i = close + 1;
  }
}

// Block tags end a sentence; every other tag is inline and drops out.
std::string plain_lines(const std::string& html) {
  std::string out;
  walk(
      html,
      [&](const Tag& tag) {
        if (is_block(tag.name)) out += '\n';
      },
      [&](const std::string& text) { out += text; });
  return out;
}

std::string squeezed(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (space) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<std::string> sentences_of(const std::string& html) {
  std::vector<std::string> out;
  const std::string lines = plain_lines(html);
  std::size_t start = 0;
  const auto flush = [&](std::size_t end) {
    std::string s = squeezed(lines.substr(start, end - start));
    if (!s.empty()) out.push_back(std::move(s));
    start = end;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const char c = lines[i];
    if (c == '\n') {
      flush(i);
      start = i + 1;
    } else if ((c == '.' || c == '!' || c == '?') && i + 1 < lines.size() &&
               (lines[i + 1] == ' ' || lines[i + 1] == '\n')) {
      flush(i + 1);
    }
  }
  flush(lines.size());
  return out;
}

// The items of every list, a nested list's items in a list of their own.
std::vector<std::vector<std::string>> lists_of(const std::string& html) {
  std::vector<std::vector<std::string>> done;
  std::vector<std::vector<std::string>> open_lists;
  std::vector<std::string> open_items;
  walk(
      html,
      [&](const Tag& tag) {
        if (tag.name == "ul" || tag.name == "ol") {
          if (!tag.closing) {
            open_lists.emplace_back();
          } else if (!open_lists.empty()) {
            done.push_back(std::move(open_lists.back()));
            open_lists.pop_back();
          }
        } else if (tag.name == "li") {
          if (!tag.closing) {
            open_items.emplace_back();
          } else if (!open_items.empty()) {
            if (!open_lists.empty()) open_lists.back().push_back(squeezed(open_items.back()));
            open_items.pop_back();
          }
        } else if (is_block(tag.name) && !open_items.empty()) {
          open_items.back() += ' ';
        }
      },
      [&](const std::string& text) {
        if (!open_items.empty()) open_items.back() += text;
      });
  return done;
}

struct Text {
  std::string name;
  std::string html;
  bool short_text = false;  // an excerpt: a sentence or two
};

std::vector<Text> demo_texts() {
  std::vector<Text> out;
  const auto bodies = articles::OneDoc::list_from_json(articles::demo_bodies_bytes());
  if (bodies)
    for (const auto& doc : *bodies) out.push_back({"article " + doc.article.slug, doc.article.body_html.value_or("")});
  const auto list = articles::ListDoc::from_json(articles::demo_list_bytes());
  if (list)
    for (const auto& raw : list->articles)
      if (raw.excerpt) out.push_back({"excerpt of " + raw.slug, "<p>" + *raw.excerpt + "</p>", true});
  const auto feed = news::Doc::from_json(news::demo_document());
  if (feed)
    for (const auto& post : feed->news) out.push_back({"post " + post.id, post.content_html});
  return out;
}

TEST(DemoProse, NoSentenceOrListItemRepeatsWithinOrAcrossTexts) {
  const std::vector<Text> texts = demo_texts();
  ASSERT_EQ(texts.size(), 9u + 8u + 16u) << "the demo documents read";
  std::size_t lists = 0;
  std::map<std::string, std::string> first_said_in;
  for (const Text& text : texts) {
    const std::vector<std::string> sentences = sentences_of(text.html);
    if (!text.short_text) {
      EXPECT_GT(sentences.size(), 3u) << text.name;
    }
    std::map<std::string, int> said;
    for (const std::string& s : sentences) {
      if (++said[s] == 2) ADD_FAILURE() << text.name << " says twice: " << s;
      const auto [earlier, first] = first_said_in.try_emplace(s, text.name);
      if (!first && earlier->second != text.name && said[s] == 1)
        ADD_FAILURE() << text.name << " says what " << earlier->second << " said: " << s;
    }
    for (const auto& items : lists_of(text.html)) {
      ++lists;
      std::map<std::string, int> listed;
      for (const std::string& item : items)
        if (++listed[item] == 2) ADD_FAILURE() << text.name << " lists twice: " << item;
    }
  }
  EXPECT_GT(lists, 0u) << "the lists were found";
}

// The reader's header already shows the title, so a body that opens with it
// in bold says it twice in a row; each body begins with its lead sentence.
TEST(DemoProse, ArticleBodiesBeginWithTheirLeadNotTheirTitle) {
  const auto bodies = articles::OneDoc::list_from_json(articles::demo_bodies_bytes());
  ASSERT_TRUE(bodies && !bodies->empty());
  for (const auto& doc : *bodies) {
    const std::string html = doc.article.body_html.value_or("");
    const std::vector<std::string> sentences = sentences_of(html);
    ASSERT_FALSE(sentences.empty()) << doc.article.slug;
    EXPECT_NE(sentences.front(), doc.article.title + ".") << doc.article.slug;
    EXPECT_NE(sentences.front(), doc.article.title) << doc.article.slug;
    EXPECT_FALSE(html.starts_with("<p><strong>")) << doc.article.slug << " opens in bold";
  }
}

// The reader itself: a repeat is caught across inline markup and blocks, a
// lead-in without a full stop belongs to the sentence after it.
TEST(DemoProse, SentencesAreSplitAtStopsAndBlocks) {
  EXPECT_EQ(sentences_of("<p>One. Two!</p><h2>Head</h2><p><strong>Note:</strong> <em>Three</em> too.</p>"),
            (std::vector<std::string>{"One.", "Two!", "Head", "Note: Three too."}));
  EXPECT_EQ(lists_of("<ul><li>A <em>b</em></li><li>C</li></ul><p>x</p><ol><li>D</li></ol>"),
            (std::vector<std::vector<std::string>>{{"A b", "C"}, {"D"}}));
}

}  // namespace
