// The airport board: fog, water glints, wind streaks, holding stacks,
// approach flashes, the water lane, runways, helipads, runway upgrades, the
// routes, the windsock and the aircraft outlines.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tower/scene/draw_kit.h"
#include "tower/scene/markers.h"

namespace tower::scene {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float clamp01(float x) { return std::clamp(x, 0.f, 1.f); }

ui::Point add(ui::Point p, float dx, float dy) { return {p.x + dx, p.y + dy}; }

// Unit vector on screen from a to b. The length floor avoids dividing by zero, so coinciding
// points give (0, 0).
ui::Point unit_screen(ui::Point a, ui::Point b) {
  const float dx = b.x - a.x, dy = b.y - a.y, l = std::max(std::hypot(dx, dy), 0.001f);
  return {dx / l, dy / l};
}

// The comparison is strict, so a runway counts as open at the very moment its closing time is
// reached.
bool closed(const sim::Sim& s, std::uint64_t runway) { return s.runways[runway].closed_until > s.clock; }

void fog(const View& v, ui::canvas::Frame& f) {
  const sim::Sim& s = *v.sim;
  if (!s.event || !sim::is_no_visual_event(s.event->kind) || std::holds_alternative<sim::Over>(s.run_state)) return;
  // Fades in over the first 2 units of the event and out over the last 2. One unit after the start
  // of a long event the fade is 0.5 and the veil's opacity 0.21; outside the event a factor clamps
  // to 0 and nothing is painted.
  const float fade = clamp01((s.clock - s.event->start) * 0.5f) * clamp01((s.event->end - s.clock) * 0.5f);
  if (fade > 0) f.fill_rectangle({0, 0}, {v.width, v.height}, v.palette->fog.with_alpha(0.42f * fade));
}

// Each glint keeps its own phase, so each is stroked with its own opacity.
void glints(const View& v, ui::canvas::Frame& f) {
  const auto& points = v.sim->airport->water_points;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const ui::Point p = project(v, points[k]);
    // The margin of 20 pixels lets a glint slide off the edge instead of vanishing while part of
    // it is still visible.
    if (p.x < -20 || p.y < -20 || p.x > v.width + 20 || p.y > v.height + 20) continue;
    // Size (6 to 14) and phase come from the index, so they vary between neighbours yet stay the
    // same from frame to frame without being stored.
    const float size = 6 + static_cast<float>((37 * k) % 9);
    const float phase = static_cast<float>((131 * k) % 628) / 100 + 0.35f * v.clock;
    // The sine is shifted up and cut at zero, so a glint shines for more than half of its cycle,
    // peaks at 1 and then stays dark for a while.
    const float intensity = std::max(0.f, 0.55f * std::sin(phase) + 0.45f);
    if (intensity <= 0) continue;
    f.stroke(hump_path(p, size),
             ui::canvas::Stroke{}.with_color(v.palette->glint.scale_alpha(intensity)).with_width(1.2f));
  }
}

