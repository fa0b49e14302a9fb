#pragma once
// Small routines other subsystems borrow: the order in which the catalog's
// pictures are blurred ahead of use, the tower game's runway-time estimate
// and the wind indicator's arrowhead.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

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

namespace tower::sim {

// What the estimate reads of an aircraft, by its state.
struct FlyingToRunway {
  std::vector<float> cumulative;  // metres from the path's start to each point
  float flown = 0;                // metres along the path
  unsigned half = 0;              // the runway half at the path's end
};
struct LandingRoll {
  unsigned half = 0;
};
struct TakeoffRoll {
  unsigned half = 0;
  float since_clearance = 0;  // seconds
  float rolled = 0;           // metres along the runway
  float lift_off = 0;         // metres
  float zone_end = 0;         // metres
};
struct OtherState {};
using RunwayUse = std::variant<OtherState, FlyingToRunway, LandingRoll, TakeoffRoll>;

struct RunwayTime {
  float seconds = 0;
  unsigned half = 0;
};

// Seconds until the aircraft uses its runway half; `approach` is 0.85 of the
// simulation's speed `speed`. Nothing for states that use no runway.
std::optional<RunwayTime> runway_time(float approach, float speed, const RunwayUse& aircraft);

}  // namespace tower::sim

namespace tower::scene {

// The wind indicator's arrowhead at P along d, with wings along n: tip 9
// ahead, base 2.5 back, wings 4.5 to each side, notch at P.
ui::canvas::Path wind_arrow_path(ui::Point p, float dx, float dy, float nx, float ny);

}  // namespace tower::scene
