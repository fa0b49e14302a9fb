#pragma once
// Rich text: what every HTML body of the service becomes. A flat list of
// blocks made of styled spans, and the fold (the number of blocks before the
// read-more break). Built once by rich::parse, then only read.
#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace rich {

struct Text {
  std::string text;  // never empty; single spaces only
  std::optional<std::string> link;
  bool bold = false;
  bool italic = false;
  friend bool operator==(const Text&, const Text&) = default;
};
struct Break {
  friend bool operator==(const Break&, const Break&) = default;
};
struct Emoji {
  std::string src;
  friend bool operator==(const Emoji&, const Emoji&) = default;
};

using RichSpan = std::variant<Text, Break, Emoji>;
using Spans = std::vector<RichSpan>;

struct Paragraph {
  Spans spans;
  friend bool operator==(const Paragraph&, const Paragraph&) = default;
};
struct Heading {
  Spans spans;
  friend bool operator==(const Heading&, const Heading&) = default;
};
struct Subheading {
  Spans spans;
  friend bool operator==(const Subheading&, const Subheading&) = default;
};
struct Quote {
  Spans spans;
  friend bool operator==(const Quote&, const Quote&) = default;
};
struct List {
  std::vector<Spans> items;
  friend bool operator==(const List&, const List&) = default;
};
struct Figure {
  std::vector<std::string> images;  // addresses as written
  Spans caption;
  friend bool operator==(const Figure&, const Figure&) = default;
};
struct Callout {
  Spans spans;
  friend bool operator==(const Callout&, const Callout&) = default;
};
struct Table {
  std::vector<Spans> head;
  std::vector<std::vector<Spans>> rows;
  friend bool operator==(const Table&, const Table&) = default;
};

using RichBlock = std::variant<Paragraph, Heading, Subheading, Quote, List, Figure, Callout, Table>;

struct RichDoc {
  std::vector<RichBlock> blocks;
  std::size_t fold = 0;
  friend bool operator==(const RichDoc&, const RichDoc&) = default;
};

// How many leading blocks a preview shows: up to the block that passes 900
// characters, never leaving out a single last block.
std::size_t preview_blocks(const std::vector<RichBlock>& blocks);

}  // namespace rich
