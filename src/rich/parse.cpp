/*
 * Parses an HTML fragment with Gumbo and flattens its tree into the blocks of a RichDoc. The parse
 * function hands each top-level node to the converter's block_node, which appends blocks and
 * gathers their styled spans through inline_node. Text has its white space collapsed on the way
 * in, and span lists are trimmed before they are stored, once their neighbours are known. The
 * converter holds the block list, the fold and the nesting count for one run. The strict colour
 * parser at the end stands apart from all this.
 */
#include "rich/parse.h"

#include <gumbo.h>

#include <cstring>
#include <memory>

#include "text/white_space.h"

namespace rich {

namespace {

// ---- Text ----------------------------------------------------------------

using text::is_white_space;

// The character at `i` and its length in bytes; the parser hands out valid UTF-8.
char32_t decode(std::string_view s, std::size_t i, std::size_t& length) {
  // The lead byte gives the length and its low bits start the value; each further byte adds six
  // bits. For C2 A0 the length is 2, and 2 * 64 + 0x20 gives A0, the no-break space.
  const auto b = static_cast<unsigned char>(s[i]);
  std::size_t n = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
  // A sequence cut short by the end of the string is read as a single byte, so the loop below
  // stays inside the string.
  if (i + n > s.size()) n = 1;
  char32_t c = n == 1 ? b : n == 2 ? (b & 0x1f) : n == 3 ? (b & 0x0f) : (b & 0x07);
  for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
  length = n;
  return c;
}

// On the parser's valid UTF-8 the lenient forms read every character as
// `decode` does.
std::string_view trim_start(std::string_view s) { return text::trim_start_lenient(s); }
std::string_view trim_end(std::string_view s) { return text::trim_end_lenient(s); }

// ---- The parsed tree -----------------------------------------------------

bool is_element(const GumboNode* n) { return n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE; }
// White space nodes count as text because they can be the only gap between two words, as between a
// bold and an italic element.
bool is_text(const GumboNode* n) {
  return n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE || n->type == GUMBO_NODE_CDATA;
}

// The node's v is a union, so this and the accessors below may be used only on a node that passed
// is_element.
GumboTag tag(const GumboNode* n) { return n->v.element.tag; }

const GumboVector& children(const GumboNode* n) { return n->v.element.children; }
const GumboNode* child(const GumboVector& v, unsigned i) { return static_cast<const GumboNode*>(v.data[i]); }

// The view points into the Gumbo tree and is valid only until the output is destroyed; whatever
// goes into a block is copied into a string.
std::optional<std::string_view> attribute(const GumboNode* n, const char* name) {
  const GumboAttribute* a = gumbo_get_attribute(&n->v.element.attributes, name);
  if (!a) return std::nullopt;
  return std::string_view(a->value);
}

// Compares whole words with case respected: "callout wide" has the class callout, "callouts" does
// not.
bool has_class(const GumboNode* n, std::string_view name) {
  auto classes = attribute(n, "class");
  if (!classes) return false;
  std::string_view rest = *classes;
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  while (!rest.empty()) {
    std::size_t start = 0;
    while (start < rest.size() && space(rest[start])) ++start;
    std::size_t end = start;
    while (end < rest.size() && !space(rest[end])) ++end;
    if (end > start && rest.substr(start, end - start) == name) return true;
    // The end lies past the skipped spaces as well, so each round removes at least one character
    // and the loop ends.
    rest.remove_prefix(end);
  }
  return false;
}

// Elements among the descendants (not the element itself), in document order.
void descendants(const GumboNode* n, GumboTag wanted, std::vector<const GumboNode*>& out, int depth = 0) {
  if (depth > 512) return;
  const GumboVector& kids = children(n);
  for (unsigned i = 0; i < kids.length; ++i) {
    const GumboNode* c = child(kids, i);
    if (!is_element(c)) continue;
    // The search goes on inside a match, so the rows of a table nested in a cell are found too,
    // after the row that holds them.
    if (tag(c) == wanted) out.push_back(c);
    descendants(c, wanted, out, depth + 1);
  }
}

// One of these tags as a direct child makes generic walk the children as blocks instead of joining
// them into one paragraph.
bool is_block_level(GumboTag t) {
  switch (t) {
    case GUMBO_TAG_P:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_BLOCKQUOTE:
      return true;
    default:
      return false;
  }
}

// Decides what splits a paragraph in text_block. Pictures with the class d-emoji do not; they stay
// in the line of text as spans.
bool is_figure(const GumboNode* n) {
  return tag(n) == GUMBO_TAG_FIGURE || (tag(n) == GUMBO_TAG_IMG && !has_class(n, "d-emoji"));
}

bool is_read_more(const GumboNode* n) { return has_class(n, "read-more-break"); }

// ---- Conversion ----------------------------------------------------------

// Markup nested deeper than this is dropped rather than walked, so that
// hostile input cannot exhaust the stack.
constexpr int max_nesting = 512;

// One converter serves one document. The fold is a count of leading blocks, so blocks may only be
// appended, never inserted or removed before it. The origin is a borrowed view and must outlive
// the conversion.
struct Converter {
  std::string_view origin;
  std::vector<RichBlock> blocks;
  std::optional<std::size_t> fold;
  int depth = 0;

