/*
 * Measures how much visible text the leading blocks hold, to decide how many of them a preview
 * shows. Lists count through their items, figures through their caption, tables as nothing.
 */
#include <type_traits>

#include "rich/doc.h"

namespace rich {

namespace {

std::size_t char_count(std::string_view s) {
  // UTF-8 continuation bytes (10xxxxxx) are skipped, so "é" counts as one.
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return n;
}

std::size_t length(const Spans& spans) {
  std::size_t n = 0;
  for (const auto& span : spans) {
    if (const auto* text = std::get_if<Text>(&span)) n += char_count(text->text);
  }
  return n;
}

std::size_t length(const RichBlock& block) {
  return std::visit(
      [](const auto& b) -> std::size_t {
        using B = std::decay_t<decltype(b)>;
        if constexpr (std::is_same_v<B, List>) {
          std::size_t n = 0;
          for (const auto& item : b.items) n += length(item);
          return n;
        } else if constexpr (std::is_same_v<B, Figure>) {
          return length(b.caption);
        } else if constexpr (std::is_same_v<B, Table>) {
          return 0;
        } else {
          return length(b.spans);
        }
      },
      block);
}

}  // namespace

std::size_t preview_blocks(const std::vector<RichBlock>& blocks) {
  const std::size_t n = blocks.size();
  std::size_t total = 0;
  for (std::size_t k = 0; k < n; ++k) {
    total += length(blocks[k]);
    // The block that passes 900 stays whole, and a cut must hide at least two blocks: of 5,
    // passing at k = 2 gives 3, at k = 3 all 5.
    if (total > 900) return k + 2 < n ? k + 1 : n;
  }
  return n;
}

}  // namespace rich
