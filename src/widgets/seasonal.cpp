/*
 * Paints falling snow and fireworks over a canvas as pure functions of time. Flakes, rockets and
 * sparks have no stored state: each gets a seed from its index, and hash_unit turns that seed plus
 * a salt into fixed traits such as place, speed and size. The position at s.t is then computed
 * directly, so the same time and canvas size give the same picture. Changing a salt or the hash
 * therefore rearranges the scene.
 */
#include "widgets/seasonal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace widgets {

namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;

// Binds one seed, so that each trait needs only its own salt.
struct Hash {
  std::uint32_t seed;
  float operator()(std::uint32_t salt) const { return hash_unit(seed, salt); }
};

// The clamp lets callers pass fades that run below 0 or above 1, such as a fade-in at a negative
// time.
ui::Color rgb_alpha(const ui::Color& c, float a) { return c.with_alpha(std::clamp(a, 0.f, 1.f)); }

constexpr std::array<ui::Color, 6> dark_sparks = {
    ui::Color::rgb(1.0f, 0.8f, 0.35f),  ui::Color::rgb(1.0f, 0.38f, 0.35f), ui::Color::rgb(0.4f, 0.85f, 1.0f),
    ui::Color::rgb(1.0f, 0.45f, 0.85f), ui::Color::rgb(0.55f, 1.0f, 0.55f), ui::Color::rgb(1.0f, 1.0f, 1.0f)};
constexpr std::array<ui::Color, 6> light_sparks = {
    ui::Color::rgb(0.85f, 0.58f, 0.05f), ui::Color::rgb(0.88f, 0.2f, 0.2f), ui::Color::rgb(0.1f, 0.55f, 0.85f),
    ui::Color::rgb(0.8f, 0.2f, 0.62f),   ui::Color::rgb(0.2f, 0.66f, 0.3f), ui::Color::rgb(0.45f, 0.4f, 0.85f)};

// A particle's flight from the burst point: drag 1.7 a second, gravity 46 px/s².
struct Particle {
  float cos_t, sin_t, reach;
  ui::Point at(ui::Point b, float tau) const {
    // Distance under drag, which levels off at reach / 1.7. With reach 140 and tau 1 it is about
    // 67, and gravity adds 23 downwards.
    const float d = (1 - std::exp(-1.7f * tau)) * reach / 1.7f;
    return {b.x + cos_t * d, b.y + sin_t * d + 23 * tau * tau};
  }
};
Particle particle(std::uint32_t k, std::uint32_t n, std::uint32_t rocket, float speed) {
  // A burst has at most 69 particles, fewer than 97, so the numbers of different rockets do not
  // overlap.
  const std::uint32_t p = index_seed(k + 97u * rocket);
  // Each particle has its own slot of the circle and moves at most 0.6 of a slot within it, which
  // keeps the ring irregular but without large gaps.
  const float theta = (0.6f * hash_unit(p, 0xB10D6C1C) + float(k)) * two_pi / float(n);
  const float v = hash_unit(p, 0x34E6A66B);
  const float u = 2 * v - 1;
  // Treats u as depth in a sphere seen from the side: u = 0 gives full speed, u = 0.8 gives 0.6 of
  // it. The floor of 0.12 keeps particles from staying at the centre.
  const float m = std::max(std::sqrt(std::max(1 - u * u, 0.f)), 0.12f) * speed;
  return {std::cos(theta), std::sin(theta), m};
}

}  // namespace

// Gives steps of 1/10000 from 0 to 0.9999, never 1, so scaling by a count and truncating stays
// below that count. Unsigned overflow in the product wraps by definition.
float hash_unit(std::uint32_t seed, std::uint32_t salt) {
  std::uint32_t x = seed ^ salt;
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  return float(x % 10000u) / 10000.f;
}

ui::canvas::Path snowflake_path(float angle, float size, float x, float y) {
  ui::canvas::Path path;
  for (float phi : {angle, angle + 1.0471976f, angle + 2.0943952f}) {
    const float dx = size * std::cos(phi), dy = size * std::sin(phi);
    path.move_to({x - dx, y - dy}).line_to({x + dx, y + dy});
  }
  return path;
}

ui::canvas::Path burst_streaks_path(std::uint32_t n, std::uint32_t rocket, float speed, ui::Point centre, float E) {
  ui::canvas::Path path;
  for (std::uint32_t k = 0; k < n; ++k) {
    const Particle pt = particle(k, n, rocket, speed);
    // A streak covers the last 0.16 s of flight; earlier than that its tail stays at the burst
    // point.
    path.move_to(pt.at(centre, std::max(E - 0.16f, 0.f))).line_to(pt.at(centre, E));
  }
  return path;
}

