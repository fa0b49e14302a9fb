#pragma once
// Scroll-area and divider styles of the screens, beside the kit's standard
// scroll bar.
#include "ui/style/rule.h"
#include "ui/style/scrollable.h"

namespace style {

// The toolkit's default with every rail and scroller alpha times `factor`,
// so the bars fade with the view; sizes and hues are left alone.
ui::ScrollableStyle faded_scrollbar(const ui::Theme& theme, ui::ScrollableStatus status, float factor);

ui::ScrollableStyleFn scrollbar_both(ui::Color c, float f);
ui::ScrollableStyleFn flat_scrollbar(ui::Color c);
ui::ScrollableStyleFn faded_scroll(float x);
ui::RuleStyleFn rule(ui::Color c);
ui::RuleStyleFn hairline();

}  // namespace style
