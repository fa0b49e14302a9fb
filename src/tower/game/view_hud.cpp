// The heads-up display along the top of a run: where, how well, the wind,
// the pause button and the airport event chip; and the upgrade cards.
#include <cmath>
#include <cstdio>

#include "tower/game/views.h"
#include "tower/scene/draw_kit.h"
#include "tower/scene/hud.h"
#include "widgets/fills.h"
#include "widgets/layout_helpers.h"
#include "widgets/routines.h"
#include "widgets/screen_buttons.h"
#include "widgets/text.h"

namespace tower {

namespace {

// Builds the status cards that lie over a run, the cards of the upgrade offer, and the label and
// figure cells of the end card. hud keeps nothing between calls: each flash or countdown is worked
// out anew from a time stamp. Two clocks are in play, and a stamp has to be compared with the one
// it was taken from: notices, events and coming wind shifts are set against s.clock, while the
// pulse and wind_shift_at go by t.clock. Presses leave as messages, and neither the Sim nor the
// Tower is changed.
constexpr ui::Color ALERT = ui::Color::rgb8(217, 83, 79);
constexpr ui::Color AMBER = ui::Color::rgb8(224, 165, 38);

// The inverted test catches NaN along with zero and negatives, as NaN is not greater than
// anything. At the other end the value sticks at 4294967295, because converting a larger double
// would be undefined.
std::uint32_t saturate(double v) {
  if (!(v > 0)) return 0;
  return static_cast<std::uint32_t>(std::min(v, 4294967295.0));
}

// Adds the effect of a running event to the base wind for display; the Sim's own values stay as
// they are. Kinds 0 to 5 touch the wind, from start up to but not including end.
std::string wind_speed_text(const sim::Sim& s) {
  float sp = s.wind_speed, g = s.wind_gust;
  const float t = s.clock;
  if (s.event && s.event->kind < 6 && s.event->start <= t && t < s.event->end) {
    const auto& e = *s.event;
    switch (e.kind) {
      case 0:
        // The gust is an amount on top of the speed, and max can only raise it: a base of 8
        // without gusts becomes 18 with a gust of 10 and reads 18-28 kt.
        sp += 10, g = std::max(g, 10.f);
        break;
      case 1:
        sp += 4, g = std::max(g, 6.f);
        break;
      case 2:
        // A floor for the speed, not a sum: 12 becomes 18, but 20 stays 20.
        sp = std::max(sp, 18.f), g = std::max(g, 6.f);
        break;
      case 3:
        // Builds up evenly over the event: halfway through, 14 * 0.5 = 7 is added. The divisor
        // cannot be zero, since start <= t < end has already been checked.
        sp += 14 * std::clamp((t - e.start) / (e.end - e.start), 0.f, 1.f), g = std::max(g, 8.f);
        break;
      case 4:
        // A sum with a floor under it: 10 gives 22, while 20 gives 26.
        sp = std::max(sp + 6, 22.f), g = std::max(g, 8.f);
        break;
      case 5:
        // Unlike the other kinds, this one leaves the gust as it was.
        sp = std::max(sp, 12.f);
        break;
    }
  }
  const auto r = [](float x) { return std::to_string(static_cast<int>(std::lround(x))); };
  return g > 0 ? r(sp) + "-" + r(sp + g) + " kt" : r(sp) + " kt";
}

}  // namespace

std::vector<ui::canvas::Geometry> WindDial::draw(const State&, const ui::Theme&, const ui::Rect& bounds,
                                                 const ui::Cursor&) const {
  ui::canvas::Frame f(bounds.size());
  const ui::Point c{bounds.width / 2, bounds.height / 2};
  // The radius of 11 fits the 24 by 24 canvas that hud gives the dial, leaving room for the line
  // itself.
  scene::circle(f, c, 11, std::nullopt, colour.with_alpha(0.25f), 1);
  // The wind is given by where it comes from, so half a turn is added to make the arrow show where
  // it blows. The factor turns degrees into radians.
  const float th = (direction + 180) * 0.017453292f;
  // The first pair is the unit vector of that heading on a screen whose y grows downwards, the
  // second is the same vector turned by a quarter. A wind from 270 gives a heading of 450, that is
  // 90, and so (1, 0): a west wind points right.
  f.fill(scene::wind_arrow_path(c, std::sin(th), -std::cos(th), std::cos(th), std::sin(th)), colour);
  std::vector<ui::canvas::Geometry> out;
  out.push_back(std::move(f).into_geometry());
  return out;
}

// Rounded, not wrapped: a wind from 359.5° reads 360, as a compass does,
// rather than jumping to 000.
std::string wind_direction_text(float degrees) {
  // fmod keeps the sign of its input, so -10 stays -10 and needs the 360 added below to read 350.
  float d = std::fmod(degrees, 360.f);
  if (d < 0) d += 360;
  // NaN, which fmod also yields for an infinite input, fails this test and becomes 0. The rounded
  // figure therefore lies from 0 to 360 and takes three digits of the buffer.
  if (!(d >= 0)) d = 0;
  char out[8];
  std::snprintf(out, sizeof out, "%03ld", std::lround(d));
  return out;
}

Element hud(const Tower& t, const sim::Sim& s, const Palette& palette, float width) {
  const ui::Color ink = palette[4], muted = palette[5];
  const float now = s.clock;
  std::optional<float> combo_flash, strike_flash;
  // The flash lasts 1.8 seconds from the loss. A stamp later than now is refused too, so no
  // negative age reaches shake or the fade. The strike notice follows the same rule.
  if (s.combo_lost && now - s.combo_lost->at >= 0 && now - s.combo_lost->at < 1.8f)
    combo_flash = now - s.combo_lost->at;
  if (s.strike_notice && now - s.strike_notice->at >= 0 && now - s.strike_notice->at < 1.8f)
    strike_flash = now - s.strike_notice->at;
  // Swings between 0.10 and 1.00 roughly once a second, so a pulsing edge never vanishes
  // altogether.
  const float pulse = 0.55f + 0.45f * std::sin(6 * t.clock);
  const auto figure = [&](std::string x, ui::Color c) { return text(std::move(x), courier(), 19, c); };
  const auto small = [&](std::string x, ui::Color c) { return widgets::plain_text(std::move(x), 12, c); };
  const auto lbl = [&](std::string x) { return widgets::plain_text(std::move(x), 10, muted); };

  // Where.
  auto crumbs =
      widgets::breadcrumb<Message>({{"Games", Message(msg::AskLeave{false})}, {"Tower", std::nullopt}}, palette, 10);
  auto where =
      ui::row({crumbs, small("\u203A", muted), lbl(s.data().icao)}).spacing(10).align_items(ui::Alignment::Center);
  if (t.game_plus) {
    where.push(ui::container(text("NG+", widgets::courier_bold(), 11, ui::Color::white()))
                   .padding({1, 6})
                   .style(style::solid(style::Solid::HudGold)));
  }
  where.push(ui::row({figure("WAVE " + std::to_string(std::max<std::uint32_t>(s.wave, 1)), ink),
                      figure(s.endless ? "/\u221E" : "/8", muted)}));
  where.push(hud_wave_pips(s.queue_status, muted, ink, ui::row().spacing(3).align_items(ui::Alignment::Center)));
  auto card1 = hud_card(where, palette, std::nullopt);

  // How well.
  const std::uint32_t mult = std::min<std::uint32_t>(s.combo / 3, 4) + 1;
  auto score = ui::row({lbl("Score"), figure(group_digits(saturate(std::round(static_cast<double>(s.score)))), ink),
                        ui::space(ui::Length::fixed(4), ui::Length::shrink()), lbl("Combo"),
                        figure("\u00D7" + std::to_string(mult), ink)})
                   .spacing(10)
                   .align_items(ui::Alignment::Center);
  if (combo_flash) {
    const std::uint32_t k = s.combo_lost->multiplier;
    score.push(text(k > 1 ? "COMBO LOST \u00D7" + std::to_string(k) : "COMBO LOST", widgets::jost(), 11, ALERT));
  } else {
    // The pips show the way to the next multiplier: a combo of 7 fills one of three. From 12 on
    // there is no next one and the row stays full, where 12 % 3 would have emptied it.
    const std::uint32_t filled = s.combo < 12 ? s.combo % 3 : 3;
    score.push(hud_pip_row(0, 3, filled, ink, muted, ui::row().spacing(3)));
  }
  // The edge fades in a straight line, down to half at 0.9 seconds, while the shaking is over
  // after 0.5. Both work from the same age, so they start together.
  auto card2 =
      shake(hud_card(score, palette,
                     combo_flash ? std::optional(ALERT.with_alpha(std::clamp(1 - *combo_flash / 1.8f, 0.f, 1.f)))
                                 : std::nullopt),
            combo_flash);
  auto left = ui::row({card1, card2}).spacing(10).align_items(ui::Alignment::Center);

  // Strikes, wind, pause.
  auto bars = hud_strike_pips(0, s.strike_limit(), s.strikes, strike_flash.has_value(), palette.dark, ink,
                              ui::row().spacing(3).align_items(ui::Alignment::End));
  auto strikes =
      shake(hud_card(ui::row({lbl("Strikes"), bars}).spacing(10).align_items(ui::Alignment::Center), palette,
                     strike_flash ? std::optional(ALERT.with_alpha(std::clamp(1 - *strike_flash / 1.8f, 0.f, 1.f)))
                                  : std::nullopt),
            strike_flash);
  // Only the direction is taken from here; the speeds are worked out in wind_speed_text from the
  // base values and the event.
  const sim::Wind w = s.wind();
  const std::string dir = wind_direction_text(w.dir);
  std::optional<ui::Color> wind_accent;
  // A coming shift outranks one just made. Its warning starts 5 seconds ahead and holds for as
  // long as wind_shift is set, even past its time. The pulse in ink marks the 3 seconds after
  // wind_shift_at.
  if (s.wind_shift && s.wind_shift->at - now <= 5)
    wind_accent = AMBER.with_alpha(pulse);
  else if (t.clock - t.wind_shift_at < 3)
    wind_accent = ink.with_alpha(pulse);
  WindDial dial_program;
  dial_program.colour = palette.dark ? ui::Color::rgb8(0xF0, 0xED, 0xE5) : ui::Color::rgb8(0x25, 0x25, 0x25);
  dial_program.direction = w.dir;
  ui::AnyElement dial = ui::Canvas(dial_program).width(ui::Length::fixed(24)).height(ui::Length::fixed(24));
  auto wind = hud_card(ui::row({dial, figure(dir + "\u00B0", ink), small(wind_speed_text(s), muted)})
                           .spacing(8)
                           .align_items(ui::Alignment::Center),
                       palette, wind_accent);
  auto pause_button =
      ui::button(small("\u275A\u275A", ink)).padding({9, 13}).style(style::title_screen_button(palette));
  pause_button.on_press(Message(msg::Escape{}));
  ui::AnyElement pause = pause_button;
  auto right = ui::row({strikes, wind, pause}).spacing(10).align_items(ui::Alignment::Center);

  // The airport event.
  ui::AnyElement chip = ui::space(ui::Length::shrink(), ui::Length::shrink());
  // The chip shows from 5 seconds before the start until the end. Kinds above 15 are turned away
  // before EVENTS is indexed with them.
  if (s.event && s.event->kind <= 15 && now < s.event->end && now >= s.event->start - 5) {
    const bool before = now < s.event->start;
    // Rounded up, so the count does not reach 0 while time is left: 0.2 seconds before the start
    // still reads IN 1. The figure then counts down to the end of the event.
    const std::string count = before ? "IN " + std::to_string(saturate(std::ceil(s.event->start - now)))
                                     : std::to_string(saturate(std::ceil(s.event->end - now))) + " S";
    chip = hud_card(ui::row({text(std::string(sim::EVENTS[s.event->kind].name), widgets::jost(), 13, ink),
                             text(count, courier(), 15, muted)})
                        .spacing(8)
                        .align_items(ui::Alignment::Center),
                    palette, before ? AMBER.with_alpha(pulse) : AMBER);
  }
  auto column = ui::column().spacing(8);
  // In a narrower window the two groups no longer share a row: the right one moves to a second row
  // and keeps to the right edge.
  if (width >= 1180) {
    column.push(ui::row({left, ui::horizontal_space(), right}).align_items(ui::Alignment::Center));
  } else {
    column.push(ui::row({left, ui::horizontal_space()}));
    column.push(ui::container(right).width(ui::Length::fill()).align_x(ui::Horizontal::Right));
  }
  column.push(ui::container(chip).width(ui::Length::fill()).align_x(ui::Horizontal::Right));
  return ui::container(column).width(ui::Length::fill()).padding({12, 14});
}

// slot runs from 0 to 2, and the last one is face down. Its kind is read here, but neither badge,
// body nor style may depend on it, or the card would give away what it hides.
Element upgrade_card(const sim::Sim& s, std::size_t slot, ui::Color ink, ui::Color muted, const Palette& palette) {
  const std::uint8_t kind = s.cards.kinds[slot];
  const bool rare_kind = kind == 4 || kind == 5;
  // Holds for slot 2 whatever its kind, so the frame of the hidden card tells the player nothing.
  const bool rare = slot == 2 || rare_kind;
  ui::AnyElement badge = slot == 2   ? text("FACE DOWN", widgets::jost(), 10, AMBER)
                         : rare_kind ? text("RARE", widgets::jost(), 10, AMBER)
                                     : text("COMMON", widgets::jost(), 10, muted);
  // Counted from 1 to match the keys named in the hint, whereas ChooseUpgrade carries the slot
  // counted from 0.
  auto header = ui::row({badge, ui::horizontal_space(), text(std::to_string(slot + 1), courier(), 13, muted)});
  ui::AnyElement body;
  if (slot == 2) {
    body =
        ui::column({text("?", widgets::jost(), 46, ink), widgets::plain_text("Often rare. Sometimes not.", 12, muted)})
            .spacing(4);
  } else {
    const auto& info = sim::UPGRADES[std::min<std::size_t>(kind, 5)];
    auto col =
        ui::column({text(std::string(info.title), widgets::jost(), 19, ink),
                    ui::text(std::string(info.text)).size(12).line_height(1.3f).color(muted).width(ui::Length::fill())})
            .spacing(6);
    // Forewarns of the second step, for which view shows the runway banner while the upgrade is
    // pending. The face-down card has no such line, as it would narrow down the kind.
    if (sim::is_runway_upgrade(kind))
      col.push(widgets::plain_text("Then pick the runway", 10, muted.scale_alpha(0.8f)));
    body = col;
  }
  return ui::button(ui::column({header, ui::space(ui::Length::shrink(), ui::Length::fixed(10)), body}))
      .width(ui::Length::fixed(200))
      .height(ui::Length::fixed(176))
      .padding({14, 16})
      .style(style::upgrade_card(ink, palette, rare))
      .on_press(Message(msg::ChooseUpgrade{slot}));
}

ui::AnyElement stat_cell(std::string label, std::string value, ui::Color label_colour, ui::Color value_colour) {
  return ui::column({widgets::plain_text(std::move(label), 10, label_colour),
                     text(std::move(value), courier(), 22, value_colour)})
      .spacing(2)
      .align_x(ui::Horizontal::Center);
}

}  // namespace tower
