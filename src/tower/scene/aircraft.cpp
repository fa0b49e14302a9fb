// The aircraft: outlines with shadows, rings and status marks, the overlay
// for the selected aircraft and the runway pick of an upgrade.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tower/scene/draw_kit.h"
#include "tower/scene/markers.h"
#include "tower/sprites/sprites.h"

namespace tower::scene {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Pixels the shadow is moved right and down. High terrain brings the shadow closer, but
// min(altitude, 2) keeps a flying aircraft visibly off the ground. At ui 1, altitude 10 over
// height 90 gives 0.7 * (10 - 2) = 5.6, and over height 450 it gives 0.7 * 2 = 1.4.
float shadow_offset(const View& v, const sim::Aircraft& a) {
  if (a.altitude <= 0) return 0;
  const float terrain = v.sim->airport->height_at(a.pos.x, a.pos.y);
  return 0.7f * std::max(a.altitude - terrain / 45, std::min(a.altitude, 2.f)) * v.ui;
}

// Angles are radians from the right-hand side and grow clockwise, because screen y points down;
// -kPi / 2 is therefore the top, where the rings below start.
void arc(ui::canvas::Frame& f, ui::Point c, float r, float from, float to, ui::Color colour, float width,
         bool round = false) {
  ui::canvas::Path p;
  p.arc(c, r, from, to);
  auto stroke = ui::canvas::Stroke{}.with_color(colour).with_width(width);
  if (round) stroke.with_cap(ui::canvas::LineCap::Round);
  f.stroke(p, stroke);
}

bool is_generic(sim::AircraftKind k) { return static_cast<std::uint8_t>(k) >= 7; }

// Marks the runway ends that matter to the selected aircraft. One that is ready for takeoff gets a
// single chevron past the far end of its own half, coloured by the takeoff verdict; any other gets
// one before each open threshold that runway_fit rates 0 to 2.
void chevrons(const View& v, ui::canvas::Frame& f, const sim::Aircraft& sel) {
  const sim::Sim& s = *v.sim;
  const auto* ready = std::get_if<sim::Ready>(&sel.state);
  // 26 screen pixels turned into map units, but at least 170. At scale 0.1 that is 260; at scale
  // 0.2 it would be 130, so 170 is used.
  const float m = std::max(26 / v.scale, 170.f);
  for (std::uint64_t hi = 0; hi < s.halves.size(); ++hi) {
    const auto& h = s.halves[hi];
    if (s.runways[h.runway].closed_until > s.clock) continue;
    ui::Color tone;
    if (ready) {
      if (ready->half != hi) continue;
      const ui::Color tones[] = {GREEN, AMBER, RED};
      tone = tones[static_cast<int>(takeoff_verdict(s, sel.id).tone)];
    } else {
      const auto light = s.runway_fit(sel.kind, hi).light;
      // A light above 2 has no tone, so this skip also keeps the index into the three tones in
      // range.
      if (light > 2) continue;
      const ui::Color tones[] = {GREEN, AMBER, RED};
      tone = tones[light];
    }
    // Measured from the threshold along the half's direction: past the far end for a takeoff, and
    // negative, so ahead of the threshold, for an arrival.
    const float along = ready ? h.length_m + m : -m;
    const ui::Point p = project(v, {h.threshold.x + h.dir.x * along, h.threshold.y + h.dir.y * along});
    float a = s.is_paved(h.runway) ? 1.f : 0.8f;
    if (v.hover.kind == Hit::Kind::Half && v.hover.index == hi) a *= 1.4f;
    f.with_save([&](ui::canvas::Frame& fr) {
      fr.translate({p.x, p.y});
      // The y component is negated because map y grows upward and screen y downward.
      fr.rotate(std::atan2(-h.dir.y, h.dir.x));
      const auto c = chevron_path(a);
      fr.fill(c, tone);
      fr.stroke(c, ui::canvas::Stroke{}.with_color(WHITE).with_width(2));
    });
  }
}

// A good landing or pad arrival bursts into eight rays for 0.9 s.
void landing_burst(const View& v, ui::canvas::Frame& f, const sim::Aircraft& a, ui::Point p, float r) {
  if (!a.label || a.label->style != sim::kStyleGood) return;
  if (!std::holds_alternative<sim::Rollout>(a.state) && !std::holds_alternative<sim::OnPad>(a.state)) return;
  // Runs from 0 to 1 over the burst, counted from the moment the label was set.
  const float g = std::clamp((v.sim->clock - a.label->at) / 0.9f, 0.f, 1.f);
  if (g >= 1) return;
  // The rays move outward and lengthen as they fade: from r + 4 to r + 9 at the start, r + 9 to r
  // + 16 halfway, always clear of the ring of radius r.
  const float from = r + 4 + 10 * g, to = r + 9 + 14 * g;
  for (int k = 0; k < 8; ++k) {
    const float t = static_cast<float>(k) * kPi / 4, c = std::cos(t), s = std::sin(t);
    stroke_line(f, {p.x + from * c, p.y + from * s}, {p.x + to * c, p.y + to * s}, WHITE.with_alpha(1 - g), 2);
  }
}

// The runway flags the pending upgrade sets; none when no runway upgrade waits.
const std::vector<bool>* pick_fitted(const sim::Sim& s) {
  // The returned pointer refers to the simulation's own vector, so it must not be kept beyond the
  // current frame's use.
  switch (s.cards.pending_runway_upgrade) {
    case 0:
      return &s.fast_exit;
    case 3:
      return &s.crosswind_kit;
    case 4:
      return &s.ils;
    default:
      return nullptr;
  }
}

// A paved runway that does not have the pending upgrade yet.
bool pick_eligible(const sim::Sim& s, const std::vector<bool>& fitted, std::uint64_t r) {
  // A flag list shorter than the runway list is allowed; a runway beyond its end counts as not
  // fitted.
  return s.is_paved(r) && !(r < fitted.size() && fitted[r]);
}

// Dims the whole board, then repaints the runways that can take the pending upgrade on top. The
// veil is laid before the null check, so a pending value that pick_fitted does not know still dims
// the board but offers no runway.
void upgrade_pick(const View& v, ui::canvas::Frame& f) {
  const sim::Sim& s = *v.sim;
  f.fill_rectangle({0, 0}, {v.width, v.height}, v.palette->veil);
  const std::vector<bool>* fitted = pick_fitted(s);
  if (!fitted) return;
  std::optional<std::uint64_t> hovered;
  // Hover names a half, and either half of a runway leads to the same runway index.
  if (v.hover.kind == Hit::Kind::Half && v.hover.index < s.halves.size()) hovered = s.halves[v.hover.index].runway;
  // The glow must come before the loop, whose bands cover its middle. At ui 1 the widths are 32
  // for the glow, 24 for the white and 16 for the fill, so 4 pixels of white and 4 of glow show on
  // each side.
  if (hovered && pick_eligible(s, *fitted, *hovered))
    stroke_line(f, project(v, s.runways[*hovered].a), project(v, s.runways[*hovered].b), GREEN.with_alpha(0.85f),
                16 * v.ui + 16);
  for (std::uint64_t r = 0; r < s.runways.size(); ++r) {
    if (!pick_eligible(s, *fitted, r)) continue;
    const ui::Point a = project(v, s.runways[r].a), b = project(v, s.runways[r].b);
    stroke_line(f, a, b, WHITE, 16 * v.ui + 8);
    stroke_line(f, a, b, v.palette->pad_fill, 16 * v.ui);
  }
}

// The foot of the perpendicular is clamped to the segment, so beyond an end the distance is to
// that end point. For a = (0, 0), b = (10, 0) and p = (13, 4), t is 1.3 clamped to 1 and the
// result is hypot(3, 4) = 5. The small floor avoids dividing by zero when both ends coincide,
// which then gives the distance to a.
float distance_to_segment(ui::Point p, ui::Point a, ui::Point b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / std::max(dx * dx + dy * dy, 1e-6f), 0.f, 1.f);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

}  // namespace

