#pragma once
// The application state: one value owned by the user-interface thread for the
// whole run. Only the update changes it; the window view reads it. Screens
// that join later add their member here.
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "about/grid.h"
#include "apps/update.h"
#include "blur/picture.h"
#include "capture/step.h"
#include "catalog/version.h"
#include "main/boot.h"
#include "main/boxed.h"
#include "main/message.h"
#include "main/prefs.h"
#include "palette/palette.h"
#include "placement/placement.h"
#include "ui/canvas/cache.h"
#include "ui/core/color.h"
#include "ui/core/geometry.h"
#include "ui/core/image.h"
#include "ui/runtime/task.h"
#include "widgets/tween.h"

inline constexpr const char* app_version = TARNWICK_VERSION;
// Height of the custom title strip in layout units.
inline constexpr float title_strip_height = 38;

using Task = ui::Task<Message>;

namespace capture {
class ShotWriter;
}

// The screens' states, named only: a file that reads one includes its header.
namespace checklists {
struct Checklists;
}
namespace news {
struct News;
}
namespace articles {
struct Articles;
}
namespace workshop {
struct Workshop;
}
namespace library {
struct LibraryState;
}
namespace contact {
struct State;
}
namespace account {
struct State;
}
namespace atc {
struct Scene;
}
namespace jigsaw {
struct Jigsaw;
}
namespace tower {
struct Tower;
}

// One toast over the pages.
struct Notice {
  std::string title;
  std::string body;
  Instant created;
  std::uint64_t id = 0;
  ui::Color color{0, 0, 0, 0};  // all zero: no colour
  bool sticky = false;
};

// The one overlay waiting for its blurred backdrop. Screens whose dialogs
// open over the window add their kind when they join.
namespace overlay {
struct Settings {};
struct About {};
struct UpdateOffer {};
struct News {
  news::Message message;
};
struct Articles {
  articles::Message message;
};
struct Workshop {
  workshop::Message message;
};
struct Library {
  library::Message message;
};
struct Jigsaw {
  jigsaw::Message message;
};
}  // namespace overlay
using OverlayRequest = std::variant<overlay::Settings, overlay::About, overlay::UpdateOffer, overlay::News,
                                    overlay::Articles, overlay::Workshop, overlay::Library, overlay::Jigsaw>;

// The blurred picture of the window under overlays and detail panels.
struct Backdrop {
  ui::ImageHandle image;
  std::shared_ptr<const std::vector<std::uint8_t>> luma;
  std::uint32_t columns = 0;
  std::uint32_t pixel_width = 0, pixel_height = 0;  // without the title strip
  ui::Size logical_size;
};

// A running page wipe: the window picture sliding away over the new page.
struct Wipe {
  Instant start;
  ui::ImageHandle picture;
  float x_offset = -220, y_offset = -title_strip_height;
  ui::Size window_size;
  ui::Color color;
  bool opening = false;
};

// An animated switch: from one knob position towards another, over the
// kit's 0.3 s ease.
using SwitchAnim = widgets::Tween;

// The open product's backdrop picture rotation.
struct GalleryState {
  std::string key;
  std::vector<ui::ImageHandle> loaded;
  std::optional<std::size_t> previous;
  Instant switched_at;
  std::map<std::size_t, blur::BlurredPicture> blurred;
  std::set<std::size_t> requested{0};
  std::size_t current = 0;
  std::uint32_t generation = 0;
};

// One product of the catalog's featured backdrop cross-fade.
struct FadeEntry {
  std::string key;
  Instant started;
  float opacity = 0;
  bool frozen = false;
};

// The product whose purchase the App waits for, with when the re-check began.
struct PurchaseWatch {
  std::optional<std::string> product;
  std::optional<Instant> started;
};

struct ChecklistReturn {
  std::string product;
  Page page = Page::Library;
  std::uint8_t mode = 0;
};

// A jigsaw picture used as the page backdrop, and the one being loaded.
struct JigsawPictureKey {
  std::string slug;
  bool dark = false;
  friend bool operator==(const JigsawPictureKey&, const JigsawPictureKey&) = default;
};
struct JigsawPicture {
  ui::ImageHandle image;
  JigsawPictureKey key;
};

// A screenshot run: the script and where it stands.
struct CaptureRun {
  std::filesystem::path shots_dir;
  capture::Script steps;
  Instant last_step_at;
  std::size_t next_step = 0;
  // Since when the steps wait for work the window asked for (capture_waits).
  std::optional<Instant> held_since;
  // Writes the shots as they come, from the first one on.
  std::shared_ptr<capture::ShotWriter> writer;
};

enum class WindowMode : std::uint8_t { Compact = 0, CompactPinned = 1, Full = 2 };
enum class SnapshotState : std::uint8_t { InFlight = 0, Armed = 1, Idle = 2 };
enum class UpdateCheck : std::uint8_t { Failed = 0, Reachable = 1, Checking = 2 };

