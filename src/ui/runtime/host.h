#pragma once
// The seam between the runtime (which owns the application state, the widget
// tree and the tasks) and the window that shows it (src/ui/qt). Neither side
// sees the other's internals; both are driven on the user-interface thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/core/event.h"
#include "ui/core/geometry.h"
#include "ui/core/image.h"
#include "ui/render/painter.h"

namespace ui::runtime {

enum class ResizeDirection : std::uint8_t { North, South, East, West, NorthEast, NorthWest, SouthEast, SouthWest };
enum class WindowLevel : std::uint8_t { Normal, AlwaysOnTop };

struct WindowSettings {
  std::string title;
  Size size{1280, 800};  // logical pixels
  std::optional<Size> min_size;
  std::optional<Point> position;  // outer top-left in logical pixels; centred when absent
  bool maximized = false;
  bool visible = true;
  bool resizable = true;
  bool decorations = true;
  std::optional<ImageHandle> icon;
};

// RGBA bytes of the frame just drawn (not screen pixels).
struct Screenshot {
  std::shared_ptr<const std::vector<std::uint8_t>> rgba;
  std::uint32_t width = 0, height = 0;  // physical pixels
  float scale_factor = 1;               // physical pixels per layout unit
};

// Native handle of the window (HWND on Windows, the X window id elsewhere).
using NativeHandle = std::uintptr_t;

// What the window offers the runtime. Every call is made on the UI thread,
// except `post`, which any thread may call.
class WindowControl {
 public:
  virtual ~WindowControl() = default;
  virtual void post(std::function<void()> job) = 0;  // run on the UI thread soon
  virtual void request_redraw() = 0;                 // draw a frame at the next vsync
  virtual float os_scale_factor() const = 0;
  virtual void set_zoom(float zoom) = 0;  // layout units = OS logical / zoom
  virtual float zoom() const = 0;
  virtual Size size() const = 0;  // in layout units
  virtual void show() = 0;
  virtual void drag_move() = 0;
  virtual void drag_resize(ResizeDirection direction) = 0;
  virtual void minimize() = 0;
  virtual void set_maximized(bool maximized) = 0;
  virtual bool is_maximized() const = 0;
  virtual void resize(Size logical) = 0;
  virtual void set_min_size(Size layout_units) = 0;
  virtual void set_level(WindowLevel level) = 0;
  virtual Screenshot screenshot() = 0;
  virtual NativeHandle native_handle() const = 0;
  virtual void set_cursor(MouseInteraction interaction) = 0;
  virtual void close() = 0;
};

// What the window asks of the runtime.
class WindowClient {
 public:
  virtual ~WindowClient() = default;
  virtual void attach(WindowControl& window) = 0;
  virtual void on_event(const Event& event) = 0;  // positions in layout units
  virtual void draw(Painter& painter, Size viewport) = 0;
  // Draws only `area` of the window (layout units) over the last frame.
  virtual void draw_area(Painter& painter, Size viewport, Rect area) {
    (void)area;
    draw(painter, viewport);
  }
  // True while a frame subscription or a widget wants the next frame.
  virtual bool wants_frames() const = 0;
  // While frames are wanted: the least time between two of them (0: every frame).
  virtual std::uint64_t frame_interval_ns() const { return 0; }
  // The part of the window that changes by itself next, and when: widgets
  // animating on the draw clock, between frames that nothing else asks for.
  virtual std::optional<Repaint> next_repaint() const { return std::nullopt; }
};

}  // namespace ui::runtime
