// What each library message does to the state, and the effects it asks for.
#include <algorithm>

#include "library/message.h"
#include "library/state.h"
#include "platform/processes.h"
#include "transfer/install.h"
#include "transfer/sims.h"

namespace library {

namespace {

// Merges the handler lambdas below into one callable. Each lambda becomes a base class, and the
// using line brings their call operators into one scope; without it a call would be ambiguous
// between the bases.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

Simulator other_sim(Simulator sim) { return sim == Simulator::fs2020 ? Simulator::fs2024 : Simulator::fs2020; }

}  // namespace

// Changes the state in place and returns the effects in the order they were asked for. Some work
// isn't deferred: moves are started, add-ons uninstalled and job controls set right here. `sim` is
// the simulator the message applies to, unless a ForSim wrapper names another.
Effects LibraryState::update(const Message& message, Simulator sim) {
  Effects out;
  const TimePoint now = Clock::now();
  const auto select = [&](std::optional<std::string> key) {
    // Selecting the same key again leaves both times alone, so a repeated message doesn't restart
    // a running fade.
    if (key == selected) return;
    previous_selected = std::move(selected);
    unselected_at = now;
    selected = std::move(key);
    selected_at = now;
  };
  const auto colour = [&](std::string_view slug) {
    const product::Product* p = product(slug);
    return p ? p->color : ui::Color{0, 0, 0, 0};
  };
  const auto sticky = [&](std::string_view slug, std::string title, std::string body) {
    out.push_back(effect::Notify{std::move(title), std::move(body), colour(slug), true});
  };

  // A `return` inside a handler leaves that lambda alone; effects already pushed to `out` are
  // still returned. A message type without a handler doesn't compile.
  std::visit(
      Overloaded{
          [&](const msg::Select& m) { select(m.key); },
          [&](const msg::Deselect& m) {
            // A late Deselect is ignored: if B is selected before A's Deselect arrives, B keeps
            // the selection.
            if (selected == m.key) select(std::nullopt);
          },
          [&](const msg::ToggleMenu& m) {
            if (menu == m.slug)
              menu.reset();
            else
              menu = m.slug;
          },
          [&](const msg::OpenChangelog& m) {
            menu.reset();
            // A panel of a product the catalog lacks would be an empty dimmed window.
            if (!product(m.slug)) return;
            changelog = m.slug;
            changelog_sim = sim;
          },
          [&](const msg::Back&) {
            // Each Back closes one layer: the move dialog, then the move progress, then the
            // uninstall question, and last the remaining panels together. Hiding the progress
            // leaves `moving` and its job untouched.
            if (move_dialog) {
              move_dialog.reset();
            } else if (moving && moving_shown) {
              moving_shown = false;
            } else if (confirm) {
              confirm.reset();
            } else {
              changelog.reset();
              manage.reset();
              viewer.reset();
              menu.reset();
            }
          },
          [&](const msg::Update& m) {
            if (auto refusal = enqueue(sim, m.slug)) out.push_back(std::move(*refusal));
          },
          [&](const msg::Install& m) {
            if (auto refusal = enqueue(sim, m.slug)) out.push_back(std::move(*refusal));
          },
          [&](const msg::UpdateAll&) {
            // The slugs are collected once, before the first enqueue, and a refusal for one add-on
            // doesn't stop the others.
            for (const std::string& slug : collect_slugs(installed_list(sim), *this, sim))
              if (auto refusal = enqueue(sim, slug)) out.push_back(std::move(*refusal));
          },
          [&](const msg::ChooseInstallFolder& m) {
            // The picker starts in the folder set for this add-on, else in the simulator's install
            // root. With neither, `start` is passed on empty.
            std::optional<fs::path> start = addon_folder(sim, m.slug);
            if (!start) start = install_root(sim);
            out.push_back(effect::PickFolder{m.slug, start, sim, false});
          },
          [&](const msg::UseDefaultFolder& m) {
            out.push_back(effect::SetAddonFolder{m.slug, std::nullopt, sim});
          },
          [&](const msg::ChooseMoveTarget& m) {
            std::optional<fs::path> start;
            if (const Installed* record = installed(sim, m.slug)) start = installed_parent(*record);
            if (!start) start = addon_folder(sim, m.slug);
            if (!start) start = install_root(sim);
            out.push_back(effect::PickFolder{m.slug, start, sim, true});
          },
          [&](const msg::ConfirmMove&) {
            if (!move_dialog || move_dialog->error || move_dialog->running_sim) return;
            if (folders_known) {
              move_dialog->running_sim.reset();
              // The processes are checked at the moment of confirming, since a simulator can be
              // started while the dialog is open. The first one found is stored and the dialog
              // stays open instead of the move starting.
              for (Simulator s : move_dialog->sims)
                if (platform::process_running(sims::process_name(s))) {
                  move_dialog->running_sim = s;
                  break;
                }
              move_dialog->checked_at = now;
              if (move_dialog->running_sim) return;
            }
            // The dialog is taken into a local before the reset because its fields are still
            // needed. The mover gets its paths first; the fields moved out afterwards are others.
            MoveDialog dialog = std::move(*move_dialog);
            move_dialog.reset();
            std::shared_ptr<mover::Job> job;
            if (folders_known) job = start_mover(dialog.from, dialog.to);
            // The job is null when `folders_known` is false. The target is the chosen parent plus
            // the old folder's name: moving D:/Packs/tower to E:/Addons gives E:/Addons/tower.
            moving = MoveJob{dialog.slug,
                             std::move(dialog.sims),
                             dialog.to / dialog.from.filename(),
                             dialog.size,
                             std::move(job),
                             std::move(dialog.hint),
                             0};
            moving_shown = true;
          },
          [&](const msg::TogglePause& m) {
            auto it = std::find_if(downloads.begin(), downloads.end(),
                                   [&](const QueueEntry& e) { return e.sim == sim && e.slug == m.slug; });
            if (it == downloads.end()) return;
            // With no job to signal, or in state 2, flipping the flag is all there is to do.
            if (it->state == 2 || !it->job) {
              it->paused = !it->paused;
              return;
            }
            if (busy_phase(*it)) return;
            const bool was_paused = it->paused;
            it->paused = !it->paused;
            // The control gets the opposite of the old flag: a running entry is sent kPause, a
            // paused one kNoRequest. In other states the flag alone changes.
            if (it->state == 0) it->job->control.store(was_paused ? transfer::kNoRequest : transfer::kPause);
          },
          [&](const msg::Cancel& m) {
            // This stores a request in the job's control and doesn't wait for it. Entries in a
            // busy phase are left to go on.
            for (QueueEntry& e : downloads)
              if (e.sim == sim && e.slug == m.slug && e.job && !busy_phase(e)) e.job->control.store(transfer::kCancel);
            drop_finished_jobs(downloads, m.slug, sim);
          },
          [&](const msg::ShowInFolder& m) {
            menu.reset();
            out.push_back(effect::Open{sims::display_text(folder_path(m.slug, sim)), true});
          },
          [&](const msg::AskUninstall& m) {
            menu.reset();
            confirm = m.slug;
            confirm_sim = sim;
          },
          [&](const msg::ConfirmUninstall&) {
            if (!confirm) return;
            const std::string slug = std::move(*confirm);
            // The simulator stored when the question was asked counts, not `sim`, which may differ
            // by the time of the answer.
            const Simulator u = confirm_sim;
            confirm.reset();
            if (moving && moving->slug == slug) {
              sticky(slug, "Still moving", "Uninstall once the add-on has moved.");
              return;
            }
            // A busy installation ends the uninstall here, before any folder is touched. Other
            // jobs of this add-on in the same simulator are told to cancel first.
            for (QueueEntry& e : downloads) {
              if (e.sim != u || e.slug != slug || !e.job) continue;
              if (busy_phase(e)) {
                sticky(slug, "Still installing", "Uninstall once the installation has finished.");
                return;
              }
              e.job->control.store(transfer::kCancel);
            }
            if (const Installed* record = installed(u, slug); folders_known && record && record->folder) {
              // On an error the handler stops before the record is erased, so the add-on still
              // counts as installed.
              if (auto error = transfer::uninstall(*record->folder, u)) {
                sticky(slug, "Couldn't uninstall", std::move(*error));
                return;
              }
            }
            installed_map.erase(InstalledKey{u, slug});
            if (folders_known) rescan();
            // The manage panel stays open while the other simulator still has the add-on, as there
            // is something left to manage.
            if (manage == slug && !installed(other_sim(u), slug)) manage.reset();
            drop_jobs(downloads, slug, u);
            if (const product::Product* p = product(slug))
              out.push_back(effect::Notify{p->name + " uninstalled from " + std::string(sims::short_name(u)),
                                           "You can reinstall it at any time from your library.", p->color, false});
          },
          [&](const msg::Refresh&) {},
          [&](const msg::App& m) {
            menu.reset();
            // Opening a product or its installs starts with a fresh page: no tab chosen, long
            // texts folded. Other requests keep these as they are.
            if (std::holds_alternative<request::OpenProduct>(m.request) ||
                std::holds_alternative<request::ManageInstalls>(m.request)) {
              showcase_tab.reset();
              tab_changed_at.reset();
              description_expanded = false;
              features_expanded = false;
            }
            out.push_back(effect::App{m.request});
          },
          [&](const msg::ForSim& m) {
            // Runs the wrapped message as if it had been sent for `m.sim` and takes over its
            // effects; `out` is still empty here, so nothing is lost. A null inner message does
            // nothing.
            if (m.inner) out = update(*m.inner, m.sim);
          },
          [&](const msg::OpenManage& m) {
            if (!product(m.slug)) return;
            manage = m.slug;
            manage_sim = sim;
          },
          [&](const msg::OpenLink& m) { out.push_back(effect::Open{m.address}); },
          [&](const msg::ClaimFree& m) {
            const product::Product* p = product(m.slug);
            if (!p) return;
            auto link = claim_link(*p);
            // Without a link nothing is opened, and `awaiting_purchase` isn't set for a purchase
            // that can't begin.
            if (!link) return;
            out.push_back(effect::Open{*link});
            awaiting_purchase = m.slug;
            out.push_back(effect::AwaitPurchase{m.slug});
          },
          [&](const msg::Noop&) {},
          [&](const msg::SetSimulatedSpeed& m) {
            // Zero and negative speeds are ignored and the previous value stays.
            if (m.per_second > 0) sim_download_speed = m.per_second;
          },
          [&](const msg::ForgetOwned& m) {
            // Forgets the add-on's records for both simulators as well, but leaves the folders on
            // disk alone. DropOwned removes just the ownership.
            owned.erase(m.slug);
            installed_map.erase(InstalledKey{Simulator::fs2020, m.slug});
            installed_map.erase(InstalledKey{Simulator::fs2024, m.slug});
          },
          [&](const msg::DropOwned& m) { owned.erase(m.slug); },
          [&](const msg::ToggleDescription&) { description_expanded = !description_expanded; },
          [&](const msg::ToggleFeatures&) { features_expanded = !features_expanded; },
          [&](const msg::SelectShowcaseTab& m) {
            showcase_tab = m.tab;
            tab_changed_at = now;
            tab_from = {m.from, m.to};
          },
          [&](const msg::OpenViewer& m) {
            if (!product(m.slug)) return;
            viewer = m.slug;
            viewer_index = m.index;
          },
          [&](const msg::ViewerStep& m) {
            if (!viewer) return;
            const product::Product* p = product(*viewer);
            const std::int32_t n = p && !p->gallery.empty() ? static_cast<std::int32_t>(p->gallery.size()) : 1;
            // Signed arithmetic lets a step go below zero, and the double remainder wraps it. With
            // 5 pictures, stepping -1 from 0 gives -1 % 5 = -1, then 4; stepping +1 from 4 gives
            // 0. An unknown product or empty gallery counts as one picture, so the index becomes
            // 0.
            const std::int32_t at = static_cast<std::int32_t>(viewer_index) + m.step;
            viewer_index = static_cast<std::uint64_t>(((at % n) + n) % n);
          },
          [&](const msg::SetCatalogFilter& m) { catalog_filter = m.filter; },
          [&](const msg::SortBy& m) { sort = m.sort; },
      },
      static_cast<const MessageVariant&>(message));
  return out;
}

}  // namespace library
