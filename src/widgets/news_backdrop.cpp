/*
 * Turns the news state and the current time into a plan of layers, glow and tint that the view can
 * draw without further timing logic. One eased weight drives both the picture opacities and the
 * glow's colour, so the two change together. A hidden backdrop returns early with an otherwise
 * default plan.
 */
#include "widgets/news_backdrop.h"

#include <algorithm>

namespace widgets {

NewsBackdropPlan plan_news_backdrop(const NewsBackdropState& news, const Palette& palette, float window_width,
                                    std::chrono::steady_clock::time_point now) {
  NewsBackdropPlan plan;
  const float elapsed = std::chrono::duration<float>(now - news.backdrop_since).count();
  // A previous key alone keeps the backdrop visible only until its fade-out ends.
  plan.visible = news.backdrop_key || (news.backdrop_previous_key && elapsed < news_cross_fade_seconds);
  if (!plan.visible) return plan;
  const float p = std::min(std::max(elapsed, 0.f) / news_cross_fade_seconds, 1.f);
  // Cubic ease-out: halfway through the time, p = 0.5 gives e = 0.875.
  const float e = 1 - (1 - p) * (1 - p) * (1 - p);
  const float a = palette[4].a;
  plan.glow = a;
  plan.tint = palette[8];
  const std::pair<const std::optional<std::string>*, float> layers[] = {{&news.backdrop_previous_key, 1 - e},
                                                                        {&news.backdrop_key, e}};
  // Previous goes first so that the current cover lands on top; a key without a picture adds
  // neither layer nor tint.
  for (const auto& [key, weight] : layers) {
    if (!*key || news.backdrop_pictures.empty()) continue;
    const auto found = news.backdrop_pictures.find(**key);
    if (found == news.backdrop_pictures.end()) continue;
    plan.layers.push_back({found->second, a * weight});
    const std::string& id = **key;
    const auto item = std::find_if(news.items.begin(), news.items.end(), [&](const auto& i) { return i.id == id; });
    if (item != news.items.end()) {
      ui::Color& t = plan.tint;
      const ui::Color c = item->accent;
      // Blends onto the tint left by the pass before, so at e = 1 the current accent has fully
      // replaced it.
      t = {t.r + weight * (c.r - t.r), t.g + weight * (c.g - t.g), t.b + weight * (c.b - t.b),
           t.a + weight * (c.a - t.a)};
    }
  }
  plan.side_band = window_width > 900 && news.items.size() > 1;
  return plan;
}

}  // namespace widgets
