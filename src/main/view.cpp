/*
 * Turns the app state into one element tree, for either the full window or the compact one. In the
 * full window the push order is the drawing order: backdrop, rail and page, veil, page overlay,
 * Settings, update dialog, notices. One progress value, read once per build, drives the fade of
 * the layers that open over the page. The veil, the page overlay and the update dialog wait until
 * the detail snapshot is Idle, while Settings depends on its own flag alone. The state is taken as
 * const throughout, and input leaves as messages for the update.
 */
#include "main/view.h"

#include <chrono>

#include "api/base.h"
#include "jigsaw/state.h"
#include "jigsaw/view/view.h"
#include "library/view.h"
#include "main/helpers.h"
#include "main/notices_view.h"
#include "main/pages_view.h"
#include "main/router.h"
#include "main/router_checklists.h"
#include "main/router_reading.h"
#include "main/title_strip.h"
#include "main/view_parts.h"
#include "main/view_rail.h"
#include "ui/ui.h"
#include "widgets/buttons.h"
#include "widgets/decorations.h"
#include "widgets/fills.h"
#include "widgets/modal.h"
#include "widgets/radar_canvas.h"
#include "widgets/text.h"
#include "workshop/views.h"

namespace {

using ui::Length;

// The space must ask to fill, because the mouse area and the veil built on it have no other
// content to give them a size.
ui::Element<Message> filler() { return ui::space(Length::fill(), Length::fill()); }

// A transparent layer over the whole body that takes presses and the wheel.
ui::Element<Message> catcher(Message on_press) {
  // The wheel is answered with a message that does nothing instead of being left unhandled, so the
  // page underneath does not scroll behind an open layer.
  return ui::mouse_area(filler()).on_press(std::move(on_press)).on_scroll([](ui::mouse::WheelScrolled) {
    return Message(msg::Nothing{});
  });
}

ui::Element<Message> backdrop(const App& app) {
  const Length fill = Length::fill();
  // A ready backdrop picture replaces the live radar altogether. It is stretched to cover the body
  // and cropped where the proportions differ.
  if (const ui::ImageHandle* picture = backdrop_picture(app))
    return ui::image(*picture).width(fill).height(fill).content_fit(ui::ContentFit::Cover);
  // Labels near the top edge would otherwise draw over the title strip.
  const ui::ImageHandle* radar = app.atc_picture ? &*app.atc_picture : nullptr;
  // The radar pointer is null until the picture has been rendered, and the canvas is built either
  // way.
  auto canvas = ui::canvas_widget(widgets::RadarBackdrop<Message>(app.radar, app.radar_cache, radar, app.palette));
  return ui::container(canvas.width(fill).height(fill)).width(fill).height(fill).clip();
}

ui::Element<Message> veil(const App& app, float p) {
  // The darkness grows with the progress: halfway through, a dark palette gives 0.25 and a light
  // one 0.15.
  const float alpha = (app.palette.dark ? 0.5f : 0.3f) * p;
  return ui::container(filler())
      .width(Length::fill())
      .height(Length::fill())
      .style(style::fill(ui::Color::rgba(0, 0, 0, alpha), 0));
}

// The moment the update bar's stripes count from, taken once per process.
Instant stripes_origin() {
  // Set by the first call and kept from then on. A fresh origin per build would hold the stripes
  // near phase zero, and they would not move.
  static const Instant origin = now_instant();
  return origin;
}

// "Update to", or the self-update job's status once it runs. Without a known
// fraction the full bar's stripes move with the frame ticks.
ui::Element<Message> self_update_action(const App& app, const Palette& palette, const std::string& offered) {
  const auto status = workshop::job_status(app.workshop, apps::own_key);
  if (!status) return widgets::primary_button<Message>("Update to " + offered, palette, msg::StartSelfUpdate{});
  // With a measured fraction the stripes stand still. Otherwise the phase grows by 30 per second,
  // so 2 s after the origin it is 60.
  const float phase = status->measured ? 0.f : 30 * seconds_between(stripes_origin(), app.last_tick);
  widgets::Hatch bar(palette[8], palette[2], status->measured ? status->fraction : 1.0f, phase);
  return ui::column({widgets::plain_text(status->text, 12, palette[5]),
                     ui::canvas_widget(bar).width(Length::fill()).height(8)})
      .spacing(8)
      .width(Length::fixed(320))
      .align_x(ui::Horizontal::Center);
}

ui::Element<Message> update_dialog(const App& app, float p) {
  // The fade is applied to the palette, so every text and fill coloured from it appears together
  // with the dialog.
  const Palette palette = faded_palette(overlay_palette(app.palette), p);
  ui::Element<Message> content = ui::space();
  // Without an offer the content stays an empty space, and the card around it is still built.
  if (app.update_offer) {
    const std::string offered = app.update_offer->version.to_string();
    // The running version is parsed and printed again so that both numbers in the sentence have
    // the same format.
    const std::string running = catalog::Version::parse(app_version).to_string();
    const std::string text = "This version (" + running + ") can no longer work with " + api::site_host() +
                             ". Tarnwick " + offered +
                             " fixes that: it downloads, installs and restarts by itself, in a few seconds.";
    auto brand = ui::row({widgets::kit_text("QM", widgets::jost(), 22, palette[8]),
                          widgets::kit_text("TARNWICK", widgets::jost(), 22, palette[4])})
                     .spacing(6);
    auto column =
        ui::column({brand, ui::space().height(6),
                    widgets::kit_text("Time to update Tarnwick", widgets::jost(), 20, palette[4]),
                    widgets::plain_text(text, 13, palette[5]).line_height(1.55f).align_x(ui::Horizontal::Center),
                    ui::space().height(10), self_update_action(app, palette, offered)})
            .spacing(6)
            .align_x(ui::Horizontal::Center);
    content = ui::container(column).padding({30, 44}).center_x();
  }
  auto modal = widgets::modal_scrolled(content, palette, 520, overlay_snapshot(app), p);
  return ui::container(modal).width(Length::fill()).height(Length::fill()).padding(30).center();
}

}  // namespace

