/*
 * Exercises the drawing helpers without a window: each test draws into a Frame, turns it into
 * Geometry and inspects the recorded commands. into_geometry consumes the frame, so every check
 * uses a fresh one. Time is passed in as an argument, which lets the tests pick exact moments of a
 * wipe, a snowfall or a firework without waiting. The Program types are called through draw
 * directly, to pin down what they copy and what they cache. The last two tests leave drawing aside
 * and look at decoded pictures and at the tree of widgets that a pulse builds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <variant>

#include "atc/scene.h"
#include "palette/palette.h"
#include "ui/render/image_codec.h"
#include "ui/widget/space.h"
#include "widgets/medals.h"
#include "widgets/page_wipe.h"
#include "widgets/pulse.h"
#include "widgets/radar_canvas.h"
#include "widgets/seasonal.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace op = ui::canvas::op;

// Picks the commands of one type in the order they were recorded, so an index into the result is a
// drawing position among its own kind. The matches are copied out, which is why callers may pass a
// temporary Geometry and still use the result afterwards.
template <class T>
std::vector<T> commands_of(const ui::canvas::Geometry& g) {
  std::vector<T> out;
  for (const auto& c : g.commands())
    if (auto t = std::get_if<T>(&c)) out.push_back(*t);
  return out;
}

// Builds a wipe over an 800 by 40 area. The picture is 2 by 2 opaque white: 2 * 2 pixels of 4
// bytes make the 16 bytes of 255.
widgets::PageTransition transition(Clock::time_point start, bool reverse = false) {
  return {start,
          ui::ImageHandle::from_rgba(2, 2, std::vector<std::uint8_t>(16, 255)),
          {0, 0, 800, 40},
          ui::Color::rgb(0.76f, 0.6f, 0.12f),
          reverse};
}

TEST(PageWipe, TheFrontSweepsAcross) {
  const auto t0 = Clock::now();
  const auto tr = transition(t0);
  // Before the start nothing has moved; halfway the front is halfway.
  EXPECT_FLOAT_EQ(widgets::wipe_front(tr, t0 - 1s, 800, 40), 800 + 318);
  // The front runs from 800 + 318 = 1118 down to -318 - 24 = -342, so halfway in time it stands at
  // their mean, 388. Both ends lie outside the page by at least the 318 pixels that the bars reach
  // left of the front.
  EXPECT_NEAR(widgets::wipe_front(tr, t0 + 450ms, 800, 40), (1118 + (-318 - 24)) / 2.f, 1e-3f);
  EXPECT_FLOAT_EQ(widgets::wipe_front(tr, t0 + 5s, 800, 40), -318 - 24);
  // In reverse the wipe finishes where the forward one begins, at 1118.
  EXPECT_FLOAT_EQ(widgets::wipe_front(transition(t0, true), t0 + 5s, 800, 40), 800 + 318);
}

TEST(PageWipe, StripsKeepTheOldPageBehindTheFront) {
  const auto t0 = Clock::now();
  const auto tr = transition(t0);
  {
    ui::canvas::Frame frame({800, 40});
    widgets::draw_page_wipe(frame, tr, t0);
    const auto g = std::move(frame).into_geometry();
    const auto clips = commands_of<op::Clip>(g);
    // The count must hold before clips[2] is read, hence ASSERT and not EXPECT. The strips are cut
    // from the height: 40 = 16 + 16 + 8, the last one taking the remainder.
    ASSERT_EQ(clips.size(), 3u);  // 16, 16 and 8 pixels
    EXPECT_EQ(clips[2].rect.height, 8);
    EXPECT_EQ(clips[0].rect.width, 800);  // fully covered at the start
    EXPECT_EQ(commands_of<op::DrawImage>(g).size(), 3u);
  }
  {
    ui::canvas::Frame frame({800, 40});
    // One second is past the end of the sweep, so no part of the old page is drawn any more.
    widgets::draw_page_wipe(frame, tr, t0 + 1s);
    EXPECT_TRUE(commands_of<op::DrawImage>(std::move(frame).into_geometry()).empty());
  }
  {
    // A canvas without height has no strips, and the geometry must stay wholly empty rather than
    // hold clips of zero size.
    ui::canvas::Frame frame({800, 0});
    widgets::draw_page_wipe(frame, tr, t0);
    EXPECT_TRUE(std::move(frame).into_geometry().empty());
  }
}

TEST(PageWipe, ThirteenSlantedBarsAroundTheFront) {
  const auto t0 = Clock::now();
  ui::canvas::Frame frame({800, 100});
  widgets::draw_wipe_bars(frame, transition(t0), t0 + 450ms);
  const auto bars = commands_of<op::FillPath>(std::move(frame).into_geometry());
  ASSERT_EQ(bars.size(), 13u);
  const float front = widgets::wipe_front(transition(t0), t0 + 450ms, 800, 100);
  // Index 6 is the middle of the 13 bars. Its bounds start half its width, 26 pixels, left of the
  // front, and they measure 52 + 60 because the slant adds 60 pixels at this height.
  const ui::Rect widest = bars[6].path.bounds();
  EXPECT_NEAR(widest.x + 26, front, 1e-3f);  // the 52-pixel bar straddles the front
  EXPECT_NEAR(widest.width, 52 + 60, 1e-3f);
  const ui::Rect first = bars[0].path.bounds();
  EXPECT_NEAR(first.x, front - 318, 1e-3f);
}

// The router builds the record inside its view; the canvas draws it later.
TEST(PageWipe, TheProgramsDrawFromTheirOwnCopyOfTheRecord) {
  const auto t0 = Clock::now();
  std::optional<widgets::PageWipe<int>> wipe;
  std::optional<widgets::WipeBars<int>> bars;
  {
    // The record is changed after both programs are built and then goes out of scope. A program
    // holding a reference would see an empty picture rectangle and a start one hour ahead, so the
    // strip count and the bar position below would no longer match.
    auto tr = transition(t0);
    wipe.emplace(tr, t0);
    bars.emplace(tr, t0 + 450ms);
    tr.picture_rect = {0, 0, 0, 0};
    tr.start = t0 + 1h;
  }
  const auto strips = wipe->draw({}, ui::Theme::light(), {0, 0, 800, 40}, {});
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_EQ(commands_of<op::DrawImage>(strips[0]).size(), 3u);
  const auto comb = bars->draw({}, ui::Theme::light(), {0, 0, 800, 100}, {});
  ASSERT_EQ(comb.size(), 1u);
  const auto paths = commands_of<op::FillPath>(comb[0]);
  ASSERT_EQ(paths.size(), 13u);
  // Computed from a new, unchanged record, since the one given to the programs has been altered
  // and is gone.
  const float front = widgets::wipe_front(transition(t0), t0 + 450ms, 800, 100);
  EXPECT_NEAR(paths[6].path.bounds().x + 26, front, 1e-3f);
}

// Pins the hash to known results, because the scenery is derived from it: a change in the hash
// would move or recolour everything without failing to compile.
TEST(Seasonal, HashAndFixedFigures) {
  EXPECT_EQ(widgets::hash_unit(0, 0), 0);
  for (std::uint32_t i = 0; i < 200; ++i) {
    // The result lies in [0, 1) with 1 excluded. That bound keeps scaled values in range: 6 * v
    // truncates to 0 through 5, and 44 + 26 * v to 44 through 69.
    const float v = widgets::hash_unit(widgets::index_seed(i), 0x2EE6D456);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 1);
  }
  std::vector<std::uint32_t> big;
  for (std::uint32_t i = 0; i < 70; ++i)
    if (widgets::hash_unit(widgets::index_seed(i), 0x2EE6D456) > 0.86f) big.push_back(i);
  // Of the first 70 indices these six exceed 0.86. The list is in ascending order because the loop
  // visits the indices that way.
  EXPECT_EQ(big, (std::vector<std::uint32_t>{0, 21, 29, 38, 53, 57}));
  const auto particles = [](std::uint32_t i) {
    return 44 + std::uint32_t(26 * widgets::hash_unit(widgets::index_seed(i), 0x11A4053C));
  };
  const auto colour = [](std::uint32_t i) {
    return std::uint32_t(6 * widgets::hash_unit(widgets::index_seed(i), 0xAFB84FA5)) % 6;
  };
  // Truncation decides these figures: 67 means that 26 times the hash fell in [23, 24), as 44 + 23
  // = 67.
  EXPECT_EQ(particles(0), 67u);
  EXPECT_EQ(colour(0), 1u);
  EXPECT_EQ(particles(1), 49u);
  EXPECT_EQ(colour(1), 5u);
  EXPECT_EQ(widgets::live_rockets(10), (std::pair<std::uint32_t, std::uint32_t>{13, 20}));
}

TEST(Seasonal, FramesAreFunctionsOfTime) {
  // Draws one frame and returns the alpha of each filled or stroked path in drawing order.
  // std::get throws if a path is painted with something other than a plain colour, so the helper
  // also demands solid styles.
  auto alphas = [](void (*draw)(ui::canvas::Frame&, const widgets::Seasonal&), widgets::Seasonal s) {
    ui::canvas::Frame frame({800, 600});
    draw(frame, s);
    std::vector<float> out;
    // The geometry gets a name so that it outlives the loop; a temporary inside the range
    // expression could be destroyed before the first pass.
    const ui::canvas::Geometry geometry = std::move(frame).into_geometry();
    for (const auto& c : geometry.commands()) {
      if (auto f = std::get_if<op::FillPath>(&c)) out.push_back(std::get<ui::Color>(f->fill.style).a);
      if (auto k = std::get_if<op::StrokePath>(&c)) out.push_back(std::get<ui::Color>(k->stroke.style).a);
    }
    return out;
  };
  // Snow at t = 0 and either at alpha 0: geometry drawn, nothing visible.
  const auto snow0 = alphas(widgets::draw_snowfall, {0, 1, true});
  EXPECT_EQ(snow0.size(), 70u);
  EXPECT_TRUE(std::all_of(snow0.begin(), snow0.end(), [](float a) { return a == 0; }));
  const auto hidden = alphas(widgets::draw_fireworks, {10, 0, false});
  EXPECT_FALSE(hidden.empty());
  EXPECT_TRUE(std::all_of(hidden.begin(), hidden.end(), [](float a) { return a == 0; }));
  // Hidden and absent are different cases: at alpha 0 the paths are still recorded, while at 0.2
  // seconds there is no path to record at all.
  EXPECT_TRUE(alphas(widgets::draw_fireworks, {0.2f, 1, true}).empty());
  // Two separate frames at the same time must agree exactly, which rules out a random source or
  // state carried over between draws.
  EXPECT_EQ(alphas(widgets::draw_snowfall, {7.5f, 1, false}), alphas(widgets::draw_snowfall, {7.5f, 1, false}));
  const auto lit = alphas(widgets::draw_fireworks, {10, 1, true});
  EXPECT_TRUE(std::any_of(lit.begin(), lit.end(), [](float a) { return a > 0; }));
}

// One named point and one aircraft, enough for three texts: a single label for the point and two
// for the aircraft.
atc::Scene small_scene() {
  atc::Scene s;
  s.fixes.push_back({"BIPGI", 100, 500});
  s.traffic.push_back({"DLH123", "080 - 18", 300, 300, 90});
  return s;
}

TEST(RadarBackdrop, LabelsSitOnTheCoveringSquare) {
  const widgets::SceneFit fit = widgets::fit_scene(1600, 900);
  // The figures fit a square of 1000 units that covers the window: the larger side gives 1600 /
  // 1000 = 1.6, and the spare height is split evenly, (900 - 1600) / 2 = -350.
  EXPECT_FLOAT_EQ(fit.scale, 1.6f);
  EXPECT_FLOAT_EQ(fit.offset.x, 0);
  EXPECT_FLOAT_EQ(fit.offset.y, -350);
  ui::canvas::Frame frame({1600, 900});
  widgets::draw_radar_backdrop(frame, small_scene(), nullptr, Palette::dark_table());
  const auto g = std::move(frame).into_geometry();
  EXPECT_TRUE(commands_of<op::DrawImage>(g).empty());
  const auto texts = commands_of<op::FillText>(g);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text.content, "BIPGI");
  // Scene x 100 maps to 160 and the label stands 12.8 further right; scene y 500 maps to 500 * 1.6
  // - 350 = 450, with the label 8 lower. The text size scales as well: 9 * 1.6 = 14.4.
  EXPECT_NEAR(texts[0].text.position.x, 172.8f, 1e-3f);
  EXPECT_NEAR(texts[0].text.position.y, 458, 1e-3f);
  EXPECT_NEAR(texts[0].text.size, 14.4f, 1e-4f);
  EXPECT_EQ(texts[0].text.font.family, "Courier New");
  EXPECT_EQ(texts[0].text.align_y, ui::Vertical::Bottom);
  const float a15 = Palette::dark_table()[15].a;
  EXPECT_NEAR(texts[1].text.color.a, a15 * 0.18f, 1e-6f);
  // The second aircraft line is fainter than the first by a factor of 0.8: 0.18 * 0.8 = 0.144.
  EXPECT_NEAR(texts[2].text.color.a, a15 * 0.144f, 1e-6f);
  EXPECT_EQ(texts[2].text.content, "080 - 18");
}

TEST(RadarBackdrop, ReusesItsGeometryUntilTheSizeChanges) {
  const atc::Scene scene = small_scene();
  // The cache lives outside the program, so its owner can drop the geometry when something other
  // than the size has changed.
  ui::canvas::Cache cache;
  const ui::ImageHandle picture = ui::ImageHandle::from_rgba(1, 1, {1, 2, 3, 4});
  const widgets::RadarBackdrop<int> program(scene, cache, &picture, Palette::light());
  const auto first = program.draw({}, ui::Theme::light(), {0, 0, 1280, 720}, {});
  const auto again = program.draw({}, ui::Theme::light(), {0, 0, 1280, 720}, {});
  ASSERT_EQ(first.size(), 1u);
  // same_as asks whether both results are the same stored geometry, not merely equal drawings, so
  // this proves that the second draw did not rebuild.
  EXPECT_TRUE(first[0].same_as(again[0]));
  EXPECT_EQ(commands_of<op::DrawImage>(first[0]).size(), 1u);
  const auto other = program.draw({}, ui::Theme::light(), {0, 0, 1920, 1080}, {});
  EXPECT_FALSE(other[0].same_as(first[0]));
  cache.clear();
  // The size is unchanged here; only the clear forces a new geometry.
  EXPECT_FALSE(program.draw({}, ui::Theme::light(), {0, 0, 1920, 1080}, {})[0].same_as(other[0]));
}

TEST(Medals, OneTableOfFourPictures) {
  const auto& a = tower::medal_pictures();
  const auto& b = tower::medal_pictures();
  // Equal addresses show that the table is built once and shared, which keeps the picture ids
  // stable from call to call.
  EXPECT_EQ(&a, &b);
  std::set<std::uint64_t> ids;
  for (const auto& h : a) {
    ids.insert(h.id());
    // The handle must carry encoded bytes, not raw pixels or a path, because the decoder below is
    // told to expect PNG data.
    const auto* bytes = std::get_if<ui::ImageHandle::Bytes>(h.source());
    ASSERT_NE(bytes, nullptr);
    const auto rgba = ui::decode_image(bytes->data, "png");
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->width, 192u);
    EXPECT_EQ(rgba->height, 192u);
    // Byte 3 is the alpha of the first pixel, as each pixel takes four bytes in the order red,
    // green, blue, alpha.
    EXPECT_EQ(rgba->pixels[3], 0);  // transparent corner
  }
  EXPECT_EQ(ids.size(), 4u);
  EXPECT_EQ(a[2].id(), b[2].id());
}

// A program that draws nothing is enough here, because the test examines only how the widgets are
// nested.
struct Rings : ui::canvas::Program<int> {
  std::vector<ui::canvas::Geometry> draw(const std::monostate&, const ui::Theme&, const ui::Rect&,
                                         const ui::Cursor&) const override {
    return {};
  }
};

TEST(Pulse, RingsFloatOverTheElementAtItsSize) {
  ui::Space space;
  space.width(100).height(40);
  const ui::Element<int> element(space);
  const ui::Element<int> pulsed = widgets::pulse_with(element, Rings{});
  const auto children = pulsed.widget()->children();
  ASSERT_EQ(children.size(), 2u);
  // Comparing widget pointers shows that the element is reused as it is, not wrapped or rebuilt.
  EXPECT_EQ(children[0].widget(), element.widget());  // the base layer fixes the size
  const auto* layer = dynamic_cast<const ui::FloatWidget*>(children[1].widget().get());
  ASSERT_NE(layer, nullptr);
  EXPECT_FLOAT_EQ(layer->scale, 1.7f);
  EXPECT_FALSE(layer->offset);
  EXPECT_FALSE(layer->style);
  // The rings fill whatever space they are given, so they take the element's size; the scale of
  // 1.7 then enlarges them around it without changing the layout.
  EXPECT_EQ(layer->content.widget()->size().width, ui::Length::fill());
  // The kit's own rings in the caller's colour.
  const ui::Element<int> rings = widgets::pulse(element, ui::Color::rgb(0.76f, 0.6f, 0.12f));
  ASSERT_EQ(rings.widget()->children().size(), 2u);
  const auto* kit_layer = dynamic_cast<const ui::FloatWidget*>(rings.widget()->children()[1].widget().get());
  ASSERT_NE(kit_layer, nullptr);
  EXPECT_FLOAT_EQ(kit_layer->scale, 1.7f);
}

}  // namespace
