// The plain alternative of the start-up measurement that does the same text
// work as the program's first frame: a Qt window of the program's size that
// registers the same embedded fonts, draws 40 lines of text and ends once
// that frame is out.
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <cstdlib>

#include "ui/render/fonts.h"

namespace {
class Window final : public QRasterWindow {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(), size()), Qt::white);
    painter.setPen(Qt::black);
    const auto& fonts = ui::fonts::embedded_fonts();
    for (int line = 0; line < 40; ++line) {
      // Each line in one of the embedded families, as a page mixes them.
      QFont font(QString::fromUtf8(fonts[std::size_t(line) % fonts.size()].family.data(),
                                   int(fonts[std::size_t(line) % fonts.size()].family.size())));
      font.setPixelSize(14);
      painter.setFont(font);
      painter.drawText(QPointF(24, 28 + 22 * line),
                       QStringLiteral("Line %1: the quick brown fox jumps over the lazy dog 0123456789").arg(line));
    }
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
  }
};
}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  ui::fonts::register_embedded_fonts();
  QGuiApplication::setFont(QFont(QStringLiteral("Verdana")));
  Window window;
  window.setFlags(Qt::Window | Qt::FramelessWindowHint);
  window.resize(1440, 920);
  window.show();
  // Ends as the program does at its first frame, without a teardown.
  std::_Exit(QGuiApplication::exec());
}
