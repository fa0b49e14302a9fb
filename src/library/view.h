#pragma once
// The library's views: the cards every library page shares, the progress
// line of a queued install, the library page and its overlays. They read the
// state and change nothing; every control sends a library message.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/message.h"
#include "library/state.h"
#include "palette/palette.h"
#include "ui/ui.h"
#include "widgets/veil.h"

namespace library {

using Element = ui::Element<Message>;
inline constexpr std::int64_t kHoverNanos = 180'000'000;

// Hover strength of a card: rising for the selected key, falling for the one
// that lost the selection, 0 otherwise.
float highlight(const LibraryState& state, std::string_view key, std::int64_t duration_ns,
                TimePoint now = Clock::now());
ui::ContainerStyle card_style(ui::Color accent, float h, const Palette& palette);
ui::ContainerStyle card_border(ui::Color accent, float h, const Palette& palette);
ui::ContainerStyle panel_style(const Palette& palette);
// The since-last-visit strip: the surface at 70 % under the border.
ui::ContainerStyleFn notice_strip_style(const Palette& palette);
// The update card's picture band fades into the card towards its right edge.
ui::ContainerStyleFn picture_veil(const Palette& palette);
// The changelog's slide after an update of `slug` in `sim` finished: 0 at
// the finish rising to 1 over 700 ms (smoothstep); 1 when none runs.
float changelog_slide(const LibraryState& state, std::string_view slug, Simulator sim, TimePoint now);
// How installed a release looks (0 not installed .. 1 installed): the ones
// between the old and the new marker turn installed with the slide's t.
float release_weight(const std::optional<catalog::Version>& installed, const std::optional<catalog::Version>& old_mark,
                     const catalog::Version& release, float t);
// The gallery viewer's thumbnails: [first, end) of at most nine around `shown`.
std::pair<std::size_t, std::size_t> viewer_thumb_window(std::size_t count, std::size_t shown);
std::string date_size_text(const product::Product& p, Simulator sim);
std::string replace_question(Simulator sim, std::string_view build);

// Remaining-time text: "42 s", "3 min", "1 h 05".
std::string format_duration(std::uint32_t seconds);
// Progress 0..1 of a queue entry.
float entry_fraction(const QueueEntry& entry);
// The status text right of the progress bar.
std::string download_status(const QueueEntry& entry, bool queued, const product::Product& p);
Element download_line(const QueueEntry& entry, bool queued, const product::Product& p, const Palette& palette);
// Pause and Cancel carry no message while the job checks or installs.
bool queue_controls_locked(const QueueEntry& entry);

// The words and the one action for an installed free add-on the account has
// not claimed yet; none unless it can be claimed here.
struct ClaimHint {
  std::string body;
  std::string title;
  Element action;
};
std::optional<ClaimHint> free_claim_hint(const LibraryState& state, const product::Product& p, const Palette& palette);
Element ownership_hints(const LibraryState& state, const product::Product& p, const Palette& palette);
std::optional<Element> entry_header(const LibraryState& state, const product::Product& p, const Palette& palette);

Element compat_card(const LibraryState& state, const product::Product& p, Simulator sim, const Palette& palette);
Element entry_card(const LibraryState& state, const product::Product& p, Simulator sim, const Palette& palette);
using ProductList = std::vector<std::reference_wrapper<const product::Product>>;
// One card per product, in list order, for the page's grids.
std::vector<ui::AnyElement> entry_cards(const ProductList& products, const LibraryState& state, Simulator sim,
                                        const Palette& palette);
std::vector<ui::AnyElement> compat_cards(const ProductList& products, const LibraryState& state, Simulator sim,
                                         const Palette& palette);
// One row of the installed card's menu; `danger` draws it in the warning colour.
Element menu_item(const Palette& palette, std::string_view label, Message message, bool danger);
// What the update card and panel show of one simulator: the installed
// record, the catalog's build for it, both versions, and whether the
// installed folder is another simulator's build.
struct UpdateFacts {
  const Installed* record = nullptr;
  const catalog::Build* build = nullptr;
  catalog::Version installed;
  catalog::Version latest;
  bool other_build = false;
};
UpdateFacts update_facts(const LibraryState& state, const product::Product& p, Simulator sim);
// The first three top-level lines of a build's latest release (the build has one).
Element latest_notes(const catalog::Build& build, ui::Color accent, const Palette& palette);

Element update_card(const LibraryState& state, const product::Product& p, Simulator sim, const Palette& palette);
// The dashboard's state card for an update, a new build or a queued install
// in `sim`; messages are sent for `sim` when it is not the page's simulator.
Element update_panel(const LibraryState& state, const product::Product& p, Simulator sim, Simulator page_sim,
                     const Palette& palette);

// The product page header's summary of what the user has in each simulator,
// with the way into the manage-installs panel; none for a product the user
// neither owns nor has installed.
std::optional<Element> status_block(const LibraryState& state, const product::Product& p, Simulator sim);

// One add-on the signed-in account owns, for the account page's list.
Element owned_card(const LibraryState& state, const product::Product& p, Simulator sim, const Palette& palette,
                   std::string_view bought_with);

// Where a new install of the add-on goes in `sim`, with the way to choose
// another folder for it alone (when `editable`) and the loading advice.
Element install_target(const LibraryState& state, std::string_view slug, Simulator sim, bool editable,
                       const Palette& palette);
// The simulators the manage panel, the status block and the owned card list
// for the add-on, `sim` first.
std::vector<Simulator> listed_sims(const LibraryState& state, const product::Product& p, Simulator sim);
Element manage_panel(const LibraryState& state, const product::Product& p, Simulator sim, const Palette& palette,
                     float progress, const widgets::SharedSnapshot& glass);

// The grid's column count for a content width: 2 to 5.
std::size_t grid_columns(float width);
Element page_view(const LibraryState& state, const Palette& palette, Simulator sim, float width);

// The open overlay (move dialog, move progress, uninstall confirmation,
// changelog, picture viewer, manage panel) over a backdrop, or none.
// `glass` is the blurred window picture the glass cards frost, when there is one.
std::optional<Element> overlays_view(const LibraryState& state, const Palette& palette, Simulator sim, float width,
                                     float height, const widgets::SharedSnapshot& glass, float progress);

}  // namespace library

namespace product {
// A text-only button in the accent colour.
library::Element folder_link(std::string label, const Palette& palette, library::Message message);
// The mark of a folder chosen for one add-on alone.
library::Element this_addon_only(const Palette& palette);
}  // namespace product

namespace showcase {
// "Change…": picks a folder for this add-on alone in `sim`.
library::Element change_folder(const Palette& palette, Simulator sim, std::string_view slug);
}  // namespace showcase
