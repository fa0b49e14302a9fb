// The showcase's media: picture cards, the gallery strip or mosaic, and the
// videos under their category tabs with the sliding indicator.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "library/showcase/showcase.h"
#include "widgets/button_styles.h"
#include "widgets/chips.h"
#include "widgets/fills.h"
#include "widgets/icons.h"
#include "widgets/text.h"

namespace {

using library::Element;
using library::Message;
using ui::Length;
namespace lm = library::msg;

constexpr std::string_view kPlayIcon =
    R"(<circle cx="12" cy="12" r="10"/><path d="M10 8.3v7.4l6-3.7z" fill="black" stroke="none"/>)";
constexpr std::string_view kExternalIcon =
    R"(<path d="M14 4h6v6M20 4l-9 9M18 14v5a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V7a1 1 0 0 1 1-1h5"/>)";
constexpr float kTabWidth = 124;
// The tab row in videos_section places each tab with spacing 2, so this must stay kTabWidth plus
// that spacing. If either changes alone, the indicator drifts further off with each tab to the
// right.
constexpr float kTabStep = 126;  // tab width and the row's spacing

std::string watch_address(const catalog::Video& v) { return "https://www.youtube.com/watch?v=" + v.youtube; }

// Every cell takes one equal portion of its row, so a row with fewer cells would give each of them
// more width. Callers that want a fixed grid must fill up the row themselves.
Element cell(Element content) { return ui::container(content.any()).width(Length::fill_portion(1)); }

float ease_in_out_cubic(float t) { return t < 0.5f ? 4 * t * t * t : 1 - std::pow(2 - 2 * t, 3.0f) / 2; }

}  // namespace

namespace product {

Element shade(float height, float alpha) {
  return ui::container(ui::space()).width(Length::fill()).height(height).style(style::shade(alpha));
}

Element play_icon(float height, ui::Color colour) {
  return ui::container(widgets::icon(kPlayIcon, 34, colour)).width(Length::fill()).height(height).center();
}

// Builds the card as layers of one shared height, so shade, icon and label line up with the
// picture. The overlay variant decides which layers follow the picture, and None adds nothing. The
// whole stack becomes one button that sends the given message.
Element picture_card(const ui::ImageHandle& picture, float height, const Overlay& overlay, Message message) {
  ui::Stack stack({ui::image(picture)
                       .width(Length::fill())
                       .height(height)
                       .content_fit(ui::ContentFit::Contain)
                       .border_radius(ui::Radius(8))});
  std::visit(
      [&](const auto& o) {
        using O = std::decay_t<decltype(o)>;
        // The shade is pushed ahead of the icon or text so that it darkens the picture and leaves
        // what is drawn on it bright.
        if constexpr (std::is_same_v<O, overlay::Play>) {
          stack.push(shade(height, 0.35f).any());
          stack.push(play_icon(height).any());
        } else if constexpr (std::is_same_v<O, overlay::Label>) {
          stack.push(shade(height, 0.55f).any());
          stack.push(ui::container(widgets::kit_text(o.text, widgets::jost(), 12, ui::Color::white()))
                         .width(Length::fill())
                         .height(height)
                         .padding(8)
                         .align_x(ui::Horizontal::Right)
                         .align_y(ui::Vertical::Bottom));
        }
      },
      overlay);
  return ui::button(stack).on_press(std::move(message)).padding(0).style(style::text_button());
}

}  // namespace product

