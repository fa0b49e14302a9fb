// The library's modal overlays: uninstall confirmation, changelog, move
// dialog and move progress, picture viewer and manage-installs panel, over
// one backdrop that closes the topmost layer when pressed.
#include <algorithm>
#include <cmath>

#include "catalog/helpers.h"
#include "dates/dates.h"
#include "library/view.h"
#include "mover/mover.h"
#include "transfer/sims.h"
#include "widgets/buttons.h"
#include "widgets/chips.h"
#include "widgets/container_styles.h"
#include "widgets/decorations.h"
#include "widgets/icons.h"
#include "widgets/modal.h"
#include "widgets/picture_viewer.h"
#include "widgets/screen_buttons.h"
#include "widgets/scroll_styles.h"
#include "widgets/state_styles.h"
#include "widgets/text.h"
#include "widgets/washes.h"

namespace library {

namespace {

using ui::Length;

ui::Font consolas() { return ui::Font{"Consolas", ui::Weight::Regular, ui::FontStyle::Normal}; }

// Anything other than fs2020 maps to fs2020, so between FS2020 and FS2024 this is a plain swap.
Simulator other_sim(Simulator sim) { return sim == Simulator::fs2020 ? Simulator::fs2024 : Simulator::fs2020; }
std::string label(Simulator sim) { return std::string(sims::short_name(sim)); }

// Takes the same Hatch widget as the bar in move_progress_view, with a constant 1 and 0 where the
// bar passes values that grow with the copy.
Element stripe(const product::Product& p, const Palette& palette) {
  return ui::canvas_widget(widgets::Hatch(Palette::accent(palette, p.color), palette[1], 1, 0))
      .width(Length::fill())
      .height(6);
}

Element rule(ui::Color c) { return ui::horizontal_rule(1).style(style::rule(c)); }

// Shared by the uninstall confirmation and the From and To rows, so a change of style here shows
// in the move dialog and the move progress too.
Element folder_box(const std::string& text, ui::Color colour, const Palette& palette) {
  return ui::container(widgets::kit_text(widgets::breakable_path(text), consolas(), 12, colour))
      .width(Length::fill())
      .padding({8, 10})
      .style(style::icon_tile(palette[2], palette[6]));
}

// The label has a fixed width of 36, so the boxes of a From row and a To row start at the same x
// whatever the label says.
Element path_row(std::string_view name, const std::string& value, ui::Color colour, const Palette& palette) {
  return ui::row({widgets::plain_text(std::string(name), 12, palette[5]).width(36),
                  folder_box(value, colour, palette).any()})
      .spacing(10)
      .align_y(ui::Vertical::Center);
}

// Without a from path the first row is left out, not drawn empty: move_progress_view passes
// nullopt and shows just the target.
Element from_to_rows(const std::optional<std::string>& from, const std::string& to, const Palette& palette) {
  ui::Column col;
  col.spacing(6);
  if (from) col.push(path_row("From", *from, palette[5], palette).any());
  col.push(path_row("To", to, palette[4], palette).any());
  return col;
}

// Works on a copy, so the caller's palette keeps its alphas. With progress 0.5 a colour of alpha
// 0.8 comes out at 0.4. Indices 0 and 3 aren't in the list and pass through unchanged.
Palette faded(const Palette& palette, float progress) {
  Palette p = palette;
  for (std::size_t i : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) p.colors[i] = p.colors[i].scale_alpha(progress);
  return p;
}

// The dialogs pass height 0, opacity 1 and no glass, while changelog_view gives a real height, a
// lower opacity and a snapshot. The palette that arrives here is already faded by overlays_view;
// progress is handed on separately.
Element modal(Element content, const Palette& palette, float width, float height, float opacity, float progress,
              const widgets::SharedSnapshot& glass = nullptr) {
  return widgets::modal(content.any(), palette, width, height, opacity, glass, progress);
}

// ---- Uninstall confirmation ----

Element uninstall_confirm(const LibraryState& state, const product::Product& p, Simulator sim, const Palette& palette,
                          float progress) {
  const std::string folder = state.folder_text(p.slug, sim);
  const fs::path on_disk = state.folder_path(p.slug, sim);
  const Installed* mine = state.installed(sim, p.slug);
  const Installed* other = state.installed(other_sim(sim), p.slug);
  // Both entries and both folder values are tested before they are dereferenced. True when one
  // folder on disk serves both simulators: deleting it then removes the add-on from both, and the
  // text below has to say so.
  const bool shared = mine && mine->folder && other && other->folder && sims::same_path(*mine->folder, *other->folder);
  // Gathers the folders known for the chosen simulator. The second folder counts for FS2024 alone
  // and either may be unset, so the list holds zero, one or two paths.
  std::vector<fs::path> loaded;
  if (const auto& c = state.community(sim)) loaded.push_back(*c);
  if (sim == Simulator::fs2024 && state.second_folder) loaded.push_back(*state.second_folder);
  // none_of is true for an empty list, so with no known folder the add-on counts as outside and
  // the reminder is shown.
  const bool outside = std::none_of(loaded.begin(), loaded.end(),
                                    [&](const fs::path& f) { return sims::is_loaded_path(f, {}, on_disk); });
  ui::Column content(
      {widgets::kit_text("Uninstall " + p.name + " from " + label(sim) + "?", widgets::jost(), 20, palette[4])});
  content.spacing(10);
  if (shared)
    content.push(widgets::plain_text("This folder is also the one " + label(other_sim(sim)) +
                                         " uses: the add-on will be gone from both simulators. You can reinstall it "
                                         "at any time from your library.",
                                     13, palette[4]));
  else
    content.push(widgets::plain_text(
        "The add-on folder will be deleted. You can reinstall it at any time from your library.", 13, palette[5]));
  content.push(folder_box(folder, palette[4], palette).any());
  if (outside)
    content.push(widgets::plain_text(
        "This folder isn't your Community folder: remember to remove it from your add-on manager.", 13, palette[5]));
  // The space takes the free width and pushes both buttons to the right edge.
  auto buttons = ui::row({ui::space().width(Length::fill()),
                          widgets::secondary_button<Message>("Cancel", palette, Message(msg::Back{})).any(),
                          widgets::danger_button<Message>("Uninstall", msg::ConfirmUninstall{}).any()})
                     .spacing(10);
  auto card = ui::column({stripe(p, palette).any(), ui::container(content).padding({18, 22, 6, 22}),
                          ui::container(buttons).padding({16, 22})});
  return modal(card, palette, 440, 0, 1, progress);
}

// ---- Changelog ----

Element you_have_line(const product::Product& p, Simulator sim, const Palette& palette, catalog::Version v, float w) {
  // w is the marker's strength from 0 to 1. The rules fade with it, up to half the colour's alpha,
  // while the text has no in-between and appears at 0.5. In a slide the two markers get t and 1 -
  // t, so at t = 0.3 the old one still carries the text and at 0.7 the new one does. The row
  // height is fixed at 40, so text coming or going doesn't shift the list.
  const ui::Color gold = palette[8].scale_alpha(0.5f * w);
  ui::Row row({rule(gold).any()});
  row.spacing(10).align_y(ui::Vertical::Center);
  if (w >= 0.5f) {
    // The suffix needs a version strictly above the one published for this simulator; an equal one
    // gets none.
    const bool dev = v > p.version_for(sim);
    row.push(widgets::plain_text("You have " + v.to_string() + (dev ? " \u00B7 dev build" : ""), 11, palette[8]));
  }
  row.push(rule(gold).any());
  return ui::container(row).width(Length::fill()).height(40).center_y();
}

// Builds the card from a banner, a scrolling release list, a rule and a footer. It first settles
// how the installed entry relates to the shown build, because the status text, badge, markers and
// footer draw on mine and other_build.
Element changelog_view(const LibraryState& state, const product::Product& p, Simulator sim, const Palette& palette,
                       float height, float progress, const widgets::SharedSnapshot& glass) {
  const catalog::Build* build = p.build_for(sim);
  const catalog::Version published = p.version_for(sim);
  const Installed* entry = state.installed(sim, p.slug);
  std::optional<catalog::Version> mine;
  std::optional<std::string> other_build;
  // At most one of mine and other_build gets set. An entry of a different build isn't compared by
  // version: mine stays empty, the list gets no marker and the status names the other build. When
  // there is no build to compare with, the entry counts as mine.
  if (entry && (!build || entry->build == build->sim)) mine = entry->version;
  if (entry && build && entry->build != build->sim) other_build = entry->build;
  // With 1.0 installed and 1.2, 1.1 and 1.0 listed this gives 2. Without mine the comparison uses
  // a default Version, but the count then has no effect, since its readers test mine as well.
  std::size_t newer = 0;
  if (build)
    for (const catalog::Release& r : build->changelog)
      if (catalog::Version::parse(r.version) > mine.value_or(catalog::Version{})) ++newer;
  // Stays false until ownership is known, so an owned set that hasn't been filled doesn't change
  // the status.
  const bool not_owned = state.owned_known && !state.owned.contains(p.slug);

  // The order of the cases decides. An installed add-on that isn't owned gets the plain
  // "Installed" before versions are compared, so it isn't told about newer ones. That word is also
  // compared as a string below to choose the badge, so rewording it here must be matched there.
  std::string status;
  if (mine && not_owned)
    status = "Installed";
  else if (mine && published < *mine)
    status = "Dev build, newer than the published version";
  else if (mine && newer >= 1)
    status = std::to_string(newer) + " version" + (newer == 1 ? "" : "s") + " you haven't installed yet";
  else if (mine)
    status = "Up to date";
  else if (other_build)
    status = "You have the " + widgets::upper(*other_build) + " build";
  else
    status = "Not installed";
  // Set when the badge should show a step between versions: 1.0 installed, 1.2 published and
  // listed gives a step from 1.0 to 1.2. For an up-to-date, dev or missing install it stays empty
  // and the badge gets the published version alone.
  std::optional<catalog::Version> from;
  if (mine && status != "Installed" && newer >= 1 && *mine < published) from = mine;
  // The status is "Installed" only when mine holds a value, which is what allows *mine here.
  auto badge = status == "Installed" ? widgets::update_badge(std::nullopt, *mine, progress)
                                     : widgets::update_badge(from, published, progress);
  // This white isn't a palette colour, so faded hasn't touched it and progress has to go into its
  // alpha here.
  const ui::Color white = ui::Color::rgba(1, 1, 1, progress);
  auto close = ui::button(widgets::icon(widgets::kCrossIcon, 16, white))
                   .on_press(Message(msg::Back{}))
                   .padding({5, 10})
                   .style(style::modal_close_button(progress));
  const catalog::TitleText title = p.title_text(p.name);
  auto head =
      ui::container(ui::column({ui::row({widgets::kit_text("CHANGELOG", widgets::jost(), 11, white.scale_alpha(0.8f)),
                                         ui::space().width(Length::fill()), close})
                                    .align_y(ui::Vertical::Center),
                                ui::text(title.text).font(title.font).size(28).line_height(1.3f).color(white),
                                ui::row({badge, widgets::plain_text(status, 11, white.scale_alpha(0.85f))})
                                    .spacing(8)
                                    .align_y(ui::Vertical::Center)})
                        .spacing(4))
          .width(Length::fill())
          .padding({16, 22});
  // The head goes into the stack twice: here as the bottom layer and again at the end, above the
  // cover and the wash that would otherwise hide it. It is the layer with a height of its own,
  // while the cover and the wash ask to fill.
  ui::Stack banner({head});
  if (p.cover)
    banner.push(ui::image(*p.cover)
                    .width(Length::fill())
                    .height(Length::fill())
                    .content_fit(ui::ContentFit::Cover)
                    .border_radius(ui::Radius(14, 14, 0, 0))
                    .opacity(progress));
  const ui::Color c = p.color;
  ui::Gradient wash(2.356194f);
  // The wash starts from the product colour at 45 % of its brightness and ends in its
  // readable_on_white form. Progress multiplies both alphas, so halfway through the fade they are
  // 0.48 and, for an opaque colour, 0.41.
  wash.add_stop(0, ui::Color::rgba(0.45f * c.r, 0.45f * c.g, 0.45f * c.b, 0.96f * progress));
  const ui::Color readable = readable_on_white(c);
  wash.add_stop(1, readable.with_alpha(0.82f * progress * readable.a));
  banner.push(
      ui::container(ui::space()).width(Length::fill()).height(Length::fill()).style(style::given_background_top(wash)));
  banner.push(head);

  ui::Column releases;
  const ui::Color accent = Palette::accent(palette, p.color);
  // Just updated: the old marker fades out where it stood while the new one
  // fades in, and the releases between them turn installed with it.
  const float t = changelog_slide(state, p.slug, sim, Clock::now());
  // A t below 1 means changelog_slide found a just_updated record for this product and simulator,
  // so it can be dereferenced here. Once the slide is over t is 1 and there is no old marker.
  std::optional<catalog::Version> old_mark;
  if (t < 1 && mine) old_mark = state.just_updated->from;
  // A marker that doesn't exist starts out as done, which keeps the lambda from dereferencing an
  // empty mine or old_mark.
  bool new_done = !mine.has_value();
  bool old_done = !old_mark.has_value();
  // Puts a marker above the first release that isn't newer than it, which relies on the changelog
  // running from newest to oldest. With 1.3, 1.2 and 1.1 listed and 1.2 installed, the marker
  // lands between 1.3 and 1.2. A null version stands for the end of the list and places whatever
  // is left. The done flags keep a marker from being repeated.
  const auto markers_before = [&](const catalog::Version* v) {
    if (!new_done && (!v || *v <= *mine)) {
      releases.push(you_have_line(p, sim, palette, *mine, t).any());
      new_done = true;
    }
    if (!old_done && (!v || *v <= *old_mark)) {
      releases.push(you_have_line(p, sim, palette, *old_mark, 1 - t).any());
      old_done = true;
    }
  };
  if (build) {
    for (std::size_t i = 0; i < build->changelog.size(); ++i) {
      const catalog::Release& r = build->changelog[i];
      const catalog::Version v = catalog::Version::parse(r.version);
      markers_before(&v);
      if (i > 0) releases.push(rule(palette[6]).any());
      const float weight = release_weight(mine, old_mark, v, t);
      Palette rp = palette;
      // Moves the text colour from palette[4] towards palette[5] by weight: reds of 0.9 and 0.5
      // give 0.7 at weight 0.5. The alpha stays that of palette[4], which already carries
      // progress. The change is made in this release's copy, so the next one starts from the
      // unblended palette.
      rp.colors[4] = ui::Color::rgba(palette[4].r + weight * (palette[5].r - palette[4].r),
                                     palette[4].g + weight * (palette[5].g - palette[4].g),
                                     palette[4].b + weight * (palette[5].b - palette[4].b), palette[4].a);
      // An installed release has weight 1 and its bullets drop to half alpha; one not yet
      // installed keeps them full.
      const ui::Color bullet = accent.scale_alpha((1 - weight / 2) * progress);
      ui::Column lines;
      lines.spacing(4);
      for (const catalog::Line& line : r.lines) lines.push(widgets::release_line(line.text, bullet, rp, line.sub));
      releases.push(ui::column({ui::row({widgets::version_chip(v, rp),
                                         widgets::plain_text(short_date_text(r.date), 11, palette[5])})
                                    .spacing(10)
                                    .align_y(ui::Vertical::Center),
                                lines})
                        .spacing(8)
                        .padding({14, 0}));
    }
  }
  // Needed for an installed version older than the releases listed, and for an empty changelog or
  // no build, where the loop placed nothing.
  markers_before(nullptr);
  // The bar fades in and out with the modal.
  auto list = ui::scrollable(ui::container(releases).width(Length::fill()).padding({6, 22}))
                  .id("changelog")
                  .width(Length::fill())
                  .height(Length::fill())
                  .style(style::faded_scroll(progress));

  bool queued = false;
  const QueueEntry* e = find_download(state.downloads, sim, p.slug);
  // The front entry is the one not waiting. This compares addresses, so find_download must return
  // a pointer into state.downloads, not to a copy. A non-null result also means the list has a
  // front.
  if (e) queued = e != &state.downloads.front();
  auto close_button = widgets::secondary_button<Message>("Close", palette, Message(msg::Back{}));
  ui::Row footer;
  footer.spacing(16).align_y(ui::Vertical::Center);
  // A download in the list outranks the version check, so its line stays in the footer until the
  // entry is gone. After that come an install at or above the published version, then an owned
  // product with its action button, then the ownership hints.
  if (e) {
    footer.push(ui::container(download_line(*e, queued, p, palette).any()).width(Length::fill()));
    footer.push(close_button.any());
  } else if (mine && *mine >= published) {
    footer.push(ui::row({widgets::icon(R"(<path d="M5 12.5l4.5 4.5L19 7.5"/>)", 16, palette[11]),
                         widgets::plain_text(p.name + " " + published.to_string() + " installed", 13, palette[11])})
                    .spacing(6)
                    .align_y(ui::Vertical::Center)
                    .width(Length::fill()));
    footer.push(close_button.any());
  } else if (state.owns(p.slug)) {
    footer.push(ui::space().width(Length::fill()));
    footer.push(close_button.any());
    footer.push(widgets::primary_button<Message>((other_build ? "Replace with " : "Update to ") + published.to_string(),
                                                 palette, msg::Update{p.slug})
                    .any());
  } else {
    footer.push(ui::container(ownership_hints(state, p, palette).any()).width(Length::fill()));
    footer.push(close_button.any());
  }
  auto card =
      ui::column({banner, list, rule(palette[6]).any(), ui::container(footer).width(Length::fill()).padding({14, 22})})
          .height(Length::fill());
  // The 60 matches the padding of 30 that overlays_view puts on both sides of the card. A window
  // 500 high gives 440, one of 800 is capped at 720, and one of 340 is held at 300.
  return modal(card, palette, 640, std::clamp(height - 60, 300.0f, 720.0f), 0.74f, progress, glass);
}

// ---- Move dialog and progress ----

Element move_dialog_view(const LibraryState& state, const MoveDialog& d, const product::Product& p,
                         const Palette& palette, float progress) {
  const std::string name = p.name;
  const std::string title =
      d.sims.size() == 1 ? "Move " + name + " for " + label(d.sims.front()) + "?" : "Move " + name + "?";
  // The folder keeps its own name inside the chosen place: moving D:/Addons/pack to E:/Sim shows
  // E:/Sim/pack. A from path that ends in a separator has no filename, and the chosen place is
  // then shown as it is.
  const fs::path dest = d.from.has_filename() ? d.to / d.from.filename() : d.to;
  ui::Column content({widgets::kit_text(title, widgets::jost(), 20, palette[4]),
                      from_to_rows(state.shown_text(d.from), state.shown_text(dest), palette).any()});
  content.spacing(10);
  // Either reason blocks the move. If both hold, the error is the one shown.
  const bool blocked = d.error || d.running_sim;
  if (d.error) {
    content.push(widgets::plain_text(*d.error, 13, palette[14]));
  } else if (d.running_sim) {
    content.push(widgets::plain_text(
        label(*d.running_sim) + " is running. Close it first: it keeps the add-on's files open.", 13, palette[14]));
  } else {
    // A size of 0 is treated as unknown, so the text for another drive then leaves the amount out.
    std::string drive;
    if (mover::same_drive(d.from, d.to))
      drive = "Same drive: instant.";
    else if (d.size != 0)
      drive =
          catalog::format_size(d.size) + ", copied to another drive. The original is removed once the copy is checked.";
    else
      drive = "Copied to another drive. The original is removed once the copy is checked.";
    // For one simulator the drive text leads and the advice gets its own line. For two, the notice
    // that the folder is shared takes the lead colour, and drive text and advice are joined below
    // it.
    if (d.sims.size() == 1) {
      content.push(widgets::plain_text(drive, 13, palette[4]));
      if (d.advice) content.push(widgets::plain_text(*d.advice, 13, palette[5]));
    } else {
      content.push(widgets::plain_text("FS2020 and FS2024 both use this folder: it moves for both.", 13, palette[4]));
      content.push(widgets::plain_text(d.advice ? drive + " " + *d.advice : drive, 13, palette[5]));
    }
  }
  // A blocked dialog keeps the button in place but gives it no message, so pressing it can't send
  // ConfirmMove.
  Element move = blocked ? widgets::secondary_button<Message>("Move", palette, std::nullopt)
                         : widgets::primary_button<Message>("Move", palette, msg::ConfirmMove{});
  auto buttons =
      ui::row({ui::space().width(Length::fill()),
               widgets::secondary_button<Message>("Cancel", palette, Message(msg::Back{})).any(), move.any()})
          .spacing(10)
          .align_y(ui::Vertical::Center);
  auto card = ui::column({stripe(p, palette).any(), ui::container(content).padding({18, 22, 6, 22}),
                          ui::container(buttons).padding({16, 22})});
  return modal(card, palette, 560, 0, 1, progress);
}

// Progress comes from one of two sources: the counters of a running job, or sim_progress when
// there is no job. Both are brought to a fraction, a copied amount and a total, so the bar and the
// text below needn't know which it was.
Element move_progress_view(const LibraryState& state, const MoveJob& m, const product::Product& p,
                           const Palette& palette, float progress) {
  float f = 0;
  std::uint64_t copied = 0, total = 0;
  if (m.job) {
    // The two relaxed loads aren't one snapshot, so copied may not match total; the min below
    // keeps the fraction at 1 or less. While total is 0 the fraction is 0, which avoids dividing
    // by zero.
    copied = m.job->copied.load(std::memory_order_relaxed);
    total = m.job->total.load(std::memory_order_relaxed);
    f = total ? static_cast<float>(std::min(static_cast<double>(copied) / static_cast<double>(total), 1.0)) : 0.0f;
  } else {
    f = m.sim_progress;
    total = m.size;
    // Works back from the fraction: 0.25 of a size of 200 gives 50. A negative product is raised
    // to 0 first, because converting a negative floating value to an unsigned type is undefined.
    copied = static_cast<std::uint64_t>(std::max(0.0, static_cast<double>(f) * static_cast<double>(m.size)));
  }
  // Without a total there are no amounts to show, so the text falls back to a percentage, cut and
  // not rounded: 0.256 reads 25 %.
  const std::string amount = total > 0 ? catalog::format_size(copied) + " / " + catalog::format_size(total)
                                       : std::to_string(static_cast<std::uint32_t>(std::max(0.0f, f * 100))) + " %";
  const std::string sims_text = m.sims.size() == 1 ? label(m.sims.front()) : "FS2020 or FS2024";
  auto bar = ui::row({ui::canvas_widget(widgets::Hatch(Palette::accent(palette, p.color), palette[2], f, 400 * f))
                          .width(Length::fill())
                          .height(8),
                      widgets::kit_text(amount, widgets::courier_bold(), 11, palette[5])})
                 .spacing(12)
                 .align_y(ui::Vertical::Center);
  auto content =
      ui::column({widgets::kit_text("Moving " + p.name, widgets::jost(), 20, palette[4]),
                  from_to_rows(std::nullopt, state.shown_text(m.target), palette).any(), bar,
                  widgets::plain_text("You can keep using Tarnwick. Don't start " + sims_text + " until it's done.", 13,
                                      palette[5])})
          .spacing(12);
  auto card = ui::column({stripe(p, palette).any(), ui::container(content).padding({18, 22})});
  return modal(card, palette, 560, 0, 1, progress);
}

// ---- Picture viewer ----

Element viewer_view(const LibraryState& state, const product::Product& p, const Palette& palette, float width,
                    float height, float progress, const widgets::SharedSnapshot& glass) {
  const std::size_t count = p.gallery.size();
  widgets::PictureViewer<Message> v{.close = Message(msg::Back{}), .wheel = Message(msg::Noop{})};
  v.title = widgets::upper(p.name) + " \u00B7 GALLERY";
  v.count = count;
  // The stored index may lie past the end of the gallery, so it is limited to the last picture. An
  // empty gallery gives 0 and leaves the picture unset.
  v.current = std::min<std::size_t>(state.viewer_index, count == 0 ? 0 : count - 1);
  if (count > 0) v.picture = p.gallery[v.current].full;
  const auto [start, end] = viewer_thumb_window(count, v.current);
  // The thumbnails carry their gallery index, not their place in the window, so pick opens the
  // right picture when the window doesn't start at 0.
  for (std::size_t j = start; j < end; ++j) v.thumbs.push_back({j, p.gallery[j].thumb});
  v.frame = palette[8];
  v.arrow_padding = {5, 10};
  v.step = [](std::int32_t step) { return Message(msg::ViewerStep{step}); };
  // The slug is captured by value because the callback can run after p is out of reach.
  v.pick = [slug = p.slug](std::size_t j) { return Message(msg::OpenViewer{slug, j}); };
  return widgets::picture_viewer(v, palette, width, height, glass, progress);
}

}  // namespace

// Returns how far the marker has moved, with 1 meaning there is nothing to animate: no record,
// another product or simulator, a start time still ahead, or 700 ms passed.
float changelog_slide(const LibraryState& state, std::string_view slug, Simulator sim, TimePoint now) {
  const auto& j = state.just_updated;
  if (!j || j->slug != slug || j->sim != sim || now < j->at) return 1;
  const auto elapsed = now - j->at;
  if (elapsed >= std::chrono::milliseconds(700)) return 1;
  // Smoothstep easing, slow at both ends. After 175 ms u is 0.25 and the result about 0.16; after
  // 350 ms both are 0.5.
  const float u = std::min(std::chrono::duration<float>(elapsed).count() / 0.7f, 1.0f);
  return (3 - 2 * u) * u * u;
}

// 0 means not installed, 1 installed, and t is for the releases an update has just brought in.
// After going from 1.0 to 1.2, release 1.3 gives 0, 1.2 and 1.1 give t, and 1.0 gives 1. Without
// an old mark there is no middle group.
float release_weight(const std::optional<catalog::Version>& installed, const std::optional<catalog::Version>& old_mark,
                     const catalog::Version& release, float t) {
  if (!installed || release > *installed) return 0;
  if (old_mark && release > *old_mark) return t;
  return 1;
}

// At most nine thumbnails, the shown picture in the middle where the list
// allows: [start, end) of the gallery.
std::pair<std::size_t, std::size_t> viewer_thumb_window(std::size_t count, std::size_t shown) {
  // The conditions guard the unsigned subtractions from wrapping below zero. Of 20 pictures,
  // showing index 10 gives [6, 15) with 10 in the middle; index 18 gives [11, 20), and index 2
  // gives [0, 9).
  const std::size_t start = std::min(count > 9 ? count - 9 : 0, shown > 4 ? shown - 4 : 0);
  return {start, std::min(start + 9, count)};
}

// Draws the topmost open layer in the order of the branches: viewer, changelog, move dialog, move
// progress, uninstall confirmation, manage panel. The result is empty when none is open or when
// the layer's product can't be found by its slug, even if another layer is open beneath it.
std::optional<Element> overlays_view(const LibraryState& state, const Palette& base, Simulator sim, float width,
                                     float height, const widgets::SharedSnapshot& glass, float progress) {
  const Palette palette = faded(base, progress);
  std::optional<Element> card;
  const auto lookup = [&](const std::string& slug) { return state.product(slug); };
  if (state.viewer) {
    const product::Product* p = lookup(*state.viewer);
    if (!p) return std::nullopt;
    auto viewer = viewer_view(state, *p, palette, width, height, progress, glass);
    // The viewer fills the page and brings its own backdrop, so it bypasses the card placement at
    // the end. The longer path is for a dialog waiting beneath it.
    if (!state.confirm && !state.move_dialog && !(state.moving && state.moving_shown)) return viewer;
    // The viewer's own backdrop stays clear and takes the press; a dialog
    // waiting under it dims the page as that dialog would alone.
    auto dim = ui::container(ui::space())
                   .width(Length::fill())
                   .height(Length::fill())
                   .style(style::overlay_dim(progress, false, base.dark));
    ui::Stack stack({dim, viewer});
    stack.width(Length::fill()).height(Length::fill());
    return Element(stack);
  } else if (state.changelog) {
    const product::Product* p = lookup(*state.changelog);
    if (!p) return std::nullopt;
    card = changelog_view(state, *p, sim, palette, height, progress, glass);
  } else if (state.move_dialog) {
    const product::Product* p = lookup(state.move_dialog->slug);
    if (!p) return std::nullopt;
    card = move_dialog_view(state, *state.move_dialog, *p, palette, progress);
  } else if (state.moving && state.moving_shown) {
    // A move can run with moving_shown false; it then has no card and the branches below get their
    // turn.
    const product::Product* p = lookup(state.moving->slug);
    if (!p) return std::nullopt;
    card = move_progress_view(state, *state.moving, *p, palette, progress);
  } else if (state.confirm) {
    const product::Product* p = lookup(*state.confirm);
    if (!p) return std::nullopt;
    // Uses the simulator stored with the request, not the page's current one, so the question
    // names the folder it was asked about.
    card = uninstall_confirm(state, *p, state.confirm_sim, palette, progress);
  } else if (state.manage) {
    const product::Product* p = lookup(*state.manage);
    if (!p) return std::nullopt;
    card = manage_panel(state, *p, state.manage_sim, palette, progress, glass);
  }
  if (!card) return std::nullopt;
  // The dialogs darken the page, while a changelog or manage panel alone leaves it undimmed. A
  // dialog waiting under the changelog still counts, so the page keeps its dimming when the
  // changelog covers it.
  const bool dim = state.confirm || state.move_dialog || (state.moving && state.moving_shown) ||
                   (!state.manage && !state.changelog && !state.viewer);
  auto backdrop = ui::mouse_area(ui::container(ui::space())
                                     .width(Length::fill())
                                     .height(Length::fill())
                                     .style(style::overlay_dim(progress, !dim, base.dark)))
                      .on_press(Message(msg::Back{}));
  // ui::opaque keeps a press on the card from reaching the backdrop, which would send Back. The
  // padding leaves a strip of backdrop around the card to press.
  auto placed =
      ui::container(ui::opaque(card->any())).width(Length::fill()).height(Length::fill()).padding(30).center();
  ui::Stack stack({backdrop, placed});
  stack.width(Length::fill()).height(Length::fill());
  return Element(stack);
}

}  // namespace library
