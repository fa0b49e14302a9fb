#pragma once
// The application-wide message: every click, key, window event, frame tick,
// finished background task and capture step reaches the update as one of
// these. The declaration order is the variants' numbering; screens that join
// later add their wrapping variant at its place in that order.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "account/message.h"
#include "api/cache.h"
#include "apps/update.h"
#include "articles/message.h"
#include "blur/picture.h"
#include "catalog/simulator.h"
#include "checklists/message.h"
#include "contact/message.h"
#include "jigsaw/message.h"
#include "library/message.h"
#include "library/product_page/message.h"
#include "news/message.h"
#include "palette/palette.h"
#include "placement/placement.h"
#include "rail/page.h"
#include "tower/game/message.h"
#include "transfer/sims.h"
#include "ui/core/geometry.h"
#include "ui/core/image.h"
#include "workshop/message.h"

using Instant = std::chrono::steady_clock::time_point;

// The pixels of the frame just drawn, 8-bit RGBA row after row.
struct WindowShot {
  std::shared_ptr<const std::vector<std::uint8_t>> pixels;
  std::uint32_t width = 0, height = 0;
  float scale_factor = 1;
};

// What a page wipe opens: a product, a companion app, a checklist or an
// article; no key closes the open one.
enum class WipeKind : std::uint8_t { Product = 0, App = 1, Checklist = 2, Article = 3 };
struct WipeTarget {
  WipeKind kind = WipeKind::Product;
  std::optional<std::string> key;
};

// Why a simulator's Community folder was not found: the failed packages
// lookup, or none.
using Detection = std::optional<sims::PackagesLookup>;

