#pragma once
// Rich spans as styled runs of the toolkit's rich text. Every page that draws
// rich text (news cards, article bodies, product descriptions) goes through
// here, each with its own colours.
#include <optional>
#include <vector>

#include "rich/doc.h"
#include "ui/core/color.h"
#include "ui/core/text.h"

namespace rich {

struct RunStyle {
  ui::Font base;
  ui::Color link;
  std::optional<ui::Color> strong;  // none: a bold run keeps the body colour
  ui::Color body;
};

// A run for one span: text runs carry their font and colour, a line break
// is a bare "\n", an emoji gives nothing (its picture is laid out apart).
std::optional<ui::Span> to_span(const RunStyle& style, const RichSpan& span);

// The runs of a span list, in order, without the spans that give none.
std::vector<ui::Span> collect_runs(const Spans& spans, const RunStyle& style);

}  // namespace rich
