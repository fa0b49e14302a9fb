/*
 * Lets widget tests lay out a single view without a real window, by wrapping it in a minimal
 * application with empty state and no-op updates.
 */
#pragma once
// A Qt application with the embedded fonts, and a harness around one view.
#include <QGuiApplication>
#include <functional>
#include <string>

#include "ui/render/fonts.h"
#include "ui/render/text_engine.h"
#include "ui/runtime/headless.h"

namespace kit_test {

using Msg = std::string;

// Built on first use and kept until the process ends. The arguments are static because
// QGuiApplication holds on to references to them.
inline QGuiApplication& qt() {
  static int argc = 1;
  static char name[] = "widgets_test";
  static char* argv[] = {name, nullptr};
  static auto* app = [] {
    auto* a = new QGuiApplication(argc, argv);
    ui::register_embedded_fonts();
    return a;
  }();
  return *app;
}

struct Scene {};

// The view is stored and called later, so whatever it captures by reference must outlive the
// harness.
inline ui::runtime::Harness<Scene, Msg> harness(std::function<ui::Element<Msg>()> view, ui::Size size = {400, 200}) {
  qt();
  ui::runtime::Application<Scene, Msg> a;
  a.state = std::make_shared<Scene>();
  a.update = [](Scene&, Msg) { return ui::Task<Msg>::none(); };
  a.view = [view = std::move(view)](const Scene&) { return view(); };
  return ui::runtime::Harness<Scene, Msg>(std::move(a), size, {&ui::render::shared_text_engine(), nullptr});
}

}  // namespace kit_test