  // Counts one level for as long as it lives, so each return path of a walk lowers the count
  // again. The block and inline walks share the counter, which bounds them together: level 512 is
  // still read, level 513 is dropped.
  struct Deeper {
    int& depth;
    explicit Deeper(int& d) : depth(++d) {}
    ~Deeper() { --depth; }
    bool too_deep() const { return depth > max_nesting; }
  };

  // The style and the link are passed by value, so they reach a node's descendants but not its
  // siblings: with an italic b inside a bold a, b is both bold and italic, and text after the bold
  // element is plain again.
  void inline_node(const GumboNode* n, bool bold, bool italic, std::optional<std::string_view> link, Spans& out) {
    const Deeper deeper(depth);
    if (deeper.too_deep()) return;
    if (is_text(n)) {
      std::string text = collapse_ws(n->v.text.text);
      // Text of white space alone has become one space by now and is kept, as it may separate two
      // words; trim removes it later where it stands at an edge.
      if (text.empty()) return;
      std::optional<std::string> target;
      // A link that starts with a slash gets the site origin in front; the others are kept as
      // written.
      if (link) target = link->starts_with("/") ? std::string(origin) + std::string(*link) : std::string(*link);
      out.push_back(Text{std::move(text), std::move(target), bold, italic});
      return;
    }
    if (!is_element(n)) return;
    switch (tag(n)) {
      case GUMBO_TAG_A: {
        auto href = attribute(n, "href");
        // An anchor without an address passes on the link of the element around it, if there is
        // one.
        inline_children(n, bold, italic, href ? href : link, out);
        return;
      }
      case GUMBO_TAG_B:
      case GUMBO_TAG_STRONG:
        inline_children(n, true, italic, link, out);
        return;
      case GUMBO_TAG_I:
      case GUMBO_TAG_EM:
        inline_children(n, bold, true, link, out);
        return;
      case GUMBO_TAG_BR:
        out.push_back(Break{});
        return;
      case GUMBO_TAG_P: {
        bool content = false;
        // A paragraph inside a quote, cell or list item is set off by a blank line, but only after
        // something other than breaks: items a and b give a, two breaks, b. A leading white space
        // span counts as content here, and trim_breaks then removes it together with the breaks it
        // caused.
        for (const auto& span : out) content = content || !std::holds_alternative<Break>(span);
        if (content) {
          out.push_back(Break{});
          out.push_back(Break{});
        }
        inline_children(n, bold, italic, link, out);
        return;
      }
      case GUMBO_TAG_IMG: {
        auto src = attribute(n, "src");
        if (has_class(n, "d-emoji") && src) out.push_back(Emoji{std::string(*src)});
        return;
      }
      default:
        inline_children(n, bold, italic, link, out);
        return;
    }
  }

