#pragma once
// The tower game's screens: the in-game view with its heads-up display and
// overlays, the title card with its attract board, and the airport menu.
#include <optional>
#include <string>

#include "palette/palette.h"
#include "tower/game/tower.h"
#include "tower/scene/scene.h"
#include "ui/ui.h"

namespace tower {

using Element = ui::Element<Message>;

// The scene canvas: draws the run and, unless `compact`, turns the pointer
// into hover and click messages.
struct SceneProgram : ui::canvas::Program<Message, std::optional<Hit>> {
  const sim::Sim* sim = nullptr;
  std::optional<std::uint32_t> selected;
  Hit hover;
  bool dark = false;
  float clock = 0;
  float ui_scale = 1;
  bool compact = false;

  scene::View view_for(const ui::Rect& bounds) const;
  std::vector<ui::canvas::Geometry> draw(const State& state, const ui::Theme& theme, const ui::Rect& bounds,
                                         const ui::Cursor& cursor) const override;
  ui::canvas::Action<Message> update(State& state, const ui::Event& event, const ui::Rect& bounds,
                                     const ui::Cursor& cursor) override;
  ui::MouseInteraction mouse_interaction(const State& state, const ui::Rect& bounds,
                                         const ui::Cursor& cursor) const override;
};

// The wind dial of the heads-up display: a faint ring and an arrow pointing
// downwind, in the display's text colour.
struct WindDial : ui::canvas::Program<Message> {
  ui::Color colour;
  float direction = 0;  // where the wind comes from, degrees
  std::vector<ui::canvas::Geometry> draw(const State& state, const ui::Theme& theme, const ui::Rect& bounds,
                                         const ui::Cursor& cursor) const override;
};

// ---- View kit ----
ui::AnyElement hud_card(ui::AnyElement content, const Palette& palette, std::optional<ui::Color> highlight);
ui::AnyElement scrim(bool dark);
ui::AnyElement shake(ui::AnyElement element, std::optional<float> elapsed);
Element primary_button(std::string label, const Palette& palette, Message message);
Element secondary_button(std::string label, const Palette& palette, Message message);
// The pause panel: scrolled, and over the frosted game picture when there is one.
ui::AnyElement panel(ui::AnyElement content, const Palette& palette,
                     const std::shared_ptr<const blur::WindowSnapshot>& backdrop);
std::string group_digits(std::uint32_t n);
ui::Font courier(ui::Weight weight = ui::Weight::Regular);
ui::AnyElement text(std::string s, const ui::Font& font, float size, ui::Color c);

// ---- Screens ----
// The heads-up display's wind direction, three digits: 045, 360.
std::string wind_direction_text(float degrees);
Element hud(const Tower& t, const sim::Sim& s, const Palette& palette, float width);
Element upgrade_card(const sim::Sim& s, std::size_t slot, ui::Color ink, ui::Color muted, const Palette& palette);
ui::AnyElement stat_cell(std::string label, std::string value, ui::Color label_colour, ui::Color value_colour);
Element view(const Tower& t, const Palette& palette, float width);
Element title_view(const Tower& t, const Palette& palette, Instant now);
// The badge of the games page header.
ui::AnyElement unlocked_view(const Palette& palette);
Element menu_view(const Tower& t, const Palette& palette, float width, Instant now);

}  // namespace tower
