// The pieces every library card shares, the progress line and the cards of
// the library page.
#include <algorithm>
#include <cmath>
#include <limits>

#include "catalog/helpers.h"
#include "dates/dates.h"
#include "library/view.h"
#include "transfer/sims.h"
#include "widgets/button_styles.h"
#include "widgets/buttons.h"
#include "widgets/chips.h"
#include "widgets/decorations.h"
#include "widgets/fills.h"
#include "widgets/layout_helpers.h"
#include "widgets/link.h"
#include "widgets/modal.h"
#include "widgets/product_art.h"
#include "widgets/screen_buttons.h"
#include "widgets/scroll_styles.h"
#include "widgets/state_styles.h"
#include "widgets/text.h"
#include "widgets/washes.h"

namespace library {

namespace {

using ui::Length;

// Cuts to whole percent instead of rounding, so 0.756 gives 75 and a transfer at 99.9 % does not
// yet read as 100. The negated test also sends NaN to 0, which a plain v <= 0 would let through.
// The upper check is needed because converting a float outside the target's range is undefined
// behaviour.
std::uint32_t percent_of(float p) {
  const float v = 100.0f * p;
  if (!(v > 0)) return 0;
  if (v >= 4294967295.0f) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(v);
}

std::string percent_text(float p) { return std::to_string(percent_of(p)) + " %"; }

const QueueEntry* queue_entry(const LibraryState& state, Simulator sim, std::string_view slug, bool& queued) {
  const QueueEntry* e = find_download(state.downloads, sim, slug);
  queued = e && e != &state.downloads.front();
  return e;
}

// Gives nothing in two cases: the product has no cover path, or no blurred picture is stored under
// that path. The find call matters because state is const and the lookup must not add an entry.
std::optional<blur::BlurredPicture> thumbnail(const LibraryState& state, const product::Product& p) {
  if (!p.cover_path) return std::nullopt;
  auto it = state.blurred_covers.find(*p.cover_path);
  if (it == state.blurred_covers.end()) return std::nullopt;
  return it->second;
}

// A press anywhere on the content opens the product page. Entering and leaving send Select and
// Deselect with the key, and highlight compares that key with the state, so a card must pass the
// same key to both or it will not light up. The key is separate from the slug because one product
// can be drawn by more than one kind of card.
Element hover_area(Element content, std::string key, const std::string& slug) {
  return ui::mouse_area(content.any())
      .on_press(Message(msg::App{request::OpenProduct{slug}}))
      .on_enter(Message(msg::Select{key}))
      .on_exit(Message(msg::Deselect{key}))
      .interaction(ui::MouseInteraction::Pointer);
}

// The bar takes all the width its parent gives and only the height is fixed, so callers place it
// in a row or column that has a width of its own.
Element hatch(ui::Color bar, ui::Color track, float p, float offset, float height) {
  return ui::canvas_widget(widgets::Hatch(bar, track, p, offset)).width(Length::fill()).height(height);
}

}  // namespace

// An entry in state 2 or without a job has no phase to read, so its controls stay usable. With a
// job, pause and cancel are withheld during checking and installing and allowed while it is
// downloading. The relaxed load is enough because the phase is read alone and no other data
// depends on it.
bool queue_controls_locked(const QueueEntry& e) {
  if (e.state == 2 || !e.job) return false;
  const auto phase = static_cast<transfer::Phase>(e.job->phase.load(std::memory_order_relaxed));
  return phase == transfer::Phase::Checking || phase == transfer::Phase::Installing;
}

// Returns a strength from 0 to 1. The selected key rises along 1 - (1 - t)^3 and the previously
// selected one falls along (1 - t)^3, so both move fast at first and then settle. With a duration
// of 200,000,000 ns and 0.1 s elapsed, t is 0.5: the rising card is at 0.875 and the falling one
// at 0.125. Any other key gets 0. The duration must be above zero, since it is a divisor.
float highlight(const LibraryState& state, std::string_view key, std::int64_t duration_ns, TimePoint now) {
  const auto share = [&](TimePoint since) {
    const float elapsed = std::chrono::duration<float>(now - since).count();
    // The clamp holds t at 1 once the time is over, so a finished fade stays put, and at 0 if now
    // is earlier than the recorded moment.
    const float t = std::min(std::max(elapsed / (static_cast<float>(duration_ns) / 1e9f), 0.0f), 1.0f);
    return t;
  };
  // The selected key is tested first, so a key that is both selected and previously selected, as
  // after a quick leave and return, is drawn as rising.
  if (state.selected && *state.selected == key) {
    const float t = share(state.selected_at);
    return 1 - (1 - t) * (1 - t) * (1 - t);
  }
  if (state.previous_selected && *state.previous_selected == key) {
    const float t = share(state.unselected_at);
    return (1 - t) * (1 - t) * (1 - t);
  }
  return 0;
}

// Meant to be used with the same accent and h as card_border when a card has both layers, so that
// surface and outline brighten together.
ui::ContainerStyle card_style(ui::Color accent, float h, const Palette& palette) {
  return style::lift_card_record(accent, h, palette, 10);
}

ui::ContainerStyle card_border(ui::Color accent, float h, const Palette& palette) {
  return style::lift_outline_record(accent, h, palette);
}

ui::ContainerStyle panel_style(const Palette& palette) { return style::framed(palette[1], palette[6], 10); }

ui::ContainerStyleFn notice_strip_style(const Palette& palette) {
  return style::tinted_panel(palette[1], palette[6], 0.7f, 10);
}

ui::ContainerStyleFn picture_veil(const Palette& palette) { return style::edge_fade(palette[1]); }

std::string date_size_text(const product::Product& p, Simulator sim) {
  const catalog::Build* b = p.build_for(sim);
  std::string date;
  // The first changelog entry is taken as the current release. The date stays empty when there is
  // no build, no changelog or no date in that entry, and with no size either the whole text is
  // empty.
  if (b && !b->changelog.empty() && b->changelog.front().date) date = short_date_text(*b->changelog.front().date);
  // The separator stays whenever the size is known, so the size sits in the
  // same place on every card whether or not its release is dated.
  if (b && b->size) return date + " \u00B7 " + catalog::format_size(*b->size);
  return date;
}

// The build argument is what is installed now, while the simulator names both the place it is
// installed in and the build that would replace it. The question only makes sense when those two
// differ, which update_card checks through other_build.
std::string replace_question(Simulator sim, std::string_view build) {
  const std::string n(sims::short_name(sim));
  return "You have the " + std::string(build) + " build in " + n + ". Replace it with the new " + n + " build?";
}

// Seconds are exact, minutes are rounded up and hours cut their leftover seconds. So 59 gives "59
// s", 61 gives "2 min", 3599 gives "60 min" and 3700 gives "1 h 01". The added zero keeps minutes
// at two digits after the hour.
std::string format_duration(std::uint32_t s) {
  if (s < 60) return std::to_string(s) + " s";
  if (s < 3600) return std::to_string(s / 60 + (s % 60 ? 1 : 0)) + " min";
  const std::uint32_t minutes = (s % 3600) / 60;
  return std::to_string(s / 3600) + " h " + (minutes < 10 ? "0" : "") + std::to_string(minutes);
}

// An entry in state 2 or without a job carries its own progress in sim_progress, which is returned
// as it stands. With a job the share comes from its byte counters.
float entry_fraction(const QueueEntry& e) {
  if (e.state == 2 || !e.job) return e.sim_progress;
  const std::uint64_t total = e.job->total.load(std::memory_order_relaxed);
  const std::uint64_t done = e.job->done.load(std::memory_order_relaxed);
  // A total of 0 means there is no size to divide by yet, so the bar stays empty instead of
  // showing the result of a division by zero.
  if (total == 0) return 0;
  // The two counters are loaded one after the other and can change in between, so done may be
  // above the total read earlier; the cap keeps the bar within its track. The division is done in
  // double because a float cannot hold large byte counts exactly.
  return static_cast<float>(std::min(static_cast<double>(done) / static_cast<double>(total), 1.0));
}

// Builds the text in two stages: first how much is done, as sizes if the total is known and
// otherwise as a percentage, then what to add to it or show in its place. The order of the returns
// decides what wins: waiting, then paused, then the time left or the phase of the job.
std::string download_status(const QueueEntry& e, bool queued, const product::Product& p) {
  if (queued) return "Queued \u2014 starts when the current download ends";
  const float f = entry_fraction(e);
  std::string detail;
  if (e.state == 2 || !e.job) {
    const catalog::Build* b = p.build_for(e.sim);
    if (b && b->size) {
      // The progress of such an entry is not clamped in entry_fraction, and a negative value must
      // not reach the conversion to an unsigned number. For a build of 1000 bytes at 0.25 the part
      // is 250.
      const double part = std::max(0.0, static_cast<double>(f) * static_cast<double>(*b->size));
      detail = catalog::format_size(static_cast<std::uint64_t>(part)) + " / " + catalog::format_size(*b->size);
    } else {
      detail = percent_text(f);
    }
  } else {
    const std::uint64_t total = e.job->total.load(std::memory_order_relaxed);
    if (total != 0)
      detail = catalog::format_size(e.job->done.load(std::memory_order_relaxed)) + " / " + catalog::format_size(total);
    else
      detail = percent_text(f);
  }
  // Tested before the phase, so a paused entry keeps showing how far it got and gives no time
  // left, which would mean nothing while it stands still.
  if (e.paused) return detail + " \u00B7 paused";
  if (e.state == 2 || !e.job) {
    // sim_speed is the share of the whole gained per second. At 0.25 done and a speed of 0.125 the
    // rest takes 0.75 / 0.125 = 6, shown as "6 s left". Progress beyond 1 makes the result
    // negative, which is shown as 0 s.
    const float left = std::ceil((1.0f - f) / e.sim_speed);
    return detail + " \u00B7 " + format_duration(left > 0 ? static_cast<std::uint32_t>(left) : 0) + " left";
  }
  switch (static_cast<transfer::Phase>(e.job->phase.load(std::memory_order_relaxed))) {
    case transfer::Phase::Downloading: {
      const std::uint64_t rate = e.job->rate.load(std::memory_order_relaxed);
      // Without a measured rate there is no estimate, and the division below would be by zero, so
      // only the sizes are shown.
      if (rate == 0) return detail;
      const std::uint64_t total = e.job->total.load(std::memory_order_relaxed);
      const std::uint64_t done = e.job->done.load(std::memory_order_relaxed);
      // Both numbers are unsigned, so subtracting a larger done would wrap round to a huge rest
      // and an absurd time.
      const std::uint64_t rest = done > total ? 0 : total - done;
      // Adding rate - 1 rounds up to whole seconds: 1001 bytes left at 100 per second give 1100 /
      // 100 = 11, not 10, so the time does not reach 0 while bytes remain.
      const auto secs = static_cast<std::uint32_t>((rest + rate - 1) / rate);
      return detail + " \u00B7 " + format_duration(secs) + " left";
    }
    case transfer::Phase::Checking:
      return "Checking the download\u2026";
    case transfer::Phase::Installing:
      // In this phase the sizes are dropped and only the fraction from the same two job counters
      // is shown.
      return "Installing\u2026 " + percent_text(f);
    // Any phase other than the three above lands here, so a job that is not yet downloading has a
    // text too.
    default:
      return "Starting\u2026";
  }
}

Element download_line(const QueueEntry& e, bool queued, const product::Product& p, const Palette& palette) {
  const float f = entry_fraction(e);
  // The last but one argument of hatch grows with the progress, for example to 100 at a quarter
  // done, so the pattern shifts as the bar fills. The smaller bars on the cards pass 0 and keep it
  // still.
  return ui::row({hatch(Palette::accent(palette, p.color), palette[2], f, 400 * f, 8).any(),
                  widgets::kit_text(download_status(e, queued, p), widgets::courier_bold(), 11, palette[5])})
      .spacing(12)
      .width(Length::fill())
      .align_y(ui::Vertical::Center);
}

// ---- Ownership hints ----

std::optional<ClaimHint> free_claim_hint(const LibraryState& state, const product::Product& p, const Palette& palette) {
  // The claim link decides whether there is a hint at all. Callers take an empty result to mean
  // that the add-on cannot be claimed for free and choose another text or show nothing.
  if (!state.claim_link(p)) return std::nullopt;
  // Only the product whose checkout was opened gets the waiting text. The button below is offered
  // in both cases, so a user who closed the browser page can open it again.
  std::string body =
      state.awaiting_purchase == p.slug
          ? "Checkout opened in your browser. The " + p.name + " joins your library as soon as you come back."
          : "It's free: get it on Quillmoor to install and update it from here.";
  return ClaimHint{std::move(body), "Installed, but not linked to your account yet.",
                   widgets::primary_button<Message>("Get it free", palette, msg::ClaimFree{p.slug})};
}

Element ownership_hints(const LibraryState& state, const product::Product& p, const Palette& palette) {
  // Three cases in order of how much they offer. A free claim comes first, because it can be
  // settled at once whether or not the user is signed in. Next, a known purchase list lets the
  // text say that the add-on is not in it. With no known list nothing can be said about ownership,
  // so the user is asked to sign in.
  std::string title, body;
  Element action;
  if (auto claim = free_claim_hint(state, p, palette)) {
    title = claim->title;
    body = claim->body;
    action = claim->action;
  } else if (state.owned_known) {
    title = "Installed, but not in your Quillmoor purchases.";
    body = "Updates come from the store you got it from.";
    action =
        widgets::link<Message>("Bought it here with another email?", 12, palette[4], msg::App{request::OpenAccount{}});
  } else {
    title = "Bought on Quillmoor?";
    body = "Sign in to update it from here. Otherwise, get the update from the store you bought it from.";
    action = widgets::primary_button<Message>("Sign in", palette, msg::App{request::OpenAccount{}});
  }
  auto texts = ui::column({widgets::plain_text(title, 12, palette[4]), widgets::plain_text(body, 12, palette[5])})
                   .width(Length::fill());
  return ui::container(ui::row({texts, action.any()}).spacing(14).align_y(ui::Vertical::Center))
      .width(Length::fill())
      .padding({10, 12})
      .style(style::icon_tile(palette[2], palette[6]));
}

std::optional<Element> entry_header(const LibraryState& state, const product::Product& p, const Palette& palette) {
  // Both simulators are checked, not just the one on display, because the claim belongs to the
  // account and an install in either is enough to offer it.
  if (!state.installed(Simulator::fs2020, p.slug) && !state.installed(Simulator::fs2024, p.slug)) return std::nullopt;
  auto claim = free_claim_hint(state, p, palette);
  if (!claim) return std::nullopt;
  auto texts = ui::column({widgets::kit_text(claim->title, widgets::jost(), 16, palette[4]),
                           widgets::plain_text(claim->body, 12, palette[5])})
                   .spacing(4)
                   .width(Length::fill());
  auto row =
      ui::container(ui::row({texts, claim->action.any()}).spacing(20).align_y(ui::Vertical::Center)).padding({16, 20});
  return Element(widgets::stripe_card(row, Palette::accent(palette, p.color), palette));
}

// ---- Owned, not installed ----

Element compat_card(const LibraryState& state, const product::Product& p, Simulator sim, const Palette& palette) {
  // The level decides the foot of the card: an unlisted simulator gets only a label, a download in
  // the list gets its progress, and everything else gets the size and an Install button.
  const product::SimLevel level = p.level(sim);
  auto header =
      widgets::product_row(p, thumbnail(state, p), p.version_for(sim).to_string(), ui::space(), palette[4].a, 0.55f, 0);
  ui::Column column({header});
  std::vector<std::string> tags;
  if (level == product::SimLevel::Partial)
    tags.push_back("Partly compatible with " + std::string(sims::short_name(sim)));
  for (const catalog::Resource& r : p.resources)
    if (r.type == "dependency") tags.push_back("needs " + r.title);
  // The line is added only when there is a tag, so a fully compatible add-on without dependencies
  // gets no empty padded strip. The first tag starts the text and the loop begins at 1, which puts
  // the dot between tags and not at the ends.
  if (!tags.empty()) {
    std::string line = tags.front();
    for (std::size_t i = 1; i < tags.size(); ++i) line += " \u00B7 " + tags[i];
    column.push(ui::container(widgets::plain_text(line, 11, palette[14])).padding({8, 12, 0, 12}));
  }
  const ui::Color accent = Palette::accent(palette, p.color);
  Element bottom;
  // Checked before the download list, so no Install button is offered here. The label names the
  // other simulator, which holds as long as there are just these two.
  if (level == product::SimLevel::Unlisted) {
    bottom = widgets::plain_text(sim == Simulator::fs2020 ? "FS2024 only" : "FS2020 only", 11, palette[5]);
  } else if (const QueueEntry* e = find_download(state.downloads, sim, p.slug)) {
    const float f = entry_fraction(*e);
    // Only the entry at the front is being worked on, so the others say "Queued" beside their bar.
    const bool first = e == &state.downloads.front();
    bottom = ui::row({hatch(accent, palette[2], f, 0, 8).any(),
                      widgets::kit_text(first ? percent_text(f) : "Queued", widgets::courier_bold(), 11, palette[5])})
                 .spacing(10)
                 .width(Length::fill())
                 .align_y(ui::Vertical::Center);
  } else {
    const catalog::Build* b = p.build_for(sim);
    // With no known size the text is empty, but its element still fills the width and so keeps the
    // button at the right edge.
    const std::string size = b && b->size ? catalog::format_size(*b->size) : std::string{};
    bottom = ui::row({widgets::kit_text(size, widgets::courier_bold(), 11, palette[5]).width(Length::fill()),
                      widgets::primary_button<Message>("Install", palette, msg::Install{p.slug}).any()})
                 .width(Length::fill())
                 .align_y(ui::Vertical::Center);
  }
  column.push(ui::container(bottom.any()).width(Length::fill()).padding({9, 12}));
  // The slug is the key here and in the hover_area call below; the two must stay equal for the
  // hover effect to work.
  const float h = highlight(state, p.slug, kHoverNanos);
  return hover_area(ui::container(column).width(Length::fill()).style(card_style(accent, h, palette)), p.slug, p.slug);
}

// ---- Installed entry card ----

Element menu_item(const Palette& palette, std::string_view label, Message message, bool danger) {
  // The danger flag changes nothing but the text colour. Any question before a destructive step
  // has to come from the message, as with AskUninstall.
  return ui::button(widgets::plain_text(std::string(label), 12, danger ? palette[13] : palette[4]))
      .on_press(std::move(message))
      .padding({6, 10})
      .width(Length::fill())
      .style(style::ghost_button(palette[7], 6));
}

namespace {

Element text_badge(std::string text, ui::Color fg, ui::ContainerStyleFn look) {
  return ui::container(widgets::kit_text(std::move(text), widgets::jost(), 11, fg)).padding({3, 8}).style(look);
}

// At most one badge is given, in this order: download progress, an available update, a development
// build. An installed add-on that is current gets none.
std::optional<Element> entry_badge(const LibraryState& state, const product::Product& p, Simulator sim,
                                   const Palette& palette, const Installed& record) {
  if (const QueueEntry* e = find_download(state.downloads, sim, p.slug)) {
    const float f = entry_fraction(*e);
    const bool first = e == &state.downloads.front();
    const ui::Color c = p.color;
    // Moves each channel a quarter of the way to white so the bar stands out from the dark badge:
    // 0.2 becomes 0.2 + 0.8 / 4 = 0.4, and 1 stays 1.
    const ui::Color fill = ui::Color::rgba(c.r + (1 - c.r) / 4, c.g + (1 - c.g) / 4, c.b + (1 - c.b) / 4, 1);
    auto col = ui::column({widgets::kit_text(first ? percent_text(f) : "QUEUED", widgets::jost(), 11,
                                             ui::Color::rgba(1, 1, 1, 1)),
                           hatch(fill, ui::Color::rgba(1, 1, 1, 0.15f), f, 0, 5).any()})
                   .spacing(3);
    return Element(ui::container(col).width(96).padding({4, 8}).style(style::solid(style::Solid::MenuShade)));
  }
  const catalog::Build* build = p.build_for(sim);
  const catalog::Version latest =
      build && build->version ? catalog::Version::parse(*build->version) : catalog::Version{};
  // Once the purchase list is known, add-ons outside it get no update badge. While it is unknown
  // the badge is shown for all, since ownership cannot be ruled out.
  if (state.update_available(sim, p) && (!state.owned_known || state.owned.contains(p.slug))) {
    const bool new_build = build && record.build != build->sim;
    return text_badge(new_build ? "NEW BUILD" : "UPDATE", ui::Color::rgba(1, 1, 1, palette[4].a),
                      style::fill(palette[8], 6));
  }
  // Versions are compared only within the same build, because the numbers of two different builds
  // say nothing about which is newer. An installed 1.3.0 against a listed 1.2.0 is marked. Without
  // a listed version, latest is the default one and anything above it counts.
  if ((!build || build->sim == record.build) && record.version > latest)
    return text_badge("DEV BUILD", palette[8], style::menu_panel(palette[8]));
  return std::nullopt;
}

}  // namespace

Element entry_card(const LibraryState& state, const product::Product& p, Simulator sim, const Palette& palette) {
  // With no install record an empty one stands in, so the code below needs no null checks. It has
  // to be a named local: r refers to it until the function ends.
  const Installed* record = state.installed(sim, p.slug);
  const Installed empty{};
  const Installed& r = record ? *record : empty;
  const Length fill = Length::fill();

  ui::Stack badges({ui::space().width(fill).height(120)});
  if (auto badge = entry_badge(state, p, sim, palette, r))
    badges.push(ui::container(badge->any()).width(fill).padding(8).align_x(ui::Horizontal::Right));
  const bool menu_open = state.menu == p.slug;
  // The button is there while the card is hovered and also while its menu is open, so moving the
  // pointer off the card does not take away the button that closes the menu.
  if (state.selected == p.slug || menu_open) {
    auto button = ui::button(widgets::plain_text("\u22EF", 14, ui::Color::rgba(1, 1, 1, 1)))
                      .on_press(Message(msg::ToggleMenu{p.slug}))
                      .padding({2, 7})
                      .style(style::cover_menu_button());
    badges.push(ui::container(button).padding(8));
  }
  auto row = widgets::product_row(p, thumbnail(state, p), r.version.to_string(), badges, palette[4].a, 1, 10);

  const ui::Color accent = Palette::accent(palette, p.color);
  const float h = highlight(state, p.slug, kHoverNanos);
  // The glowing border is laid over the row, not under it: beneath, the
  // cover picture hid it and a hovered card showed no outline. This is the
  // border's own rule, where the entry card's layer list reads the other way.
  ui::Stack card({ui::container(row).width(fill).style(card_style(accent, h, palette)),
                  ui::container(ui::space()).width(fill).height(fill).style(card_border(accent, h, palette))});
  // Pushed last so that the menu lies above both the row and the border layer.
  if (menu_open) {
    // An add-on without checklists leads to the general page. The test also guards front(), which
    // must not be called on an empty list.
    Message checklists = p.checklists.empty() ? Message(msg::App{request::OpenChecklistsPage{}})
                                              : Message(msg::App{request::OpenChecklist{p.checklists.front().key}});
    auto items =
        ui::column({menu_item(palette, "Open product page", msg::App{request::OpenProduct{p.slug}}, false).any(),
                    menu_item(palette, "Checklists", checklists, false).any(),
                    menu_item(palette, "Show in folder", msg::ShowInFolder{p.slug}, false).any(),
                    ui::container(ui::horizontal_rule(1).style(style::rule(palette[6]))).padding(4),
                    menu_item(palette, "Uninstall\u2026", msg::AskUninstall{p.slug}, true).any()})
            .width(196);
    // Under the "⋯" button when it fits; near the window's bottom it opens
    // above the button instead, so all four items stay reachable.
    // The menu takes every press on it, padding and divider included, so none
    // reaches the card beneath and opens the product page.
    auto menu =
        ui::float_layer(ui::opaque(ui::container(items).padding(5).style(style::bordered(palette[1], palette[6], 10))))
            .floating()
            .style(style::menu_float())
            .offset([](ui::Rect b, ui::Rect w) { return widgets::menu_fit_offset(b, w, b.height + 34); });
    // The 8 matches the padding round the menu button, so the two line up, and the 38 sets the
    // menu below it.
    card.push(ui::container(menu).padding({38, 0, 0, 8}));
  }
  return hover_area(card, p.slug, p.slug);
}

// Makes one card per product in the order given and filters nothing, so the list must already hold
// just the products meant for this section.
std::vector<ui::AnyElement> entry_cards(const ProductList& products, const LibraryState& state, Simulator sim,
                                        const Palette& palette) {
  std::vector<ui::AnyElement> cards;
  for (const product::Product& p : products) cards.push_back(entry_card(state, p, sim, palette).any());
  return cards;
}

// Filters nothing either: a product that does not list this simulator still gets a card, with a
// label in place of the Install button.
std::vector<ui::AnyElement> compat_cards(const ProductList& products, const LibraryState& state, Simulator sim,
                                         const Palette& palette) {
  std::vector<ui::AnyElement> cards;
  for (const product::Product& p : products) cards.push_back(compat_card(state, p, sim, palette).any());
  return cards;
}

// ---- Update card ----

Element latest_notes(const catalog::Build& build, ui::Color accent, const Palette& palette) {
  // The changelog must not be empty, since front() is called unchecked; update_card tests this
  // before the call.
  ui::Column notes;
  notes.spacing(3);
  int shown = 0;
  for (const catalog::Line& line : build.changelog.front().lines) {
    // Sub-lines are skipped before counting, so the limit of three applies to main lines only. For
    // main, sub, main, main, main the first, third and fourth are shown.
    if (line.sub) continue;
    notes.push(widgets::release_line(line.text, accent, palette, false));
    if (++shown == 3) break;
  }
  return notes;
}

// Either pointer may be null, and the matching version then keeps its default value. other_build
// is true only when both are set, so a caller that has tested it may use record and build without
// another check.
UpdateFacts update_facts(const LibraryState& state, const product::Product& p, Simulator sim) {
  UpdateFacts f;
  f.record = state.installed(sim, p.slug);
  f.build = p.build_for(sim);
  if (f.record) f.installed = f.record->version;
  if (f.build && f.build->version) f.latest = catalog::Version::parse(*f.build->version);
  f.other_build = f.record && f.build && f.record->build != f.build->sim;
  return f;
}

Element update_card(const LibraryState& state, const product::Product& p, Simulator sim, const Palette& palette) {
  // These names are bound by position, not by name. Reordering the members of UpdateFacts could
  // swap the two versions without a compile error, as both have the same type.
  const auto [record, build, now_version, new_version, other_build] = update_facts(state, p, sim);
  const bool owned = state.owns(p.slug);
  bool queued = false;
  const QueueEntry* entry = queue_entry(state, sim, p.slug, queued);
  // The prefix keeps this card's hover state apart from the entry card of the same product, which
  // uses the bare slug. Without it, pointing at one would light up both.
  const std::string key = "card:" + p.slug;
  const float h = highlight(state, key, kHoverNanos);
  const ui::Color accent = Palette::accent(palette, p.color);
  const Length fill = Length::fill();

  const catalog::TitleText title = p.title_text(p.name);
  auto title_text = ui::text(title.text).font(title.font).size(22).line_height(1.3f).color(palette[4]);
  ui::Row title_row({ui::mouse_area(title_text)
                         .on_press(Message(msg::App{request::OpenProduct{p.slug}}))
                         .interaction(ui::MouseInteraction::Pointer),
                     widgets::update_chip(now_version, new_version, palette),
                     widgets::plain_text(date_size_text(p, sim), 11, palette[5]), ui::space().width(fill)});
  title_row.spacing(12).align_y(ui::Vertical::Center);

  ui::Column details;
  details.spacing(8);
  // record is not null here, because other_build can only be true with an install record.
  if (other_build) details.push(widgets::plain_text(replace_question(sim, record->build), 13, palette[4]));
  // Only owners get the download controls or the update button. For everyone else the title row
  // ends with the date and size, and ownership_hints at the end of the body explains where updates
  // come from.
  if (owned) {
    if (entry) {
      // While the job is checking or installing, both buttons are built without a message, so they
      // stay in place but cannot interrupt that step.
      const bool locked = queue_controls_locked(*entry);
      auto pause =
          widgets::secondary_button<Message>(entry->paused ? "Resume" : "Pause", palette,
                                             locked ? std::nullopt : std::optional<Message>(msg::TogglePause{p.slug}));
      auto cancel = widgets::secondary_button<Message>(
          "Cancel", palette, locked ? std::nullopt : std::optional<Message>(msg::Cancel{p.slug}));
      title_row.push(ui::row({pause.any(), cancel.any()}).spacing(8));
      details.push(download_line(*entry, queued, p, palette).any());
    } else {
      // Replacing another build and updating the same one send the same message; only the wording
      // differs.
      title_row.push(
          widgets::primary_button<Message>(other_build ? "Replace" : "Update", palette, msg::Update{p.slug}).any());
    }
  }

  ui::Column body({title_row, details});
  body.spacing(8);
  if (build && !build->changelog.empty()) body.push(latest_notes(*build, accent, palette));
  body.push(widgets::text_button<Message>("Full changelog  \u2192", palette, msg::OpenChangelog{p.slug}).any());
  if (!owned) body.push(ownership_hints(state, p, palette).any());

  // The empty 200 at the left keeps the text clear of the picture, which is a separate layer over
  // this row. The same width is set on the picture and on the veil, so all three must change
  // together.
  ui::Row row({ui::space().width(200), ui::container(body).width(fill).padding({14, 18})});
  ui::Stack band({row});
  if (p.cover) {
    band.push(ui::image(*p.cover)
                  .width(200)
                  .height(fill)
                  .content_fit(ui::ContentFit::Cover)
                  .border_radius(ui::Radius(0, 10, 10, 0))
                  .opacity(palette[4].a));
  }
  // The veil is added even without a cover, so the left strip looks the same and still opens the
  // product page.
  band.push(ui::mouse_area(ui::container(ui::space()).width(200).height(fill).style(picture_veil(palette)))
                .on_press(Message(msg::App{request::OpenProduct{p.slug}}))
                .interaction(ui::MouseInteraction::Pointer));
  ui::Stack card({ui::container(band).width(fill).style(card_style(accent, h, palette)),
                  ui::container(ui::space()).width(fill).height(fill).style(card_border(accent, h, palette))});
  return hover_area(card, key, p.slug);
}

}  // namespace library