// The selection and the runway pick of an upgrade paint runways again, opaque,
// above their veil, and a selected helicopter's helipads likewise: they would
// hide every aircraft rolling on a runway, flying low over one or standing on
// a pad while the run goes on. Those aircraft leave their usual layer and are
// drawn right after the last of these; the others stay dimmed under the veil.
bool lifted_over_highlights(const View& v, const sim::Aircraft& a) {
  const sim::Aircraft* sel = selected_aircraft(v);
  // The selected aircraft is handled on its own at the end of draw_overlay, so lifting it here
  // would draw it twice.
  if (sel && sel->id == a.id) return false;
  const sim::Sim& s = *v.sim;
  const std::vector<bool>* fitted = pick_fitted(s);
  if (!sel && !fitted) return false;
  const ui::Point p = project(v, a.pos);
  // The ring radius counts as part of the aircraft, so a ring that merely touches a highlight is
  // lifted whole instead of being cut by it.
  const float reach = ring_radius(v, a, emphasis_of(v, a));
  for (std::uint64_t r = 0; r < s.runways.size(); ++r) {
    const auto& rw = s.runways[r];
    // These widths mirror what upgrade_pick and draw_runways paint and must change with them. At
    // ui 1 they are 16, 10 and 7.55; the last is the dashed edge's offset of 6.75 plus half its
    // line width of 1.6. The upgrade pick is tested first because its band is the widest when a
    // selection and a pick overlap.
    float body = 0;  // half the width painted along the runway
    if (fitted && pick_eligible(s, *fitted, r))
      body = (16 * v.ui + 16) / 2;  // out to the hovered runway's glow
    else if (sel && rw.surface == sim::kPaved)
      body = (16 * v.ui + 4) / 2;  // a closed runway's hazard band is the widest
    else if (sel && rw.surface == sim::kStrip && sel->kind == sim::AircraftKind::BUSH_DUNMORE)
      body = 4.5f * v.ui * 0.5f + 5.3f;  // out to its dashed edges
    else
      continue;
    if (distance_to_segment(p, project(v, rw.a), project(v, rw.b)) <= body + reach) return true;
  }
  if (sel && sel->kind == sim::AircraftKind::BRAKKA) {
    // Each pad is given the hovered size, whether or not the pointer is on it. At ui 1 this is
    // 1.25 * 13 + 9 = 25.25, matching the largest glow in draw_helipads.
    const float pad = 1.25f * std::max(13 * v.ui, 10.f) + 9;  // out to a hovered pad's glow
    for (const auto& c : s.helipads) {
      const ui::Point q = project(v, c);
      if (std::hypot(p.x - q.x, p.y - q.y) <= pad + reach) return true;
    }
  }
  return false;
}

