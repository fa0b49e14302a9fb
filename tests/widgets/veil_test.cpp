/*
 * Tests the layers around a modal card: the contrast veil, the frosted picture, the rounded
 * clipping, the opening motion and the glow on top. Snapshots are synthetic, with known brightness
 * or colour, so the expected opacities and pixels can be worked out by hand. Veil and pane are
 * mostly asked directly for their numbers or geometry; the corner test paints real pixels, and the
 * modal tests lay out whole widget trees through the harness. The last test finds widgets by their
 * path of child indices and uses that same path in the layout tree.
 */
#include "widgets/veil.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <functional>
#include <optional>

#include "support.h"
#include "ui/qt/offscreen.h"
#include "ui/widget/canvas.h"
#include "ui/widget/container.h"
#include "ui/widget/dynamic.h"
#include "ui/widget/space.h"
#include "ui_widgets/fixtures.h"
#include "widgets/frosted.h"
#include "widgets/modal.h"
#include "widgets/running_light.h"

namespace {

using widgets::VeilAnchor;

// A uniform snapshot: `value` everywhere, 100 x 70 cells over a 1000 x 700 area.
widgets::SharedSnapshot uniform(std::uint8_t value, std::uint32_t columns = 100, std::uint32_t rows = 70) {
  // With the default grid each cell covers 10 x 10 units of the area, so row 40 starts at y 400.
  // The row count is not stored; it shows only in the length of the brightness vector. The image
  // is a single pixel, enough for tests that look at geometry and not at the picture.
  auto s = std::make_shared<blur::WindowSnapshot>();
  s->luma = std::make_shared<std::vector<std::uint8_t>>(std::size_t(columns) * rows, value);
  s->columns = columns;
  s->pixel_size = {1000, 700};
  s->logical_size = {1000, 700};
  s->image = ui::ImageHandle::from_rgba(1, 1, {value, value, value, 255});
  return s;
}

// The anchor keeps its default here; a test that needs another position sets it on the returned
// veil.
widgets::ContrastVeil veil(widgets::SharedSnapshot snap, bool dark, float base = 0.5f) {
  widgets::ContrastVeil v;
  v.color = ui::Color::rgb(0.11f, 0.11f, 0.12f);
  v.snapshot = std::move(snap);
  v.base_alpha = base;
  v.dark = dark;
  return v;
}

TEST(VeilAnchor, PlacesTheCanvasInTheArea) {
  const ui::Size area{1000, 700}, card{520, 300};
  struct Case {
    VeilAnchor anchor;
    ui::Point at;
  };
  // Offsets from the right and bottom run inwards: 1000 - 520 - 5 = 475 and 700 - 300 - 6 = 394.
  // The centre is (1000 - 520) / 2 = 240 by (700 - 300) / 2 = 200, and its offset is simply added,
  // so a negative y moves the card up.
  const Case cases[] = {
      {VeilAnchor::center(), {240, 200}},          {VeilAnchor::center_offset({10, -20}), {250, 180}},
      {VeilAnchor::top_left({5, 6}), {5, 6}},      {VeilAnchor::top_right({5, 6}), {475, 6}},
      {VeilAnchor::bottom_left({5, 6}), {5, 394}}, {VeilAnchor::bottom_right({5, 6}), {475, 394}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.anchor.place(area, card), c.at);
}

TEST(ContrastVeil, OpacityEachBandNeeds) {
  struct Case {
    std::uint8_t luma;
    bool dark;
    float base;
    float alpha;
  };
  // Veil and card cover the backdrop together, as 1 - (1 - base) * (1 - veil). For black under a
  // light card, base 0.5 and veil 0.56 give 1 - 0.5 * 0.44 = 0.78; a base of 0.8 is already beyond
  // that, so the veil drops to 0. For white under a dark card the pair reaches 0.73 / 0.89, about
  // 0.82, which takes a veil of about 0.64.
  const Case cases[] = {
      {0, true, 0.5f, 0},                                 // black under a dark card: calm
      {255, true, 0.5f, 1 - (1 - 0.73f / 0.89f) / 0.5f},  // white under a dark card
      {0, false, 0.5f, 0.56f},                            // black under a light card
      {255, false, 0.5f, 0},                              // white under a light card
      {0, false, 0.8f, 0},                                // the card covers enough itself
  };
  for (const auto& c : cases) {
    const auto o = veil(uniform(c.luma), c.dark, c.base).band_opacities({520, 300});
    // 300 / 40 is 7.5, rounded up to 8 bands.
    ASSERT_EQ(o.size(), 8u);
    for (float v : o) EXPECT_NEAR(v, c.alpha, 1e-4) << int(c.luma) << " dark " << c.dark;
  }
  EXPECT_TRUE(veil(uniform(0), true).draw_at({520, 300}).empty());
  // A veil that is needed comes back as one geometry holding all its bands; a calm backdrop gives
  // an empty list instead of transparent shapes.
  EXPECT_EQ(veil(uniform(255), true).draw_at({520, 300}).size(), 1u);
}

TEST(ContrastVeil, BandsAreAtMostFortyHigh) {
  const auto v = veil(uniform(255), true);
  EXPECT_EQ(v.band_opacities({100, 40}).size(), 1u);
  EXPECT_EQ(v.band_opacities({100, 41}).size(), 2u);
  // Zero height still yields one band, so the band count is never 0 for a card that has no height
  // yet.
  EXPECT_EQ(v.band_opacities({100, 0}).size(), 1u);
  // Two caps and n - 1 blends.
  EXPECT_EQ(v.draw_at({100, 41})[0].commands().size(), 3u);
  // A single band has no neighbour to blend with, which leaves the two caps.
  EXPECT_EQ(v.draw_at({100, 40})[0].commands().size(), 2u);
}

// The percentile picks the brightest tenth under a dark card and the darkest
// under a light one; a bright band widens onto its neighbours.
TEST(ContrastVeil, PercentileAndWidening) {
  // Copying the snapshot copies just the pointer to its brightness grid, so the grid is cloned as
  // well before rows are painted white and the clone is put in place.
  auto s = std::make_shared<blur::WindowSnapshot>(*uniform(0));
  auto luma = std::make_shared<std::vector<std::uint8_t>>(*s->luma);
  // Rows 40..43 white: the band of the canvas that covers y 400..440.
  for (std::size_t row = 40; row < 44; ++row)
    for (std::size_t col = 0; col < 100; ++col) (*luma)[row * 100 + col] = 255;
  s->luma = luma;
  // The canvas is as large as the area, so band positions and snapshot rows share one origin.
  const auto o = veil(s, true).band_opacities({1000, 700});
  ASSERT_EQ(o.size(), 18u);  // 700 / 40 rounded up; bands 38.9 high
  // The same opacity as for an all-white backdrop in the table above, about 0.64.
  const float bright = 1 - (1 - 0.73f / 0.89f) / 0.5f;
  std::size_t lit = 0;
  for (float v : o) lit += v > 0;
  // Counting from 0, the white rows fall in band 10 (y 388.9 to 427.8) and reach into band 11 (up
  // to 466.7). One lit band widened to both sides makes three and two make four, so either count
  // is accepted.
  EXPECT_GE(lit, 3u);
  EXPECT_LE(lit, 4u);
  // The peak is the full opacity for white: a band that is only partly white is judged by its
  // brightest tenth, not by its average.
  EXPECT_NEAR(*std::max_element(o.begin(), o.end()), bright, 1e-4);
  // The ends lie far from the white rows and must stay clear, which shows that each band is
  // sampled on its own.
  EXPECT_FLOAT_EQ(o.front(), 0);
  EXPECT_FLOAT_EQ(o.back(), 0);
}

// Two ways to have no samples: a snapshot with neither size nor brightness grid, and a card placed
// at x 5000, far outside an area 1000 wide. Both must give opacity 0 and not fail on the empty
// range.
TEST(ContrastVeil, NothingToSampleNeedsNothing) {
  auto empty = std::make_shared<blur::WindowSnapshot>();
  empty->pixel_size = {0, 0};
  empty->logical_size = {0, 0};
  for (float v : veil(empty, true).band_opacities({300, 200})) EXPECT_EQ(v, 0);
  auto away = veil(uniform(255), true);
  away.anchor = VeilAnchor::top_left({5000, 0});
  for (float v : away.band_opacities({300, 200})) EXPECT_EQ(v, 0);
}

TEST(FrostedPane, PictureLinesUpWithTheWindow) {
  widgets::FrostedPane pane;
  // With neither snapshot nor bands there is nothing to draw.
  EXPECT_TRUE(pane.draw_at({520, 300}).empty());
  pane.snapshot = uniform(128);
  pane.picture_size = {2000, 1400};
  pane.area_size = {1000, 700};
  // The rectangle is in the card's own coordinates: the picture is scaled from 2000 x 1400 to the
  // area's size and shifted back by the card's position, so a centred card at (240, 200) sees it
  // start at (-240, -200).
  EXPECT_EQ(pane.picture_rect({520, 300}), (ui::Rect{-240, -200, 1000, 700}));
  pane.anchor = VeilAnchor::top_left({30, 40});
  EXPECT_EQ(pane.picture_rect({520, 300}), (ui::Rect{-30, -40, 1000, 700}));
  // Without a snapshot the bands alone must still be drawn.
  pane.snapshot = nullptr;
  pane.bands.push_back({{0, 0}, {1000, 0}, {{0, ui::Color::white()}, {1, ui::Color::black()}}});
  const auto g = pane.draw_at({520, 300});
  ASSERT_EQ(g.size(), 1u);
  const auto& fill = std::get<ui::canvas::op::FillPath>(g[0].commands().at(0));
  const auto& grad = std::get<ui::canvas::LinearGradient>(fill.fill.style);
  // Gradient points are given in area coordinates and shifted like the picture: with the card at
  // (30, 40), x runs from 0 - 30 to 1000 - 30.
  EXPECT_EQ(grad.start, (ui::Point{-30, -40}));
  EXPECT_EQ(grad.end, (ui::Point{970, -40}));
}

// A solid red picture of `columns` x `rows` pixels, with or without the
// brightness grid a window snapshot carries.
widgets::SharedSnapshot red_picture(std::uint32_t columns, std::uint32_t rows, bool grid) {
  // Pixel and logical size stay at their defaults; the tests using this picture tell the pane its
  // source size through picture_size.
  auto s = std::make_shared<blur::WindowSnapshot>();
  std::vector<std::uint8_t> pixels;
  for (std::uint32_t i = 0; i < columns * rows; ++i) pixels.insert(pixels.end(), {255, 0, 0, 255});
  s->image = ui::ImageHandle::from_rgba(columns, rows, std::move(pixels));
  if (grid) {
    s->luma = std::make_shared<std::vector<std::uint8_t>>(std::size_t(columns) * rows, 76);
    s->columns = columns;
  }
  return s;
}

// The same red picture as an encoded file in memory, whose pixel grid the
// pane cannot read from the picture itself.
widgets::SharedSnapshot encoded_red_picture(int columns, int rows) {
  QImage image(columns, rows, QImage::Format_RGBA8888);
  image.fill(QColor(255, 0, 0));
  QByteArray bytes;
  // The buffer writes into the byte array, which is declared first so that it outlives the buffer,
  // and it must be open before the image is saved to it.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  auto s = std::make_shared<blur::WindowSnapshot>();
  s->image = ui::ImageHandle::from_bytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  return s;
}

// The pane drawn on white: the picture stays inside the card's rounded
// corners, whichever kind of picture it shows.
TEST(FrostedPane, ThePictureKeepsInsideTheRoundedCorners) {
  // This test paints without the harness, so it has to create the Qt application itself.
  kit_test::qt();
  struct Case {
    const char* what;
    widgets::SharedSnapshot snapshot;
    ui::Size picture;  // the source size the picture stands for
    VeilAnchor anchor;
    std::vector<std::pair<ui::Point, bool>> red;  // pixel, whether it shows the picture
  };
  const ui::Size card{300, 120};
  // With radius 14 the arc at the top left is centred on (14, 14). Pixel (1, 1) is about 18 away
  // from it and so lies outside, while (14, 1) and (1, 60) sit close to the straight edges and
  // must show the picture.
  const std::vector<std::pair<ui::Point, bool>> inside_corners = {
      {{1, 1}, false},   {{298, 1}, false}, {{1, 118}, false}, {{298, 118}, false},
      {{150, 60}, true}, {{14, 1}, true},   {{1, 60}, true}};
  // Anchored at the bottom left, the card sits at y 440 - 120 - 66 = 254, wholly within the
  // picture, so all four corners are rounded. Anchored at y -20, the picture begins 20 below the
  // card's top: pixel (1, 10) stays white, (1, 21) is already red because that edge is square, and
  // the two bottom corners are still rounded.
  const Case cases[] = {
      {"a blurred cover with no brightness grid",
       red_picture(100, 44, false),
       {1000, 440},
       VeilAnchor::bottom_left({350, 66}),
       inside_corners},
      {"a window snapshot with its grid",
       red_picture(100, 44, true),
       {1000, 440},
       VeilAnchor::bottom_left({350, 66}),
       inside_corners},
      {"a card reaching above the picture: square where the picture stops",
       red_picture(100, 44, false),
       {1000, 440},
       VeilAnchor::top_left({350, -20}),
       {{{1, 10}, false}, {{1, 21}, true}, {{298, 21}, true}, {{1, 118}, false}, {{298, 118}, false}}},
      {"an encoded picture, taken at the pixel size given for it",
       encoded_red_picture(100, 44),
       {100, 44},
       VeilAnchor::bottom_left({350, 66}),
       inside_corners},
      {"an encoded picture under a card reaching above it",
       encoded_red_picture(100, 44),
       {100, 44},
       VeilAnchor::top_left({350, -20}),
       {{{1, 10}, false}, {{1, 21}, true}, {{298, 21}, true}, {{1, 118}, false}, {{298, 118}, false}}},
  };
  for (const Case& c : cases) {
    widgets::FrostedPane pane;
    pane.snapshot = c.snapshot;
    pane.picture_size = c.picture;
    pane.area_size = {1000, 440};
    pane.anchor = c.anchor;
    pane.radius = 14;
    const auto geometry = pane.draw_at(card);
    ASSERT_EQ(geometry.size(), 1u) << c.what;
    // At scale 1 one unit of the card is one pixel, so the listed points can be read straight from
    // the image.
    const QImage shot = ui::qt::render_painter(
        card, 1,
        [&](ui::Painter& p) {
          p.draw_geometry(geometry[0], {0, 0});
        },
        nullptr, ui::Color::white());
    for (const auto& [at, red] : c.red) {
      const QColor px = shot.pixelColor(int(at.x), int(at.y));
      EXPECT_EQ(px.red() > 200 && px.green() < 60, red) << c.what << " at " << at.x << "," << at.y;
      // Not being red is too weak for a point outside: it must also be close to the white ground,
      // which rules out a half-covered blend.
      if (!red) {
        EXPECT_GT(px.green(), 200) << c.what << " at " << at.x << "," << at.y;
      }
    }
  }
}

TEST(Modal, LayersTakeTheCardsSizeAndNeedASnapshot) {
  // Built anew on each call, because the view may run more than once.
  auto card = [] { return ui::container(ui::space(ui::Length::fixed(520), ui::Length::fixed(300))); };
  const ui::Color c = ui::Color::white();
  auto plain = kit_test::harness(
      [&] {
        return widgets::modal_layers(card(), nullptr, 14, VeilAnchor::center(), false, 1, {c, 0.5f});
      },
      {800, 600});
  EXPECT_EQ(plain.bounds_of({}), (ui::Rect{0, 0, 520, 300}));
  // Without a snapshot there is nothing to frost, so no extra layers are stacked around the card.
  EXPECT_EQ(plain.layout().children.size(), 1u);  // the card itself

  auto snap = uniform(255);
  auto frosted = kit_test::harness(
      [&] {
        return widgets::modal_layers(card(), snap, 14, VeilAnchor::center(), false, 1, {c, 0.5f});
      },
      {800, 600});
  EXPECT_EQ(frosted.bounds_of({}), (ui::Rect{0, 0, 520, 300}));
  // The layers have to match the card exactly, or frost and veil would show past its edges or
  // leave a strip uncovered.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(frosted.bounds_of({i}), (ui::Rect{0, 0, 520, 300})) << i;
}

TEST(Modal, RiseAndShadows) {
  // The card starts 6 units low and rises evenly to its place: 6 * (1 - 0.5) = 3 at the halfway
  // point.
  EXPECT_EQ(widgets::rise_offset(0), (ui::Vector{0, 6}));
  EXPECT_EQ(widgets::rise_offset(0.5f), (ui::Vector{0, 3}));
  EXPECT_EQ(widgets::rise_offset(1), (ui::Vector{0, 0}));
  const auto& theme = ui::Theme::light();
  EXPECT_FLOAT_EQ(style::modal_float(style::ModalShadow::Strong, 1)(theme).shadow.color.a, 0.55f);
  // The shadow fades in with the opening: the standard one is 0.5 when open, so halfway it is
  // 0.25.
  EXPECT_FLOAT_EQ(style::modal_float(style::ModalShadow::Standard, 0.5f)(theme).shadow.color.a, 0.25f);
  EXPECT_EQ(style::modal_float(style::ModalShadow::Standard, 1)(theme).shadow.blur_radius, 80);
}

TEST(Modal, FixedHeightOrScrolledContent) {
  const auto& p = Palette::light();
  // The window is taller than the content's 900, so a height of 300 can come only from the
  // argument and not from running out of room.
  auto fixed = kit_test::harness(
      [&] {
        return widgets::modal(ui::space(ui::Length::fill(), ui::Length::fixed(900)), p, 520, 300, 0.5f, nullptr, 1);
      },
      {800, 1200});
  EXPECT_EQ(fixed.bounds_of({}).height, 300);
  EXPECT_EQ(fixed.bounds_of({}).width, 520);
  // A height of 0 selects the scrolling form. The content is 900 high in a window of 600, and the
  // dialog must stay within the window.
  auto scrolled = kit_test::harness(
      [&] {
        return widgets::modal(ui::space(ui::Length::fill(), ui::Length::fixed(900)), p, 520, 0, 0.5f, nullptr, 1);
      },
      {800, 600});
  EXPECT_LE(scrolled.bounds_of({}).height, 600);
  EXPECT_EQ(scrolled.bounds_of({}).width, 520);
}

using Path = std::vector<std::size_t>;

// The path of the first widget of the tree that `is` picks, depth first.
std::optional<Path> find_path(const ui::AnyElement& e, const std::function<bool(const ui::Widget&)>& is, Path at = {}) {
  // No match is reported as nullopt, while an empty path means the root itself matched; callers
  // must keep the two apart. A parent is tested before its children.
  if (!e.widget()) return std::nullopt;
  if (is(*e)) return at;
  const auto children = e->children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    Path next = at;
    next.push_back(i);
    if (auto found = find_path(children[i], is, next)) return found;
  }
  return std::nullopt;
}

// Follows a path found in the widget tree through the layout tree, which works as long as both
// trees have the same shape. The path must exist there, since no index is checked here.
ui::Rect bounds_at(const ui::Node& root, const Path& path) {
  ui::Layout l(root);
  for (auto i : path) l = l.child(i);
  return l.bounds();
}

// The black strokes a canvas draws in a 420 x 260 box: the glow's dark ring.
std::size_t black_strokes(const ui::CanvasWidget& canvas) {
  // Instead of comparing pixels, the canvas program is drawn into a painter that inspects the
  // commands it is handed. Strokes with a gradient are skipped, and alpha is ignored, so
  // translucent black counts too.
  struct Recorder : fixtures::RecordingPainter {
    std::size_t black = 0;
    void draw_geometry(const ui::canvas::Geometry& g, ui::Point) override {
      for (const auto& command : g.commands())
        if (const auto* s = std::get_if<ui::canvas::op::StrokePath>(&command))
          if (const auto* c = std::get_if<ui::Color>(&s->stroke.style); c && c->r == 0 && c->g == 0 && c->b == 0)
            ++black;
    }
  } painter;
  const ui::Rect bounds{0, 0, 420, 260};
  ui::DrawContext ctx(painter, ui::Theme::light(), ui::Color::black(), bounds);
  // The program's state is opaque to the caller, so the program itself makes the one passed to its
  // draw.
  const auto state = canvas.program->make_state();
  canvas.program->draw(*state, ctx, bounds, ui::Cursor{});
  return painter.black;
}

// The running light is laid over the card itself, as the card's last layer,
// with or without the frosted layers beneath; in the light theme only it
// draws its dark ring inside the card's edge. The dialogs and cards lie in a
// floating layer that lifts and grows them while they open, under the strong
// shadow for a dialog and the standard one for a card; a bare overlay has
// none.
TEST(Modal, TheOverlayLaysTheGlowOverItsCard) {
  // The tag names the program type behind the canvas; the widget class alone is the general
  // CanvasWidget and would match other canvases as well.
  const auto glow_tag = ui::Tag::of<ui::CanvasProgram<widgets::ModalGlow>::Holder>();
  const auto is_glow = [&](const ui::Widget& w) { return w.tag() == glow_tag; };
  const auto is_float = [](const ui::Widget& w) { return dynamic_cast<const ui::FloatWidget*>(&w) != nullptr; };
  // A function and not a stored element, so that each build gets fresh content.
  const auto content = [] { return ui::space(ui::Length::fixed(420), ui::Length::fixed(260)); };
  using Build = std::function<ui::AnyElement()>;
  // The floating layer as it draws: its shadow's alpha, scale and offset,
  // and the card's background alpha as a share of the surface colour's.
  struct Rise {
    float shadow, scale;
    ui::Vector offset;
    float background;
    const Palette* palette;
  };
  struct Case {
    const char* what;
    Build build;
    std::size_t ring;  // the ring's strokes
    // Empty for a bare overlay, which must then have no floating layer at all.
    std::optional<Rise> rise;
  };
  const Palette& light = Palette::light();
  const Palette& dark = Palette::dark_table();
  const auto snap = uniform(255);
  // Halfway open, a dialog has shadow 0.55 * 0.5 = 0.275, scale 1 - 0.015 * 0.5 = 0.9925, offset 6
  // * 0.5 = 3 and background 0.5 * 0.5 = 0.25. Cards differ in the shadow, which is 0.5 when fully
  // open. The ring count depends on the theme alone and not on the snapshot or the opening.
  const Case cases[] = {
      {"an overlay without a snapshot",
       [&] {
         return widgets::modal_overlay(ui::container(content()), nullptr, 14, VeilAnchor::center(), false, 1,
                                       {ui::Color::white(), 0.5f});
       },
       14, std::nullopt},
      {"a frosted overlay",
       [&] {
         return widgets::modal_overlay(ui::container(content()), snap, 14, VeilAnchor::center(), false, 1,
                                       {ui::Color::white(), 0.5f});
       },
       14, std::nullopt},
      {"a dialog in the light theme", [&] { return widgets::modal(content(), light, 420, 260, 0.5f, nullptr, 1); }, 14,
       Rise{0.55f, 1, {0, 0}, 0.5f, &light}},
      {"a dialog in the dark theme", [&] { return widgets::modal(content(), dark, 420, 260, 0.5f, snap, 1); }, 0,
       Rise{0.55f, 1, {0, 0}, 0.5f, &dark}},
      {"a dialog half open", [&] { return widgets::modal(content(), light, 420, 260, 0.5f, snap, 0.5f); }, 14,
       Rise{0.275f, 0.9925f, {0, 3}, 0.25f, &light}},
      {"a card in the light theme", [&] { return widgets::modal_card(content(), light, 420, snap, 1); }, 14,
       Rise{0.5f, 1, {0, 0}, 0.5f, &light}},
      {"a card in the dark theme", [&] { return widgets::modal_card(content(), dark, 420, nullptr, 1); }, 0,
       Rise{0.5f, 1, {0, 0}, 0.5f, &dark}},
      {"a card half open", [&] { return widgets::modal_card(content(), light, 420, nullptr, 0.5f); }, 14,
       Rise{0.25f, 0.9925f, {0, 3}, 0.25f, &light}},
      {"a card just opening", [&] { return widgets::modal_card(content(), dark, 420, snap, 0); }, 0,
       Rise{0, 0.985f, {0, 6}, 0, &dark}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This tree is kept for inspecting widgets, while the harness below builds its own from the
    // same function; the paths fit both because the builds are alike.
    const ui::AnyElement built = c.build();
    const auto glow = find_path(built, is_glow);
    ASSERT_TRUE(glow);
    // The glow must have a parent, because its sibling is found by changing the last index of the
    // path.
    ASSERT_FALSE(glow->empty());
    Path card = *glow;
    const std::size_t last = card.back();
    // The card is the first child of the glow's parent. With the glow at index 1 it is painted
    // later and so lies on top.
    card.back() = 0;
    EXPECT_EQ(last, 1u) << "the glow is drawn after the card";
    auto h = kit_test::harness(c.build, {800, 600});
    const ui::Rect at = bounds_at(h.layout(), *glow);
    EXPECT_EQ(at.size(), (ui::Size{420, 260}));
    // Equal bounds keep the ring along the card's own edge.
    EXPECT_EQ(bounds_at(h.layout(), card), at);
    const ui::Widget* w = built.widget().get();
    for (std::size_t i : *glow) w = w->children()[i].widget().get();
    EXPECT_EQ(black_strokes(dynamic_cast<const ui::CanvasWidget&>(*w)), c.ring);

    const auto floating = find_path(built, is_float);
    EXPECT_EQ(floating.has_value(), c.rise.has_value());
    // Bare overlays end here; the checks below need the floating layer.
    if (!c.rise || !floating) continue;
    // The layer's path must be a prefix of the card's path, which makes the layer one of the
    // card's ancestors.
    EXPECT_TRUE(std::equal(floating->begin(), floating->end(), card.begin())) << "the card lies in the layer";
    const ui::Widget* f = built.widget().get();
    for (std::size_t i : *floating) f = f->children()[i].widget().get();
    const auto& layer = dynamic_cast<const ui::FloatWidget&>(*f);
    // The bounds match the card's size and the viewport the harness window; the layer takes both
    // when it works out its offset.
    const ui::Rect bounds{0, 0, 420, 260}, viewport{0, 0, 800, 600};
    ASSERT_TRUE(layer.style);
    const ui::FloatStyle look = layer.style(ui::Theme::light());
    EXPECT_FLOAT_EQ(look.shadow.color.a, c.rise->shadow);
    // Offset and blur stay the same throughout the opening; the shadow's alpha is what changes.
    EXPECT_EQ(look.shadow.offset, (ui::Vector{0, 24}));
    EXPECT_EQ(look.shadow.blur_radius, 80);
    EXPECT_FLOAT_EQ(layer.scale, c.rise->scale);
    EXPECT_EQ(layer.offset_for(bounds, viewport), c.rise->offset);
    // A layer at rest is not displaced. Only the cards that are still opening, with a non-zero
    // offset, are.
    EXPECT_EQ(layer.displaced(bounds, viewport), c.rise->offset != ui::Vector{}) << "drawn above the window";

    const ui::Widget* box = built.widget().get();
    for (std::size_t i : card) box = box->children()[i].widget().get();
    const auto& container = dynamic_cast<const ui::ContainerWidget&>(*box);
    ASSERT_TRUE(container.style);
    const ui::Background background = container.style(ui::Theme::light()).background;
    const ui::Color surface = (*c.rise->palette)[1];
    const auto* colour = std::get_if<ui::Color>(&background);
    // A background that is not a plain colour counts as alpha 0, which is what a card just opening
    // is expected to have.
    const float alpha = colour ? colour->a : 0.f;
    // The expectation is a share of the surface colour's own alpha, so it holds for a palette
    // whose surface is itself translucent.
    EXPECT_NEAR(alpha, c.rise->background * surface.a, 1e-5f);
  }
}

}  // namespace
