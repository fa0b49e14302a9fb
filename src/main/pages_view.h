#pragma once
// The views of the window's own pages: the Settings panel with its
// simulator detection cards, the About card, the account pages and the
// contact page. Each is a pure function of the state.
#include <optional>
#include <string>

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

namespace account {
// The account area below the page header: sign-in, waiting, or the account.
ui::Element<::Message> page(const App& app, const Palette& palette, float width);
ui::Element<::Message> header_view(const App& app, const Palette& palette);
std::string freshness_text(const State& state, Clock::time_point now);
std::uint64_t minutes_left(Clock::time_point deadline, Clock::time_point now);
std::size_t card_columns(float width);
std::string count_text(std::uint64_t n);
std::vector<ui::AnyElement> owned_cards(const api::Me& me, const App& app, const Palette& p);
}  // namespace account

namespace contact {
ui::Element<::Message> view(const State& state, const std::optional<api::Me>& me, const Palette& palette, float width);
ui::Element<::Message> header_note(const Palette& palette);
// The toolkit editor's action, taken on `before`, as the form's own action.
EditorAction editor_action(const ui::editor::Content& before, const ui::editor::Action& action);
}  // namespace contact
