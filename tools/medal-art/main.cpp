// Draws the tower game's four 192 x 192 medal pictures into PNG files:
//   medal-art <folder>   (the committed copies live in assets/medals)
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <variant>

#include "ui/canvas/picture.h"
#include "ui/render/image_codec.h"

namespace {

using namespace ui;
using canvas::Fill;
using canvas::Frame;
using canvas::LinearGradient;
using canvas::Path;
using canvas::Stroke;
// Paints four medals as vector shapes and saves them as PNG files. The program walks a table that
// pairs a file name with a drawing function, and write() runs that function on a new 192 x 192
// canvas, then encodes and stores the pixels. The drawing functions work from back to front, so
// later shapes hide the ends of earlier ones. Bronze, silver and gold finish with the shared
// medal_face(), while diamond is built from flat facets.
constexpr float pi = std::numbers::pi_v<float>;

// Two tones of one metal: the lit face and the rim in shade.
struct Metal {
  Color light, mid, dark;
};
const Metal bronze{Color::from_hex(0xF0B27A), Color::from_hex(0xC27A3A), Color::from_hex(0x7A4518)};
const Metal silver{Color::from_hex(0xF4F6F8), Color::from_hex(0xB8C0C8), Color::from_hex(0x6C7680)};
const Metal gold{Color::from_hex(0xFFE48A), Color::from_hex(0xE0A526), Color::from_hex(0x94630C)};

// Runs from the light tone at a to the dark one at b, so swapping the two points flips the
// lighting.
LinearGradient sheen(Point a, Point b, const Metal& m) {
  LinearGradient g{a, b, {}};
  g.add_stop(0, m.light).add_stop(0.55f, m.mid).add_stop(1, m.dark);
  return g;
}

// Walks ten corners in steps of 36 degrees, alternating between the two radii. The start at -pi /
// 2 is the top because y grows downwards: with outer 27 around (96, 122) the first point is (96,
// 95).
Path star(Point c, float outer, float inner) {
  Path p;
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 ? inner : outer;
    const float a = -pi / 2 + float(i) * pi / 5;
    const Point q{c.x + r * std::cos(a), c.y + r * std::sin(a)};
    i ? p.line_to(q) : p.move_to(q);
  }
  return p.close();
}

// A round medal with a rim, an inner disc and a star.
void medal_face(Frame& f, Point c, float r, const Metal& m) {
  f.fill(Path::make_circle({c.x, c.y + 3}, r), Color::rgba(0, 0, 0, 0.25f));
  f.fill(Path::make_circle(c, r), sheen({c.x - r, c.y - r}, {c.x + r, c.y + r}, m));
  // The gradient's end points are swapped here, dark at the upper left, so the inner disc looks
  // sunk into the rim.
  f.fill(Path::make_circle(c, r * 0.78f), sheen({c.x + r, c.y + r}, {c.x - r, c.y - r}, m));
  f.stroke(Path::make_circle(c, r * 0.78f), Stroke().with_color(m.dark.with_alpha(0.6f)).with_width(2));
  f.fill(star(c, r * 0.5f, r * 0.21f), sheen({c.x - r / 2, c.y - r / 2}, {c.x + r / 2, c.y + r / 2}, m));
  f.stroke(star(c, r * 0.5f, r * 0.21f), Stroke().with_color(m.dark).with_width(1.5f));
  // Radius 0.9 r puts the highlight about midway across the rim, which runs from 0.78 r to r: for
  // r = 54 that is 48.6 between 42.12 and 54.
  f.stroke(Path().arc(c, r * 0.9f, pi * 1.1f, pi * 1.4f),
           Stroke().with_color(Color::rgba(1, 1, 1, 0.6f)).with_width(3).with_cap(canvas::LineCap::Round));
}

