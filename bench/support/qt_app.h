#pragma once
// The offscreen GUI application a benchmark binary draws with, made once,
// with the program's embedded fonts registered so text measures as it does
// in the program.
#include <QGuiApplication>

#include "ui/render/fonts.h"

namespace bench {

inline QGuiApplication& qt_app() {
  static int argc = 1;
  static char name[] = "tarnwick_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto* made = new QGuiApplication(argc, argv);
    ui::register_embedded_fonts();
    return made;
  }();
  return *app;
}

}  // namespace bench
