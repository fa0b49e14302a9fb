// The table and minimap canvases turn pointer events into page messages: what
// counts over the canvas, outside it, and under a higher layer (the toolbar,
// the box preview), where the pointer is not the canvas's to use.
#include "jigsaw/view/canvases.h"

#include <gtest/gtest.h>

#include "jigsaw/list/list.h"
#include "jigsaw/outline.h"

namespace {

using namespace jigsaw;
using ui::MouseButton;
namespace mouse = ui::mouse;

// Because the origin is not (0, 0), a canvas that failed to subtract it would be caught: window
// point (400, 300) must come out as (300, 250). The right edge lies at x = 1300.
constexpr ui::Rect kBounds{100, 50, 1200, 800};

Jigsaw on_board() {
  Jigsaw j = Jigsaw::create(true, false);
  j.update(msg::Open{});
  j.update(msg::OpenBox{0});
  j.update(msg::PiecesReady{RenderedPieces{}, 0});
  return j;
}

enum class Gesture { None, Held, Pan };
enum class Pointer { Over, Outside, Covered, Gone };

// The second field says whether the pointer is the canvas's to use. Covered keeps a position
// inside kBounds and clears that flag, which sets it apart from Outside, whose x of 1400 is past
// the right edge, and from Gone, which has no position.
ui::Cursor cursor(Pointer p) {
  switch (p) {
    case Pointer::Over:
      return {ui::Point{400, 300}, true};
    case Pointer::Outside:
      return {ui::Point{1400, 300}, true};
    case Pointer::Covered:
      return {ui::Point{400, 300}, false};
    case Pointer::Gone:
      return {std::nullopt, true};
  }
  // Not reached for the four enumerators; it gives the function a return value after the switch.
  return {};
}

TEST(JigsawTableCanvas, PointerEventsBecomeMessagesOnlyWhereThePointerIsTheCanvass) {
  using Expect = std::function<void(const std::optional<Message>&)>;
  const Expect nothing = [](const std::optional<Message>& m) { EXPECT_FALSE(m); };
  // The expected point is in canvas coordinates, so the row for window point (1400, 300) expects
  // (1300, 250): a held piece keeps following the pointer beyond the 1200 wide canvas.
  const auto moved_to = [](float x, float y) {
    return Expect([x, y](const std::optional<Message>& m) {
      // ASSERT_TRUE returns from this lambda alone, which is enough to keep the std::get calls
      // below from throwing on a missing or different message.
      ASSERT_TRUE(m && std::holds_alternative<msg::PointerMove>(*m));
      EXPECT_EQ(std::get<msg::PointerMove>(*m).pointer, (ui::Point{x, y}));
      EXPECT_EQ(std::get<msg::PointerMove>(*m).canvas, kBounds.size());
    });
  };
  const Expect pans_from_the_pointer = [](const std::optional<Message>& m) {
    ASSERT_TRUE(m && std::holds_alternative<msg::PanStart>(*m));
    EXPECT_EQ(std::get<msg::PanStart>(*m).pointer, (ui::Point{300, 250}));
  };
  const Expect ends_the_pan = [](const std::optional<Message>& m) {
    EXPECT_TRUE(m && std::holds_alternative<msg::PanEnd>(*m));
  };
  // The event and the cursor are given separately because the outcome depends on both. A
  // CursorMoved to (400, 300) must be ignored when the cursor is Covered, yet a release must still
  // end its gesture when the cursor has no position.
  struct Case {
    const char* name;
    Gesture gesture;
    ui::Event event;
    Pointer pointer;
    Expect expect;
  };
  const std::vector<Case> cases = {
      {"left press over the table", Gesture::None, mouse::Event{mouse::ButtonPressed{MouseButton::Left}}, Pointer::Over,
       [](const std::optional<Message>& m) {
         ASSERT_TRUE(m && std::holds_alternative<msg::PointerDown>(*m));
         EXPECT_EQ(std::get<msg::PointerDown>(*m).pointer, (ui::Point{300, 250}));
         // ctrl starts as false for each row, so a plain press must not ask for a toggle.
         EXPECT_FALSE(std::get<msg::PointerDown>(*m).toggle);
       }},
      {"left press under a higher layer", Gesture::None, mouse::Event{mouse::ButtonPressed{MouseButton::Left}},
       Pointer::Covered, nothing},
      {"left press beside the canvas", Gesture::None, mouse::Event{mouse::ButtonPressed{MouseButton::Left}},
       Pointer::Outside, nothing},
      {"right press starts a pan", Gesture::None, mouse::Event{mouse::ButtonPressed{MouseButton::Right}}, Pointer::Over,
       pans_from_the_pointer},
      {"and so does a middle press", Gesture::None, mouse::Event{mouse::ButtonPressed{MouseButton::Middle}},
       Pointer::Over, pans_from_the_pointer},
      {"a middle press beside the canvas", Gesture::None, mouse::Event{mouse::ButtonPressed{MouseButton::Middle}},
       Pointer::Outside, nothing},
      {"another button's press", Gesture::None, mouse::Event{mouse::ButtonPressed{MouseButton::Back}}, Pointer::Over,
       nothing},
      {"a move without a gesture", Gesture::None, mouse::Event{mouse::CursorMoved{{400, 300}}}, Pointer::Over, nothing},
      {"a held piece follows the pointer", Gesture::Held, mouse::Event{mouse::CursorMoved{{400, 300}}}, Pointer::Over,
       moved_to(300, 250)},
      {"and off the canvas", Gesture::Held, mouse::Event{mouse::CursorMoved{{1400, 300}}}, Pointer::Outside,
       moved_to(1300, 250)},
      {"but not under the toolbar or the box preview", Gesture::Held, mouse::Event{mouse::CursorMoved{{400, 300}}},
       Pointer::Covered, nothing},
      {"a pan under a higher layer waits too", Gesture::Pan, mouse::Event{mouse::CursorMoved{{400, 300}}},
       Pointer::Covered, nothing},
      {"a release without a position still drops the piece", Gesture::Held,
       mouse::Event{mouse::ButtonReleased{MouseButton::Left}}, Pointer::Gone,
       [](const std::optional<Message>& m) { EXPECT_TRUE(m && std::holds_alternative<msg::PointerUp>(*m)); }},
      {"a release under a higher layer too", Gesture::Held, mouse::Event{mouse::ButtonReleased{MouseButton::Left}},
       Pointer::Covered,
       [](const std::optional<Message>& m) { EXPECT_TRUE(m && std::holds_alternative<msg::PointerUp>(*m)); }},
      {"a left release without a gesture", Gesture::None, mouse::Event{mouse::ButtonReleased{MouseButton::Left}},
       Pointer::Over, nothing},
      {"a right release ends the pan", Gesture::Pan, mouse::Event{mouse::ButtonReleased{MouseButton::Right}},
       Pointer::Gone, ends_the_pan},
      {"so does a middle release", Gesture::Pan, mouse::Event{mouse::ButtonReleased{MouseButton::Middle}},
       Pointer::Gone, ends_the_pan},
      {"a middle release without a pan", Gesture::None, mouse::Event{mouse::ButtonReleased{MouseButton::Middle}},
       Pointer::Over, nothing},
      {"120 px of wheel are two lines", Gesture::None,
       mouse::Event{mouse::WheelScrolled{mouse::WheelScrolled::Unit::Pixels, 0, 120}}, Pointer::Over,
       [](const std::optional<Message>& m) {
         ASSERT_TRUE(m && std::holds_alternative<msg::Wheel>(*m));
         // Pixel scrolling is converted at 60 px to a step, so 120 / 60 = 2. Scrolling in lines is
         // taken as it stands, as the next row shows.
         EXPECT_FLOAT_EQ(std::get<msg::Wheel>(*m).steps, 2);
       }},
      {"three lines are three", Gesture::None,
       mouse::Event{mouse::WheelScrolled{mouse::WheelScrolled::Unit::Lines, 0, 3}}, Pointer::Over,
       [](const std::optional<Message>& m) {
         ASSERT_TRUE(m && std::holds_alternative<msg::Wheel>(*m));
         EXPECT_FLOAT_EQ(std::get<msg::Wheel>(*m).steps, 3);
       }},
      {"a wheel under a higher layer", Gesture::None,
       mouse::Event{mouse::WheelScrolled{mouse::WheelScrolled::Unit::Lines, 0, 3}}, Pointer::Covered, nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new board for each row keeps a gesture set for one row out of the next.
    Jigsaw j = on_board();
    Board& b = *j.board;
    // held takes a group index, so 0 means that the first group is held, not that nothing is.
    if (c.gesture == Gesture::Held) b.held = 0;
    if (c.gesture == Gesture::Pan) b.pan = Pan{};
    TableCanvas canvas(b, Palette::dark_table());
    // What the canvas remembers between events lives outside it, in this flag that update receives
    // on each call.
    bool ctrl = false;
    c.expect(canvas.update(ctrl, c.event, kBounds, cursor(c.pointer)).message);
  }
}

TEST(JigsawTableCanvas, CtrlMakesAPressAToggleAndTheDrawRecordsTheViewSize) {
  Jigsaw j = on_board();
  Board& b = *j.board;
  TableCanvas canvas(b, Palette::light());
  bool ctrl = false;
  ui::Modifiers held;
  held.control = true;
  // The modifier change is remembered in ctrl, and the press that follows takes its toggle from
  // there. With the two calls swapped, the press would come out as a plain one.
  canvas.update(ctrl, ui::keyboard::Event{ui::keyboard::ModifiersChanged{held}}, kBounds, cursor(Pointer::Over));
  EXPECT_TRUE(ctrl);
  const auto down =
      canvas.update(ctrl, mouse::Event{mouse::ButtonPressed{MouseButton::Left}}, kBounds, cursor(Pointer::Over));
  ASSERT_TRUE(down.message && std::holds_alternative<msg::PointerDown>(*down.message));
  EXPECT_TRUE(std::get<msg::PointerDown>(*down.message).toggle);

  // A board opens with a 1200 x 800 view: the whole table fits, height-bound.
  EXPECT_EQ(*b.view_size, (ui::Size{1200, 800}));
  // The table is 3840 * 1.66 = 6374.4 wide and 2160 * 2.14 = 4622.4 high. The height gives the
  // smaller zoom, 800 / 4622.4 = 0.17307 against 1200 / 6374.4 = 0.18825, so it decides. The table
  // starts at (-1267.2, -324), and adding half its size gives the centre (1920, 1987.2).
  const Camera cam = default_camera(*b.view_size);
  EXPECT_NEAR(cam.zoom, 0.17307f, 1e-5f);
  EXPECT_FLOAT_EQ(cam.x, 1920);
  EXPECT_FLOAT_EQ(cam.y, 1987.2f);
  // The canvas works on b itself, so drawing it at 1600 x 900 replaces the 1200 x 800 asserted
  // above.
  canvas.draw(ctrl, ui::Theme::light(), {0, 0, 1600, 900}, cursor(Pointer::Over));
  EXPECT_EQ(*b.view_size, (ui::Size{1600, 900})) << "each draw reports the canvas size";
}

// One drag told as a sequence. The steps share the dragging flag, so their order matters: the
// accepted press starts the drag, the moves depend on it and the release clears it.
TEST(JigsawMinimapCanvas, ADragMovesTheViewUntilReleasedAndWaitsUnderAHigherLayer) {
  Jigsaw j = on_board();
  MinimapCanvas minimap(*j.board, Palette::dark_table());
  // The height follows from the table's proportions: 190 * 4622.4 / 6374.4 is about 137.8.
  const ui::Rect at{14, 600, 190, 137.8f};
  bool dragging = false;
  const auto send = [&](ui::Event e, ui::Cursor c) { return minimap.update(dragging, e, at, c).message; };
  const ui::Event press = mouse::Event{mouse::ButtonPressed{MouseButton::Left}};
  const ui::Event release = mouse::Event{mouse::ButtonReleased{MouseButton::Left}};

  EXPECT_FALSE(send(release, {ui::Point{50, 650}, true})) << "a release without a press on it";
  EXPECT_FALSE(send(press, {ui::Point{50, 650}, false})) << "a press under a higher layer";
  // The point is half of 190 and half of 137.8 away from the corner, so both fractions must be
  // 0.5.
  auto jump = send(press, {ui::Point{14 + 95, 600 + 68.9f}, true});
  ASSERT_TRUE(jump && std::holds_alternative<msg::MinimapJump>(*jump));
  EXPECT_NEAR(std::get<msg::MinimapJump>(*jump).u, 0.5f, 1e-5f);
  EXPECT_NEAR(std::get<msg::MinimapJump>(*jump).v, 0.5f, 1e-5f);
  // 380 / 190 = 2. The fraction is not clamped, so a drag that began on the minimap goes on past
  // its edge.
  jump = send(mouse::Event{mouse::CursorMoved{{14 + 380, 600}}}, {ui::Point{14 + 380, 600}, true});
  ASSERT_TRUE(jump && std::holds_alternative<msg::MinimapJump>(*jump));
  EXPECT_NEAR(std::get<msg::MinimapJump>(*jump).u, 2, 1e-5f) << "past its edge the fraction goes beyond 1";
  // The covered move is dropped without ending the drag, which is why the release below still
  // yields a message.
  EXPECT_FALSE(send(mouse::Event{mouse::CursorMoved{{300, 300}}}, {ui::Point{300, 300}, false}))
      << "under the toolbar the view stays";
  const auto end = send(release, {std::nullopt, true});
  // The minimap ends its drag with the same message as a pan on the table, and does so even though
  // the cursor has no position.
  EXPECT_TRUE(end && std::holds_alternative<msg::PanEnd>(*end));
  EXPECT_FALSE(dragging);
  // With dragging cleared, a move over the minimap does nothing, although the pointer is free to
  // use.
  EXPECT_FALSE(send(mouse::Event{mouse::CursorMoved{{50, 650}}}, {ui::Point{50, 650}, true}));
}

}  // namespace

namespace {

// A bitmap whose piece picture is told apart by its handle, placed over its
// cells at home so that every draw of it lands on the table.
pieces::PieceBitmap bitmap_over(const cut::Cut& cut, const CellList& cells) {
  pieces::PieceBitmap b;
  // The pixels are the same for each bitmap, so the tests depend on every new handle having an id
  // of its own to tell the pictures apart.
  b.piece = ui::ImageHandle::from_rgba(1, 1, {255, 255, 255, 255});
  b.shadow = ui::ImageHandle::from_rgba(1, 1, {0, 0, 0, 255});
  // The minima start at the top of the range and the maxima at 0, so the first cell replaces them.
  // An empty list would leave them crossed over, so cells must hold at least one cell.
  std::uint16_t r0 = 0xffff, c0 = 0xffff, r1 = 0, c1 = 0;
  for (const Cell& c : cells) {
    r0 = std::min(r0, c.row), c0 = std::min(c0, c.col), r1 = std::max(r1, c.row), c1 = std::max(c1, c.col);
  }
  b.x = b.piece_x = c0 * cut.cell_w;
  b.y = b.piece_y = r0 * cut.cell_h;
  // The last row and column are included, hence the + 1. Cells (0, 1) and (1, 1) give c0 = c1 = 1
  // and r0 = 0, r1 = 1: a box one cell wide and two high that starts one cell width from the left.
  b.width = b.piece_w = (c1 - c0 + 1) * cut.cell_w;
  b.height = b.piece_h = (r1 - r0 + 1) * cut.cell_h;
  return b;
}

// The pictures one table frame draws, shadows left out, with their opacity.
std::vector<std::pair<std::uint64_t, float>> pictures_drawn(const Board& b, const Palette& p) {
  // Runs the table's own drawing on a frame and reads back the recorded commands, so the checks
  // need no rendered pixels.
  ui::canvas::Frame frame({1200, 800});
  draw_table(frame, b, p);
  const ui::canvas::Geometry g = std::move(frame).into_geometry();
  std::vector<std::pair<std::uint64_t, float>> out;
  for (const auto& command : g.commands())
    if (const auto* image = std::get_if<ui::canvas::op::DrawImage>(&command)) {
      const std::uint64_t id = image->image.handle.id();
      // A shadow is recognised by its handle's id. Both caches are searched, because single pieces
      // and merged groups each carry their own shadows, and a piece without a bitmap is passed
      // over.
      bool shadow = std::any_of(b.piece_images.begin(), b.piece_images.end(),
                                [&](const auto& bm) { return bm && bm->shadow.id() == id; });
      for (const auto& [cells, bm] : b.group_images) shadow = shadow || bm.shadow.id() == id;
      if (!shadow) out.emplace_back(id, image->image.opacity);
    }
  return out;
}

}  // namespace

// Which pictures the table draws for a state: the peek at its theme's
// opacity, a group's own picture, or the largest cached parts of it and the
// single pieces for the rest.
TEST(JigsawTableCanvas, ChoosesThePicturesItDrawsForEachGroup) {
  // Cells are (row, column). three is block without (1, 1), and pair overlaps it in (0, 1), so the
  // two cannot both be used for one group. three must win with 3 cells against 2 although pair is
  // listed first in its row, which leaves (1, 1) to be drawn as a single piece.
  const CellList block{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  const CellList three{{0, 0}, {0, 1}, {1, 0}}, pair{{0, 1}, {1, 1}};
  struct Case {
    const char* name;
    Palette palette;
    bool peeking, peek_picture;
    std::vector<Group> groups;
    std::vector<CellList> cached;
    // What is drawn, in order: "peek", "group <n>" (the n-th cached list), "piece <row><col>".
    std::vector<std::string> drawn;
    // Compared just when a peek is drawn, so rows without one can leave it at 0.
    float peek_opacity = 0;
  };
  const std::vector<Case> cases = {
      {"the peek over a light table", Palette::light(), true, true, {}, {}, {"peek"}, 0.32f},
      {"the peek over a dark table", Palette::dark_table(), true, true, {}, {}, {"peek"}, 0.22f},
      {"no peek while it is off", Palette::light(), false, true, {}, {}, {}},
      {"no peek without its picture", Palette::light(), true, false, {}, {}, {}},
      {"a single piece from its own picture",
       Palette::light(),
       false,
       false,
       {{{{1, 1}}, {0, 0}, false}},
       {},
       {"piece 11"}},
      {"a merged group from its picture",
       Palette::light(),
       false,
       false,
       {{block, {0, 0}, false}},
       {block, three},
       {"group 0"}},
      {"two cached parts sharing a cell: the larger, then single pieces",
       Palette::light(),
       false,
       false,
       {{block, {0, 0}, false}},
       {pair, three},
       {"group 1", "piece 11"}},
      {"no cached part: every piece",
       Palette::light(),
       false,
       false,
       {{three, {0, 0}, false}},
       {},
       {"piece 00", "piece 01", "piece 10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Jigsaw j = on_board();
    Board& b = *j.board;
    // An id that was not registered here reads back as an empty name, so an unexpected picture
    // makes the comparison at the end fail instead of going unnoticed.
    std::map<std::uint64_t, std::string> names;
    // One slot per cell, stored row by row: cell (r, col) sits at r * cols + col, the index used
    // when the slots are filled below.
    b.piece_images.assign(b.geometry->cols * b.geometry->rows, std::nullopt);
    for (std::uint16_t r = 0; r < b.geometry->rows; ++r)
      for (std::uint16_t col = 0; col < b.geometry->cols; ++col) {
        auto bm = bitmap_over(*b.geometry, {{r, col}});
        // The id has to be read here, before bm is moved into the board.
        names[bm.piece.id()] = "piece " + std::to_string(r) + std::to_string(col);
        b.piece_images[r * b.geometry->cols + col] = std::move(bm);
      }
    for (std::size_t k = 0; k < c.cached.size(); ++k) {
      auto bm = bitmap_over(*b.geometry, c.cached[k]);
      names[bm.piece.id()] = "group " + std::to_string(k);
      // The cell list itself is the key, so a merged group can be matched with its picture by its
      // cells.
      b.group_images[c.cached[k]] = std::move(bm);
    }
    if (c.peek_picture) {
      b.peek_picture = ui::ImageHandle::from_rgba(1, 1, {9, 9, 9, 255});
      names[b.peek_picture->id()] = "peek";
    }
    b.peeking = c.peeking;
    b.groups = c.groups;
    std::vector<std::string> drawn;
    for (auto [id, opacity] : pictures_drawn(b, c.palette)) {
      drawn.push_back(names[id]);
      if (names[id] == "peek") {
        EXPECT_FLOAT_EQ(opacity, c.peek_opacity);
      }
    }
    EXPECT_EQ(drawn, c.drawn);
  }
}

TEST(JigsawTableCanvas, ThePointerShapeFollowsTheGestureAndWhatLiesUnderIt) {
  using Shape = ui::MouseInteraction;
  enum class Under { Loose, Placed, Empty, Outside };
  struct Case {
    const char* name;
    std::function<void(Board&)> set;
    Under under;
    Shape shape;
  };
  // A gesture outranks what lies under the pointer: a held selection shows Grabbing even beside
  // the canvas, and a pan over a loose piece shows Grabbing rather than Grab. A board that is
  // paused, loading or solved offers no Grab, because its pieces cannot be picked up.
  const std::vector<Case> cases = {
      {"over a loose piece", [](Board&) {}, Under::Loose, Shape::Grab},
      {"over a placed piece", [](Board&) {}, Under::Placed, Shape::None},
      {"over the empty table", [](Board&) {}, Under::Empty, Shape::None},
      {"beside the canvas", [](Board&) {}, Under::Outside, Shape::None},
      {"a held piece", [](Board& b) { b.held = 0; }, Under::Empty, Shape::Grabbing},
      {"a held selection", [](Board& b) { b.multi_drag.emplace(); }, Under::Outside, Shape::Grabbing},
      {"a pan", [](Board& b) { b.pan = Pan{}; }, Under::Loose, Shape::Grabbing},
      {"a lasso",
       [](Board& b) {
         b.marquee = {{0, 0}, {10, 10}};
       },
       Under::Loose, Shape::Crosshair},
      {"paused", [](Board& b) { b.paused = true; }, Under::Loose, Shape::None},
      {"loading", [](Board& b) { b.loading = true; }, Under::Loose, Shape::None},
      {"solved", [](Board& b) { b.solved = true; }, Under::Loose, Shape::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Jigsaw j = on_board();
    Board& b = *j.board;
    // One loose piece far from home and one placed at home, on an otherwise empty table.
    b.groups = {{{{0, 0}}, {-900, 2400}, false}, {{{4, 7}}, {0, 0}, true}};
    // Applied after the groups are replaced, so that held = 0 refers to the loose piece.
    c.set(b);
    const Camera cam = default_camera(kBounds.size());
    // Does the canvas's conversion backwards: the camera takes the table point to a canvas point,
    // then the origin of kBounds is added, because the cursor is given in window coordinates.
    const auto at = [&](cut::Point p) {
      const ui::Point s = table_to_screen(cam, kBounds.size(), p);
      return ui::Cursor{ui::Point{s.x + kBounds.x, s.y + kBounds.y}, true};
    };
    const float cw = b.geometry->cell_w, ch = b.geometry->cell_h;
    ui::Cursor pointer;
    switch (c.under) {
      case Under::Loose:
        // The group's offset plus half a cell is the middle of piece (0, 0), away from its cut
        // edges.
        pointer = at({-900 + cw / 2, 2400 + ch / 2});
        break;
      case Under::Placed:
        // Row 4, column 7 with no offset: the middle of the cell is 7.5 cells across and 4.5 down.
        pointer = at({7.5f * cw, 4.5f * ch});
        break;
      case Under::Empty:
        pointer = at({1920, 1080});
        break;
      case Under::Outside:
        pointer = cursor(Pointer::Outside);
        break;
    }
    TableCanvas canvas(b, Palette::light());
    EXPECT_EQ(canvas.mouse_interaction(false, kBounds, pointer), c.shape);
  }
}

// The minimap's rules: every piece a block of at least 1 x 1, and the view
// rectangle drawn where the table view lies.
namespace op = ui::canvas::op;

// A paint can hold something other than a plain colour. nullopt then lets a caller skip the
// command or fail on it.
std::optional<ui::Color> colour_of(const ui::canvas::Paint& paint) {
  if (const auto* c = std::get_if<ui::Color>(&paint)) return *c;
  return std::nullopt;
}

// Compares with a tolerance of 0.01 on each side, since the two rectangles come from separate
// float computations.
bool near_rect(const ui::Rect& a, const ui::Rect& b) {
  return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f && std::abs(a.width - b.width) < 0.01f &&
         std::abs(a.height - b.height) < 0.01f;
}

// What the table draws over its groups, in order: "halo <g>" and "line <g>"
// for the two strokes of group g's outline, "band fill" and "band line" for
// the rubber band; each checked against where it must lie.
TEST(JigsawTableCanvas, OutlinesTheSelectedGroupsThenTheRubberBand) {
  const ui::Size size{1200, 800};
  struct Case {
    const char* name;
    std::vector<std::size_t> selected;  // group indices
    std::vector<std::size_t> placed;
    std::optional<std::pair<ui::Point, ui::Point>> band;
    std::vector<std::string> drawn;
  };
  const std::vector<Case> cases = {
      {"nothing selected", {}, {}, std::nullopt, {}},
      {"one loose group", {3}, {}, std::nullopt, {"halo 3", "line 3"}},
      {"a placed group keeps its outline", {5}, {5}, std::nullopt, {"halo 5", "line 5"}},
      {"two groups, each in turn", {1, 4}, {}, std::nullopt, {"halo 1", "line 1", "halo 4", "line 4"}},
      {"a band dragged down and right",
       {},
       {},
       std::pair{ui::Point{100, 120}, ui::Point{340, 260}},
       {"band fill", "band line"}},
      {"the same band dragged up and left",
       {},
       {},
       std::pair{ui::Point{340, 260}, ui::Point{100, 120}},
       {"band fill", "band line"}},
      {"the band over the outlines",
       {2},
       {},
       std::pair{ui::Point{100, 120}, ui::Point{340, 260}},
       {"halo 2", "line 2", "band fill", "band line"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Jigsaw j = on_board();
    Board& b = *j.board;
    for (std::size_t g : c.placed) b.groups[g].placed = true;
    // The selection holds cells, not group indices, and a group is entered by its first cell. The
    // rows name indices up to 5, so the board must open with at least six groups.
    for (std::size_t g : c.selected) b.selection.insert(b.groups[g].cells.front());
    b.marquee = c.band;
    const Palette p = Palette::light();
    const ui::Color accent = p[8];
    ui::canvas::Frame frame(size);
    draw_table(frame, b, p);
    const auto geometry = std::move(frame).into_geometry();
    // The expected outlines must be computed with the camera the table was drawn with, which is
    // the default one while the board has none of its own.
    const Camera cam = b.camera.value_or(default_camera(size));
    // The expected band for both drag directions: from (100, 120) to (340, 260) is 240 x 140. A
    // drag up and left must be turned round, not give a negative size.
    const ui::Rect band{100, 120, 240, 140};
    std::vector<std::string> drawn;
    // Matches a stroke to a selected group by its bounds. One that fits no group is recorded as
    // "elsewhere", which fails the row and names the stroke that was misplaced.
    const auto outline_of = [&](const ui::canvas::Path& path) -> std::optional<std::size_t> {
      for (std::size_t g : c.selected)
        if (near_rect(path.bounds(), group_outline(*b.geometry, b.groups[g], cam, size).bounds())) return g;
      return std::nullopt;
    };
    for (const auto& command : geometry.commands()) {
      if (const auto* st = std::get_if<op::StrokePath>(&command)) {
        const auto colour = colour_of(st->stroke.style);
        // Alpha is left out of this test because the strokes differ in it. The branches below use
        // it together with the width to tell the halo, the line and the band apart.
        if (!colour || colour->r != accent.r || colour->g != accent.g || colour->b != accent.b) continue;
        if (st->stroke.width == 6 && std::abs(colour->a - accent.a * 0.45f) < 1e-4f) {
          const auto g = outline_of(st->path);
          drawn.push_back(g ? "halo " + std::to_string(*g) : "halo elsewhere");
        } else if (st->stroke.width == 2.2f && colour->a == accent.a) {
          const auto g = outline_of(st->path);
          drawn.push_back(g ? "line " + std::to_string(*g) : "line elsewhere");
        } else if (st->stroke.width == 1.5f && std::abs(colour->a - accent.a * 0.9f) < 1e-4f) {
          EXPECT_TRUE(near_rect(st->path.bounds(), band));
          // Dashes of 6 with gaps of 4; the offset of 0 starts the pattern at the beginning of a
          // dash.
          EXPECT_EQ(st->stroke.dash.segments, (std::vector<float>{6, 4}));
          EXPECT_EQ(st->stroke.dash.offset, 0);
          drawn.push_back("band line");
        }
      } else if (const auto* f = std::get_if<op::FillPath>(&command)) {
        const auto colour = colour_of(f->fill.style);
        if (colour && colour->r == accent.r && colour->g == accent.g && colour->b == accent.b &&
            std::abs(colour->a - accent.a * 0.08f) < 1e-4f) {
          EXPECT_TRUE(near_rect(f->path.bounds(), band));
          drawn.push_back("band fill");
        }
      }
    }
    EXPECT_EQ(drawn, c.drawn);
  }
}

// The overlay over buried groups: nothing while none is buried; for each
// buried group its red tint, its hatch and its outline, where the group lies.
TEST(JigsawHatchCanvas, TintsHatchesAndOutlinesEachBuriedGroup) {
  const ui::Rect bounds{0, 0, 1200, 800};
  struct Case {
    const char* name;
    bool cover;   // a block of four lies over the single piece
    bool placed;  // the piece under it is placed
    float phase;
    std::vector<std::string> drawn;
  };
  const std::vector<Case> cases = {
      {"nothing buried", false, false, 0, {}},
      {"a placed piece is never buried", true, true, 0, {}},
      {"a buried piece", true, false, 0, {"tint", "hatch", "outline"}},
      {"its hatch moves with the phase", true, false, 3, {"tint", "hatch", "outline"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Jigsaw j = on_board();
    Board& b = *j.board;
    const float cw = b.geometry->cell_w, ch = b.geometry->cell_h;
    // The piece of cell (2, 2) moved off its home, and a block of four moved over it.
    const float dx = 300, dy = 150;
    std::vector<Group> groups = {{{{2, 2}}, {dx, dy}, c.placed}};
    // Added after the piece, so it lies above it. Its offset is two cells plus the piece's own
    // shift, which puts the block's top left cell exactly on the moved cell (2, 2).
    if (c.cover) groups.push_back({{{0, 0}, {0, 1}, {1, 0}, {1, 1}}, {2 * cw + dx, 2 * ch + dy}, false});
    b.groups = groups;
    // Set explicitly because the expected shapes below read *b.camera directly.
    b.camera = Camera{1920, 1080, 0.4f};
    const Palette p = Palette::light();
    const ui::Color red = p[12];
    HatchCanvas overlay(b, c.phase, p);
    const auto geometry = overlay.draw(std::monostate{}, ui::Theme::light(), bounds, cursor(Pointer::Over));
    if (c.drawn.empty()) {
      // With nothing buried, draw must return no geometry at all, so there are no commands to look
      // through.
      EXPECT_TRUE(geometry.empty());
      continue;
    }
    ASSERT_EQ(geometry.size(), 1u);
    // Where the piece lies on screen: its home polygon, moved, through the camera.
    const auto& polygon = (*b.piece_polygons)[2 * b.geometry->cols + 2];
    // Only the bounds of this path are compared, so it need not be closed.
    ui::canvas::Path home;
    for (const auto& pt : polygon) {
      const ui::Point s = table_to_screen(*b.camera, bounds.size(), {pt.x + dx, pt.y + dy});
      if (home.elements().empty())
        home.move_to(s);
      else
        home.line_to(s);
    }
    std::vector<std::string> drawn;
    for (const auto& command : geometry[0].commands()) {
      if (const auto* f = std::get_if<op::FillPath>(&command)) {
        const auto colour = colour_of(f->fill.style);
        ASSERT_TRUE(colour);
        EXPECT_NEAR(colour->a, red.a * 0.16f, 1e-4f);
        EXPECT_TRUE(near_rect(f->path.bounds(), home.bounds()));
        drawn.push_back("tint");
      } else if (const auto* st = std::get_if<op::StrokePath>(&command)) {
        const auto colour = colour_of(st->stroke.style);
        ASSERT_TRUE(colour);
        // The width tells the two strokes apart: 1.5 for the hatch and 2 for the outline.
        if (st->stroke.width == 1.5f) {
          EXPECT_NEAR(colour->a, red.a * 0.75f, 1e-4f);
          // Every hatch line lies on x + y = 9k + phase.
          for (const auto& e : st->path.elements()) {
            // Solves the line's equation for k, which must come out whole. With phase 3, a point
            // whose coordinates add up to 21 gives (21 - 3) / 9 = 2.
            const float k = (e.p[0].x + e.p[0].y - c.phase) / 9;
            EXPECT_NEAR(k, std::round(k), 1e-3f);
          }
          // An empty path would get through the loop above without a single check.
          EXPECT_FALSE(st->path.elements().empty());
          drawn.push_back("hatch");
        } else if (st->stroke.width == 2) {
          EXPECT_EQ(*colour, red);
          EXPECT_TRUE(
              near_rect(st->path.bounds(), group_outline(*b.geometry, b.groups[0], *b.camera, bounds.size()).bounds()));
          drawn.push_back("outline");
        }
      }
    }
    EXPECT_EQ(drawn, c.drawn);
  }
}

TEST(JigsawMinimapCanvas, DrawsEveryPieceAsABlockAndTheViewItShows) {
  // The minimap shows the whole table of 6374.4 x 4622.4 units at a width of 190, so s is about
  // 0.0298 and mh about 137.78.
  const float mh = 190 / ((3840 * 1.66f) / (2160 * 2.14f));
  const float s = 190 / (3840 * 1.66f);
  // This fit is bound by the height. The width in view, 1200 / 0.17307 or about 6934 units, is
  // more than the table's 6374.4, so in the row without a camera the view rectangle starts left of
  // the minimap, at about -8.3.
  const float fit = fit_zoom({1200, 800});
  struct Case {
    const char* name;
    std::size_t cols, rows;
    std::optional<Camera> camera;
    // 8 columns and 5 rows over 3840 x 2160 give cells of 480 x 432, about 14.3 x 12.9 on the
    // minimap. In a 200 x 200 box a cell would be 19.2 * s = 0.57 wide, so the minimum of 1
    // applies.
    ui::Size block;
    // The camera's position is the middle of the view. At zoom 0.5 the view is 1200 / 0.5 = 2400
    // units wide, so around x = 1920 it starts at 720. Adding 1267.2 measures that from the
    // table's left edge, and s scales it.
    ui::Rect view;  // in minimap units
  };
  const std::vector<Case> cases = {
      {"a 200 x 200 box keeps its blocks 1 x 1",
       200,
       200,
       Camera{1920, 1080, 0.5f},
       {1, 1},
       {(720 + 1267.2f) * s, (280 + 324) * s, 2400 * s, 1600 * s}},
      {"an 8 x 5 box draws its cells to scale",
       8,
       5,
       Camera{0, 0, 1},
       {480 * s, 432 * s},
       {(-600 + 1267.2f) * s, (-400 + 324) * s, 1200 * s, 800 * s}},
      {"without a camera the whole table is in view",
       8,
       5,
       std::nullopt,
       {480 * s, 432 * s},
       {(1920 - 600 / fit + 1267.2f) * s, 0, 1200 / fit * s, mh}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Jigsaw j = on_board();
    Board& b = *j.board;
    b.geometry = std::make_shared<const cut::Cut>(cut::Cut::make(c.cols, c.rows, 7));
    // The groups are replaced along with the cut, since the old ones name cells of the old cut.
    // With a single group left, one block is drawn and the search below cannot pick the wrong one.
    b.groups = {{{{0, 0}}, {0, 0}, false}};
    b.camera = c.camera;
    *b.view_size = {1200, 800};
    const Palette p = Palette::light();
    MinimapCanvas minimap(b, p);
    const auto drawn = minimap.draw(false, ui::Theme::light(), {0, 0, 190, mh}, cursor(Pointer::Over));
    ASSERT_EQ(drawn.size(), 1u);
    std::optional<ui::Rect> block, view;
    // The block is found by its exact colour, the piece colour at half its alpha, and the view
    // rectangle by the accent p[8].
    const ui::Color piece = p[4].with_alpha(p[4].a * 0.5f);
    for (const auto& command : drawn[0].commands()) {
      // The c inside this condition is the colour; it hides the test case of the same name until
      // the statement ends.
      if (const auto* f = std::get_if<ui::canvas::op::FillPath>(&command))
        if (const auto* c = std::get_if<ui::Color>(&f->fill.style); c && *c == piece) block = f->path.bounds();
      if (const auto* st = std::get_if<ui::canvas::op::StrokePath>(&command))
        if (const auto* c = std::get_if<ui::Color>(&st->stroke.style); c && *c == p[8]) view = st->path.bounds();
    }
    // Stops here if either shape was not found, before the optionals are dereferenced.
    ASSERT_TRUE(block && view);
    EXPECT_NEAR(block->width, c.block.width, 1e-3f);
    EXPECT_NEAR(block->height, c.block.height, 1e-3f);
    EXPECT_NEAR(view->x, c.view.x, 0.01f);
    EXPECT_NEAR(view->y, c.view.y, 0.01f);
    EXPECT_NEAR(view->width, c.view.width, 0.01f);
    EXPECT_NEAR(view->height, c.view.height, 0.01f);
  }
}
