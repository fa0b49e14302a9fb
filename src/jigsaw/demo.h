#pragma once
// The animated demo of the games card: an 8 x 5 puzzle cut from a box
// thumbnail whose pieces fly one after another onto a miniature board, then
// the whole picture fades in. Built in a background job; shuffled and drawn
// on the user-interface thread.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "jigsaw/pieces.h"
#include "ui/canvas/frame.h"

namespace jigsaw::demo {

inline constexpr std::size_t cols = 8, rows = 5, count = cols * rows;

struct DemoState {
  DemoBoard board;
  std::array<std::size_t, count> order{};
  std::array<std::array<float, 2>, count> start{};
  std::optional<std::chrono::steady_clock::time_point> last_tick;
  float clock = 0;
};

// Renders one piece of the demo board; the build's own is pieces::render_piece.
using PieceRenderer =
    std::function<std::optional<pieces::PieceBitmap>(const pieces::Picture&, const cut::Cut&, std::span<const Cell>)>;

// The demo board of a thumbnail: cut from the generator state `seed` + 7700
// (the seed is the box's list position), its pieces rendered row by row;
// nothing when it does not decode or a piece fails to render.
std::optional<DemoBoard> build(std::uint64_t seed, std::span<const std::uint8_t> thumbnail,
                               const PieceRenderer& render = pieces::render_piece);

// A cycle with the pieces in a new order and new start positions.
DemoState shuffle(DemoBoard board, std::uint64_t seed);

// The start offsets of the 40 pieces, drawn from `rng` (two unit floats each).
std::array<std::array<float, 2>, count> start_offsets(Wyrand& rng);

// The order the pieces are drawn in: landed, waiting, then in flight.
std::vector<std::size_t> sort_for_drawing(const std::array<std::size_t, count>& order, float clock);

// Draws the cycle at its clock into a 760 x 300 frame.
void draw(ui::canvas::Frame& frame, const DemoState& state, bool dark);

}  // namespace jigsaw::demo
