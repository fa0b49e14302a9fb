// The list side of the page: the header, the grouped cards, and the pieces a
// card is made of, which the details page shares.
#include <cmath>
#include <numbers>

#include "ui/ui.h"
#include "widgets/buttons.h"
#include "widgets/decorations.h"
#include "widgets/fills.h"
#include "widgets/icons.h"
#include "widgets/text.h"
#include "widgets/washes.h"
#include "workshop/views.h"

namespace workshop {

using ui::Length;

namespace {

constexpr std::string_view check_icon = R"(<path d="M5 12.5l4.5 4.5L19 7.5"/>)";

// Runs at 135 degrees from the colour darkened to 45 percent to the colour itself. ta scales the
// opacity of both stops; the cards take it from the alpha of palette[4].
ui::Gradient placeholder_gradient(ui::Color c, float ta) {
  ui::Gradient g(3 * std::numbers::pi_v<float> / 4);
  g.add_stop(0, ui::Color{c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, ta}).add_stop(1, c.with_alpha(c.a * ta));
  return g;
}

// The cross-fade of the list's rotating pictures, while it runs.
Fade list_fade(const Workshop& w, std::size_t n, Instant now) {
  if (!w.list_switched_at || n <= 1) return std::nullopt;
  const float e = seconds_since(*w.list_switched_at, now);
  // is_animating reports movement for the same 1200 ms, so the two limits must change together.
  if (now - *w.list_switched_at >= std::chrono::milliseconds(1200)) return std::nullopt;
  // The pair is the outgoing picture's index and the incoming one's opacity. Adding n before
  // taking 1 away keeps the index in range at step 0: with three pictures that gives 2, and step
  // 4, where picture 1 is current, gives 6 % 3 = 0.
  return std::pair{(w.list_step + n - 1) % n, ease_out(e / 1.2f)};
}

std::string percent_text(float fraction) {
  const float p = fraction * 100;
  // Rounds down, so 0.999 shows as 99. Zero, negative and NaN fractions fail the comparison and
  // give 0, as a cast to unsigned could not represent the last two.
  return std::to_string(p > 0 ? static_cast<std::uint32_t>(p) : 0u);
}

// Picks one state by priority. A job's status comes first and hides the install and update buttons
// while it lasts; then come not installed, out of date, the program itself and up to date. The
// details button follows in every case.
ui::AnyElement state_line(const Workshop& w, const apps::WorkshopApp& app, const Palette& palette, Instant now) {
  auto line = ui::row({}).spacing(12).align_y(ui::Vertical::Center);
  const auto installed = w.installed.find(app.key);
  if (auto status = job_status(w, app.key)) {
    line.push(ui::container(job_bar(w, app.key, status->measured, status->fraction, app, palette, now)).width(140));
    std::string text = status->text;
    // A measured job that has reached 1 drops the number and keeps only its text.
    if (status->measured && status->fraction < 1) text += " " + percent_text(status->fraction) + " %";
    line.push(widgets::plain_text(std::move(text), 12, palette[5]));
  } else if (installed == w.installed.end()) {
    line.push(widgets::primary_button<Message>("Install", palette, msg::Install{app.key}));
    line.push(widgets::plain_text("Free \u00B7 v" + version_text(app.version), 12, palette[5]));
  } else if (installed->second.version < app.version) {
    line.push(
        widgets::primary_button<Message>("Update to " + version_text(app.version), palette, msg::Install{app.key}));
    line.push(widgets::kit_text(version_text(installed->second.version) + " \u2192 " + version_text(app.version),
                                widgets::courier_bold(), 12, palette[8]));
  } else if (app.key == apps::own_key) {
    // The program's own entry has no exe to launch, so it gets no Open button.
    line.push(ok_chip("Up to date \u00B7 " + version_text(installed->second.version), palette));
  } else {
    line.push(ok_chip("Installed \u00B7 " + version_text(installed->second.version), palette));
    line.push(widgets::secondary_button<Message>("Open", palette, Message(msg::Launch{app.key})));
  }
  line.push(widgets::text_button<Message>("Details \u2192", palette, msg::OpenApp{app.key}));
  return ui::container(line).padding({4, 0, 0, 0});
}

// h is the hover amount from 0 to 1. The tint goes a fraction k from the surface towards the app's
// colour, and its alpha is worked out separately: in dark mode a surface at 0.5 and an opaque
// colour give 0.5 + 0.5 * 0.24 = 0.62, which is then scaled by ta.
ui::ContainerStyleFn card_style(const apps::WorkshopApp& app, const Palette& palette, bool featured, float h) {
  const float ta = palette[4].a;
  const ui::Color surface = palette[1];
  const float k = palette.dark ? 0.24f : 0.14f;
  ui::Color tint = mix(surface, app.color, k);
  tint.a = (surface.a + (app.color.a - surface.a) * k) * ta;
  const ui::Color gold = palette[8];
  if (featured) {
    const float a8 = gold.a;
    return style::app_card(surface, tint, gold.with_alpha(0.75f * ta * a8 + h * (a8 - 0.75f * ta * a8)),
                           gold.with_alpha((0.32f + 0.14f * h) * ta * a8), 0, 34 + 10 * h, true);
  }
  ui::Color accent = Palette::accent(palette, app.color);
  accent.a *= 0.8f;
  // At rest h is 0, which zeroes the app-coloured alpha and both sizes; a featured card keeps a
  // glow even then.
  return style::app_card(surface, tint, mix(palette[6], accent, h), app.color.with_alpha(0.22f * h * ta * app.color.a),
                         8 * h, 36 * h, false);
}

}  // namespace

ui::AnyElement app_icon(const apps::WorkshopApp& app, float side, float ta) {
  if (app.icon) return ui::image(*app.icon).width(side).height(side).content_fit(ui::ContentFit::Contain).opacity(ta);
  // Without an icon a gradient square takes its place, the corners rounded by 22 percent of the
  // side: 52 gives 11.44.
  ui::ContainerStyle s;
  s.background = placeholder_gradient(app.color, ta);
  s.border = {ui::Color::transparent(), 0, 0.22f * side};
  return ui::container(ui::space()).width(side).height(side).style(s);
}

ui::AnyElement ok_chip(std::string text, const Palette& palette) {
  return ui::row({widgets::icon(check_icon, 13, palette[11]),
                  widgets::kit_text(widgets::upper(text), widgets::jost(), 11, palette[11])})
      .spacing(5)
      .align_y(ui::Vertical::Center);
}

ui::AnyElement tag_chips(const std::vector<std::string>& tags, const Palette& palette) {
  auto row = ui::row({}).spacing(6);
  ui::ContainerStyle chip;
  chip.background = palette[2];
  chip.border = {palette[6], 1, 6};
  for (const auto& tag : tags)
    row.push(ui::container(widgets::plain_text(tag, 11, palette[5])).padding({1, 7}).style(chip));
  return row;
}

ui::AnyElement shot_image(const apps::WorkshopApp& app, std::size_t index, float width, float height, float radius) {
  return ui::image(app.screenshots[index].full)
      .width(width)
      .height(height)
      .border_radius(radius)
      .content_fit(ui::ContentFit::Cover);
}

// Stacks its layers from back to front: shadow, outgoing picture, current picture, frame. During a
// fade the outgoing picture stays at ta while the current one rises over it to the same value, so
// the stage does not dim halfway as it would if both changed. Without pictures, a panel with the
// app's icon fills the same space.
ui::AnyElement shot_stage(const apps::WorkshopApp& app, std::uint64_t index, Fade fade, float w, float h, float ta) {
  const std::size_t n = app.screenshots.size();
  const ui::Color c = app.color;
  // The shadow weakens with a transparent colour but does not vanish: at ta = 1, an alpha of 1
  // gives 0.5 and an alpha of 0 gives 0.275.
  const ui::Color shadow{c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, 0.5f * ta * (0.55f + 0.45f * c.a)};
  ui::Stack stack({ui::container(ui::space()).width(w).height(h).style(style::shadow_panel(shadow, ta, 10))});
  if (n > 0) {
    // An index past the end shows the last picture; n is above 0 here, so n - 1 cannot wrap.
    const std::size_t current = std::min<std::uint64_t>(index, n - 1);
    // An outgoing index the app does not have is left out, and the current picture then fades in
    // over the shadow panel alone.
    if (fade && fade->first < n)
      stack.push(ui::image(app.screenshots[fade->first].full)
                     .width(w)
                     .height(h)
                     .border_radius(10)
                     .content_fit(ui::ContentFit::Cover)
                     .opacity(ta));
    stack.push(ui::image(app.screenshots[current].full)
                   .width(w)
                   .height(h)
                   .border_radius(10)
                   .content_fit(ui::ContentFit::Cover)
                   .opacity(fade ? fade->second * ta : ta));
  } else {
    ui::ContainerStyle panel;
    panel.background = placeholder_gradient(c, ta);
    panel.border = {ui::Color::transparent(), 0, 10};
    stack.push(ui::container(app_icon(app, 64, ta)).width(w).height(h).center().style(panel));
  }
  ui::ContainerStyle frame;
  frame.border = {ui::Color::white().with_alpha(0.12f * ta), 1, 10};
  stack.push(ui::container(ui::space()).width(w).height(h).style(frame));
  return stack;
}

ui::AnyElement pager_bar(ui::Color color) {
  ui::ContainerStyle s;
  s.background = color;
  s.border = {ui::Color::transparent(), 0, 2};
  return ui::container(ui::space()).width(14).height(3).style(s);
}

ui::AnyElement job_bar(const Workshop& w, std::string_view key, bool measured, float fraction,
                       const apps::WorkshopApp& app, const Palette& palette, Instant now) {
  // A measured bar keeps its hatch still. Otherwise the bar is drawn full and the hatch moves 30
  // units for each second since the job was queued, so 2 s give a phase of 60. Without a job the
  // phase stays 0.
  float phase = 0;
  if (!measured)
    if (const WorkshopJob* j = w.job(key)) phase = seconds_since(j->queued_at, now) * 30;
  widgets::Hatch hatch(Palette::accent(palette, app.color), palette[2], measured ? fraction : 1.0f, phase);
  return ui::canvas_widget(hatch).width(Length::fill()).height(8);
}

El header_view(const Workshop& w, const Palette& palette) {
  auto row =
      ui::row({widgets::plain_text("Free Windows apps, made by Quillmoor for its own needs first", 12, palette[5])})
          .spacing(14)
          .align_y(ui::Vertical::Center)
          .width(Length::fill());
  // Applies the same test as UpdateAll, so the number shown is that of the apps the button would
  // queue.
  std::size_t count = 0;
  for (const auto& a : w.apps)
    if (w.update_available(a) && !w.job(a.key)) ++count;
  if (count == 0) return row;
  row.push(ui::horizontal_space());
  row.push(widgets::primary_button<Message>(count == 1 ? "Update all" : "Update all (" + std::to_string(count) + ")",
                                            palette, msg::UpdateAll{}));
  return row;
}

El app_card_body(const Workshop& w, const apps::WorkshopApp& app, const Palette& palette, float content_width,
                 bool featured, Instant now) {
  const float ta = palette[4].a;
  auto names = ui::column({widgets::kit_text(app.name, widgets::jost(), 24, palette[4])}).spacing(2);
  if (app.headline) {
    ui::Color c = Palette::readable(palette, app.color);
    names.push(widgets::kit_text(*app.headline, widgets::jost(ui::Weight::Medium), 15, c.with_alpha(c.a * ta)));
  }
  auto head = ui::row({app_icon(app, 52, ta), names}).spacing(14).align_y(ui::Vertical::Center);
  auto info = ui::column({head, widgets::plain_text(app.tagline, 12.5f, palette[5]).line_height(1.55f),
                          tag_chips(app.tags, palette), state_line(w, app, palette, now)})
                  .spacing(9)
                  .width(Length::fill());

  // At a content width of 1000 the slot is 440 wide and the stage inside it 480.
  const float shot_w = std::round(content_width * 0.44f);
  const std::size_t n = app.screenshots.size();
  // The cards share list_step and so turn together, each wrapped by its own count: at step 5 a
  // card with three pictures shows index 2, one with two shows index 1. Without pictures the
  // remainder would divide by zero, hence the separate case.
  const std::uint64_t current = n == 0 ? 0 : w.list_step % n;
  // The panel is 40 px wider than its slot and runs past the card's right
  // edge, cut off there: the negative right padding gives it that room (a
  // child is otherwise laid out within its container), the clip cuts it.
  auto stage = ui::container(shot_stage(app, current, list_fade(w, n, now), 40 + shot_w, 180, ta))
                   .width(shot_w)
                   .padding({0, -40, 0, 0})
                   .clip(true);
  auto area = ui::column({stage}).spacing(10);
  if (n > 1) {
    ui::Color on = Palette::accent(palette, app.color);
    on.a *= ta;
    const ui::Color off = palette[5].with_alpha(0.4f * ta * palette[5].a);
    auto pager = ui::row({}).spacing(4).padding({0, 0, 0, 10});
    for (std::size_t i = 0; i < n; ++i) pager.push(pager_bar(i == current ? on : off));
    area.push(pager);
  }
  auto card_row = ui::row({ui::container(info).padding({22, 0, 22, 24}), ui::container(area).center_y()})
                      .spacing(26)
                      .align_y(ui::Vertical::Center);
  const float h = w.hover_amount(app.key, now);
  auto card = ui::container(card_row).width(Length::fill()).style(card_style(app, palette, featured, h));
  // Hover and Unhover carry the app's key, which lets update tell a late exit from the card that
  // is hovered now.
  return ui::mouse_area(card)
      .on_press(Message(msg::OpenApp{app.key}))
      .on_enter(Message(msg::Hover{app.key}))
      .on_exit(Message(msg::Unhover{app.key}))
      .interaction(ui::MouseInteraction::Pointer);
}

El app_list(const Workshop& w, const Palette& palette, float content_width, Instant now) {
  auto list = ui::column({}).spacing(14);
  std::vector<std::uint32_t> ids;
  for (const auto& g : w.groups) {
    ids.push_back(g.id);
    std::vector<const apps::WorkshopApp*> members;
    for (const auto& a : w.apps)
      if (a.group && *a.group == g.id) members.push_back(&a);
    if (members.empty()) continue;
    const ui::Color muted = palette[5];
    auto heading =
        ui::row({widgets::kit_text(widgets::upper(g.name), widgets::jost(), 13, g.featured ? palette[8] : palette[5]),
                 widgets::plain_text(g.tagline, 12, muted.with_alpha(0.8f * muted.a * muted.a))})
            .spacing(10)
            .align_y(ui::Vertical::Center);
    list.push(ui::container(heading).padding({12, 0, 0, 0}));
    for (const auto* a : members) list.push(app_card_body(w, *a, palette, content_width, g.featured, now));
  }
  // Apps with no group, or with a group id the feed does not define, come last and without a
  // heading, so they still appear. The flag puts the 12 px gap in once, before the first of them,
  // and leaves it out when there are none.
  bool gap = false;
  for (const auto& a : w.apps) {
    if (!is_ungrouped(ids, a)) continue;
    if (!gap) list.push(ui::space().height(12));
    gap = true;
    list.push(app_card_body(w, a, palette, content_width, false, now));
  }
  return ui::container(list).padding({0, 0, 20, 0});
}

}  // namespace workshop
