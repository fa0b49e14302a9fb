// Renders sheets of the toolkit's drawing to PNG files so it can be looked at:
//   ui-gallery [output folder]   (default "gallery")
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <filesystem>
#include <numbers>

#include "ui/canvas/frame.h"
#include "ui/canvas/picture.h"
#include "ui/qt/offscreen.h"
#include "ui/qt/run.h"
#include "ui/render/fonts.h"
#include "ui/render/images.h"
#include "ui/render/services.h"
#include "ui/runtime/headless.h"
#include "ui/widget/button.h"
#include "ui/widget/container.h"
#include "ui/widget/dynamic.h"
#include "ui/widget/linear.h"
#include "ui/widget/pick_list.h"
#include "ui/widget/text.h"
#include "ui/widget/text_input.h"
#include "ui/widget/toggler.h"

namespace {

using namespace ui;
// Kept as float because angles such as i * kPi / 10 go into braced initialisers, where a run-time
// double would be a narrowing conversion.
constexpr float kPi = std::numbers::pi_v<float>;
const Color kInk = Color::rgb(0.12f, 0.13f, 0.16f);
const Color kPaper = Color::rgb(0.95f, 0.95f, 0.97f);
// Also the base that accent() mixes its gradients, border and glow from, so a change here shows on
// several sheets.
const Color kAccent = Color::from_hex(0x2E8BDB);

// Shapes a one-span paragraph and draws it at once. No max_width is set, and the closing rectangle
// is far larger than the sheets in main.
void label(Painter& p, const std::string& s, Point at, float size = 12, Color c = kInk) {
  ParagraphText paragraph_text;
  paragraph_text.spans.push_back(Span{s});
  paragraph_text.font.family = "Jost";
  paragraph_text.font.weight = Weight::Medium;
  paragraph_text.size = size;
  p.draw_paragraph(*p.text().shape(paragraph_text), at, c, {0, 0, 1e5, 1e5});
}

// Interpolates each channel, alpha included, without clamping t: 0 gives a and 1 gives b. A red of
// 0.18 mixed with white at 0.34 becomes 0.18 + 0.82 * 0.34 = 0.46.
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A picture with recognisable corners: a gradient with a frame and a dot.
ImageHandle sample_picture() {
  // The dot sits in one corner and the bars along one edge, so a flipped, turned or wrongly
  // cropped picture can be told apart from a correct one.
  auto pic = canvas::render_picture(
      320, 200,
      [](canvas::Frame& f) {
        canvas::LinearGradient g{{0, 0}, {320, 200}, {}};
        g.add_stop(0, Color::from_hex(0xE46FA6)).add_stop(1, Color::from_hex(0x2E8BDB));
        f.fill_rectangle({0, 0}, {320, 200}, canvas::Fill(g));
        // Inset by 4 on each side (4 + 312 = 316 of 320), which leaves room for the 4 px line
        // inside the picture.
        f.stroke_rectangle({4, 4}, {312, 192}, canvas::Stroke().with_color(Color::white()).with_width(4));
        f.fill(canvas::Path::make_circle({40, 40}, 20), Color::rgb(1, 0.85f, 0.2f));
        // Eight bars of rising opacity, from 0.3 at x = 100 to 0.86 at x = 268, to show how
        // translucent white blends over the gradient.
        for (int i = 0; i < 8; ++i)
          f.fill_rectangle({float(100 + i * 24), 150}, {12, 30}, Color::rgba(1, 1, 1, 0.3f + i * 0.08f));
      },
      canvas::Alpha::Straight);
  return std::move(*pic).into_handle();
}

void sheet_quads(Painter& p) {
  // Taller than the 560 px this sheet gets in main, so the paper reaches the bottom edge. The size
  // in main decides what ends up in the PNG; content added lower down needs a larger size there.
  p.fill_quad({0, 0, 1200, 700}, kPaper, {}, {});
  label(p, "Gradients by angle (π/2, 3π/4, 5π/6, π) and per-corner radii", {24, 16}, 18);
  const float angles[] = {kPi / 2, 3 * kPi / 4, 5 * kPi / 6, kPi};
  const char* names[] = {"π/2", "3π/4", "5π/6", "π"};
  for (int i = 0; i < 4; ++i) {
    Gradient g(angles[i]);
    g.add_stop(0, Color::from_hex(0x6B5CE6))
        .add_stop(0.5f, Color::from_hex(0xE8790F))
        .add_stop(1, Color::from_hex(0x2FB7C9));
    const Rect r{24.f + i * 290, 60, 270, 160};
    p.fill_quad(r, g, Border{Color::rgba(0, 0, 0, 0.2f), 1, Radius(12)}, {});
    label(p, names[i], {r.x + 10, r.y + 10}, 16, Color::white());
  }
  // The first two values are the top corners and the last two the bottom ones. 40 is half the 80
  // px height and so makes a pill; 9 is more than half of the 8 px square, which tests a radius
  // that cannot fit.
  const Radius radii[] = {Radius(0),  Radius(16), Radius(0, 10, 10, 0), Radius(14, 14, 0, 0), Radius(0, 0, 10, 10),
                          Radius(40), Radius(9)};
  const char* rnames[] = {"0", "16", "0,10,10,0", "top 14", "bottom 10", "40 (pill)", "9 on 8x8"};
  for (int i = 0; i < 7; ++i) {
    const Rect r = i == 6 ? Rect{24.f + i * 165, 300, 8, 8} : Rect{24.f + i * 165, 260, 150, 80};
    // Odd entries get a 2 px border and even ones none. The radius travels inside Border, so a
    // Border is passed even when its width is 0.
    p.fill_quad(r, kAccent, Border{kInk, i % 2 ? 2.f : 0.f, radii[i]}, {});
    label(p, rnames[i], {24.f + i * 165, 350});
  }
  label(p, "Borders 1, 1.5, 2 and a transparent stop", {24, 400}, 16);
  for (int i = 0; i < 3; ++i)
    p.fill_quad({24.f + i * 200, 440, 180, 90}, Color::white(), Border{kAccent, 1 + i * 0.5f, Radius(10)}, {});
  // All three stops share one RGB value and differ in alpha alone (0, 0.55, 1), so the veil gains
  // opacity without shifting in hue.
  Gradient veil(kPi / 2);
  veil.add_stop(0, Color::rgba(0.1f, 0.1f, 0.1f, 0)).add_stop(0.55f, Color::rgba(0.1f, 0.1f, 0.1f, 0.55f));
  veil.add_stop(1, Color::rgba(0.1f, 0.1f, 0.1f, 1));
  p.fill_quad({640, 440, 520, 90}, veil, Border{{}, 0, Radius(10)}, {});
}

void sheet_shadows(Painter& p) {
  p.fill_quad({0, 0, 1200, 760}, kPaper, {}, {});
  label(p, "Shadows: blur 8 to 80, offsets, per-corner radii, without background", {24, 16}, 18);
  const float blurs[] = {8, 10, 14, 20, 30, 40, 48, 80};
  for (int i = 0; i < 8; ++i) {
    // Four per row: the remainder picks the column and the integer quotient the row. Entry 5 lands
    // in column 1, row 1, at x = 325, y = 350.
    const Rect r{40.f + (i % 4) * 285, 90.f + (i / 4) * 260, 220, 150};
    // The shadow drops by a third of its blur, so blur 30 is offset 10 px down. Corner radii
    // alternate between 6 and 14.
    p.fill_quad(r, Color::white(), Border{Color::rgba(0, 0, 0, 0.08f), 1, Radius(i % 2 ? 14 : 6)},
                Shadow{Color::rgba(0, 0, 0, 0.45f), {0, blurs[i] / 3}, blurs[i]});
    label(p, "blur " + std::to_string(int(blurs[i])), {r.x + 14, r.y + 12}, 14);
  }
  // A transparent container still casts its shadow; a coloured glow.
  p.fill_quad({60, 610, 300, 100}, {}, Border{{}, 0, Radius(12)}, Shadow{Color::rgba(0, 0, 0, 0.4f), {0, 8}, 40});
  label(p, "no background", {80, 640}, 14);
  p.fill_quad({440, 610, 300, 100}, kAccent, Border{{}, 0, Radius(0, 20, 0, 20)},
              Shadow{kAccent.with_alpha(0.55f), {0, 3}, 14});
  label(p, "glow, radii 0,20,0,20", {460, 640}, 14, Color::white());
  // With no offset the glow spreads evenly on all sides, unlike the lowered shadows above.
  p.fill_quad({820, 610, 300, 100}, Color::from_hex(0x1E2230), Border{{}, 0, Radius(14)},
              Shadow{Color::rgba(0.95f, 0.3f, 0.75f, 0.5f), {0, 0}, 34});
  label(p, "coloured, offset 0", {840, 640}, 14, Color::white());
}

// Takes both handles by reference from main, which makes them once and reuses them for both output
// scales.
void sheet_images(Painter& p, const ImageHandle& pic, const SvgHandle& icon) {
  p.fill_quad({0, 0, 1200, 720}, kPaper, {}, {});
  label(p, "Pictures in every fit with per-corner radii (box outlined), crop, opacity; tinted SVG", {24, 16}, 18);
  const ContentFit fits[] = {ContentFit::Contain, ContentFit::Cover, ContentFit::Fill, ContentFit::None,
                             ContentFit::ScaleDown};
  const char* names[] = {"contain", "cover", "fill", "none", "scale down"};
  for (int i = 0; i < 5; ++i) {
    // The box is square and the picture 320x200, so the fits differ visibly: contain scales by
    // 210/320 to about 210x131, while cover scales by 210/200 to 336x210 and loses 126 px of
    // width. Scale down matches contain here, because the picture is wider than the box.
    const Rect box{24.f + i * 232, 70, 210, 210};
    p.fill_quad(box, {}, Border{Color::rgba(0, 0, 0, 0.25f), 1, {}}, {});
    ImageDraw d;
    d.fit = fits[i];
    d.radius = Radius(24, 6, 24, 6);
    p.draw_image(pic, box, d);
    label(p, names[i], {box.x, box.bottom() + 6});
  }
  const Rect crop_box{24, 340, 300, 180};
  ImageDraw crop;
  crop.fit = ContentFit::Cover;
  // This region holds the dot and one corner of the white frame, so a crop measured from the wrong
  // corner is obvious. Its 3:2 shape differs from the 5:3 box, which leaves cover something to
  // trim.
  crop.crop = Rect{0, 0, 120, 80};
  crop.radius = Radius(0, 0, 10, 10);
  p.draw_image(pic, crop_box, crop);
  label(p, "crop 0,0,120x80 cover, bottom radii", {24, 526});
  for (int i = 0; i < 4; ++i) {
    ImageDraw d;
    d.fit = ContentFit::Cover;
    d.opacity = 1 - i * 0.25f;
    // Half of the 34 px side, which turns the square into a circle.
    d.radius = Radius(17);
    p.draw_image(pic, {360.f + i * 60, 380, 34, 34}, d);
  }
  label(p, "round 34x34 avatars at opacity 1 .. 0.25", {360, 420});
  // The icon is drawn in black, so any other colour on the sheet comes from the tint. The last
  // entry checks a translucent one.
  const Color tints[] = {kInk, kAccent, Color::from_hex(0xC0392B), Color::rgba(0, 0, 0, 0.4f)};
  for (int i = 0; i < 4; ++i) p.draw_svg(icon, {640.f + i * 60, 380, 34, 34}, tints[i], 1);
  for (int i = 0; i < 5; ++i) {
    // Gives 12, 17.5, 23, 28.5 and 34, so fractional sizes are covered too.
    const float s = 12.f + i * 5.5f;
    p.draw_svg(icon, {640.f + i * 50, 440, s, s}, kInk, 1);
  }
  label(p, "SVG tints and sizes 12 .. 34", {640, 480});
}

void sheet_text(Painter& p) {
  p.fill_quad({0, 0, 1200, 900}, Color::white(), {}, {});
  // Running top edge of the next line; the lambda below captures it by reference and moves it on,
  // so the order of the calls is the order on the sheet.
  float y = 16;
  auto line = [&](const std::string& s, Font f, float size, float lh = 1.3f) {
    ParagraphText paragraph_text;
    paragraph_text.spans.push_back(Span{s});
    paragraph_text.font = f;
    paragraph_text.size = size;
    // Relative to the font size: 1.3 at size 20 asks for 26 px per line.
    paragraph_text.line_height = LineHeight::relative(lh);
    auto para = p.text().shape(paragraph_text);
    // The pale box shows the measured bounds. It is painted first so that the glyphs lie on top,
    // and text that leaves its measured area stands out.
    p.fill_quad({24, y, para->min_bounds().width, para->min_bounds().height}, Color::rgba(0.2f, 0.5f, 1, 0.08f), {},
                {});
    p.draw_paragraph(*para, {24, y}, kInk, {0, 0, 1200, 900});
    y += para->min_bounds().height + 4;
  };
  const auto& fonts = fonts::embedded_fonts();
  // One row per embedded face. Each added face pushes the rest of the sheet down, so the height
  // given in main may have to grow with the list.
  for (const auto& f : fonts)
    line(std::string(f.family) + " " + std::to_string(f.weight) + "  The quick brown fox — 1.2.0 · ÖSS",
         Font{std::string(f.family), Weight(f.weight), FontStyle::Normal}, 20);
  line("Verdana (stand-in) italic 11: caption text", Font{"Verdana", Weight::Regular, FontStyle::Italic}, 11);
  line("Courier New bold 15: 4 294 967 295 · 045° ▸ START", Font{"Courier New", Weight::Bold, {}}, 15);
  line("Consolas 11: C:\\Users\\Pilot\\AppData", Font{"Consolas", Weight::Regular, {}}, 11);
  line("Symbols: → ↓ ↑ ↗ ‹ › ◆ – · • … ⋯ − × ∞ ✓ ❚❚ ▸", Font{"Jost", Weight::Regular, {}}, 18);
  line("Fractional 12.5 / 13.5 / 10.5 px sizes", Font{"Jost", Weight::SemiBold, {}}, 12.5f);
  line("Fractional 12.5 / 13.5 / 10.5 px sizes", Font{"Jost", Weight::SemiBold, {}}, 13.5f);
  line("Jost bold (synthesised from the nearest weight)", Font{"Jost", Weight::Bold, {}}, 16);
  // Rich text with links, wrapping at 520 with line height 1.8.
  ParagraphText rich;
  rich.font.family = "Verdana";
  rich.size = 14;
  rich.line_height = LineHeight::relative(1.8f);
  // The shaded box further down uses the same 520, so the two must change together.
  rich.max_width = 520;
  // Spans without a font of their own take the paragraph's Verdana at 14; the second and third
  // override it.
  rich.spans = {Span{"Rich text: "}, Span{"bold Jost", Font{"Jost", Weight::Bold, {}}},
                Span{", italic", Font{"Verdana", Weight::Regular, FontStyle::Italic}}, Span{", a "}};
  // The fields are positional. The two flags are underline, set for the link, and strike-through,
  // set for the price; swapping them would still compile. The empty braces leave font and size to
  // the paragraph.
  Span link{"link to the notes", {}, {}, kAccent, true, false, "https://example.org"};
  Span strike{"struck price", {}, {}, Color::rgb(0.6f, 0.1f, 0.1f), false, true};
  rich.spans.push_back(link);
  rich.spans.push_back(Span{" and a "});
  rich.spans.push_back(strike);
  rich.spans.push_back(Span{" in one paragraph that wraps inside its width with the default word wrapping."});
  auto para = p.text().shape(rich);
  // Filled to the full 520 px limit instead of the measured width, so the slack at the end of
  // wrapped lines can be seen.
  p.fill_quad({24, y, 520, para->min_bounds().height}, Color::rgba(0.2f, 0.5f, 1, 0.08f), {}, {});
  p.draw_paragraph(*para, {24, y}, kInk, {0, 0, 1200, 900});
  // Copies the font, size, line height and width limit, then replaces the spans. It goes beside
  // the rich paragraph at the same y, since nothing has advanced y.
  ParagraphText centred = rich;
  centred.align_x = Horizontal::Center;
  centred.spans = {Span{"Centred caption\nover two lines, the second longer"}};
  auto c = p.text().shape(centred);
  // The measured width is used here, so the box shows how the bounds of centred text relate to
  // where its lines are drawn.
  p.fill_quad({640, y, c->min_bounds().width, c->min_bounds().height}, Color::rgba(0.2f, 0.5f, 1, 0.08f), {}, {});
  p.draw_paragraph(*c, {640, y}, kInk, {0, 0, 1200, 900});
}

void sheet_canvas(Painter& p, const ImageHandle& pic) {
  p.fill_quad({0, 0, 1200, 800}, Color::from_hex(0x1E2230), {}, {});
  // The shapes below are recorded into this frame and reach the painter in a single draw_geometry
  // call at the end. Later shapes cover earlier ones.
  canvas::Frame f({1200, 800});
  using namespace canvas;
  const Color white = Color::white(), amber = Color::from_hex(0xE8790F), cyan = Color::from_hex(0x2FB7C9);
  // Lines with caps and joins.
  const LineCap caps[] = {LineCap::Butt, LineCap::Round, LineCap::Square};
  const LineJoin joins[] = {LineJoin::Miter, LineJoin::Round, LineJoin::Bevel};
  // One index picks both the cap and the join, giving butt with miter, round with round and square
  // with bevel. The 12 px width makes the ends and the peak easy to judge.
  for (int i = 0; i < 3; ++i) {
    Path zig;
    zig.move_to({40.f + i * 120, 120}).line_to({80.f + i * 120, 50}).line_to({120.f + i * 120, 120});
    f.stroke(zig, Stroke().with_color(cyan).with_width(12).with_cap(caps[i]).with_join(joins[i]));
  }
  // Arcs: clockwise from the top, one past a full turn.
  const float sweeps[] = {0.25f, 0.6f, 1.0f, 1.4f};
  for (int i = 0; i < 4; ++i) {
    Path arc;
    // The sweep is a fraction of a turn added to the start at -π/2. For 0.25 the arc ends at -π/2
    // + π/2 = 0, the three o'clock point. The colour is translucent, so parts painted twice would
    // show.
    arc.arc({440.f + i * 80, 85}, 28, -kPi / 2, -kPi / 2 + 2 * kPi * sweeps[i]);
    f.stroke(arc, Stroke().with_color(Color::rgba(1, 0.6f, 0.1f, 0.6f)).with_width(6).with_cap(LineCap::Round));
  }
  // Bezier S-curve and quadratic hump.
  Path s;
  // Each control point shares the y of its nearer end, so the curve leaves and arrives
  // horizontally.
  s.move_to({780, 120}).bezier_to({840, 120}, {860, 50}, {920, 50});
  f.stroke(s, Stroke().with_color(white).with_width(3));
  Path hump;
  // The control point pulls the curve without lying on it: halfway along, y is 0.25 * 120 + 0.5 *
  // 20 + 0.25 * 120 = 70, not 20.
  hump.move_to({950, 120}).quadratic_to({1010, 20}, {1070, 120});
  f.stroke(hump, Stroke().with_color(amber).with_width(3));
  // Circle, rectangle, rounded rectangles.
  f.fill(Path::make_circle({80, 220}, 40), amber);
  f.fill_rectangle({150, 180}, {100, 80}, cyan);
  f.fill(Path::make_rounded_rectangle({280, 180}, {160, 80}, Radius(20, 0, 20, 0)), white);
  f.fill(Path::make_rounded_rectangle({470, 180}, {160, 80}, Radius(40)), Color::rgba(1, 1, 1, 0.5f));
  // Even-odd holes vs non-zero, several sub-paths.
  for (int i = 0; i < 2; ++i) {
    Path rings;
    // Three circles in one path, built the same way and so wound the same way. Non-zero fills a
    // solid disc. Even-odd counts 1, 2 and 3 enclosing circles going inwards, which leaves a gap
    // between radii 28 and 12 and a filled centre.
    rings.circle({720.f + i * 140, 220}, 50).circle({720.f + i * 140, 220}, 28).circle({720.f + i * 140, 220}, 12);
    f.fill(rings, Fill(cyan, i ? FillRule::EvenOdd : FillRule::NonZero));
  }
  // Gradient fill between two points.
  LinearGradient g{{980, 180}, {1160, 260}, {}};
  g.add_stop(0, amber).add_stop(0.5f, Color::rgba(1, 1, 1, 0.2f)).add_stop(1, cyan);
  f.fill(Path::make_rounded_rectangle({980, 180}, {180, 80}, Radius(12)), Fill(g));
  // Dashes, marching offsets.
  for (int i = 0; i < 4; ++i)
    f.stroke(Path::line({40, 320.f + i * 20}, {560, 320.f + i * 20}),
             Stroke().with_color(white).with_width(1.5f + i).with_dash({6, 6}, float(i * 3)));
  // Rotated frame with a clip inside it, rotated text, rotated sprite images.
  f.with_save([&](Frame& r) {
    // Translating before rotating makes (760, 420) the pivot. In the other order the offset itself
    // would be rotated and the band would land elsewhere.
    r.translate({760, 420});
    r.rotate(-kPi / 8);
    r.with_clip({0, -30, 300, 60}, [&](Frame& c) {
      // Slanted stripes overrun the 300 px clip at both ends: the first lies wholly left of 0 and
      // the last starts at x = 520. The clip trims them to a clean band.
      for (int i = 0; i < 30; ++i) {
        Path stripe;
        stripe.move_to({i * 20.f - 60, 30})
            .line_to({i * 20.f - 40, 30})
            .line_to({i * 20.f, -30})
            .line_to({i * 20.f - 20, -30})
            .close();
        c.fill(stripe, i % 2 ? amber : Color::rgb(0.1f, 0.1f, 0.1f));
      }
    });
    canvas::Text t;
    t.content = "ROTATED 09 →";
    t.font = Font{"Verdana", Weight::Bold, {}};
    t.size = 14;
    t.color = white;
    // Half of the band's 300 px length, and 20 px below its lower edge at y = 30, in the rotated
    // coordinates.
    t.position = {150, 50};
    t.align_x = Horizontal::Center;
    t.line_height = LineHeight::relative(1.2f);
    r.fill_text(t);
  });
  // Each sprite turns 18° further and loses 0.12 opacity, ending at 90° and 0.4. The first is
  // upright, opaque and square-cornered as a reference.
  for (int i = 0; i < 6; ++i)
    f.draw_image({60.f + i * 90, 430, 70, 44},
                 canvas::Image{pic, 1 - i * 0.12f, i * kPi / 10, Radius(i ? 6 : 0), FilterMethod::Linear, false});
  // Canvas text anchors.
  const Vertical vs[] = {Vertical::Top, Vertical::Center, Vertical::Bottom};
  const char* vnames[] = {"top", "centre", "bottom"};
  for (int i = 0; i < 3; ++i) {
    // The red line marks the anchor height y = 600, and its middle is the text's x position, so
    // each alignment can be read against it.
    f.stroke(Path::line({40.f + i * 200, 600}, {200.f + i * 200, 600}),
             Stroke().with_color(Color::rgba(1, 0, 0, 0.8f)));
    canvas::Text t;
    t.content = std::string("anchored ") + vnames[i];
    t.font = Font{"Jost", Weight::SemiBold, {}};
    t.size = 10.5f;
    t.color = white;
    t.position = {120.f + i * 200, 600};
    t.align_x = Horizontal::Center;
    t.align_y = vs[i];
    t.line_height = LineHeight::relative(1.2f);
    f.fill_text(t);
  }
  canvas::Text wrap;
  wrap.content = "Canvas text with a max width wraps at words like a paragraph does.";
  wrap.font = Font{"Jost", Weight::Regular, {}};
  wrap.size = 13;
  wrap.color = white;
  wrap.position = {700, 560};
  wrap.max_width = 200;
  f.fill_text(wrap);
  // Outlines the 200 px wrapping width. The 60 px height is a fixed guide, not a measurement of
  // the text.
  f.stroke_rectangle({700, 560}, {200, 60}, Stroke().with_color(Color::rgba(1, 1, 1, 0.3f)));
  // Converting to geometry consumes the frame, so anything added to the sheet's canvas must come
  // before this.
  p.draw_geometry(std::move(f).into_geometry(), {0, 0});
}

// ---- widget sheets (through the headless runtime) ----

using Msg = std::string;

// The runtime templates need a state type, but these views depend on no state: scene_app ignores
// the Scene it is handed.
struct Scene {
  int unused = 0;
};

// Wraps a view function as an application whose update drops every message. Clicks and hovers can
// therefore change what widgets keep for themselves, but never the arguments the view builds them
// with. The view may be called repeatedly, so it must build a fresh tree each time.
runtime::Application<Scene, Msg> scene_app(std::function<Element<Msg>()> view) {
  runtime::Application<Scene, Msg> a;
  a.state = std::make_shared<Scene>();
  a.update = [](Scene&, Msg) { return Task<Msg>::none(); };
  a.view = [view](const Scene&) { return view(); };
  return a;
}

// Holds pointers to the shared default objects, not copies of them.
Services services() { return {&render::default_text_engine(), &render::default_image_info()}; }

// The accent look: a vertical gradient, a border and a glow that change with the status.
ButtonStyle accent(const Theme&, ButtonStatus status) {
  ButtonStyle s;
  const Color c = kAccent;
  const Color white = Color::white(), brown = Color::rgb(0.42f, 0.26f, 0.04f);
  Gradient g(kPi);
  // Active and Disabled share the default branch. Pressed sets no shadow and so keeps whatever
  // ButtonStyle starts with, which removes the accent glow while the button is held.
  switch (status) {
    case ButtonStatus::Hovered:
      g.add_stop(0, mix(c, white, 0.34f)).add_stop(1, mix(c, white, 0.06f));
      s.shadow = Shadow{c.with_alpha(0.55f), {0, 3}, 14};
      break;
    case ButtonStatus::Pressed:
      g.add_stop(0, mix(c, brown, 0.12f)).add_stop(1, mix(c, white, 0.04f));
      break;
    default:
      g.add_stop(0, mix(c, white, 0.24f)).add_stop(1, mix(c, brown, 0.10f));
      s.shadow = Shadow{c.with_alpha(0.42f), {0, 3}, 14};
  }
  // Fades the background gradient alone; text, border and glow are not scaled here. It has to run
  // before the gradient is assigned to the style.
  if (status == ButtonStatus::Disabled) g = g.scale_alpha(0.45f);
  s.background = g;
  s.text_color = Color::white();
  s.border = Border{mix(c, brown, 0.35f), 1, Radius(8)};
  return s;
}

// Draws one frame of a view at `size`, after `act` moved the pointer about.
void draw_view(Painter& p, Point at, Size size, std::function<Element<Msg>()> view,
               std::function<void(runtime::Harness<Scene, Msg>&)> act = {}) {
  runtime::Harness<Scene, Msg> h(scene_app(std::move(view)), size, services());
  // Input comes before drawing so that the frame shows its effect. The callback works in the
  // view's own coordinates, because the harness knows nothing of `at`. An empty function skips
  // this step.
  if (act) act(h);
  // Both guards need names, or they would end before h.draw runs. The move comes first, so the
  // clip can be given in the view's own coordinates, starting at 0,0.
  Painter::TransformScope move(p, {at.x, at.y}, 1, {0, 0});
  Painter::ClipScope clip(p, {0, 0, size.width, size.height});
  h.draw(p);
}

void sheet_buttons(Painter& p) {
  p.fill_quad({0, 0, 1000, 420}, kPaper, {}, {});
  label(p, "Button statuses (accent look) and the default look", {24, 16}, 18);
  const char* names[] = {"active", "hovered", "pressed", "disabled"};
  for (int i = 0; i < 4; ++i) {
    // Captures names by reference, which works because draw_view finishes with the view before
    // this function returns.
    auto view = [i, &names]() -> Element<Msg> {
      auto b = button(text(std::string("Install · ") + names[i]).font(Font{"Jost", Weight::SemiBold, {}}).size(13))
                   .padding(Padding(8, 16))
                   .style(accent);
      // A button without a press message is disabled, which is how the fourth one gets its status.
      if (i != 3) b.on_press(Msg("press"));
      return Element<Msg>(container(b).padding(Padding(24)));
    };
    draw_view(p, {24.f + i * 240, 60}, {230, 100}, view, [i](auto& h) {
      // The container's padding puts the button's corner at (24, 24), so (60, 40) falls inside it.
      // The pressed case needs the move as well, and no release follows, so the button is still
      // held when drawn.
      if (i == 1 || i == 2) h.move_to({60, 40});
      if (i == 2) h.press();
    });
  }
  for (int i = 0; i < 4; ++i) {
    // Same four cases without a style call, so the theme's default button look is shown.
    auto view = [i, &names]() -> Element<Msg> {
      auto b = button(text(names[i]).size(13)).padding(Padding(6, 12));
      if (i != 3) b.on_press(Msg("press"));
      return Element<Msg>(container(b).padding(Padding(24)));
    };
    draw_view(p, {24.f + i * 240, 180}, {230, 90}, view, [i](auto& h) {
      if (i == 1 || i == 2) h.move_to({50, 40});
      if (i == 2) h.press();
    });
  }
  // Togglers and a text input.
  draw_view(p, {24, 290}, {950, 110}, []() -> Element<Msg> {
    // The handlers return messages that update drops, so the toggles and fields keep the values
    // written here. The last field has no on_input, to show one without a handler beside one that
    // has it.
    return Element<Msg>(row({toggler(true).label("On").on_toggle([](bool) { return Msg("t"); }),
                             toggler(false).label("Off").on_toggle([](bool) { return Msg("t"); }),
                             text_input("Your name", "").width(220.f).on_input([](std::string s) { return s; }),
                             text_input("6-digit code", "123456").width(220.f)})
                            .spacing(24)
                            .padding(Padding(16)));
  });
}

void sheet_overlays(Painter& p) {
  p.fill_quad({0, 0, 1000, 520}, kPaper, {}, {});
  label(p, "A pick list open over its neighbours; a float layer displaced with its shadow", {24, 16}, 18);
  // Open the list by clicking it.
  draw_view(
      p, {24, 60}, {440, 420},
      []() -> Element<Msg> {
        std::vector<std::string> topics = {"Question", "Bug report", "Purchase", "Something else"};
        return Element<Msg>(
            column({pick_list(topics, std::optional<std::string>("Purchase"), [](std::string s) { return s; })
                        .width(260.f)
                        .placeholder("Topic"),
                    container(text("A card beneath the open menu").size(13))
                        .padding(Padding(30))
                        .width(Length::fill())
                        .style(ContainerStyle{{},
                                              Color::white(),
                                              Border{{}, 0, Radius(10)},
                                              Shadow{Color::rgba(0, 0, 0, 0.2f), {0, 4}, 10}})})
                .spacing(12)
                .padding(Padding(20)));
      },
      [](auto& h) {
        // Nothing in the view says that the list is open; this click, 40 px right and 16 px below
        // the list's corner at (20, 20), opens it. The pointer then moves down into the area where
        // the menu covers the card.
        h.click({60, 36});
        h.move_to({60, 110});
      });
  draw_view(p, {500, 60}, {480, 420}, []() -> Element<Msg> {
    // The shadow belongs to the float layer, as the card's own style has none. Its radius repeats
    // the card's 14 so that the corners agree; change both together.
    FloatStyle modal{Shadow{Color::rgba(0, 0, 0, 0.55f), {0, 24}, 80}, Radius(14)};
    auto card = container(column({text("Modal card").size(18).font(Font{"Jost", Weight::SemiBold, {}}),
                                  text("Scaled 1.05 about its centre and moved up 6 px, above the others.").size(13)})
                              .spacing(8))
                    .padding(Padding(20))
                    .width(Length::fill())
                    .style(ContainerStyle{{}, Color::white(), Border{{}, 0, Radius(14)}, {}});
    // Padding of 50 leaves the card 380 px of the 480. At scale 1.05 it is drawn 399 px wide, 9.5
    // px more on each side, which still fits the view's clip. The neighbour comes later in the
    // column, so the card staying on top proves the layering.
    return Element<Msg>(
        column({float_layer(card)
                    .scale(1.05f)
                    .offset([](Rect, Rect) {
                      // Ignores both rectangles and returns a fixed shift; negative y is up.
                      return Vector{0, -6};
                    })
                    .style(modal),
                container(text("A neighbour drawn later but beneath").size(13))
                    .padding(Padding(20))
                    .width(Length::fill())
                    .style(ContainerStyle{{}, Color::rgb(0.85f, 0.88f, 0.95f), Border{{}, 0, Radius(10)}, {}})})
            .spacing(16)
            .padding(Padding(50)));
  });
}

}  // namespace

