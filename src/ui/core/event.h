#pragma once
// Input events in layout units, translated from Qt by src/ui/qt.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "ui/core/geometry.h"

namespace ui {

enum class MouseButton : std::uint8_t { Left, Right, Middle, Back, Forward };

struct Modifiers {
  bool shift = false, control = false, alt = false, logo = false;
  friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

namespace mouse {
struct CursorMoved {
  Point position;
};
struct CursorEntered {};
struct CursorLeft {};  // the cursor left the window
struct ButtonPressed {
  MouseButton button;
};
struct ButtonReleased {
  MouseButton button;
};
struct WheelScrolled {
  enum class Unit : std::uint8_t { Lines, Pixels };
  Unit unit = Unit::Lines;
  float x = 0, y = 0;  // positive y scrolls content up (wheel away from the user)
};
using Event = std::variant<CursorMoved, CursorEntered, CursorLeft, ButtonPressed, ButtonReleased, WheelScrolled>;
}  // namespace mouse

namespace keyboard {
// Named keys the application reacts to; everything else is a character.
enum class Named : std::uint8_t {
  None,
  ArrowUp,
  ArrowDown,
  ArrowLeft,
  ArrowRight,
  PageUp,
  PageDown,
  Home,
  End,
  Escape,
  Enter,
  Tab,
  Backspace,
  Delete,
  Space,
  Shift,
  Control,
  Alt
};
// Physical keys the shortcuts read regardless of layout.
enum class Physical : std::uint8_t {
  Unknown,
  Digit1,
  Digit2,
  Digit3,
  Numpad1,
  Numpad2,
  Numpad3,
  KeyN,
  KeyA,
  KeyC,
  KeyV,
  KeyX,
  KeyZ
};
struct KeyPressed {
  Named key = Named::None;
  Physical physical = Physical::Unknown;
  std::string text;  // the typed characters, UTF-8 (may be empty)
  Modifiers modifiers;
};
struct KeyReleased {
  Named key = Named::None;
  Physical physical = Physical::Unknown;
  Modifiers modifiers;
};
struct ModifiersChanged {
  Modifiers modifiers;
};
using Event = std::variant<KeyPressed, KeyReleased, ModifiersChanged>;
}  // namespace keyboard

namespace window {
struct Opened {};
struct Closed {};
struct Moved {
  Point position;
};
struct Resized {
  Size size;
};  // in layout units
struct Rescaled {
  float scale_factor;
};
struct Focused {};
struct Unfocused {};
struct CloseRequested {};
struct RedrawRequested {
  std::uint64_t now_ns;
};  // monotonic instant of the frame
using Event =
    std::variant<Opened, Closed, Moved, Resized, Rescaled, Focused, Unfocused, CloseRequested, RedrawRequested>;
}  // namespace window

using Event = std::variant<mouse::Event, keyboard::Event, window::Event>;

// Whether a widget took an event; goes with the event to subscriptions.
enum class EventStatus : std::uint8_t { Ignored, Captured };

// The pointer as a widget sees it: absent when it is outside the window or
// covered by a higher layer ("not available to this layer").
struct Cursor {
  std::optional<Point> position;
  bool available = true;
  std::optional<Point> available_position() const {
    if (!available) return std::nullopt;
    return position;
  }
  bool is_over(const Rect& r) const { return available && position && r.contains(*position); }
};

enum class MouseInteraction : std::uint8_t {
  None,
  Idle,
  Pointer,
  Grab,
  Grabbing,
  Text,
  Crosshair,
  NotAllowed,
  ResizeH,
  ResizeV,
  ResizeDiagonalDown,
  ResizeDiagonalUp
};

}  // namespace ui