void draw_bronze(Frame& f) {
  // A bronze ribbon with a notched lower end behind the medal.
  Path ribbon =
      Path().move_to({70, 8}).line_to({122, 8}).line_to({122, 96}).line_to({96, 80}).line_to({70, 96}).close();
  f.fill(ribbon, sheen({70, 8}, {122, 96}, bronze));
  // The stripes stop at y = 88, inside the medal, whose top edge is at 122 - 54 = 68, so their
  // lower ends stay hidden.
  f.stroke(Path::line({84, 8}, {84, 88}), Stroke().with_color(bronze.dark.with_alpha(0.5f)).with_width(3));
  f.stroke(Path::line({108, 8}, {108, 88}), Stroke().with_color(bronze.dark.with_alpha(0.5f)).with_width(3));
  medal_face(f, {96, 122}, 54, bronze);
}

void draw_silver(Frame& f) {
  const Color blue = Color::from_hex(0x2F5FB3), deep = Color::from_hex(0x1D3C78);
  // The side factor mirrors the tail about x = 96 and leans its lower end 14 px outwards: the left
  // one spans x 58 to 90 at the top and 44 to 76 at the bottom.
  for (float side : {-1.f, 1.f}) {
    const float x = 96 + side * 22;
    Path tail = Path()
                    .move_to({x - 16, 110})
                    .line_to({x + 16, 110})
                    .line_to({x + 16 + side * 14, 184})
                    .line_to({x + side * 14, 170})
                    .line_to({x - 16 + side * 14, 184})
                    .close();
    f.fill(tail, side < 0 ? blue : deep);
  }
  // The scalloped rosette edge: a ring of small discs.
  const Point c{96, 84};
  for (int i = 0; i < 20; ++i) {
    const float a = float(i) * 2 * pi / 20;
    // Neighbouring centres are about 20.6 px apart, less than the 24 px diameter, so the ring has
    // no gaps. One gradient across the whole rosette shades the discs as a single piece.
    f.fill(Path::make_circle({c.x + 66 * std::cos(a), c.y + 66 * std::sin(a)}, 12),
           sheen({c.x - 70, c.y - 70}, {c.x + 70, c.y + 70}, silver));
  }
  f.fill(Path::make_circle(c, 66), sheen({c.x - 66, c.y - 66}, {c.x + 66, c.y + 66}, silver));
  medal_face(f, c, 50, silver);
}

void draw_gold(Frame& f) {
  // Red and white ribbon.
  for (int i = 0; i < 5; ++i)
    f.fill_rectangle({70.f + float(i) * 10.4f, 4}, {10.4f, 70}, i % 2 ? Color::white() : Color::from_hex(0xC8272D));
  f.stroke_rectangle({70, 4}, {52, 70}, Stroke().with_color(Color::rgba(0, 0, 0, 0.25f)).with_width(1));
  // Laurel wings: leaves along two arcs.
  const Point c{96, 118};
  for (float side : {-1.f, 1.f})
    for (int i = 0; i < 7; ++i) {
      // Angles start near the bottom of the medal and climb by 0.27 rad per leaf, up to 1.97 rad
      // away from it. Side -1 gives the right wing and side 1 the left.
      const float a = pi / 2 + side * (0.35f + float(i) * 0.27f);
      const Point at{c.x + 72 * std::cos(a), c.y + 64 * std::sin(a)};
      // The tilt follows the arc upwards; the further 0.5 rad below turns the tip inwards, towards
      // the medal.
      const float tilt = a + side * pi / 2;
      const Point tip{at.x + 16 * std::cos(tilt + side * 0.5f), at.y + 16 * std::sin(tilt + side * 0.5f)};
      // A normal to the leaf, 0.35 of its 16 px length, so 5.6 px. A quadratic curve gets only
      // half way to its control point, which makes the leaf 5.6 px wide in all.
      const Point n{-(tip.y - at.y) * 0.35f, (tip.x - at.x) * 0.35f};
      const Point mid{(at.x + tip.x) / 2, (at.y + tip.y) / 2};
      Path leaf =
          Path().move_to(at).quadratic_to({mid.x + n.x, mid.y + n.y}, tip).quadratic_to({mid.x - n.x, mid.y - n.y}, at);
      f.fill(leaf, sheen(at, tip, gold));
      f.stroke(leaf, Stroke().with_color(gold.dark).with_width(1));
    }
  medal_face(f, c, 52, gold);
}

