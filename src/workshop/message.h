#pragma once
// Everything the companion-apps page does in answer to the user or its own
// timers arrives as one of these.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/core/compiled_once.h"
#include "ui/core/image.h"
#include "workshop/notice.h"

namespace workshop {

namespace msg {
struct OpenApp {
  std::string key;
};
struct BackToList {};
struct Hover {
  std::optional<std::string> key;
};
struct Unhover {
  std::string key;
};
struct Install {
  std::string key;
};
struct UpdateAll {};
struct Launch {
  std::string key;
};
struct AskUninstall {
  std::string key;
};
struct ConfirmUninstall {};
struct Dismiss {};
struct OpenViewer {
  std::uint64_t index = 0;
};
struct StepViewer {
  std::int32_t delta = 0;
};
struct ShowShot {
  std::uint64_t index = 0;
};
struct RotateList {
  std::uint32_t generation = 0;
};
struct NextShot {
  std::uint32_t generation = 0;
};
struct GalleryTick {
  std::uint32_t generation = 0;
};
struct BackdropLoaded {
  std::string key;
  std::optional<ui::ImageHandle> picture;
};
struct PictureKept {
  std::optional<ui::ImageHandle> picture;  // none when it could not be decoded
};
struct OpenLink {
  std::string url;
};
struct Ignore {};
struct RichIgnored {};
}  // namespace msg

using MessageVariant =
    std::variant<msg::OpenApp, msg::BackToList, msg::Hover, msg::Unhover, msg::Install, msg::UpdateAll, msg::Launch,
                 msg::AskUninstall, msg::ConfirmUninstall, msg::Dismiss, msg::OpenViewer, msg::StepViewer,
                 msg::ShowShot, msg::RotateList, msg::NextShot, msg::GalleryTick, msg::BackdropLoaded, msg::PictureKept,
                 msg::OpenLink, msg::Ignore, msg::RichIgnored>;
struct Message : MessageVariant {
  using MessageVariant::MessageVariant;
  TW_COMPILED_ONCE_MEMBERS(Message);
};

// What the update asks of the application besides its task.
struct NoticeEffect {
  WorkshopNotice notice;
};
struct RouteEffect {
  std::optional<std::string> key;  // none: the list
};
using Effect = std::variant<NoticeEffect, RouteEffect>;

}  // namespace workshop
