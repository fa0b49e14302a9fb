/*
 * Turns each message into changes of the page's state, follow-up tasks and effects for the
 * application. Timers fire once: a handler that accepts a timer message starts the next, so list
 * rotation, gallery and tick run as chains. A timer message carries the generation current when it
 * was started and is dropped once that no longer matches, which ends chains the page has moved on
 * from. Opening an app or going back only emits a route; select_app makes the actual change and
 * starts the chains.
 */
#include "workshop/update.h"

#include <chrono>

#include "blur/picture.h"
#include "platform/open.h"
#include "setup/probes.h"
#include "tasks/delay_task.h"
#include "ui/runtime/images.h"

namespace workshop {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

Instant now() { return Clock::now(); }

Task after(Clock::duration wait, Message message) {
  return tasks::to_task(tasks::delay_task(wait, std::move(message)));
}

// The handle travels back in PictureKept so that update can hold it in kept_pictures; a failed
// decode sends none.
Task preload(const ui::ImageHandle& picture) {
  return ui::preload_image(picture, [picture](bool decoded) -> Message {
    return msg::PictureKept{decoded ? std::optional(picture) : std::nullopt};
  });
}

Task backdrop_task(std::string key, std::filesystem::path file) {
  return tasks::to_task(
      tasks::blocking_task([file] { return blur::load_blurred(file, 6, 6); },
                           [key](std::optional<std::optional<blur::BlurredPicture>> picture) -> Message {
                             std::optional<ui::ImageHandle> image;
                             // Both optionals must hold a value for a picture to count. Otherwise
                             // the message carries none, update stores nothing, and the next
                             // select_app for this key tries again.
                             if (picture && *picture) image = (*picture)->image;
                             return msg::BackdropLoaded{key, image};
                           }));
}

// The next full picture of every app with a rotation, and the next rotation.
Task list_rotation(const Workshop& w) {
  std::vector<Task> batch;
  // Each app wraps the shared list_step by its own count: at step 4 an app with three pictures
  // preloads index 5 % 3 = 2.
  for (const auto& a : w.apps)
    if (a.screenshots.size() >= 2)
      batch.push_back(preload(a.screenshots[(w.list_step + 1) % a.screenshots.size()].full));
  batch.push_back(after(seconds(7), msg::RotateList{w.list_generation}));
  return ui::batch<Message>(std::move(batch));
}

Update notices(Notices list) {
  Update out{Task::none(), {}};
  for (auto& n : list) out.effects.push_back(NoticeEffect{std::move(n)});
  return out;
}

Update nothing() { return {Task::none(), {}}; }

void hover(Workshop& w, std::optional<std::string> key) {
  // A repeated enter must not restart the animation, nor mark the card as unhovered while it is
  // still hovered.
  if (key == w.hovered) return;
  const Instant at = now();
  w.unhovered = std::move(w.hovered);
  w.unhovered_at = at;
  w.hovered = std::move(key);
  w.hovered_at = at;
}

std::size_t shot_count(const Workshop& w) {
  const apps::WorkshopApp* a = w.selected ? w.app(*w.selected) : nullptr;
  return a ? a->screenshots.size() : 0;
}

}  // namespace

Task select_app(Workshop& w, std::optional<std::string> key) {
  w.viewer.reset();
  w.confirm_uninstall.reset();
  w.selected = key;
  const apps::WorkshopApp* a = key ? w.app(*key) : nullptr;
  if (!a) {
    w.shot_shown_at.reset();
    // Makes a rotation timer still pending from before stale, so two chains do not turn the list
    // at once.
    ++w.list_generation;
    return list_rotation(w);
  }
  w.shot_generation = w.shot_shown_at ? w.shot_generation + 1 : 1;
  w.shot_shown_at = now();
  w.shot_switched_at.reset();
  w.shot = 0;
  std::vector<Task> batch;
  if (!w.backdrops.contains(a->key) && !a->screenshots.empty())
    batch.push_back(backdrop_task(a->key, a->screenshots.front().full_path));
  if (a->screenshots.size() >= 2) {
    batch.push_back(preload(a->screenshots[1].full));
    batch.push_back(after(seconds(7), msg::NextShot{w.shot_generation}));
    batch.push_back(after(milliseconds(80), msg::GalleryTick{w.shot_generation}));
  }
  return ui::batch<Message>(std::move(batch));
}

// Accepts an index past the end and wraps it: with three shots, 2 + 1 gives 3 % 3 = 0. Asking for
// the shot already showing changes nothing, so its timers run on.
Task show_shot(Workshop& w, std::uint64_t index) {
  const apps::WorkshopApp* a = w.selected ? w.app(*w.selected) : nullptr;
  if (!a || !w.shot_shown_at || index == w.shot || a->screenshots.size() < 2) return Task::none();
  const std::size_t n = a->screenshots.size();
  const Instant at = now();
  w.previous_shot = w.shot;
  w.shot_switched_at = at;
  w.shot = index % n;
  w.shot_shown_at = at;
  // Retires the pending NextShot and GalleryTick, so a shot picked by hand also stays for the full
  // seven seconds.
  ++w.shot_generation;
  return ui::batch<Message>({preload(a->screenshots[(w.shot + 1) % n].full),
                             after(seconds(7), msg::NextShot{w.shot_generation}),
                             after(milliseconds(80), msg::GalleryTick{w.shot_generation})});
}

