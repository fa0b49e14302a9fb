// The download queue, the result polling of transfers and moves, and the
// preparation of a move.
#include "library/queue.h"

#include <algorithm>

#include "library/state.h"
#include "platform/processes.h"
#include "transfer/sims.h"

namespace library {

// The result points into the vector itself, so any insertion or removal in the queue can leave it
// dangling. Null means there is no match.
const QueueEntry* find_download(const std::vector<QueueEntry>& queue, Simulator sim, std::string_view slug) {
  for (const auto& entry : queue)
    if (entry.sim == sim && entry.slug == slug) return &entry;
  return nullptr;
}

// An entry without a job is not busy, and neither is one whose job runs in a phase other than the
// two tested here. The phase is a snapshot of a value the job may change, so ask again right
// before acting on it.
bool busy_phase(const QueueEntry& entry) {
  if (!entry.job) return false;
  const auto phase = static_cast<transfer::Phase>(entry.job->phase.load());
  return phase == transfer::Phase::Checking || phase == transfer::Phase::Installing;
}

// Matching entries go even while their job is still running, as long as it is neither checking nor
// installing. Erasing shifts the later entries, so references into the queue do not survive the
// call.
void drop_finished_jobs(std::vector<QueueEntry>& queue, std::string_view slug, Simulator sim) {
  std::erase_if(queue, [&](const QueueEntry& e) { return e.sim == sim && e.slug == slug && !busy_phase(e); });
}

void drop_jobs(std::vector<QueueEntry>& queue, std::string_view slug, Simulator sim) {
  std::erase_if(queue, [&](const QueueEntry& e) { return e.sim == sim && e.slug == slug; });
}

namespace {

// A product the catalog lacks gives a fully transparent colour, which lets notices be built from a
// null product.
ui::Color colour_of(const product::Product* p) { return p ? p->color : ui::Color{0, 0, 0, 0}; }

effect::Notify notice(const product::Product* p, std::string title, std::string body, bool sticky) {
  return effect::Notify{std::move(title), std::move(body), colour_of(p), sticky};
}

// A bare name has an empty parent and a root is its own parent. Both give no value, so callers
// fall through to their next choice instead of using an empty path or the root itself.
std::optional<fs::path> parent_of(const fs::path& p) {
  fs::path parent = p.parent_path();
  if (parent.empty() || parent == p) return std::nullopt;
  return parent;
}

std::optional<Simulator> first_running(const std::vector<Simulator>& list) {
  for (Simulator sim : list)
    if (platform::process_running(sims::process_name(sim))) return sim;
  return std::nullopt;
}

// Two absent folders count as the same and one absent folder as a difference. A first install that
// gets a folder therefore reads as a changed folder.
bool same_optional_folder(const std::optional<fs::path>& a, const std::optional<fs::path>& b) {
  if (!a && !b) return true;
  if (!a || !b) return false;
  return sims::same_path(*a, *b);
}

Simulator other_sim(Simulator sim) { return sim == Simulator::fs2020 ? Simulator::fs2024 : Simulator::fs2020; }

}  // namespace

// No value covers both success and the silent refusals: already queued, not owned, or not in the
// catalog. Only a refusal the user has to act on returns a notice, so a caller that must know
// whether the add-on was queued has to look it up with find_download.
std::optional<effect::Notify> LibraryState::enqueue(Simulator sim, std::string_view slug) {
  if (find_download(downloads, sim, slug)) return std::nullopt;
  if (!owns(slug)) return std::nullopt;
  const product::Product* p = product(slug);
  if (!p) return std::nullopt;
  if (moving && moving->slug == slug)
    return notice(p, "Still moving", "Install " + p->name + " once it has moved.", true);
  const catalog::Build* build = p->build_for(sim);
  const Installed* record = installed(sim, slug);
  const auto& a = community(Simulator::fs2020);
  const auto& b = community(Simulator::fs2024);
  // Only a change of build is refused here. Say the fs2020 build is recorded for this simulator,
  // the product now has a separate fs2024 build, and both Community settings lead to one folder:
  // the new build would then show up in both simulators. Updating the same build passes.
  if (record && build && record->build != build->sim && a && b && sims::same_path(*a, *b))
    return notice(p, "Both simulators load the same Community folder",
                  "The " + std::string(sims::short_name(sim)) +
                      " build would load in both. Give each simulator its own folder in Settings.",
                  true);
  QueueEntry entry;
  entry.slug = std::string(slug);
  entry.version = build && build->version ? catalog::Version::parse(*build->version) : catalog::Version{};
  entry.sim = sim;
  entry.sim_speed = sim_download_speed;
  downloads.push_back(std::move(entry));
  return std::nullopt;
}

// Expects the entry to be out of `downloads` already, as poll() does it; otherwise the finished
// entry would itself count as unpaused work left and hold back QueueDone.
Effects LibraryState::installed_notice(const QueueEntry& entry, TimePoint now) {
  Effects out;
  const product::Product* p = product(entry.slug);
  const catalog::Build* build = p ? p->build_for(entry.sim) : nullptr;
  std::optional<catalog::Version> old_version;
  std::optional<fs::path> old_folder;
  // What was installed before has to be copied now, because the rescan below rebuilds the map and
  // reuses its records. The old version is kept only when the build stays the same, so switching
  // builds is not treated as an update from one version to another.
  if (const Installed* before = installed(entry.sim, entry.slug)) {
    if (!build || before->build == build->sim) old_version = before->version;
    old_folder = before->folder;
  }
  if (folders_known) {
    rescan();
  } else {
    // With the folders unknown there is nothing to scan, so the record is written by hand from the
    // queue entry, without a folder and with an unchecked link.
    installed_map.insert_or_assign(InstalledKey{entry.sim, entry.slug},
                                   Installed{build ? build->sim : std::string{}, std::nullopt, {}, entry.version});
  }
  const bool modal_open = changelog == entry.slug && changelog_sim == entry.sim;
  const bool unpaused_left = std::any_of(downloads.begin(), downloads.end(), [](auto& e) { return !e.paused; });
  // Paused entries do not hold this back: a queue with nothing but paused entries left counts as
  // done.
  if (!unpaused_left) out.push_back(effect::QueueDone{});
  if (old_version && modal_open) just_updated = JustUpdated{entry.slug, *old_version, entry.sim, now};

  const Installed* now_installed = installed(entry.sim, entry.slug);
  std::optional<fs::path> where;
  if (now_installed) where = installed_parent(*now_installed);
  // The place named in the notice falls back step by step: the folder the scan found, then the
  // add-on's own folder, then the simulator's install root.
  if (!where) where = addon_folder(entry.sim, entry.slug);
  if (!where) where = install_root(entry.sim);
  std::string body = "in " + (where ? shown_text(*where) : std::string{});
  // Link advice is added only when the folder changed. An update in place, say from 1.0 to 1.1 in
  // the same folder, leaves the links as they were and needs no remark. A dead link is mentioned
  // ahead of one to the other build.
  if (now_installed && !same_optional_folder(now_installed->folder, old_folder) &&
      now_installed->link.kind == LinkKind::NotLoaded) {
    if (now_installed->link.dead_link)
      body += ". Its old Community link leads nowhere now: update it in your add-on manager.";
    else if (now_installed->link.other_build_link)
      body += ". Community still loads the other build: update the link in your add-on manager.";
    else
      body += ". Not linked in Community yet: activate it in your add-on manager.";
  }
  if (p && !modal_open)
    out.push_back(notice(p, p->name + " " + entry.version.to_string() + " installed", std::move(body), false));
  return out;
}

// Each call collects the move's result, refreshes the running-simulator check, then advances the
// head of the queue. The caller has to carry out the returned effects, and keep calling while
// is_animating() holds, since nothing here waits for a job.
Effects LibraryState::poll(TimePoint now) {
  Effects out;
  const float d = last_tick ? std::chrono::duration<float>(now - *last_tick).count() : 0.0f;
  // Simulated progress is counted in steps of at most 0.1 s, so that a
  // stalled window does not jump ahead.
  const float step = std::min(std::max(d, 0.0f), 0.1f);
  // A simulated move gains at most 0.1 × 0.08 = 0.008 per call, so it takes at least 12.5 seconds
  // however rarely the window ticks.
  const float s = step * 0.08f;
  last_tick = now;

  // The move's result.
  if (moving) {
    std::optional<mover::Result> result;
    if (moving->job) {
      result = moving->job->take_result();
    } else {
      moving->sim_progress += s;
      if (moving->sim_progress >= 1.0f) result = mover::Result{moving->target};
    }
    if (result) {
      // The job is taken out and `moving` cleared before the result is handled, so a failed move
      // also ends here and the add-on can be queued again.
      MoveJob done = std::move(*moving);
      moving.reset();
      moving_shown = false;
      const product::Product* p = product(done.slug);
      const std::string name = p ? p->name : done.slug;
      if (const auto* error = std::get_if<std::string>(&*result)) {
        out.push_back(notice(p, "Couldn't move " + name, *error, true));
      } else {
        const fs::path& final_folder = std::get<fs::path>(*result);
        const fs::path folder = parent_of(final_folder).value_or(fs::path{});
        for (Simulator sim : done.sims) {
          // An add-on that lands directly in the install root needs no folder of its own, so the
          // effect then carries no value. With root D:/Addons, a move to D:/Addons/pkg clears the
          // entry, while one to E:/Planes/pkg sets E:/Planes.
          std::optional<fs::path> entry = folder;
          if (const auto& root = install_root(sim); root && sims::same_path(*root, folder)) entry.reset();
          out.push_back(effect::SetAddonFolder{done.slug, entry, sim});
        }
        std::string body = "to " + shown_text(folder);
        if (done.hint) body += ". " + *done.hint;
        out.push_back(notice(p, name + " moved", std::move(body), false));
      }
    }
  }

  // A simulator found running while the move dialog was open.
  if (move_dialog && move_dialog->running_sim && now - move_dialog->checked_at >= std::chrono::seconds(1)) {
    // Once no simulator of the dialog is found running, this becomes empty and the check above
    // stops repeating.
    move_dialog->running_sim = first_running(move_dialog->sims);
    move_dialog->checked_at = now;
  }

  if (folders_known) {
    if (!downloads.empty() && downloads.front().job) {
      QueueEntry& head = downloads.front();
      bool finished = head.state == 1;
      std::optional<transfer::Outcome> outcome = head.job->take_outcome(finished);
      // Set before the outcome is sorted out, because an outcome with no branch below leaves the
      // entry at the head. The start block further down picks it up again from state 1 as soon as
      // it is not paused.
      if (outcome) head.state = 1;
      if (outcome) {
        const product::Product* p = product(head.slug);
        const std::string name = p ? p->name : std::string{};
        if (std::holds_alternative<transfer::Installed>(*outcome)) {
          // Moved out first, since erasing destroys the head and installed_notice() must see the
          // queue without it. The early return leaves the next entry to be started by the
          // following poll.
          QueueEntry entry = std::move(head);
          downloads.erase(downloads.begin());
          auto notes = installed_notice(entry, now);
          out.insert(out.end(), notes.begin(), notes.end());
          return out;
        }
        if (std::holds_alternative<transfer::Canceled>(*outcome)) {
          downloads.erase(downloads.begin());
        } else if (std::holds_alternative<transfer::NotOwned>(*outcome)) {
          // `head` refers into the queue, so its slug has to be read before the erase on the next
          // line.
          owned.erase(head.slug);
          downloads.erase(downloads.begin());
          out.push_back(notice(p, name + " isn't in your Quillmoor purchases",
                               "Bought it with another email? Add that address in Account.", true));
        } else if (const auto* failed = std::get_if<transfer::Failed>(&*outcome)) {
          std::string text = failed->text;
          downloads.erase(downloads.begin());
          out.push_back(notice(p, name + " couldn't be installed", std::move(text), true));
        }
      }
    }
    if (!downloads.empty() && !downloads.front().paused && downloads.front().state != 0) {
      QueueEntry& head = downloads.front();
      const product::Product* p = product(head.slug);
      const catalog::Build* build = p ? p->build_for(head.sim) : nullptr;
      std::optional<fs::path> target;
      std::optional<fs::path> old_folder;
      if (build) {
        const Installed* record = installed(head.sim, head.slug);
        // A recorded folder holding another build is passed along as the old one, unless the other
        // simulator's record uses the same folder: that simulator still needs it.
        if (record && record->build != build->sim && record->folder) {
          old_folder = record->folder;
          const Installed* other = installed(other_sim(head.sim), head.slug);
          if (other && other->folder && sims::same_path(*other->folder, *record->folder)) old_folder.reset();
        }
        // The first choice is beside the present copy: a record at D:/Addons/pkg gives D:/Addons.
        // Next come the parent of the old build's folder, the add-on's own folder and the install
        // root. `target` is set only inside this block, so having one also means `build` is not
        // null, which the request below relies on.
        if (record && record->build == build->sim && record->folder) target = parent_of(*record->folder);
        if (!target && old_folder) target = parent_of(*old_folder);
        if (!target) target = addon_folder(head.sim, head.slug);
        if (!target) target = install_root(head.sim);
      }
      if (!target) {
        const Simulator sim = head.sim;
        downloads.erase(downloads.begin());
        out.push_back(effect::Notify{"No " + std::string(sims::short_name(sim)) + " folder",
                                     "Choose where your add-ons go in Settings.", ui::Color{0, 0, 0, 0}, true});
      } else {
        transfer::Request request{head.slug, build->sim, build->packages, *target, old_folder, head.sim};
        transfer::Resume resume;
        // A job that ended earlier hands its byte counts to its successor; an entry that has not
        // started yet passes an empty resume.
        if (head.state == 1 && head.job) resume = std::make_pair(head.job->done.load(), head.job->total.load());
        head.job = transfer::start(std::move(request), resume).job;
        head.state = 0;
      }
    }
  } else if (!downloads.empty() && !downloads.front().paused) {
    downloads.front().sim_progress += step * downloads.front().sim_speed;
    if (downloads.front().sim_progress >= 1.0f) {
      QueueEntry entry = std::move(downloads.front());
      downloads.erase(downloads.begin());
      auto notes = installed_notice(entry, now);
      out.insert(out.end(), notes.begin(), notes.end());
    }
  }

  // Forgetting the tick when nothing animates makes the first poll after a pause measure zero time
  // instead of the whole idle stretch.
  if (!is_animating(now)) last_tick.reset();
  return out;
}

// Only the head of the queue counts, so a paused head stops the ticking even with unpaused entries
// behind it. Any new state that poll() has to advance over time needs a condition here, or its
// progress stalls once the other conditions end.
bool LibraryState::is_animating(TimePoint now) const {
  if (!downloads.empty() && !downloads.front().paused) return true;
  if (moving) return true;
  if (move_dialog && move_dialog->running_sim) return true;
  if (selected && now - selected_at < std::chrono::milliseconds(600)) return true;
  if (previous_selected && now - unselected_at < std::chrono::milliseconds(600)) return true;
  if (just_updated && now - just_updated->at < std::chrono::milliseconds(700)) return true;
  if (tab_changed_at && now - *tab_changed_at <= std::chrono::milliseconds(300)) return true;
  return false;
}

void LibraryState::start_move(Simulator sim, std::string_view slug, const fs::path& picked) {
  const Installed* record = installed(sim, slug);
  const fs::path from = record && record->folder ? *record->folder : folder_path(slug, sim);
  const fs::path to = strip_package_folder(products, slug, picked);
  // Picking the folder the add-on already sits in is no move, so no dialog opens.
  if (auto parent = parent_of(from); parent && sims::same_path(*parent, to)) return;

  MoveDialog dialog;
  dialog.slug = std::string(slug);
  dialog.sims = {sim};
  const Installed* other = installed(other_sim(sim), slug);
  // When both simulators use the same folder, moving it affects both, so the dialog covers both
  // and the move later updates each one's folder setting.
  if (other && other->folder && sims::same_path(*other->folder, from)) dialog.sims.push_back(other_sim(sim));
  dialog.from = from;
  dialog.to = to;

  // Entries for either simulator count, paused ones too, and this error takes the place of the
  // destination check.
  const bool downloading = std::any_of(downloads.begin(), downloads.end(), [&](auto& e) { return e.slug == slug; });
  if (downloading)
    dialog.error = "This add-on is downloading: move it once that's done.";
  else if (folders_known)
    dialog.error = mover::check_destination(from, to);

  const product::Product* p = product(slug);
  if (folders_known) {
    dialog.size = mover::folder_size(from).value_or(0);
  } else if (p) {
    const catalog::Build* b = p->build_for(sim);
    dialog.size = b && b->size ? *b->size : 0;
  }
  if (folders_known) dialog.running_sim = first_running(dialog.sims);

  // First simulator of the dialog that would not load the add-on from the new place. When there is
  // none, no activation advice is needed.
  std::optional<Simulator> d;
  for (Simulator s : dialog.sims)
    if (!loads_folder(*this, s, to)) {
      d = s;
      break;
    }
  // First simulator that loads the present folder straight from a Community folder, by path and
  // not through a link. For fs2024 the second folder counts as well.
  std::optional<Simulator> c;
  for (Simulator s : dialog.sims) {
    std::vector<fs::path> loaded;
    if (const auto& folder = community(s)) loaded.push_back(*folder);
    if (s == Simulator::fs2024 && second_folder) loaded.push_back(*second_folder);
    if (std::any_of(loaded.begin(), loaded.end(), [&](const fs::path& l) { return sims::starts_with_path(from, l); })) {
      c = s;
      break;
    }
  }
  const bool l = std::any_of(dialog.sims.begin(), dialog.sims.end(),
                             [&](Simulator s) { return link_state(s, slug).kind == LinkKind::Loaded; });
  const bool two = dialog.sims.size() > 1;
  const std::string n(sims::short_name(sim));
  // Lying directly in Community wins over being linked: such an add-on has to be activated anew
  // after the move, whereas a linked one only needs its link pointed elsewhere. With the folders
  // unknown a link cannot be checked, so the link advice is given anyway.
  if (d && c) {
    dialog.advice = two ? "Both load it from Community today: once moved, activate it with your add-on manager."
                        : n + " loads it from Community today: once moved, activate it with your add-on manager.";
    dialog.hint = "Activate it with your add-on manager.";
  } else if (d && (l || !folders_known)) {
    dialog.advice = two ? "Then point both Community links to the new folder in your add-on manager."
                        : n + " loads it through a Community link today: point that link to the new folder in your "
                              "add-on manager.";
    dialog.hint = two ? "Point both Community links to the new folder in your add-on manager."
                      : "Point its Community link to the new folder in your add-on manager.";
  }
  // Starts the one-second interval after which poll() looks again for a running simulator.
  dialog.checked_at = Clock::now();
  move_dialog = std::move(dialog);
}

}  // namespace library