// Draws moving wind streaks without keeping any particle state: each position is computed from the
// clock and the streak's index. Below speed 4 there are none; stronger wind gives more, longer and
// faster ones.
void streaks(const View& v, ui::canvas::Frame& f) {
  const sim::Sim& s = *v.sim;
  const sim::Wind w = s.wind();
  if (w.speed < 4) return;
  // Speed 11 gives 23 streaks; the clamp keeps the count between 6 and 52.
  const int n = static_cast<int>(std::clamp(w.speed / 22 * 46, 6.f, 52.f));
  // The direction names where the wind comes from, so half a turn is added to get where it blows.
  // Wind from 270 gives a rightward drift on screen.
  const float a = (w.dir + 180) * kPi / 180;
  const bool wind_event = s.event && s.event->kind <= 4 && s.clock >= s.event->start && s.clock < s.event->end &&
                          !std::holds_alternative<sim::Over>(s.run_state);
  // During a wind event or gust the opacity swings between 0.5 and 1.
  const float flicker = (wind_event || s.wind_gust > 0) ? 0.75f + 0.25f * std::sin(0.9f * s.clock) : 1.f;
  const float len = 1.6f * w.speed + 16, speed = 3.2f * w.speed + 30;
  for (int j = 0; j < n; ++j) {
    // Each streak lives 2.6 clock units. The whole part of u numbers its life and the fraction is
    // its progress; the factor 0.613 staggers the streaks so they do not all restart together.
    const float u = (0.613f * static_cast<float>(j) + v.clock) / 2.6f;
    const auto c = static_cast<std::uint32_t>(std::floor(u));
    const float fr = u - std::floor(u);
    // An integer hash of life number and index, relying on unsigned wrap-around. It is constant
    // during one life, which keeps the starting point fixed, and changes for the next, which moves
    // the streak elsewhere.
    const std::uint32_t h = ((c * 40503u) ^ (static_cast<std::uint32_t>(j) * 2654435761u)) * 2246822519u;
    // The low 16 bits place the start across the width and the high 16 bits down the height; the
    // rest is the distance drifted so far. At speed 10 that is 62 pixels per unit, about 161 over
    // a whole life.
    const ui::Point head{static_cast<float>(h % 65536) / 65535 * v.width + speed * std::sin(a) * 2.6f * fr,
                         static_cast<float>(h / 65536) / 65535 * v.height - speed * std::cos(a) * 2.6f * fr};
    const ui::Point tail{head.x - len * std::sin(a), head.y + len * std::cos(a)};
    // The half sine is zero at both ends of a life, so the jump to the next starting point cannot
    // be seen.
    stroke_line(f, head, tail, v.palette->streak.scale_alpha(std::sin(kPi * fr) * flicker), 1.4f);
  }
}

void water_lane(const View& v, ui::canvas::Frame& f) {
  const auto& lane = v.sim->data().game.lane;
  if (!lane) return;
  const float h = lane->hdg * kPi / 180;
  // Headings run clockwise from north, which is why sine goes with x. Heading 90 gives along = (1,
  // 0) and across = (0, -1).
  const sim::Point along{std::sin(h), std::cos(h)}, across{std::cos(h), -std::sin(h)};
  const auto corner = [&](float a, float b) {
    return project(v, {lane->c.x + along.x * a + across.x * b, lane->c.y + along.y * a + across.y * b});
  };
  const float l = lane->len / 2, w = lane->wid / 2;
  stroke_polyline(f, {corner(-l, -w), corner(l, -w), corner(l, w), corner(-l, w), corner(-l, -w)},
                  WHITE.with_alpha(0.9f), 2, std::pair{std::vector<float>{6, 5}, 0.f});
  // Discs sit on both long edges at the ends and at the thirds: for a lane 900 long, at -450,
  // -150, 150 and 450.
  for (float a : {-l, -l / 3, l / 3, l})
    for (float b : {-w, w}) circle(f, corner(a, b), 3, ORANGE, std::nullopt);
}

// A widening, fading funnel of discs along the extended centre line before
// the threshold, one disc every 5.4 px on screen.
void flashes(const View& v, ui::canvas::Frame& f) {
  const sim::Sim& s = *v.sim;
  constexpr float kReach = 2000;
  // The scale floor caps the step at 108 map units, so a flash costs at most 19 discs however far
  // the map is zoomed out.
  const float step = 30 / std::max(v.scale, 0.05f) * 0.18f;
  for (const auto& flash : s.flashes) {
    // A flash naming a half outside the list is skipped before it is used as an index.
    if (flash.half >= s.halves.size()) continue;
    // Falls to 0 at the flash's end; the 0.1 floor keeps a flash of no duration from dividing by
    // zero.
    const float fade = (flash.end - s.clock) / std::max(flash.end - flash.start, 0.1f);
    if (fade <= 0) continue;
    const auto& h = s.halves[flash.half];
    for (float d = 0; d < kReach; d += step) {
      const ui::Point c = project(v, {h.threshold.x - h.dir.x * d, h.threshold.y - h.dir.y * d});
      // Before the ui factor the radius grows from 14 at the threshold towards 40 at the far end,
      // while the opacity falls from full towards zero.
      circle(f, c, (14 + 26 * d / kReach) * v.ui, v.palette->flash.scale_alpha((1 - d / kReach) * fade), std::nullopt);
    }
  }
}

