/*
 * Wraps delays, window calls and worker jobs as tasks whose result reaches the App as a Message.
 * Window queries run their callback with the native handle and map what it returns, an empty
 * result included, into the message. The two body checks run the real parsers and keep only
 * whether parsing succeeded; feed_task in the header hands reads_as_feed to each request.
 */
#include "main/app_tasks.h"

#include "apps/update.h"
#include "apps/workshop_app.h"
#include "articles/body.h"
#include "articles/list.h"
#include "jigsaw/list/list.h"
#include "main/open_tasks.h"
#include "news/records.h"
#include "product/load.h"

bool reads_as_feed(std::string_view name, std::string_view body) {
  // The same readers the answers go through, without the media cache or the
  // checklists: only whether the document is the feed matters here.
  if (name == "catalog") return catalog::products_from_bytes(body, product::Sources{}).has_value();
  if (name == "apps") return apps::parse_feed(body).has_value();
  if (name == "jigsaws") return jigsaw::list::parse(body).has_value();
  if (name == "news") return static_cast<bool>(news::Doc::from_json(body));
  if (name == "articles") return articles::read_list(body).has_value();
  // A mistyped feed name ends up here and is checked as plain JSON only, not refused.
  return api::reads_as_json(body);
}

bool reads_as_article(std::string_view body) { return articles::parse_body(body).has_value(); }

Task delay(std::chrono::nanoseconds after, Message message) {
  // The message is fixed before the wait, so it carries the values of the call, not of its
  // arrival.
  return tasks::to_task(tasks::delay_task(after, std::move(message)));
}

Task measure_monitor() {
  return ui::window::run_with_handle([](ui::runtime::NativeHandle h) { return placement::work_area(h); })
      .map([](std::optional<placement::AreaSize> s) -> Message { return msg::MonitorMeasured{s}; });
}

Task window_queries() {
  auto scale = ui::window::scale_factor().map([](float f) -> Message { return msg::ScaleFactorChanged{f}; });
  return ui::batch<Message>({scale, measure_monitor()});
}

Task restore_placement(std::optional<placement::Rect> rect, bool maximized) {
  return ui::window::run_with_handle([rect](ui::runtime::NativeHandle h) {
           if (rect)
             placement::restore_hidden(h, *rect);
           else
             placement::clamp_only(h);
           // The value carries nothing; it only gives the next step a result to follow.
           return true;
         })
      .then([maximized](bool) {
        // Chained, not batched with the placement, so that the window appears only once it is in
        // place.
        if (!maximized) return ui::window::show<Message>();
        return ui::batch<Message>({ui::window::show<Message>(), ui::window::maximize<Message>(true)});
      });
}

Task read_placement() {
  return ui::window::run_with_handle([](ui::runtime::NativeHandle h) { return placement::read_normal_rect(h); })
      .map([](std::optional<placement::Rect> r) -> Message { return msg::PlacementRead{r}; });
}

// An empty fetch and a dead worker give the same message, so the update cannot tell them apart.
Task update_manifest_task() {
  // A worker that died reads as "no manifest".
  return ui::perform([] { return apps::fetch_manifest(); },
                     [](std::optional<apps::UpdateManifest> m) -> Message { return msg::UpdateOfferFetched{m}; },
                     []() -> Message { return msg::UpdateOfferFetched{std::nullopt}; });
}

// Fixes Message as the template's argument here, so that callers need app_tasks.h but not
// open_tasks.h.
Task open_url(std::string url) { return open_url_task<Message>(std::move(url)); }
Task open_folder(std::string folder) { return open_folder_task<Message>(std::move(folder)); }
Task copy_text(std::string text) { return copy_text_task<Message>(std::move(text)); }
