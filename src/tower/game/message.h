/*
 * Gives each command, pointer event and finished picture a small struct of its own and joins them
 * into the variant behind Message, which Tower::update visits. Types without a named overload in
 * the Updater fall through to run_scripted, so a new type needs one or the other. The string_view
 * fields do not own their text, which must outlive the message.
 */
#pragma once
// The tower game's messages, apart from its state, so that a change to the
// game's state rebuilds only the files that read it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "blur/picture.h"
#include "tower/game/hit.h"
#include "tower/map/request.h"
#include "ui/core/compiled_once.h"
#include "ui/core/image.h"

namespace tower {

namespace msg {
struct Open {};
struct StartRun {
  std::string_view icao;
};
struct RandomAirport {};
struct SceneClick {
  Hit hit;
};
struct SceneHover {
  Hit hit;
};
// An answer without a picture means the drawing failed. The key names the request it answers, so
// that late answers can be told from the current one.
struct GameMapReady {
  std::optional<ui::ImageHandle> picture;
  std::optional<blur::WindowSnapshot> backdrop;
  MapRequest key;
};
struct TitleMapReady {
  std::optional<ui::ImageHandle> picture;
  MapRequest key;
};
// The key is the airport code and the dark flag. Width and height are zero when the picture is
// absent or not held as RGBA.
struct ThumbReady {
  std::pair<std::string, bool> key;
  std::optional<ui::ImageHandle> picture;
  std::uint32_t width = 0, height = 0;
};
// No airport means that the pointer is over none.
struct HoverAirport {
  std::optional<std::string_view> icao;
};
// Names the airport being left, so that one arriving after the next airport's hover does not clear
// the newer hover.
struct UnhoverAirport {
  std::string_view icao;
};
struct StartPromptHover {
  bool inside = false;
};
struct Hold {};
struct Escape {};
struct Resume {};
struct Restart {};
struct KeepGoing {};
struct ToMenu {};
struct Quit {};
// Asks for confirmation while a run can be paused, and otherwise leaves at once.
struct AskLeave {
  bool to_menu = false;
};
struct Leave {
  bool to_menu = false;
};
struct Advance {
  float seconds = 0;
};
struct AutoPlay {
  float seconds = 0;
};
struct AutoPlayLanding {
  float seconds = 0;
};
struct SelectArrival {};
struct SelectReady {};
struct ForceConvoy {
  std::string_view special;
};
struct PlaceReady {
  std::string_view kind, half;
};
struct SelectOrderable {};
struct ClearSelectedFor {
  std::string_view half;
};
struct HoverHalf {
  std::string_view half;
};
struct FinishRun {};
struct SetWind {
  float dir = 0, speed = 0, gust = 0;
};
struct SpawnArrival {
  std::string_view kind;
};
struct PlaceOnFinal {
  std::string_view half;
};
struct Strike {
  std::string_view reason;
  std::uint32_t combo = 0;
};
struct ChooseUpgrade {
  std::size_t slot = 0;
};
struct OfferUpgrades {};
struct ApplyUpgrade {
  std::string_view half;
  std::uint8_t upgrade = 0;
};
struct SetNewGamePlus {
  std::string_view icao;
  bool on = false;
};
struct StartNewGamePlus {
  std::string_view icao;
};
struct AirportEvents {};
struct DemoScores {};
struct AdvanceToEvent {
  float seconds = 0;
};
struct AdvanceToVip {};
}  // namespace msg

using MessageVariant =
    std::variant<msg::Open, msg::StartRun, msg::RandomAirport, msg::SceneClick, msg::SceneHover, msg::GameMapReady,
                 msg::TitleMapReady, msg::ThumbReady, msg::HoverAirport, msg::UnhoverAirport, msg::StartPromptHover,
                 msg::Hold, msg::Escape, msg::Resume, msg::Restart, msg::KeepGoing, msg::ToMenu, msg::Quit,
                 msg::AskLeave, msg::Leave, msg::Advance, msg::AutoPlay, msg::AutoPlayLanding, msg::SelectArrival,
                 msg::SelectReady, msg::ForceConvoy, msg::PlaceReady, msg::SelectOrderable, msg::ClearSelectedFor,
                 msg::HoverHalf, msg::FinishRun, msg::SetWind, msg::SpawnArrival, msg::PlaceOnFinal, msg::Strike,
                 msg::ChooseUpgrade, msg::OfferUpgrades, msg::ApplyUpgrade, msg::SetNewGamePlus, msg::StartNewGamePlus,
                 msg::AirportEvents, msg::DemoScores, msg::AdvanceToEvent, msg::AdvanceToVip>;
// A struct rather than an alias, with the variant's constructors inherited, so each message type
// still converts to it directly.
struct Message : MessageVariant {
  using MessageVariant::MessageVariant;
  TW_COMPILED_ONCE_MEMBERS(Message);
};

}  // namespace tower