// Exit lanes and ILS lights belong to one landing direction and are drawn per half; crosswind
// lights belong to the whole runway and have their own loop, so they are not drawn twice. A flag
// list shorter than the runway list means the upgrade is missing.
void runway_upgrades(const View& v, ui::canvas::Frame& f) {
  const sim::Sim& s = *v.sim;
  for (std::uint64_t hi = 0; hi < s.halves.size(); ++hi) {
    const auto& h = s.halves[hi];
    const std::uint64_t r = h.runway;
    if (!s.is_paved(r)) continue;
    const ui::Point t = project(v, h.threshold);
    // Projecting a second point one unit along the runway gives its direction on screen without
    // repeating the map's orientation here.
    const ui::Point d = unit_screen(t, project(v, {h.threshold.x + h.dir.x, h.threshold.y + h.dir.y}));
    if (r < s.fast_exit.size() && s.fast_exit[r]) {
      // The exit lies at 35 percent of the length, held within 700 to 1300, then at most 60
      // percent so it stays on short runways. A length of 3000 gives 1050; a length of 1000 gives
      // 350, raised to 700 and cut to 600.
      float e = std::clamp(0.35f * h.length_m, 700.f, 1300.f);
      if (!std::isnan(0.6f * h.length_m)) e = std::min(e, 0.6f * h.length_m);
      const sim::Point pm{h.threshold.x + h.dir.x * e, h.threshold.y + h.dir.y * e};
      const sim::Point side = hi < s.exit_sides.size() ? s.exit_sides[hi] : sim::Point{0, 0};
      const ui::Point p = project(v, pm), q = project(v, {pm.x + side.x, pm.y + side.y});
      const ui::Point ev = unit_screen(p, q);
      // 0.5 and 0.866025 are the sine and cosine of 30 degrees, so with a side perpendicular to
      // the runway the lane leaves at 30 degrees in the direction of travel.
      const ui::Point fd{0.5f * ev.x + 0.866025f * d.x, 0.5f * ev.y + 0.866025f * d.y};
      // Sixteen units along the slanted lane move 8 sideways, half the runway's painted width, so
      // the lane starts at the runway's edge.
      const ui::Point start = add(p, 16 * v.ui * fd.x, 16 * v.ui * fd.y);
      const float k = std::max(40 * v.ui, 34.f);
      const ui::Point end = add(start, k * fd.x, k * fd.y);
      stroke_line(f, start, end, v.palette->taxiway, std::max(4.5f * v.ui, 6.f) + 3);
      stroke_line(f, start, end, GREEN.with_alpha(0.9f), 2);
      const ui::Point n{-fd.y, fd.x};
      // Three arrowheads along the lane; each is two strokes from behind the tip, on either side
      // of the lane, meeting at the tip.
      for (float at : {0.3f, 0.52f, 0.74f}) {
        const ui::Point c = add(start, at * k * fd.x, at * k * fd.y);
        const ui::Point tip = add(c, 4.5f * fd.x, 4.5f * fd.y);
        stroke_line(f, add(c, -4.5f * fd.x + 4.5f * n.x, -4.5f * fd.y + 4.5f * n.y), tip, GREEN, 2.2f);
        stroke_line(f, add(c, -4.5f * fd.x - 4.5f * n.x, -4.5f * fd.y - 4.5f * n.y), tip, GREEN, 2.2f);
      }
    }
    if (r < s.ils.size() && s.ils[r]) {
      // Eight lights lead up to the threshold, from 10 to 59 pixels before it. The crossbar at 38
      // and the label at 74 are fixed pixel distances too, so they do not shrink with the map.
      for (int i = 0; i < 8; ++i) circle(f, add(t, -d.x * (10 + 7.f * i), -d.y * (10 + 7.f * i)), 1.9f, WHITE, {});
      const ui::Point c = add(t, -38 * d.x, -38 * d.y);
      stroke_line(f, add(c, -9 * d.y, 9 * d.x), add(c, 9 * d.y, -9 * d.x), WHITE, 2);
      label(f, "ILS", add(t, -74 * d.x, -74 * d.y), 10, GREEN, true);
    }
  }
  for (std::uint64_t r = 0; r < s.runways.size(); ++r) {
    if (!s.is_paved(r) || r >= s.crosswind_kit.size() || !s.crosswind_kit[r]) continue;
    const ui::Point a = project(v, s.runways[r].a), b = project(v, s.runways[r].b);
    const float len = std::max(std::hypot(b.x - a.x, b.y - a.y), 0.001f);
    const ui::Point n{-(b.y - a.y) / len, (b.x - a.x) / len};
    // Lights are about 9 pixels apart with one at each end: a runway 100 pixels long gives m = 11,
    // so 12 lights per side spaced 9.09 pixels. Below 9 pixels m is 0, and the max on the divisor
    // prevents 0 / 0.
    const int m = static_cast<int>(std::floor(len / 9));
    // Half the painted runway width plus 3 pixels, so the lights sit just outside the edge.
    const float off = 8 * v.ui + 3;
    for (int i = 0; i <= m; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(std::max(m, 1));
      const ui::Point p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
      circle(f, add(p, n.x * off, n.y * off), 1.5f, GREEN, {});
      circle(f, add(p, -n.x * off, -n.y * off), 1.5f, GREEN, {});
    }
  }
}

