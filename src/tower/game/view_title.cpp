// The title card on the games page: the game's name, its pitch, the best
// result and a blinking start prompt, over the live attract board.
#include <cmath>

#include "tower/game/views.h"
#include "widgets/fills.h"
#include "widgets/game_styles.h"
#include "widgets/text.h"

namespace tower {

namespace {

float seconds(Instant from, Instant to) { return std::chrono::duration<float>(to - from).count(); }

// The entry runs as an ease-out over 0.18 seconds and the exit as its mirror image. Halfway, at
// 0.09 seconds, x is 0.5 and its cube 0.125, so entering gives 0.875 and leaving gives 0.125. The
// entry time is tested first and wins if both are set; with neither set the card is at rest.
float hover_amount(const Tower& t, Instant now) {
  if (t.start_hover_since) {
    // Capping the ratio at 1 holds x at 0 once the time is up, so the result stays at 1 instead of
    // running past it.
    const float x = 1 - std::min(seconds(*t.start_hover_since, now) / 0.18f, 1.f);
    return 1 - x * x * x;
  }
  if (t.start_hover_left) {
    const float x = 1 - std::min(seconds(*t.start_hover_left, now) / 0.18f, 1.f);
    return x * x * x;
  }
  return 0;
}

std::string best_line(const Scores& scores) {
  // This return has to come before the search, which dereferences begin().
  if (scores.best.empty()) return "20 REAL AIRPORTS \u00B7 NO SCORE YET";
  auto best = scores.best.begin();
  // The strict comparison keeps the first airport in the map's order when two share the best
  // score.
  for (auto it = scores.best.begin(); it != scores.best.end(); ++it)
    if (it->second > best->second) best = it;
  return "BEST " + group_digits(best->second) + " AT " + best->first + " \u00B7 " + std::to_string(scores.butters) +
         " BUTTERS";
}

ui::AnyElement board(const Tower& t, const Palette& palette) {
  // Without a demo the board takes up no room; the card keeps its size because its own stack has a
  // fixed height.
  if (!t.demo) return ui::space(ui::Length::shrink(), ui::Length::shrink());
  const Demo& d = *t.demo;
  ui::Stack stack;
  stack.width(ui::Length::fixed(760)).height(ui::Length::fixed(300));
  // Only the right corners are rounded, by the same 14 as the card's outline, because the board
  // sits against the card's right edge.
  const ui::Radius right_round{0, 14, 14, 0};
  if (d.map.picture) {
    stack.push(
        ui::image(*d.map.picture).width(760).height(300).content_fit(ui::ContentFit::Fill).border_radius(right_round));
  } else {
    const ui::Color land =
        palette.dark ? ui::Color::rgb(0.1843f, 0.1882f, 0.1725f) : ui::Color::rgb(0.8627f, 0.8588f, 0.8157f);
    stack.push(ui::container(ui::space()).width(760).height(300).style(style::fill_right_rounded(land)));
  }
  SceneProgram program;
  // This points into the tower's own demo rather than at a copy, so the demo must stay in place
  // for as long as the canvas is drawn.
  program.sim = &d.run.sim;
  program.dark = palette.dark;
  program.clock = d.run.elapsed;
  program.ui_scale = t.ui_scale;
  program.compact = true;
  stack.push(ui::Canvas(program).width(ui::Length::fixed(760)).height(ui::Length::fixed(300)));
  // A wave of 0 is shown as 1.
  auto label = hud_card(
      ui::row({text("DEMO", courier(), 12, palette[4]),
               text(std::string(d.icao) + " \u00B7 WAVE " + std::to_string(std::max<std::uint32_t>(d.run.sim.wave, 1)),
                    courier(), 12, palette[5])})
          .spacing(8),
      palette, std::nullopt);
  stack.push(ui::container(label).width(ui::Length::fill()).align_x(ui::Horizontal::Right).padding({14, 14, 0, 0}));
  return stack;
}

}  // namespace

Element title_view(const Tower& t, const Palette& palette, Instant now) {
  const float h = hover_amount(t, now);
  // The alpha of palette[4] stands for the opacity of the whole card. Fixed colours such as the
  // cyan are multiplied by it so that they fade along with the palette.
  const float a = palette[4].a;
  float k = 1;
  if (t.demo) {
    // The blink follows the demo's clock at 0.9 cycles a second. At 0.5 seconds p is 0.45 and the
    // prompt is fully lit; at 1 second it is 0.9, past the 0.62 mark, and the prompt drops to a
    // quarter. With no demo it stays lit.
    const float p = 0.9f * t.demo->run.elapsed;
    k = p - std::trunc(p) < 0.62f ? 1.f : 0.25f;
  }
  const ui::Color cyan = ui::Color::rgb(0.25f, 0.85f, 0.95f);
  ui::ContainerStyle prompt_style;
  prompt_style.background = cyan.with_alpha((0.06f + 0.12f * h) * a);
  prompt_style.border = {cyan.with_alpha((0.35f + 0.5f * h) * a), 1, ui::Radius(8)};
  // Hovering lifts the dim phase towards full strength: with k at 0.25, an h of 0.5 gives 0.625
  // and an h of 1 gives 1, so the blink disappears under the pointer.
  auto prompt = ui::container(text("INSERT QUILLS \u25B8", widgets::courier_bold(), 17,
                                   palette[4].with_alpha(((1 - k) * h + k) * a)))
                    .padding({9, 18})
                    .style(prompt_style);
  auto left =
      ui::column(
          {text("QM Control Tower", widgets::jost(), 30, palette[4]),
           ui::text("Clear the skies over 20 real airports, wave after wave. Nothing to install: it runs right here.")
               .size(13)
               .line_height(1.5f)
               .color(palette[5])
               .width(ui::Length::fill()),
           text(best_line(t.scores), courier(), 13, palette[4]), ui::space(ui::Length::shrink(), ui::Length::fixed(8)),
           prompt})
          .spacing(8)
          .width(ui::Length::fixed(400));
  ui::ContainerStyle outline;
  const ui::Color c6 = palette[6], target = cyan.with_alpha(0.85f * a);
  // The border is mixed channel by channel, alpha included, from palette[6] at rest to the cyan at
  // full hover.
  outline.border = {ui::Color::rgba(c6.r + h * (target.r - c6.r), c6.g + h * (target.g - c6.g),
                                    c6.b + h * (target.b - c6.b), c6.a + h * (target.a - c6.a)),
                    1, ui::Radius(14)};
  // The order is the paint order: the glow goes over the board but under the words, and the
  // outline comes last so that nothing covers it.
  auto card =
      ui::stack({ui::container(board(t, palette)).width(ui::Length::fill()).align_x(ui::Horizontal::Right),
                 ui::container(ui::space()).width(ui::Length::fill()).height(300).style(style::side_glow(palette[1])),
                 ui::container(left).height(300).padding({0, 32}).center_y(),
                 ui::container(ui::space()).width(ui::Length::fill()).height(300).style(outline)})
          .width(ui::Length::fill())
          .height(ui::Length::fixed(300));
  // The whole card acts as the button; the prompt is a plain container with no message of its own.
  return ui::mouse_area(ui::container(card).width(ui::Length::fill()).style(style::neon_glow(palette[1], h, a)))
      .on_press(Message(msg::Open{}))
      .on_enter(Message(msg::StartPromptHover{true}))
      .on_exit(Message(msg::StartPromptHover{false}))
      .interaction(ui::MouseInteraction::Pointer);
}

// The word is stacked three times for a colour-fringe effect, cyan 1.5 pixels to the left and
// magenta 1.5 to the right and half a pixel down. The paddings of each layer add up to 4 across
// and 2 down, so all three have the same size and only the letters shift; keep those sums when
// changing an offset.
ui::AnyElement unlocked_view(const Palette& palette) {
  const float a = palette[4].a;
  const auto layer = [](ui::Color c, ui::Padding pad) {
    return ui::container(text("UNLOCKED", widgets::jost(ui::Weight::Bold), 11, c)).padding(pad);
  };
  auto badge = ui::stack({layer(ui::Color::rgb(0.25f, 0.85f, 0.95f).with_alpha(0.75f * a), {1, 3.5f, 1, 0.5f}),
                          layer(ui::Color::rgb(0.95f, 0.3f, 0.75f).with_alpha(0.75f * a), {1.5f, 0.5f, 0.5f, 3.5f}),
                          layer(palette[4], {1, 2, 1, 2})});
  return ui::container(badge).padding({2, 7}).style(style::radar_outline(a));
}

}  // namespace tower
