#pragma once
// The About page's seasonal animations. Both are pure functions of the time
// since the page opened: every flake, rocket and spark is recomputed from its
// index with a stateless hash, so a given t always draws the same picture.
#include <cstdint>
#include <vector>

#include "ui/canvas/frame.h"
#include "ui/canvas/geometry.h"
#include "ui/widget/canvas.h"

namespace widgets {

// A value in [0, 1), a multiple of 0.0001.
float hash_unit(std::uint32_t seed, std::uint32_t salt);
inline std::uint32_t index_seed(std::uint32_t i) { return i * 0x9E3779B1u; }

// Three crossing segments through (x, y): a six-armed star.
ui::canvas::Path snowflake_path(float angle, float size, float x, float y);
// One segment per particle of rocket `rocket`'s burst at `centre`, E seconds
// after it: the last 0.16 s of each particle's flight.
ui::canvas::Path burst_streaks_path(std::uint32_t n, std::uint32_t rocket, float speed, ui::Point centre, float E);

struct Seasonal {
  float t = 0;      // seconds since the page opened
  float alpha = 1;  // the page's fade
  bool dark = false;
};

void draw_snowfall(ui::canvas::Frame& frame, const Seasonal& s);
void draw_fireworks(ui::canvas::Frame& frame, const Seasonal& s);
// The first and last rocket drawn at t (older ones have burnt out).
std::pair<std::uint32_t, std::uint32_t> live_rockets(float t);

template <class M, void (*Draw)(ui::canvas::Frame&, const Seasonal&)>
struct SeasonalProgram : ui::canvas::Program<M> {
  Seasonal values;
  explicit SeasonalProgram(Seasonal s) : values(s) {}
  std::vector<ui::canvas::Geometry> draw(const std::monostate&, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override {
    ui::canvas::Frame frame(bounds.size());
    Draw(frame, values);
    std::vector<ui::canvas::Geometry> out;
    out.push_back(std::move(frame).into_geometry());
    return out;
  }
};

template <class M>
using Snowfall = SeasonalProgram<M, draw_snowfall>;
template <class M>
using Fireworks = SeasonalProgram<M, draw_fireworks>;

}  // namespace widgets