// ---- Status block of the product page's header ----

namespace library {

std::optional<Element> status_block(const LibraryState& state, const product::Product& p, Simulator sim) {
  const bool anywhere = state.installed(Simulator::fs2020, p.slug) || state.installed(Simulator::fs2024, p.slug);
  // A product that is neither installed in any simulator nor owned has no status to show. This
  // also means that the INSTALLED badge below stands for installed but not owned.
  if (!anywhere && !state.owns(p.slug)) return std::nullopt;
  const ui::Color white = ui::Color::rgba(1, 1, 1, 1);
  const ui::Color dim = ui::Color::rgba(1, 1, 1, 0.65f);
  const ui::Color yellow = ui::Color::rgba(1, 0.843137f, 0.415686f, 1);
  const ui::Color green = ui::Color::rgba(0.560784f, 0.819608f, 0.619608f, 1);

  // A product counts as released as soon as one of its builds has a version. If none has, DEV
  // BUILD wins over OWNED, even for a buyer.
  const bool released = std::any_of(p.builds.begin(), p.builds.end(), [](auto& b) { return b.version.has_value(); });
  const auto [badge, badge_colour] = !released            ? std::pair{"DEV BUILD", yellow}
                                     : state.owns(p.slug) ? std::pair{"OWNED", green}
                                                          : std::pair{"INSTALLED", dim};
  ui::Column col({ui::row({widgets::icon(R"(<path d="M5 12.5l4.5 4.5L19 7.5"/>)", 13, badge_colour),
                           widgets::kit_text(badge, widgets::jost(), 11, badge_colour)})
                      .spacing(5)
                      .align_y(ui::Vertical::Center)});
  col.spacing(7);
  const auto mono = [](std::string t, ui::Color c) {
    return widgets::kit_text(std::move(t), widgets::courier_bold(), 12, c);
  };
  for (Simulator s : listed_sims(state, p, sim)) {
    const Installed* record = state.installed(s, p.slug);
    const catalog::Build* build = p.build_for(s);
    const catalog::Version target =
        build && build->version ? catalog::Version::parse(*build->version) : catalog::Version{};
    // The first case that fits decides the row. An add-on missing from a known purchase list shows
    // just its installed version, because no update is offered for it. A different build is tested
    // before the versions, which are comparable only within one build. An installed 1.2.0 with
    // 1.3.0 listed shows both, joined by an arrow.
    ui::AnyElement value;
    if (!record)
      value = widgets::plain_text("Not installed", 12, dim);
    else if (state.owned_known && !state.owned.contains(p.slug))
      value = mono(record->version.to_string(), white);
    else if (build && build->sim != record->build)
      value = ui::row({widgets::plain_text(widgets::upper(record->build) + " build", 12, dim),
                       mono("\u2192 " + target.to_string(), yellow)})
                  .spacing(6);
    else if (record->version < target)
      value =
          ui::row({mono(record->version.to_string(), white), mono("\u2192 " + target.to_string(), yellow)}).spacing(6);
    else
      value = mono(record->version.to_string(), white);
    col.push(ui::row({widgets::kit_text(std::string(sims::short_name(s)), widgets::jost(), 13, white),
                      ui::space().width(Length::fill()), value})
                 .align_y(ui::Vertical::Center));
    // The warning gets a line of its own under the simulator's row, pushed to the right by the
    // spacer so that it stands below the value.
    if (state.link_state(s, p.slug).kind == LinkKind::NotLoaded)
      col.push(
          ui::row({ui::space().width(Length::fill()), widgets::plain_text("Not linked in Community", 11.5f, yellow)}));
  }
  // Someone who owns the add-on but has not installed it anywhere has nothing to manage, so the
  // rule and the button are left out.
  if (anywhere) {
    col.push(ui::container(ui::horizontal_rule(1).style(style::hairline())).width(Length::fill()).padding({3, 0}));
    col.push(ui::button(widgets::kit_text("MANAGE INSTALLS  \u203A", widgets::jost(), 12, yellow))
                 .on_press(Message(msg::OpenManage{p.slug}))
                 .padding(0)
                 .style(style::text_button()));
  }
  return Element(ui::container(col).width(270).padding({14, 16}));
}

}  // namespace library

