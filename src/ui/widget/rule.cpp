/*
 * Paints a divider as one filled quad, first trimming its length by the style's fill mode and
 * then, if asked, snapping it to whole units.
 */
#include "ui/widget/rule.h"

#include <cmath>

namespace ui {

void RuleWidget::draw(const Tree&, const DrawContext& ctx, const Layout& layout, const Cursor&) const {
  const Rect b = layout.bounds();
  const RuleStyle s = style ? style(ctx.theme()) : style::default_rule(ctx.theme());
  const float length = horizontal ? b.width : b.height;
  // A fill mode that matches no branch below keeps the full length.
  float start = 0, end = length;
  std::visit(
      [&](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, rule_fill::Percent>) {
          // Keeps a centred share: 50 percent of 200 runs from 50 to 150.
          const float keep = length * std::clamp(m.percent, 0.f, 100.f) / 100;
          start = (length - keep) / 2;
          end = start + keep;
        } else if constexpr (std::is_same_v<T, rule_fill::Padded>) {
          start = m.padding;
          end = length - m.padding;
        } else if constexpr (std::is_same_v<T, rule_fill::AsymmetricPadding>) {
          start = m.start;
          end = length - m.end;
        }
      },
      s.fill_mode);
  // Paddings that meet or cross leave nothing to draw. This must come before snapping, which would
  // raise an empty line to a length of 1.
  if (end <= start) return;
  Rect line = horizontal ? Rect{b.x + start, b.y, end - start, b.height} : Rect{b.x, b.y + start, b.width, end - start};
  if (s.snap) {
    line = {std::round(line.x), std::round(line.y), std::max(1.f, std::round(line.width)),
            std::max(1.f, std::round(line.height))};
  }
  ctx.painter().fill_quad(line, s.color, Border{Color::transparent(), 0, s.radius}, Shadow{});
}

}  // namespace ui
