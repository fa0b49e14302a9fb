/*
 * Works out values the window view is drawn with: faded and overlay palettes, entrance values, the
 * backdrop picture and the notices' clocks. Each function reads its arguments and changes nothing
 * in the App; functions that depend on time take it as an argument, so a fixed state and instant
 * give a repeatable value. The overlay and notice entrances share one easing curve.
 */
#include "main/view_parts.h"

#include <algorithm>
#include <cmath>

#include "checklists/screen.h"
#include "library/state.h"

namespace {

constexpr float overlay_seconds = 0.18f;

bool backdrop_allowed_on_page(const App& app) {
  switch (app.page) {
    case Page::Library:
    case Page::Catalog:
    case Page::News:
    case Page::Account:
      return !app.open_product;
    case Page::Checklists:
      // Checklists keeps its own open product, so open_product on the App says nothing here; the
      // lookup must find none.
      return checklists::open_product(app.checklists, app.library->products) == nullptr;
    default:
      return true;
  }
}

}  // namespace

// Only the page's own surfaces and texts fade in: the ground (0), the sunken
// surface (3) and the backdrop's two shades (15, 16) are the window's around
// and under the page and keep their alpha, so they never blink with it.
Palette faded_palette(const Palette& palette, float k) {
  // Alphas are multiplied, not set: fading twice by 0.5 leaves 0.25, so fade a palette once.
  Palette out = palette;
  for (std::size_t i = 1; i <= 14; ++i)
    if (i != 3) out.colors[i] = out.colors[i].scale_alpha(k);
  return out;
}

Palette overlay_palette(const Palette& palette) {
  // The two replacements ignore the alpha of `palette`, so a fade applied before this call is lost
  // on them; fade afterwards.
  Palette out = palette;
  out.colors[5] = palette.dark ? ui::Color::from_hex(0xC4C0B6) : ui::Color::from_hex(0x5C5C5C);
  out.colors[11] = palette.dark ? ui::Color::from_hex(0x8FD3B2) : ui::Color::from_hex(0x1D6B4D);
  return out;
}

float ease_out_cubic(float u) {
  const float v = 1 - std::clamp(u, 0.f, 1.f);
  return 1 - v * v * v;
}

float seconds_between(Instant from, Instant to) {
  return std::max(std::chrono::duration<float>(to - from).count(), 0.f);
}

float modal_progress(const App& app, Instant now) {
  if (app.fade_override) return *app.fade_override;
  // The smaller of two curves wins. At 90 ms the entrance gives 1 - 0.125 = 0.875, while a fade
  // mark of the same age gives 0.125. Past 180 ms the mark gives 0, so overlays stay at 0 until it
  // is cleared.
  float p = 1;
  if (app.overlay_key) p = ease_out_cubic(seconds_between(app.overlay_key_at, now) / overlay_seconds);
  if (app.page_fade_mark) {
    const float u = std::min(seconds_between(*app.page_fade_mark, now) / overlay_seconds, 1.f);
    const float out = (1 - u) * (1 - u) * (1 - u);
    if (!std::isnan(out)) p = std::min(p, out);
  }
  return p;
}

const ui::ImageHandle* backdrop_picture(const App& app) {
  if (!app.jigsaw_picture || !app.prefs.backdrop) return nullptr;
  const JigsawPicture& picture = *app.jigsaw_picture;
  if (picture.key.slug != *app.prefs.backdrop) return nullptr;
  // A picture graded for the other theme would clash with this palette: the
  // radar shows until this theme's picture arrives.
  if (picture.key.dark != app.palette.dark) return nullptr;
  if (!backdrop_allowed_on_page(app)) return nullptr;
  return &picture.image;
}

widgets::SharedSnapshot overlay_snapshot(const App& app) {
  if (!app.overlay_backdrop) return nullptr;
  const Backdrop& b = *app.overlay_backdrop;
  auto snapshot = std::make_shared<blur::WindowSnapshot>();
  snapshot->image = b.image;
  snapshot->luma = b.luma;
  snapshot->columns = b.columns;
  snapshot->pixel_size = {static_cast<float>(b.pixel_width), static_cast<float>(b.pixel_height)};
  snapshot->logical_size = b.logical_size;
  return snapshot;
}

float notice_entrance(float age_seconds) { return ease_out_cubic(age_seconds / 0.35f); }

LifeShares life_shares(float age_seconds) {
  // A notice runs for 5 s: at 1.25 s the weights are 750 and 250, from 5 s on 1 and 1000.
  const float s = std::min(std::max(age_seconds, 0.f) / 5.f, 1.f);
  auto share = [](float v) {
    const auto n = static_cast<std::uint16_t>(std::clamp(v, 0.f, 65535.f));
    return n == 0 ? std::uint16_t{1} : n;
  };
  return {share((1 - s) * 1000), share(s * 1000)};
}

bool notice_visible(const Notice& notice, Instant last_tick) { return notice.created <= last_tick; }