// Sets up Qt and the fonts, builds the shared picture and icon, then renders every sheet in the
// table at two scales. Returns 1 if no display platform loads or a sheet cannot be written,
// otherwise 0.
int main(int argc, char** argv) {
  const std::filesystem::path out = argc > 1 ? argv[1] : "gallery";
  // Creates missing parent folders too and accepts a folder that already exists; other failures
  // throw.
  std::filesystem::create_directories(out);
  if (!qt::ensure_application()) {
    std::fprintf(stderr, "Error: no display platform could be loaded (try QT_QPA_PLATFORM=offscreen).\n");
    return 1;
  }
  // Must precede the drawing, since sheets ask for fonts by family name when they shape text.
  register_embedded_fonts();
  const auto pic = sample_picture();
  // The adjacent literals join into one string that lives as long as the program, so the handle
  // can refer to it without a lifetime concern.
  const auto icon = SvgHandle::from_static(
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="black" stroke-width="1.7")"
      R"( stroke-linecap="round" stroke-linejoin="round"><path d="M12 2l3 6.5 7 .9-5.2 4.8 1.4 7L12 17.8 5.8 21.2l1.4-7L2 9.4l7-.9z"/>)"
      R"(<circle cx="12" cy="12" r="2.5" fill="black" stroke="none"/></svg>)");
  // The name becomes the file name and the size is in logical pixels. std::function lets plain
  // sheet functions sit in one table with lambdas that capture pic and icon by reference.
  struct Sheet {
    const char* name;
    Size size;
    std::function<void(Painter&)> draw;
  };
  const Sheet sheets[] = {
      {"quads", {1200, 560}, sheet_quads},
      {"shadows", {1200, 760}, sheet_shadows},
      {"images", {1200, 560}, [&](Painter& p) { sheet_images(p, pic, icon); }},
      {"text", {1200, 760}, sheet_text},
      {"canvas", {1200, 700}, [&](Painter& p) { sheet_canvas(p, pic); }},
      {"buttons", {1000, 420}, sheet_buttons},
      {"overlays", {1000, 520}, sheet_overlays},
  };
  int failures = 0;
  if (auto rgba = images::decode_rgba(pic)) {
    // QImage wraps the decoded pixels without copying them, so rgba must stay alive until the save
    // is done. Rows are tightly packed at 4 bytes per pixel.
    const QImage source(rgba->pixels.data(), int(rgba->width), int(rgba->height), int(rgba->width * 4),
                        QImage::Format_RGBA8888);
    qt::save_png(source, out / "sample-picture.png");
  }
  for (const auto& s : sheets) {
    for (float scale : {1.f, 2.f}) {
      const QImage img = qt::render_painter(s.size, scale, s.draw, nullptr, Color::white());
      const auto file = out / (std::string(s.name) + (scale == 1 ? "" : "@2x") + ".png");
      if (!qt::save_png(img, file)) {
        std::fprintf(stderr, "Error: could not write %s.\n", file.string().c_str());
        // Counted instead of returning, so one unwritable file does not stop the remaining sheets.
        ++failures;
      }
    }
  }
  return failures ? 1 : 0;
}
