#pragma once
// The window behind run_window: one WindowControl shared by the two kinds of
// Qt window (OpenGL-backed and software), translating Qt's events into
// toolkit events in layout units.
#include <QOpenGLWindow>
#include <QRasterWindow>
#include <QWindow>
#include <chrono>
#include <memory>
#include <optional>

#include "ui/qt/run.h"
#include "ui/render/qpainter_painter.h"

namespace ui::qt {

class WindowCore final : public runtime::WindowControl {
 public:
  WindowCore(runtime::WindowClient& client, const AppSettings& app);
  ~WindowCore() override;

  void bind(QWindow* window) { window_ = window; }
  QWindow* window() const { return window_; }
  // Qt events of the window; true when taken.
  bool handle(QEvent* event);
  // Draws one frame with `painter` on the window's device; with `dirty`
  // (device-independent pixels) only that part, over the last frame.
  void paint(QPainter& painter, std::optional<QRect> dirty = std::nullopt);
  std::uint64_t frames_drawn() const { return frames_; }
  void rescaled();  // the window moved to a screen of another scale

  // WindowControl
  void post(std::function<void()> job) override;
  void request_redraw() override;
  float os_scale_factor() const override;
  void set_zoom(float zoom) override;
  float zoom() const override { return zoom_; }
  Size size() const override;
  void show() override;
  void drag_move() override;
  void drag_resize(runtime::ResizeDirection direction) override;
  void minimize() override;
  void set_maximized(bool maximized) override;
  bool is_maximized() const override;
  void resize(Size logical) override;
  void set_min_size(Size layout_units) override;
  void set_level(runtime::WindowLevel level) override;
  runtime::Screenshot screenshot() override;
  runtime::NativeHandle native_handle() const override;
  void set_cursor(MouseInteraction interaction) override;
  void close() override;

  // The requested size in OS logical pixels (the window system may give less
  // when it exceeds the screen; screenshots still cover it whole).
  QSize requested_size() const { return requested_; }
  void set_requested_size(QSize s) { requested_ = s; }

 private:
  void send(const Event& event);
  void apply_min_size();
  // Arms one timer for the next part of the window that animates by itself.
  void schedule_repaint();

  runtime::WindowClient& client_;
  AppSettings app_;
  QWindow* window_ = nullptr;
  render::RenderContext context_;
  float zoom_ = 1;
  std::optional<Size> min_size_;
  QSize requested_;
  Modifiers modifiers_;
  std::uint64_t frames_ = 0;
  bool painting_ = false;  // between a frame's tick and the end of its drawing
  std::uint64_t repaint_generation_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class RasterWindow final : public QRasterWindow {
 public:
  explicit RasterWindow(WindowCore& core) : core_(core) {}

 protected:
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* e) override;

 private:
  WindowCore& core_;
};

class GlWindow final : public QOpenGLWindow {
 public:
  explicit GlWindow(WindowCore& core) : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate), core_(core) {}

 protected:
  void paintGL() override;
  bool event(QEvent* e) override;

 private:
  WindowCore& core_;
};

// Whether an OpenGL context can be created and made current here.
bool opengl_available();

}  // namespace ui::qt
