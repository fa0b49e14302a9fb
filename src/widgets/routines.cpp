#include "widgets/routines.h"

#include <algorithm>
#include <cmath>

namespace prefetch {

BlurJobSequence::BlurJobSequence(std::vector<std::filesystem::path> covers,
                                 std::vector<std::filesystem::path> backdrops,
                                 std::function<bool(const std::filesystem::path&)> backdrop_known)
    : covers_(std::move(covers)), backdrops_(std::move(backdrops)), known_(std::move(backdrop_known)) {}

std::optional<BlurJob> BlurJobSequence::next() {
  if (covers_) {
    if (cover_at_ < covers_->size()) return BlurJob{BlurKind::Cover, (*covers_)[cover_at_++]};
    covers_.reset();  // released once drawn
  }
  while (backdrop_at_ < backdrops_.size()) {
    const std::filesystem::path& path = backdrops_[backdrop_at_++];
    if (known_ && known_(path)) continue;
    return BlurJob{BlurKind::Backdrop, path};
  }
  return std::nullopt;
}

}  // namespace prefetch

namespace tower::sim {

namespace {

// The take-off roll: 2 s to line up, then from 40 m the speed grows with the
// square root of the distance until lift-off, then rises to full speed over
// 500 m; integrated by the midpoint rule over 200 slices.
float takeoff_seconds(float speed, const TakeoffRoll& roll) {
  const float o = 0.85f * speed;
  const float g = std::max(roll.rolled, 40.f);
  const float h = std::max(roll.zone_end - g, 0.f) / 200;
  float sum = 0;
  for (int i = 0; i < 200; ++i) {
    const float m = (float(i) + 0.5f) * h + g;
    const float v = roll.lift_off > m
                        ? std::max(o * std::sqrt(std::max(m - 40, 0.f) / std::max(roll.lift_off - 40, 1.f)), 12.f)
                        : o + std::min((m - roll.lift_off) / 500, 1.f) * (speed - o);
    sum += h / v;
  }
  return std::max(2 - roll.since_clearance, 0.f) + sum;
}

}  // namespace

std::optional<RunwayTime> runway_time(float approach, float speed, const RunwayUse& aircraft) {
  if (auto f = std::get_if<FlyingToRunway>(&aircraft)) {
    const float length = f->cumulative.empty() ? 0.f : f->cumulative.back();
    return RunwayTime{(length - f->flown) / approach, f->half};
  }
  if (auto l = std::get_if<LandingRoll>(&aircraft)) return RunwayTime{0, l->half};
  if (auto t = std::get_if<TakeoffRoll>(&aircraft)) return RunwayTime{takeoff_seconds(speed, *t), t->half};
  return std::nullopt;
}

}  // namespace tower::sim

namespace tower::scene {

ui::canvas::Path wind_arrow_path(ui::Point p, float dx, float dy, float nx, float ny) {
  const ui::Point tip{p.x + 9 * dx, p.y + 9 * dy};
  const ui::Point base{p.x - 2.5f * dx, p.y - 2.5f * dy};
  return ui::canvas::Path()
      .move_to(tip)
      .line_to({base.x + 4.5f * nx, base.y + 4.5f * ny})
      .line_to(p)
      .line_to({base.x - 4.5f * nx, base.y - 4.5f * ny})
      .close();
}

}  // namespace tower::scene
