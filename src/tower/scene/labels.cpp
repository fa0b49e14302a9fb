// The labels layer: the selected aircraft's ring, the strike flash, callouts,
// order hints and the banners.
#include <algorithm>
#include <cmath>

#include "tower/scene/draw_kit.h"

namespace tower::scene {

namespace {

float clamp01(float x) { return std::clamp(x, 0.f, 1.f); }

// Upper-case letters beyond ASCII: Latin-1 (but not ×), Latin Extended-A,
// Greek and Cyrillic capitals.
bool wide_capital(char32_t c) {
  if (c >= 0xC0 && c <= 0xDE) return c != 0xD7;
  // In these ranges capitals have even code points and their small letters the next odd one: 0x100
  // is a capital, 0x101 is not.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c % 2 == 0;
  // Between 0x139 and 0x148 the parity is reversed, so 0x139 is the capital and 0x13A the small
  // letter.
  if (c >= 0x139 && c <= 0x148) return c % 2 == 1;
  if (c == 0x178 || c == 0x179 || c == 0x17B || c == 0x17D) return true;
  if (c >= 0x386 && c <= 0x3AB) return c != 0x387 && c != 0x3A2;
  return c >= 0x400 && c <= 0x42F;
}

}  // namespace

// Decodes UTF-8 by hand so that a multi-byte character counts once. "A 1" gives 0.7 + 0.36 + 0.7 =
// 1.76 ems, which at size 11 with 16 of padding makes a chip about 35 pixels wide.
float text_width_estimate(std::string_view text) {
  float sum = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = len == 1 ? lead : len == 2 ? lead & 0x1F : len == 3 ? lead & 0x0F : lead & 0x07;
    // Each continuation byte adds six bits. The bound on i + k stops a sequence cut off at the end
    // of the text from being read past it.
    for (std::size_t k = 1; k < len && i + k < text.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (c == ' ')
      sum += 0.36f;
    else if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || wide_capital(c))
      sum += 0.7f;
    else
      sum += 0.6f;
    i += len;
  }
  return sum;
}