void draw_snowfall(ui::canvas::Frame& frame, const Seasonal& s) {
  const float w = frame.width(), h = frame.height();
  const ui::Color colour = s.dark ? ui::Color::rgb(1, 1, 1) : ui::Color::rgb(0.5f, 0.62f, 0.8f);
  const float fade = std::min(s.t / 1.5f, 1.f) * s.alpha;
  const float span = h + 24;
  for (std::uint32_t i = 0; i < 70; ++i) {
    const Hash H{index_seed(i)};
    const float a = H(0x2EE6D456), b = H(0xAB0D1E21), c0 = H(0x253140B8), c1 = H(0xBF258B33), c2 = H(0x3949FD8A),
                c3 = H(0xB37C2005), c4 = H(0x0D606A9C);
    const float v = 12 + 34 * a + 8 * b;
    // The fall wraps from 12 below the canvas to 12 above it. With h = 600, c0 = 0.5, v = 30 and t
    // = 20, 912 wraps to 288 and y is 276.
    const float y = std::fmod(c0 * span + s.t * v, span) - 12;
    const float sway = std::sin(two_pi * c3 + s.t * (0.35f + 0.5f * c2)) * (5 + 12 * c1);
    const float x = c4 * w + sway;
    // Alpha is 0 within 4 units of the top and bottom and full from 32 on, which hides the jump of
    // the wrap.
    const float g = std::clamp(std::min((y - 4) / 28, (h - 4 - y) / 28), 0.f, 1.f);
    const ui::Color ink = rgb_alpha(colour, (0.22f + 0.55f * a) * fade * g);
    // Only the largest, fastest and brightest flakes get arms; the rest are dots.
    if (a > 0.86f) {
      const float size = 3.2f + 2 * H(0x87945D17);
      float spin = s.t * (0.3f + 0.4f * H(0x01B887EE));
      if (!(H(0x9BACCA79) > 0.5f)) spin = -spin;
      frame.stroke(snowflake_path(spin, size, x, y),
                   ui::canvas::Stroke().with_color(ink).with_width(1.1f).with_cap(ui::canvas::LineCap::Round));
    } else {
      frame.fill(ui::canvas::Path::make_circle({x, y}, 0.8f + 1.8f * a), ink);
    }
  }
}

std::pair<std::uint32_t, std::uint32_t> live_rockets(float t) {
  // At t = 5 this gives 3 to 10. The caller must still skip rockets not yet launched or already
  // burnt out. The max with 0 keeps negative values out of the unsigned casts.
  const float first = std::max(std::floor(2 * (t - 3.35f)), 0.f);
  const float last = std::max(std::ceil(2 * t), 0.f);
  return {std::uint32_t(first), std::uint32_t(last)};
}

void draw_fireworks(ui::canvas::Frame& frame, const Seasonal& s) {
  const float w = frame.width(), h = frame.height();
  const auto& colours = s.dark ? dark_sparks : light_sparks;
  const auto [first, last] = live_rockets(s.t);
  for (std::uint32_t i = first; i <= last; ++i) {
    const Hash H{index_seed(i)};
    const float c0 = H(0xB7C97181), c1 = H(0x39F52F18), c2 = H(0xAFB84FA5), c3 = H(0x3222BBF6), c4 = H(0xA3E1E493),
                c5 = H(0x258D922A);
    const float t0 = 0.5f * float(i) + 0.3f + 0.4f * c3;
    const float x0 = w * (0.2f + 0.6f * c1);
    const ui::Point burst{x0 + 60 * (c4 - 0.5f), h * (0.14f + 0.3f * c5)};
    const float rise = 0.9f + 0.45000005f * c0;
    const ui::Color colour = colours[std::uint32_t(6 * c2) % 6];
    // L is the time since launch and M the share of the climb done; M = 1 is the burst.
    const float L = s.t - t0, M = L / rise;
    if (M < 0) continue;
    if (M < 1) {
      for (int j = 0; j < 7; ++j) {
        const float sj = std::clamp(M - 0.025f * float(j), 0.f, 1.f);
        // Eases out, so the rocket slows near the top: halfway through the climb time it has
        // covered 0.75 of the way.
        const float g = 1 - (1 - sj) * (1 - sj);
        const ui::Point c{x0 + (burst.x - x0) * g, h + (burst.y - h) * g};
        frame.fill(ui::canvas::Path::make_circle(c, 1.6f - 0.18f * float(j)),
                   rgb_alpha(colour, (1 - float(j) / 7) * 0.9f * s.alpha));
      }
      continue;
    }
    const float E = L - rise;
    // Must come before the pow below, where a negative base would give NaN.
    if (E > 2) continue;
    if (E < 0.18f)
      frame.fill(ui::canvas::Path::make_circle(burst, 10 + 60 * E),
                 rgb_alpha(colour, (1 - E / 0.18f) * 0.28f * s.alpha));
    const float Q = std::pow(1 - 0.5f * E, 1.4f);
    const std::uint32_t n = 44 + std::uint32_t(26 * H(0x11A4053C));
    const float speed = 140 + 70 * H(0x9B5032B7);
    const ui::canvas::Path streaks = burst_streaks_path(n, i, speed, burst, E);
    // A wide faint stroke under a narrow bright one of the same path makes the glow.
    frame.stroke(streaks, ui::canvas::Stroke()
                              .with_color(rgb_alpha(colour, 0.22f * Q * s.alpha))
                              .with_width(5)
                              .with_cap(ui::canvas::LineCap::Round));
    frame.stroke(streaks, ui::canvas::Stroke()
                              .with_color(rgb_alpha(colour, 0.9f * Q * s.alpha))
                              .with_width(1.8f)
                              .with_cap(ui::canvas::LineCap::Round));
    if (E > 0.9f)
      for (std::uint32_t k = 0; k < n; k += 2) {
        // The same arguments as for the streaks put each twinkling dot on the head of its streak.
        const Particle pt = particle(k, n, i, speed);
        const float twinkle = 0.5f + 0.5f * std::sin(9 * hash_unit(index_seed(k + 97u * i), 0xBADAF8F2) + 22 * E);
        frame.fill(ui::canvas::Path::make_circle(pt.at(burst, E), 1.4f), rgb_alpha(colour, twinkle * Q * s.alpha));
      }
  }
}

}  // namespace widgets
