/*
 * Hands out blur jobs one at a time and builds the wind arrowhead's outline; the two parts share
 * nothing.
 */
#include "widgets/routines.h"

#include <algorithm>
#include <cmath>

namespace prefetch {

BlurJobSequence::BlurJobSequence(std::vector<std::filesystem::path> covers,
                                 std::vector<std::filesystem::path> backdrops,
                                 std::function<bool(const std::filesystem::path&)> backdrop_known)
    : covers_(std::move(covers)), backdrops_(std::move(backdrops)), known_(std::move(backdrop_known)) {}

// The cursors only move forward, so a finished sequence keeps returning nullopt.
std::optional<BlurJob> BlurJobSequence::next() {
  if (covers_) {
    if (cover_at_ < covers_->size()) return BlurJob{BlurKind::Cover, (*covers_)[cover_at_++]};
    covers_.reset();  // released once drawn
  }
  while (backdrop_at_ < backdrops_.size()) {
    const std::filesystem::path& path = backdrops_[backdrop_at_++];
    // Asked when the path is reached, not at construction, so a backdrop that has become known
    // meanwhile is skipped. An empty function skips none.
    if (known_ && known_(path)) continue;
    return BlurJob{BlurKind::Backdrop, path};
  }
  return std::nullopt;
}

}  // namespace prefetch

namespace tower::scene {

// Expects unit d and n. With p at the origin, d = (1, 0) and n = (0, 1), the tip is (9, 0), the
// wings (-2.5, ±4.5) and the notch (0, 0).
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
