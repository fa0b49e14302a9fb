// The two overlays of the page: the uninstall confirmation and the
// screenshot viewer, drawn with the palette faded by the opening progress.
#include <algorithm>

#include "ui/ui.h"
#include "widgets/button_styles.h"
#include "widgets/buttons.h"
#include "widgets/icons.h"
#include "widgets/modal.h"
#include "widgets/state_styles.h"
#include "widgets/text.h"
#include "workshop/views.h"

namespace workshop {

using ui::Length;

namespace {

constexpr std::string_view chevron_left = R"(<path d="M15 6l-6 6 6 6"/>)";
constexpr std::string_view chevron_right = R"(<path d="M9 6l6 6-6 6"/>)";

// The same t fades the icon and the button style, so the arrow appears in step with the rest of
// the overlay.
El arrow(std::string_view icon, float t, Message message) {
  return ui::button(widgets::icon(icon, 22, ui::Color::white().with_alpha(t)))
      .on_press(std::move(message))
      .padding({5, 10})
      .style(style::media_arrow(t));
}

// Stacks two full-size layers: a mouse area that carries the backdrop, then the centred card above
// it. A press on the lower layer sends Dismiss, and a turn of the wheel there is answered with
// Ignore. Both overlays go through here, so they close the same way and differ just in the
// backdrop they pass.
El placed(El modal, ui::ContainerStyleFn backdrop) {
  auto catcher = ui::mouse_area(ui::container(ui::space(Length::fill(), Length::fill()))
                                    .width(Length::fill())
                                    .height(Length::fill())
                                    .style(std::move(backdrop)))
                     .on_press(Message(msg::Dismiss{}))
                     .on_scroll([](ui::mouse::WheelScrolled) { return Message(msg::Ignore{}); });
  // The card keeps its presses: only one beside it reaches the catcher.
  auto centred =
      ui::container(ui::opaque(modal.any())).width(Length::fill()).height(Length::fill()).padding(30).center();
  return ui::stack({catcher, centred}).width(Length::fill()).height(Length::fill());
}

// Text and buttons take their colours from the faded copy p, while the backdrop gets t and the
// unfaded palette's dark flag. The ConfirmUninstall message carries no key; the app shown is the
// one overlay_view looked up from w.confirm_uninstall.
El confirmation(const apps::WorkshopApp& app, const Palette& palette, float t) {
  const Palette p = palette.faded(t);
  auto column =
      ui::column(
          {widgets::kit_text("Uninstall " + app.name + "?", widgets::jost(), 18, p[4]),
           widgets::plain_text(
               "Its settings stay on this PC, so a reinstall picks them up. Windows will ask for permission.", 13, p[5])
               .line_height(1.5f),
           ui::row({ui::horizontal_space(), widgets::secondary_button<Message>("Cancel", p, Message(msg::Dismiss{})),
                    widgets::danger_button<Message>("Uninstall", msg::ConfirmUninstall{})})
               .spacing(10)
               .align_y(ui::Vertical::Center)})
          .spacing(14);
  auto modal = widgets::modal(ui::container(column).padding(22), p, 440, 0, 1, nullptr, t);
  // The window's own veil already dims the page under this dialog.
  return placed(modal, style::overlay_dim(t, true, palette.dark));
}

El viewer(const apps::WorkshopApp& app, std::uint64_t index, const Palette& palette, float width, float height,
          const widgets::SharedSnapshot& snapshot, float t) {
  const Palette p = palette.faded(t);
  const std::size_t n = app.screenshots.size();
  // The index is pulled back to the last screenshot: with 5 screenshots an index of 9 becomes 4.
  // Zero screenshots need their own case, because n - 1 would wrap round to a huge unsigned
  // number.
  const std::size_t i = n == 0 ? 0 : std::min<std::uint64_t>(index, n - 1);
  auto header =
      ui::container(
          ui::row(
              {widgets::kit_text(widgets::upper(app.name) + " \u00B7 SCREENSHOTS", widgets::jost(), 15, p[4]),
               ui::horizontal_space(),
               widgets::kit_text(std::to_string(i + 1) + " / " + std::to_string(n), widgets::courier_bold(), 12, p[5]),
               widgets::close_button<Message>(16, p, msg::Dismiss{})})
              .spacing(14)
              .align_y(ui::Vertical::Center))
          .padding({12, 18});
  ui::Stack area;
  area.width(Length::fill()).height(Length::fill());
  // With no screenshots i and n are both 0, so this test also guards the array access; a filler
  // then keeps the area's size. The 70 at each side keeps the picture clear of the arrows, which
  // are pushed later and so lie above it.
  if (i < n)
    area.push(ui::container(ui::image(app.screenshots[i].full)
                                .width(Length::fill())
                                .height(Length::fill())
                                .content_fit(ui::ContentFit::Contain)
                                .opacity(t))
                  .width(Length::fill())
                  .height(Length::fill())
                  .padding({0, 70, 0, 70}));
  else
    area.push(ui::space(Length::fill(), Length::fill()));
  // Arrows make sense from two screenshots on. They send a step relative to the current one, -1 or
  // 1, and what happens at either end is left to whoever handles StepViewer.
  if (n > 1)
    area.push(ui::container(ui::row({arrow(chevron_left, t, msg::StepViewer{-1}).any(), ui::horizontal_space(),
                                     arrow(chevron_right, t, msg::StepViewer{1}).any()})
                                .align_y(ui::Vertical::Center)
                                .width(Length::fill()))
                  .width(Length::fill())
                  .height(Length::fill())
                  .padding({0, 14, 0, 14})
                  .center_y());
  const std::string caption = i < n ? app.screenshots[i].caption.value_or("") : "";
  auto caption_line =
      ui::container(widgets::plain_text(caption, 13, p[4])).width(Length::fill()).padding({10, 0, 0, 0}).center_x();
  // The accent is worked out from the unfaded palette, so the fade has to be multiplied in by hand
  // through the alpha of p[4].
  ui::Color accent = Palette::accent(palette, app.color);
  accent.a *= p[4].a;
  auto strip = ui::row({}).spacing(8);
  for (std::size_t j = 0; j < n; ++j) {
    auto thumb = ui::image(app.screenshots[j].thumb)
                     .width(84)
                     .height(52)
                     .border_radius(6)
                     .content_fit(ui::ContentFit::Cover)
                     .opacity(t);
    // A thumbnail sends its distance from the current screenshot, the same message the arrows use:
    // with i = 2, thumbnail 5 sends 3, thumbnail 0 sends -2 and the current one sends 0. Both
    // indexes are made signed before the subtraction, as an unsigned difference would wrap for
    // thumbnails to the left.
    strip.push(ui::button(ui::container(thumb).padding(2).style(style::selection_ring(accent, j == i, 8)))
                   .on_press(Message(msg::StepViewer{static_cast<std::int32_t>(j) - static_cast<std::int32_t>(i)}))
                   .padding(0)
                   .style([](const ui::Theme&, ui::ButtonStatus) { return ui::ButtonStyle{}; }));
  }
  auto column = ui::column({header, ui::container(area).width(Length::fill()).height(Length::fill()), caption_line,
                            ui::container(strip).width(Length::fill()).center_x().padding({8, 0, 14, 0})});
  // The card follows the window less a margin, held between 480 and 1600 wide and 360 and 1100
  // high. A window of 1280 by 800 gives 1120 by 730; one 600 wide would give 440 and is raised to
  // 480.
  const float mw = std::min(1600.0f, std::max(480.0f, width - 160));
  const float mh = std::min(1100.0f, std::max(360.0f, height - 70));
  auto modal = widgets::modal(column, p, mw, mh, 0.88f, snapshot, t);
  // The backdrop style is left empty, so this layer adds no dimming of its own here, yet it still
  // catches the presses beside the card.
  return placed(modal, [](const ui::Theme&) { return ui::ContainerStyle{}; });
}

}  // namespace

// Chooses at most one overlay, and the uninstall question wins over the viewer. An empty result
// means there is nothing to draw, which is also the answer when the stored key no longer leads to
// an app.
std::optional<El> overlay_view(const Workshop& w, const Palette& palette, float width, float height,
                               const widgets::SharedSnapshot& snapshot, float t) {
  if (w.confirm_uninstall) {
    const apps::WorkshopApp* app = w.app(*w.confirm_uninstall);
    // Returns here instead of falling through, so a pending question whose app is not found does
    // not bring up the viewer.
    if (!app) return std::nullopt;
    return confirmation(*app, palette, t);
  }
  if (w.selected && w.viewer)
    if (const apps::WorkshopApp* app = w.app(*w.selected))
      return viewer(*app, *w.viewer, palette, width, height, snapshot, t);
  return std::nullopt;
}

}  // namespace workshop
