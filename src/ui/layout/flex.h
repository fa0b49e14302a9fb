#pragma once
// The row and column algorithm: children that do not fill the main axis are
// laid out first with the space left, then fill children share what remains
// by their factors, then everything is placed with spacing and padding and
// aligned on the cross axis. A child that fills the cross axis takes the
// line's cross size, so a bar "as high as the row" works in a shrinking row.
#include <functional>
#include <span>

#include "ui/layout/limits.h"
#include "ui/layout/node.h"

namespace ui::flex {

enum class Axis : std::uint8_t { Horizontal, Vertical };

struct Item {
  SizeHint size;
  std::function<Node(const Limits&)> layout;
};

struct Params {
  Axis axis = Axis::Horizontal;
  Length width = Length::shrink();
  Length height = Length::shrink();
  Padding padding;
  float spacing = 0;
  Alignment align = Alignment::Start;  // on the cross axis
  float max_width = kUnbounded;
  float max_height = kUnbounded;
};

Node resolve(const Params& params, const Limits& limits, std::span<Item> items);

}  // namespace ui::flex