// ---- Owned add-on card of the account page ----

namespace library {

Element owned_card(const LibraryState& state, const product::Product& p, Simulator sim, const Palette& palette,
                   std::string_view bought_with) {
  auto header =
      widgets::product_row(p, thumbnail(state, p), p.version_for(sim).to_string(), ui::space(), palette[4].a, 1, 0);
  auto bought =
      ui::row({widgets::icon(R"(<rect x="3" y="5" width="18" height="14" rx="2"/><path d="M3.5 6.5l8.5 6.5 8.5-6.5"/>)",
                             14, palette[5]),
               widgets::plain_text("Bought with", 11.5f, palette[5]),
               widgets::plain_text(std::string(bought_with), 11.5f, palette[4])})
          .spacing(6)
          .align_y(ui::Vertical::Center);
  const bool released = std::any_of(p.builds.begin(), p.builds.end(), [](auto& b) { return b.version.has_value(); });
  ui::Column lines;
  lines.spacing(6);
  // One card covers several simulators, so the messages of its buttons are wrapped with for_sim(s,
  // ...). Without that they would not say which row was pressed.
  for (Simulator s : listed_sims(state, p, sim)) {
    const Installed* record = state.installed(s, p.slug);
    const catalog::Build* build = p.build_for(s);
    const catalog::Version latest = p.version_for(s);
    std::string text;
    ui::Color colour = palette[5];
    std::optional<Element> button;
    // The download list comes first, so a row with an entry there shows a percentage and has no
    // button that could start the same thing again. A waiting entry shows its percentage too, not
    // a word for waiting.
    if (const QueueEntry* e = find_download(state.downloads, s, p.slug)) {
      text = percent_text(entry_fraction(*e));
    } else if (!record) {
      text = "v" + latest.to_string() + " \u00B7 not installed";
      button = widgets::primary_button<Message>("Install", palette, for_sim(s, msg::Install{p.slug}));
    } else if (!released) {
      text = record->version.to_string() + " \u00B7 development build";
      colour = palette[8];
    } else if (build && record->build != build->sim) {
      text = record->build + " build \u2192 " + latest.to_string();
      colour = palette[8];
      button = widgets::primary_button<Message>("Replace", palette, for_sim(s, msg::Update{p.slug}));
    } else if (record->version < latest) {
      text = "Installed " + record->version.to_string() + " \u2192 " + latest.to_string();
      colour = palette[8];
      button = widgets::primary_button<Message>("Update", palette, for_sim(s, msg::Update{p.slug}));
    } else {
      text = "v" + record->version.to_string() + " \u00B7 installed";
      colour = palette[11];
    }
    // The fixed width for the simulator name makes the texts of all rows start at the same place,
    // and the filling text pushes the button to the right edge.
    ui::Row line({widgets::kit_text(std::string(sims::short_name(s)), widgets::jost(), 12, palette[4]).width(56),
                  widgets::plain_text(text, 11.5f, colour).width(Length::fill())});
    line.spacing(8).align_y(ui::Vertical::Center);
    if (button) line.push(button->any());
    lines.push(line);
  }
  auto manage = ui::row(
      {ui::space().width(Length::fill()),
       widgets::text_button<Message>("Manage installs  \u203A", palette, msg::App{request::ManageInstalls{p.slug, sim}})
           .any()});
  auto column = ui::column({header, ui::container(bought).padding({10, 12, 4, 12}),
                            ui::container(lines).width(Length::fill()).padding({4, 12, 8, 12}),
                            ui::container(manage).width(Length::fill()).padding({0, 12, 12, 12})});
  const float h = highlight(state, p.slug, kHoverNanos);
  return hover_area(
      ui::container(column).width(Length::fill()).style(card_style(Palette::accent(palette, p.color), h, palette)),
      p.slug, p.slug);
}

}  // namespace library

