#pragma once
// The views of the window's own pages: the Settings panel with its
// simulator detection cards, and the About card (the account and
// contact pages have headers of their own). Each is a pure function of the state.
#include <optional>
#include <string>

#include "apps/workshop_app.h"
#include "dates/dates.h"
#include "main/app.h"
#include "ui/widget/element.h"
#include "ui/widget/text_editor.h"

namespace settings {
ui::Element<Message> panel(const App& app, const Palette& palette, float p);
ui::Element<Message> detection_card(const App& app, const Palette& palette, Simulator sim);
// Whether Large fits the monitor's work area (always without one).
bool large_fits(const App& app);
// The panel's left offset from the window's left edge.
float anchor_left(const App& app);
std::optional<std::string> advice_line(const App& app);
}  // namespace settings

namespace about {
ui::Element<Message> view(const App& app, const Palette& palette, float p);
// The status line under the version: which of the five it shows.
enum class Status : std::uint8_t { Offer, NotChecked, Checking, UpToDate, Failed };
// The apps feed's entry of this program when the Workshop offers it as an
// update; none otherwise.
const apps::WorkshopApp* offered_update(const App& app);
Status status(const App& app);
// The seasonal layer over the card: none, snow or fireworks.
enum class Layer : std::uint8_t { None, Snow, Fireworks };
Layer seasonal_layer(msg::AboutEvent event, int month, int day, int hour);
// The local date and hour the automatic layer goes by at the Unix time `now`.
LocalTime seasonal_clock(const App& app, std::int64_t now);
float notes_height(float window_height);
std::string caption(const App& app);
}  // namespace about
