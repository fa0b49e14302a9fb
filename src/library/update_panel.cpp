// The dashboard's state card for an update, a replacement build or a queued
// install of one add-on in one simulator.
#include <string>

#include "library/queue.h"
#include "library/view.h"
#include "transfer/sims.h"
#include "widgets/buttons.h"
#include "widgets/chips.h"
#include "widgets/text.h"

namespace library {

namespace {

using ui::Length;

Simulator other_of(Simulator sim) { return sim == Simulator::fs2020 ? Simulator::fs2024 : Simulator::fs2020; }

// The other simulator gets the same download offered right after when it
// holds the same version of the same build and would install it too.
bool same_download_elsewhere(const LibraryState& state, const product::Product& p, Simulator sim,
                             const catalog::Version& installed) {
  const Simulator other = other_of(sim);
  if (state.hidden[LibraryState::index(other)]) return false;
  // Another simulator without an install root is ruled out when this one has a root. If neither
  // has one, the check passes and the versions decide.
  if (!state.install_root(other) && state.install_root(sim)) return false;
  const Installed* there = state.installed(other, p.slug);
  if (!there || there->version != installed) return false;
  const catalog::Build* a = p.build_for(sim);
  const catalog::Build* b = p.build_for(other);
  // Two missing builds count as the same download, a single missing one doesn't.
  if (!a || !b) return !a && !b;
  // Builds are compared by the simulator they were made for: if both lookups end at the fs2020
  // build, one download serves both.
  return a->sim == b->sim;
}

}  // namespace

// Builds the card from two columns: what is new on the left, what can be done on the right. The
// right side is chosen in order: a queued entry shows its controls and progress, else unknown
// ownership shows the sign-in, else the update button appears.
Element update_panel(const LibraryState& state, const product::Product& p, Simulator sim, Simulator page_sim,
                     const Palette& palette) {
  // A card for the page's own simulator sends its messages bare. For another one they are wrapped,
  // or the update would act on the page's simulator.
  const auto wrap = [&](Message m) { return sim == page_sim ? m : for_sim(sim, std::move(m)); };
  const std::string label(sims::short_name(sim));
  const auto [record, build, installed, latest, other_build] = update_facts(state, p, sim);

  // The title for a first install is the default; a record replaces it. `record` can be null in
  // this function, so its uses need a check.
  std::string title = "Installing on " + label;
  if (record) title = other_build ? "New build for " + label : "Update available";
  ui::Row header({widgets::kit_text(std::move(title), widgets::jost(), 16, palette[4]),
                  record ? widgets::update_chip(installed, latest, palette) : widgets::version_chip(latest, palette),
                  widgets::plain_text(date_size_text(p, sim), 11, palette[5])});
  header.spacing(12).align_y(ui::Vertical::Center);

  ui::Column left({header});
  left.spacing(8).width(Length::fill());
  // `record` is read without a check of its own, which relies on `other_build` being true only
  // when there is a record.
  if (other_build) left.push(widgets::plain_text(replace_question(sim, record->build), 13, palette[4]));
  // The changelog must be tested first, as latest_notes needs a build with at least one release.
  if (build && !build->changelog.empty()) left.push(latest_notes(*build, Palette::accent(palette, p.color), palette));
  left.push(widgets::text_button<Message>("Full changelog  \u2192", palette, wrap(msg::OpenChangelog{p.slug})).any());

  ui::Column right;
  right.spacing(8).width(250).align_x(ui::Horizontal::Right);
  if (const QueueEntry* entry = find_download(state.downloads, sim, p.slug)) {
    const bool locked = queue_controls_locked(*entry);
    // While the entry is locked both buttons get no message, but stay in place.
    const auto message = [&](Message m) { return locked ? std::nullopt : std::optional<Message>(wrap(std::move(m))); };
    right.push(ui::row({widgets::secondary_button<Message>(entry->paused ? "Resume" : "Pause", palette,
                                                           message(msg::TogglePause{p.slug}))
                            .any(),
                        widgets::secondary_button<Message>("Cancel", palette, message(msg::Cancel{p.slug})).any()})
                   .spacing(8));
    // Every entry but the first in the list is shown as queued. The test compares addresses, so
    // `entry` has to point into `state.downloads` itself and not to a copy.
    right.push(download_line(*entry, entry != &state.downloads.front(), p, palette).any());
  } else if (!state.owned_known) {
    right.push(widgets::plain_text("Sign in to update it from here.", 11, palette[5]));
    // Sent without `wrap`, since signing in isn't tied to a simulator.
    right.push(widgets::primary_button<Message>("Sign in", palette, msg::App{request::OpenAccount{}}).any());
  } else {
    right.push(widgets::primary_button<Message>((other_build ? "Replace on " : "Update on ") + label, palette,
                                                wrap(msg::Update{p.slug}))
                   .any());
    if (same_download_elsewhere(state, p, sim, installed))
      right.push(widgets::plain_text(std::string(sims::short_name(other_of(sim))) + " is on " + installed.to_string() +
                                         " too. It's offered right after, from the same download.",
                                     11, palette[5])
                     .align_x(ui::Horizontal::Right));
  }

  auto row = ui::row({left, right}).spacing(20).padding({16, 20});
  return widgets::stripe_card(row, Palette::accent(palette, p.color), palette);
}

}  // namespace library
