#pragma once
// The jigsaw page's messages, apart from its state so that the application's
// message can carry them without the page's rules, views and jobs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "jigsaw/cut.h"
#include "jigsaw/records.h"
#include "ui/core/compiled_once.h"
#include "ui/core/geometry.h"
#include "ui/core/image.h"

namespace jigsaw {

using CellList = std::vector<Cell>;

// The piece pictures of one opened board, made by its rendering job.
struct RenderedPieces {
  std::shared_ptr<const pieces::Picture> picture;
  ui::ImageHandle peek;
  ui::ImageHandle full;                                     // the picture file as it is, for the box preview
  ui::Size full_size{cut::board_width, cut::board_height};  // its pixels
  std::vector<std::optional<pieces::PieceBitmap>> pieces;
};

struct Message;

namespace msg {
struct Open {};
struct Close {};
struct ThumbsReady {
  std::vector<std::pair<std::size_t, std::optional<ui::ImageHandle>>> thumbs;
  std::vector<std::pair<std::size_t, std::optional<ui::ImageHandle>>> cards;  // what a locked tile shows
};
struct OpenBox {
  std::size_t index = 0;
};
struct PiecesReady {
  std::optional<RenderedPieces> result;
  std::size_t box = 0;
};
struct GroupImagesReady {
  std::optional<pieces::PieceBitmap> image;
  CellList cells;
  std::size_t box = 0;
};
struct CardHover {
  bool entered = false;
};
// One entry per request, in request order; none where the preview couldn't be
// drawn, which clears the tile's older preview of that box.
struct PreviewsReady {
  std::vector<std::pair<std::size_t, std::optional<ui::ImageHandle>>> previews;
};
struct PointerDown {
  ui::Point pointer;
  ui::Size canvas;
  bool toggle = false;
};
struct PointerMove {
  ui::Point pointer;
  ui::Size canvas;
};
struct PointerUp {
  ui::Size canvas;
};
struct ClearSelection {};
struct PanStart {
  ui::Point pointer;
};
struct PanEnd {};
struct Wheel {
  ui::Point pointer;
  ui::Size canvas;
  float steps = 0;
};
struct ZoomStep {
  float steps = 0;
};
struct TogglePeek {};
struct Pause {};
struct ShowHelp {};
struct HideHelp {};
struct Resume {};
struct Restart {};
struct CloseBoard {};
struct MinimapHover {
  bool entered = false;
};
struct MinimapWheel {
  float steps = 0;
};
struct MinimapPoint {
  ui::Point pointer;
};
struct MinimapPin {};
struct MinimapJump {
  float u = 0, v = 0;
};
struct ClockTick {
  std::uint32_t epoch = 0;
};
struct PlaceCells {
  CellList cells;
};
struct MoveCells {
  CellList cells;
  Offset to{};
};
struct SetSolved {
  std::size_t box = 0;
  float secs = 0;
  bool peekless = false;
};
struct ScrollBoxes {
  float y = 0;
};
struct GrabCell {
  ui::Point pointer;
  ui::Size canvas;
  Cell cell;
};
struct HoverBox {
  std::optional<std::size_t> index;
};
struct LeaveBox {
  std::size_t index = 0;
};
struct PressBox {
  std::size_t index = 0;
};
struct ReleaseBox {};
struct AskRestart {};
struct AskClose {};
struct Abandon {};
struct CancelConfirm {};
struct OpenPicture {
  std::size_t index = 0;
};
struct StepPicture {
  std::int32_t step = 0;
};
struct ClosePicture {};
struct ViewSolvedPicture {};
struct PictureLoaded {
  std::optional<ui::ImageHandle> picture;
  std::size_t index = 0;
  ui::Size size{cut::board_width, cut::board_height};  // the picture's pixels
};
struct PictureWheel {
  float steps = 0;
};
struct PicturePoint {
  float u = 0, v = 0;
};
struct SavePicture {};
// A saved path, an error sentence, or nothing for a cancelled dialog.
struct PictureSaved {
  std::optional<std::string> path;
  std::optional<std::string> error;
};
struct SetWallpaper {};
struct WallpaperSet {
  std::optional<std::string> error;
};
struct ToggleBackground {};
struct Nudged {};
struct DemoReady {
  std::optional<demo::DemoBoard> board;
};
}  // namespace msg

using MessageVariant =
    std::variant<msg::Open, msg::Close, msg::ThumbsReady, msg::OpenBox, msg::PiecesReady, msg::GroupImagesReady,
                 msg::DemoReady, msg::CardHover, msg::PreviewsReady, msg::PointerDown, msg::PointerMove, msg::PointerUp,
                 msg::ClearSelection, msg::PanStart, msg::PanEnd, msg::Wheel, msg::ZoomStep, msg::TogglePeek,
                 msg::Pause, msg::ShowHelp, msg::HideHelp, msg::Resume, msg::Restart, msg::CloseBoard,
                 msg::MinimapHover, msg::MinimapWheel, msg::MinimapPoint, msg::MinimapPin, msg::MinimapJump,
                 msg::ClockTick, msg::Nudged, msg::PlaceCells, msg::MoveCells, msg::SetSolved, msg::ScrollBoxes,
                 msg::GrabCell, msg::HoverBox, msg::LeaveBox, msg::PressBox, msg::ReleaseBox, msg::AskRestart,
                 msg::AskClose, msg::Abandon, msg::CancelConfirm, msg::OpenPicture, msg::StepPicture, msg::ClosePicture,
                 msg::ViewSolvedPicture, msg::PictureLoaded, msg::PictureWheel, msg::PicturePoint, msg::SavePicture,
                 msg::PictureSaved, msg::SetWallpaper, msg::WallpaperSet, msg::ToggleBackground>;

struct Message : MessageVariant {
  using MessageVariant::MessageVariant;
  TW_COMPILED_ONCE_MEMBERS(Message);
};

}  // namespace jigsaw