namespace {

float fade(float d, float in, float out_start, float out_len) {
  return std::min(d / in, 1.f) * (1 - clamp01((d - out_start) / out_len));
}

std::string fuel_text(const sim::Aircraft& a) {
  if (std::isinf(sim::info(a.kind).endurance_s)) return "\u221E";
  // Fuel is a fraction of a full tank; it is raised to zero before the cast because a negative
  // value has no unsigned form.
  return std::to_string(static_cast<unsigned>(std::lround(std::max(a.fuel, 0.f) * 100))) + " %";
}

std::string spec_line(const sim::Aircraft& a) {
  constexpr const char* wakes[] = {"light", "medium", "heavy", "very heavy"};
  const auto& k = sim::info(a.kind);
  // A wake class above 3 reads as the last word, which keeps the index inside the array.
  const std::string wake = wakes[std::min<std::size_t>(k.wake_class, 3)];
  switch (a.kind) {
    case sim::AircraftKind::BUSH_DUNMORE:
      return wake + " \u00B7 any strip, taxiway";
    case sim::AircraftKind::SEA_DUNMORE:
      return wake + " \u00B7 any strip, water";
    case sim::AircraftKind::BRAKKA:
      return wake + " \u00B7 helipads only";
    default:
      return wake + " \u00B7 " + thousands(k.needed_ft) + " ft";
  }
}

std::string vip_seconds(const sim::Aircraft& a) {
  const float e = sim::info(a.kind).endurance_s;
  // Returned before the multiplication, as an infinite number of seconds could not be cast to an
  // integer.
  if (std::isinf(e)) return "\u221E";
  // Rounded up, so 0 appears only once the fuel is gone: 0.251 of 120 s is 30.12 and shows as 31.
  return std::to_string(static_cast<unsigned>(std::ceil(std::max(a.fuel, 0.f) * e)));
}

// An index past the last half gives an empty name instead of an out-of-range read.
std::string half_name(const sim::Sim& s, std::uint64_t h) { return h < s.halves.size() ? s.halves[h].name : ""; }

// Draws at most one callout per aircraft, so the order of the branches is the order of importance.
// The selected aircraft gets a two-line callout and skips the rest; the others get a single line,
// or the two of a temporary label.
void callouts(const View& v, ui::canvas::Frame& f) {
  const sim::Sim& s = *v.sim;
  const ui::Color chip = v.palette->chip;
  for (const auto& a : s.aircraft) {
    const ui::Point p = project(v, a.pos);
    const bool selected = v.selected == a.id;
    // The selected aircraft's ring is larger, and the leader line has to start outside it.
    const float r = ring_radius(v, a, selected ? 1.18f : 1.f);
    const std::string label = std::string(sim::info(a.kind).label);
    const bool vantor = a.kind == sim::AircraftKind::VANTOR;
    const bool low = !vantor && a.fuel < 0.25f && airborne(a);
    const auto* ready = std::get_if<sim::Ready>(&a.state);
    if (selected) {
      // A blocked takeoff turns the callout red; a warning keeps the neutral chip colour and shows
      // only in the text.
      if (ready) {
        const auto verdict = takeoff_verdict(s, a.id);
        draw_callout(v, f, p, r + 6, 64, -48, label + " \u00B7 READY \u00B7 " + half_name(s, ready->half), verdict.text,
                     verdict.tone == TakeoffVerdict::Tone::Blocked ? RED.with_alpha(0.95f) : chip, 1);
      } else if (a.vip) {
        draw_callout(v, f, p, r + 6, 64, -48, "VIP " + label + " \u00B7 " + vip_seconds(a) + " S", spec_line(a),
                     VIP_GOLD.with_alpha(0.95f), 1);
      } else if (low) {
        draw_callout(v, f, p, r + 6, 64, -48, label + " \u00B7 FUEL " + fuel_text(a), spec_line(a),
                     RED.with_alpha(0.95f), 1);
      } else {
        draw_callout(v, f, p, r + 6, 64, -48, label + " \u00B7 " + fuel_text(a), spec_line(a), chip, 1);
      }
      continue;
    }
    const bool hovered = v.hover.kind == Hit::Kind::Aircraft && v.hover.id == a.id;
    // A temporary label holds for 3 s and fades over the last 0.6: at 3.3 s it is at half
    // strength. It outranks the other callouts while it lasts.
    if (a.label && a.label->line1 && s.clock - a.label->at < 3.6f) {
      const float e = s.clock - a.label->at;
      const ui::Color c = a.label->style == sim::kStyleGood  ? GREEN.with_alpha(0.95f)
                          : a.label->style == sim::kStyleBad ? RED.with_alpha(0.95f)
                                                             : chip;
      // The floor of 0.4 keeps the message readable while the aircraft itself is faded out.
      draw_callout(v, f, p, r, 70, 30, *a.label->line1, a.label->line2, c,
                   (1 - clamp01((e - 3) / 0.6f)) * std::max(a.alpha, 0.4f));
    } else if (ready) {
      const std::string t = hovered ? label + " \u00B7 READY \u00B7 " + half_name(s, ready->half)
                                    : "READY \u00B7 " + half_name(s, ready->half);
      draw_callout(v, f, p, r, 0, r + 18, t, std::nullopt, GREEN.with_alpha(0.95f), a.alpha);
    } else if (a.vip && airborne(a) && !std::holds_alternative<sim::Flying>(a.state)) {
      // A VIP in the Flying state is left out here, so it goes on to the branches below, where its
      // target half is named.
      draw_callout(v, f, p, r, 0, -(r + 18), "VIP \u00B7 " + vip_seconds(a) + " S", std::nullopt,
                   VIP_GOLD.with_alpha(0.95f), 1);
    } else if (hovered) {
      draw_callout(v, f, p, r, 0, -(r + 22), label + " \u00B7 " + fuel_text(a), std::nullopt, chip, 1);
    } else if (const auto* pad = std::get_if<sim::ToPad>(&a.state); pad && pad->holding_short) {
      draw_callout(v, f, p, r, 0, -(r + 18), "RUNWAY IN USE \u00B7 HOLDING", std::nullopt, chip, 1);
    } else if (pad && pad->pad) {
      // Pads are numbered from 1 on screen, so index 0 reads H1. `pad` comes from the condition of
      // the branch above and stays in scope here.
      draw_callout(v, f, p, r, 0, -(r + 18), "\u2192 H" + std::to_string(*pad->pad + 1), std::nullopt, chip, a.alpha);
    } else if (const auto* fl = std::get_if<sim::Flying>(&a.state)) {
      draw_callout(v, f, p, r, 0, -(r + 18), "\u2192 " + half_name(s, fl->half), std::nullopt, chip, a.alpha);
    } else if (low) {
      // Reached only when no label, state, destination or hover callout has claimed the aircraft.
      draw_callout(v, f, p, r, 0, -(r + 18), "FUEL " + fuel_text(a), std::nullopt, RED.with_alpha(0.95f), 1);
    }
  }
}

// Names one wind component. A tailwind above 1 kt comes first, then a crosswind stronger than the
// headwind, then the headwind. Headwind 5 with crosswind 8 reads CROSSWIND 8 kt, while headwind
// -0.6 with crosswind 0.3 reads HEADWIND 0 kt.
std::string wind_text(const sim::RunwayFit& fit) {
  const auto n = [](float x) { return std::to_string(static_cast<int>(std::lround(x))); };
  if (fit.headwind < -1) return "TAILWIND " + n(-fit.headwind) + " kt";
  if (fit.crosswind > std::fabs(fit.headwind)) return "CROSSWIND " + n(fit.crosswind) + " kt";
  return "HEADWIND " + n(std::max(fit.headwind, 0.f)) + " kt";
}

// Says what an order at the hovered place would mean for the selected aircraft; without a
// selection there is nothing to say. A ready aircraft gets no runway hint.
void hover_hints(const View& v, ui::canvas::Frame& f) {
  const sim::Aircraft* sel = selected_aircraft(v);
  if (!sel) return;
  const sim::Sim& s = *v.sim;
  const ui::Color chip = v.palette->chip;
  if (v.hover.kind == Hit::Kind::Half && v.hover.index < s.halves.size() &&
      !std::holds_alternative<sim::Ready>(sel->state)) {
    const auto& h = s.halves[v.hover.index];
    const std::uint64_t r = h.runway;
    const auto fit = s.runway_fit(sel->kind, v.hover.index);
    std::string verdict;
    // The event counts from its start up to, but not including, its end, and no longer once the
    // run is over.
    const bool no_visual = s.event && sim::is_no_visual_event(s.event->kind) && s.clock >= s.event->start &&
                           s.clock < s.event->end && !std::holds_alternative<sim::Over>(s.run_state);
    const bool has_ils = r < s.ils.size() && s.ils[r];
    // The first obstacle that applies is the one shown, so the order matters: closure, then
    // surface, then visibility, then length. Unpaved runways are settled before the ILS test and
    // never reach it. Wind appears only when nothing stands in the way.
    if (s.runways[r].closed_until > s.clock)
      verdict = "CLOSED";
    else if (!s.is_paved(r))
      verdict = fit.light == 3 ? "NOT FOR THIS AIRCRAFT" : wind_text(fit);
    else if (!has_ils && no_visual)
      verdict = "NO VISUAL \u00B7 ILS ONLY";
    else if (fit.light == 3)
      verdict = "TOO SHORT";
    else if (fit.needed_ft > h.length_ft)
      verdict = "TOO SHORT \u00B7 NEEDS " + thousands(fit.needed_ft) + " ft";
    else
      verdict = wind_text(fit);
    std::string text = h.name + " \u00B7 " + verdict;
    // The suffixes must be added before k is computed below, since it depends on the width of the
    // whole text.
    if (has_ils) text += " \u00B7 ILS";
    if (s.is_slippery(r)) text += " \u00B7 SLIPPERY";
    if (r < s.crosswind_kit.size() && s.crosswind_kit[r]) text += " \u00B7 XW KIT +8";
    // Distance from the threshold to the anchor in world units: 26 pixels, but at least 170 units.
    // At scale 0.1 that is 260 units, at scale 0.2 it is 170, or 34 pixels.
    const float m = std::max(26 / v.scale, 170.f);
    const ui::Point anchor = project(v, {h.threshold.x - h.dir.x * m, h.threshold.y - h.dir.y * m});
    // Half the chip's extent along the runway direction plus a gap of 22, so the chip clears the
    // anchor at any angle. For a 20 em text it is 140 along x, but 32 along y, where only the half
    // height of 10 counts.
    const float k = std::fabs(h.dir.y) * 10 + std::fabs(h.dir.x) * ((text_width_estimate(text) * 11 + 16) / 2) + 22;
    draw_callout(v, f, anchor, 12, -h.dir.x * k, h.dir.y * k, text, std::nullopt, chip, 1);
  } else if (v.hover.kind == Hit::Kind::Stack && v.hover.index < s.data().game.stacks.size()) {
    const auto i = v.hover.index;
    const ui::Point c = project(v, s.data().game.stacks[i].c);
    bool already = false;
    if (const auto* h = std::get_if<sim::Holding>(&sel->state)) already = h->stack == i;
    if (const auto* h = std::get_if<sim::ToHold>(&sel->state)) already = h->stack == i;
    // Tested before the occupancy, so an aircraft that itself takes the last place is not told
    // that the hold is full.
    if (already) {
      draw_callout(v, f, c, 12, 0, -34, "ALREADY HOLDING HERE", std::nullopt, chip, 1);
    } else if (s.stack_occupancy(i) < s.data().game.stacks[i].cap + s.extra_holding) {
      draw_callout(v, f, c, 12, 0, -34, "HOLD HERE", std::nullopt, chip, 1);
    } else {
      draw_callout(v, f, c, 12, 0, -34, "HOLD FULL", std::nullopt, RED.with_alpha(0.95f), 1);
    }
  } else if (v.hover.kind == Hit::Kind::Pad && sel->kind == sim::AircraftKind::BRAKKA &&
             v.hover.index < s.helipads.size()) {
    const auto p = v.hover.index;
    // Only an aircraft in the OnPad state occupies a pad; one still on its way there does not
    // count.
    bool occupied = false;
    for (const auto& a : s.aircraft)
      if (const auto* on = std::get_if<sim::OnPad>(&a.state); on && on->pad == p) occupied = true;
    const float radius = std::max(13 * v.ui, 10.f);
    draw_callout(v, f, project(v, s.helipads[p]), radius, 0, -(22 + radius),
                 "H" + std::to_string(p + 1) + " \u00B7 " + (occupied ? "OCCUPIED \u00B7 WAIT ABOVE" : "CLEAR TO LAND"),
                 std::nullopt, chip, 1);
  }
}

// Draws a red glow along the scene's edges for 1.2 s after a strike, timed by the simulation
// clock.
void strike_flash(const View& v, ui::canvas::Frame& f) {
  const auto& notice = v.sim->strike_notice;
  // An ended run's clock stands still, so a flash would stay frozen under
  // the end card; the run is over and the card says so.
  if (!notice || std::holds_alternative<sim::Over>(v.sim->run_state)) return;
  const float e = v.sim->clock - notice->at;
  if (e < 0 || e >= 1.2f) return;
  // A linear decay times a pulse that swings between 0.5 and 1, with a peak alpha of 0.42 at e =
  // 0.
  const float intensity = (1 - e / 1.2f) * (0.75f + 0.25f * std::cos(18 * e)) * 0.42f;
  // Fourteen frames, each 3 wide and 3 further in, join into a band without gaps. Alpha falls with
  // the square of k, so frame 7 has a quarter of the outer frame's.
  for (int i = 0; i < 14; ++i) {
    const float k = 1 - static_cast<float>(i) / 14;
    const float fi = static_cast<float>(i);
    f.stroke_rectangle({3 * fi, 3 * fi}, {v.width - 6 * fi, v.height - 6 * fi},
                       ui::canvas::Stroke{}.with_color(RED.with_alpha(k * k * intensity)).with_width(3));
  }
}

// cx is the horizontal centre but top is the upper edge, so callers place their labels relative to
// top.
void pill(ui::canvas::Frame& f, float cx, float top, float w, float h, float radius, ui::Color fill,
          std::optional<ui::Color> outline) {
  const auto path = ui::canvas::Path::make_rounded_rectangle({cx - w / 2, top}, {w, h}, ui::Radius(radius));
  f.fill(path, fill);
  if (outline) f.stroke(path, ui::canvas::Stroke{}.with_color(*outline).with_width(1));
}

}  // namespace

