#pragma once
// Small routines other subsystems borrow: the order in which the catalog's
// pictures are blurred ahead of use, the tower game's runway-time estimate
// (`tower::sim::runway_time`, kept with the simulation it reads) and the
// wind indicator's arrowhead.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "tower/sim/runway_time.h"
#include "ui/canvas/path.h"

namespace prefetch {

enum class BlurKind : std::uint8_t { Cover, Backdrop };
struct BlurJob {
  BlurKind kind;
  std::filesystem::path path;
  std::uint32_t factor() const { return kind == BlurKind::Cover ? 3 : 8; }
  static constexpr unsigned radius = 6;
};

// Every cover first, then every backdrop that is not blurred yet, each group
// in the order given; lists are not deduplicated.
class BlurJobSequence {
 public:
  BlurJobSequence(std::vector<std::filesystem::path> covers, std::vector<std::filesystem::path> backdrops,
                  std::function<bool(const std::filesystem::path&)> backdrop_known);
  std::optional<BlurJob> next();

 private:
  std::optional<std::vector<std::filesystem::path>> covers_;
  std::vector<std::filesystem::path> backdrops_;
  std::function<bool(const std::filesystem::path&)> known_;
  std::size_t cover_at_ = 0, backdrop_at_ = 0;
};

}  // namespace prefetch

namespace tower::scene {

// The wind indicator's arrowhead at P along d, with wings along n: tip 9
// ahead, base 2.5 back, wings 4.5 to each side, notch at P.
ui::canvas::Path wind_arrow_path(ui::Point p, float dx, float dy, float nx, float ny);

}  // namespace tower::scene
