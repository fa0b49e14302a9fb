/*
 * Declares a line that fills the space along its direction and has a fixed thickness across it,
 * with a small builder that writes into the shared widget.
 */
#pragma once
// A divider line across a row (vertical) or a column (horizontal).
#include "ui/style/rule.h"
#include "ui/widget/widget.h"

namespace ui {

class RuleWidget : public Widget {
 public:
  bool horizontal = true;
  // The height of a horizontal rule or the width of a vertical one.
  float thickness = 1;
  RuleStyleFn style;

  SizeHint size() const override {
    return horizontal ? SizeHint{Length::fill(), Length::fixed(thickness)}
                      : SizeHint{Length::fixed(thickness), Length::fill()};
  }
  Node layout(Tree&, const Limits& limits, const Services&) override {
    const SizeHint h = size();
    // A rule has no content to measure, so the content size given is zero and the two lengths and
    // the limits decide the result.
    return Node(limits.width(h.width).height(h.height).resolve(h.width, h.height, {0, 0}));
  }
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
};

class Rule {
 public:
  Rule(bool horizontal, float thickness) : w_(std::make_shared<RuleWidget>()) {
    w_->horizontal = horizontal;
    w_->thickness = thickness;
  }
  Rule& style(RuleStyleFn f) {
    w_->style = std::move(f);
    return *this;
  }
  std::shared_ptr<Widget> widget() const { return w_; }

 private:
  std::shared_ptr<RuleWidget> w_;
};

inline Rule horizontal_rule(float thickness) { return Rule(true, thickness); }
inline Rule vertical_rule(float thickness) { return Rule(false, thickness); }

}  // namespace ui