// Draws a chip centred at `at` + (dx, dy), with a leader line from just outside the circle of
// radius r around `at`. A detail adds a second line. The offset is a wish: its sign may be flipped
// to keep the chip in view.
void draw_callout(const View& v, ui::canvas::Frame& f, ui::Point at, float r, float dx, float dy,
                  const std::string& title, const std::optional<std::string>& detail, ui::Color colour, float opacity) {
  // The factors 11 and 10 match the label sizes used below, so both must change together; 16 is
  // the padding of both sides.
  const float tw = text_width_estimate(title) * 11 + 16;
  const float w = detail ? std::max(tw, text_width_estimate(*detail) * 10 * 0.92f + 16) : tw;
  const float h = detail ? 32.f : 20.f;
  // A chip over an edge goes to the other side of its point; one that fits
  // neither way stays where the flip puts it (the scene is clipped).
  if (at.x + dx - w / 2 < 8 || at.x + dx + w / 2 > v.width - 8) dx = -dx;
  // The upper margin is 70 rather than 8, the height at which the top banner starts. With at.y 80,
  // dy -48 and height 32 the chip would begin at 16, so it goes below, centred at 128.
  if (at.y + dy - h / 2 < 70 || at.y + dy + h / 2 > v.height - 8) dy = -dy;
  const ui::Point c{at.x + dx, at.y + dy};
  // The floor avoids a division by zero when the offset is zero.
  const float len = std::max(std::hypot(dx, dy), 0.001f);
  const ui::Point from{at.x + dx / len * (r + 3), at.y + dy / len * (r + 3)};
  // Clamping the start point to the chip's box gives the nearest point of the chip, where the
  // leader ends. A gap of 4 pixels or less gets no line.
  const ui::Point to{std::clamp(from.x, c.x - w / 2, c.x + w / 2), std::clamp(from.y, c.y - h / 2, c.y + h / 2)};
  if (std::hypot(to.x - from.x, to.y - from.y) > 4) stroke_line(f, from, to, colour.scale_alpha(opacity), 1.5f);
  const auto chip =
      ui::canvas::Path::make_rounded_rectangle({c.x - w / 2, c.y - h / 2}, {w, h}, ui::Radius(std::min(h / 2, 10.f)));
  f.fill(chip, colour.scale_alpha(opacity));
  // Only the neutral chip gets an outline on the dark theme. The test is an exact match, so
  // callers must pass the palette colour unchanged and put fading into `opacity`.
  if (v.palette->dark && colour == v.palette->chip)
    f.stroke(chip, ui::canvas::Stroke{}.with_color(v.palette->outline.scale_alpha(opacity)).with_width(1));
  if (detail) {
    label(f, title, {c.x, c.y - 6.5f}, 11, WHITE.with_alpha(opacity), true);
    label(f, *detail, {c.x, c.y + 7.5f}, 10, WHITE.with_alpha(0.78f * opacity), false);
  } else {
    label(f, title, {c.x, c.y + 0.5f}, 11, WHITE.with_alpha(opacity), true);
  }
}

