/*
 * Invents a radar scene by drawing random numbers from a single generator. The storms come first,
 * then the rings, the fixes, the airways and the traffic; airways index into the fixes, so those
 * must be placed before them. As every step advances the same generator, adding, dropping or
 * reordering a draw changes all that follows it for a given seed.
 */
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

#include "atc/random.h"
#include "atc/scene.h"

namespace atc {

namespace {

// Each thread seeds its source once from two 32-bit device values; later calls only step that
// source, so they don't touch the device again.
std::uint64_t fresh_seed() {
  thread_local Wyrand source([] {
    std::random_device device;
    return (std::uint64_t(device()) << 32) | device();
  }());
  return source.next();
}

// Removes and returns element i, moving the last one into its slot.
template <class T>
T take(std::vector<T>& list, std::size_t i) {
  // Needs i below the list's size, so the list can't be empty. The order of the rest changes,
  // which doesn't matter to random picks.
  T taken = list[i];
  list[i] = list.back();
  list.pop_back();
  return taken;
}

std::vector<ui::Point> blob_points(Wyrand& rng, unsigned n, ui::Point centre, float r) {
  const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(n);
  std::vector<ui::Point> points;
  points.reserve(n);
  for (unsigned k = 0; k < n; ++k) {
    const auto j = static_cast<float>(rng.below(31));
    // The angle shifts by at most 15 % of a step either way, so neighbours keep their order around
    // the centre. With 8 points the step is 45° and the shift at most 6.75°.
    const float angle = step * (j - 15) / 100 + step * static_cast<float>(k);
    const auto q = static_cast<float>(rng.below(51));
    // q runs from 0 to 50, which puts the radius between 0.75 and 1.25 times r.
    const float radius = r * (1 + (q - 25) / 100);
    points.push_back({centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius});
  }
  return points;
}

Storm make_storm(Wyrand& rng) {
  const auto x0 = static_cast<float>(rng.in(180, 820));
  const auto y0 = static_cast<float>(rng.in(180, 820));
  const auto big_r = static_cast<float>(180 + rng.below(101));
  const unsigned m = 2 + rng.below(2);
  const unsigned n = 7 + rng.below(4);
  const auto dx = static_cast<float>(rng.in(-30, 30));
  const auto dy = static_cast<float>(rng.in(-30, 30));
  Storm storm;
  // A short chain of blobs, each later one smaller.
  for (unsigned i = 0; i < m; ++i) {
    // m is 2 or 3, so the divisor is never 0; t goes from 0 at the first blob to 1 at the last,
    // which sits the full (dx, dy) away.
    const float t = static_cast<float>(i) / static_cast<float>(m - 1);
    const ui::Point centre{x0 + t * dx, y0 + t * dy};
    // With three blobs the factors are 1, about 0.82 and about 0.63; with two they are 1 and
    // 0.725.
    const float r = big_r * (1 - 0.55f * static_cast<float>(i) / static_cast<float>(m));
    storm.blobs.push_back({blob_points(rng, n, centre, r), i});
  }
  return storm;
}

void place_fixes(Wyrand& rng, Scene& scene) {
  std::vector<std::string_view> names(fix_names.begin(), fix_names.end());
  // The 100 tries are shared by all fixes and a crowded spot uses one up, so a scene can end with
  // fewer than 10. The 15 names can't run out before that limit.
  for (int attempts = 100; scene.fixes.size() < 10 && attempts > 0; --attempts) {
    const auto x = static_cast<float>(60 + rng.below(881));
    const auto y = static_cast<float>(rng.in(60, 940));
    bool crowded = false;
    for (const Fix& f : scene.fixes) crowded = crowded || too_close({f.x, f.y}, {x, y});
    if (crowded) continue;
    scene.fixes.push_back({take(names, rng.below(names.size())), x, y});
  }
}

void join_fixes(Wyrand& rng, Scene& scene) {
  const std::size_t wanted = 5 + rng.below(3);
  const std::size_t n = scene.fixes.size();
  int attempts = 60;
  while (scene.airways.size() < wanted && n >= 2 && attempts > 0) {
    std::size_t a = 0, b = 0;
    do {
      a = rng.below(n);
      b = static_cast<std::size_t>(rng.in(0, static_cast<std::int64_t>(n) - 1));
      // Counted on each draw, so repeated pairs use up tries too. This ends the loop when fewer
      // pairs exist than wanted, as with 2 fixes and their single pair.
      --attempts;
    } while (a == b && attempts > 0);
    // The attempts can run out on a fix paired with itself, which is no airway.
    if (a == b) break;
    // Lower index first, so that 4 to 1 and 1 to 4 are recognised as the same airway.
    const std::pair pair{std::min(a, b), std::max(a, b)};
    bool known = false;
    for (const auto& way : scene.airways) known = known || way == pair;
    if (!known) scene.airways.push_back(pair);
  }
}

void add_traffic(Wyrand& rng, Scene& scene) {
  std::vector<std::string_view> specials(special_callsigns.begin(), special_callsigns.end());
  for (int i = 0; i < 12; ++i) {
    Traffic t;
    t.x = static_cast<float>(60 + rng.below(881));
    t.y = static_cast<float>(rng.in(60, 940));
    t.heading = static_cast<float>(rng.below(360));
    const unsigned p = rng.below(100);
    // About one in five gets a special callsign, each used at most once; when none are left, an
    // airline code with a number from 100 to 9999 takes over.
    if (p < 20 && !specials.empty()) {
      t.callsign = take(specials, rng.below(specials.size()));
    } else {
      t.callsign = airline_codes[rng.below(airline_codes.size())];
      t.callsign += std::to_string(100 + rng.below(9900));
    }
    // Levels run from 80 to 390 and speeds from 18 to 49, so the label is always 8 characters and
    // fits its buffer.
    const unsigned level = 80 + rng.below(311);
    const unsigned speed = 18 + rng.below(32);
    char label[16];
    std::snprintf(label, sizeof label, "%03u - %02u", level, speed);
    t.label = label;
    scene.traffic.push_back(std::move(t));
  }
}

}  // namespace

Scene generate(std::optional<std::uint64_t> seed) {
  Wyrand rng(seed ? *seed : fresh_seed());
  Scene scene;
  const unsigned storms = 1 + rng.below(2);
  for (unsigned s = 0; s < storms; ++s) scene.storms.push_back(make_storm(rng));
  const auto cx = static_cast<float>(rng.in(250, 750));
  const auto cy = static_cast<float>(rng.in(250, 750));
  scene.centre = {cx, cy};
  scene.ring_spacing = static_cast<float>(80 + rng.below(31));
  place_fixes(rng, scene);
  join_fixes(rng, scene);
  add_traffic(rng, scene);
  return scene;
}

}  // namespace atc
