/*
 * Runs views through the headless harness and checks single pixels of the result, so painting is
 * covered along with layout. One test paints into an image it owns through a QPainter, with text
 * shaped by the real engine; the other asks the harness for a finished picture at twice the scale.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "ui/render/fonts.h"
#include "ui/render/qpainter_painter.h"
#include "ui/runtime/headless.h"
#include "ui/ui.h"

namespace {

using Msg = std::string;
using ui::Length;

// Creates the one QGuiApplication a process may have, on first use, and never deletes it. Qt keeps
// referring to argc and argv, so they are static. The fonts are registered only once the
// application exists, which Qt's font database needs.
QGuiApplication& qt() {
  static int argc = 1;
  static char name[] = "ui_widgets_test";
  static char* argv[] = {name, nullptr};
  static auto* app = [] {
    auto* a = new QGuiApplication(argc, argv);
    ui::register_embedded_fonts();
    return a;
  }();
  return *app;
}

struct Screen {
  bool hovered = false;
};

// The headless runtime drawn through the real painter, as screen tests do.
TEST(Render, TheHarnessRendersThroughTheQPainterPainter) {
  qt();
  ui::runtime::Application<Screen, Msg> a;
  a.state = std::make_shared<Screen>();
  a.update = [](Screen&, Msg) { return ui::Task<Msg>::none(); };
  a.view = [](const Screen&) -> ui::Element<Msg> {
    auto card = ui::container(ui::text("Install").size(13).color(ui::Color::white()))
                    .padding({8, 16})
                    .style(ui::ContainerStyle{
                        std::nullopt, ui::Color::rgb(1, 0, 0), {ui::Color::transparent(), 0, 10}, {}, true});
    auto hover = ui::button(ui::Element<Msg>(ui::space(Length::fixed(40), Length::fixed(40))))
                     .padding(0)
                     .on_press(Msg("press"))
                     .style([](const ui::Theme&, ui::ButtonStatus s) {
                       ui::ButtonStyle b;
                       b.background =
                           s == ui::ButtonStatus::Hovered ? ui::Color::rgb(0, 0, 1) : ui::Color::rgb(0, 1, 0);
                       return b;
                     });
    return ui::column({card, hover}).spacing(10).padding(10);
  };
  ui::runtime::Harness<Screen, Msg> h(std::move(a), {200, 150}, {&ui::render::shared_text_engine(), nullptr});
  // The button begins 20 px plus the card's height down and is 40 high, so y 80 stays on it for
  // any card taller than 20 and up to 60 px, whatever the real font measures.
  h.move_to({30, 80});

  QImage image(200, 150, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The enclosing block ends this painter before the image's pixels are read.
    QPainter qp(&image);
    ui::render::RenderContext context;
    ui::render::QPainterPainter painter(qp, 1, context);
    h.draw(painter);
  }
  const ui::Rect card = h.bounds_of({0});
  EXPECT_GT(card.width, 40);  // the text was shaped by the real engine
  auto at = [&](float x, float y) { return image.pixelColor(int(x), int(y)); };
  // Three pixels in lies inside the 16 px side padding, so this hits the background and not the
  // text.
  EXPECT_EQ(at(card.x + 3, card.center().y).red(), 255);
  EXPECT_EQ(at(card.x, card.y).alpha(), 0) << "the rounded corner stays clear";
  const ui::Rect button = h.bounds_of({1});
  EXPECT_EQ(at(button.x + 20, button.y + 20).blue(), 255) << "hovered under the pointer";
}

}  // namespace

namespace {

TEST(Render, HarnessFramesComeAsRgbaPixels) {
  ui::runtime::Application<Screen, Msg> a;
  a.state = std::make_shared<Screen>();
  a.update = [](Screen&, Msg) { return ui::Task<Msg>::none(); };
  a.view = [](const Screen&) -> ui::Element<Msg> {
    return ui::container(ui::space(Length::fixed(20), Length::fixed(10)))
        .padding(5)
        .style(ui::ContainerStyle{std::nullopt, ui::Color::rgb(0, 0, 1), {}, {}, true});
  };
  ui::runtime::Harness<Screen, Msg> h(std::move(a), {40, 30});
  const auto shot = h.render(2);
  ASSERT_EQ(shot.width, 80u);
  ASSERT_EQ(shot.height, 60u);
  // At scale 2 the 30 x 20 container covers 60 x 40 pixels, so 10,10 is inside it and 70,50 is
  // outside, where the picture stays transparent.
  EXPECT_EQ(ui::runtime::pixel(shot, 10, 10), ui::Color::rgb(0, 0, 1));
  EXPECT_EQ(ui::runtime::pixel(shot, 70, 50).a, 0);
}

}  // namespace
