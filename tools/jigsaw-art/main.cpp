// Draws the pictures of the jigsaw boxes the program ships with: for each box
// a 3840 x 2160 landscape and its 640 x 360 thumbnail, as JPEG files.
//   jigsaw-art <folder>   (the committed copies live in assets/jigsaws)
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "ui/canvas/picture.h"
#include "ui/render/image_codec.h"

namespace {

using namespace ui;
using canvas::Fill;
using canvas::Frame;
using canvas::LinearGradient;
using canvas::Path;
// Paints each scene of a table in a fixed 3840 x 2160 space and saves it twice as JPEG, at full
// size and as a thumbnail. Painting runs from back to front: sky, stars, aurora, sun, clouds,
// ridges, blotches, aircraft. One random generator, seeded from the scene's slug, is handed
// through these steps, so each number depends on how many were taken before it. The run ends at
// the first picture that fails.
constexpr float pi = std::numbers::pi_v<float>;

// Positions are fractions of the board's width and height. The sun's radius and the aircraft's
// size are both fractions of the width, so a plane_size of 0.16 makes the aircraft about 614 units
// long.
struct Scene {
  // Serves as file name and as random seed, so a renamed scene also gets different stars, clouds
  // and ridges. Two scenes with the same slug would overwrite each other's files.
  const char* slug;
  std::uint32_t sky_top, sky_bottom, sun, far, near, ground;
  float sun_x, sun_y, sun_r;
  int stars;      // night skies
  int clouds;     // soft cloud banks
  bool aurora;    // green curtains
  bool camo;      // blotches over the whole picture
  bool inverted;  // the aircraft upside down
  float plane_x, plane_y, plane_size;
};

// The rows are filled in by position, so a field added to or moved within Scene has to be followed
// in each row.
const Scene scenes[] = {
    {"vantor-street-art", 0xFF7A59, 0xFFD36E, 0xFFF4C2, 0x7A2E6B, 0x3B1B4F, 0x1C0F2B, 0.72f, 0.42f, 0.09f, 0, 3, false,
     false, false, 0.28f, 0.30f, 0.16f},
    {"merrow-st-barth", 0x2E9BDB, 0xBDEBFF, 0xFFFBE0, 0x2F8F83, 0x1F6B5E, 0xE8D6A8, 0.18f, 0.22f, 0.06f, 0, 4, false,
     false, false, 0.62f, 0.34f, 0.14f},
    {"corvane-dawn-clouds", 0x3A3F7A, 0xF2A07B, 0xFFE3B0, 0x5B4E7E, 0x352C52, 0x1E1936, 0.50f, 0.58f, 0.08f, 0, 7,
     false, false, false, 0.34f, 0.26f, 0.12f},
    {"corvane-high-altitude", 0x0B2A63, 0x7FB6E8, 0xFFFFFF, 0xDDE8F4, 0xB8C9DD, 0x8EA3BF, 0.82f, 0.16f, 0.05f, 0, 2,
     false, false, false, 0.45f, 0.40f, 0.18f},
    {"747tallow-night-clouds", 0x050814, 0x1E2A4A, 0xF3F1E0, 0x28324F, 0x1A2138, 0x0C1020, 0.24f, 0.20f, 0.05f, 260, 5,
     false, false, false, 0.62f, 0.38f, 0.15f},
    {"dunmore-camo", 0x6C7B4A, 0xA8AF7C, 0xE9E3B5, 0x4F5B34, 0x3A4427, 0x2A3019, 0.80f, 0.20f, 0.05f, 0, 0, false, true,
     false, 0.50f, 0.45f, 0.20f},
    {"ravik-starry-sky", 0x02030A, 0x141B3D, 0xDDE6FF, 0x1B2244, 0x10152D, 0x070A18, 0.15f, 0.15f, 0.03f, 900, 0, false,
     false, false, 0.70f, 0.30f, 0.10f},
    {"merrow-aurora", 0x03121C, 0x0C3140, 0xE0FFF2, 0x123040, 0x0A1E2A, 0x050F16, 0.85f, 0.12f, 0.02f, 420, 0, true,
     false, false, 0.36f, 0.52f, 0.11f},
    {"vantor-night-fog", 0x0F1419, 0x4A5560, 0xC9D4DC, 0x39434D, 0x262D35, 0x161B20, 0.40f, 0.30f, 0.06f, 60, 9, false,
     false, false, 0.58f, 0.42f, 0.13f},
    {"merrow-inverted", 0xE25A3C, 0x3C2A6E, 0xFFE9A8, 0x2C1F4F, 0x1F1538, 0x120B22, 0.30f, 0.70f, 0.10f, 0, 3, false,
     false, true, 0.52f, 0.32f, 0.17f},
    {"corvane-lady-copper", 0x7A3B1E, 0xE89A5B, 0xFFE0B8, 0x8A4A28, 0x5E301A, 0x3A1C0E, 0.66f, 0.36f, 0.07f, 0, 4,
     false, false, false, 0.30f, 0.44f, 0.15f},
    {"747tallow-naples", 0x3C8FD1, 0xF6D6A8, 0xFFF7DC, 0x6E8FA8, 0x3F6680, 0x2B4D66, 0.14f, 0.30f, 0.07f, 0, 6, false,
     false, false, 0.66f, 0.24f, 0.12f},
    {"dunmore-night", 0x010207, 0x0E1630, 0xFFEFD0, 0x141A33, 0x0B0F22, 0x04060F, 0.78f, 0.22f, 0.04f, 600, 2, false,
     false, false, 0.32f, 0.36f, 0.14f},
};

Color rgb(std::uint32_t hex, float a = 1) { return Color::from_hex(hex).with_alpha(a); }

// A small deterministic generator so the pictures come out the same every run.
struct Rng {
  std::uint64_t s;
  float next() {
    // The unsigned product wraps around, which is the modulo step of this linear congruential
    // generator.
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    // Uses the top 24 bits, as the low bits of such a generator repeat after short periods. A
    // float holds 24 bits exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>((s >> 40) & 0xFFFFFF) / 16777216.0f;
  }
};

// The three sine weights add up to 1, so the crest stays within amp of base: 0.72 and 0.10 keep it
// between 0.62 and 0.82 of the height. Each call takes three numbers from the generator for the
// phases.
void ridge(Frame& f, float base, float amp, std::uint32_t colour, Rng& rng) {
  const float w = 3840, h = 2160;  // drawn in board units, scaled to the file
  const float p1 = rng.next() * 6, p2 = rng.next() * 6, p3 = rng.next() * 6;
  Path path;
  // Starting and ending in the bottom corners makes the closed shape cover everything below the
  // crest.
  path.move_to({0, h});
  for (int i = 0; i <= 96; ++i) {
    const float x = w * i / 96.0f, u = static_cast<float>(i) / 96.0f;
    const float y = h * base - h * amp *
                                   (0.55f * std::sin(u * 5.1f + p1) + 0.3f * std::sin(u * 13.7f + p2) +
                                    0.15f * std::sin(u * 31.0f + p3));
    path.line_to({x, y});
  }
  path.line_to({w, h});
  path.close();
  f.fill(path, Fill(rgb(colour)));
}

void aircraft(Frame& f, const Scene& s) {
  const float w = 3840, h = 2160;  // drawn in board units, scaled to the file
  const float size = s.plane_size * w;
  f.with_save([&](Frame& g) {
    // The outline below is drawn around its own origin with the nose at x = 50, so it is scaled
    // and turned about its middle and only then lands at its place. Scaling before the move would
    // scale the position too.
    g.translate({s.plane_x * w, s.plane_y * h});
    // The inverted case adds half a turn, so the nose points left as well.
    g.rotate(s.inverted ? pi - 0.12f : -0.12f);
    // The fuselage runs from -50 to 50, so dividing by 100 makes it exactly size units long.
    g.scale(size / 100.0f);
    const Color n = rgb(s.near);
    const Color body{n.r * 0.65f, n.g * 0.65f, n.b * 0.65f, 1};
    Path fuselage;
    fuselage.move_to({-50, -3}).bezier_to({-20, -7}, {30, -7}, {50, -1}).line_to({50, 2});
    fuselage.bezier_to({30, 6}, {-20, 6}, {-50, 3}).close();
    g.fill(fuselage, Fill(body));
    Path wing;
    wing.move_to({-8, 0}).line_to({8, 0}).line_to({-4, 34}).line_to({-14, 34}).close();
    wing.move_to({-8, 0}).line_to({8, 0}).line_to({-4, -30}).line_to({-14, -30}).close();
    g.fill(wing, Fill(body));
    Path tail;
    tail.move_to({-44, -2}).line_to({-36, -2}).line_to({-46, -18}).line_to({-52, -18}).close();
    tail.move_to({-44, 0}).line_to({-36, 0}).line_to({-48, 11}).line_to({-53, 11}).close();
    g.fill(tail, Fill(body));
  });
}

void paint(Frame& f, const Scene& s) {
  const float w = 3840, h = 2160;  // drawn in board units, scaled to the file
  // The same slug gives the same seed within a run, so the thumbnail shows the same picture as the
  // large file.
  Rng rng{std::hash<std::string>{}(s.slug)};
  LinearGradient sky{{0, 0}, {0, h}, {}};
  sky.add_stop(0, rgb(s.sky_top)).add_stop(1, rgb(s.sky_bottom));
  f.fill_rectangle({0, 0}, {w, h}, Fill(sky));
  for (int i = 0; i < s.stars; ++i) {
    // A star takes four numbers, the last one for its alpha, so another star count changes
    // everything random that follows. The factor 0.6 keeps stars out of the lowest part of the
    // sky.
    const float x = rng.next() * w, y = rng.next() * h * 0.6f, r = 1.5f + rng.next() * 3.5f;
    f.fill(Path::make_circle({x, y}, r), Fill(Color::white().with_alpha(0.35f + rng.next() * 0.6f)));
  }
  if (s.aurora)
    for (int band = 0; band < 5; ++band) {
      Path curtain;
      const float y0 = h * (0.12f + band * 0.05f), ph = rng.next() * 6;
      curtain.move_to({0, y0});
      for (int i = 0; i <= 64; ++i) {
        const float u = i / 64.0f;
        curtain.line_to({u * w, y0 + std::sin(u * 7 + ph) * h * 0.05f});
      }
      // Goes back from right to left so that the two edges form one outline. They lie 0.18 of the
      // height apart and swing by 0.05 and 0.04, so they cannot cross.
      for (int i = 64; i >= 0; --i) {
        const float u = i / 64.0f;
        curtain.line_to({u * w, y0 + h * 0.18f + std::sin(u * 6 + ph) * h * 0.04f});
      }
      curtain.close();
      f.fill(curtain, Fill(rgb(band % 2 ? 0x3DF2A8 : 0x7B5CFF, 0.16f)));
    }
  // Six faint discs, from 3.1 down to 1.35 times the sun's radius, overlap towards the middle, so
  // the glow grows stronger near the sun.
  for (int k = 6; k >= 1; --k)
    f.fill(Path::make_circle({s.sun_x * w, s.sun_y * h}, s.sun_r * w * (1 + k * 0.35f)), Fill(rgb(s.sun, 0.05f)));
  f.fill(Path::make_circle({s.sun_x * w, s.sun_y * h}, s.sun_r * w), Fill(rgb(s.sun)));
  for (int i = 0; i < s.clouds; ++i) {
    const float cx = rng.next() * w, cy = h * (0.15f + rng.next() * 0.45f), cw = w * (0.12f + rng.next() * 0.18f);
    for (int p = 0; p < 7; ++p) {
      // The puffs spread 0.42 of the cloud's width to either side. The sine moves the radius
      // between 0.06 and 0.26 of that width, so it stays positive.
      const float dx = (p - 3) * cw * 0.14f, r = cw * (0.16f + 0.1f * std::sin(p * 1.3f + i));
      f.fill(Path::make_circle({cx + dx, cy - r * 0.3f}, r), Fill(Color::white().with_alpha(0.12f)));
    }
  }
  // Far to near: each later ridge sits lower and covers the foot of the one before.
  ridge(f, 0.72f, 0.10f, s.far, rng);
  ridge(f, 0.82f, 0.07f, s.near, rng);
  ridge(f, 0.93f, 0.04f, s.ground, rng);
  if (s.camo)
    for (int i = 0; i < 140; ++i) {
      const float x = rng.next() * w, y = rng.next() * h, r = w * (0.02f + rng.next() * 0.05f);
      const std::uint32_t tones[] = {0x3A4427, 0x6C7B4A, 0x8C8455, 0x2A3019};
      f.fill(Path().circle({x, y}, r).circle({x + r * 0.8f, y + r * 0.3f}, r * 0.7f), Fill(rgb(tones[i % 4], 0.55f)));
    }
  // Comes last so that neither ridges nor blotches cover it.
  aircraft(f, s);
}

// Returns false when rendering, encoding or writing fails.
bool write(const std::filesystem::path& file, std::uint32_t w, std::uint32_t h, const Scene& s) {
  auto pic = canvas::render_picture(
      w, h,
      [&](Frame& f) {
        f.with_save([&](Frame& g) {
          // Scales by the width alone, so a requested size must be 16:9: 640 / 3840 is 1/6, and
          // 2160 / 6 gives the 360 rows of the thumbnail.
          g.scale(static_cast<float>(w) / 3840.0f);
          paint(g, s);
        });
      },
      canvas::Alpha::Straight);
  if (!pic) return false;
  ImageHandle::Rgba rgba{pic->width, pic->height, std::move(pic->rgba)};
  auto jpg = encode_image(rgba, "jpg");
  if (!jpg) return false;
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(jpg->data()), static_cast<std::streamsize>(jpg->size()));
  // A file that could not be opened leaves the stream in a failed state, so that case is reported
  // here too.
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: jigsaw-art <folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  for (const Scene& s : scenes) {
    // The thumbnail is tried only after the large file succeeded. Files of earlier scenes stay in
    // the folder when the run stops.
    if (!write(folder / (std::string(s.slug) + ".jpg"), 3840, 2160, s) ||
        !write(folder / ("thumb-" + std::string(s.slug) + ".jpg"), 640, 360, s)) {
      std::fprintf(stderr, "jigsaw-art: %s could not be written\n", s.slug);
      return 1;
    }
  }
  return 0;
}
