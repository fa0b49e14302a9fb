#pragma once
// The glue between the toolkit's runtime and the App: the filter before the
// update, what is recomputed after it, the subscriptions and the input maps.
#include <optional>

#include "main/app.h"
#include "ui/core/event.h"
#include "ui/runtime/subscription.h"

ui::Subscription<Message> subscription(const App& app);
bool wants_frames(const App& app, Instant now);
// The games menu's demos move about a pixel a frame at this rate: when
// nothing else moves, the window draws no faster.
inline constexpr std::chrono::milliseconds games_demo_frame_interval{50};
// While frames are wanted: the least time between two of them (0: every frame).
std::optional<std::chrono::nanoseconds> frame_interval(const App& app, Instant now);

std::optional<Message> scroll_key_map(ui::keyboard::Named key, ui::Modifiers modifiers);
std::optional<Message> window_event_map(const ui::window::Event& event);
std::optional<Message> key_filter(const ui::Event& event, ui::EventStatus status);