// ---- Install-folder choice ----

namespace library {}  // namespace library

namespace product {

// Looks like text but is a button, with no padding so that it lines up with the plain text beside
// it in install_target.
library::Element folder_link(std::string label, const Palette& palette, library::Message message) {
  return ui::button(widgets::plain_text(std::move(label), 12, palette[8]))
      .on_press(std::move(message))
      .padding(0)
      .style(style::text_button());
}

library::Element this_addon_only(const Palette& palette) {
  return ui::container(widgets::kit_text("THIS ADD-ON ONLY", widgets::jost(), 10, palette[8]))
      .padding({1, 7})
      .style(style::soft_outline(palette[8], 0.55f));
}

}  // namespace product

namespace showcase {

// The slug is copied into a string because the message is kept until the link is pressed, when the
// viewed characters may be gone. The simulator is fixed in the message for the same reason as in
// owned_card: the choice applies to this one, whatever is on display.
library::Element change_folder(const Palette& palette, Simulator sim, std::string_view slug) {
  return product::folder_link("Change\u2026", palette,
                              library::for_sim(sim, library::msg::ChooseInstallFolder{std::string(slug)}));
}

}  // namespace showcase

namespace library {

Element install_target(const LibraryState& state, std::string_view slug, Simulator sim, bool editable,
                       const Palette& palette) {
  // A folder set for this add-on takes precedence over the simulator's general install root. If
  // neither exists, the path is left empty and no note about Community follows.
  const std::optional<fs::path> own = state.addon_folder(sim, slug);
  const std::optional<fs::path> shown = own ? own : state.install_root(sim);
  const std::string s(slug);
  ui::Row first(
      {widgets::plain_text("Into", 12, palette[5]),
       widgets::kit_text(shown ? state.shown_text(*shown) : std::string{}, ui::Font{"Consolas"}, 12, palette[4])});
  first.spacing(8).align_y(ui::Vertical::Center);
  // The tag shows whenever the add-on has its own folder, even if it cannot be edited here. It
  // takes the place of the change link in this row, and the link then moves to the row below, next
  // to the way back to the default folder.
  if (own) {
    first.push(product::this_addon_only(palette).any());
  } else if (editable) {
    first.push(showcase::change_folder(palette, sim, slug).any());
  }
  ui::Column col({first});
  col.spacing(6).padding({2, 0, 0, 0});
  // Going back to the default is offered only when there is an own folder to give up. With
  // editable false neither link appears in any case.
  if (editable && own)
    col.push(
        ui::row({showcase::change_folder(palette, sim, slug).any(),
                 product::folder_link("Use the default folder", palette, for_sim(sim, msg::UseDefaultFolder{s})).any()})
            .spacing(14));
  // The check is made on the folder actually shown, own or default, so a default root outside the
  // places the simulator loads from brings up the note as well.
  if (shown && !loads_folder(state, sim, *shown))
    col.push(widgets::plain_text("Outside Community: activate it with your add-on manager so " +
                                     std::string(sims::short_name(sim)) + " loads it.",
                                 12, palette[5]));
  return col;
}

}  // namespace library
