/*
 * Builds, shuffles and draws the demo, with all motion derived from one clock value. build renders
 * the pieces, shuffle gives each a place in the flight order and a start offset, and draw turns
 * the clock into progress, eased position and shadow. Piece indexes run row by row, while a
 * position is a place in the flight order; DemoState::order maps position to piece.
 */
#include "jigsaw/demo.h"

#include <algorithm>
#include <cmath>

namespace jigsaw::demo {

namespace {

// Each position takes off 0.42 after the one before it and flies for 0.8, so position 10 leaves at
// 4.2 and lands at 5.0.
float progress(std::size_t position, float clock) {
  return std::clamp((static_cast<float>(position) * -0.42f + clock) / 0.8f, 0.0f, 1.0f);
}

}  // namespace

std::optional<DemoBoard> build(std::uint64_t seed, std::span<const std::uint8_t> thumbnail,
                               const PieceRenderer& render) {
  auto picture = pieces::decode_unscaled(thumbnail);
  if (!picture) return std::nullopt;
  const cut::Cut cut = cut::Cut::make(cols, rows, seed + 7700);
  DemoBoard board;
  board.pieces.reserve(count);
  for (std::uint16_t r = 0; r < rows; ++r)
    for (std::uint16_t c = 0; c < cols; ++c) {
      const Cell cell{r, c};
      auto bitmap = render(*picture, cut, std::span<const Cell>(&cell, 1));
      if (!bitmap) return std::nullopt;
      board.pieces.push_back(std::move(*bitmap));
    }
  // This has to follow the loop, because it moves the pixels out of the picture the renderer
  // reads.
  board.picture = pieces::premultiplied_handle({picture->width, picture->height, std::move(picture->rgba)});
  return board;
}

std::array<std::array<float, 2>, count> start_offsets(Wyrand& rng) {
  std::array<std::array<float, 2>, count> out{};
  constexpr float a = -2475.25390625f;
  for (std::size_t p = 0; p < count; ++p) {
    const float column = static_cast<float>(p % cols), row = static_cast<float>(p / cols);
    const float u1 = rng.unit(), u2 = rng.unit();
    // Subtracting the home cell makes home plus offset fall in one shared area: x from about -2475
    // to -432, left of the board, and y from -129.6 to 1857.6.
    out[p] = {a + u1 * (480 * -0.9f - a) - column * 480, u2 * (432 * -0.4f + 2160) + 432 * -0.3f - row * 432};
  }
  return out;
}

DemoState shuffle(DemoBoard board, std::uint64_t seed) {
  DemoState s;
  s.board = std::move(board);
  Wyrand rng{seed};
  for (std::size_t i = 0; i < count; ++i) s.order[i] = i;
  // The order is drawn before the start offsets from the same generator, so swapping the two steps
  // would change both for a given seed.
  for (std::size_t i = 1; i < count; ++i) std::swap(s.order[i], s.order[static_cast<std::size_t>(rng.below(i + 1))]);
  s.start = start_offsets(rng);
  return s;
}

std::vector<std::size_t> sort_for_drawing(const std::array<std::size_t, count>& order, float clock) {
  std::vector<std::size_t> positions(count);
  for (std::size_t i = 0; i < count; ++i) positions[i] = i;
  auto kind = [&](std::size_t i) {
    const float h = progress(i, clock);
    return h >= 1 ? 0 : h <= 0 ? 1 : 2;
  };
  // The stable sort keeps flight order within a kind, so of two overlapping pieces in flight the
  // later one stays on top.
  std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) { return kind(a) < kind(b); });
  std::vector<std::size_t> out;
  out.reserve(count);
  for (std::size_t i : positions) out.push_back(order[i]);
  return out;
}

void draw(ui::canvas::Frame& frame, const DemoState& s, bool dark) {
  // The scale is 236 / 2160, which fits the board into 419.56 x 236 and leaves a margin of 2 on
  // each side of the filled rectangle.
  constexpr float k = 0.10925926f;
  const ui::Color board = dark ? ui::Color::rgba(14 / 255.f, 14 / 255.f, 17 / 255.f, 1)
                               : ui::Color::rgba(219 / 255.f, 215 / 255.f, 206 / 255.f, 1);
  frame.fill_rectangle({308.44443f, 30}, {423.55557f, 240}, ui::canvas::Fill(board));
  const float d = dark ? 0.6f : 0.32f;
  std::array<float, count> h_of{};
  // Inverts the order, so that progress can be looked up by piece instead of by position.
  for (std::size_t i = 0; i < count; ++i) h_of[s.order[i]] = progress(i, s.clock);
  for (std::size_t p : sort_for_drawing(s.order, s.clock)) {
    if (p >= s.board.pieces.size()) continue;
    const pieces::PieceBitmap& b = s.board.pieces[p];
    const float h = h_of[p];
    // The cube slows a piece as it nears home: halfway through its flight, 0.125 of the start
    // offset is left.
    const float e = (1 - h) * (1 - h) * (1 - h);
    const float bx = b.x + e * s.start[p][0], by = b.y + e * s.start[p][1];
    const ui::Rect at{bx * k + 310.44443f, by * k + 32, b.width * k, b.height * k};
    float dx = 5, dy = 9, opacity = d;
    if (h >= 1)
      dx = 0.5f, dy = 1, opacity = d * 0.5f;
    else if (h <= 0)
      dx = 1.5f, dy = 2.5f;
    // Pieces at rest sit on whole pixels, which draws them as plain copies;
    // only the ones in flight need their partial edge pixels.
    const bool resting = h >= 1 || h <= 0;
    ui::canvas::Image shadow;
    shadow.handle = b.shadow;
    shadow.opacity = opacity;
    shadow.snap = resting;
    frame.draw_image({at.x + dx, at.y + dy, at.width, at.height}, shadow);
    ui::canvas::Image piece;
    piece.handle = b.piece;
    piece.snap = resting;
    frame.draw_image(pieces::piece_place(b, at), piece);
  }
  // The last piece, position 39, lands at 39 * 0.42 + 0.8 = 17.18; the whole picture then fades in
  // over 0.6.
  if (s.clock > 17.179998f) {
    ui::canvas::Image whole;
    whole.handle = s.board.picture;
    whole.opacity = std::min((s.clock - 17.179998f) / 0.6f, 1.0f);
    frame.draw_image({310.44443f, 32, 419.55557f, 236}, whole);
  }
}

}  // namespace jigsaw::demo
