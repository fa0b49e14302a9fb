// The scene canvas and the small builders the tower screens share.
#include <cmath>

#include "tower/game/views.h"
#include "widgets/button_styles.h"
#include "widgets/container_styles.h"
#include "widgets/game_styles.h"
#include "widgets/layout_helpers.h"
#include "widgets/modal.h"
#include "widgets/text.h"

namespace tower {

// Draws the scene, turns mouse input on it into messages, and supplies the text, cards, buttons
// and panel the screens are put together from. view_for gathers the Sim and the display settings
// into one scene::View, and both draw and the hit test in update go through it, so what is clicked
// matches what is painted. It dereferences sim, so its callers check the pointer first. update
// changes only its own State; selection and hover come in as fields, set by whoever builds the
// program.
scene::View SceneProgram::view_for(const ui::Rect& bounds) const {
  scene::View v = scene::make_view(*sim, bounds.width, bounds.height, compact);
  v.selected = selected;
  v.hover = hover;
  v.palette = &scene::ScenePalette::of(dark);
  v.clock = clock;
  v.ui_scale = ui_scale;
  return v;
}

std::vector<ui::canvas::Geometry> SceneProgram::draw(const State&, const ui::Theme&, const ui::Rect& bounds,
                                                     const ui::Cursor&) const {
  ui::canvas::Frame frame(bounds.size());
  // Without a Sim the frame stays empty, but it is still returned as a geometry.
  if (sim) scene::draw_all(view_for(bounds), frame);
  std::vector<ui::canvas::Geometry> out;
  out.push_back(std::move(frame).into_geometry());
  return out;
}

ui::canvas::Action<Message> SceneProgram::update(State& state, const ui::Event& event, const ui::Rect& bounds,
                                                 const ui::Cursor& cursor) {
  // A compact scene is there to be looked at: it takes no input here and asks for no pointer shape
  // in mouse_interaction.
  if (compact || !sim) return ui::canvas::Action<Message>::ignore();
  const auto* m = std::get_if<ui::mouse::Event>(&event);
  if (!m) return ui::canvas::Action<Message>::ignore();
  const auto local_hit = [&]() -> Hit {
    // Has to come before position is read. A cursor outside the canvas counts as being on nothing.
    if (!cursor.is_over(bounds)) return Hit::nothing();
    // Hit testing works in the canvas's own coordinates: with the canvas at x 100, a cursor at 300
    // becomes 200.
    const ui::Point p{cursor.position->x - bounds.x, cursor.position->y - bounds.y};
    return scene::hit_test(view_for(bounds), p);
  };
  if (std::holds_alternative<ui::mouse::CursorMoved>(*m) || std::holds_alternative<ui::mouse::CursorLeft>(*m)) {
    const Hit hit = std::holds_alternative<ui::mouse::CursorLeft>(*m) ? Hit::nothing() : local_hit();
    // State holds the last hit reported, so moving about on the same target publishes nothing.
    // Without this test each movement of the mouse would send a message.
    if (state == hit) return ui::canvas::Action<Message>::ignore();
    state = hit;
    return ui::canvas::Action<Message>::publish(Message(msg::SceneHover{hit}));
  }
  if (const auto* press = std::get_if<ui::mouse::ButtonPressed>(m)) {
    // A right click reports nothing as its target wherever it lands, and so deselects even on top
    // of an aircraft.
    if (press->button == ui::MouseButton::Right)
      return ui::canvas::Action<Message>::publish(Message(msg::SceneClick{Hit::nothing()})).and_capture();
    // A press that reaches the canvas from outside it deselects like one on empty ground.
    if (press->button == ui::MouseButton::Left)
      return ui::canvas::Action<Message>::publish(Message(msg::SceneClick{local_hit()})).and_capture();
  }
  return ui::canvas::Action<Message>::ignore();
}

ui::MouseInteraction SceneProgram::mouse_interaction(const State&, const ui::Rect& bounds,
                                                     const ui::Cursor& cursor) const {
  if (compact || !cursor.is_over(bounds)) return ui::MouseInteraction::None;
  // Goes by the hover field, not by State, so the pointer agrees with the hover the scene is drawn
  // with.
  return hover.kind == Hit::Kind::Nothing ? ui::MouseInteraction::Idle : ui::MouseInteraction::Pointer;
}

ui::Font courier(ui::Weight weight) { return ui::Font{"Courier New", weight, ui::FontStyle::Normal}; }

ui::AnyElement text(std::string s, const ui::Font& font, float size, ui::Color c) {
  return widgets::kit_text(std::move(s), font, size, c);
}

ui::AnyElement hud_card(ui::AnyElement content, const Palette& palette, std::optional<ui::Color> highlight) {
  return ui::container(std::move(content)).padding({8, 15}).style(style::game_choice(palette, highlight));
}

ui::AnyElement scrim(bool dark) {
  ui::ContainerStyle st;
  st.background = ui::Color::black().with_alpha(dark ? 0.45f : 0.28f);
  return ui::mouse_area(ui::container(ui::space()).width(ui::Length::fill()).height(ui::Length::fill()).style(st));
}

ui::AnyElement shake(ui::AnyElement element, std::optional<float> elapsed) {
  float b = 0;
  // A sine whose swing of up to 4 shrinks to nothing in half a second. At 0.1 seconds it is 0.8 *
  // sin(4.8) * 4, about -3.2, so the padding is 7.2 on the right and 0.8 on the left. The two
  // sides add up to 8 at any moment, so the neighbours do not move, and neither side can go below
  // zero. Without an elapsed time both are 4.
  if (elapsed) b = std::max(1 - 2 * *elapsed, 0.f) * std::sin(48 * *elapsed) * 4;
  return ui::container(std::move(element)).padding({0, 4 - b, 0, 4 + b});
}

Element primary_button(std::string label, const Palette& palette, Message message) {
  return ui::button(ui::text(std::move(label)).font(widgets::jost()).size(13).line_height(1.3f).color(palette[1]))
      .padding({10, 18})
      .style(style::inverse_button(palette[4]))
      .on_press(std::move(message));
}

Element secondary_button(std::string label, const Palette& palette, Message message) {
  return ui::button(ui::text(std::move(label)).font(widgets::jost()).size(12).line_height(1.3f).color(palette[4]))
      .padding({8, 16})
      .style(style::outline_button(palette[6], palette[7]))
      .on_press(std::move(message));
}

ui::AnyElement panel(ui::AnyElement content, const Palette& palette,
                     const std::shared_ptr<const blur::WindowSnapshot>& backdrop) {
  // The sheet is given 0.5 when there is a snapshot behind it and 1 when there is none, so a null
  // backdrop is a normal case here.
  auto card = ui::container(widgets::scroll(ui::container(std::move(content)).padding({26, 30}), palette))
                  .style(style::glass_sheet(palette, backdrop ? 0.5f : 1.f));
  // The game's panels carry no running light, and no shadow under them.
  return widgets::modal_layers(std::move(card), backdrop, 14, widgets::VeilAnchor::center(), palette.dark, 1.f,
                               {palette[1], 0.5f});
}

std::string group_digits(std::uint32_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A space goes in wherever a multiple of three digits is still to come: 1234567 becomes 1 234
    // 567. The test for i > 0 keeps 123 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

}  // namespace tower
