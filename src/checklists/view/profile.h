#pragma once
// The flight seen from the side: the phase groups of a checklist as nodes on
// a line that climbs from the ground to cruise and comes down again, the
// flown part in the product's accent; and the small progress ring of the
// phase view and the compact window.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "checklists/screen.h"
#include "palette/palette.h"
#include "ui/canvas/frame.h"
#include "ui/canvas/path.h"
#include "ui/widget/canvas.h"

namespace checklists::profile {

enum class PhaseKind : std::uint8_t { Ground = 0, Takeoff = 1, Cruise = 2, Descent = 3, Landed = 4 };

// The segment of the profile a flight-phase name belongs to (exact names only).
PhaseKind phase_kind(std::string_view step);

// One column of the profile: a phase group.
struct Station {
  std::vector<std::size_t> phases;
  float t = 0;    // 0 left edge, 1 right edge
  float alt = 0;  // 0 ground, 1 cruise
};

struct Stations {
  std::vector<Station> stations;
  bool has_cruise_marker = false;  // no cruise phase: a point at cruise height stands in
  float cruise_t = 0;
};
Stations stations(const std::vector<Phase>& phases);

struct ProfileNode {
  std::size_t phase = 0;
  float x = 0, y = 0;
  std::size_t station = 0;
};
// Where each phase's node stands in a canvas w by h.
std::vector<ProfileNode> layout(const std::vector<Station>& stations, float w, float h);
// Top of the climb: room above the cruise line for stacked alternatives.
float top_of(const std::vector<Station>& stations);
// The first node within 22 px of the point (canvas coordinates).
std::optional<std::size_t> hit_node(const std::vector<ProfileNode>& nodes, ui::Point p);

// The S-curve between two points, and the check mark centred on a point.
ui::canvas::Path link_path(ui::Point a, ui::Point b);
ui::canvas::Path check_path(ui::Point p);

struct ProfileState {
  std::optional<std::size_t> hovered;
};

class Profile : public ui::canvas::Program<Message, ProfileState> {
 public:
  Profile(const product::Checklist& checklist, const Flight& flight, ui::Color accent, Palette palette);

  std::optional<std::size_t> current;
  Stations columns;
  const product::Checklist* checklist;
  const Flight* flight;
  ui::Color accent;
  Palette palette;

  std::vector<ui::canvas::Geometry> draw(const ProfileState& state, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override;
  std::vector<ui::canvas::Geometry> draw_at(const ProfileState& state, ui::Size size) const;
  ui::canvas::Action<Message> update(ProfileState& state, const ui::Event& event, const ui::Rect& bounds,
                                     const ui::Cursor& cursor) override;
  ui::MouseInteraction mouse_interaction(const ProfileState& state, const ui::Rect& bounds,
                                         const ui::Cursor& cursor) const override;
};

}  // namespace checklists::profile

namespace checklists {

// A ring of `width` around the middle of its bounds, `progress` of it lit.
class ProgressRing : public ui::canvas::Program<Message> {
 public:
  ProgressRing(ui::Color arc, ui::Color track, float progress, float width)
      : arc(arc), track(track), progress(progress), width(width) {}
  ui::Color arc, track;
  float progress, width;
  std::vector<ui::canvas::Geometry> draw(const std::monostate&, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override;
};
void ring_draw(ui::canvas::Frame& frame, const ProgressRing& ring);

}  // namespace checklists
