/*
 * Builds toolkit runs by laying each text's own flags over the style's base font, one span giving
 * at most one run.
 */
#include "rich/runs.h"

#include <variant>

namespace rich {

std::optional<ui::Span> to_span(const RunStyle& style, const RichSpan& span) {
  if (const auto* text = std::get_if<Text>(&span)) {
    ui::Span run;
    run.text = text->text;
    ui::Font font = style.base;
    if (text->bold) font.weight = ui::Weight::Bold;
    if (text->italic) font.style = ui::FontStyle::Italic;
    run.font = font;
    // The link colour wins over the strong one: bold linked text keeps its weight but looks like a
    // link.
    if (text->link)
      run.color = style.link;
    else if (text->bold && style.strong)
      run.color = *style.strong;
    else
      run.color = style.body;
    run.underline = text->link.has_value();
    run.link = text->link;
    return run;
  }
  if (std::holds_alternative<Break>(span)) {
    ui::Span run;
    run.text = "\n";
    return run;
  }
  return std::nullopt;
}

std::vector<ui::Span> collect_runs(const Spans& spans, const RunStyle& style) {
  std::vector<ui::Span> runs;
  // An upper bound, since some spans give no run.
  runs.reserve(spans.size());
  for (const RichSpan& span : spans)
    if (auto run = to_span(style, span)) runs.push_back(std::move(*run));
  return runs;
}

}  // namespace rich
