// The details page of one app: the back button, the info column with its
// action card, the screenshot gallery, then the lower sections.
#include <cmath>

#include "catalog/helpers.h"
#include "dates/dates.h"
#include "ui/ui.h"
#include "widgets/button_styles.h"
#include "widgets/icons.h"
#include "widgets/link.h"
#include "widgets/text.h"
#include "widgets/washes.h"
#include "workshop/update.h"
#include "workshop/views.h"

namespace workshop {

using ui::Length;

namespace {

constexpr std::string_view chevron_left = R"(<path d="M15 6l-6 6 6 6"/>)";
constexpr std::string_view warning_icon = R"(<path d="M12 3.5L2.5 20h19z"/><path d="M12 10v4.5M12 17.2v.2"/>)";
constexpr std::string_view expand_icon = R"(<path d="M14 4h6v6M10 20H4v-6M20 4l-7 7M4 20l7-7"/>)";

ui::Text courier(std::string text, ui::Color color) {
  return widgets::kit_text(std::move(text), widgets::courier_bold(), 12, color);
}

El back_button(const Palette& palette) {
  auto face = ui::row({widgets::icon(chevron_left, 16, palette[4]), widgets::plain_text("Workshop", 13, palette[4])})
                  .spacing(4)
                  .align_y(ui::Vertical::Center);
  return ui::button(face)
      .on_press(Message(msg::BackToList{}))
      .padding({6, 12})
      .style(style::list_card_button(palette[1], palette[6], palette[4].a));
}

// An app that is already installed gets no notice, even when the runtime is absent; the notice is
// meant for the moment before an install.
bool runtime_notice_due(const Workshop& w, const apps::WorkshopApp& app) {
  return !w.dotnet_present && app.needs_dotnet9() && !w.installed.contains(app.key);
}

ui::AnyElement runtime_notice(const Palette& palette) {
  return ui::row({widgets::icon(warning_icon, 14, palette[14]),
                  widgets::plain_text("The .NET 9 Desktop Runtime is missing on this PC.", 12, palette[4])
                      .width(Length::fill()),
                  widgets::link<Message>("Get it", 12, palette[14], msg::OpenLink{runtime_download_url})})
      .spacing(8)
      .align_y(ui::Vertical::Center);
}

// Cuts off the decimals instead of rounding, so 0.999 reads "99 %" and 100 appears only once the
// fraction reaches 1. The test p > 0 sends negative values and NaN to 0, since converting those to
// an unsigned integer is undefined. There is no upper cap.
std::string percent(float fraction) {
  const float p = fraction * 100;
  return std::to_string(p > 0 ? static_cast<std::uint32_t>(p) : 0u) + " %";
}

// Builds the card from the first state that fits, in this order: a job under way, an update
// waiting, installed, not installed. A job comes first because its progress has to replace the
// buttons that could start another one. The uninstall link and the runtime notice are added after
// that, under conditions of their own.
El action_card(const Workshop& w, const apps::WorkshopApp& app, const Palette& palette, Instant now) {
  auto card = ui::column({}).spacing(10);
  const auto installed = w.installed.find(app.key);
  const bool own = app.key == apps::own_key;
  const auto status = job_status(w, app.key);
  if (status) {
    auto line = ui::row({widgets::plain_text(status->text, 12, palette[5]), ui::horizontal_space()})
                    .align_y(ui::Vertical::Center);
    // A percentage is shown just for a job that can be measured; job_bar receives the same flag
    // along with the fraction.
    if (status->measured) line.push(courier(percent(status->fraction), palette[4]));
    card.push(line);
    card.push(job_bar(w, app.key, status->measured, status->fraction, app, palette, now));
  } else if (installed != w.installed.end() && installed->second.version < app.version) {
    card.push(
        ui::row({accent_label("Update available", palette[8]), ui::horizontal_space(),
                 courier(version_text(installed->second.version) + " \u2192 " + version_text(app.version), palette[4])})
            .align_y(ui::Vertical::Center));
    card.push(primary_action("Update to " + version_text(app.version), palette, msg::Install{app.key}));
    // The app whose key is own_key is the running program itself: it gets a line about the restart
    // in place of an Open button.
    if (own)
      card.push(
          widgets::plain_text("Tarnwick closes, updates and restarts by itself, in a few seconds.", 12, palette[5])
              .line_height(1.5f));
    else
      card.push(secondary_action("Open " + app.name, palette, msg::Launch{app.key}));
  } else if (installed != w.installed.end()) {
    card.push(state_row(ok_chip("Up to date", palette), courier(version_text(installed->second.version), palette[4])));
    if (!own) card.push(secondary_action("Open " + app.name, palette, msg::Launch{app.key}));
  } else {
    card.push(primary_action("Install \u00B7 free", palette, msg::Install{app.key}));
    // With no known size the text stays empty, and the row keeps its layout with the version and
    // date at the left.
    std::string size = app.installer.size ? "Installer \u00B7 " + catalog::format_size(*app.installer.size) : "";
    card.push(
        ui::row({widgets::plain_text(
                     "v" + version_text(app.version) + " \u00B7 " +
                         short_date_text(app.released ? std::optional<std::string_view>(*app.released) : std::nullopt),
                     12, palette[5]),
                 ui::horizontal_space(), widgets::plain_text(std::move(size), 12, palette[5])}));
  }
  // Uninstalling is offered just when no job is running, the app is installed and it is not the
  // program itself. The link sends AskUninstall, which asks first rather than removing anything
  // directly.
  if (!status && installed != w.installed.end() && !own)
    card.push(ui::container(widgets::link<Message>("Uninstall\u2026", 11.5f, palette[5], msg::AskUninstall{app.key}))
                  .width(Length::fill())
                  .align_x(ui::Horizontal::Right));
  if (runtime_notice_due(w, app)) card.push(runtime_notice(palette));
  ui::ContainerStyle s;
  const ui::Color surface = palette[1];
  // Three factors make up the alpha: the surface's own, a fixed 0.72 and the page fade. An opaque
  // surface halfway through a fade, with palette[4].a at 0.5, ends at 0.36.
  s.background = surface.with_alpha(surface.a * 0.72f * palette[4].a);
  s.border = {palette[6], 1, 12};
  return ui::container(card).width(Length::fill()).padding(16).style(s);
}

// The fixed width of 330 is also subtracted in view() when the picture column is sized, so the two
// numbers must change together.
El info_column(const Workshop& w, const apps::WorkshopApp& app, const Palette& palette, Instant now) {
  const float ta = palette[4].a;
  auto column = ui::column({app_icon(app, 76, ta),
                            widgets::kit_text(app.name, widgets::jost(), 34, palette[4]).line_height(1.05f)})
                    .spacing(12)
                    .width(330);
  if (app.headline) {
    // The app's colour is first adjusted against the palette, then its alpha is multiplied by the
    // page fade, because it does not come from the faded palette entries as the other texts do.
    ui::Color c = Palette::readable(palette, app.color);
    column.push(widgets::kit_text(*app.headline, widgets::jost(ui::Weight::Medium), 18, c.with_alpha(c.a * ta)));
  }
  column.push(widgets::plain_text(app.tagline, 12.5f, palette[5]).line_height(1.6f));
  column.push(tag_chips(app.tags, palette));
  column.push(action_card(w, app, palette, now));
  return column;
}

El picture_column(const Workshop& w, const apps::WorkshopApp& app, const Palette& palette, float pw, Instant now) {
  // Without a start time the gallery stays an empty space. This check is also what allows
  // shot_shown_at to be dereferenced further down for the timer bar.
  if (!w.shot_shown_at) return ui::space();
  const float ta = palette[4].a;
  const std::size_t n = app.screenshots.size();
  // Limits the stored index to the last screenshot and gives 0 when there are none, where n - 1
  // would wrap round.
  const std::uint64_t shown = std::min<std::uint64_t>(w.shot, n > 0 ? n - 1 : 0);
  Fade fade;
  // For 1200 ms after a switch the previous screenshot is handed over along with the eased
  // progress. The divisor 1.2 is the same span in seconds, so the ratio stays below 1: at 600 ms,
  // ease_out receives 0.5. Later the fade keeps its default value and no previous picture is
  // passed.
  if (w.shot_switched_at && now - *w.shot_switched_at < std::chrono::milliseconds(1200))
    fade = std::pair{w.previous_shot, ease_out(seconds_since(*w.shot_switched_at, now) / 1.2f)};
  // The stage is 0.6 times as high as it is wide, so a width of 800 gives a height of 480.
  auto stage = shot_stage(app, shown, fade, pw, std::round(0.6f * pw), ta);
  // This return must stay ahead of the caption below, which reads screenshots[shown] and would be
  // out of range for an empty list.
  if (n == 0) return El(stage);

  const auto& caption = app.screenshots[shown].caption;
  const ui::Color muted = palette[5];
  // The colour is copied so that the style function can capture it by value and does not depend on
  // the palette reference still being valid when it runs.
  const ui::Color hover = palette[7];
  auto expand = ui::button(widgets::icon(expand_icon, 14, muted))
                    .on_press(Message(msg::OpenViewer{shown}))
                    .padding(4)
                    .style([hover](const ui::Theme&, ui::ButtonStatus status) {
                      ui::ButtonStyle s;
                      if (status == ui::ButtonStatus::Hovered) s.background = hover;
                      s.border = {ui::Color::transparent(), 0, 6};
                      return s;
                    });
  auto caption_row = ui::row({widgets::plain_text(caption.value_or(""), 12, muted).width(Length::fill()),
                              courier(std::to_string(shown + 1) + " / " + std::to_string(n), muted), expand})
                         .spacing(10)
                         .align_y(ui::Vertical::Center);
  auto column = ui::column({stage, caption_row}).spacing(8).width(pw);
  if (n > 1) {
    // Shares the width among n thumbnails after taking off the n - 1 gaps of 8, which must match
    // the strip's spacing. With pw = 800 and 5 screenshots that is (800 - 32) / 5 = 153.6, floored
    // to 153 so that the strip never grows wider than the stage; the height becomes 92.
    const float tw = std::floor((pw - 8 * static_cast<float>(n - 1)) / static_cast<float>(n));
    const float th = std::round(0.6f * tw);
    ui::Color accent = Palette::accent(palette, app.color);
    accent.a *= ta;
    // Runs from 0 to 1 over 7 seconds and then stays full: 3.5 seconds gives 0.5. It only feeds
    // the bar; moving on to the next screenshot is not done here.
    const float timer = std::min(seconds_since(*w.shot_shown_at, now) / 7.0f, 1.0f);
    auto strip = ui::row({}).spacing(8);
    for (std::size_t i = 0; i < n; ++i) {
      const bool current = i == shown;
      ui::ContainerStyle frame;
      // Each thumbnail has a border of the same width, transparent unless it is the current one,
      // so a change of selection does not shift the layout. The picture is 4 smaller in both
      // directions to leave 2 on each side for that border.
      frame.border = {current ? accent : ui::Color::transparent(), 2, 7};
      auto thumb = ui::image(app.screenshots[i].thumb)
                       .width(tw - 4)
                       .height(th - 4)
                       .border_radius(5)
                       .content_fit(ui::ContentFit::Cover)
                       .opacity(current ? ta : 0.6f * ta);
      ui::Stack layers({ui::container(thumb).padding(2).style(frame)});
      // The spacer of th - 5 and the bar of 3 add up to th - 2, which puts the bar right above the
      // lower border of the frame.
      if (current)
        layers.push(ui::column({ui::space().height(th - 5),
                                ui::canvas_widget(ProgressBar(accent, timer)).width(Length::fill()).height(3)}));
      strip.push(ui::button(layers)
                     .on_press(Message(msg::ShowShot{i}))
                     .padding(0)
                     .style([](const ui::Theme&, ui::ButtonStatus) { return ui::ButtonStyle{}; }));
    }
    column.push(strip);
  }
  return column;
}

// The layers are pushed from back to front: the app's picture if there is one, a wash in the page
// colour, then a faint tint of the app's colour. The fade is applied by hand to the picture and
// the tint, as neither takes its alpha from the palette.
ui::AnyElement backdrop_band(const Workshop& w, const apps::WorkshopApp& app, const Palette& palette) {
  const float ta = palette[4].a;
  // The empty space at the bottom of the stack holds the 640 height whether or not a backdrop has
  // been found for the app.
  ui::Stack band({ui::space(Length::fill(), Length::fixed(640))});
  band.width(Length::fill()).height(640);
  if (const auto found = w.backdrops.find(app.key); found != w.backdrops.end())
    band.push(ui::image(found->second)
                  .width(Length::fill())
                  .height(640)
                  .content_fit(ui::ContentFit::Cover)
                  .opacity((palette.dark ? 0.55f : 0.4f) * ta));
  band.push(ui::container(ui::space()).width(Length::fill()).height(640).style(style::panel_wash(palette[0])));
  band.push(ui::container(ui::space())
                .width(Length::fill())
                .height(640)
                .style(style::corner_wash(app.color.with_alpha(0.14f * ta * app.color.a))));
  return band;
}

}  // namespace

// The filling space between the two elements pushes them to opposite edges; its height shrinks, so
// it adds none to the row.
El state_row(El left, El right) {
  return ui::row({left.any(), ui::space(Length::fill(), Length::shrink()), right.any()}).align_y(ui::Vertical::Center);
}

// Puts the page together as two layers: the backdrop band behind, the page content in front. The
// caller supplies the content width and the current time, and now is passed on so that the fades,
// timers and hover effects of one frame agree with each other.
El view(const Workshop& w, const apps::WorkshopApp& app, const Palette& palette, float width, Instant now) {
  // What is left after the info column of 330 and the gap of 30, but at least 320: a width of 1100
  // gives 740, while 600 would give 240 and is raised to 320. Both numbers repeat values set in
  // the layout and have to follow them.
  const float pw = std::max(width - 330 - 30, 320.0f);
  auto top = ui::row({ui::container(info_column(w, app, palette, now)).padding({8, 0, 0, 0}),
                      picture_column(w, app, palette, pw, now)})
                 .spacing(30)
                 .align_y(ui::Vertical::Top);
  auto page = ui::column({back_button(palette), ui::space().height(18), top, ui::space().height(30),
                          lower_row(w, app, palette)})
                  .width(width);
  // The gap is added together with the section, so a page without other apps does not end in blank
  // space.
  if (auto more = more_section(w, app, palette, now)) {
    page.push(ui::space().height(34));
    page.push(*more);
  }
  // The filling space below the band takes the remaining height, which keeps the band at the top
  // when the content is taller than 640.
  auto under = ui::column({backdrop_band(w, app, palette), ui::space(Length::shrink(), Length::fill())});
  auto content = ui::container(page).padding({22, 28}).max_width(1400);
  return ui::stack({under, content});
}

}  // namespace workshop
