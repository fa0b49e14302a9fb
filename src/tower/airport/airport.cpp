/*
 * Builds airports from their files and answers terrain heights. cached tries the cache, then
 * fetches the files through registered and hands them to build. build leaves `heights` either as a
 * full grid matching the document's size or as a single sample, and height_at indexes on the
 * strength of that. cached takes no lock, so calls sharing a cache must not overlap.
 */
#include "tower/airport/airport.h"

#include <algorithm>
#include <cmath>

#include "tower/airport/read.h"
#include "tower/airport/registry.h"
#include "tower/airport/water.h"
#include "ui/render/image_codec.h"

namespace tower::airport {

float Airport::height_at(float x, float y) const {
  const Dem& dem = data.dem;
  // Must come before any grid lookup, since `dem` may still give the full size. A sample of 1234
  // with ref_m 100 gives 23.4 m.
  if (heights.size() == 1) return std::max(static_cast<float>(heights[0]) / 10 - dem.ref_m, 0.0f);
  if (dem.w < 2 || dem.h < 2) return std::max(0.0f - dem.ref_m, 0.0f);
  float fx = (x + data.extent.half_w) / dem.res;
  float fy = (data.extent.half_h - y) / dem.res;
  // NaN would pass through the clamp and has no valid conversion to an index.
  if (std::isnan(fx) || std::isnan(fy)) return 0;
  // Keeps a right-hand and lower neighbour in reach: for w = 841 the limit is 839.999, so `c` is
  // at most 839.
  fx = std::clamp(fx, 0.0f, static_cast<float>(dem.w) - 1.001f);
  fy = std::clamp(fy, 0.0f, static_cast<float>(dem.h) - 1.001f);
  const auto c = static_cast<std::size_t>(fx);
  const auto r = static_cast<std::size_t>(fy);
  const float tx = fx - static_cast<float>(c);
  const float ty = fy - static_cast<float>(r);
  const std::size_t w = dem.w;
  const std::size_t i = r * w + c;
  const auto s = [&](std::size_t k) { return static_cast<float>(heights[k]); };
  // Blends along the two rows first, then between them; the division turns decimetres into metres.
  const float v = ((s(i) * (1 - tx) + s(i + 1) * tx) * (1 - ty) + (s(i + w) * (1 - tx) + s(i + w + 1) * tx) * ty) / 10;
  return std::max(v - dem.ref_m, 0.0f);
}

Shared build(std::string_view document, std::span<const std::uint8_t> picture) {
  auto data = read_data(document);
  if (!data) return nullptr;
  auto grey = ui::decode_gray16(picture);
  if (!grey) return nullptr;
  auto airport = std::make_shared<Airport>();
  airport->data = std::move(*data.value);
  const Dem& dem = airport->data.dem;
  // height_at computes indexes from dem.w and dem.h, so samples are kept only when the picture has
  // that size.
  if (grey->width == dem.w && grey->height == dem.h) {
    airport->heights = std::move(grey->samples);
    const auto& h = airport->heights;
    if (!h.empty() && std::all_of(h.begin(), h.end(), [&](std::uint16_t v) { return v == h.front(); })) {
      const std::uint16_t level = h.front();
      airport->heights = std::vector<std::uint16_t>{level};  // a new buffer: the grid's is let go
    }
  } else {
    // A picture of another size is never resampled: the airport is flat.
    airport->heights = {0};
  }
  const auto highest = std::max_element(airport->heights.begin(), airport->heights.end());
  const float top = highest == airport->heights.end() ? 0.0f : static_cast<float>(*highest);
  airport->relief = std::max(top / 10 - dem.ref_m, 0.0f);
  airport->water_points = draw_water_points(airport->data.water, airport->data.extent);
  return airport;
}

Shared cached(Cache& cache, std::string_view code) {
  if (auto found = cache.entries.find(std::string(code)); found != cache.entries.end()) return found->second;
  const auto files = registered(code);
  if (!files) return nullptr;
  auto airport = build(files->document, files->picture);
  if (!airport) return nullptr;
  // Only a finished airport is stored, so a code that failed is tried again on the next request.
  cache.entries.emplace(std::string(code), airport);
  return airport;
}

}  // namespace tower::airport