void routes(const View& v, ui::canvas::Frame& f) {
  // Makes the dashes crawl at 20 pixels per clock unit. The wrap at 12 equals one dash plus one
  // gap of the 6, 6 pattern, so the restart is invisible; a clock of 0.7 gives 14 % 12 = 2.
  const float offset = static_cast<float>(static_cast<std::uint32_t>(v.clock * 20) % 12);
  for (const auto& a : v.sim->aircraft) {
    const ui::Color c = WHITE.with_alpha(0.85f * a.alpha);
    if (const auto* pad = std::get_if<sim::ToPad>(&a.state); pad && pad->pad) {
      stroke_polyline(f, {project(v, a.pos), project(v, pad->target)}, c, 2,
                      std::pair{std::vector<float>{6, 6}, offset});
    } else if (const auto* fl = std::get_if<sim::Flying>(&a.state)) {
      std::vector<ui::Point> pts{project(v, a.pos)};
      // Keeps the waypoints whose cumulative distance still lies ahead, so the line shrinks behind
      // the aircraft. Both lists are bounded because they are read in parallel.
      for (std::size_t i = 0; i < fl->points.size() && i < fl->cum.size(); ++i)
        if (fl->cum[i] > fl->flown) pts.push_back(project(v, fl->points[i]));
      if (pts.size() < 2) continue;
      // On short final the route turns into a solid line that no longer crawls.
      if (sim::on_short_final(*fl))
        stroke_polyline(f, pts, c, 2);
      else
        stroke_polyline(f, pts, c, 2, std::pair{std::vector<float>{6, 6}, offset});
    }
  }
}

