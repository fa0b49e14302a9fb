#pragma once
// The scene's drawing primitives and the layers built from them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tower/scene/outlines.h"
#include "tower/scene/picking.h"
#include "tower/scene/scene.h"
#include "ui/canvas/path.h"

namespace tower::scene {

inline constexpr ui::Color GREEN = ui::Color::rgb8(47, 174, 111);
inline constexpr ui::Color AMBER = ui::Color::rgb8(224, 165, 38);
inline constexpr ui::Color RED = ui::Color::rgb8(217, 83, 79);
inline constexpr ui::Color VIP_GOLD = ui::Color::rgb8(212, 165, 44);
inline constexpr ui::Color ORANGE = ui::Color::rgb8(239, 122, 45);
inline constexpr ui::Color INK = ui::Color::rgb8(38, 39, 44);
inline constexpr ui::Color WHITE = ui::Color::rgb8(255, 255, 255);
inline constexpr ui::Color HAZARD = ui::Color::rgb8(242, 194, 48);

void stroke_line(ui::canvas::Frame& f, ui::Point a, ui::Point b, ui::Color c, float width);
void label(ui::canvas::Frame& f, std::string text, ui::Point at, float size, ui::Color c, bool bold);
void circle(ui::canvas::Frame& f, ui::Point at, float r, std::optional<ui::Color> fill, std::optional<ui::Color> stroke,
            float stroke_width = 1);
void stroke_polyline(ui::canvas::Frame& f, const std::vector<ui::Point>& points, ui::Color c, float width,
                     std::optional<std::pair<std::vector<float>, float>> dash = std::nullopt);

// Width of a text in ems as the callouts and banners size their chips:
// 0.36 a space, 0.7 a digit or capital, 0.6 anything else.
float text_width_estimate(std::string_view text);

// The picking helpers' view of the scene: origin, scale and `ui` as the unit.
SceneView scene_view(const View& v);
// The relative span of a kind's sprite; none for a kind drawn as its outline.
std::optional<float> sprite_span(sim::AircraftKind k);

// Symbol size of a kind at ui 1, and the ring radius factor of its span.
float size_px(sim::AircraftKind k);
float ring_radius(const View& v, const sim::Aircraft& a, float emphasis);
float emphasis_of(const View& v, const sim::Aircraft& a);
const sim::Aircraft* selected_aircraft(const View& v);
bool airborne(const sim::Aircraft& a);

void draw_board(const View& v, ui::canvas::Frame& f);
void draw_runways(const View& v, ui::canvas::Frame& f, bool emphasise);
void draw_stacks(const View& v, ui::canvas::Frame& f, bool emphasise);
void draw_helipads(const View& v, ui::canvas::Frame& f, bool emphasise);
void draw_silhouette(const View& v, ui::canvas::Frame& f, const sim::Aircraft& a);
// Whether the kind is drawn from its sprite pictures.
bool has_sprite(sim::AircraftKind k);
void draw_sprite(const View& v, ui::canvas::Frame& f, const sim::Aircraft& a);
// Whether an unselected aircraft stands on or flies over a runway or helipad
// that the selection or a runway pick paints again above its veil; it is then
// drawn after them.
bool lifted_over_highlights(const View& v, const sim::Aircraft& a);
void draw_aircraft_marks(const View& v, ui::canvas::Frame& f, const sim::Aircraft& a);
void draw_overlay(const View& v, ui::canvas::Frame& f);
void draw_labels(const View& v, ui::canvas::Frame& f);
void draw_callout(const View& v, ui::canvas::Frame& f, ui::Point at, float r, float dx, float dy,
                  const std::string& title, const std::optional<std::string>& detail, ui::Color colour, float opacity);
void draw_banners(const View& v, ui::canvas::Frame& f);

struct TakeoffVerdict {
  enum class Tone : std::uint8_t { Clear = 0, Warn = 1, Blocked = 2 } tone = Tone::Clear;
  std::string text;
};
TakeoffVerdict takeoff_verdict(const sim::Sim& sim, std::uint32_t id);

}  // namespace tower::scene
