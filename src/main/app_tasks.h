#pragma once
// The tasks the App starts, built once here so that every arm asks for a
// delay, a feed, a screenshot or a window action the same way.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/feed_tasks.h"
#include "main/app.h"
#include "main/run_blocking.h"
#include "placement/placement.h"
#include "tasks/delay_task.h"
#include "ui/runtime/window.h"

// Everything the App starts with: the window's queries, the feeds and the
// update check, or in screenshot mode the capture's first step. `real_disk`:
// the screenshots read the real Community folders.
Task startup_tasks(App& app, bool shots, bool real_disk);

// Answers `message` once the time has passed.
Task delay(std::chrono::nanoseconds after, Message message);

// Whether a body reads as the named feed ("catalog", "apps", "jigsaws",
// "news", "articles"); any other name needs a JSON document.
bool reads_as_feed(std::string_view name, std::string_view body);
// Whether a body reads as one article's document.
bool reads_as_article(std::string_view body);

// The feed request with its stored ETag: make(api::CachedResponse) -> Message.
// An answer that does not read as its feed never replaces the cached copy.
template <class Make>
Task feed_task(std::string name, Make make) {
  api::FeedReader reads = [name](std::string_view body) { return reads_as_feed(name, body); };
  return tasks::to_task(api::fetch_feed_task(
      std::move(name), [make](api::CachedResponse r) -> Message { return make(std::move(r)); }, std::move(reads)));
}

// The window's scale factor and its monitor's work area.
Task window_queries();
// The monitor query alone; none when the measurement fails.
Task measure_monitor();
// Applies the saved rectangle while the window is hidden (or keeps it inside
// its monitor), then shows it and, when it was maximized, maximizes it.
Task restore_placement(std::optional<placement::Rect> rect, bool maximized);
// The window's restored rectangle, answered as PlacementRead.
Task read_placement();
// The program's own update manifest, answered as UpdateOfferFetched.
Task update_manifest_task();

// The frame just drawn, as a WindowShot handed to `make`.
template <class Make>
Task window_shot(Make make) {
  return ui::window::screenshot().map([make = std::move(make)](ui::runtime::Screenshot s) -> Message {
    return make(WindowShot{s.rgba, s.width, s.height, s.scale_factor});
  });
}

// A running task of a screen, mapped into the top-level message.
template <class M, class Wrap>
Task wrap_future(tasks::Future<M> future, Wrap wrap) {
  return tasks::to_task(std::move(future)).map([wrap](M m) -> Message { return wrap(std::move(m)); });
}

// Opens an address with the desktop's default handler; failures are ignored.
Task open_url(std::string url);
// Shows one of the program's own folders in the file manager.
Task open_folder(std::string folder);
// Puts the text on the clipboard.
Task copy_text(std::string text);