void windsock(const View& v, ui::canvas::Frame& f) {
  const sim::Wind w = v.sim->wind();
  const ui::Point at = project(v, v.sim->data().game.windsock);
  const float a = (w.dir + 180) * kPi / 180;
  // The sock is fully stretched from speed 15 up, and its drawn length runs from 7.5 to 15. At
  // speed 3 the ratio 0.2 is raised to 0.25, and the length uses its own floor of 0.5.
  const float g = std::clamp(w.speed / 15, 0.25f, 1.f);
  const float len = 15 * std::max(g, 0.5f);
  f.with_save([&](ui::canvas::Frame& fr) {
    fr.translate({at.x, at.y});
    // The sock is shaped along the positive x axis, so this turns that axis downwind, with y
    // negated for the screen.
    fr.rotate(std::atan2(-std::cos(a), std::sin(a)));
    fr.fill(windsock_path(len, g), ORANGE);
    fr.fill_rectangle({5, -3.2f}, {3, 6.4f}, WHITE);
  });
  circle(f, at, 2, v.palette->board_ink, std::nullopt);
}

}  // namespace

// The plain form is for the board; the emphasised form repaints the pads above the veil with a
// glow and hover state for a selected helicopter.
void draw_helipads(const View& v, ui::canvas::Frame& f, bool emphasise) {
  const sim::Sim& s = *v.sim;
  const float r = std::max(13 * v.ui, 10.f);
  for (std::uint64_t i = 0; i < s.helipads.size(); ++i) {
    const ui::Point p = project(v, s.helipads[i]);
    if (!emphasise) {
      circle(f, p, r, v.palette->pad_fill, v.palette->pad_ink.scale_alpha(0.9f), 1.4f);
      label(f, "H", {p.x, p.y + 0.5f}, 1.05f * r, v.palette->pad_ink, true);
      continue;
    }
    const bool hovered = v.hover.kind == Hit::Kind::Pad && v.hover.index == i;
    const float radius = hovered ? 1.25f * r : r;
    bool occupied = false;
    // Occupancy is worked out from the aircraft's own states on each draw, so there is no separate
    // flag to keep in step.
    for (const auto& a : s.aircraft)
      if (const auto* on = std::get_if<sim::OnPad>(&a.state); on && on->pad == i) occupied = true;
    // The glow goes under the disc and shows as a 9-pixel rim. lifted_over_highlights repeats this
    // radius for a hovered pad, so the two must change together.
    circle(f, p, radius + 9, (occupied ? AMBER : GREEN).with_alpha(v.palette->pad_glow_alpha), std::nullopt);
    if (hovered)
      circle(f, p, radius, v.palette->pad_fill, WHITE, 2.5f);
    else
      circle(f, p, radius, v.palette->pad_fill, v.palette->pad_ink.scale_alpha(0.9f), 1.4f);
    label(f, "H", {p.x, p.y + 0.5f}, 1.05f * radius, v.palette->pad_ink, true);
  }
}

// The calls are in paint order, each covering the ones before: runways lie over the approach
// flashes, and upgrades and routes over the runways. The silhouettes left out at the end are the
// selected one and the lifted ones, which draw_overlay paints above its veil, and the kinds that
// have a sprite.
void draw_board(const View& v, ui::canvas::Frame& f) {
  fog(v, f);
  glints(v, f);
  streaks(v, f);
  draw_stacks(v, f, false);
  flashes(v, f);
  water_lane(v, f);
  draw_runways(v, f, false);
  draw_helipads(v, f, false);
  runway_upgrades(v, f);
  routes(v, f);
  windsock(v, f);
  for (const auto& a : v.sim->aircraft)
    if (v.selected != a.id && !has_sprite(a.kind) && !lifted_over_highlights(v, a)) draw_silhouette(v, f, a);
}

