// Arms of the update: the screens' own messages, passed to their handlers
// with the App's steps that follow each of them.
#include "account/account.h"
#include "articles/state.h"
#include "checklists/screen.h"
#include "library/state.h"
#include "main/app_tasks.h"
#include "main/arms.h"
#include "main/checklist_cache.h"
#include "main/results_account.h"
#include "main/results_articles.h"
#include "main/results_checklists.h"
#include "main/results_contact.h"
#include "main/results_news.h"
#include "main/sfx.h"
#include "news/state.h"

namespace {
// Gives a copy of the token in the SignedIn state and nothing in any other, so an empty result
// doubles as the test for being signed out.
std::optional<std::string> signed_in_token(const App& app) {
  if (const auto* s = std::get_if<account::SignedIn>(&app.account->sign_in)) return s->token;
  return std::nullopt;
}
// The checklist keys that act on the shown checklist only.
bool is_keyboard_kind(const checklists::Message& m) {
  using namespace checklists::msg;
  return std::holds_alternative<CheckCursor>(m) || std::holds_alternative<MoveCursor>(m) ||
         std::holds_alternative<NextPhase>(m) || std::holds_alternative<PreviousPhase>(m) ||
         std::holds_alternative<ScrollToCursor>(m);
}
}  // namespace

// The order matters: the account takes the message first, the owned products are then synced from
// its new state, and the purchase notice is looked for last.
Task handle(App& app, msg::Account m) {
  std::vector<Task> batch{run_account_outcome(app, account::update(app.account, std::move(m.message)))};
  sync_owned_products(app);
  batch.push_back(notify_purchase_found(app));
  return ui::batch<Message>(std::move(batch));
}

Task handle(App& app, msg::Checklists m) {
  // Key presses arrive from any page, so they are dropped unless a checklist is open, still found
  // among the products and not covered by Settings or About. Other messages pass unchecked.
  if (is_keyboard_kind(m.message)) {
    const bool ready = app.page == Page::Checklists && app.checklists->open_key &&
                       checklists::find_checklist(app.library->products, *app.checklists->open_key);
    if (!ready || app.settings_open || app.about_opened_at) return Task::none();
  }
  auto update = checklists::update(app.checklists, std::move(m.message), app.library->products,
                                   app.window_size.height - title_strip_height);
  // The update may have changed what is shown, so the cache is renewed before the outcome is
  // applied.
  refresh_checklist_cache(app);
  return apply_checklists_update(app, std::move(update));
}

Task handle(App& app, msg::Contact m) {
  std::optional<std::string> address;
  // The address is given only with both a token and a loaded profile; otherwise the contact form
  // gets none.
  if (signed_in_token(app) && app.account->me) address = app.account->me->email;
  contact::Outcome outcome = contact::update(app.contact, std::move(m.message), signed_in_token(app), address);
  std::vector<Task> batch;
  if (outcome.sound) sfx::play(static_cast<sfx::Sfx>(*outcome.sound));
  if (outcome.command) batch.push_back(run_contact_command(app, std::move(*outcome.command)));
  // One outcome can carry several events. Each is tested against all three kinds, and the page
  // changes join the same batch as the command.
  for (auto& event : outcome.events) {
    if (std::holds_alternative<contact::OpenAccount>(event)) batch.push_back(app.update(msg::Navigate{Page::Account}));
    if (std::holds_alternative<contact::OpenLibrary>(event)) batch.push_back(app.update(msg::Navigate{Page::Library}));
    if (auto* name = std::get_if<contact::RememberName>(&event)) {
      app.prefs.contact_name = name->text;
      schedule_save(app);
    }
  }
  return ui::batch<Message>(std::move(batch));
}

Task handle(App& app, msg::News m) {
  // The first opening goes through open_modal, which keeps the message until the backdrop picture
  // is there. With the viewer already open, the message goes directly to the update.
  if (std::holds_alternative<news::OpenViewer>(m.message) && !app.news->viewer.open) {
    open_modal(app, overlay::News{std::move(m.message)});
    return Task::none();
  }
  return apply_news_outcome(app, news::update(app.news, std::move(m.message)));
}

Task handle(App& app, msg::Articles m) {
  // As with the News viewer, only the step from closed to open waits for a backdrop.
  if (std::holds_alternative<articles::OpenImage>(m.message) && !app.articles->viewer) {
    open_modal(app, overlay::Articles{std::move(m.message)});
    return Task::none();
  }
  return apply_articles_outcome(app, articles::update(app.articles, std::move(m.message)));
}
