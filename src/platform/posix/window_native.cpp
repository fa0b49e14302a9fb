// Window placement on the toolkit's Qt window, found by its window id.
#include "platform/window_native.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace platform {
namespace {

QWindow* find_window(NativeHandle handle) {
  if (!qGuiApp || handle == 0) return nullptr;
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (static_cast<NativeHandle>(w->winId()) == handle) return w;
  return nullptr;
}

ScreenRect from_qrect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

const char* const normal_key = "tarnwick_normal_rect";

// Qt keeps no restored rectangle for a maximized window, so the last normal
// one is remembered on the window itself.
ScreenRect remembered_normal(QWindow* w) {
  bool normal = !(w->windowStates() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
  if (normal || !w->property(normal_key).isValid()) {
    auto r = from_qrect(w->frameGeometry());
    w->setProperty(normal_key, QRect(r.left, r.top, r.width(), r.height()));
    return r;
  }
  return from_qrect(w->property(normal_key).toRect());
}

QScreen* nearest_screen(QWindow* w) {
  if (QScreen* s = QGuiApplication::screenAt(w->frameGeometry().center())) return s;
  if (QScreen* s = w->screen()) return s;
  return QGuiApplication::primaryScreen();
}

void apply_outer(QWindow* w, ScreenRect r) {
  QMargins m = w->frameMargins();
  w->setGeometry(QRect(r.left + m.left(), r.top + m.top(), std::max(0, r.width() - m.left() - m.right()),
                       std::max(0, r.height() - m.top() - m.bottom())));
}

}  // namespace

std::optional<ScreenRect> normal_rect(NativeHandle window) {
  QWindow* w = find_window(window);
  if (!w) return std::nullopt;
  return remembered_normal(w);
}

std::optional<ScreenRect> outer_rect(NativeHandle window) {
  QWindow* w = find_window(window);
  if (!w) return std::nullopt;
  return from_qrect(w->frameGeometry());
}

std::optional<ScreenRect> work_area(NativeHandle window) {
  QWindow* w = find_window(window);
  if (!w) return std::nullopt;
  QScreen* s = nearest_screen(w);
  if (!s) return std::nullopt;
  return from_qrect(s->availableGeometry());
}

bool set_normal_placement(NativeHandle window, ScreenRect rect, bool shown) {
  QWindow* w = find_window(window);
  if (!w) return false;
  w->setProperty(normal_key, QRect(rect.left, rect.top, rect.width(), rect.height()));
  if (w->windowStates() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
    w->setWindowStates(Qt::WindowNoState);
  apply_outer(w, rect);
  if (shown) w->showNormal();
  return true;
}

bool set_outer_rect(NativeHandle window, ScreenRect rect) {
  QWindow* w = find_window(window);
  if (!w) return false;
  apply_outer(w, rect);
  if (!(w->windowStates() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
    w->setProperty(normal_key, QRect(rect.left, rect.top, rect.width(), rect.height()));
  return true;
}

bool set_topmost(NativeHandle window, bool on) {
  QWindow* w = find_window(window);
  if (!w) return false;
  if (w->flags().testFlag(Qt::WindowStaysOnTopHint) == on) return true;
  bool visible = w->isVisible();
  w->setFlag(Qt::WindowStaysOnTopHint, on);
  // Changing the flags may unmap the window on X11; map it again at once.
  if (visible && !w->isVisible()) w->show();
  return true;
}

}  // namespace platform