// Paints from the bottom up: shadow, selection or hover outline, then the filled shapes. The
// outlines are centred on the body's edge, so the fills drawn later cover their inner half and
// leave a rim outside.
void draw_silhouette(const View& v, ui::canvas::Frame& f, const sim::Aircraft& a) {
  const ui::Point p = project(v, a.pos);
  const float e = emphasis_of(v, a);
  const float d = size_px(a.kind) * v.ui * e;
  // Crab is added to the heading so the nose points where the aircraft is turned, not only where
  // it travels; the sign flips for screen y pointing down.
  const float angle = -(a.heading + a.crab);
  const float o = shadow_offset(v, a);
  const float c = std::cos(angle), s = std::sin(angle);
  const Placement at{p.x, p.y, c, s, d};
  const Outline outline = outline_of(a.kind);
  const auto body = silhouette_path(outline, at);
  f.fill(silhouette_path(outline, Placement{p.x + o, p.y + o, c, s, d}),
         v.palette->shadow_tint.with_alpha(v.palette->shadow_alpha * a.alpha));
  if (v.selected == a.id) {
    // The wider ink stroke must go first. White then covers its middle and leaves 2.25 pixels of
    // white outside the body, with 1.75 pixels of ink around that.
    f.stroke(body, ui::canvas::Stroke{}.with_color(INK.with_alpha(a.alpha)).with_width(8));
    f.stroke(body, ui::canvas::Stroke{}.with_color(WHITE.with_alpha(a.alpha)).with_width(4.5f));
  } else if (e > 1) {
    f.stroke(body, ui::canvas::Stroke{}.with_color(WHITE.with_alpha(a.alpha)).with_width(3));
  }
  // VIP gold wins over the grey of the generic kinds.
  const ui::Color fill = a.vip ? VIP_GOLD : is_generic(a.kind) ? ui::Color::rgb(0.87451f, 0.866667f, 0.839216f) : WHITE;
  // Shape by shape from the last: each shape's fill covers the outlines of the
  // shapes drawn before it, so a wing's edge never shows over an engine pod.
  const auto shapes = aircraft_outline(outline);
  for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
    ui::canvas::Path shape;
    polyline_path(shape, *it, at);
    f.fill(shape, fill.with_alpha(a.alpha));
    f.stroke(shape, ui::canvas::Stroke{}.with_color(INK.with_alpha(a.alpha)).with_width(1.4f));
  }
  if (a.kind == sim::AircraftKind::SEA_DUNMORE)
    for (float lo : {0.1f, -0.19f}) f.fill(marker_path(at, lo), ui::Color::rgb8(74, 79, 87, a.alpha));
  if (a.kind == sim::AircraftKind::TALLOW) {
    const auto g = plane_glyph_path(at);
    f.fill(g, ui::Color::rgb8(228, 226, 220, a.alpha));
    f.stroke(g, ui::canvas::Stroke{}.with_color(INK.with_alpha(a.alpha)).with_width(1.2f));
  }
}

