#pragma once
// Shared drawing of the kit gallery's sheets.
#include <functional>
#include <string>

#include "palette/palette.h"
#include "ui/render/painter.h"
#include "ui/runtime/headless.h"
#include "ui/widget/element.h"

namespace gallery {

using Msg = std::string;
struct Scene {};
using Harness = ui::runtime::Harness<Scene, Msg>;

enum class Pose { Active, Hovered, Pressed, Disabled };
inline constexpr Pose kPoses[] = {Pose::Active, Pose::Hovered, Pose::Pressed, Pose::Disabled};
const char* pose_name(Pose p);

// A caption in the sheet's text colour.
void label(ui::Painter& p, const std::string& s, ui::Point at, const Palette& palette, float size = 12);
// Draws one frame of `view` laid out at `size` with its top-left at `at`;
// `act` can move the pointer about first.
void draw_view(ui::Painter& p, ui::Point at, ui::Size size, std::function<ui::Element<Msg>()> view,
               std::function<void(Harness&)> act = {});
// Hover or press the centre of the first child bounds of the view.
void pose(Harness& h, Pose pose);

struct Sheet {
  const char* name;
  ui::Size size;
  std::function<void(ui::Painter&, const Palette&)> draw;
};
std::vector<Sheet> sheets();

}  // namespace gallery
