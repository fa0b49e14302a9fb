/*
 * Describes how a rule is painted: its colour, corner radius and the part of its length that is
 * filled. RuleFill holds one of four modes at a time, and a style that leaves fill_mode alone gets
 * Full.
 */
#pragma once
#include <functional>
#include <variant>

#include "ui/core/color.h"
#include "ui/core/geometry.h"
#include "ui/style/theme.h"

namespace ui {

namespace rule_fill {
struct Full {};
struct Percent {
  float percent = 100;  // of the rule's length, centred
};
struct Padded {
  float padding = 0;  // at both ends
};
struct AsymmetricPadding {
  float start = 0, end = 0;
};
}  // namespace rule_fill
using RuleFill = std::variant<rule_fill::Full, rule_fill::Percent, rule_fill::Padded, rule_fill::AsymmetricPadding>;

struct RuleStyle {
  Color color;
  Radius radius;
  RuleFill fill_mode = rule_fill::Full{};
  bool snap = true;
};

using RuleStyleFn = std::function<RuleStyle(const Theme&)>;

namespace style {
RuleStyle default_rule(const Theme&);
}

}  // namespace ui
