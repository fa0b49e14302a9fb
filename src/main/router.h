#pragma once
// The page area right of the rail and below the title strip: the current
// page's header over its screen, or a detail screen that replaces the whole
// page, with the fade-in after a page switch and the opening wipe on top.
#include <optional>
#include <string>

#include "library/product_page/product_page.h"
#include "main/app.h"
#include "ui/widget/element.h"
#include "ui/widget/scrollable.h"

ui::Element<Message> page_view(const App& app);

// The linear 160 ms fade-in after a page switch, measured at the last frame
// tick: 0 on the first drawing after the switch.
float page_fade(const App& app);

// The width the page's content may use: the page area up to 1400, less the
// page's side padding.
float content_width(const App& app);

// "Checked just now" up to 59 s after the last catalog check, then the
// whole minutes.
std::string checked_text(float elapsed_seconds);

// Both simulators are shown: neither hidden, and both or neither with an
// add-ons folder.
bool simulator_switch_shown(const library::LibraryState& library);

// Where the purchase started from the open product's page stands.
product::PurchaseWait purchase_wait(const App& app);

// The page scroll area reports its offset from the top in pixels.
Message page_scrolled(const ui::Viewport& viewport);

// The tint of the Catalog backdrop: the layers' product colours weighted by
// what each one shows through the layers above it; the accent when nothing
// shows.
struct TintLayer {
  ui::Color colour;
  float alpha = 0;
};
ui::Color backdrop_tint(const std::vector<TintLayer>& layers_bottom_up, ui::Color accent);

// The open tower game, which replaces the whole page; none when it is closed.
std::optional<ui::Element<Message>> tower_page(const App& app, const Palette& palette);
// The tower game's title card on the games page.
ui::Element<Message> tower_title(const App& app, const Palette& palette);
// The "UNLOCKED" badge of the games page header.
ui::Element<Message> tower_unlocked(const App& app, const Palette& palette);