  void inline_children(const GumboNode* n, bool bold, bool italic, std::optional<std::string_view> link, Spans& out) {
    const GumboVector& kids = children(n);
    for (unsigned i = 0; i < kids.length; ++i) inline_node(child(kids, i), bold, italic, link, out);
  }

  Spans inline_spans(const GumboNode* n) {
    Spans spans;
    inline_children(n, false, false, std::nullopt, spans);
    trim_breaks(spans);
    return spans;
  }

  // Block must be a type made of spans alone, such as Paragraph or Heading. Only direct children
  // are checked for a figure, and the order of the source is kept: text, picture, text gives a
  // block, a Figure and a second block of the same type.
  template <class Block>
  void text_block(const GumboNode* n) {
    const GumboVector& kids = children(n);
    bool split = false;
    for (unsigned i = 0; i < kids.length && !split; ++i)
      split = is_element(child(kids, i)) && is_figure(child(kids, i));
    if (!split) {
      Spans spans = inline_spans(n);
      if (!spans.empty()) blocks.push_back(Block{std::move(spans)});
      return;
    }
    // A picture inside a paragraph stands between the two halves of the text.
    Spans spans;
    for (unsigned i = 0; i < kids.length; ++i) {
      const GumboNode* c = child(kids, i);
      if (is_element(c) && is_figure(c)) {
        trim_breaks(spans);
        if (!spans.empty()) blocks.push_back(Block{std::move(spans)});
        // A moved-from vector has no specified content, so it is reset before the next half is
        // collected.
        spans = {};
        block_node(c);
      } else {
        inline_node(c, false, false, std::nullopt, spans);
      }
    }
    trim_breaks(spans);
    if (!spans.empty()) blocks.push_back(Block{std::move(spans)});
  }

  // With a block-level child, each child becomes blocks of its own, loose text included; without
  // one, the whole content becomes a single paragraph, or nothing when it is empty.
  void generic(const GumboNode* n) {
    const GumboVector& kids = children(n);
    bool has_blocks = false;
    for (unsigned i = 0; i < kids.length && !has_blocks; ++i) {
      has_blocks = is_element(child(kids, i)) && is_block_level(tag(child(kids, i)));
    }
    if (has_blocks) {
      for (unsigned i = 0; i < kids.length; ++i) block_node(child(kids, i));
      return;
    }
    Spans spans = inline_spans(n);
    if (!spans.empty()) blocks.push_back(Paragraph{std::move(spans)});
  }

  void table(const GumboNode* n) {
    Table t;
    std::vector<const GumboNode*> rows;
    descendants(n, GUMBO_TAG_TR, rows);
    for (const GumboNode* row : rows) {
      std::vector<Spans> cells;
      bool header = false;
      const GumboVector& kids = children(row);
      for (unsigned i = 0; i < kids.length; ++i) {
        const GumboNode* c = child(kids, i);
        if (!is_element(c) || (tag(c) != GUMBO_TAG_TH && tag(c) != GUMBO_TAG_TD)) continue;
        header = header || tag(c) == GUMBO_TAG_TH;
        // Empty cells are kept, so the cells after them stay in their columns.
        cells.push_back(inline_spans(c));
      }
      // Only the first row can become the head, and only if it has a header cell; a later row with
      // header cells joins the body.
      if (t.head.empty() && t.rows.empty() && header) {
        t.head = std::move(cells);
      } else {
        t.rows.push_back(std::move(cells));
      }
    }
    blocks.push_back(std::move(t));
  }

  // Pictures are gathered from any level below the figure, but only the first caption is used. A
  // caption without pictures still makes a block; a figure with neither makes none.
  void figure(const GumboNode* n) {
    Figure f;
    std::vector<const GumboNode*> images;
    descendants(n, GUMBO_TAG_IMG, images);
    for (const GumboNode* img : images) {
      auto src = attribute(img, "src");
      if (src && !has_class(img, "d-emoji")) f.images.emplace_back(*src);
    }
    std::vector<const GumboNode*> captions;
    descendants(n, GUMBO_TAG_FIGCAPTION, captions);
    if (!captions.empty()) f.caption = inline_spans(captions.front());
    if (!f.images.empty() || !f.caption.empty()) blocks.push_back(std::move(f));
  }

