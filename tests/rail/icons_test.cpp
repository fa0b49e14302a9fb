// The rail's filled icons drawn in the line-icon frame: the gear's mask cuts
// its hole and nothing else.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "rail/entries.h"
#include "ui/canvas/frame.h"
#include "ui/canvas/picture.h"

namespace {

// The kit's line-icon frame around an icon's body, drawn 96 px wide (4 px a unit).
ui::canvas::Picture drawn(std::string_view body) {
  const std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="black" stroke-width="1.7" )"
      R"(stroke-linecap="round" stroke-linejoin="round">)" +
      std::string(body) + "</svg>";
  const auto handle = ui::SvgHandle::from_bytes(svg);
  auto pic = ui::canvas::render_picture(
      96, 96,
      [&](ui::canvas::Frame& f) {
        f.draw_svg(handle, {0, 0, 96, 96});
      },
      ui::canvas::Alpha::Straight);
  EXPECT_TRUE(pic);
  return pic ? *pic : ui::canvas::Picture{};
}

// Alpha at a point given in the icon's units, polar about the centre.
int alpha_at(const ui::canvas::Picture& pic, double radius, double degrees) {
  const double a = degrees * std::numbers::pi / 180;
  const auto x = std::uint32_t(std::lround((12 + radius * std::sin(a)) * 4));
  const auto y = std::uint32_t(std::lround((12 - radius * std::cos(a)) * 4));
  return pic.pixel(x, y)[3];
}

TEST(RailIcons, TheGearIsADiscWithEightTeethAndAHole) {
  const auto gear = drawn(rail::icon_body(Page::Settings));
  ASSERT_EQ(gear.width, 96u);
  EXPECT_EQ(alpha_at(gear, 0, 0), 0);     // the mask's black disc
  EXPECT_EQ(alpha_at(gear, 2.2, 60), 0);  // still inside the hole's radius 2.76
  for (int tooth = 0; tooth < 8; ++tooth) {
    const double at = tooth * 45.0;
    EXPECT_EQ(alpha_at(gear, 4.5, at + 10), 255) << at;   // the disc, filled and unstroked
    EXPECT_EQ(alpha_at(gear, 8.6, at), 255) << at;        // the tooth reaches beyond the disc...
    EXPECT_EQ(alpha_at(gear, 8.6, at + 22.5), 0) << at;   // ...with a gap to the next
    EXPECT_EQ(alpha_at(gear, 10.5, at + 22.5), 0) << at;  // and nothing drawn outside
  }
}

}  // namespace
