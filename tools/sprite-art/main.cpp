// Draws the tower game's aircraft sprites, top views with the nose to the
// right, at the three nominal lengths 48, 96 and 192 px with an 8 px margin,
// and the helicopter's rotor pictures, into PNG files:
//   sprite-art <folder>   (the committed copies live in assets/sprites)
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

#include "ui/canvas/picture.h"
#include "ui/render/image_codec.h"

namespace {

using namespace ui;
using canvas::Frame;
using canvas::LinearGradient;
using canvas::Path;
using canvas::Stroke;
// Draws aircraft from outlines given in units of their length and saves them as PNG files at three
// sizes. For each entry in the plane table the program sizes a canvas, centres and scales the
// frame so that one unit is about n pixels, paints the shaded body and then any extras on top. A
// second loop draws the rotor separately, directly in pixels. Both loops hand a drawing closure to
// write(), and the first failure ends the run.
constexpr float pi = std::numbers::pi_v<float>;
// Added on every side, so a 48 px sprite is 64 px wide. It also takes up the swept tail, which
// reaches slightly past the nominal length, to -0.52.
constexpr int kMargin = 8;
const Color kOutline = Color::from_hex(0x26272C);

// Outline points in units of the length (nose at +0.5), mirrored about y = 0.
using Half = std::vector<Point>;

// Goes along the given side and back along its mirror image, so 11 points yield 22 corners. The
// list must not be empty, and it should start and end on y = 0 for the halves to meet there.
Path mirrored(const Half& half) {
  Path p;
  p.move_to(half.front());
  for (std::size_t i = 1; i < half.size(); ++i) p.line_to(half[i]);
  for (std::size_t i = half.size(); i-- > 0;) p.line_to({half[i].x, -half[i].y});
  return p.close();
}

// Straight wing, high-wing bush plane; `span` is the half span in units.
Path straight_wing(float half_span) {
  return mirrored({{0.5f, 0},
                   {0.46f, 0.06f},
                   {0.3f, 0.08f},
                   {0.22f, 0.08f},
                   {0.2f, half_span},
                   {0.05f, half_span},
                   {0.03f, 0.07f},
                   {-0.34f, 0.04f},
                   {-0.38f, 0.2f},
                   {-0.5f, 0.2f},
                   {-0.48f, 0}});
}
// Moves only the wing tip back by sweep: with 0.22 the leading edge runs from x = 0.1 at the root
// to -0.12 at the tip.
Path swept_wing(float half_span, float sweep) {
  return mirrored({{0.5f, 0},
                   {0.44f, 0.05f},
                   {0.3f, 0.06f},
                   {0.1f, 0.06f},
                   {0.1f - sweep, half_span},
                   {-0.02f - sweep, half_span},
                   {-0.1f, 0.06f},
                   {-0.36f, 0.05f},
                   {-0.46f, 0.2f},
                   {-0.52f, 0.2f},
                   {-0.49f, 0}});
}

struct Plane {
  const char* key;
  float span;  // content height over content width
  // May be null, so test it before calling. It paints over the finished body in the same unit
  // coordinates.
  std::function<void(Frame&, float sy)> extras;
  Path body;
};

void paint_body(Frame& f, const Path& body, float n) {
  LinearGradient g{{0, -0.6f}, {0, 0.6f}, {}};
  g.add_stop(0, Color::from_hex(0xD9DADC)).add_stop(0.45f, Color::white()).add_stop(1, Color::from_hex(0xC9CACD));
  f.fill(body, canvas::Fill(g));
  // The path is in length units and the frame is scaled by about n, so 1.6 / n comes out as
  // roughly 1.6 px at each size. Outlines in the extras have fixed unit widths and grow with the
  // sprite instead.
  f.stroke(body, Stroke().with_color(kOutline).with_width(1.6f / n * 48 / 48).with_join(canvas::LineJoin::Round));
}

bool write(const std::filesystem::path& path, std::uint32_t w, std::uint32_t h,
           const std::function<void(Frame&)>& draw) {
  auto picture = canvas::render_picture(w, h, draw, canvas::Alpha::Straight);
  if (!picture) return false;
  const ImageHandle handle = std::move(*picture).into_handle();
  auto png = encode_image(std::get<ImageHandle::Rgba>(*handle.source()), "png");
  if (!png) return false;
  // Binary mode matters on Windows, where text mode would add a byte before each 0x0A and ruin the
  // PNG.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : "sprites";
  std::filesystem::create_directories(folder);
  // Content heights of the committed pictures: span x nominal, rounded.
  const std::vector<Plane> planes = {
      {"bush", 1.4579f, nullptr, straight_wing(0.729f)},
      {"sea", 1.4577f,
       [](Frame& f, float) {
         // The value is the upper edge of a float 0.09 high, so 0.1 and -0.19 lie symmetrically
         // about y = 0.
         for (float a : {0.1f, -0.19f})
           f.fill(Path().rounded_rectangle({-0.34f, a}, {0.8f, 0.09f}, Radius(0.03f)), Color::from_hex(0x4A4F57));
       },
       straight_wing(0.729f)},
      {"merrow", 1.2183f, nullptr, straight_wing(0.609f)},
      {"corvane", 1.5549f,
       [](Frame& f, float) {
         for (float s : {1.f, -1.f}) {
           const Path nacelle =
               Path().rounded_rectangle({-0.08f, s > 0 ? 0.22f : -0.34f}, {0.4f, 0.12f}, Radius(0.05f));
           f.fill(nacelle, Color::from_hex(0xE4E4E6));
           f.stroke(nacelle, Stroke().with_color(kOutline).with_width(0.02f));
         }
       },
       straight_wing(0.777f)},
      {"tallow", 0.7854f,
       [](Frame& f, float) {
         const Path glyph =
             mirrored({{0.28f, 0}, {0.2f, 0.05f}, {0.06f, 0.07f}, {-0.16f, 0.24f}, {-0.3f, 0.24f}, {-0.3f, 0}});
         f.fill(glyph, Color::from_hex(0xE4E2DC));
         f.stroke(glyph, Stroke().with_color(kOutline).with_width(0.015f));
       },
       swept_wing(0.392f, 0.22f)},
      {"vantor", 0.927f, nullptr, swept_wing(0.463f, 0.26f)},
      {"brakka", 0.377f, nullptr,
       mirrored({{0.5f, 0},
                 {0.47f, 0.13f},
                 {0.36f, 0.18f},
                 {0.18f, 0.18f},
                 {0.05f, 0.1f},
                 {-0.1f, 0.04f},
                 {-0.4f, 0.035f},
                 {-0.44f, 0.17f},
                 {-0.5f, 0.17f},
                 {-0.5f, 0}})},
  };
  for (const auto& plane : planes) {
    for (int n : {48, 96, 192}) {
      const auto content_h = static_cast<std::uint32_t>(std::lround(plane.span * static_cast<float>(n)));
      const std::uint32_t w = static_cast<std::uint32_t>(n) + 2 * kMargin, h = content_h + 2 * kMargin;
      // sy follows the rounded height so that the span fills it: corvane at 48 gives 74.6, rounded
      // to 75, and sy = 75 / 1.5549 = 48.23.
      const float sx = static_cast<float>(n), sy = static_cast<float>(content_h) / plane.span;
      const auto draw = [&](Frame& f) {
        // The origin moves to the middle before scaling, so this offset is in pixels and the unit
        // coordinates are centred on the picture.
        f.translate({static_cast<float>(w) / 2, static_cast<float>(h) / 2});
        f.scale(sx, sy);
        paint_body(f, plane.body, static_cast<float>(n));
        if (plane.extras) plane.extras(f, sy);
      };
      const auto name = std::string(plane.key) + "-" + std::to_string(n) + ".png";
      if (!write(folder / name, w, h, draw)) {
        std::fprintf(stderr, "could not draw %s\n", name.c_str());
        return 1;
      }
    }
  }
  for (int n : {48, 96, 192}) {
    // No margin here: 48, 96 and 192 give squares of 38, 77 and 154 px, and blades 0.98 c long
    // stay inside.
    const auto side = static_cast<std::uint32_t>(std::lround(2 * 0.4009 * n));
    const float c = static_cast<float>(side) / 2;
    const auto draw = [&](Frame& f) {
      f.translate({c, c});
      for (int k = 0; k < 4; ++k) {
        // Each blade turns within its own saved state, otherwise the rotations would add up; the
        // blades point to 45, 135, 225 and 315 degrees.
        f.with_save([&](Frame& b) {
          b.rotate(static_cast<float>(k) * pi / 2 + pi / 4);
          b.fill(Path().rounded_rectangle({0, -0.035f * c}, {0.98f * c, 0.07f * c}, Radius(0.03f * c)),
                 Color::rgba(1, 1, 1, 0.92f));
        });
      }
      // Painted last to cover the inner ends, where the translucent blades overlap.
      f.fill(Path::make_circle({0, 0}, 0.08f * c), Color::white());
    };
    const auto name = "brakka-rotor-" + std::to_string(n) + ".png";
    if (!write(folder / name, side, side, draw)) return 1;
  }
  return 0;
}