// Branches that only change state fall through to nothing() at the end; the others return their
// own tasks or effects.
Update update(Workshop& w, Message message, bool page_shown) {
  return std::visit(
      [&](auto& m) -> Update {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, msg::OpenApp>) {
          return {Task::none(), {RouteEffect{m.key}}};
        } else if constexpr (std::is_same_v<M, msg::BackToList>) {
          return {Task::none(), {RouteEffect{std::nullopt}}};
        } else if constexpr (std::is_same_v<M, msg::Hover>) {
          hover(w, std::move(m.key));
        } else if constexpr (std::is_same_v<M, msg::Unhover>) {
          // Only the card that still holds the hover may clear it: if the next card's Hover
          // arrives first, the late Unhover is ignored.
          if (w.hovered == m.key) hover(w, std::nullopt);
        } else if constexpr (std::is_same_v<M, msg::Install>) {
          return notices(w.enqueue_install(m.key, now()));
        } else if constexpr (std::is_same_v<M, msg::UpdateAll>) {
          std::vector<std::string> keys;
          // The keys are collected before anything is queued, so each check sees the queue as it
          // was when the message came.
          for (const auto& a : w.apps)
            if (w.update_available(a) && !w.job(a.key)) keys.push_back(a.key);
          Notices all;
          for (const auto& key : keys) {
            auto n = w.enqueue_install(key, now());
            all.insert(all.end(), n.begin(), n.end());
          }
          return notices(std::move(all));
        } else if constexpr (std::is_same_v<M, msg::Launch>) {
          const auto found = w.installed.find(m.key);
          // The program's own entry and demo entries have no exe, so there is nothing to launch.
          if (found == w.installed.end() || !found->second.exe) return nothing();
          if (auto error = setup::open_app(*found->second.exe))
            return notices({WorkshopNotice{"Couldn't open the app", *error, notice_color(w, m.key), true}});
        } else if constexpr (std::is_same_v<M, msg::AskUninstall>) {
          w.confirm_uninstall = m.key;
        } else if constexpr (std::is_same_v<M, msg::ConfirmUninstall>) {
          // Taking the key out closes the question in either case, even when the app already has a
          // job and no removal is queued.
          auto key = std::exchange(w.confirm_uninstall, std::nullopt);
          if (!key || w.job(*key)) return nothing();
          JobPhase phase = phase::AwaitingRemoval{};
          if (!w.real) phase = phase::Simulated{};
          w.jobs.push_back(WorkshopJob{*key, std::move(phase), JobAction::Uninstall, {}, now()});
        } else if constexpr (std::is_same_v<M, msg::Dismiss>) {
          if (w.confirm_uninstall)
            w.confirm_uninstall.reset();
          else
            w.viewer.reset();
        } else if constexpr (std::is_same_v<M, msg::OpenViewer>) {
          w.viewer = m.index;
        } else if constexpr (std::is_same_v<M, msg::StepViewer>) {
          if (!w.viewer) return nothing();
          // At least 1, so the remainder cannot divide by zero. A step back from 0 with three
          // shots gives -1 % 3 = -1, then -1 + 3 = 2.
          const auto n = static_cast<std::int64_t>(std::max<std::size_t>(shot_count(w), 1));
          std::int64_t next = (static_cast<std::int64_t>(*w.viewer) + m.delta) % n;
          if (next < 0) next += n;
          w.viewer = static_cast<std::uint64_t>(next);
        } else if constexpr (std::is_same_v<M, msg::ShowShot>) {
          return {show_shot(w, m.index), {}};
        } else if constexpr (std::is_same_v<M, msg::RotateList>) {
          // A dropped message starts no new timer, so the rotation rests while the page is hidden
          // or an app is selected, until list_rotation runs again.
          if (!page_shown || m.generation != w.list_generation || w.selected) return nothing();
          ++w.list_step;
          w.list_switched_at = now();
          // Drops the oldest handles, down to one per app, before the next preloads add theirs:
          // with 5 apps and 8 handles the first 3 go.
          if (w.kept_pictures.size() > w.apps.size())
            w.kept_pictures.erase(
                w.kept_pictures.begin(),
                w.kept_pictures.begin() + static_cast<std::ptrdiff_t>(w.kept_pictures.size() - w.apps.size()));
          return {list_rotation(w), {}};
        } else if constexpr (std::is_same_v<M, msg::NextShot>) {
          if (!w.shot_shown_at || m.generation != w.shot_generation || !page_shown || !w.selected) return nothing();
          return {show_shot(w, w.shot + 1), {}};
        } else if constexpr (std::is_same_v<M, msg::GalleryTick>) {
          // Changes no state and only books the next tick. An open viewer ends the chain; the next
          // show_shot starts another.
          if (!page_shown || !w.shot_shown_at || m.generation != w.shot_generation || !w.selected || w.viewer)
            return nothing();
          return {after(milliseconds(80), msg::GalleryTick{m.generation}), {}};
        } else if constexpr (std::is_same_v<M, msg::BackdropLoaded>) {
          if (m.picture) w.backdrops.insert_or_assign(m.key, *m.picture);
        } else if constexpr (std::is_same_v<M, msg::PictureKept>) {
          if (m.picture) w.kept_pictures.push_back(*m.picture);
        } else if constexpr (std::is_same_v<M, msg::OpenLink>) {
          std::string url = m.url;
          // The default handler may wait: hand it over off this thread.
          return {ui::perform([url] { return platform::open_address(url); },
                              [](std::optional<std::string>) -> Message { return msg::Ignore{}; }),
                  {}};
        }
        return nothing();
      },
      message);
}

}  // namespace workshop