namespace msg {
struct Navigate {
  Page page;
};
struct CloseSettings {};
struct OpenAbout {};
struct CloseAbout {};
struct ShowReleaseNotes {
  bool show = false;
};
struct OpenWhatsNew {};
struct CheckForUpdates {};
struct UpdateOfferFetched {
  std::optional<apps::UpdateManifest> offer;
};
struct StartSelfUpdate {};
struct ShowAppPage {
  std::optional<std::string> key;
};
struct OpenUrl {
  std::string url;
};
struct ToggleRailCompact {};
struct SetTheme {
  ThemeChoice theme;
};
struct SetSimulator {
  Simulator sim;
};
struct ShowDemoNotices {};
struct DismissNotice {
  std::uint64_t id = 0;
};
struct Tick {
  Instant now;
};
struct WindowResized {
  ui::Size size;
};
struct ScaleFactorChanged {
  float factor = 1;
};
struct MonitorMeasured {
  std::optional<placement::AreaSize> size;
};
struct SetZoom {
  float zoom = 1;
};
struct WindowFocused {};
struct DragWindow {};
struct MinimizeWindow {};
struct ToggleMaximize {};
struct CloseWindow {};
struct DragResize {
  std::uint8_t direction = 0;  // the toolkit's resize directions, in their order
};
struct MaximizedChanged {
  bool maximized = false;
};
struct ResizeWindow {
  ui::Size size;
};
struct ShotTaken {
  std::string name;
  WindowShot shot;
};
struct WindowMoved {};
struct PlacementRead {
  std::optional<placement::Rect> placement;
};
struct Escape {};
struct Back {};
struct WindowUnfocused {};
struct Account {
  account::Message message;
};
struct Workshop {
  workshop::Message message;
};
struct Checklists {
  checklists::Message message;
};
struct Jigsaw {
  jigsaw::Message message;
};
struct JigsawPictureLoaded {
  std::optional<ui::ImageHandle> picture;
  std::string slug;
  bool dark = false;
};
struct AboutArtClicked {
  std::uint32_t column = 0, row = 0;
};
struct UnlockGames {};
struct SpacePressed {};
struct Contact {
  contact::Message message;
};
struct News {
  news::Message message;
};
struct AppsFetched {
  api::CachedResponse response;
};
struct JigsawsFetched {
  api::CachedResponse response;
};
struct NewsFetched {
  api::CachedResponse response;
};
struct Articles {
  articles::Message message;
};
struct ArticlesFetched {
  api::CachedResponse response;
};
struct ArticleFetched {
  std::uint64_t fresh = 0;
};
struct PageScrolled {
  float y = 0;
};
enum class ScrollKind : std::uint32_t { Lines = 0, Page = 1, Start = 2, End = 3 };
struct Scroll {
  ScrollKind kind = ScrollKind::Lines;
  float amount = 0;
};
struct TogglePin {};
struct LeaveCompactWindow {};
struct ScrollWorkshopTo {
  float y = 0;
};
struct ScrollChecklistTo {
  float y = 0;
};
struct ScrollArticleTo {
  float y = 0;
};
struct WatchPurchase {
  bool expired = false;
};
struct ScrollChangelogTo {
  float y = 0;
};
struct ScrollProductTo {
  float y = 0;
};
struct ScrollPageTo {
  float y = 0;
};
struct SetFadeOverride {
  std::optional<float> value;
};
struct BackdropShot {
  WindowShot shot;
};
struct CaptureTick {};
struct GalleryAdvance {
  std::uint32_t generation = 0;
};
struct FeaturedRotate {
  std::uint32_t generation = 0;
};
struct AccountRecheck {
  std::uint32_t generation = 0;
};
struct CycleStep {};
struct BackdropReady {
  std::optional<ui::ImageHandle> picture;
  std::string product;
};
struct GalleryPictureBlurred {
  std::optional<blur::BlurredPicture> picture;
  std::string product;
  std::uint64_t index = 0;
};
struct GalleryPictureLoaded {
  std::string product;
  std::optional<ui::ImageHandle> picture;
};
struct CatalogFetched {
  api::CachedResponse response;
};
struct Nothing {};
struct ToggleDemoLibrary {};
struct ToggleSignedIn {};
// Screenshot runs: the demo library moves onto a throw-away disk on which the
// product's Community link in `sim` leads nowhere.
struct LeaveLinkDead {
  std::string product;
  Simulator sim = Simulator::fs2020;
};
struct SelectSimulator {
  Simulator sim;
};
// A row of the rail's Downloads section: the Library page on that row's
// simulator.
struct OpenDownloads {
  Simulator sim;
};
struct WipeShotTaken {
  WipeTarget target;
  WindowShot shot;
};
struct WipePictureReady {
  WipeTarget target;
  ui::ImageHandle picture;
};
struct PickCommunityFolder {
  Simulator sim;
};
struct CommunityFolderPicked {
  std::optional<std::filesystem::path> path;
  Simulator sim;
};
struct ProductFolderPicked {
  std::string product;
  std::optional<std::filesystem::path> path;
  Simulator sim;
};
struct MoveTargetPicked {
  std::string product;
  std::optional<std::filesystem::path> path;
  Simulator sim;
};
struct OpenProduct {
  std::string product;
  Simulator sim;
};
struct ClearCommunityFolder {
  Simulator sim;
};
struct SetSoundVolume {
  float volume = 0;
};
struct SetSimulatorShown {
  Simulator sim;
  bool shown = true;
};
// The settings page's developer switch: the library as a newcomer sees it,
// nothing installed and nothing owned, or the real one back.
struct SetNewcomerView {
  bool on = false;
};
enum class AboutEvent : std::uint8_t { Snow = 0, Fireworks = 1, Auto = 2 };
struct SetAboutEvent {
  AboutEvent event = AboutEvent::Auto;
};
struct SetDetection {
  Detection detection;
  Simulator sim;
};
struct ArrowKey {
  std::int32_t direction = 0;
};
struct BytesFetched {
  std::string key;
  std::optional<std::vector<std::uint8_t>> bytes;
};
struct CoverBlurred {
  std::optional<blur::BlurredPicture> picture;
  std::filesystem::path path;
};
struct ReloadFromCache {
  std::uint64_t wave = 0;
  std::uint64_t stored = 0;
};
struct Library {
  library::Message message;
};
struct Product {
  product::Message message;
};
struct BackdropFileBlurred {
  std::optional<blur::BlurredPicture> picture;
  std::filesystem::path path;
};
struct Tower {
  tower::Message message;
};
}  // namespace msg

