// The App's side of the screens' outcomes: the commands their updates hand
// back become tasks, and their navigation requests become wipes.
#include "account/tasks.h"
#include "articles/preload.h"
#include "articles/state.h"
#include "checklists/screen.h"
#include "contact/tasks.h"
#include "library/state.h"
#include "main/app_tasks.h"
#include "main/blur_tasks.h"
#include "main/media_tasks.h"
#include "main/open_tasks.h"
#include "main/results_account.h"
#include "main/results_articles.h"
#include "main/results_checklists.h"
#include "main/results_contact.h"
#include "main/results_news.h"
#include "main/sfx.h"

namespace {
// Connects five modules (account, contact, news, articles, checklists) to the App's task runner.
// Account and contact hand over at most one command at a time, while news, articles and checklists
// hand over lists that are collected into one batch. Background work comes back as a module
// message wrapped in the App's own Message type, so that it can be routed to the module that
// asked. Opening and closing pages goes through request_window_shot or start_backdrop, and some
// state on App, such as the scroll position to return to, has to be noted before that request is
// made.
Message wrap_account(account::Message m) { return msg::Account{std::move(m)}; }

// Offers the command to the shared UI handler first and to the account module second. Only the
// second call moves the command, so this order keeps it intact for both. A command that neither
// turns into a task ends as Task::none().
Task account_command(account::Command command) {
  if (auto task = ui_command_task<Message>(command)) return std::move(*task);
  if (auto task = account::task_for(std::move(command))) return wrap_future(std::move(*task), wrap_account);
  return Task::none();
}
}  // namespace

Task account_refresh(App& app) {
  if (auto command = account::refresh(app.account)) return account_command(std::move(*command));
  return Task::none();
}

Task run_account_outcome(App&, account::Outcome outcome) {
  if (outcome.sound) sfx::play(static_cast<sfx::Sfx>(*outcome.sound));
  if (outcome.command) return account_command(std::move(*outcome.command));
  return Task::none();
}

// Follows the same two steps as account_command: the UI handler looks at the command before
// contact::task_for consumes it.
Task run_contact_command(App&, contact::Command command) {
  if (auto task = ui_command_task<Message>(command)) return std::move(*task);
  if (auto task = contact::task_for(std::move(command)))
    return wrap_future(std::move(*task), [](contact::Message m) -> Message { return msg::Contact{std::move(m)}; });
  return Task::none();
}

// Commands are turned into tasks before the navigation requests, and both end up in the same
// batch. An outcome with neither gives an empty batch.
Task apply_news_outcome(App& app, news::Outcome outcome) {
  std::vector<Task> batch;
  for (auto& command : outcome.commands) {
    std::visit(
        [&](auto& c) {
          using C = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<C, news::ScrollTo>) {
            // Only the vertical offset is given; the horizontal one stays nullopt.
            batch.push_back(ui::scroll_to<Message>("news", ui::AbsoluteOffset{std::nullopt, c.y}));
          } else if constexpr (std::is_same_v<C, news::OpenInBrowser>) {
            batch.push_back(open_url(c.url));
          } else if constexpr (std::is_same_v<C, news::GifLoad>) {
            // Decoding runs as a blocking task, away from the update. The lambdas copy file and
            // url because the outcome they come from is gone once this function returns.
            batch.push_back(tasks::to_task(
                tasks::blocking_task([file = c.file] { return ui::images::decode_animation_file(file); },
                                     [url = c.url](std::optional<ui::images::AnimationRef> frames) -> Message {
                                       // Two kinds of failure are folded into one: no result at
                                       // all, and a result holding an empty reference. GifReady is
                                       // sent either way, with the url, so the news module also
                                       // learns that a picture could not be decoded.
                                       std::optional<ui::images::AnimationRef> decoded;
                                       if (frames && *frames) decoded = *frames;
                                       return msg::News{news::GifReady{url, std::move(decoded)}};
                                     })));
          } else if constexpr (std::is_same_v<C, news::BlurCover>) {
            // The id travels through the task and returns in CoverBlurred, which lets the result
            // be matched to its news item even if the page has changed in the meantime.
            batch.push_back(tasks::to_task(tasks::blur_news_picture_task(
                c.id, c.file, [](std::optional<ui::ImageHandle> picture, std::string id) -> Message {
                  return msg::News{news::CoverBlurred{std::move(id), std::move(picture)}};
                })));
          }
        },
        command);
  }
  for (auto& request : outcome.requests) {
    if (request.is_app)
      batch.push_back(request_window_shot(app, WipeKind::App, std::move(request.key)));
    else
      batch.push_back(start_backdrop(app, std::move(request.key)));
  }
  return ui::batch<Message>(std::move(batch));
}