  void block_node(const GumboNode* n) {
    const Deeper deeper(depth);
    if (deeper.too_deep()) return;
    if (is_text(n)) {
      const std::string text = collapse_ws(n->v.text.text);
      const std::string_view trimmed = trim_end(trim_start(text));
      // Loose text gets a paragraph of its own. The line breaks and indents between tags trim to
      // nothing here and so add no empty blocks.
      if (!trimmed.empty()) blocks.push_back(Paragraph{{Text{std::string(trimmed), std::nullopt, false, false}}});
      return;
    }
    if (!is_element(n)) return;
    switch (tag(n)) {
      case GUMBO_TAG_P:
        return text_block<Paragraph>(n);
      case GUMBO_TAG_H1:
      case GUMBO_TAG_H2:
        return text_block<Heading>(n);
      case GUMBO_TAG_H3:
      case GUMBO_TAG_H4:
        return text_block<Subheading>(n);
      case GUMBO_TAG_BLOCKQUOTE: {
        Spans spans = inline_spans(n);
        if (!spans.empty()) blocks.push_back(Quote{std::move(spans)});
        return;
      }
      case GUMBO_TAG_UL:
      case GUMBO_TAG_OL: {
        List list;
        const GumboVector& kids = children(n);
        for (unsigned i = 0; i < kids.length; ++i) {
          const GumboNode* c = child(kids, i);
          // Other children, such as the white space between the items, are skipped.
          if (!is_element(c) || tag(c) != GUMBO_TAG_LI) continue;
          Spans item = inline_spans(c);
          if (!item.empty()) list.items.push_back(std::move(item));
        }
        if (!list.items.empty()) blocks.push_back(std::move(list));
        return;
      }
      case GUMBO_TAG_HR:
        if (!is_read_more(n)) return generic(n);
        // The first marker wins. The count of blocks made so far is the number before the break:
        // after two paragraphs the fold is 2.
        if (!fold) fold = blocks.size();
        return;
      case GUMBO_TAG_DIV:
        if (!has_class(n, "callout")) return generic(n);
        if (Spans spans = inline_spans(n); !spans.empty()) blocks.push_back(Callout{std::move(spans)});
        return;
      case GUMBO_TAG_IMG: {
        if (has_class(n, "d-emoji")) return generic(n);
        if (auto src = attribute(n, "src")) blocks.push_back(Figure{{std::string(*src)}, {}});
        return;
      }
      case GUMBO_TAG_TABLE:
        return table(n);
      case GUMBO_TAG_FIGURE:
        return figure(n);
      default:
        return generic(n);
    }
  }
};

// The output is freed with the options it was parsed with. Only a pointer to them is kept, so in
// parse the options are declared first and thus destroyed last.
struct OutputDeleter {
  const GumboOptions* options;
  void operator()(GumboOutput* output) const { gumbo_destroy_output(options, output); }
};

bool is_break(const RichSpan& span) { return std::holds_alternative<Break>(span); }

// Needs two characters, which the length check in parse_hex_color_strict ensures. "1f" gives 1 *
// 16 + 15 = 31, and a plus sign before one digit is accepted, so "+a" gives 10.
std::optional<int> strict_hex_pair(std::string_view pair) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (pair[0] == '+') {
    if (digit(pair[1]) < 0) return std::nullopt;
    return digit(pair[1]);
  }
  if (digit(pair[0]) < 0 || digit(pair[1]) < 0) return std::nullopt;
  return digit(pair[0]) * 16 + digit(pair[1]);
}

}  // namespace