std::optional<ui::Element<Message>> page_overlay(const App& app, const Palette& palette, float p) {
  const Length fill = Length::fill();
  // About comes before any page test, so it hides whatever overlay the current page would have
  // shown. A press beside the card lands on the catcher and closes it.
  if (app.about_opened_at)
    return ui::stack({catcher(msg::CloseAbout{}),
                      ui::container(about::view(app, palette, p)).width(fill).height(fill).padding(30).center()})
        .width(fill)
        .height(fill);
  const float width = app.window_size.width;
  // Overlays are laid out in the body below the title strip, so the strip's height is taken off
  // the window's.
  const float height = app.window_size.height - title_strip_height;
  // A page whose view returns no layer does not end the search: control falls through to the tests
  // below and finally to the reading overlay.
  if (library_overlay_page(app.page))
    if (auto layer =
            library::overlays_view(app.library, palette, app.simulator, width, height, overlay_snapshot(app), p))
      return layer->map([](library::Message m) -> Message { return msg::Library{std::move(m)}; });
  if (app.page == Page::Workshop)
    if (auto layer = workshop::overlay_view(app.workshop, palette, width, height, overlay_snapshot(app), p))
      return layer->map([](workshop::Message m) -> Message { return msg::Workshop{std::move(m)}; });
  // The jigsaw's help belongs to its open board, so the plain games list passes on to the last
  // line.
  if (app.page == Page::Games && app.jigsaw->page_open)
    if (auto layer = jigsaw::how_to_play(app.jigsaw, palette, overlay_snapshot(app), p, rail_width(app)))
      return layer->map([](jigsaw::Message m) -> Message { return msg::Jigsaw{std::move(m)}; });
  return reading_overlay(app, palette, p);
}

namespace {

ui::Element<Message> main_window(const App& app) {
  const Length fill = Length::fill();
  // Until the snapshot state is Idle, the veil, the page overlay and the update dialog stay out of
  // the tree, so a picture taken meanwhile shows none of them.
  const bool captured = app.detail_snapshot == SnapshotState::Idle;
  const float p = modal_progress(app, std::chrono::steady_clock::now());

  ui::Stack body;
  body.width(fill).height(fill);
  body.push(backdrop(app));
  body.push(ui::row({rail_view(app), page_view(app)}).width(fill).height(fill));
  // Pushed after the page and before the overlay, so it darkens the first and leaves the second
  // clear.
  if (captured && dims_page(app)) body.push(veil(app, p));
  if (captured)
    if (auto layer = page_overlay(app, overlay_palette(app.palette), p)) body.push(std::move(*layer));
  if (app.settings_open) {
    // The catcher goes in before the panel. Presses on the panel reach its own controls, and those
    // beside it close Settings.
    body.push(catcher(msg::CloseSettings{}));
    // Aligned to the bottom left, the panel is placed by its padding: 98 from the bottom, and from
    // the left whatever anchor_left returns.
    body.push(ui::container(settings::panel(app, overlay_palette(app.palette), p))
                  .width(fill)
                  .height(fill)
                  .padding({16, 0, 98, settings::anchor_left(app)})
                  .align_x(ui::Horizontal::Left)
                  .align_y(ui::Vertical::Bottom));
  }
  if (captured && app.update_overlay_open) {
    // This catcher answers with a message that does nothing, so a press beside the update dialog
    // does not dismiss it, unlike About and Settings.
    body.push(catcher(msg::Nothing{}));
    body.push(update_dialog(app, p));
  }
  // Notices go last and stay visible above any overlay or dialog.
  body.push(notices_view(app));

  // The strip shares a column with the body instead of lying under its stack, so no veil or
  // catcher covers the title strip.
  auto window = ui::container(ui::column({title_strip(app), body}).width(fill).height(fill))
                    .width(fill)
                    .height(fill)
                    .style(style::fill(app.palette[0], 0));
  // A maximized window has no edges to drag, so it goes without the resize frame.
  if (app.maximized) return window;
  return ui::stack({window, resize_frame()}).width(fill).height(fill);
}

ui::Element<Message> compact_window(const App& app) {
  const Length fill = Length::fill();
  const Palette& p = app.palette;
  // Without a shown phase of an open checklist the window says so.
  ui::Element<Message> body =
      ui::container(widgets::plain_text("No flight open.", 12, p[5])).width(fill).height(fill).center();
  // The message above is only the fallback, and is replaced as soon as checklists_mini returns
  // something.
  if (auto mini = checklists_mini(app)) body = std::move(*mini);
  auto window = ui::container(ui::column({compact_title_bar(app), body}).width(fill).height(fill))
                    .width(fill)
                    .height(fill)
                    .style(style::bordered(p[0], p[6], 0));
  return ui::stack({window, resize_frame()}).width(fill).height(fill);
}

}  // namespace

ui::Element<Message> window_view(const App& app) {
  // Both compact modes, pinned or not, share one layout.
  return app.window_mode == WindowMode::Full ? main_window(app) : compact_window(app);
}