// Picture version of draw_silhouette, with the same placement, shadow offset and paint order. A
// kind without a table entry falls back to the silhouette, so callers need no check for a missing
// picture.
void draw_sprite(const View& v, ui::canvas::Frame& f, const sim::Aircraft& a) {
  const auto& table = sprites::table();
  const auto it = table.find(static_cast<std::uint8_t>(a.kind));
  if (it == table.end()) return draw_silhouette(v, f, a);
  const sprites::Sprite& sprite = it->second;
  const float e = emphasis_of(v, a);
  const float b = size_px(a.kind) * v.ui * e;
  // The picture is chosen by its size in device pixels, hence ui_scale, while all drawing below
  // stays in logical pixels.
  const std::size_t i = sprite.pick(b * v.ui_scale);
  const sprites::SizedSprite& pic = sprite.sizes[i];
  // `size` is the part that must measure b on screen; width and height include more than that and
  // scale by the same factor. A picture with size 64 and width 80 drawn at b = 32 gets k = 0.5 and
  // is 40 wide.
  const float k = b / static_cast<float>(pic.size);
  const float w = static_cast<float>(pic.width) * k, h = static_cast<float>(pic.height) * k;
  const float angle = -(a.heading + a.crab);
  const ui::Point p = project(v, a.pos);
  const float o = shadow_offset(v, a);
  // Takes the centre of the picture, while draw_image wants the top-left corner.
  const auto put = [&](const ui::ImageHandle& image, ui::Point at, float opacity, float iw, float ih, float rot) {
    ui::canvas::Image img;
    img.handle = image;
    img.opacity = opacity;
    img.rotation = rot;
    f.draw_image({at.x - iw / 2, at.y - ih / 2, iw, ih}, img);
  };
  put(pic.shadow, {p.x + o, p.y + o}, v.palette->shadow_alpha * a.alpha, w, h, angle);
  if (v.selected == a.id) {
    put(pic.select_halo, p, a.alpha, w, h, angle);
    put(pic.select_ring, p, a.alpha, w, h, angle);
  } else if (e > 1) {
    put(pic.hover_ring, p, a.alpha, w, h, angle);
  }
  put(pic.image, p, a.alpha, w, h, angle);
  // The rotor lists share the index of the chosen body size. Only the image list is checked, so
  // the shadow and width lists must be at least as long.
  if (sprite.rotor && i < sprite.rotor->images.size()) {
    const auto& rotor = *sprite.rotor;
    // The axis is a fraction of the picture inside an 8-pixel margin; subtracting half the full
    // width makes it an offset from the centre. With width = size + 16 and an axis of 0.5, rx is
    // 0.
    const float rx = (static_cast<float>(pic.size) * rotor.axis[0] + 8 - static_cast<float>(pic.width) / 2) * k;
    const float ry =
        ((static_cast<float>(pic.height) - 16) * rotor.axis[1] + 8 - static_cast<float>(pic.height) / 2) * k;
    const float c = std::cos(angle), s = std::sin(angle);
    // The offset is turned by the body's angle, so the hub stays on the same spot of the fuselage
    // at every heading.
    const ui::Point centre{p.x + rx * c - ry * s, p.y + rx * s + ry * c};
    const float side = static_cast<float>(rotor.widths[i]) * k;
    // Uses the simulation's clock rather than the view's, unlike the pulsing marks. The body's
    // angle is added so the spin is relative to the aircraft.
    const float turn = angle + 14 * v.sim->clock;
    put(rotor.shadows[i], {centre.x + o, centre.y + o}, v.palette->shadow_alpha * a.alpha * 0.6f, side, side, turn);
    put(rotor.images[i], centre, a.alpha, side, side, turn);
  }
}

