/*
 * Connects a runtime client to a Qt window and runs the application loop. RasterWindow and
 * GlWindow pass their Qt events and paint calls to a WindowCore, which translates them for the
 * client, draws its frames and decides when the next one is due. Sizes and positions cross that
 * border divided by the zoom, so the client works in layout units. run_window picks the window
 * type, prepares everything in a fixed order and blocks in the event loop until the application
 * quits.
 */
#include "ui/qt/window.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <clocale>
#include <iostream>
#include <optional>

#include "platform/window_native.h"
#include "ui/qt/offscreen.h"
#include "ui/render/fonts.h"
#include "ui/render/image_store.h"
#include "ui/render/images.h"
#include "ui/render/text_engine.h"

namespace ui::qt {

namespace {

// A monotonic clock that ignores changes to the system time. The client's repaint times are
// compared with it, so they must come from the same clock.
std::uint64_t now_ns() {
  return std::uint64_t(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

Modifiers modifiers_of(Qt::KeyboardModifiers m) {
  return {bool(m & Qt::ShiftModifier), bool(m & Qt::ControlModifier), bool(m & Qt::AltModifier),
          bool(m & Qt::MetaModifier)};
}

// An empty result makes handle report only the cursor position and no button event.
std::optional<MouseButton> button_of(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return MouseButton::Left;
    case Qt::RightButton:
      return MouseButton::Right;
    case Qt::MiddleButton:
      return MouseButton::Middle;
    case Qt::BackButton:
      return MouseButton::Back;
    case Qt::ForwardButton:
      return MouseButton::Forward;
    default:
      return std::nullopt;
  }
}

// Keys without an entry give None; what they type still reaches the client as the text of the key
// press.
keyboard::Named named_of(int key) {
  using N = keyboard::Named;
  switch (key) {
    case Qt::Key_Up:
      return N::ArrowUp;
    case Qt::Key_Down:
      return N::ArrowDown;
    case Qt::Key_Left:
      return N::ArrowLeft;
    case Qt::Key_Right:
      return N::ArrowRight;
    case Qt::Key_PageUp:
      return N::PageUp;
    case Qt::Key_PageDown:
      return N::PageDown;
    case Qt::Key_Home:
      return N::Home;
    case Qt::Key_End:
      return N::End;
    case Qt::Key_Escape:
      return N::Escape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return N::Enter;
    case Qt::Key_Tab:
      return N::Tab;
    case Qt::Key_Backspace:
      return N::Backspace;
    case Qt::Key_Delete:
      return N::Delete;
    case Qt::Key_Space:
      return N::Space;
    case Qt::Key_Shift:
      return N::Shift;
    case Qt::Key_Control:
      return N::Control;
    case Qt::Key_Alt:
      return N::Alt;
    default:
      return N::None;
  }
}

// The digit keys by their place on the keyboard, whatever they type (Shift,
// other layouts): the scan codes of the main row and the keypad.
std::optional<keyboard::Physical> physical_digit(const QKeyEvent& e) {
  using P = keyboard::Physical;
#ifdef Q_OS_WIN
  constexpr quint32 row[3] = {0x02, 0x03, 0x04}, pad[3] = {0x4F, 0x50, 0x51};
#else
  constexpr quint32 row[3] = {10, 11, 12}, pad[3] = {87, 88, 89};  // X11 and Wayland key codes
#endif
  // Index i means the same digit in all four arrays, so another digit needs an entry in each of
  // them and a higher loop bound.
  constexpr P row_keys[3] = {P::Digit1, P::Digit2, P::Digit3}, pad_keys[3] = {P::Numpad1, P::Numpad2, P::Numpad3};
  const quint32 code = e.nativeScanCode();
  for (int i = 0; i < 3; ++i) {
    if (code == row[i]) return row_keys[i];
    if (code == pad[i]) return pad_keys[i];
  }
  return std::nullopt;
}

keyboard::Physical physical_of(const QKeyEvent& e) {
  using P = keyboard::Physical;
  // A scan code of 0 means the platform gave none, as with synthesized events; the digit is then
  // worked out from the key value below.
  if (e.nativeScanCode() != 0)
    if (auto digit = physical_digit(e)) return *digit;
  const bool keypad = e.modifiers() & Qt::KeypadModifier;
  switch (e.key()) {
    // The symbols beside the digits are what Shift types on those keys in a US layout. The letters
    // further down go by the reported key, so they follow the active layout and not the position.
    case Qt::Key_1:
    case Qt::Key_Exclam:
      return keypad ? P::Numpad1 : P::Digit1;
    case Qt::Key_2:
    case Qt::Key_At:
      return keypad ? P::Numpad2 : P::Digit2;
    case Qt::Key_3:
    case Qt::Key_NumberSign:
      return keypad ? P::Numpad3 : P::Digit3;
    case Qt::Key_N:
      return P::KeyN;
    case Qt::Key_A:
      return P::KeyA;
    case Qt::Key_C:
      return P::KeyC;
    case Qt::Key_V:
      return P::KeyV;
    case Qt::Key_X:
      return P::KeyX;
    case Qt::Key_Z:
      return P::KeyZ;
    default:
      return P::Unknown;
  }
}

Qt::CursorShape cursor_of(MouseInteraction m) {
  switch (m) {
    case MouseInteraction::Pointer:
      return Qt::PointingHandCursor;
    case MouseInteraction::Grab:
      return Qt::OpenHandCursor;
    case MouseInteraction::Grabbing:
      return Qt::ClosedHandCursor;
    case MouseInteraction::Text:
      return Qt::IBeamCursor;
    case MouseInteraction::Crosshair:
      return Qt::CrossCursor;
    case MouseInteraction::NotAllowed:
      return Qt::ForbiddenCursor;
    case MouseInteraction::ResizeH:
      return Qt::SizeHorCursor;
    case MouseInteraction::ResizeV:
      return Qt::SizeVerCursor;
    case MouseInteraction::ResizeDiagonalDown:
      return Qt::SizeFDiagCursor;
    case MouseInteraction::ResizeDiagonalUp:
      return Qt::SizeBDiagCursor;
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace

// The image notifier can fire on another thread and its queued job can run after this object is
// gone. The job therefore holds a weak pointer to alive_ and asks for a redraw only while that
// still locks.
WindowCore::WindowCore(runtime::WindowClient& client, const AppSettings& app)
    : client_(client), app_(app), zoom_(std::clamp(app.zoom, 0.75f, 2.f)) {
  std::weak_ptr<bool> alive = alive_;
  images::set_ready_notifier([this, alive] {
    // From a decoding thread: hop to the UI thread, which may have closed.
    QMetaObject::invokeMethod(
        qApp,
        [this, alive] {
          if (alive.lock()) request_redraw();
        },
        Qt::QueuedConnection);
  });
}

WindowCore::~WindowCore() {
  // Cleared first, so that no new notification captures an object being torn down.
  images::set_ready_notifier(nullptr);
  *alive_ = false;
}

void WindowCore::send(const Event& event) { client_.on_event(event); }

// Translates one Qt event into client events. Pointer and key events return true as taken, window
// events return false; the window classes hand the event to Qt's own handler in either case.
bool WindowCore::handle(QEvent* event) {
  // Window pixels to layout units: at zoom 1.25, pixel 250 is unit 200.
  auto pos = [&](QPointF p) { return Point{float(p.x() / zoom_), float(p.y() / zoom_)}; };
  switch (event->type()) {
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      send(mouse::Event{mouse::CursorMoved{pos(e->position())}});
      return true;
    }
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so it has to count as a press or the
    // second click would arrive as a lone release.
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      // The position goes first, so the client resolves the button against the place of this click
      // even when no move event preceded it.
      send(mouse::Event{mouse::CursorMoved{pos(e->position())}});
      if (auto b = button_of(e->button())) {
        if (event->type() == QEvent::MouseButtonRelease)
          send(mouse::Event{mouse::ButtonReleased{*b}});
        else
          send(mouse::Event{mouse::ButtonPressed{*b}});
      }
      return true;
    }
    case QEvent::Wheel: {
      auto* e = static_cast<QWheelEvent*>(event);
      mouse::WheelScrolled w;
      // Touchpads that report exact pixels are scrolled by those, converted to layout units.
      // Otherwise the angle is used, where 120 is one notch of a common wheel, so a notch gives 1
      // and is not scaled by the zoom.
      if (!e->pixelDelta().isNull()) {
        w.unit = mouse::WheelScrolled::Unit::Pixels;
        w.x = float(e->pixelDelta().x() / zoom_);
        w.y = float(e->pixelDelta().y() / zoom_);
      } else {
        w.x = e->angleDelta().x() / 120.f;
        w.y = e->angleDelta().y() / 120.f;
      }
      send(mouse::Event{w});
      return true;
    }
    case QEvent::Enter:
      send(mouse::Event{mouse::CursorEntered{}});
      return true;
    case QEvent::Leave:
      send(mouse::Event{mouse::CursorLeft{}});
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* e = static_cast<QKeyEvent*>(event);
      const Modifiers mods = modifiers_of(e->modifiers());
      const auto named = named_of(e->key());
      if (event->type() == QEvent::KeyPress)
        send(keyboard::Event{keyboard::KeyPressed{named, physical_of(*e), e->text().toStdString(), mods}});
      else
        send(keyboard::Event{keyboard::KeyReleased{named, physical_of(*e), mods}});
      // Sent after the key event itself and only on a change, so holding a modifier down does not
      // repeat it.
      if (!(mods == modifiers_)) {
        modifiers_ = mods;
        send(keyboard::Event{keyboard::ModifiersChanged{mods}});
      }
      return true;
    }
    case QEvent::Resize:
      // Uses size() instead of the size in the event, because size() may report a requested size
      // that the screen cut short.
      send(window::Event{window::Resized{size()}});
      request_redraw();
      return false;
    case QEvent::Move:
      send(window::Event{window::Moved{pos(window_->position())}});
      return false;
    case QEvent::FocusIn:
      send(window::Event{window::Focused{}});
      return false;
    case QEvent::FocusOut:
      send(window::Event{window::Unfocused{}});
      return false;
    case QEvent::Close:
      // The client is told of both steps in this order and then the event loop is asked to end; no
      // answer is awaited, so the client cannot hold the window open from here.
      send(window::Event{window::CloseRequested{}});
      send(window::Event{window::Closed{}});
      QCoreApplication::quit();
      return false;
    default:
      return false;
  }
}

// Runs one frame: tick the client, draw the whole window or the dirty part, then arrange the next
// frame. `dirty` is in window pixels; without it the whole window is drawn.
void WindowCore::paint(QPainter& painter, std::optional<QRect> dirty) {
  // What the frame's tick changes is drawn just below: a redraw asked for
  // meanwhile would only draw the same frame again, unpaced.
  painting_ = true;
  // Taken before the tick, so the client's own work counts towards the frame interval.
  const std::uint64_t started_ns = now_ns();
  send(window::Event{window::RedrawRequested{started_ns}});
  const Size layout = size();
  const QRect whole(0, 0, window_->width(), window_->height());
  // A part of the window alone: the rest keeps the pixels of the last frame.
  const bool partial = dirty && !dirty->contains(whole) && frames_ > 0;
  // Must come before the scaling below, since both rectangles are in window pixels.
  painter.fillRect(partial ? QRectF(*dirty) : QRectF(whole), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing, app_.antialiasing);
  painter.scale(zoom_, zoom_);
  // The painter is scaled by the zoom alone because Qt applies the device pixel ratio itself. The
  // product passed here is physical pixels per layout unit: ratio 2 at zoom 1.25 gives 2.5.
  render::QPainterPainter p(painter, os_scale_factor() * zoom_, context_);
  if (partial)
    client_.draw_area(p, layout,
                      Rect{float(dirty->x() / zoom_), float(dirty->y() / zoom_), float(dirty->width() / zoom_),
                           float(dirty->height() / zoom_)});
  else
    client_.draw(p, layout);
  // Has to be cleared before the next frame is arranged, because request_redraw ignores calls
  // while it is set.
  painting_ = false;
  ++frames_;
  if (frames_ == 1 && qEnvironmentVariableIsSet("TARNWICK_EXIT_AT_FIRST_FRAME")) {
    // Start-up measurements: the program ends once its first frame is out.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    return;
  }
  // Without a running animation, no frame follows unless the client names a time for one.
  if (!client_.wants_frames()) {
    schedule_repaint();
    return;
  }
  // Without a vsync (software windows, virtual displays) update requests
  // come every few milliseconds: animations are paced at 60 frames a second,
  // or slower where every subscription asks for less.
  // The next frame is due one interval after this one began.
  const std::uint64_t since = now_ns() - started_ns;
  // The longer interval wins: a client asking for 100 ms gets 100 ms, one asking for 5 ms gets 16
  // ms.
  const std::uint64_t frame_ns = std::max<std::uint64_t>(16'000'000, client_.frame_interval_ns());
  // A frame that used up its interval is followed at once; the subtraction below would otherwise
  // wrap around.
  if (since >= frame_ns) {
    request_redraw();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  // Dividing drops the fraction and the added millisecond makes up for it: 5 ms into a 16 ms
  // interval the timer is set to 12 ms, so it does not come early.
  QTimer::singleShot(int((frame_ns - since) / 1'000'000) + 1, Qt::PreciseTimer, qApp, [this, alive] {
    if (alive.lock()) request_redraw();
  });
}

void WindowCore::schedule_repaint() {
  // Each frame replaces the timer of the one before.
  const std::uint64_t generation = ++repaint_generation_;
  const auto next = client_.next_repaint();
  // With no repaint wanted, the earlier timer is still cancelled, since the generation has already
  // moved on.
  if (!next) return;
  const std::uint64_t now = now_ns();
  // Rounds up so the timer does not fire before the due time: 1.2 ms becomes 2. A time already
  // past gives 0, which also keeps the unsigned subtraction from wrapping.
  const int ms = next->at_ns > now ? int((next->at_ns - now + 999'999) / 1'000'000) : 0;
  // Layout units to window pixels: at zoom 1.25, x 10 and width 21 span 12.5 to 38.75, which
  // aligns to 12 to 39 and then widens to 11 to 40.
  const Rect a = next->area;
  // Whole pixels around the part, a pixel wider for antialiased edges.
  const QRect area =
      QRectF(a.x * zoom_, a.y * zoom_, a.width * zoom_, a.height * zoom_).toAlignedRect().adjusted(-1, -1, 1, 1);
  std::weak_ptr<bool> alive = alive_;
  QTimer::singleShot(ms, Qt::PreciseTimer, qApp, [this, alive, generation, area] {
    // A newer frame has raised the generation, so only the timer set last may repaint.
    if (!alive.lock() || generation != repaint_generation_) return;
    if (auto* w = qobject_cast<QPaintDeviceWindow*>(window_))
      w->update(area);
    else
      request_redraw();
  });
}

// Reports the combined scale again after the window has changed screens, as the device pixel ratio
// may differ there.
void WindowCore::rescaled() {
  send(window::Event{window::Rescaled{os_scale_factor() * zoom_}});
  request_redraw();
}

// The job runs later on the application's thread, even when the caller is already on it, so it
// must own or keep alive whatever it captures.
void WindowCore::post(std::function<void()> job) {
  QMetaObject::invokeMethod(qApp, std::move(job), Qt::QueuedConnection);
}

// Requests made before the next paint are merged by Qt, so callers can ask freely. Without a bound
// window the cast yields null and nothing happens.
void WindowCore::request_redraw() {
  if (painting_) return;
  // A paint-device window repaints only a region marked dirty: a bare
  // update request leaves software windows showing their last frame.
  if (auto* w = qobject_cast<QPaintDeviceWindow*>(window_))
    w->update();
  else if (window_)
    window_->requestUpdate();
}

float WindowCore::os_scale_factor() const { return window_ ? float(window_->devicePixelRatio()) : 1.f; }

void WindowCore::set_zoom(float zoom) {
  zoom_ = std::clamp(zoom, 0.75f, 2.f);
  // The minimum is kept in layout units, so its pixel value changes with the zoom. The window
  // itself keeps its pixels: 1000 wide is 1000 units at zoom 1 and 800 at 1.25, hence the Resized
  // event.
  apply_min_size();
  send(window::Event{window::Resized{size()}});
  request_redraw();
}

// The layout size, empty until a window is bound. Painting, screenshots and resize events all take
// it from here, so they agree on the same area.
Size WindowCore::size() const {
  if (!window_) return {};
  // The window's size, except where the screen cut a larger requested size
  // short: that part is still laid out and captured.
  const QSize now = window_->size();
  const QScreen* screen = window_->screen();
  const QSize avail = screen ? screen->availableVirtualSize() : now;
  // Width and height are judged separately. A request of 3000 on a 1920 wide desktop where the
  // window got 1920 still counts as 3000; a request that fits leaves the real width in force.
  const bool cut_w = requested_.isValid() && requested_.width() > avail.width() && now.width() <= avail.width();
  const bool cut_h = requested_.isValid() && requested_.height() > avail.height() && now.height() <= avail.height();
  const QSize s(cut_w ? requested_.width() : now.width(), cut_h ? requested_.height() : now.height());
  return {float(s.width() / zoom_), float(s.height() / zoom_)};
}

void WindowCore::show() {
  if (window_) window_->show();
}

// The window system carries out the move from here on; the new position comes back through the
// Move event.
void WindowCore::drag_move() {
  if (window_) window_->startSystemMove();
}

void WindowCore::drag_resize(runtime::ResizeDirection d) {
  if (!window_) return;
  using D = runtime::ResizeDirection;
  // A corner is the combination of its two edges, which lets the window system change both
  // dimensions in one drag.
  Qt::Edges edges;
  switch (d) {
    case D::North:
      edges = Qt::TopEdge;
      break;
    case D::South:
      edges = Qt::BottomEdge;
      break;
    case D::East:
      edges = Qt::RightEdge;
      break;
    case D::West:
      edges = Qt::LeftEdge;
      break;
    case D::NorthEast:
      edges = Qt::TopEdge | Qt::RightEdge;
      break;
    case D::NorthWest:
      edges = Qt::TopEdge | Qt::LeftEdge;
      break;
    case D::SouthEast:
      edges = Qt::BottomEdge | Qt::RightEdge;
      break;
    case D::SouthWest:
      edges = Qt::BottomEdge | Qt::LeftEdge;
      break;
  }
  window_->startSystemResize(edges);
}

void WindowCore::minimize() {
  if (window_) window_->showMinimized();
}

void WindowCore::set_maximized(bool maximized) {
  if (!window_) return;
  if (maximized)
    window_->showMaximized();
  else
    window_->showNormal();
}

// The states are a set of flags, so the maximized bit is tested on its own; a minimized window can
// carry it too.
bool WindowCore::is_maximized() const { return window_ && (window_->windowStates() & Qt::WindowMaximized); }

void WindowCore::resize(Size logical) {
  if (!window_) return;
  // Stored before the window is resized, since size() compares against it. The value is in window
  // pixels, not layout units: a width of 1000 at zoom 1.25 is reported to the client as 800.
  requested_ = QSize(int(std::lround(logical.width)), int(std::lround(logical.height)));
  window_->resize(requested_);
  send(window::Event{window::Resized{size()}});
  request_redraw();
}

void WindowCore::set_min_size(Size layout_units) {
  // Kept so that set_zoom can apply it again.
  min_size_ = layout_units;
  apply_min_size();
}

void WindowCore::apply_min_size() {
  if (!window_ || !min_size_) return;
  // Rounded up so the layout does not get less than the minimum: 333 units at zoom 1.25 are 416.25
  // pixels and become 417.
  window_->setMinimumSize(QSize(int(std::ceil(min_size_->width * zoom_)), int(std::ceil(min_size_->height * zoom_))));
}

void WindowCore::set_level(runtime::WindowLevel level) {
  if (!window_) return;
  // Through the platform layer: SetWindowPos on Windows, which keeps the
  // window as it is; the window's stays-on-top flag elsewhere.
  platform::set_topmost(native_handle(), level == runtime::WindowLevel::AlwaysOnTop);
}

runtime::Screenshot WindowCore::screenshot() {
  // The window's frame rendered anew (not screen pixels), so parts beyond the
  // screen are captured too.
  const float scale = os_scale_factor() * zoom_;
  const Size layout = size();
  // Draws without a tick and without counting a frame, so taking a screenshot neither advances
  // animations nor affects the repaint schedule. White matches the background that paint fills in.
  QImage frame = render_painter(
      layout, scale, [&](Painter& p) { client_.draw(p, layout); }, &context_, Color::white());
  return to_screenshot(frame, scale);
}

// Asking Qt for the id creates the native window if it does not exist yet. The result is 0 when no
// window is bound.
runtime::NativeHandle WindowCore::native_handle() const {
  return window_ ? runtime::NativeHandle(window_->winId()) : 0;
}

void WindowCore::set_cursor(MouseInteraction interaction) {
  if (window_) window_->setCursor(QCursor(cursor_of(interaction)));
}

// Leads to the Close event in handle, so closing from code sends the same events and ends the loop
// as the user's close button does.
void WindowCore::close() {
  if (window_) window_->close();
}

void RasterWindow::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // The bounding rectangle of what Qt wants repainted is what makes partial frames possible.
  core_.paint(p, event->rect());
}

bool RasterWindow::event(QEvent* e) {
  // The client sees the event before Qt does. Qt's handler stands first in the return expression
  // so that it runs even for taken events; the window needs it for exposing, resizing and
  // painting.
  const bool taken = core_.handle(e);
  return QRasterWindow::event(e) || taken;
}

void GlWindow::paintGL() {
  QPainter p(this);
  // No dirty rectangle is passed, so an OpenGL window draws its whole content each time.
  core_.paint(p);
}

bool GlWindow::event(QEvent* e) {
  const bool taken = core_.handle(e);
  return QOpenGLWindow::event(e) || taken;
}

namespace {
enum class GlKind { None, Rasterizer, Hardware };

// Whether OpenGL works here and, when it does, whether a graphics card draws
// it or a software rasterizer does: the latter costs several cores per frame
// where the QPainter raster engine costs a fraction of one.
GlKind probe_opengl() {
  QOpenGLContext context;
  if (!context.create()) return GlKind::None;
  QOffscreenSurface surface;
  // The surface has to match the format the context really got, or making it current can fail.
  surface.setFormat(context.format());
  surface.create();
  if (!surface.isValid()) return GlKind::None;
  if (!context.makeCurrent(&surface)) return GlKind::None;
  // Only valid while the context is current, so the text is copied before doneCurrent. A missing
  // name becomes an empty string, matches no entry below and counts as Hardware.
  const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
  const QByteArray renderer = QByteArray(name ? name : "").toLower();
  context.doneCurrent();
  for (const char* soft :
       {"llvmpipe", "softpipe", "swrast", "software rasterizer", "basic render driver", "gdi generic"})
    if (renderer.contains(soft)) return GlKind::Rasterizer;
  return GlKind::Hardware;
}

GlKind opengl_kind() {
  // Probed once and remembered for the process. The application object must exist before the first
  // call, which run_window sees to.
  static const GlKind kind = probe_opengl();
  return kind;
}
}  // namespace

// A software rasterizer counts as available here, so a forced GPU renderer accepts it while the
// automatic choice does not.
bool opengl_available() { return opengl_kind() != GlKind::None; }

// ---- run ----

bool ensure_application() {
  if (QGuiApplication::instance()) return true;
  // Qt keeps referring to argc and argv for the life of the application object, so they must not
  // be locals.
  static int argc = 1;
  static char name[] = "tarnwick";
  static char* argv[] = {name, nullptr};
  // QGuiApplication aborts when no platform plugin loads; check the display first.
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if ((platform.isEmpty() || platform.startsWith("xcb")) && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    return false;
  new QGuiApplication(argc, argv);  // lives for the rest of the process
  // Qt takes the user's locale for the C library; numbers in texts and files
  // are written and read with a point whatever it is.
  std::setlocale(LC_NUMERIC, "C");
  return true;
}

// Surrounding blanks and letter case are ignored, so " GPU " selects the OpenGL window.
Renderer renderer_from_environment() {
  const QByteArray v = qgetenv("TARNWICK_RENDERER").trimmed().toLower();
  if (v == "software") return Renderer::Software;
  if (v == "gpu") return Renderer::Gpu;
  return Renderer::Auto;
}

// Sets up and runs the window. Failures before the event loop return code 1 with a sentence;
// afterwards the loop's own exit code is returned without an error.
RunOutcome run_window(runtime::WindowClient& client, const runtime::WindowSettings& settings, const AppSettings& app,
                      Renderer renderer) {
  if (!ensure_application()) return {1, "no display is available to open the window."};
  // Left to choose, a software OpenGL is passed over for the raster window.
  const bool gl_ok =
      renderer == Renderer::Gpu ? opengl_available() : renderer == Renderer::Auto && opengl_kind() == GlKind::Hardware;
  // A renderer forced by the caller fails loudly; only the automatic choice falls back to the
  // raster window.
  if (renderer == Renderer::Gpu && !gl_ok) return {1, "no OpenGL context could be created for the window."};

  // Declared before the window so that it is destroyed after it on every return path: the window
  // forwards its events to core.
  WindowCore core(client, app);
  std::unique_ptr<QWindow> window;
  if (gl_ok) {
    auto gl = std::make_unique<GlWindow>(core);
    // The format, with four samples per pixel for smoother edges, must be set before the native
    // window is created below.
    QSurfaceFormat format = gl->format();
    format.setSamples(4);
    gl->setFormat(format);
    window = std::move(gl);
  } else {
    window = std::make_unique<RasterWindow>(core);
  }
  // Comes before the calls on core that follow, because apply_min_size does nothing while no
  // window is bound.
  core.bind(window.get());
  QObject::connect(window.get(), &QWindow::screenChanged, [&core](QScreen*) { core.rescaled(); });
  window->setTitle(QString::fromStdString(settings.title));
  Qt::WindowFlags flags = Qt::Window;
  if (!settings.decorations) flags |= Qt::FramelessWindowHint;
  window->setFlags(flags);
  const QSize size(int(std::lround(settings.size.width)), int(std::lround(settings.size.height)));
  // Recorded as well as applied, so size() can tell when the screen cut the window short.
  core.set_requested_size(size);
  window->resize(size);
  if (settings.min_size) core.set_min_size(*settings.min_size);
  // Equal minimum and maximum lock the size, replacing the minimum set just above.
  if (!settings.resizable) {
    window->setMinimumSize(size);
    window->setMaximumSize(size);
  }
  // A given position places the outer frame. Otherwise the window is centred in the area left free
  // by panels: 800 by 600 in 1920 by 1040 at the origin lands at 559, 219.
  if (settings.position) {
    window->setFramePosition(QPoint(int(std::lround(settings.position->x)), int(std::lround(settings.position->y))));
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    window->setPosition(area.center() - QPoint(size.width() / 2, size.height() / 2));
  }
  if (settings.icon) {
    // An icon that cannot be loaded is skipped and does not stop the start.
    if (auto image = render::ImageStore::instance().get_blocking(*settings.icon))
      window->setIcon(QIcon(QPixmap::fromImage(*image)));
  }
  window->create();
  if (!window->handle()) return {1, "the window could not be created."};
  // The window is made while the fonts may still be registering in the
  // background; the first layout needs them.
  const auto& fonts = register_embedded_fonts();
  // A font problem is only printed; the window still opens.
  if (!fonts.error.empty()) std::cerr << fonts.error << "\n";
  // Follows the registration so that the default family can be found among the embedded fonts.
  QGuiApplication::setFont(render::make_font(app.default_font, app.default_size));
  // The client receives its host before it hears that the window is open, and both happen before
  // the window is shown.
  client.attach(core);
  client.on_event(window::Event{window::Opened{}});
  // Maximized takes precedence over `visible`; with neither set the window stays hidden while the
  // loop runs.
  if (settings.maximized)
    window->showMaximized();
  else if (settings.visible)
    window->show();
  const int code = QGuiApplication::exec();
  // Destroyed here while core, which its event handlers call, still exists.
  window.reset();
  images::settle();
  return {code, std::nullopt};
}

// Takes the renderer from the environment through run_window's default argument.
int run(runtime::WindowClient& client, const runtime::WindowSettings& window, const AppSettings& app) {
  auto outcome = run_window(client, window, app);
  if (outcome.error) {
    std::cerr << "Error: " << *outcome.error << "\n";
    return 1;
  }
  return outcome.exit_code;
}

}  // namespace ui::qt
