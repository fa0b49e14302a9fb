/*
 * Turns PNG bytes and a JSON metadata text into the aircraft pictures. For each kind build_table()
 * decodes the sizes, takes the alpha plane of each and dilates it into single-colour images, then
 * adds span and rotor from the metadata. table() does this once with the embedded files, and
 * Sprite::pick() chooses among the sizes.
 */
#include "tower/sprites/sprites.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "json/read.h"
#include "ui/render/image_codec.h"

namespace sprite_files {
std::span<const std::uint8_t> embedded(std::string_view name);
}

namespace tower::sprites {

namespace {

// The position is the aircraft kind used as the table key, so reordering would give kinds each
// other's pictures.
constexpr std::array<std::string_view, 7> KEYS = {"bush", "sea", "merrow", "corvane", "tallow", "vantor", "brakka"};

std::optional<ui::ImageHandle::Rgba> decode(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  return ui::decode_image(bytes, "png");
}

std::vector<std::uint8_t> alpha_of(const ui::ImageHandle::Rgba& rgba) {
  std::vector<std::uint8_t> a(static_cast<std::size_t>(rgba.width) * rgba.height);
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = rgba.pixels[i * 4 + 3];
  return a;
}

ui::ImageHandle derived(const std::vector<std::uint8_t>& alpha, std::uint32_t w, std::uint32_t h, std::uint32_t r,
                        ui::Color c) {
  return ui::ImageHandle::from_rgba(w, h, dilate_alpha(alpha, w, h, r, c));
}

}  // namespace

// Allows enlarging a picture by up to about 11%: a need of 100 asks for 90 and takes 96, a need of
// 110 asks for 99 and takes 192. Needs the sizes in ascending order; with none it returns 0, which
// is no valid index.
std::size_t Sprite::pick(float needed) const {
  for (std::size_t i = 0; i < sizes.size(); ++i)
    if (static_cast<float>(sizes[i].size) >= 0.9f * needed) return i;
  return sizes.empty() ? 0 : sizes.size() - 1;
}

std::span<const std::uint8_t> embedded_png(std::string_view key, std::uint32_t size) {
  const std::uint32_t n = size == 48 ? 48 : size == 96 ? 96 : 192;
  return sprite_files::embedded(std::string(key) + "-" + std::to_string(n));
}

// Takes the maximum along rows, then along columns of that result, which equals the full square:
// radius 3 reads at most 7 + 7 values per pixel instead of 49. The alpha plane must hold width *
// height bytes. The picture keeps its size, so growth past the border is cut off; radius 0 just
// recolours.
std::vector<std::uint8_t> dilate_alpha(std::span<const std::uint8_t> alpha, std::uint32_t width, std::uint32_t height,
                                       std::uint32_t radius, ui::Color colour) {
  const auto w = static_cast<std::int64_t>(width), h = static_cast<std::int64_t>(height);
  const auto r = static_cast<std::int64_t>(radius);
  std::vector<std::uint8_t> rows(alpha.size()), out(alpha.size() * 4);
  for (std::int64_t y = 0; y < h; ++y)
    for (std::int64_t x = 0; x < w; ++x) {
      std::uint8_t m = 0;
      for (std::int64_t i = std::max<std::int64_t>(x - r, 0); i <= std::min(x + r, w - 1); ++i)
        m = std::max(m, alpha[static_cast<std::size_t>(y * w + i)]);
      rows[static_cast<std::size_t>(y * w + x)] = m;
    }
  const auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  for (std::int64_t y = 0; y < h; ++y)
    for (std::int64_t x = 0; x < w; ++x) {
      std::uint8_t m = 0;
      for (std::int64_t j = std::max<std::int64_t>(y - r, 0); j <= std::min(y + r, h - 1); ++j)
        m = std::max(m, rows[static_cast<std::size_t>(j * w + x)]);
      std::uint8_t* px = &out[static_cast<std::size_t>(y * w + x) * 4];
      px[0] = channel(colour.r), px[1] = channel(colour.g), px[2] = channel(colour.b), px[3] = m;
    }
  return out;
}

Table build_table(std::string_view metadata, PngSource png) {
  // Metadata that fails to parse leaves an empty map: the sprites are still built, with span 1 and
  // no rotor.
  auto parsed = json::parse<std::unordered_map<std::string, Meta>>(metadata);
  const std::unordered_map<std::string, Meta> meta =
      parsed ? std::move(*parsed) : std::unordered_map<std::string, Meta>{};
  Table table;
  for (std::uint8_t kind = 0; kind < KEYS.size(); ++kind) {
    const std::string_view key = KEYS[kind];
    Sprite sprite;
    for (std::uint32_t n : SIZES) {
      auto rgba = decode(png(key, n));
      if (!rgba) continue;
      const auto alpha = alpha_of(*rgba);
      const std::uint32_t w = rgba->width, h = rgba->height;
      SizedSprite s;
      s.shadow = derived(alpha, w, h, 0, ui::Color::black());
      s.select_halo = derived(alpha, w, h, 6, ui::Color::from_hex(0x26272C));
      s.select_ring = derived(alpha, w, h, 3, ui::Color::white());
      s.hover_ring = derived(alpha, w, h, 2, ui::Color::white());
      // Moves the pixels away, so the alpha plane must be copied out before this.
      s.image = ui::ImageHandle::from_rgba(w, h, std::move(rgba->pixels));
      s.size = n, s.width = w, s.height = h;
      sprite.sizes.push_back(std::move(s));
    }
    if (sprite.sizes.size() < SIZES.size()) continue;
    const auto m = meta.find(std::string(key));
    if (m != meta.end()) {
      sprite.span = m->second.span;
      if (m->second.rotor) {
        RotorSprite rotor;
        rotor.axis = {m->second.rotor->axis.x, m->second.rotor->axis.y};
        for (std::uint32_t n : SIZES) {
          auto rgba = decode(png(std::string(key) + "-rotor", n));
          if (!rgba) break;
          const auto alpha = alpha_of(*rgba);
          rotor.shadows.push_back(derived(alpha, rgba->width, rgba->height, 0, ui::Color::black()));
          rotor.widths.push_back(rgba->width);
          rotor.images.push_back(ui::ImageHandle::from_rgba(rgba->width, rgba->height, std::move(rgba->pixels)));
        }
        // The rotor is kept only with all three sizes, so its lists line up index for index with
        // sprite.sizes.
        if (rotor.images.size() == SIZES.size()) sprite.rotor = std::move(rotor);
      }
    }
    table.emplace(kind, std::move(sprite));
  }
  return table;
}

const Table& table() {
  // Built on the first call, which C++ guarantees to run once even across threads; later calls
  // return the same table.
  static const Table built = [] {
    const auto doc = sprite_files::embedded("meta");
    return build_table(std::string_view(reinterpret_cast<const char*>(doc.data()), doc.size()), embedded_png);
  }();
  return built;
}

}  // namespace tower::sprites
