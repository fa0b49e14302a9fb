/*
 * Provides the small drawing and wording helpers that the list page and the reader are built from.
 * They keep no state of their own: what they return follows from their arguments, and the time is
 * passed in too. card_hover_area and hover_amount are two ends of one effect, the first sending
 * the hover messages and the second turning the hover state into a number from 0 to 1.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "articles/view.h"
#include "ui/canvas/frame.h"
#include "widgets/new_badge.h"
#include "widgets/text.h"

namespace articles {

using ui::Length;

ui::AnyElement new_badge(ui::Color color, float alpha) {
  return ui::container(widgets::kit_text("NEW", widgets::jost(), 10.5f, ui::Color::rgba(1, 1, 1, alpha)))
      .padding({2, 8})
      .style(style::new_badge(color, alpha));
}

ui::AnyElement color_placeholder(ui::Color color, float alpha, ui::Radius radii) {
  // Runs from the colour at 45 percent of its brightness to the full colour: a red part of 0.8
  // starts at 0.36.
  ui::Gradient g(3 * std::numbers::pi_v<float> / 4);
  g.add_stop(0, ui::Color::rgba(color.r * 0.45f, color.g * 0.45f, color.b * 0.45f, alpha))
      .add_stop(1, color.scale_alpha(alpha));
  ui::ContainerStyle s;
  s.background = g;
  s.border.radius = radii;
  return ui::container(ui::space()).width(Length::fill()).height(Length::fill()).style(s);
}

ui::Element<Message> card_hover_area(ui::Element<Message> card, const std::string& slug) {
  // The slug travels with each message, so the receiver can tell which card the pointer entered or
  // left.
  return ui::mouse_area(card.any())
      .on_press(Message(Open{slug}))
      .on_enter(Message(Hover{slug}))
      .on_exit(Message(Unhover{slug}))
      .interaction(ui::MouseInteraction::Pointer);
}

ui::AnyElement byline(const Article& article, ui::Color main, ui::Color secondary, float alpha) {
  auto lines = ui::column({widgets::plain_text(article.author, 12, main),
                           widgets::plain_text(byline_line(article), 12, secondary)})
                   .spacing(2);
  // Without a picture the name starts at the left edge: no gap for a missing avatar.
  if (!article.avatar) return lines;
  // The radius is half of the side of 34, which makes the picture round.
  ui::AnyElement avatar = ui::image(*article.avatar)
                              .width(34)
                              .height(34)
                              .content_fit(ui::ContentFit::Cover)
                              .border_radius(ui::Radius(17))
                              .opacity(alpha);
  return ui::row({avatar, lines}).spacing(10).align_y(ui::Vertical::Center);
}

// Clamps each corner to the range from 0 to clamp_width, so a bar at either end is cut off there.
// With clamp_width 20, x 18 and skew 4 the top corners both land on 20 and the lower ones on 20
// and 18, leaving a triangle.
ui::canvas::Path slanted_bar_path(float clamp_width, float x, float skew, float height) {
  // std::clamp needs its upper bound to be no less than the lower one, so a negative width is
  // raised to 0.
  const float w = std::max(clamp_width, 0.f);
  auto c = [w](float v) { return std::clamp(v, 0.f, w); };
  ui::canvas::Path path;
  path.move_to({c(x + skew), 0})
      .line_to({c(x + skew + 9), 0})
      .line_to({c(x + 9), height})
      .line_to({c(x), height})
      .close();
  return path;
}

void ReadingBar::paint(ui::canvas::Frame& frame) const {
  const float w = frame.width(), h = frame.height();
  if (track) {
    ui::canvas::Path path;
    path.rounded_rectangle({0, 0}, {w, h}, ui::Radius(h / 2));
    frame.fill(path, *track);
  }
  const float filled = std::clamp(fraction, 0.f, 1.f) * w;
  // Written as a negation so that a NaN fraction stops here too.
  if (!(filled > 0.5f)) return;
  ui::canvas::Path base;
  base.rounded_rectangle({0, 0}, {filled, h}, ui::Radius(h / 2));
  frame.fill(base, fill.with_alpha(0.62f * fill.a * fill.a));
  const float skew = 0.625f * h;
  // Bars 9 wide at steps of 15 leave gaps of 6. The start lies one bar and its slant left of the
  // edge, so no bar that is partly visible there is left out.
  for (float x = -9 - skew; x < filled; x += 15) frame.fill(slanted_bar_path(filled, x, skew, h), fill);
}

std::vector<ui::canvas::Geometry> ReadingBar::draw(const std::monostate&, const ui::Theme&, const ui::Rect& bounds,
                                                   const ui::Cursor&) const {
  ui::canvas::Frame frame(bounds.size());
  paint(frame);
  std::vector<ui::canvas::Geometry> out;
  out.push_back(std::move(frame).into_geometry());
  return out;
}

std::uint32_t minutes_left(float fraction, std::uint32_t reading_minutes) {
  const double left = std::round((1.0 - static_cast<double>(fraction)) * static_cast<double>(reading_minutes));
  std::uint32_t n = 0;
  // Covers NaN and fractions of 1 or more. The next test caps large values, because converting a
  // double that does not fit the integer is undefined.
  if (!(left > 0))
    n = 0;
  else if (left >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
    n = std::numeric_limits<std::uint32_t>::max();
  else
    n = static_cast<std::uint32_t>(left);
  // An unfinished article does not show 0 minutes: 0.97 of 10 minutes leaves 0.3, which rounds to
  // 0 and is shown as 1.
  return n == 0 ? 1 : n;
}

namespace {
// Whether byte i of a UTF-8 text starts a character (or is its end).
bool boundary(std::string_view text, std::size_t i) {
  // Bytes inside a character have 10 as their top two bits, which is what the mask tests.
  return i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
}
}  // namespace

// Takes the year and month by position: 2024-03-05 gives "MAR 2024". A month that is not a number
// falls back to JAN, and one out of range is clamped, so 13 gives DEC. A text shorter than four
// bytes leaves the year out.
std::string card_date_label(std::string_view date) {
  static constexpr const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  unsigned month = 1;
  if (date.size() >= 7 && boundary(date, 5) && boundary(date, 7)) {
    std::string_view digits = date.substr(5, 2);
    // One leading plus is accepted, so "+7" reads as 7, while a plus followed by a non-digit
    // fails.
    if (digits.front() == '+') digits.remove_prefix(1);
    unsigned value = 0;
    bool ok = !digits.empty();
    for (char ch : digits) {
      if (ch < '0' || ch > '9')
        ok = false;
      else
        value = value * 10 + static_cast<unsigned>(ch - '0');
    }
    if (ok) month = std::clamp(value, 1u, 12u);
  }
  std::string label = months[month - 1];
  label += ' ';
  if (date.size() >= 4 && boundary(date, 4)) label += date.substr(0, 4);
  return label;
}

float hover_amount(const Articles& state, std::string_view slug, Clock::time_point now) {
  auto progress = [now](Clock::time_point since) {
    const float s = std::chrono::duration<float>(now - since).count();
    return std::clamp(s / 0.22f, 0.f, 1.f);
  };
  // The hovered card is tested before the leaving one, so a card that is both rises. Over 0.22
  // seconds the rise is quick at first: half way it is at 0.875, and a leaving card has already
  // fallen to 0.125.
  if (state.hovered && *state.hovered == slug) {
    const float t = progress(state.hovered_at);
    return 1 - (1 - t) * (1 - t) * (1 - t);
  }
  if (state.leaving && state.leaving->slug == slug) {
    const float t = progress(state.leaving->at);
    return (1 - t) * (1 - t) * (1 - t);
  }
  return 0;
}

std::string header_text(std::size_t count) {
  return "Stories from the workshop \u00B7 " + std::to_string(count) + (count == 1 ? " article" : " articles");
}

}  // namespace articles
