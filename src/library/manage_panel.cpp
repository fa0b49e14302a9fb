// The manage-installs panel: one card per simulator the add-on can live in,
// with its version, the one action that fits, where a new install goes, the
// loading advice and the folder actions.
#include <string>

#include "library/queue.h"
#include "library/view.h"
#include "transfer/scan.h"
#include "transfer/sims.h"
#include "widgets/buttons.h"
#include "widgets/chips.h"
#include "widgets/icons.h"
#include "widgets/modal.h"
#include "widgets/screen_buttons.h"
#include "widgets/scroll_styles.h"
#include "widgets/text.h"

namespace library {

namespace {

using ui::Length;

constexpr std::string_view kFolderIcon =
    R"(<path d="M3 7a2 2 0 0 1 2-2h4l2 2h8a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z"/>)";

// With two simulators, "the other" is always defined; `listed_sims` relies on this to visit both.
Simulator other_of(Simulator sim) { return sim == Simulator::fs2020 ? Simulator::fs2024 : Simulator::fs2020; }
std::string label(Simulator sim) { return std::string(sims::short_name(sim)); }

Element divider(const Palette& palette) { return ui::horizontal_rule(1).style(style::rule(palette[6])); }

// Without a message the button is still drawn but has no press action; the Move button uses this
// while moving is not possible.
ui::AnyElement folder_action(ui::AnyElement content, ui::ButtonStyleFn style, std::optional<Message> message) {
  auto b = ui::button(std::move(content)).padding({6, 12}).style(std::move(style));
  b.on_press_maybe(std::move(message));
  return b;
}

// FS2024 loads its plain Community folder too: an FS2020 build linked there
// and another build in FS2024 would load the add-on twice.
std::optional<std::string> double_load(const LibraryState& state, const product::Product& p) {
  // Each early return rules out a case without a double load: no second folder, not installed for
  // both simulators, no known folder for the FS2020 install, or the same build in both.
  if (!state.second_folder) return std::nullopt;
  const Installed* old = state.installed(Simulator::fs2020, p.slug);
  const Installed* now = state.installed(Simulator::fs2024, p.slug);
  if (!old || !now || !old->folder || old->build == now->build) return std::nullopt;
  const catalog::Build* b = p.build_for(Simulator::fs2020);
  // The warning names the FS2020 build, so it is given only if the FS2020 install really holds
  // that build and not another one.
  if (!b || b->sim != old->build) return std::nullopt;
  // Being installed is not enough: the old folder must also be reachable from the second folder,
  // directly or through its links.
  if (!sims::is_loaded_path(*state.second_folder, sims::collect_links(*state.second_folder), *old->folder))
    return std::nullopt;
  return "MSFS 2024 also loads the MSFS 2020 build (" + sims::display_text(old->folder->filename()) +
         ") from Community: this add-on may be loaded twice.";
}

// Gives advice only for the `NotLoaded` state. A dead link is reported before a link to the other
// build, and the general advice comes last, so one text is shown even if several apply.
std::optional<std::string> link_advice(const LibraryState& state, const Installed& record, Simulator sim,
                                       std::string_view slug) {
  const CommunityLink link = state.link_state(sim, slug);
  if (link.kind != LinkKind::NotLoaded) return std::nullopt;
  const std::string name = record.folder ? sims::display_text(record.folder->filename()) : std::string{};
  if (link.dead_link)
    return "Not linked in Community: the old link " + *link.dead_link + " leads nowhere. Point it to " + name +
           " in your add-on manager.";
  if (link.other_build_link)
    return "Community still loads the other build (" + *link.other_build_link + "). Link " + name +
           " instead in your add-on manager.";
  return "Not linked in Community: activate " + name + " in your add-on manager.";
}

// A queued download takes priority over the rest: while `entry` is set, the header offers Pause or
// Resume in place of Install and Update, and moving is disabled.
Element sim_card(const LibraryState& state, const product::Product& p, Simulator s, const Palette& palette) {
  // The panel shows cards for both simulators at once, so the card's own messages are wrapped to
  // act on `s` rather than on the selected simulator.
  const auto wrap = [&](Message m) { return for_sim(s, std::move(m)); };
  const Installed* record = state.installed(s, p.slug);
  const catalog::Build* build = p.build_for(s);
  // Without a build for this simulator, or a version on it, the target is a default `Version`.
  const catalog::Version target =
      build && build->version ? catalog::Version::parse(*build->version) : catalog::Version{};
  const bool owned = state.owns(p.slug);
  // True only once ownership is known. Until then both `owned` and `not_owned` can be false: the
  // card still shows that an update exists but offers no Install or Update button.
  const bool not_owned = state.owned_known && !owned;
  // The installed files were made for a different simulator than the build now offered here, which
  // counts as an update even at the same version.
  const bool other_build = record && build && record->build != build->sim;
  // Looks at all the product's builds, not just the one for this simulator.
  const bool versioned = std::any_of(p.builds.begin(), p.builds.end(), [](auto& b) { return b.version.has_value(); });
  const QueueEntry* entry = find_download(state.downloads, s, p.slug);

  ui::Row header({widgets::kit_text(label(s), widgets::jost(), 15, palette[4])});
  header.spacing(10).align_y(ui::Vertical::Center);
  // With 1.2.0 installed and 1.3.0 as the target, the chip shows both versions; someone known not
  // to own the product sees just 1.2.0, as the update is not open to them.
  if (!record)
    header.push(widgets::plain_text("Not installed", 12, palette[5]));
  else if (!not_owned && (record->version < target || other_build))
    header.push(widgets::update_chip(record->version, target, palette));
  else
    header.push(widgets::version_chip(record->version, palette));
  if (other_build && !not_owned)
    header.push(widgets::plain_text(widgets::upper(record->build) + " build", 12, palette[5]));
  // Takes up the free width, so the button that follows sits at the right edge.
  header.push(ui::space().width(Length::fill()));
  // At most one button is added. Install needs no record and Update needs one, so those two cannot
  // meet; a download in the queue comes before either.
  if (entry)
    header.push(widgets::secondary_button<Message>(entry->paused ? "Resume" : "Pause", palette,
                                                   std::optional<Message>(wrap(msg::TogglePause{p.slug})))
                    .any());
  else if (!record && owned)
    header.push(widgets::primary_button<Message>("Install", palette, wrap(msg::Install{p.slug})).any());
  else if (record && owned && state.update_available(s, p))
    header.push(
        widgets::primary_button<Message>(other_build ? "Replace" : "Update", palette, wrap(msg::Update{p.slug})).any());

  ui::Column body;
  body.spacing(8);
  // The second argument is true for an entry that is not at the front of the queue. A found entry
  // means the queue is not empty, so `front()` has something to return.
  if (entry) body.push(download_line(*entry, entry != &state.downloads.front(), p, palette).any());
  if (!record && owned && versioned) body.push(install_target(state, p.slug, s, !entry, palette).any());
  // Explains the Replace button in the header, which appears in the same situation when an update
  // can be installed.
  if (other_build && !not_owned)
    body.push(widgets::plain_text(replace_question(s, widgets::upper(record->build)), 12.5f, palette[4]));
  if (record) {
    ui::Row path({widgets::kit_text(widgets::breakable_path(state.folder_text(p.slug, s)), ui::Font{"Consolas"}, 11.5f,
                                    palette[5])});
    path.spacing(8).align_y(ui::Vertical::Center);
    if (state.has_own_folder(s, p.slug)) path.push(product::this_addon_only(palette).any());
    body.push(path);
    // Only the FS2024 card carries this warning, since FS2024 is the simulator that would load
    // both builds.
    if (s == Simulator::fs2024)
      if (auto warning = double_load(state, p)) body.push(widgets::plain_text(*warning, 12.5f, palette[4]));
    if (auto advice = link_advice(state, *record, s, p.slug))
      body.push(widgets::plain_text(*advice, 12.5f, palette[4]));

    // Blocked by a download for this simulator, but also by a running move of the same add-on for
    // either simulator, because only the slug is compared.
    const bool movable = !entry && !(state.moving && state.moving->slug == p.slug);
    ui::Font caps = widgets::jost();
    auto show =
        ui::row({widgets::icon(kFolderIcon, 14, palette[4]), widgets::kit_text("SHOW IN FOLDER", caps, 12, palette[4])})
            .spacing(7)
            .align_y(ui::Vertical::Center);
    const auto outlined = style::manage_action(palette[2], palette[6], palette[7]);
    // The Move button keeps its place when it is not available: it turns to the weaker text colour
    // and loses its message, so the row does not shift.
    body.push(
        ui::row({folder_action(show, outlined, wrap(msg::ShowInFolder{p.slug})),
                 folder_action(widgets::kit_text("UNINSTALL", caps, 12, palette[13]),
                               style::manage_option(palette[13], palette[2]), wrap(msg::AskUninstall{p.slug})),
                 folder_action(widgets::kit_text("MOVE\u2026", caps, 12, movable ? palette[4] : palette[5]), outlined,
                               movable ? std::optional<Message>(wrap(msg::ChooseMoveTarget{p.slug})) : std::nullopt)})
            .spacing(8));
  }
  return ui::column({header, body}).spacing(8);
}

}  // namespace

// The selected simulator comes first, then the other one. The result can be empty, in which case
// the panel has no simulator cards.
std::vector<Simulator> listed_sims(const LibraryState& state, const product::Product& p, Simulator sim) {
  std::vector<Simulator> out;
  // When neither simulator has an install root, the root test below is dropped; otherwise it would
  // remove both cards.
  const bool no_roots = !state.install_root(Simulator::fs2020) && !state.install_root(Simulator::fs2024);
  for (Simulator s : {sim, other_of(sim)}) {
    if (state.hidden[LibraryState::index(s)]) continue;
    // With a root for FS2024 only, the FS2020 card is left out.
    if (!state.install_root(s) && !no_roots) continue;
    // A simulator the product is not listed for still gets its card while an install exists there,
    // so that install can be shown and uninstalled.
    if (p.level(s) == product::SimLevel::Unlisted && !state.installed(s, p.slug)) continue;
    out.push_back(s);
  }
  return out;
}

// Stacks a title row, a card per listed simulator, the ownership hints when needed and a closing
// note, with a divider ahead of each part after the title. Both closing buttons send `msg::Back`
// unwrapped, as closing concerns no particular simulator.
Element manage_panel(const LibraryState& state, const product::Product& p, Simulator sim, const Palette& palette,
                     float progress, const widgets::SharedSnapshot& glass) {
  ui::Column content(
      {ui::container(
           ui::row({widgets::kit_text(widgets::upper(p.name) + " \u00B7 INSTALLS", widgets::jost(), 17, palette[4]),
                    ui::space().width(Length::fill()), widgets::close_button<Message>(15, palette, msg::Back{}).any()})
               .align_y(ui::Vertical::Center))
           .padding({14, 20})});
  for (Simulator s : listed_sims(state, p, sim)) {
    content.push(divider(palette));
    content.push(ui::container(sim_card(state, p, s, palette).any()).width(Length::fill()).padding({14, 20}));
  }
  const bool versioned = std::any_of(p.builds.begin(), p.builds.end(), [](auto& b) { return b.version.has_value(); });
  // `owns` is tested alone here, without `owned_known`, so the hints also appear while ownership
  // is still unknown. A product with no versioned build gets none.
  if (!state.owns(p.slug) && versioned) {
    content.push(divider(palette));
    content.push(ui::container(ownership_hints(state, p, palette).any()).padding({12, 20}));
  }
  content.push(divider(palette));
  content.push(
      ui::container(
          ui::row({widgets::plain_text("Updates go where the add-on is. New installs go to your default folder, set in "
                                       "Settings.",
                                       12, palette[5])
                       .width(Length::fill()),
                   widgets::secondary_button<Message>("Close", palette, std::optional<Message>(msg::Back{})).any()})
              .spacing(14)
              .align_y(ui::Vertical::Center))
          .padding({12, 20}));
  return widgets::modal(content, palette, 560, 0, 0.5f, glass, progress);
}

}  // namespace library