// In the order of the variants' numbers; the last three (the screenshot
// scripts' sign-in switch and dead link, the rail's Downloads rows) come after.
using MessageVariant = std::variant<
    msg::Navigate, msg::CloseSettings, msg::OpenAbout, msg::CloseAbout, msg::ShowReleaseNotes, msg::OpenWhatsNew,
    msg::CheckForUpdates, msg::UpdateOfferFetched, msg::StartSelfUpdate, msg::ShowAppPage, msg::OpenUrl,
    msg::ToggleRailCompact, msg::SetTheme, msg::SetSimulator, msg::ShowDemoNotices, msg::DismissNotice, msg::Tick,
    msg::WindowResized, msg::ScaleFactorChanged, msg::MonitorMeasured, msg::SetZoom, msg::WindowFocused,
    msg::DragWindow, msg::MinimizeWindow, msg::ToggleMaximize, msg::CloseWindow, msg::DragResize, msg::MaximizedChanged,
    msg::ResizeWindow, msg::ShotTaken, msg::Library, msg::WindowMoved, msg::PlacementRead, msg::Escape, msg::Back,
    msg::WindowUnfocused, msg::Account, msg::Workshop, msg::Checklists, msg::Tower, msg::Jigsaw,
    msg::JigsawPictureLoaded, msg::AboutArtClicked, msg::UnlockGames, msg::SpacePressed, msg::Contact, msg::News,
    msg::AppsFetched, msg::JigsawsFetched, msg::NewsFetched, msg::Articles, msg::ArticlesFetched, msg::ArticleFetched,
    msg::PageScrolled, msg::Scroll, msg::TogglePin, msg::LeaveCompactWindow, msg::ScrollWorkshopTo,
    msg::ScrollChecklistTo, msg::ScrollArticleTo, msg::WatchPurchase, msg::ScrollChangelogTo, msg::ScrollProductTo,
    msg::ScrollPageTo, msg::SetFadeOverride, msg::BackdropShot, msg::CaptureTick, msg::GalleryAdvance,
    msg::FeaturedRotate, msg::AccountRecheck, msg::CycleStep, msg::BackdropReady, msg::GalleryPictureBlurred,
    msg::GalleryPictureLoaded, msg::CatalogFetched, msg::Nothing, msg::ToggleDemoLibrary, msg::SelectSimulator,
    msg::Product, msg::WipeShotTaken, msg::WipePictureReady, msg::PickCommunityFolder, msg::CommunityFolderPicked,
    msg::ProductFolderPicked, msg::MoveTargetPicked, msg::OpenProduct, msg::ClearCommunityFolder, msg::SetSoundVolume,
    msg::SetSimulatorShown, msg::SetNewcomerView, msg::SetAboutEvent, msg::SetDetection, msg::ArrowKey,
    msg::BytesFetched, msg::CoverBlurred, msg::ReloadFromCache, msg::BackdropFileBlurred, msg::ToggleSignedIn,
    msg::LeaveLinkDead, msg::OpenDownloads>;

// Copying or moving the variant instantiates its storage's constructors once
// for every alternative, which made each file that passes messages around
// compile for minutes. The class keeps the variant's whole interface and
// defines its own copy and move once, in the message*.cpp files.
struct Message : MessageVariant {
  using MessageVariant::MessageVariant;
  using MessageVariant::operator=;
  Message();
  Message(const Message&);
  Message(Message&&) noexcept;
  Message& operator=(const Message&);
  Message& operator=(Message&&) noexcept;
  ~Message();
};
