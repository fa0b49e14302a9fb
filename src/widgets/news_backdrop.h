#pragma once
// The news page's backdrop: the blurred covers of the item being read and
// the one before it, cross-fading over 1.6 s, under four washes that keep the
// page's text readable.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "palette/palette.h"
#include "ui/core/image.h"
#include "ui/widget/container.h"
#include "ui/widget/element.h"
#include "ui/widget/image.h"
#include "ui/widget/linear.h"
#include "ui/widget/space.h"
#include "ui/widget/stack.h"
#include "widgets/washes.h"

namespace widgets {

// What the backdrop reads of the news page's state.
struct NewsBackdropState {
  struct Item {
    std::string id;
    ui::Color accent;
  };
  std::optional<std::string> backdrop_key;
  std::optional<std::string> backdrop_previous_key;
  std::chrono::steady_clock::time_point backdrop_since;
  std::map<std::string, ui::ImageHandle> backdrop_pictures;
  std::vector<Item> items;
  float header_height = 0;
};

struct NewsBackdropPlan {
  struct Layer {
    ui::ImageHandle picture;
    float opacity = 0;
  };
  bool visible = false;
  std::vector<Layer> layers;  // the previous cover under the current one
  ui::Color tint;             // of the corner glow
  float glow = 0;             // the page's appear progress
  bool side_band = false;
};

inline constexpr float news_cross_fade_seconds = 1.6f;

NewsBackdropPlan plan_news_backdrop(const NewsBackdropState& news, const Palette& palette, float window_width,
                                    std::chrono::steady_clock::time_point now);

template <class M>
ui::Element<M> news_backdrop(const NewsBackdropState& news, const Palette& palette, float window_width,
                             std::chrono::steady_clock::time_point now) {
  const NewsBackdropPlan plan = plan_news_backdrop(news, palette, window_width, now);
  if (!plan.visible) return ui::Element<M>(ui::Space());
  auto wash = [](ui::ContainerStyleFn style, ui::Length w, ui::Length h) {
    return ui::container(ui::Space()).width(w).height(h).style(std::move(style));
  };
  const ui::Length fill = ui::Length::fill();
  ui::Stack stack;
  stack.width(fill).height(fill);
  for (const auto& layer : plan.layers)
    stack.push(
        ui::image(layer.picture).width(fill).height(fill).content_fit(ui::ContentFit::Cover).opacity(layer.opacity));
  stack.push(wash(style::backdrop_wash(palette[0]), fill, fill));
  stack.push(
      wash(style::top_fade(palette[0], news.header_height + 40), fill, ui::Length::fixed(news.header_height + 180)));
  if (plan.side_band)
    stack.push(ui::row({ui::Space().width(fill).height(ui::Length::shrink()),
                        wash(style::side_fade(palette[0], 282), ui::Length::fixed(422), fill)}));
  stack.push(wash(style::corner_glow(plan.tint, plan.glow), fill, fill));
  return ui::Element<M>(stack);
}

}  // namespace widgets
