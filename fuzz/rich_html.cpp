// Any HTML body to rich text. The text of every span is never empty, holds
// no white space but single plain spaces, and is valid UTF-8; the fold lies
// within the blocks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "check.h"
#include "rich/parse.h"

namespace {

// Looks at the rich::Text spans and passes over any other kind unchecked.
void check_spans(const rich::Spans& spans, std::string_view input) {
  for (const auto& span : spans) {
    const auto* t = std::get_if<rich::Text>(&span);
    if (!t) continue;
    fuzz::require(!t->text.empty(), "an empty text span", input);
    fuzz::require(fuzz::valid_utf8(t->text), "a text span that is not UTF-8", input);
    // Folding the text a second time must change nothing, so text that collapse_ws would still
    // alter fails.
    fuzz::require(rich::collapse_ws(t->text) == t->text, "a text span with a run of white space", input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view html = fuzz::text_of(data, size);
  const rich::RichDoc doc = rich::parse(html, "https://www.quillmoor.example");
  // A fold equal to the block count passes: with 3 blocks 0 to 3 hold, and an empty document
  // allows only 0.
  fuzz::require(doc.fold <= doc.blocks.size(), "the fold lies past the blocks", html);
  fuzz::require(rich::preview_blocks(doc.blocks) <= doc.blocks.size(), "the preview is longer than the text", html);
  for (const auto& block : doc.blocks) {
    // Lists and tables nest their spans deeper than other blocks, so each shape gets its own
    // branch. The last branch takes whatever is left and needs a spans member; a new block kind
    // without one does not compile until it has a branch here.
    std::visit(
        [&](const auto& b) {
          using B = std::decay_t<decltype(b)>;
          if constexpr (std::is_same_v<B, rich::List>) {
            for (const auto& item : b.items) check_spans(item, html);
          } else if constexpr (std::is_same_v<B, rich::Table>) {
            for (const auto& cell : b.head) check_spans(cell, html);
            for (const auto& row : b.rows)
              for (const auto& cell : row) check_spans(cell, html);
          } else if constexpr (std::is_same_v<B, rich::Figure>) {
            check_spans(b.caption, html);
          } else {
            check_spans(b.spans, html);
          }
        },
        block);
  }
  return 0;
}