// Banners sit in fixed rows that start at 70 and 124, and a later one paints over an earlier one
// in the same row. Apart from the wind warning's pulse, all run on the simulation clock.
void draw_banners(const View& v, ui::canvas::Frame& f) {
  const sim::Sim& s = *v.sim;
  const float cx = v.width / 2, t = s.clock;
  if (s.taken_upgrade && !s.cards_on_offer()) {
    const auto& up = *s.taken_upgrade;
    const float d = t - up.at;
    if (d >= 0 && d < 2.6f) {
      // Kinds above 5 use entry 5, which bounds the index into the table.
      std::string title(sim::UPGRADES[std::min<std::size_t>(up.kind, 5)].title);
      // Runway r owns halves 2r and 2r + 1, so runway 1 is named after halves 2 and 3. Checking
      // the larger index covers both.
      if (up.runway && 2 * *up.runway + 1 < s.halves.size())
        title += " \u00B7 " + s.halves[2 * *up.runway].name + "/" + s.halves[2 * *up.runway + 1].name;
      const std::string sub = up.face_down ? "the face-down card" : "upgrade taken";
      // The fade ends at 2.0 + 0.6 = 2.6, just where the condition above stops the drawing, so the
      // banner does not vanish abruptly. The other two fades are matched to their limits in the
      // same way and must change along with them.
      const float fa = fade(d, 0.15f, 2.0f, 0.6f);
      pill(f, cx, 124, std::max(text_width_estimate(title) * 18, text_width_estimate(sub) * 11) + 48, 50, 12,
           GREEN.with_alpha(0.95f * fa), std::nullopt);
      label(f, title, {cx, 143}, 18, WHITE.with_alpha(fa), true);
      label(f, sub, {cx, 162}, 11, WHITE.with_alpha(0.85f * fa), false);
    }
  }
  // Worked out before the strike banner, which moves down to 124 when the event banner holds the
  // row at 70.
  const bool event_showing = s.banner && t - s.banner->at < 3;
  if (s.strike_notice) {
    const float d = t - s.strike_notice->at;
    if (d >= 0 && d < 2.4f) {
      const float top = event_showing ? 124.f : 70.f;
      const std::string title = "STRIKE " + std::to_string(s.strikes) + "/" + std::to_string(s.strike_limit());
      const float fa = fade(d, 0.15f, 1.8f, 0.6f);
      pill(f, cx, top,
           std::max(text_width_estimate(title) * 20, text_width_estimate(s.strike_notice->reason) * 11) + 48, 54, 12,
           RED.with_alpha(0.95f * fa), std::nullopt);
      label(f, title, {cx, top + 20}, 20, WHITE.with_alpha(fa), true);
      label(f, s.strike_notice->reason, {cx, top + 40}, 11, WHITE.with_alpha(0.85f * fa), false);
    }
  }
  if (s.banner) {
    const float d = t - s.banner->at;
    if (d >= 0 && d < 3) {
      const float fa = fade(d, 0.3f, 2.4f, 0.6f);
      pill(f, cx, 70, text_width_estimate(s.banner->text) * 20 + 40, 42, 12, v.palette->chip.scale_alpha(fa),
           v.palette->dark ? std::optional(v.palette->outline.scale_alpha(fa)) : std::nullopt);
      label(f, s.banner->text, {cx, 91}, 20, WHITE.with_alpha(fa), true);
    }
  }
  // The warning appears 5 s ahead and stays for as long as the shift is pending.
  if (s.wind_shift && s.wind_shift->at - t <= 5) {
    const float left = s.wind_shift->at - t;
    char dir[8];
    // Directions are padded to three digits, so 45 becomes 045.
    std::snprintf(dir, sizeof dir, "%03d", static_cast<int>(std::lround(s.wind_shift->dir)));
    // The countdown rounds up, so 4.2 s left reads 5s. The floor of zero keeps an overdue shift
    // from being cast as a negative number.
    const std::string text = "WIND SHIFT IN " + std::to_string(static_cast<unsigned>(std::max(std::ceil(left), 0.f))) +
                             "s \u00B7 " + dir + "\u00B0 " + std::to_string(std::lround(s.wind_shift->speed)) + " kt";
    // Alpha pulses between 0.46 and 0.92 on the view's clock, while the countdown follows the
    // simulation's.
    pill(f, cx, 124, text_width_estimate(text) * 13 + 30, 28, 10,
         AMBER.with_alpha((0.75f + 0.25f * std::sin(6 * v.clock)) * 0.92f), std::nullopt);
    label(f, text, {cx, 138}, 13, INK, true);
  }
}