void draw_diamond(Frame& f) {
  // Pedestal: a pale name plate, where the end card engraves the airport's
  // code in dark crimson, under a pink slab. The plate keeps a dark rim so it
  // stands out on the light card too.
  const Path plate = Path().rounded_rectangle({30, 148}, {132, 34}, Radius(12));
  f.fill(plate, Color::from_hex(0xF4EEF1));
  f.stroke(plate, Stroke().with_color(Color::from_hex(0x23242E)).with_width(2));
  f.fill(Path().rounded_rectangle({44, 136}, {104, 14}, Radius(7)), Color::from_hex(0xE86FAE));
  f.fill(Path().rounded_rectangle({44, 136}, {104, 5}, Radius(2.5f)), Color::rgba(1, 1, 1, 0.35f));
  // A cut diamond: crown above the girdle, pavilion down to the culet.
  const float top = 22, girdle = 64, culet = 138, l = 28, r = 164;
  const Color c1 = Color::from_hex(0x9FE3FF), c2 = Color::from_hex(0x4FB4F0), c3 = Color::from_hex(0x2177C9),
              c4 = Color::from_hex(0x0F4C94);
  f.fill(Path().move_to({56, top}).line_to({136, top}).line_to({r, girdle}).line_to({l, girdle}).close(), c2);
  f.fill(Path().move_to({76, top}).line_to({116, top}).line_to({126, girdle}).line_to({66, girdle}).close(), c1);
  f.fill(Path().move_to({l, girdle}).line_to({96, culet}).line_to({66, girdle}).close(), c3);
  f.fill(Path().move_to({66, girdle}).line_to({96, culet}).line_to({126, girdle}).close(), c2);
  f.fill(Path().move_to({126, girdle}).line_to({96, culet}).line_to({r, girdle}).close(), c4);
  const Stroke edge =
      Stroke().with_color(Color::rgba(1, 1, 1, 0.55f)).with_width(1.5f).with_join(canvas::LineJoin::Round);
  f.stroke(Path()
               .move_to({56, top})
               .line_to({136, top})
               .line_to({r, girdle})
               .line_to({96, culet})
               .line_to({l, girdle})
               .close(),
           edge);
  f.stroke(Path::line({l, girdle}, {r, girdle}), edge);
  f.stroke(
      Path().move_to({76, top}).line_to({66, girdle}).line_to({96, culet}).line_to({126, girdle}).line_to({116, top}),
      edge);
  f.fill(star({70, 40}, 7, 2), Color::white());
}

// Returns false when rendering or encoding yields nothing. That happens before the output file is
// opened, so an existing picture is then left as it was.
bool write(const std::filesystem::path& path, void (*draw)(Frame&)) {
  // PNG stores colour that is not multiplied by alpha, hence Straight; premultiplied pixels would
  // come out too dark along soft edges.
  auto picture = canvas::render_picture(192, 192, draw, canvas::Alpha::Straight);
  if (!picture) return false;
  const ImageHandle handle = std::move(*picture).into_handle();
  auto png = encode_image(std::get<ImageHandle::Rgba>(*handle.source()), "png");
  if (!png) return false;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : "medals";
  std::filesystem::create_directories(folder);
  const struct {
    const char* name;
    void (*draw)(Frame&);
  } medals[] = {{"bronze", draw_bronze}, {"silver", draw_silver}, {"gold", draw_gold}, {"diamond", draw_diamond}};
  for (const auto& m : medals) {
    // The first failure ends the run with 1; medals already written stay on disk.
    if (!write(folder / (std::string(m.name) + ".png"), m.draw)) {
      std::fprintf(stderr, "could not draw %s\n", m.name);
      return 1;
    }
  }
  return 0;
}