namespace showcase {

Element section_header(std::string_view title, std::optional<std::size_t> count, std::optional<Element> trailing,
                       const Palette& palette) {
  ui::Row row({widgets::section_title(title, palette)});
  row.spacing(10).align_y(ui::Vertical::Center).width(Length::fill());
  if (count) row.push(widgets::count_badge(*count, palette));
  // The filling space takes up the free width and so moves the trailing element to the right edge.
  if (trailing) {
    row.push(ui::space().width(Length::fill()));
    row.push(trailing->any());
  }
  return row;
}

// The index must be below p.gallery.size(), as it is not checked here. The same index goes into
// the message, so the viewer opens on the picture that was pressed.
Element gallery_card(const product::Product& p, std::size_t index, float height) {
  return product::picture_card(p.gallery[index].thumb, height, product::overlay::None{}, lm::OpenViewer{p.slug, index});
}

// Decides which gallery pictures the mosaic shows; picture 0 is kept for the large card. Without a
// trailer the grid is 1 to 5 and more is 6. A trailer with a preview picture gives 1 to 4 and 5,
// and a trailer without one gives 2 to 5 and 6. In each case trailer, grid and the last card add
// up to six small cards.
GalleryPlan gallery_plan(const library::LibraryState& state, const product::Product& p) {
  GalleryPlan plan;
  plan.trailer = product::trailer(p);
  std::size_t first = 1, count = 5;
  if (plan.trailer) {
    count = 4;
    if (auto it = state.preview_pictures.find(plan.trailer->youtube); it != state.preview_pictures.end())
      plan.poster = it->second;
    else
      first = 2;  // gallery picture 1 stands in for the missing thumbnail
  }
  plan.more = first + count;
  // The comparison is strict because more is itself an index that gets drawn: with more = 6 the
  // mosaic needs at least seven pictures.
  plan.mosaic = p.gallery.size() > plan.more;
  // The strip has no place for a trailer, so it is dropped. The grid is still filled below and may
  // hold indices past the end of a small gallery, so callers must test mosaic before using it.
  if (!plan.mosaic) plan.trailer = nullptr;
  for (std::size_t i = first; i < first + count; ++i) plan.grid.push_back(i);
  return plan;
}

std::optional<Element> gallery_section(const library::LibraryState& state, const product::Product& p,
                                       const Palette& palette) {
  const std::size_t n = p.gallery.size();
  if (n == 0) return std::nullopt;
  const GalleryPlan plan = gallery_plan(state, p);
  ui::Column section({section_header("GALLERY", n, std::nullopt, palette).any()});
  section.spacing(12);
  // This branch is reached only when n is at most plan.more, which is 5 or 6, so the single row
  // never holds more than six pictures.
  if (!plan.mosaic) {
    ui::Row strip;
    strip.spacing(8);
    for (std::size_t i = 0; i < n; ++i) strip.push(cell(gallery_card(p, i, 134.4f)).any());
    section.push(strip);
    return section;
  }
  std::vector<Element> cards;
  if (plan.trailer)
    cards.push_back(product::picture_card(plan.poster ? *plan.poster : p.gallery[1].thumb, 96, product::overlay::Play{},
                                          lm::OpenLink{watch_address(*plan.trailer)}));
  for (std::size_t i : plan.grid) cards.push_back(gallery_card(p, i, 96));
  // The label gives the size of the whole gallery, not the number left over: with 20 pictures it
  // reads "20 photos" and opens the viewer at plan.more.
  cards.push_back(product::picture_card(p.gallery[plan.more].thumb, 96,
                                        product::overlay::Label{std::to_string(n) + " photos \u2192"},
                                        lm::OpenViewer{p.slug, plan.more}));
  ui::Column rows;
  rows.spacing(8).width(Length::fill_portion(3));
  // Reads exactly six cards without a bounds check, relying on gallery_plan to supply that number.
  for (std::size_t r = 0; r < 2; ++r) {
    ui::Row row;
    row.spacing(8);
    for (std::size_t c = 0; c < 3; ++c) row.push(cell(cards[r * 3 + c]).any());
    rows.push(row);
  }
  // The large card is 200 high to match the two small rows beside it: 96 + 8 + 96.
  section.push(ui::row({ui::container(gallery_card(p, 0, 200).any()).width(Length::fill_portion(2)), rows}).spacing(8));
  return section;
}

// Lists each type once, in the order in which it first appears, so types A, B, A give A, B. The
// result has at least one entry whenever the product has videos, and videos_section relies on that
// when it indexes the list.
std::vector<std::string> video_categories(const product::Product& p) {
  std::vector<std::string> out;
  for (const catalog::Video& v : p.videos)
    if (std::find(out.begin(), out.end(), v.type) == out.end()) out.push_back(v.type);
  return out;
}

// Returns the indicator's position in tabs, its left edge and its width. Until a tab has been
// changed it rests under the selected tab; after that the place comes from state.tab_from and the
// elapsed time, and selected is no longer read.
TabIndicator tab_indicator(const library::LibraryState& state, std::size_t selected, library::TimePoint now) {
  if (!state.tab_changed_at) {
    const float p = static_cast<float>(selected);
    return {p, p * kTabStep, kTabWidth};
  }
  const auto [from, to] = state.tab_from;
  const float elapsed = std::chrono::duration<float>(now - *state.tab_changed_at).count();
  // The slide lasts 0.3 seconds. Clamping holds the bar at its target afterwards, however late the
  // next drawing comes.
  const float t = std::clamp(elapsed / 0.3f, 0.0f, 1.0f);
  const float p = from + ease_in_out_cubic(t) * (to - from);
  float d = 0;
  // The bar narrows to half its width midway and is recentred. From tab 0 to tab 2, halfway gives
  // p = 1, d = 0.5, width 62 and x = 126 + 31 = 157. The test on from and to avoids a division by
  // zero.
  if (from != to) d = 0.5f * std::sin(std::clamp((p - from) / (to - from), 0.0f, 1.0f) * std::numbers::pi_v<float>);
  const float w = (1 - d) * kTabWidth;
  return {p, p * kTabStep + (kTabWidth - w) / 2, w};
}

std::optional<Element> videos_section(const library::LibraryState& state, const product::Product& p,
                                      const Palette& palette, library::TimePoint now) {
  if (p.videos.empty()) return std::nullopt;
  const std::vector<std::string> categories = video_categories(p);
  std::size_t s = 0;
  // The stored tab may name a category that this product lacks; then s stays 0 and the first
  // category is shown.
  if (state.showcase_tab)
    if (auto it = std::find(categories.begin(), categories.end(), *state.showcase_tab); it != categories.end())
      s = static_cast<std::size_t>(it - categories.begin());
  const std::string& chosen = categories[s];
  const TabIndicator bar = tab_indicator(state, s, now);

  ui::Font medium = widgets::jost();
  medium.weight = ui::Weight::Medium;
  ui::Row tabs;
  tabs.spacing(2);
  for (std::size_t i = 0; i < categories.size(); ++i) {
    const std::string& c = categories[i];
    const auto count = std::count_if(p.videos.begin(), p.videos.end(), [&](auto& v) { return v.type == c; });
    auto label = ui::row({widgets::kit_text(c, medium, 13, c == chosen ? palette[4] : palette[5]),
                          widgets::plain_text(std::to_string(count), 11, palette[5])})
                     .spacing(5)
                     .align_y(ui::Vertical::Center);
    // The message carries the bar's present, possibly fractional position, so a press during a
    // slide can start the next one from where the bar is drawn.
    tabs.push(ui::button(ui::container(label).width(Length::fill()).align_x(ui::Horizontal::Center))
                  .on_press(Message(lm::SelectShowcaseTab{c, bar.position, static_cast<float>(i)}))
                  .width(kTabWidth)
                  .padding({4, 0})
                  .style(style::text_button()));
  }
  // A blank of width bar.x pushes the bar into place, measured from the same left edge as the
  // tabs.
  auto indicator = ui::row({ui::space().width(bar.x).height(2),
                            ui::container(ui::space()).width(bar.width).height(2).style(style::fill(palette[8], 0))});

  ui::Column grid;
  grid.spacing(14);
  ui::Row row;
  std::size_t in_row = 0;
  for (const catalog::Video& v : p.videos) {
    if (v.type != chosen) continue;
    ui::Stack picture;
    // White reads on a preview picture; on the light theme's pale placeholder
    // the badge takes the muted text colour so it stays visible.
    ui::Color badge = ui::Color::white();
    if (auto it = state.preview_pictures.find(v.youtube); it != state.preview_pictures.end())
      picture.push(ui::image(it->second)
                       .width(Length::fill())
                       .height(118)
                       .content_fit(ui::ContentFit::Contain)
                       .border_radius(ui::Radius(8)));
    else {
      picture.push(ui::container(ui::space()).width(Length::fill()).height(118).style(style::raised_card(palette)));
      if (!palette.dark) badge = palette[5];
    }
    picture.push(product::play_icon(118, badge).any());
    auto card = ui::column({picture, ui::row({widgets::plain_text(v.title, 12, palette[4]).width(Length::fill()),
                                              widgets::icon(kExternalIcon, 13, palette[5])})
                                         .spacing(8)
                                         .align_y(ui::Vertical::Center)})
                    .spacing(6);
    row.push(
        cell(ui::button(card).on_press(Message(lm::OpenLink{watch_address(v)})).padding(0).style(style::text_button()))
            .any());
    // A full row is handed to the grid and replaced by a new one, so the next card does not join
    // the old row.
    if (++in_row == 3) {
      grid.push(row.spacing(12));
      row = ui::Row{};
      in_row = 0;
    }
  }
  if (in_row > 0) {
    // Blank portions complete the last row: with four videos it holds one card and two blanks, and
    // the card keeps a third of the width.
    for (; in_row < 3; ++in_row) row.push(ui::space().width(Length::fill_portion(1)));
    grid.push(row.spacing(12));
  }
  // The badge counts the videos of all categories, while the grid holds just the chosen one.
  return ui::column({section_header("VIDEOS", p.videos.size(), std::nullopt, palette).any(),
                     ui::column({tabs, indicator}).spacing(6), grid})
      .spacing(12);
}

}  // namespace showcase
