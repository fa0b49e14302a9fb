// The table and minimap canvases turn pointer events into page messages: what
// counts over the canvas, outside it, and under a higher layer (the toolbar,
// the box preview), where the pointer is not the canvas's to use.
#include "jigsaw/view/canvases.h"

#include <gtest/gtest.h>

#include "jigsaw/list/list.h"

namespace {

using namespace jigsaw;
using ui::MouseButton;
namespace mouse = ui::mouse;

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
  return {};
}

TEST(JigsawTableCanvas, PointerEventsBecomeMessagesOnlyWhereThePointerIsTheCanvass) {
  using Expect = std::function<void(const std::optional<Message>&)>;
  const Expect nothing = [](const std::optional<Message>& m) { EXPECT_FALSE(m); };
  const auto moved_to = [](float x, float y) {
    return Expect([x, y](const std::optional<Message>& m) {
      ASSERT_TRUE(m && std::holds_alternative<msg::PointerMove>(*m));
      EXPECT_EQ(std::get<msg::PointerMove>(*m).pointer, (ui::Point{x, y}));
      EXPECT_EQ(std::get<msg::PointerMove>(*m).canvas, kBounds.size());
    });
  };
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
         EXPECT_FALSE(std::get<msg::PointerDown>(*m).toggle);
       }},
      {"left press under a higher layer", Gesture::None, mouse::Event{mouse::ButtonPressed{MouseButton::Left}},
       Pointer::Covered, nothing},
      {"left press beside the canvas", Gesture::None, mouse::Event{mouse::ButtonPressed{MouseButton::Left}},
       Pointer::Outside, nothing},
      {"right press starts a pan", Gesture::None, mouse::Event{mouse::ButtonPressed{MouseButton::Right}}, Pointer::Over,
       [](const std::optional<Message>& m) { EXPECT_TRUE(m && std::holds_alternative<msg::PanStart>(*m)); }},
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
       Pointer::Gone,
       [](const std::optional<Message>& m) { EXPECT_TRUE(m && std::holds_alternative<msg::PanEnd>(*m)); }},
      {"120 px of wheel are two lines", Gesture::None,
       mouse::Event{mouse::WheelScrolled{mouse::WheelScrolled::Unit::Pixels, 0, 120}}, Pointer::Over,
       [](const std::optional<Message>& m) {
         ASSERT_TRUE(m && std::holds_alternative<msg::Wheel>(*m));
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
    Jigsaw j = on_board();
    Board& b = *j.board;
    if (c.gesture == Gesture::Held) b.held = 0;
    if (c.gesture == Gesture::Pan) b.pan = Pan{};
    TableCanvas canvas(b, Palette::dark_table());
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
  canvas.update(ctrl, ui::keyboard::Event{ui::keyboard::ModifiersChanged{held}}, kBounds, cursor(Pointer::Over));
  EXPECT_TRUE(ctrl);
  const auto down =
      canvas.update(ctrl, mouse::Event{mouse::ButtonPressed{MouseButton::Left}}, kBounds, cursor(Pointer::Over));
  ASSERT_TRUE(down.message && std::holds_alternative<msg::PointerDown>(*down.message));
  EXPECT_TRUE(std::get<msg::PointerDown>(*down.message).toggle);

  // A board opens with a 1200 x 800 view: the whole table fits, height-bound.
  EXPECT_EQ(*b.view_size, (ui::Size{1200, 800}));
  const Camera cam = default_camera(*b.view_size);
  EXPECT_NEAR(cam.zoom, 0.17307f, 1e-5f);
  EXPECT_FLOAT_EQ(cam.x, 1920);
  EXPECT_FLOAT_EQ(cam.y, 1987.2f);
  canvas.draw(ctrl, ui::Theme::light(), {0, 0, 1600, 900}, cursor(Pointer::Over));
  EXPECT_EQ(*b.view_size, (ui::Size{1600, 900})) << "each draw reports the canvas size";
}

TEST(JigsawMinimapCanvas, ADragMovesTheViewUntilReleasedAndWaitsUnderAHigherLayer) {
  Jigsaw j = on_board();
  MinimapCanvas minimap(*j.board, Palette::dark_table());
  const ui::Rect at{14, 600, 190, 137.8f};
  bool dragging = false;
  const auto send = [&](ui::Event e, ui::Cursor c) { return minimap.update(dragging, e, at, c).message; };
  const ui::Event press = mouse::Event{mouse::ButtonPressed{MouseButton::Left}};
  const ui::Event release = mouse::Event{mouse::ButtonReleased{MouseButton::Left}};

  EXPECT_FALSE(send(release, {ui::Point{50, 650}, true})) << "a release without a press on it";
  EXPECT_FALSE(send(press, {ui::Point{50, 650}, false})) << "a press under a higher layer";
  auto jump = send(press, {ui::Point{14 + 95, 600 + 68.9f}, true});
  ASSERT_TRUE(jump && std::holds_alternative<msg::MinimapJump>(*jump));
  EXPECT_NEAR(std::get<msg::MinimapJump>(*jump).u, 0.5f, 1e-5f);
  EXPECT_NEAR(std::get<msg::MinimapJump>(*jump).v, 0.5f, 1e-5f);
  jump = send(mouse::Event{mouse::CursorMoved{{14 + 380, 600}}}, {ui::Point{14 + 380, 600}, true});
  ASSERT_TRUE(jump && std::holds_alternative<msg::MinimapJump>(*jump));
  EXPECT_NEAR(std::get<msg::MinimapJump>(*jump).u, 2, 1e-5f) << "past its edge the fraction goes beyond 1";
  EXPECT_FALSE(send(mouse::Event{mouse::CursorMoved{{300, 300}}}, {ui::Point{300, 300}, false}))
      << "under the toolbar the view stays";
  const auto end = send(release, {std::nullopt, true});
  EXPECT_TRUE(end && std::holds_alternative<msg::PanEnd>(*end));
  EXPECT_FALSE(dragging);
  EXPECT_FALSE(send(mouse::Event{mouse::CursorMoved{{50, 650}}}, {ui::Point{50, 650}, true}));
}

}  // namespace
