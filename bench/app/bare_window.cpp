// The plain alternative of the start-up measurement: a Qt window of the
// program's size that ends once its first frame is out.
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>
#include <cstdlib>

namespace {
class Window final : public QRasterWindow {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(QRect(QPoint(), size()), Qt::white);
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
  }
};
}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  Window window;
  window.setFlags(Qt::Window | Qt::FramelessWindowHint);
  window.resize(1440, 920);
  window.show();
  // Ends as the program does at its first frame, without a teardown.
  std::_Exit(QGuiApplication::exec());
}
