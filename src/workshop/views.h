#pragma once
// The views of the companion-apps page: pure functions of the state, the
// palette, the sizes handed to them and the instant of drawing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/message.h"
#include "palette/palette.h"
#include "ui/canvas/geometry.h"
#include "ui/widget/canvas.h"
#include "ui/widget/element.h"
#include "widgets/veil.h"
#include "widgets/view_callbacks.h"
#include "workshop/message.h"
#include "workshop/state.h"

namespace workshop {

using El = ui::Element<Message>;

// The install state as the kit's lookups answer it (news subjects that name
// a companion app).
static_assert(static_cast<int>(InstallState::UpdateAvailable) ==
                  static_cast<int>(widgets::UpdateState::UpdateAvailable) &&
              static_cast<int>(InstallState::NotInstalled) == static_cast<int>(widgets::UpdateState::NotInstalled));
inline widgets::UpdateState update_state(const Workshop& w, std::string_view key) {
  return static_cast<widgets::UpdateState>(w.install_state(key));
}

// ---- Detail helpers ----
El secondary_action(std::string label, const Palette& palette, Message message);
El primary_action(std::string label, const Palette& palette, Message message);
ui::AnyElement accent_label(std::string_view text, ui::Color color);
ui::AnyElement fact_row(std::string_view label, ui::AnyElement value, const Palette& palette);
ui::AnyElement section_heading(std::string_view text, std::optional<std::uint64_t> count, const Palette& palette);
ui::AnyElement titled_card(std::string title, ui::AnyElement content, const Palette& palette);

// A filled bar, rounded at half its height; no track.
struct ProgressBar : ui::canvas::Program<Message> {
  ui::Color fill;
  float fraction = 0;
  ProgressBar(ui::Color c, float f) : fill(c), fraction(f) {}
  std::vector<ui::canvas::Geometry> draw(const std::monostate&, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override;
};
ui::canvas::Geometry progress_draw(const ProgressBar& bar, const ui::Rect& bounds);

// ---- Cards and the list ----
El header_view(const Workshop& w, const Palette& palette);
El app_list(const Workshop& w, const Palette& palette, float content_width, Instant now);
El app_card_body(const Workshop& w, const apps::WorkshopApp& app, const Palette& palette, float content_width,
                 bool featured, Instant now);
ui::AnyElement app_icon(const apps::WorkshopApp& app, float side, float text_alpha);
ui::AnyElement ok_chip(std::string text, const Palette& palette);
ui::AnyElement tag_chips(const std::vector<std::string>& tags, const Palette& palette);
// The previous index and the eased progress of a running cross-fade.
using Fade = std::optional<std::pair<std::uint64_t, float>>;
ui::AnyElement shot_stage(const apps::WorkshopApp& app, std::uint64_t index, Fade fade, float width, float height,
                          float text_alpha);
ui::AnyElement shot_image(const apps::WorkshopApp& app, std::size_t index, float width, float height, float radius);
ui::AnyElement pager_bar(ui::Color color);
ui::AnyElement job_bar(const Workshop& w, std::string_view key, bool measured, float fraction,
                       const apps::WorkshopApp& app, const Palette& palette, Instant now);

// ---- The details page ----
El view(const Workshop& w, const apps::WorkshopApp& app, const Palette& palette, float content_width, Instant now);
El state_row(El left, El right);
El lower_row(const Workshop& w, const apps::WorkshopApp& app, const Palette& palette);
// What a description block sends, as the page's message: a link opens, the
// rest changes nothing.
Message from_description(const library::Message& m);
std::optional<El> more_section(const Workshop& w, const apps::WorkshopApp& app, const Palette& palette, Instant now);

// ---- Overlays ----
// The uninstall confirmation or the screenshot viewer, or nothing; t is the
// opening progress, `height` the window's less the title strip.
std::optional<El> overlay_view(const Workshop& w, const Palette& palette, float width, float height,
                               const widgets::SharedSnapshot& snapshot, float t);

// The cubic ease the page's cross-fades follow.
inline float ease_out(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }
// Every channel, alpha included, moved k of the way from a to b.
ui::Color mix(ui::Color a, ui::Color b, float k);
// A version as "{}.{}.{}".
std::string version_text(const catalog::Version& v);

}  // namespace workshop
