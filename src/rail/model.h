#pragma once
// What the rail shows, gathered by the window's view: the rail draws from
// this record alone and answers with its own events.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "catalog/simulator.h"
#include "palette/palette.h"
#include "rail/downloads.h"
#include "rail/page.h"
#include "ui/widget/image.h"

namespace rail {

struct Model {
  Palette palette;
  bool games_unlocked = false;
  Page page = Page::Library;
  bool settings_open = false;
  bool about_open = false;
  bool signed_in = false;
  // The count on each page's badge, by page number; 0 shows none.
  std::array<std::size_t, 11> badges{};
  std::vector<DownloadRow> downloads;
  // Icons only (64 wide) instead of labels (220 wide).
  bool compact = false;
  // The user's own choice, which the chevron turns.
  bool compact_chosen = false;
  bool chevron_shown = false;
  // Where the selection highlight stands, in entries from the top.
  std::optional<float> highlight;
  // The Catalog icon's cycle: its step and the clock it turns on.
  ui::ImageCycle catalog_cycle;

  std::size_t badge(Page p) const { return badges[static_cast<std::size_t>(p)]; }
};

struct Navigate {
  Page page;
};
struct OpenDownloads {
  Simulator sim;
};
struct ToggleCompact {};
using Event = std::variant<Navigate, OpenDownloads, ToggleCompact>;

}  // namespace rail
