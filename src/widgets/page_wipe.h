#pragma once
// The page change's slanted wipe: `PageWipe` keeps the old page's picture on
// the side the front has not yet passed, `WipeBars` draws the comb of
// slanted bars centred on the front. Each program keeps its own copy of the
// record: the view that builds it is gone by the time the canvas draws.
#include <chrono>
#include <utility>
#include <vector>

#include "ui/canvas/frame.h"
#include "ui/canvas/geometry.h"
#include "ui/canvas/path.h"
#include "ui/core/image.h"
#include "ui/widget/canvas.h"

namespace widgets {

// The router's record of a running page change.
struct PageTransition {
  std::chrono::steady_clock::time_point start;
  ui::ImageHandle picture;  // the page being left
  ui::Rect picture_rect;    // where that picture lies, in canvas coordinates
  ui::Color colour;         // of the bars
  bool reverse = false;     // the front travels left to right
};

inline constexpr float wipe_seconds = 0.9f;
inline constexpr float wipe_half_band = 318;

// The front's x at the top edge for a canvas w × h at `now`.
float wipe_front(const PageTransition& transition, std::chrono::steady_clock::time_point now, float w, float h);
// A parallelogram whose bottom edge lies `slant` right of its top edge.
ui::canvas::Path wipe_bar_path(float x, float width, float slant, float height);

void draw_page_wipe(ui::canvas::Frame& frame, const PageTransition& transition,
                    std::chrono::steady_clock::time_point now);
void draw_wipe_bars(ui::canvas::Frame& frame, const PageTransition& transition,
                    std::chrono::steady_clock::time_point now);

template <class M>
struct PageWipe : ui::canvas::Program<M> {
  PageTransition transition;
  std::chrono::steady_clock::time_point now;
  PageWipe(PageTransition t, std::chrono::steady_clock::time_point at) : transition(std::move(t)), now(at) {}
  std::vector<ui::canvas::Geometry> draw(const std::monostate&, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override {
    ui::canvas::Frame frame(bounds.size());
    draw_page_wipe(frame, transition, now);
    std::vector<ui::canvas::Geometry> out;
    out.push_back(std::move(frame).into_geometry());
    return out;
  }
};

template <class M>
struct WipeBars : ui::canvas::Program<M> {
  PageTransition transition;
  std::chrono::steady_clock::time_point now;
  WipeBars(PageTransition t, std::chrono::steady_clock::time_point at) : transition(std::move(t)), now(at) {}
  std::vector<ui::canvas::Geometry> draw(const std::monostate&, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override {
    ui::canvas::Frame frame(bounds.size());
    draw_wipe_bars(frame, transition, now);
    std::vector<ui::canvas::Geometry> out;
    out.push_back(std::move(frame).into_geometry());
    return out;
  }
};

}  // namespace widgets
