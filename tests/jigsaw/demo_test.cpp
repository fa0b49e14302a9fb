#include "jigsaw/demo.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ui/render/image_codec.h"

namespace {

using namespace jigsaw;

std::vector<std::uint8_t> thumbnail() {
  ui::ImageHandle::Rgba flat{640, 360, std::vector<std::uint8_t>(640 * 360 * 4, 200)};
  return *ui::encode_image(flat, "png");
}

TEST(Demo, CyclesAreReproducibleFromTheirSeedAndOrderEveryPiece) {
  auto board = demo::build(1, thumbnail());
  ASSERT_TRUE(board);
  EXPECT_EQ(board->pieces.size(), 40u);
  const demo::DemoState a = demo::shuffle(*board, 1), b = demo::shuffle(*board, 1), c = demo::shuffle(*board, 2);
  EXPECT_EQ(a.order, b.order);
  EXPECT_EQ(a.start, b.start);
  EXPECT_NE(a.order, c.order);
  auto sorted = a.order;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(sorted[i], i);
  // Every piece starts to the left of the miniature board.
  for (std::size_t p = 0; p < 40; ++p) EXPECT_LT(a.start[p][0] + (p % 8) * 480.0f, 0.0f) << p;
  EXPECT_FALSE(demo::build(1, std::vector<std::uint8_t>{1, 2, 3}));
}

// The pieces are rendered row by row, one cell each; the first failure ends
// the build: nothing after it is rendered and no half board comes back.
TEST(Demo, ABuildFailingAtTheThirdPieceGivesNoBoard) {
  std::vector<Cell> asked;
  const demo::PieceRenderer failing_third = [&](const pieces::Picture& p, const cut::Cut& c,
                                                std::span<const Cell> cells) -> std::optional<pieces::PieceBitmap> {
    EXPECT_EQ(cells.size(), 1u);
    asked.push_back(cells[0]);
    if (asked.size() == 3) return std::nullopt;
    return pieces::render_piece(p, c, cells);
  };
  EXPECT_FALSE(demo::build(1, thumbnail(), failing_third));
  EXPECT_EQ(asked, (std::vector<Cell>{{0, 0}, {0, 1}, {0, 2}}));
}

TEST(Demo, LandedPiecesAreDrawnFirstAndPiecesInFlightLast) {
  std::array<std::size_t, 40> order{};
  for (std::size_t i = 0; i < 40; ++i) order[i] = 39 - i;
  // At 1.0 s: position 0 has landed (0.8 s), positions 1 and 2 fly, the rest wait.
  const auto drawn = demo::sort_for_drawing(order, 1.0f);
  ASSERT_EQ(drawn.size(), 40u);
  EXPECT_EQ(drawn.front(), 39u);
  EXPECT_EQ(drawn[1], 36u);  // the first waiting piece, position 3
  EXPECT_EQ(drawn[38], 38u);
  EXPECT_EQ(drawn[39], 37u);
  // At clock 0 every piece waits: the order itself.
  const auto waiting = demo::sort_for_drawing(order, 0);
  EXPECT_TRUE(std::equal(waiting.begin(), waiting.end(), order.begin()));
}

// Pieces at rest are drawn on whole pixels (plain copies, cheap on every
// frame); the two in flight keep their partial edge pixels as they move.
TEST(Demo, OnlyPiecesInFlightAreDrawnBetweenPixels) {
  auto board = demo::build(1, thumbnail());
  ASSERT_TRUE(board);
  demo::DemoState state = demo::shuffle(*board, 1);
  state.clock = 1.0f;  // position 0 has landed, 1 and 2 fly, the rest wait
  ui::canvas::Frame frame({760, 300});
  demo::draw(frame, state, true);
  const ui::canvas::Geometry drawn = std::move(frame).into_geometry();
  std::size_t snapped = 0, free = 0;
  for (const auto& command : drawn.commands())
    if (const auto* image = std::get_if<ui::canvas::op::DrawImage>(&command)) ++(image->image.snap ? snapped : free);
  EXPECT_EQ(free, 2u * 2u);  // a shadow and a piece each
  EXPECT_EQ(snapped, 38u * 2u);
}

}  // namespace