// Serves both the plain board and the repaint above the veil. Verdict bands come first so the
// runway surfaces cover their middle, then surfaces, threshold markings and centre lines, and the
// hover highlight last. Without emphasis `sel` is null, which turns off every step that depends on
// a selection.
void draw_runways(const View& v, ui::canvas::Frame& f, bool emphasise) {
  const sim::Sim& s = *v.sim;
  const sim::Aircraft* sel = emphasise ? selected_aircraft(v) : nullptr;
  const auto* ready = sel ? std::get_if<sim::Ready>(&sel->state) : nullptr;
  // Width in pixels of the verdict band, wider than the surface so a coloured rim remains. At ui 1
  // a paved runway of 16 gets 30, which is 7 on each side. Other surfaces take the water lane's
  // real width times the map scale.
  const auto band_width = [&](std::uint64_t r) {
    const auto surface = s.runways[r].surface;
    if (surface == sim::kPaved) return 16 * v.ui + 14;
    if (surface == sim::kStrip) return 4.5f * v.ui + 9;
    const auto& lane = s.data().game.lane;
    return (lane ? lane->wid : 80.f) * v.scale + 10;
  };
  // Dereferences `sel`, so it may be called only where a selection is known to exist.
  const auto verdict_of = [&](std::uint64_t hi) -> int {
    if (ready) return static_cast<int>(takeoff_verdict(s, sel->id).tone);
    return s.runway_fit(sel->kind, hi).light;
  };
  if (sel) {
    for (std::uint64_t hi = 0; hi < s.halves.size(); ++hi) {
      const auto& h = s.halves[hi];
      if (closed(s, h.runway) || (ready && ready->half != hi)) continue;
      const int verdict = verdict_of(hi);
      // A verdict of 3 has no traffic-light colour: paved runways get a faint neutral band and
      // other surfaces none.
      if (verdict == 3 && !s.is_paved(h.runway)) continue;
      const ui::Color colours[] = {GREEN, AMBER, RED};
      const ui::Color c = verdict < 3 ? colours[verdict].with_alpha(v.palette->pad_glow_alpha)
                                      : v.palette->board_ink.scale_alpha(0.18f);
      const auto& rw = s.runways[h.runway];
      float len = std::hypot(rw.b.x - rw.a.x, rw.b.y - rw.a.y);
      // An arrival judges both ends separately, so each band stops short of the middle. On a
      // length of 2000 each covers 985, leaving a gap of 30 between them; a takeoff gets one band
      // of 1985.
      if (!ready) len /= 2;
      len -= 15;
      stroke_line(f, project(v, h.threshold),
                  project(v, {h.threshold.x + h.dir.x * len, h.threshold.y + h.dir.y * len}), c, band_width(h.runway));
    }
  }
  for (std::uint64_t r = 0; r < s.runways.size(); ++r) {
    const auto& rw = s.runways[r];
    const ui::Point a = project(v, rw.a), b = project(v, rw.b);
    if (rw.surface == sim::kPaved) {
      stroke_line(f, a, b, v.palette->pad_fill, 16 * v.ui);
      if (closed(s, r)) {
        const float len = std::max(std::hypot(b.x - a.x, b.y - a.y), 1.f), hh = 16 * v.ui + 4;
        f.with_save([&](ui::canvas::Frame& fr) {
          // With the origin at end a and x along the runway, the hazard band and its stripes can
          // be drawn as if the runway were horizontal.
          fr.translate({a.x, a.y});
          fr.rotate(std::atan2(b.y - a.y, b.x - a.x));
          fr.fill_rectangle({0, -hh / 2}, {len, hh}, HAZARD);
          fr.with_clip(ui::Rect{0, -hh / 2, len, hh}, [&](ui::canvas::Frame& c) {
            // Stripes slant at 45 degrees, since each runs hh across and hh down. Starting at -hh
            // fills the first corner, and the clip cuts what sticks out at both ends.
            for (float x0 = -hh; x0 < len; x0 += 11) stroke_line(c, {x0, -hh / 2}, {x0 + hh, hh / 2}, INK, 4);
          });
        });
        const ui::Point n{-(b.y - a.y) / len, (b.x - a.x) / len};
        // Puts the countdown 26 pixels to the side of the runway's middle, clear of the hazard
        // band.
        const ui::Point c{(a.x + b.x) / 2 + 26 * n.x, (a.y + b.y) / 2 + 26 * n.y};
        const float remaining = std::max(rw.closed_until - s.clock, 0.f);
        circle(f, c, 15, RED, std::nullopt);
        ui::canvas::Path arc;
        // A remaining time of 5 is a full circle and 2.5 a half. The number below is rounded up,
        // so 0.2 still reads 1s and 0 does not appear while the runway is closed.
        arc.arc(c, 11, -kPi / 2, -kPi / 2 + 2 * kPi * (remaining / 5));
        f.stroke(arc, ui::canvas::Stroke{}.with_color(WHITE).with_width(3));
        label(f, std::to_string(static_cast<int>(std::ceil(remaining))) + "s", {c.x, c.y + 0.5f}, 11, WHITE, true);
      }
    } else if (rw.surface == sim::kStrip && sel && sel->kind == sim::AircraftKind::BUSH_DUNMORE) {
      // The grass strip is repainted only for a selected BUSH_DUNMORE. lifted_over_highlights uses
      // the same edge offset, so a change here belongs there too.
      stroke_line(f, a, b, v.palette->taxiway, 4.5f * v.ui);
      const float len = std::max(std::hypot(b.x - a.x, b.y - a.y), 1.f), off = 4.5f * v.ui * 0.5f + 4.5f;
      const ui::Point n{-(b.y - a.y) / len * off, (b.x - a.x) / len * off};
      for (float sgn : {1.f, -1.f})
        stroke_polyline(f, {add(a, sgn * n.x, sgn * n.y), add(b, sgn * n.x, sgn * n.y)}, WHITE, 1.6f,
                        std::pair{std::vector<float>{6, 5}, 0.f});
    }
  }
  for (const auto& h : s.halves) {
    if (!s.is_paved(h.runway) || closed(s, h.runway)) continue;
    const ui::Point t = project(v, h.threshold);
    f.with_save([&](ui::canvas::Frame& fr) {
      fr.translate({t.x, t.y});
      fr.rotate(std::atan2(-h.dir.y, h.dir.x));
      // Six bars with the middle left open. At ui 1 the gap is about 2.1 pixels, which puts the
      // outer bars at 6.3, inside the half width of 8.
      const float gap = 16 * v.ui / 7.6f, len = std::max(11 * v.ui, 9.f), w = 1.2f * v.ui;
      for (float k : {-3.f, -2.f, -1.f, 1.f, 2.f, 3.f})
        fr.fill_rectangle({3 * v.ui, k * gap - w / 2}, {len, w}, v.palette->pad_ink);
      // Continues in the turned frame: 26 units down the runway, past the bars, then a quarter
      // turn so the name reads upright to an aircraft coming in over the threshold.
      fr.translate({26 * v.ui, 0});
      fr.rotate(-kPi / 2);
      // Works on a copy so leading zeros can be dropped: 09L is shown as 9L. The length check
      // keeps at least one character.
      std::string name = h.name;
      while (name.size() > 1 && name[0] == '0') name.erase(0, 1);
      label(fr, name, {0, 0}, std::max(11 * v.ui, 9.f), v.palette->pad_ink, true);
    });
  }
  for (std::uint64_t r = 0; r < s.runways.size(); ++r) {
    const auto& rw = s.runways[r];
    if (rw.surface != sim::kPaved || closed(s, r)) continue;
    // 46 pixels expressed in map units, left free at each end for the bars and the name. At ui 1
    // and scale 0.1 that is 460, so a runway shorter than 1150 gets no centre line.
    const float len = std::hypot(rw.b.x - rw.a.x, rw.b.y - rw.a.y), m = 46 * v.ui / v.scale;
    if (len < 2.5f * m) continue;
    const sim::Point u{(rw.b.x - rw.a.x) / len, (rw.b.y - rw.a.y) / len};
    stroke_polyline(
        f, {project(v, {rw.a.x + u.x * m, rw.a.y + u.y * m}), project(v, {rw.b.x - u.x * m, rw.b.y - u.y * m})},
        v.palette->pad_ink.scale_alpha(0.8f), 1.2f * v.ui, std::pair{std::vector<float>{8 * v.ui, 8 * v.ui}, 0.f});
  }
  if (sel && v.hover.kind == Hit::Kind::Half && v.hover.index < s.halves.size()) {
    const auto& h = s.halves[v.hover.index];
    if (!closed(s, h.runway)) {
      // A ready aircraft can use only its own half; hovering another one shows the neutral colour
      // instead of a verdict that does not apply to it.
      const bool own = !ready || ready->half == v.hover.index;
      const int verdict = own ? verdict_of(v.hover.index) : 3;
      const ui::Color colours[] = {GREEN, AMBER, RED};
      const ui::Color c = verdict < 3 ? colours[verdict].with_alpha(0.38f) : v.palette->board_ink.scale_alpha(0.38f);
      const auto& rw = s.runways[h.runway];
      float len = std::hypot(rw.b.x - rw.a.x, rw.b.y - rw.a.y) * (ready ? 1.f : 0.5f);
      const ui::Point t = project(v, h.threshold),
                      e = project(v, {h.threshold.x + h.dir.x * len, h.threshold.y + h.dir.y * len});
      const float w = band_width(h.runway);
      stroke_line(f, t, e, c, w);
      // Half the band's width across the runway, so the white outline below follows the band's
      // edges exactly.
      const ui::Point d = unit_screen(t, e), n{-d.y * w / 2, d.x * w / 2};
      stroke_polyline(f, {add(t, n.x, n.y), add(e, n.x, n.y), add(e, -n.x, -n.y), add(t, -n.x, -n.y), add(t, n.x, n.y)},
                      WHITE, 2);
    }
  }
}

