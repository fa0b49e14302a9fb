#pragma once
// The message of the library page, the catalog, the product page and the
// showcase: every button, chip and card of these screens sends one of these.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "catalog/simulator.h"
#include "library/requests.h"
#include "product/order.h"
#include "ui/core/compiled_once.h"

namespace library {

struct Message;

namespace msg {
struct Select {
  std::optional<std::string> key;
};
struct Deselect {
  std::string key;
};
struct ToggleMenu {
  std::string slug;
};
struct OpenChangelog {
  std::string slug;
};
struct Back {};
struct Update {
  std::string slug;
};
struct UpdateAll {};
struct Install {
  std::string slug;
};
struct ChooseInstallFolder {
  std::string slug;
};
struct UseDefaultFolder {
  std::string slug;
};
struct ChooseMoveTarget {
  std::string slug;
};
struct ConfirmMove {};
struct TogglePause {
  std::string slug;
};
struct Cancel {
  std::string slug;
};
struct ShowInFolder {
  std::string slug;
};
struct AskUninstall {
  std::string slug;
};
struct ConfirmUninstall {};
struct Refresh {};
struct App {
  AppRequest request;
};
// The inner message, handled for `sim` instead of the selected simulator.
struct ForSim {
  Simulator sim = Simulator::fs2020;
  std::shared_ptr<const Message> inner;
};
struct OpenManage {
  std::string slug;
};
struct OpenLink {
  std::string address;
};
struct ClaimFree {
  std::string slug;
};
struct Noop {};
struct ForgetOwned {
  std::string slug;
};
struct DropOwned {
  std::string slug;
};
struct ToggleDescription {};
struct ToggleFeatures {};
struct SelectShowcaseTab {
  std::string tab;
  float from = 0;
  float to = 0;
};
struct OpenViewer {
  std::string slug;
  std::uint64_t index = 0;
};
struct ViewerStep {
  std::int32_t step = 0;
};
struct SetCatalogFilter {
  catalog::Filter filter;
};
struct SortBy {
  catalog::Sort sort = catalog::Sort::Featured;
};
// How fast the simulated downloads queued from now on progress (a fraction
// per second), so that a screenshot script can follow one to its end.
struct SetSimulatedSpeed {
  float per_second = 0.08f;
};
}  // namespace msg

using MessageVariant =
    std::variant<msg::Select, msg::Deselect, msg::ToggleMenu, msg::OpenChangelog, msg::Back, msg::Update,
                 msg::UpdateAll, msg::Install, msg::ChooseInstallFolder, msg::UseDefaultFolder, msg::ChooseMoveTarget,
                 msg::ConfirmMove, msg::TogglePause, msg::Cancel, msg::ShowInFolder, msg::AskUninstall,
                 msg::ConfirmUninstall, msg::Refresh, msg::App, msg::ForSim, msg::OpenManage, msg::OpenLink,
                 msg::ClaimFree, msg::Noop, msg::ForgetOwned, msg::DropOwned, msg::ToggleDescription,
                 msg::ToggleFeatures, msg::SelectShowcaseTab, msg::OpenViewer, msg::ViewerStep, msg::SetCatalogFilter,
                 msg::SortBy, msg::SetSimulatedSpeed>;

struct Message : MessageVariant {
  using MessageVariant::MessageVariant;
  TW_COMPILED_ONCE_MEMBERS(Message);
};

// Wraps `inner` so that it is handled for `sim`.
inline Message for_sim(Simulator sim, Message inner) {
  return msg::ForSim{sim, std::make_shared<const Message>(std::move(inner))};
}

// The message inside any number of ForSim wrappers.
inline const Message& innermost(const Message& m) {
  const Message* at = &m;
  while (const auto* f = std::get_if<msg::ForSim>(at))
    if (f->inner)
      at = f->inner.get();
    else
      break;
  return *at;
}

}  // namespace library