std::string_view default_site_origin() {
  // The built-in service address without its path: scheme and host.
  static const std::string origin = [] {
    const std::string_view base = TARNWICK_API_BASE;
    const std::size_t scheme = base.find("://");
    // The search starts after the separator, or it would stop at the separator's own slashes. With
    // no path the result is npos and substr keeps the whole address. The string is static, so the
    // returned view stays valid.
    const std::size_t path = base.find('/', scheme == std::string_view::npos ? 0 : scheme + 3);
    return std::string(base.substr(0, path));
  }();
  return origin;
}

// A run of white space becomes one space, also at the start and the end. Those outer spaces are
// kept because the word before or after may be in the next span; trim decides about them once the
// neighbours are known.
std::string collapse_ws(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool in_space = false;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = 1;
    const char32_t c = decode(text, i, n);
    if (is_white_space(c)) {
      if (!in_space) out += ' ';
      in_space = true;
    } else {
      out.append(text.substr(i, n));
      in_space = false;
    }
    i += n;
  }
  return out;
}

// Strips spaces only at the ends of the list and beside a break. Between two texts they stay,
// since they separate words.
void trim(Spans& spans) {
  const std::size_t n = spans.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto* text = std::get_if<Text>(&spans[i]);
    if (!text) continue;
    std::string_view t = text->text;
    if (i == 0 || is_break(spans[i - 1])) t = trim_start(t);
    if (i + 1 == n || is_break(spans[i + 1])) t = trim_end(t);
    // Trimming can only shorten, so comparing sizes is enough. The view points into the string
    // being replaced, hence the separate copy.
    if (t.size() != text->text.size()) text->text = std::string(t);
  }
  std::erase_if(spans, [](const RichSpan& s) {
    const auto* text = std::get_if<Text>(&s);
    return text && text->text.empty();
  });
}

// The first trim removes blank texts that would hide outer breaks. The second is needed for texts
// that reach an edge only afterwards: a break, " " and " a" become a break and " a", then " a",
// and at last "a".
void trim_breaks(Spans& spans) {
  trim(spans);
  std::size_t start = 0;
  while (start < spans.size() && is_break(spans[start])) ++start;
  spans.erase(spans.begin(), spans.begin() + static_cast<std::ptrdiff_t>(start));
  while (!spans.empty() && is_break(spans.back())) spans.pop_back();
  trim(spans);
}

RichDoc parse(std::string_view html, std::string_view site_origin) {
  GumboOptions options = kGumboDefaultOptions;
  // Read as the content of a body, the markup's own top-level nodes are the children of the root.
  options.fragment_context = GUMBO_TAG_BODY;
  options.fragment_namespace = GUMBO_NAMESPACE_HTML;
  std::unique_ptr<GumboOutput, OutputDeleter> output(gumbo_parse_with_options(&options, html.data(), html.size()),
                                                     OutputDeleter{&options});
  Converter converter{site_origin, {}, std::nullopt};
  if (output && output->root && is_element(output->root)) {
    const GumboVector& kids = children(output->root);
    for (unsigned i = 0; i < kids.length; ++i) converter.block_node(child(kids, i));
  }
  RichDoc doc;
  // The size must be read before the blocks are moved out on the next line. Without a marker the
  // fold equals the number of blocks, so nothing lies behind it.
  doc.fold = converter.fold.value_or(converter.blocks.size());
  doc.blocks = std::move(converter.blocks);
  return doc;
}

// Takes six hex digits in either case after any number of # signs, or none; other lengths give no
// colour. "#FF8000" gives red 1, green 128 / 255, about 0.5, blue 0, and full opacity.
std::optional<ui::Color> parse_hex_color_strict(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  std::string_view rest = *text;
  while (!rest.empty() && rest.front() == '#') rest.remove_prefix(1);
  if (rest.size() != 6) return std::nullopt;
  auto r = strict_hex_pair(rest.substr(0, 2)), g = strict_hex_pair(rest.substr(2, 2)),
       b = strict_hex_pair(rest.substr(4, 2));
  if (!r || !g || !b) return std::nullopt;
  return ui::Color{*r / 255.f, *g / 255.f, *b / 255.f, 1.f};
}

}  // namespace rich
