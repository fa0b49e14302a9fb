/*
 * Turns a list of items into one placed row or column. AxisView maps width and height to main and
 * cross, so one algorithm serves both directions. resolve narrows the offered limits, lays out or
 * measures the items in up to three passes, then sizes the container and moves each child into
 * place. Between the passes, `pending` records which children still await their layout and
 * `main_size` the length already granted to them.
 */
#include "ui/layout/flex.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui::flex {

namespace {

struct AxisView {
  bool horizontal;
  float main(Size s) const { return horizontal ? s.width : s.height; }
  float cross(Size s) const { return horizontal ? s.height : s.width; }
  Size pack(float main, float cross) const { return horizontal ? Size{main, cross} : Size{cross, main}; }
  Point pack_point(float main, float cross) const { return horizontal ? Point{main, cross} : Point{cross, main}; }
  Length main_len(const SizeHint& h) const { return horizontal ? h.width : h.height; }
  Length cross_len(const SizeHint& h) const { return horizontal ? h.height : h.width; }
  // The flags arrive as main and cross and land on width or height by direction: in a column,
  // compress_main sets compress_height.
  Limits make(Size min, Size max, bool compress_main, bool compress_cross) const {
    Limits l{min, max, false, false};
    (horizontal ? l.compress_width : l.compress_height) = compress_main;
    (horizontal ? l.compress_height : l.compress_width) = compress_cross;
    return l;
  }
};

// What an item still waits for: Fill its share of the main axis, Cross the line's cross size. Pass
// 2 can turn Fill into Cross.
enum class Pending : std::uint8_t { Done, Fill, Cross };

}  // namespace

Node resolve(const Params& params, const Limits& outer, std::span<Item> items) {
  const AxisView ax{params.axis == Axis::Horizontal};
  const Limits limits = outer.width(params.width)
                            .height(params.height)
                            .max_width(params.max_width)
                            .max_height(params.max_height)
                            .shrink(params.padding);

  const float max_main = ax.main(limits.max);
  const float max_cross = ax.cross(limits.max);
  // An unbounded main axis has no remainder to divide, so it is treated as a shrinking one and
  // filling children are measured in pass 1.
  const bool main_compress =
      (ax.horizontal ? limits.compress_width : limits.compress_height) || !std::isfinite(max_main);
  const bool cross_compress =
      (ax.horizontal ? limits.compress_height : limits.compress_width) || !std::isfinite(max_cross);

  const std::size_t n = items.size();
  const float total_spacing = n > 1 ? params.spacing * static_cast<float>(n - 1) : 0.f;
  // With a maximum of 400, three children and spacing 10, 380 is left; an 80 wide child brings it
  // to 300. It can fall below zero, hence the clamps where it is used.
  float available = max_main - total_spacing;
  float cross = cross_compress ? 0.f : max_cross;
  // The largest cross size among probed children, used only when no other child sized the line: a
  // divider probed at 40 beside a 24 high label does not stretch the line to 40.
  float provisional_cross = 0;
  bool any_sized_cross = false;

  std::vector<Node> nodes(n);
  std::vector<Pending> pending(n, Pending::Done);
  std::vector<float> main_size(n, 0.f);
  std::uint32_t fill_sum = 0;

  // Pass 1: children that do not fill the main axis (all of them when this
  // container shrinks on the main axis).
  for (std::size_t i = 0; i < n; ++i) {
    const bool main_fill = ax.main_len(items[i].size).is_fill() && !main_compress;
    const bool cross_fill = ax.cross_len(items[i].size).is_fill();
    if (main_fill) {
      fill_sum += ax.main_len(items[i].size).fill_factor();
      pending[i] = Pending::Fill;
      continue;
    }
    const float main_max = std::max(available, 0.f);
    if (cross_fill && cross_compress) {
      // Measured now for its main size; laid out again once the line's cross
      // size is known.
      Node probe = items[i].layout(ax.make({0, 0}, ax.pack(main_max, max_cross), main_compress, true));
      main_size[i] = ax.main(probe.size());
      provisional_cross = std::max(provisional_cross, ax.cross(probe.size()));
      available -= main_size[i];
      pending[i] = Pending::Cross;
      continue;
    }
    nodes[i] = items[i].layout(ax.make({0, 0}, ax.pack(main_max, max_cross), main_compress, false));
    available -= ax.main(nodes[i].size());
    if (cross_compress) cross = std::max(cross, ax.cross(nodes[i].size()));
    any_sized_cross = true;
  }

  // Pass 2: fill children share what is left by their factors.
  const float remaining = std::max(available, 0.f);
  for (std::size_t i = 0; i < n; ++i) {
    if (pending[i] != Pending::Fill) continue;
    const auto factor = ax.main_len(items[i].size).fill_factor();
    // With 300 left and factors 1 and 2 the shares are 100 and 200. If all factors are 0 the sum
    // is 0, and the check avoids dividing by it.
    const float share = fill_sum > 0 ? remaining * static_cast<float>(factor) / static_cast<float>(fill_sum) : 0.f;
    main_size[i] = share;
    if (ax.cross_len(items[i].size).is_fill() && cross_compress) {
      pending[i] = Pending::Cross;
      continue;
    }
    // Equal minimum and maximum on the main axis pin the child to its share.
    nodes[i] = items[i].layout(ax.make(ax.pack(share, 0), ax.pack(share, max_cross), false, false));
    if (cross_compress) cross = std::max(cross, ax.cross(nodes[i].size()));
    any_sized_cross = true;
    pending[i] = Pending::Done;
  }

  // Pass 3: children that fill the cross axis of a shrinking line.
  if (cross_compress && !any_sized_cross) cross = provisional_cross;
  // The line's minimum must be applied before pass 3, because the waiting children are laid out
  // against this value.
  cross = std::max(cross, ax.cross(limits.min));
  for (std::size_t i = 0; i < n; ++i) {
    if (pending[i] != Pending::Cross) continue;
    nodes[i] = items[i].layout(ax.make(ax.pack(main_size[i], 0), ax.pack(main_size[i], cross), false, false));
  }

  float content_main = 0;
  for (std::size_t i = 0; i < n; ++i) content_main += ax.main(nodes[i].size());
  content_main += total_spacing;

  const Size inner = limits.resolve(params.width, params.height, ax.pack(content_main, cross));
  const float line_cross = ax.cross(inner);
  const float main_start = ax.horizontal ? params.padding.left : params.padding.top;
  const float cross_start = ax.horizontal ? params.padding.top : params.padding.left;

  float main = main_start;
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) main += params.spacing;
    // A 20 high child centred in a 50 high line is moved down by 15.
    const float off = align_offset(params.align, line_cross, ax.cross(nodes[i].size()));
    nodes[i].move_to(ax.pack_point(main, cross_start + off));
    main += ax.main(nodes[i].size());
  }

  return Node(inner.expand(params.padding.horizontal(), params.padding.vertical()), std::move(nodes));
}

}  // namespace ui::flex
