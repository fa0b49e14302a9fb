#pragma once
// The articles screen drawn from its state: the list page (featured block and
// cards), the reader with its body sections, contents panel, compact bar and
// progress strip, and the picture viewer. Views change nothing; every action
// leaves as an articles::Message.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "articles/state.h"
#include "catalog/title_font.h"
#include "palette/palette.h"
#include "ui/canvas/path.h"
#include "ui/ui.h"
#include "widgets/veil.h"

namespace articles {

// The text styled as the catalog product with this key writes its title;
// none when the catalog has no such product.
using ProductTitle = std::function<std::optional<catalog::TitleText>(std::string_view key, std::string_view text)>;

// ---- Pieces shared by the cards and the reader ------------------------------

ui::AnyElement new_badge(ui::Color color, float alpha);
// A 135° gradient from the colour at 45 % brightness to the colour itself.
ui::AnyElement color_placeholder(ui::Color color, float alpha, ui::Radius radii);
ui::Element<Message> card_hover_area(ui::Element<Message> card, const std::string& slug);
// Author picture, name, and "{day} · {n} min read".
ui::AnyElement byline(const Article& article, ui::Color main, ui::Color secondary, float alpha);

// One stripe of the reading bar: a parallelogram 9 wide, its top shifted by
// `skew`, clamped to 0..clamp_width.
ui::canvas::Path slanted_bar_path(float clamp_width, float x, float skew, float height);

// The striped bar of how far an article has been read.
struct ReadingBar : ui::canvas::Program<Message> {
  std::optional<ui::Color> track;
  float fraction = 0;
  ui::Color fill;
  ReadingBar(std::optional<ui::Color> t, float f, ui::Color c) : track(t), fraction(f), fill(c) {}
  std::vector<ui::canvas::Geometry> draw(const std::monostate&, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override;
  // The frame's content, kept apart so it can be checked without a window.
  void paint(ui::canvas::Frame& frame) const;
};

// ---- Numbers and texts -------------------------------------------------------

// (1 − fraction) × minutes, rounded half away from zero, never below 1.
std::uint32_t minutes_left(float fraction, std::uint32_t reading_minutes);
// "MAR 2025" from "2025-03-14"; see the card's date rules.
std::string card_date_label(std::string_view date);
// 0..1: how far a card has eased into (or out of) its hovered look.
float hover_amount(const Articles& state, std::string_view slug, Clock::time_point now);
std::string header_text(std::size_t count);

// ---- List page ------------------------------------------------------------------

ui::AnyElement header_view(const Articles& state, const Palette& palette);
ui::Element<Message> list_view(const Articles& state, const ProductTitle& product_title, const Palette& palette,
                               float w, Clock::time_point now);
ui::Element<Message> featured_action(const Saved& saved, const Article& article, const Palette& palette);
ui::Element<Message> card_view(const Articles& state, const Article& article, float thumbnail_height,
                               const Palette& palette, Clock::time_point now);
std::size_t grid_columns(float w);
float thumbnail_height(float w);

// ---- Reader ------------------------------------------------------------------------

struct ReaderMetrics {
  bool wide = false;
  float content_width = 700;
  float panel_width = 760;
  float fraction = 0;
  std::uint32_t minutes_left = 1;
  float cover_shift = 0;
  float width = 0;  // the reader's width, the cover's too
};
ReaderMetrics reader_metrics(const Articles& state, const Article& article, float available_width);
// The contents entry in view: the last section whose top lies within 190 px of the offset.
std::size_t active_section(const std::vector<Section>& sections, const Heights& heights, float y);

std::optional<ui::Element<Message>> reader_view(const Articles& state, const ProductTitle& product_title,
                                                const Palette& palette, float available_width, Clock::time_point now);
// One element per section of the body, each reporting its height.
std::vector<ui::Element<Message>> section_elements(const ArticleBody& body, const Articles& state,
                                                   const Palette& palette, ui::Color subject_accent);
// The index of a figure picture in the body's list, 0 when it is not there.
std::uint32_t picture_index(const ArticleBody& body, std::string_view url);

// ---- Picture viewer ---------------------------------------------------------------

std::optional<ui::Element<Message>> image_viewer_view(const Articles& state, const Palette& palette, float window_width,
                                                      float window_height, const widgets::SharedSnapshot& snapshot,
                                                      float fade);

}  // namespace articles