// Later calls paint over earlier ones, so the banners end up on top and the selected aircraft's
// marks at the bottom.
void draw_labels(const View& v, ui::canvas::Frame& f) {
  if (const sim::Aircraft* sel = selected_aircraft(v)) draw_aircraft_marks(v, f, *sel);
  strike_flash(v, f);
  callouts(v, f);
  hover_hints(v, f);
  draw_banners(v, f);
}

// A blocker ends the matter with its own reason as text. Otherwise `conflict` alone decides
// between a warning and clear; the time worked out below only fills in the wording.
TakeoffVerdict takeoff_verdict(const sim::Sim& s, std::uint32_t id) {
  if (auto reason = s.takeoff_blocker(id)) return {TakeoffVerdict::Tone::Blocked, std::string(*reason)};
  const auto [conflict, gap] = s.takeoff_gap(id);
  if (conflict) {
    float needed = 0;
    const sim::Aircraft* a = s.find(id);
    if (a) {
      if (const auto* ready = std::get_if<sim::Ready>(&a->state)) {
        const auto [lift, end] = s.takeoff_profile(a->kind, ready->half);
        // The path from 40 to `end` is cut into 200 equal steps. If `end` is 40 or less the step
        // is 0, the loop does not run and only the fixed 2 s remain.
        const float step = std::max(end - 40, 0.f) / 200;
        const float climb = 0.85f * s.base_speed;  // the climb speed scale of the run
        const float vmax = std::max(s.base_speed, 1.f);
        for (int i = 0; i < 200 && step > 0; ++i) {
          // Speed is taken at the middle of each step, which represents the step better than
          // either end.
          const float o = 40 + (static_cast<float>(i) + 0.5f) * step;
          // Before `lift` the speed grows with the square root of the distance, as under constant
          // acceleration: a quarter of the way gives half the climb speed. The minimum of 12 keeps
          // the first steps from taking far too long. After `lift` it rises linearly to vmax over
          // 500 units.
          const float speed = o < lift
                                  ? std::max(climb * std::sqrt(std::max(o - 40, 0.f) / std::max(lift - 40, 1.f)), 12.f)
                                  : climb + (vmax - climb) * std::min((o - lift) / 500, 1.f);
          needed += step / speed;
        }
      }
    }
    // The gap is rounded down and the need, with 2 s added, is rounded up, so neither looks better
    // than it is: a gap of 7.8 and a need of 6.3 read 7 s and 9 s.
    return {TakeoffVerdict::Tone::Warn, "ARRIVAL IN " + std::to_string(static_cast<unsigned>(std::floor(gap))) +
                                            " s \u00B7 TAKEOFF NEEDS " +
                                            std::to_string(static_cast<unsigned>(std::ceil(needed + 2))) + " s"};
  }
  return {TakeoffVerdict::Tone::Clear, "CLEAR FOR TAKEOFF"};
}

}  // namespace tower::scene