// Works like apply_news_outcome, but its navigation entries are optional targets: a value opens an
// article, an empty one closes it.
Task apply_articles_outcome(App& app, articles::Outcome outcome) {
  std::vector<Task> batch;
  for (auto& command : outcome.commands) {
    std::visit(
        [&](auto& c) {
          using C = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<C, articles::ScrollTo>) {
            batch.push_back(ui::scroll_to<Message>("article", ui::AbsoluteOffset{std::nullopt, c.y}));
          } else if constexpr (std::is_same_v<C, articles::FetchPictures>) {
            batch.push_back(tasks::to_task(tasks::fetch_media_list_task(
                c.urls, [](std::uint64_t n) -> Message { return msg::Articles{articles::PicturesFetched{n}}; })));
          } else if constexpr (std::is_same_v<C, articles::PreloadPicture>) {
            // The preload task already yields articles messages, so it only needs mapping into the
            // App's type, unlike the neighbouring branches, which build the message in their
            // callback.
            batch.push_back(articles::preload_task(c).map(
                [](articles::Message m) -> Message { return msg::Articles{std::move(m)}; }));
          } else if constexpr (std::is_same_v<C, articles::BlurCover>) {
            batch.push_back(tasks::to_task(tasks::blur_article_picture_task(
                c.slug, c.file, [](std::optional<blur::BlurredPicture> picture, std::string slug) -> Message {
                  return msg::Articles{articles::CoverBlurred{std::move(slug), std::move(picture)}};
                })));
          } else if constexpr (std::is_same_v<C, articles::OpenUrl>) {
            batch.push_back(open_url(c.url));
          }
        },
        command);
  }
  for (auto& target : outcome.navigation) {
    // The scroll position is kept only when going from no open article to an article. Following a
    // link from one article to another leaves it alone, so closing the second still has the
    // position from before the first. This must precede the next line, which moves target away.
    if (target && !app.articles->open) app.article_return_scroll = app.page_scroll;
    batch.push_back(request_window_shot(app, WipeKind::Article, std::move(target)));
  }
  return ui::batch<Message>(std::move(batch));
}

Task apply_checklists_update(App& app, checklists::Update update) {
  std::vector<Task> batch;
  // The module's own task goes into the batch whether or not there are outcomes, so that it is not
  // lost.
  batch.push_back(update.task.map([](checklists::Message m) -> Message { return msg::Checklists{std::move(m)}; }));
  if (update.sound) sfx::play(*update.sound);
  for (auto& outcome : update.outcomes) {
    std::visit(
        [&](auto& o) {
          using O = std::decay_t<decltype(o)>;
          if constexpr (std::is_same_v<O, checklists::outcome::Open>) {
            // Cleared for opening and closing alike, so a label from an earlier visit does not
            // linger.
            app.checklists->back_label.reset();
            if (o.key) {
              // Opening a checklist this way drops any remembered product page; otherwise closing
              // it later would lead back to a page it was not opened from.
              app.checklist_return.reset();
              batch.push_back(request_window_shot(app, WipeKind::Checklist, std::move(o.key)));
            } else if (auto back = std::exchange(app.checklist_return, std::nullopt)) {
              app.checklist_return_page = back->page;
              app.checklist_return_mode = back->mode;
              batch.push_back(start_backdrop(app, back->product));
            } else {
              // With no product page to go back to, the checklist closes the
              // way it opened, with its wipe, instead of vanishing at once.
              batch.push_back(request_window_shot(app, WipeKind::Checklist, std::nullopt));
            }
          } else if constexpr (std::is_same_v<O, checklists::outcome::FadeIn>) {
            app.page_switched_at = now_instant();
          } else if constexpr (std::is_same_v<O, checklists::outcome::EnterCompact>) {
            // Leaves only the visitor for this outcome; the loop goes on with the next one.
            // Without the check, a second request would overwrite compact_saved_maximized with the
            // false set below.
            if (app.window_mode != WindowMode::Full) return;
            app.checklists->focus_current(app.library->products);
            app.settings_open = false;
            app.about_opened_at.reset();
            // Saved before the flag is cleared below, because it is the only record of how the
            // full window stood.
            app.compact_saved_maximized = app.maximized;
            app.window_mode = WindowMode::CompactPinned;
            // A local copy is needed since app.maximized is reset on the next line, yet the window
            // itself must still be told to leave the maximized state.
            const bool was_maximized = app.maximized;
            app.maximized = false;
            std::vector<Task> steps;
            if (was_maximized) steps.push_back(ui::window::maximize<Message>(false));
            // The minimum is lowered so that the small window is allowed: the default 360 by 560
            // and a remembered place may both be smaller than the full window's limit.
            steps.push_back(ui::window::set_min_size<Message>({300, 360}));
            // A remembered place is restored through the native handle, position included; without
            // one, only the size is set. The returned true carries no meaning and is discarded.
            if (const auto rect = app.prefs.mini_place)
              steps.push_back(ui::window::run_with_handle([rect = *rect](ui::runtime::NativeHandle h) {
                                placement::restore_shown(h, rect);
                                return true;
                              }).template discard<Message>());
            else
              steps.push_back(ui::window::resize<Message>({360, 560}));
            steps.push_back(ui::window::set_level<Message>(ui::runtime::WindowLevel::AlwaysOnTop));
            // The list opens in the small window: the cursor row is centred
            // for that window's height, not the big one's.
            float compact_height = 560;
            // The remembered rectangle is divided by the scale factor to get the interface's
            // units: a height of 1120 at scale 2 gives 560. The lower limit of 0.1 prevents a
            // division by zero. The title strip is then taken off, since the list does not reach
            // under it.
            if (const auto rect = app.prefs.mini_place)
              compact_height = static_cast<float>(rect->height()) / std::max(app.scale_factor, 0.1f);
            steps.push_back(checklists::scroll_to_cursor(app.checklists->cursor, compact_height - title_strip_height)
                                .map([](checklists::Message m) -> Message { return msg::Checklists{std::move(m)}; }));
            batch.push_back(ui::batch<Message>(std::move(steps)));
          }
        },
        outcome);
  }
  return ui::batch<Message>(std::move(batch));
}