// Without emphasis every stack is shown the same way. With a selection, stacks that can take the
// aircraft are outlined, solid under the pointer, while one that cannot appears only when hovered,
// in red. A stack skipped by `continue` loses its occupancy chip as well.
void draw_stacks(const View& v, ui::canvas::Frame& f, bool emphasise) {
  const sim::Sim& s = *v.sim;
  const auto& stacks = s.data().game.stacks;
  for (std::uint64_t i = 0; i < stacks.size(); ++i) {
    const auto pts = stack_outline_points(stacks[i], scene_view(v));
    const std::pair<std::vector<float>, float> dash{{7, 6}, 0};
    const bool hovered = v.hover.kind == Hit::Kind::Stack && v.hover.index == i;
    if (!emphasise) {
      stroke_polyline(f, pts, v.palette->stack_line, 2, dash);
    } else if (v.selected) {
      const bool can = s.can_hold(*v.selected, i);
      if (can && hovered)
        stroke_polyline(f, pts, v.palette->board_ink, 3);
      else if (can)
        stroke_polyline(f, pts, v.palette->board_ink.scale_alpha(0.75f), 2, dash);
      else if (hovered)
        stroke_polyline(f, pts, RED, 2, dash);
      else
        continue;
    } else {
      if (!hovered) continue;
      stroke_polyline(f, pts, RED, 2, dash);
    }
    const ui::Point c = project(v, stacks[i].c);
    const auto box = ui::canvas::Path::make_rounded_rectangle({c.x - 18, c.y - 10}, {36, 20}, ui::Radius(10));
    f.fill(box, v.palette->chip);
    if (v.palette->dark) f.stroke(box, ui::canvas::Stroke{}.with_color(v.palette->outline).with_width(1));
    // The shown capacity includes the extra holding places. With a cap of 3 and 1 extra, four
    // aircraft read 4/4, and the text turns red because no place is left.
    const std::uint64_t n = s.stack_occupancy(i), cap = stacks[i].cap + s.extra_holding;
    label(f, std::to_string(n) + "/" + std::to_string(cap), {c.x, c.y + 0.5f}, 11, n < cap ? WHITE : RED, true);
  }
}

}  // namespace tower::scene