struct App {
  // Screens and shared data.
  Boxed<checklists::Checklists> checklists;
  Boxed<news::News> news;
  Boxed<articles::Articles> articles;
  Boxed<workshop::Workshop> workshop;
  Prefs prefs;
  Boxed<library::LibraryState> library;
  Boxed<contact::State> contact;
  Boxed<account::State> account;
  Boxed<atc::Scene> radar;
  Boxed<jigsaw::Jigsaw> jigsaw;
  Boxed<tower::Tower> tower;
  Palette palette;
  std::vector<Notice> notices;
  std::uint64_t next_notice_id = 1;
  std::optional<CaptureRun> capture;
  bool real_data = true;
  bool persist = true;

  // Window and display.
  WindowMode window_mode = WindowMode::Full;
  ui::Size window_size;
  float scale_factor = 1;
  float zoom = 1;
  std::optional<placement::AreaSize> monitor_size;
  bool maximized = false;
  bool compact_saved_maximized = false;
  bool rail_compact = false;
  ThemeChoice theme_mode = ThemeChoice::System;
  Simulator simulator = Simulator::fs2024;
  Page page = Page::Library;
  bool games_unlocked = false;
  std::optional<Instant> games_unlocked_at;
  std::int64_t previous_visit = 0;  // day number of the start before this one
  Instant last_tick;
  std::optional<ui::ImageHandle> atc_picture;
  // The radar backdrop's drawn geometry, kept while the window's size stays;
  // emptied whenever the picture is rendered anew.
  ui::canvas::Cache radar_cache;

  // Overlays.
  bool settings_open = false;
  std::optional<Instant> about_opened_at;
  bool about_notes = false;
  std::shared_ptr<const about::Grid> about_art;     // built at the first opening
  std::optional<catalog::Version> own_app_version;  // the apps feed's entry of this program
  msg::AboutEvent about_event = msg::AboutEvent::Auto;
  bool update_overlay_open = false;
  std::optional<OverlayRequest> pending_overlay;
  bool overlay_capture_armed = false;
  std::uint8_t overlay_capture_wait = 0;
  std::optional<Backdrop> overlay_backdrop;

  // Detail snapshots.
  SnapshotState detail_snapshot = SnapshotState::Idle;
  std::uint8_t detail_snapshot_wait = 0;
  std::optional<Instant> detail_snapshot_due;
  std::optional<Instant> page_fade_mark;
  std::optional<Instant> snapshot_gate_since;

  // Wipes, products and transitions.
  std::optional<Wipe> wipe;
  bool shot_pending = false;
  std::optional<library::Message> deferred_library_message;  // delivered when the running wipe ends
  std::optional<GalleryState> gallery;
  std::optional<std::string> open_product;
  std::uint8_t product_view_mode = 0;
  std::optional<SwitchAnim> mode_switch_anim;
  std::optional<Instant> page_switched_at;
  float rail_slide_from = 0;
  std::optional<Instant> rail_slide_at;
  std::optional<SwitchAnim> sim_switch_anim;
  std::optional<Instant> resize_due;
  std::uint64_t cycle_step = 0;
  std::optional<Instant> cycle_at;
  std::uint32_t featured_generation = 0;
  std::uint32_t recheck_generation = 0;
  std::vector<FadeEntry> backdrop_fades;
  std::map<std::string, ui::ImageHandle> featured_pictures;
  float page_scroll = 0;
  std::optional<float> pending_page_scroll;
  float article_return_scroll = 0;
  std::optional<float> fade_override;
  bool library_busy = false;

  std::optional<Instant> save_deadline;
  std::optional<Instant> unfocused_at;

  std::optional<ChecklistReturn> checklist_return;
  Page checklist_return_page = Page::Library;
  std::uint8_t checklist_return_mode = 2;  // 2: no return pending
  std::optional<PurchaseWatch> purchase_watch;

  std::optional<apps::UpdateManifest> update_offer;
  UpdateCheck update_check = UpdateCheck::Reachable;
  std::optional<Instant> update_check_at;
  std::optional<JigsawPicture> jigsaw_picture;
  std::optional<JigsawPictureKey> jigsaw_picture_key;

  std::map<std::filesystem::path, blur::BlurredPicture> backdrop_pictures;
  bool media_fetch_running = false;
  bool media_fetch_again = false;

  std::array<Detection, 2> sim_detect_failures;

  std::optional<std::string> overlay_key;
  Instant overlay_key_at;

  // Building, moving and destroying the App touch every screen's state; they
  // are compiled once, in app_members.cpp, not in each file that holds an App.
  App();
  App(App&&) noexcept;
  App& operator=(App&&) noexcept;
  ~App();

  // Builds the state and its first batch of tasks.
  static std::pair<App, Task> create(BootOptions boot);
  // The fixed window title.
  static const char* title() { return app_title; }

  // Applies one message; `dispatch` adds what depends on the whole state.
  Task update(Message message);
  Task dispatch(Message message);

  const std::filesystem::path* shots_dir() const { return capture ? &capture->shots_dir : nullptr; }
  bool capturing() const { return capture.has_value(); }
};
