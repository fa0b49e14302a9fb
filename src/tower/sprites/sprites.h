#pragma once
// The aircraft sprites: for each kind that has pictures, the three sizes
// with their derived shadow, halo and ring images, its relative span and
// the helicopter's rotor. Built once from the embedded pictures; a kind
// without all three pictures has no entry and is drawn as its outline.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "tower/sprites/rotor_meta.h"
#include "ui/core/color.h"
#include "ui/core/image.h"

namespace tower::sprites {

inline constexpr std::array<std::uint32_t, 3> SIZES = {48, 96, 192};

struct SizedSprite {
  ui::ImageHandle image, shadow, select_halo, select_ring, hover_ring;
  std::uint32_t size = 0, width = 0, height = 0;
};

struct RotorSprite {
  std::vector<ui::ImageHandle> images, shadows;
  std::vector<std::uint32_t> widths;
  std::array<float, 2> axis{};
};

struct Sprite {
  std::vector<SizedSprite> sizes;
  std::optional<RotorSprite> rotor;
  float span = 1;
  // The picture to draw for an on-screen length of `needed` physical pixels.
  std::size_t pick(float needed) const;
};

struct Meta {
  float span = 1;
  std::optional<RotorMeta> rotor;
};
constexpr auto json_fields(const Meta*) {
  return std::tuple{json::required("span", &Meta::span), json::optional("rotor", &Meta::rotor)};
}

// Keyed by aircraft kind 0 to 6.
using Table = std::map<std::uint8_t, Sprite>;
const Table& table();
// The table built from a metadata text and a picture source (tests feed
// their own).
using PngSource = std::span<const std::uint8_t> (*)(std::string_view key, std::uint32_t size);
Table build_table(std::string_view metadata, PngSource png);

// The embedded picture of a key at a nominal size (48, 96, anything else 192).
std::span<const std::uint8_t> embedded_png(std::string_view key, std::uint32_t size);

// A square maximum filter of radius r over an alpha plane, as an RGBA
// picture of one colour.
std::vector<std::uint8_t> dilate_alpha(std::span<const std::uint8_t> alpha, std::uint32_t width, std::uint32_t height,
                                       std::uint32_t radius, ui::Color colour);

}  // namespace tower::sprites