// Rings and signs around one aircraft, all faded by its alpha. The airborne and Ready branches
// exclude each other; an aircraft in neither gets at most the landing burst.
void draw_aircraft_marks(const View& v, ui::canvas::Frame& f, const sim::Aircraft& a) {
  const ui::Point p = project(v, a.pos);
  const float r = ring_radius(v, a, emphasis_of(v, a));
  const float al = a.alpha;
  const bool vantor = a.kind == sim::AircraftKind::VANTOR;
  if (airborne(a)) {
    circle(f, p, r, std::nullopt, v.palette->ring.scale_alpha(al), 3);
    const bool low = a.fuel < 0.25f && !vantor;
    // Fuel empties the ring from a full turn towards the top: 0.25 leaves the arc from the top to
    // the right-hand side. A VANTOR shows a full ring whatever its fuel and gets no low-fuel
    // warning.
    const float end = vantor ? 3 * kPi / 2 : -kPi / 2 + 2 * kPi * std::clamp(a.fuel, 0.f, 1.f);
    if (low)
      arc(f, p, r, -kPi / 2, end, RED.with_alpha(al * (0.55f + 0.45f * std::sin(7 * v.clock))), 3.5f);
    else
      arc(f, p, r, -kPi / 2, end, v.palette->board_ink.scale_alpha(al), 3);
    if (low) {
      const ui::Point b{p.x + 0.75f * r, p.y - 0.75f * r};
      circle(f, b, 7, RED.with_alpha(al), WHITE.with_alpha(al), 1.5f);
      label(f, "!", {b.x, b.y + 0.5f}, 10, WHITE.with_alpha(al), true);
    }
    if (std::holds_alternative<sim::GoAround>(a.state)) {
      const ui::Point c{p.x + r + 20, p.y - 2};
      const ui::Color ink = v.palette->board_ink.scale_alpha(al);
      arc(f, c, 9, 0.4712389f, 4.2411504f, ink, 2, true);
      // The head sits where the arc ends (243°), turned along its tangent:
      // 27° anticlockwise on screen.
      f.with_save([&](ui::canvas::Frame& fr) {
        fr.translate({c.x - 4.0859118f, c.y - 8.01906f});
        fr.rotate(-0.4712389f);
        fr.fill(arrow_head_path(), ink);
      });
    }
    // A small padlock, the rounded box being its body and the half circle above it the shackle,
    // marks a flight on short final.
    if (const auto* fl = std::get_if<sim::Flying>(&a.state); fl && sim::on_short_final(*fl)) {
      const ui::Point c{p.x + r + 13, p.y - 0.5f * r - 2};
      f.fill(ui::canvas::Path::make_rounded_rectangle({c.x - 6, c.y}, {12, 9}, ui::Radius(2)),
             v.palette->board_ink.scale_alpha(al));
      arc(f, c, 4, kPi, 2 * kPi, v.palette->board_ink.scale_alpha(al), 2);
    }
  } else if (const auto* ready = std::get_if<sim::Ready>(&a.state)) {
    circle(f, p, r, std::nullopt, v.palette->ring.scale_alpha(al), 3);
    // The ring drains over 40 units of waiting: at 10 it shows three quarters, and past 30 it
    // turns amber.
    const float pr = std::clamp(1 - ready->elapsed / 40, 0.f, 1.f);
    const float pulse = 0.6f + 0.4f * (0.5f + 0.5f * std::sin(2.4f * v.clock));
    arc(f, p, r, -kPi / 2, -kPi / 2 + 2 * kPi * pr, (pr < 0.25f ? AMBER : GREEN).with_alpha(al * pulse), 3);
  }
  landing_burst(v, f, a, p, r);
}

// The order of layers carries the meaning here. Marks drawn before a veil are dimmed by it;
// highlighted runways, stacks and pads are repainted above it; lifted aircraft follow so the
// highlights do not hide them. Chevrons and the selected silhouette come last. Moving a step
// changes what is dimmed or covered.
void draw_overlay(const View& v, ui::canvas::Frame& f) {
  for (const auto& a : v.sim->aircraft)
    if (v.selected != a.id && !lifted_over_highlights(v, a)) draw_aircraft_marks(v, f, a);
  if (v.sim->cards.pending_runway_upgrade != sim::kNoCard) upgrade_pick(v, f);
  const sim::Aircraft* sel = selected_aircraft(v);
  if (sel) {
    f.fill_rectangle({0, 0}, {v.width, v.height}, v.palette->veil);
    draw_runways(v, f, true);
    draw_stacks(v, f, true);
    if (sel->kind == sim::AircraftKind::BRAKKA) draw_helipads(v, f, true);
  }
  for (const auto& a : v.sim->aircraft) {
    if (!lifted_over_highlights(v, a)) continue;
    if (has_sprite(a.kind))
      draw_sprite(v, f, a);
    else
      draw_silhouette(v, f, a);
    draw_aircraft_marks(v, f, a);
  }
  if (!sel) return;
  chevrons(v, f, *sel);
  // Only a selected aircraft without a sprite is drawn here; its marks were left out of the first
  // loop and are not added by this function.
  if (!has_sprite(sel->kind)) draw_silhouette(v, f, *sel);
}

}  // namespace tower::scene
