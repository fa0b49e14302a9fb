// The one-article document and the demo body list as any bytes. A document
// that reads is written back and reads the same; its body holds exactly the
// parsed blocks of its HTML and the figure pictures among them, in order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "articles/body.h"
#include "articles_json.h"
#include "check.h"
#include "rich/parse.h"

// Three readers get the same text: the document reader, parse_body and the body list reader. The
// first two must accept or refuse together, while the list reader is judged alone, since a text
// can be one shape without the other.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  auto doc = articles::OneDoc::from_json(text);
  auto body = articles::parse_body(text);
  fuzz::require(doc.value.has_value() == body.has_value(), "parse_body disagrees with the document reader", text);
  auto docs = articles::OneDoc::list_from_json(text);
  fuzz::require(docs || !docs.error.empty(), "a failed read without an error text", text);
  if (docs) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Each list item is an object whose article is in array form, so one written text takes both
    // reading paths.
    for (const auto& d : *docs) list.push_back({{"article", fuzz::raw_json(d.article, true)}});
    const auto again = articles::OneDoc::list_from_json(fuzz::dump(list));
    fuzz::require(again && *again == *docs, "a body list changed when written and read again", text);
  }
  if (!doc) return 0;

  // The array form drops the keys and the schema number, leaving the article as the single
  // positional value.
  for (bool array : {false, true}) {
    const auto j = array ? nlohmann::ordered_json::array({fuzz::raw_json(doc->article, true)})
                         : nlohmann::ordered_json{{"schema", 1}, {"article", fuzz::raw_json(doc->article, false)}};
    const std::string written = fuzz::dump(j);
    const auto again = articles::OneDoc::from_json(written);
    fuzz::require(again && *again == *doc, "a document changed when written and read again: " + written, text);
  }

  // Safe to dereference: body was required to agree with doc, and a doc without a value has
  // already returned.
  const auto& [slug, b] = *body;
  fuzz::require(slug == doc->article.slug, "the body's slug is not the document's", text);
  // An article without body_html is held to the blocks of an empty text.
  const auto parsed = rich::parse(doc->article.body_html.value_or(""));
  fuzz::require(b.blocks == parsed.blocks, "the body's blocks are not its HTML's", text);
  // Pictures are flattened in block order with repeats kept: a figure of two followed by a figure
  // of one gives three entries.
  std::vector<std::string> figures;
  for (const auto& block : b.blocks)
    if (const auto* f = std::get_if<rich::Figure>(&block))
      figures.insert(figures.end(), f->images.begin(), f->images.end());
  fuzz::require(b.images == figures, "the body's pictures are not its figures'", text);
  // The rule runs one way: an entry must carry its own block's index and belong to a heading, but
  // a heading may give no entry.
  for (std::size_t i = 0; i < b.blocks.size(); ++i) {
    const auto entry = articles::heading_text(b.blocks, i);
    fuzz::require(!entry || (entry->first == i && std::holds_alternative<rich::Heading>(b.blocks[i])),
                  "a contents entry for a block that is no heading", text);
    fuzz::require(!entry || fuzz::valid_utf8(entry->second), "a contents entry that is not UTF-8", text);
  }
  return 0;
}
