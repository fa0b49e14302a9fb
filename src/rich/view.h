#pragma once
// Rich text as elements: the paragraph of article bodies and table cells,
// and one row of a table. A click on a linked run goes to `on_link` with the
// run's link text, which the caller turns into its screen's message.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "palette/palette.h"
#include "rich/runs.h"
#include "ui/ui.h"

namespace rich {

// The paragraph-view colours: links in the accent, bold in the text colour.
inline RunStyle paragraph_style(const Palette& palette, ui::Color body, ui::Font base) {
  return {std::move(base), palette[8], palette[4], body};
}

template <class F>
ui::Text paragraph_view(const Spans& spans, float size, ui::Color color, ui::Font base, const Palette& palette,
                        F on_link) {
  ui::Text text =
      ui::rich_text(collect_runs(spans, paragraph_style(palette, color, base))).font(base).size(size).line_height(1.8f);
  text.color(color).on_link(std::move(on_link));
  return text;
}

// n equal cells (`columns` at least 1): cells beyond the count are left out,
// missing ones are empty boxes so that every row of a table lines up.
template <class F>
ui::AnyElement table_row_view(std::size_t columns, const Palette& palette, const std::vector<Spans>& cells, bool head,
                              F on_link) {
  if (columns == 0) columns = 1;
  ui::Font font;
  font.weight = head ? ui::Weight::Bold : ui::Weight::Regular;
  auto row = ui::row().spacing(0).width(ui::Length::fill());
  for (std::size_t i = 0; i < columns; ++i) {
    ui::AnyElement content = i < cells.size()
                                 ? ui::AnyElement(paragraph_view(cells[i], 13, palette[4], font, palette, on_link))
                                 : ui::AnyElement(ui::space(ui::Length::shrink(), ui::Length::shrink()));
    row.push(ui::container(content).padding({8, 12}).width(ui::Length::fill_portion(1)));
  }
  return row;
}

}  // namespace rich
