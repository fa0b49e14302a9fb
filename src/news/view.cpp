/*
 * Builds the news page's widgets from a News that it only reads, keeping nothing between calls.
 * view puts the header above one card per post inside the scrollable and, when there is room, sets
 * the month index beside it. Presses and scrolling come back as Messages for update. Sensors
 * around the header and the cards report their heights, from which News works out where each post
 * lies, so the spacings used here and the layout constants of the state have to stay equal.
 */
#include "news/view.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <variant>

#include "dates/dates.h"
#include "rich/runs.h"
#include "widgets/button_styles.h"
#include "widgets/buttons.h"
#include "widgets/colour_ops.h"
#include "widgets/event_mappers.h"
#include "widgets/fills.h"
#include "widgets/layout_helpers.h"
#include "widgets/link.h"
#include "widgets/state_styles.h"
#include "widgets/text.h"
#include "widgets/washes.h"

namespace news {
namespace {

using ui::Length;

using style::paint::record;
using widgets::default_font;

ui::AnyElement filled(ui::Color c, Length w, Length h, float radius = 0) {
  return ui::container(ui::space()).width(w).height(h).style(style::fill(c, radius));
}

// ---- Header, index -------------------------------------------------------------

ui::Element<Message> header(const News& news, const Palette& palette) {
  // Counts badges, not unread posts, so the number holds still while scrolling marks posts as
  // read.
  const std::size_t n = news.new_ids.size();
  auto row = ui::row({widgets::kit_text("NEWS", widgets::jost(), 26, palette[4]),
                      widgets::plain_text(source_line(n), 12, palette[5])})
                 .spacing(14)
                 .align_y(ui::Vertical::Center)
                 .width(Length::fill());
  // With no badges there is nothing to clear, and the link is left out.
  if (n > 0) {
    row.push(ui::horizontal_space());
    row.push(widgets::link<Message>("Mark all as read", 12, palette[5], Message(MarkAllRead{})));
  }
  // The reported height becomes news.header_height, which every computed post position starts
  // from.
  return ui::sensor(row).anticipate(0).on_resize([](ui::Size s) { return Message(HeaderMeasured{s.height}); });
}

// A post seen during this visit is already in the read set but keeps its badge, so both sets are
// asked. The dot goes away once the post is read and the badges are renewed or cleared.
bool marked(const News& news, const NewsItem& item) {
  return !news.read.ids.contains(item.id) || news.new_ids.contains(item.id);
}

ui::Element<Message> index_entry(const News& news, std::size_t i, const Palette& palette) {
  const NewsItem& item = news.items[i];
  // The anchor is worked out from the scroll offset, so the highlighted entry moves along as the
  // list scrolls.
  const bool current = i == news.anchor;
  const ui::Color dot = Palette::accent(palette, item.accent);
  auto row = ui::row({filled(dot.scale_alpha(0.85f), Length::fixed(6), Length::fixed(6), 3),
                      widgets::plain_text(item.label, 11.5f, current ? palette[8] : palette[5])})
                 .spacing(8)
                 .align_y(ui::Vertical::Center);
  if (marked(news, item)) row.push(filled(palette[8], Length::fixed(6), Length::fixed(6), 3));
  auto entry = ui::row({filled(current ? palette[8] : palette[6], Length::fixed(2), Length::fill()),
                        ui::container(row).padding({4, 10, 4, 10})});
  return ui::button(entry)
      .padding(0)
      .width(Length::fill())
      .on_press(Message(ScrollToItem{i}))
      .style(style::ghost_button(palette[7], 4));
}

ui::Element<Message> side_index(const News& news, const Palette& palette) {
  auto column = ui::column({widgets::kit_text("ALL NEWS", widgets::jost(), 11, palette[5])}).spacing(2);
  // Starts empty, so leading posts without a date get no heading. Only neighbouring posts are
  // compared: a month that comes back after another one gets a second heading.
  std::string previous;
  const ui::Color heading = palette[5].scale_alpha(0.75f * palette[4].a);
  for (std::size_t i = 0; i < news.items.size(); ++i) {
    // "2024-03-05T10:00:00Z" gives the key "2024-03".
    const std::string key = news.items[i].posted.substr(0, 7);
    if (key != previous)
      column.push(
          ui::container(widgets::kit_text(month_heading(key), widgets::jost(), 10, heading)).padding({10, 0, 2, 12}));
    previous = key;
    column.push(index_entry(news, i, palette));
  }
  auto scroll = ui::scrollable(column)
                    .width(Length::fill())
                    .height(Length::fill())
                    .vertical_scrollbar({10, 3, 10, std::nullopt})
                    .style(style::scrollbar(palette[5], 1));
  return ui::container(scroll).width(Length::fixed(282)).height(Length::fill()).padding({78, 36, 20, 36});
}

// ---- Card ----------------------------------------------------------------------

ui::Color shade_of(ui::Color accent) { return {accent.r * 0.45f, accent.g * 0.45f, accent.b * 0.45f, 1}; }

// Stacks the band from back to front: the cover or a gradient, a scrim tinted with the accent, the
// date and title at the bottom, and the NEW badge on top. Each full-size layer repeats the height
// of 210 and, where it paints, the rounded top corners, so that no layer shows past another.
ui::Element<Message> cover_band(const News& news, const NewsItem& item, const Lookups& lookups,
                                const Palette& palette) {
  // The alpha of palette[4] is applied by hand to picture, gradient, scrim and text, so that the
  // layers fade together.
  const float a = palette[4].a;
  const ui::Radius top(14, 14, 0, 0);
  ui::Stack band;
  band.width(Length::fill()).height(Length::fixed(210));
  if (item.cover) {
    band.push(ui::image(*item.cover)
                  .width(Length::fill())
                  .height(Length::fixed(210))
                  .content_fit(ui::ContentFit::Cover)
                  .border_radius(top)
                  .opacity(a));
  } else {
    // The angle is 3/4 of pi, or 135 degrees. The gradient runs from a dark shade of the accent to
    // deep_accent.
    ui::Gradient g(3 * std::numbers::pi_v<float> / 4);
    g.add_stop(0, shade_of(item.accent).scale_alpha(a)).add_stop(1, deep_accent(item.accent).scale_alpha(a));
    band.push(ui::container(ui::space())
                  .width(Length::fill())
                  .height(Length::fixed(210))
                  .style(record(g, {ui::Color::transparent(), 0, top})));
  }
  // Half of what shade_of gives: 0.45 / 2 = 0.225 of the accent.
  const ui::Color half{item.accent.r * 0.225f, item.accent.g * 0.225f, item.accent.b * 0.225f, 1};
  band.push(ui::container(ui::space())
                .width(Length::fill())
                .height(Length::fixed(210))
                .style(style::card_scrim(half, top, a)));

  const ui::Color white = ui::Color::rgba(1, 1, 1, a);
  ui::AnyElement title;
  std::optional<catalog::TitleText> styled;
  // Only product subjects are looked up. product_title may be unset or return nothing, and then
  // the upper-cased label in the standard title font is used.
  if (item.subject && !item.subject->is_app && lookups.product_title)
    styled = lookups.product_title(*item.subject, item.label);
  if (styled)
    title = ui::text(styled->text).font(styled->font).size(32).line_height(1.1f).color(white);
  else
    title = ui::text(widgets::upper(item.label)).font(widgets::jost()).size(28).line_height(1.1f).color(white);
  auto text = ui::column({widgets::plain_text(short_date_text(item.posted), 11.5f, white.scale_alpha(0.85f)), title})
                  .spacing(6);
  band.push(ui::container(text)
                .width(Length::fill())
                .height(Length::fixed(210))
                .align_y(ui::Vertical::Bottom)
                .padding({0, 22, 16, 22}));
  // Tests new_ids and not the read set; otherwise the badge would vanish as soon as the card
  // counted as seen.
  if (news.new_ids.contains(item.id)) {
    auto badge = ui::container(widgets::kit_text("NEW", widgets::jost(), 10.5f, white))
                     .padding({2, 8})
                     .style(style::fill(palette[8], 6));
    band.push(ui::container(badge).padding(14));
  }
  return band;
}

// The line appears only for a subject whose install state is 0 (up to date) or 1 (update
// available). A higher state, a post without a subject or an unset lookup gives nothing, and the
// card leaves the line out.
std::optional<ui::Element<Message>> subject_line(const NewsItem& item, const Lookups& lookups, const Palette& palette) {
  if (!item.subject || !lookups.install_state) return std::nullopt;
  const std::uint8_t state = lookups.install_state(*item.subject);
  if (state > 1) return std::nullopt;
  const Subject& subject = *item.subject;
  const ui::Color accent = Palette::accent(palette, item.accent);
  const std::string said = state == 1 ? "You have " + subject.name + " installed."
                                      : "You have " + subject.name + " installed \u00B7 up to date.";
  // Both buttons send the same message; is_app decides in update whether the scroll offset is kept
  // for the way back.
  const Message open(OpenSubject{subject.key, subject.is_app});
  ui::Element<Message> action = state == 1
                                    ? widgets::primary_button<Message>("Update available \u2192", palette, open)
                                    : widgets::text_button<Message>("Open " + subject.name + " \u2192", palette, open);
  auto row = ui::row({filled(accent, Length::fixed(8), Length::fixed(8), 4),
                      widgets::plain_text(said, 12.5f, palette[4]), action})
                 .spacing(12)
                 .align_y(ui::Vertical::Center);
  return ui::Element<Message>(
      ui::container(row).width(Length::fill()).padding({10, 22, 10, 22}).style(style::fill_mix(palette[2], accent)));
}

ui::Element<Message> quote_row(ui::Element<Message> paragraph, ui::Color bar) {
  return ui::row({filled(bar, Length::fixed(3), Length::fill()), ui::container(paragraph).padding({8, 16, 8, 16})});
}

// Chooses font, size and colour by block kind and leaves the text itself to rich_paragraph.
// Headings share one style with subheadings, and quotes share one with callouts.
ui::Element<Message> body_block(const News& news, const rich::RichBlock& block, ui::Color body,
                                const Palette& palette) {
  const ui::Font jost = widgets::jost();
  return std::visit(
      [&](const auto& b) -> ui::Element<Message> {
        using B = std::decay_t<decltype(b)>;
        if constexpr (std::is_same_v<B, rich::Paragraph>) {
          return rich_paragraph(news, b.spans, 13.5f, body, default_font(), palette);
        } else if constexpr (std::is_same_v<B, rich::Heading> || std::is_same_v<B, rich::Subheading>) {
          return ui::container(rich_paragraph(news, b.spans, 16, palette[4], jost, palette)).padding({6, 0, 0, 0});
        } else if constexpr (std::is_same_v<B, rich::Quote> || std::is_same_v<B, rich::Callout>) {
          return quote_row(rich_paragraph(news, b.spans, 13.5f, palette[4].scale_alpha(0.78f),
                                          default_font(ui::FontStyle::Italic), palette),
                           palette[8]);
        } else if constexpr (std::is_same_v<B, rich::List>) {
          auto column = ui::column().spacing(5);
          // The bullet uses the same size and line height as the entry's text, which keeps it
          // level with the first line.
          for (const rich::Spans& entry : b.items)
            column.push(ui::row({widgets::plain_text("\u2022", 13.5f, palette[8]).line_height(1.6f),
                                 rich_paragraph(news, entry, 13.5f, body, default_font(), palette)})
                            .spacing(10));
          return column;
        } else {
          // Figures and tables come here and draw nothing, but they still count as blocks in the
          // preview length.
          return ui::space(Length::shrink(), Length::shrink());
        }
      },
      block);
}

ui::Element<Message> picture_strip(std::size_t index, const NewsItem& item, const Palette& palette) {
  const float a = palette[4].a;
  auto row = ui::row().spacing(8).padding({6, 22, 6, 22}).width(Length::fill());
  // There are three slots whatever the gallery holds. Empty ones are filled with space of the same
  // portion, so a single picture takes a third of the width instead of all of it.
  for (std::size_t j = 0; j < 3; ++j) {
    if (j >= item.gallery.size()) {
      row.push(ui::space(Length::fill_portion(1), Length::shrink()));
      continue;
    }
    auto picture = ui::image(item.gallery[j])
                       .width(Length::fill())
                       .height(Length::fixed(118))
                       .content_fit(ui::ContentFit::Cover)
                       .border_radius(ui::Radius(8))
                       .opacity(a);
    // j is the position in the gallery, so the viewer opens on the picture that was pressed.
    auto button = ui::button(picture)
                      .padding(0)
                      .width(Length::fill())
                      .style(style::text_button())
                      .on_press(Message(OpenViewer{index, j}));
    // The third picture is veiled when more follow: a gallery of 5 shows "+2", counting those
    // without a slot. With exactly 3 there is no veil.
    if (j == 2 && item.gallery.size() >= 4) {
      auto veil = ui::container(widgets::kit_text("+" + std::to_string(item.gallery.size() - 3), widgets::jost(), 20,
                                                  ui::Color::white()))
                      .width(Length::fill())
                      .height(Length::fixed(118))
                      .center()
                      .style(style::shade(0.5f * a));
      row.push(ui::container(ui::stack({button, veil}).width(Length::fill())).width(Length::fill_portion(1)));
    } else {
      row.push(ui::container(button).width(Length::fill_portion(1)));
    }
  }
  return row;
}

ui::Element<Message> footer(const NewsItem& item, bool expanded, const Palette& palette) {
  auto row = ui::row().spacing(12).align_y(ui::Vertical::Center).padding({8, 22, 16, 22}).width(Length::fill());
  // The button is offered only when the preview hides something. It sends the wanted state, not a
  // toggle, so the same message handled twice does no harm.
  if (item.preview < item.body.blocks.size())
    row.push(widgets::text_button<Message>(expanded ? "Show less \u2191" : "Read more \u2193", palette,
                                           Message(SetExpanded{item.id, !expanded})));
  // Pushes the link to the right edge, with or without a button before it.
  row.push(ui::horizontal_space());
  if (item.discord_url)
    row.push(
        widgets::link<Message>("Discuss on Discord \u2197", 11.5f, palette[5], Message(OpenUrl{*item.discord_url})));
  return row;
}

// ---- Rich paragraph ------------------------------------------------------------

ui::Element<Message> emoji_picture(const News& news, const std::string& src, const Palette& palette) {
  // Decoded GIF frames come first, then the still picture from the cache. Without either, an empty
  // 18 by 18 square holds the place, so the text does not shift when the picture arrives.
  ui::AnyElement picture;
  if (const auto frames = news.gif_frames.find(src); frames != news.gif_frames.end())
    picture = ui::Animated(frames->second).width(18).height(18);
  else if (const auto cached = news.emoji_pictures.find(src); cached != news.emoji_pictures.end())
    picture = ui::image(cached->second).width(18).height(18).content_fit(ui::ContentFit::Contain).opacity(palette[4].a);
  else
    picture = ui::space(Length::fixed(18), Length::fixed(18));
  // The gap of 4 is part of the emoji's piece, since the flow row sets no spacing of its own.
  return ui::row({picture, ui::space(Length::fixed(4), Length::shrink())});
}

}  // namespace

std::string source_line(std::size_t new_count) {
  // Zero drops the count altogether; 3 adds "3 new since your last visit".
  if (new_count == 0) return "From #announcements on Discord";
  return "From #announcements on Discord \u00B7 " + std::to_string(new_count) + " new since your last visit";
}

// The width has to exceed 900, so exactly 900 shows no index, and neither does a single post.
bool side_index_shown(float content_width, std::size_t posts) { return content_width > 900 && posts >= 2; }

// Turns a key such as "2024-03" into "MARCH 2024". It accepts arbitrary text: the year is whatever
// stands before the first dash, or the whole key without one, and the month always ends up within
// the table.
std::string month_heading(std::string_view key) {
  static constexpr const char* months[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                           "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  const std::size_t dash = key.find('-');
  const std::string_view year = dash == std::string_view::npos ? key : key.substr(0, dash);
  // Stays 0 when no month can be read.
  unsigned month = 0;
  if (dash != std::string_view::npos) {
    std::string_view digits = key.substr(dash + 1);
    // from_chars takes no plus sign, so one is removed first: "+3" reads as 3.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must use up all the digits, so "03x" counts as unreadable. One too large for
    // unsigned is treated as 12, like other months past the end.
    if (ec == std::errc{} && end == digits.data() + digits.size() && !digits.empty())
      month = value;
    else if (ec == std::errc::result_out_of_range)
      month = 12;
  }
  // 3 gives index 2, 15 is cut to 12 and gives index 11, and 0 falls back to index 0. Testing for
  // 0 first keeps the subtraction from wrapping around.
  const unsigned index = month == 0 ? 0 : std::min(month, 12u) - 1;
  return std::string(months[index]) + " " + std::string(year);
}

// Darkens the accent in steps of 2% until white reaches a contrast of at least 4.5 on it, and
// returns the first colour that does, which stays closest to the accent. Brand gold is returned
// unchanged, without that check.
ui::Color deep_accent(ui::Color accent) {
  if (is_brand_gold(accent)) return accent;
  const float white = relative_luminance(ui::Color::white());
  for (int step = 1; step <= 50; ++step) {
    // Step 5 gives t = 0.1, so a channel of 0.8 becomes 0.72. Step 50 gives t = 1, which is black,
    // so the loop always returns a colour.
    const float t = 0.02f * static_cast<float>(step);
    const ui::Color c{accent.r * (1 - t), accent.g * (1 - t), accent.b * (1 - t), accent.a};
    if (contrast_ratio(relative_luminance(c), white) >= 4.5f || step == 50) return c;
  }
  return accent;
}

// Draws a run of spans in one of two ways. Without emoji it is a single rich text that wraps by
// itself. With emoji the text is cut into words that flow in rows together with the pictures.
ui::Element<Message> rich_paragraph(const News& news, const rich::Spans& runs, float size, ui::Color color,
                                    const ui::Font& font, const Palette& palette) {
  const rich::RunStyle style{font, palette[8], palette[4], color};
  const bool has_emoji = std::any_of(runs.begin(), runs.end(),
                                     [](const rich::RichSpan& s) { return std::holds_alternative<rich::Emoji>(s); });
  if (!has_emoji) {
    ui::Text text = ui::rich_text(rich::collect_runs(runs, style)).font(font).size(size).line_height(1.6f);
    text.color(color).on_link([](std::string url) { return Message(OpenUrl{std::move(url)}); });
    return text;
  }
  std::vector<ui::AnyElement> pieces;
  for (const rich::RichSpan& span : runs) {
    if (const auto* text = std::get_if<rich::Text>(&span)) {
      // The same style conversion as in the single-text case, so a paragraph looks alike with and
      // without emoji. The span must come back with font and colour set, as both are used below.
      const auto run = rich::to_span(style, span);
      std::string_view rest = text->text;
      while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        // The space stays with the word before it: "new in town" becomes "new ", "in " and "town".
        // The flow row adds no spacing, so these spaces are the only gaps between words.
        const std::size_t len = space == std::string_view::npos ? rest.size() : space + 1;
        ui::Span word = *run;
        word.text = std::string(rest.substr(0, len));
        rest.remove_prefix(len);
        // Each word of a link is its own rich text with its own handler, so a link that wraps can
        // be pressed on any of its words.
        if (text->link) {
          pieces.push_back(
              ui::rich_text({std::move(word)}).font(font).size(size).line_height(1.6f).on_link([](std::string url) {
                return Message(OpenUrl{std::move(url)});
              }));
        } else {
          // A piece is one word, so wrapping is left to the flow row and switched off inside the
          // piece.
          pieces.push_back(ui::text(std::move(word.text))
                               .font(*word.font)
                               .size(size)
                               .line_height(1.6f)
                               .color(*word.color)
                               .wrapping(ui::Wrapping::None));
        }
      }
    } else if (std::holds_alternative<rich::Break>(span)) {
      // A piece of full width and no height stands in for the line break, which a row of separate
      // widgets does not have.
      pieces.push_back(ui::space(Length::fill(), Length::fixed(0)));
    } else if (const auto* emoji = std::get_if<rich::Emoji>(&span)) {
      pieces.push_back(emoji_picture(news, emoji->src, palette).any());
    }
  }
  return ui::flow_row(std::move(pieces)).spacing(0).line_spacing(0).align_items(ui::Alignment::Center);
}

// The index must be that of an existing post. It is also passed to the picture strip, whose
// messages name the post by position, while expansion and height go by id and so survive a
// reordered feed.
ui::Element<Message> card(const News& news, std::size_t index, const Lookups& lookups, const Palette& palette) {
  const NewsItem& item = news.items[index];
  const bool expanded = news.expanded.contains(item.id);
  const bool is_new = news.new_ids.contains(item.id);
  ui::Color body = palette[4];
  // The palette's alpha enters twice: at 1 the text has 0.88, at 0.5 it has 0.22, so body text
  // fades faster than the cover.
  body.a = 0.88f * body.a * body.a;

  auto column = ui::column({cover_band(news, item, lookups, palette)}).width(Length::fill());
  if (auto line = subject_line(item, lookups, palette)) column.push(*line);
  // A preview of 3 with 2 blocks shows 2; the limit keeps the loop below inside the body.
  const std::size_t shown = expanded ? item.body.blocks.size() : std::min(item.preview, item.body.blocks.size());
  auto blocks = ui::column().spacing(10).padding({18, 22, 6, 22}).width(Length::fill());
  for (std::size_t i = 0; i < shown; ++i) blocks.push(body_block(news, item.body.blocks[i], body, palette));
  column.push(blocks);
  if (!item.gallery.empty()) column.push(picture_strip(index, item, palette));
  column.push(footer(item, expanded, palette));

  // A new post's border leans to the accent and the card glows in it.
  std::optional<style::Glow> glow;
  if (is_new) glow = style::Glow{palette[8], palette[4].a};
  auto frame = ui::container(column).width(Length::fill()).style(style::glow_card(palette[1], palette[6], glow));
  std::string id = item.id;
  // The callback keeps its own copy of the id, so a height reported after the posts were replaced
  // still goes to the right one. Cards that have not reported count with the assumed height in
  // item_top. The far larger reach than the header's is there to have distant cards measured as
  // well.
  return ui::sensor(frame).anticipate(1'000'000).on_resize([id = std::move(id)](ui::Size s) {
    return Message(ItemMeasured{id, s.height});
  });
}

ui::Element<Message> view(const News& news, const Lookups& lookups, const Palette& palette, float content_width) {
  // Must equal card_spacing, or the computed tops drift further from the drawn ones with each
  // post.
  auto list = ui::column().spacing(22).width(Length::fill());
  if (news.items.empty()) {
    list.push(ui::container(widgets::plain_text("No news yet. They will show up here as soon as the site answers.", 13,
                                                palette[5]))
                  .width(Length::fill())
                  .padding(20)
                  .style(style::bordered(palette[1], palette[6], 10)));
  } else {
    for (std::size_t i = 0; i < news.items.size(); ++i) list.push(card(news, i, lookups, palette));
  }
  // The spacing of 18 is space_below_header in the state's layout.
  auto page = ui::column({header(news, palette), list}).spacing(18).max_width(1000).width(Length::fill());
  // The top padding of 22 is space_above_header. The other sides do not enter the computed
  // positions.
  auto centred = ui::container(page).width(Length::fill()).center_x().padding({22, 36, 40, 36});
  // The id is what a ScrollTo command finds the list by. Each scroll report carries the view
  // height along with the offset, because the bottom edge decides which posts count as seen.
  auto scroll = ui::scrollable(centred)
                    .id(scroll_id)
                    .width(Length::fill())
                    .height(Length::fill())
                    .vertical_scrollbar({10, 3, 10, std::nullopt})
                    .style(style::scrollbar(palette[5], 1))
                    .on_scroll(widgets::scrolled_with_height<Message>([](float y, float h) {
                      return Scrolled{y, h};
                    }));
  // The scrollable is the same in both cases, so crossing the width limit only adds or removes the
  // index beside it.
  if (!side_index_shown(content_width, news.items.size())) return scroll;
  return ui::row({scroll, side_index(news, palette)}).width(Length::fill()).height(Length::fill());
}

}  // namespace news
