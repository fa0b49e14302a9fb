/*
 * Builds the small labels of the kit: version chips, badges, counters, release-note lines and
 * striped cards. Each function composes texts, rows and containers into a finished element and
 * holds no state, so a change of input means building it again. Versions share one font through
 * `version_text`, and the two palette-based chips share one frame.
 */
#include "widgets/chips.h"

#include <string>

#include "ui/widget/canvas.h"
#include "ui/widget/container.h"
#include "ui/widget/linear.h"
#include "widgets/container_styles.h"
#include "widgets/decorations.h"
#include "widgets/text.h"

namespace widgets {
namespace {

ui::Text version_text(std::string text, ui::Color color) {
  return kit_text(std::move(text), courier_bold(), 12, color);
}

ui::AnyElement chip_frame(ui::AnyElement content, const Palette& palette) {
  return ui::container(std::move(content)).padding({3, 8}).style(style::chip(palette[2], palette[6]));
}

}  // namespace

ui::AnyElement version_chip(const catalog::Version& version, const Palette& palette) {
  return chip_frame(version_text(version.to_string(), palette[4]), palette);
}

// Old version first in palette[4], then an arrow and the newer one in palette[8].
ui::AnyElement update_chip(const catalog::Version& installed, const catalog::Version& newer, const Palette& palette) {
  auto row = ui::row({version_text(installed.to_string(), palette[4]),
                      version_text("\u2192 " + newer.to_string(), palette[8])})
                 .spacing(6)
                 .align_items(ui::Alignment::Start);
  return chip_frame(row, palette);
}

// Takes no palette: the alpha goes into both text colours and the container style, so the badge
// fades as one. With nothing installed, only the newer version is shown, without an arrow.
ui::AnyElement update_badge(const std::optional<catalog::Version>& installed, const catalog::Version& newer,
                            float alpha) {
  const ui::Color white = ui::Color::white().with_alpha(alpha);
  ui::AnyElement content;
  if (installed)
    content = ui::row({version_text(installed->to_string(), white),
                       version_text("\u2192 " + newer.to_string(), kBadgeGold.with_alpha(alpha))})
                  .spacing(6);
  else
    content = version_text(newer.to_string(), white);
  return ui::container(content).padding({3, 8}).style(style::update_badge(alpha));
}

// Prints the number in full, zero included; hiding an empty counter is up to the caller.
ui::AnyElement count_badge(std::uint64_t count, const Palette& palette) {
  return ui::container(plain_text(std::to_string(count), 11, palette[5]))
      .padding({0, 7})
      .style(style::pill(palette[2], palette[6]));
}

// A sub line uses a dash and ignores `bullet`.
ui::AnyElement release_line(std::string_view text, const ui::Color& bullet, const Palette& palette, bool sub) {
  auto mark = sub ? plain_text("\u2013", 12, palette[5]) : plain_text("\u25C6", 8, bullet);
  // The view is copied into a string, so the element does not depend on the caller's buffer.
  auto line = sub ? plain_text(std::string(text), 12, palette[5]) : plain_text(std::string(text), 12.5f, palette[4]);
  // The fixed mark column lines up the texts whatever the mark: they start at 12 + 4 = 16, or at
  // 18 + 16 = 34 for a sub line. Start alignment keeps the mark beside the first line when the
  // text wraps.
  return ui::row({mark.width(12), line.width(ui::Length::fill())})
      .spacing(4)
      .align_items(ui::Alignment::Start)
      .padding({0, 0, 0, sub ? 18.f : 0.f});
}

ui::AnyElement stripe_card(ui::AnyElement content, const ui::Color& color, const Palette& palette) {
  auto stripe = ui::canvas_widget(EdgeStripe(color, 10)).width(4).height(ui::Length::fill());
  auto body = ui::container(std::move(content)).width(ui::Length::fill());
  // Shrink lets the body decide the height; the stripe, which asks to fill, follows it.
  auto row = ui::row({stripe, body}).height(ui::Length::shrink());
  return ui::container(row).width(ui::Length::fill()).style(style::card(palette));
}

}  // namespace widgets
