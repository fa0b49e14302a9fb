/*
 * Adds notices to the app's list, tells whether any still needs redrawing and drops those whose
 * time is up. A notice ages from its creation to a tick's instant, not to the current time.
 */
#include <algorithm>

#include "account/account.h"
#include "library/state.h"
#include "main/helpers.h"
#include "main/sfx.h"

Instant now_instant() { return std::chrono::steady_clock::now(); }

namespace {
// Age of a notice at an instant, never negative.
std::chrono::nanoseconds age_at(const Notice& notice, Instant at) {
  // A notice made after the last tick would otherwise have a negative age.
  return std::max(at - notice.created, std::chrono::nanoseconds::zero());
}
}  // namespace

void notify(App& app, std::string title, std::string body, ui::Color color, bool sticky) {
  if (sticky) sfx::play(9);
  app.notices.push_back(Notice{std::move(title), std::move(body), now_instant(), app.next_notice_id, color, sticky});
  ++app.next_notice_id;
}

bool notices_animating(const App& app) {
  // A passing notice animates all its life, a sticky one only for its first 350 ms.
  for (const Notice& n : app.notices)
    if (!n.sticky || age_at(n, app.last_tick) < std::chrono::milliseconds(350)) return true;
  return false;
}

void prune_notices(std::vector<Notice>& notices, Instant tick) {
  std::erase_if(notices, [tick](const Notice& n) {
    // The cast drops fractions: 4.9 s counts as 4 and stays, 5.0 s goes.
    return !n.sticky && std::chrono::duration_cast<std::chrono::seconds>(age_at(n, tick)).count() > 4;
  });
}

Task notify_purchase_found(App& app) {
  if (!app.purchase_watch || !app.purchase_watch->product) return Task::none();
  if (!app.account->me) return Task::none();
  const std::string& key = *app.purchase_watch->product;
  const auto& owned = app.account->me->owned;
  const auto entry = std::find_if(owned.begin(), owned.end(), [&](const auto& o) { return o.slug == key; });
  if (entry == owned.end()) return Task::none();
  std::string body = "Bought with " + entry->bought_with;
  if (const product::Product* p = app.library->product(key)) {
    notify(app, p->name + " is in your library", std::move(body), p->color, false);
    sfx::play(13);
  }
  // Ends the watch so the purchase is announced once; `key` refers into it, so this comes last.
  app.purchase_watch.reset();
  return Task::none();
}
