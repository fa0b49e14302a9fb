/*
 * Builds the page of the open article: a header over the cover, the body section by section, a
 * tail leading to the next article, and layers that stay put over the scrolled page. reader_view
 * finds the article, computes its measures once with reader_metrics and passes them to the
 * builders. Layout and scrolling are reported as SectionMeasured and Scrolled messages; the
 * heights and offsets held in the state then decide the marked section, the progress and the shift
 * of the cover. Several numbers are shared between functions, so a change of a width, padding or
 * height has to be followed through them.
 */
#include <algorithm>
#include <numbers>

#include "api/base.h"
#include "articles/view.h"
#include "rich/view.h"
#include "widgets/button_styles.h"
#include "widgets/buttons.h"
#include "widgets/colour_ops.h"
#include "widgets/event_mappers.h"
#include "widgets/fills.h"
#include "widgets/frosted.h"
#include "widgets/icons.h"
#include "widgets/layout_helpers.h"
#include "widgets/link.h"
#include "widgets/screen_buttons.h"
#include "widgets/scroll_styles.h"
#include "widgets/state_styles.h"
#include "widgets/text.h"
#include "widgets/washes.h"

namespace articles {
namespace {

using ui::Length;

constexpr std::string_view kClock = R"(<circle cx="12" cy="12" r="9"/><path d="M12 7v5l3 2"/>)";
// The cover is laid out 440 high, 40 more than this, and the header clips the rest.
// frosted_backdrop counts that 40 and contents_panel counts this height in its 430, so both depend
// on the value.
constexpr float kHeader = 400;

using widgets::default_font;

// Handed as a function to the rich text views, so that a pressed link comes back as a message of
// this screen.
Message link_message(std::string url) { return Message(OpenLink{std::move(url)}); }

ui::AnyElement paragraph(const rich::Spans& spans, float size, ui::Color color, ui::Font font, const Palette& palette) {
  return rich::paragraph_view(spans, size, color, std::move(font), palette, link_message);
}

// Picks the layout by the type of the block. The last branch has no test of its own and treats
// what is left as a table, so a new block type needs its branch before it.
ui::Element<Message> block_view(const rich::RichBlock& block, const ArticleBody& body, const Articles& state,
                                const Palette& palette, ui::Color accent) {
  const float a = palette[4].a;
  ui::Color text = palette[4];
  // Squared in the palette's alpha, so body text weakens faster than headings during a fade: 0.88
  // at a = 1 and 0.22 at a = 0.5.
  text.a = 0.88f * a * a;
  const ui::Color muted = palette[5].with_alpha(a * palette[5].a);
  return std::visit(
      [&](const auto& b) -> ui::Element<Message> {
        using B = std::decay_t<decltype(b)>;
        if constexpr (std::is_same_v<B, rich::Paragraph>) {
          return paragraph(b.spans, 14, text, default_font(), palette);
        } else if constexpr (std::is_same_v<B, rich::Heading>) {
          return ui::container(paragraph(b.spans, 21, palette[4], widgets::jost(), palette))
              .padding({16, 0, 0, 0})
              .width(Length::fill());
        } else if constexpr (std::is_same_v<B, rich::Subheading>) {
          return ui::container(paragraph(b.spans, 17, palette[4], widgets::jost(), palette))
              .padding({8, 0, 0, 0})
              .width(Length::fill());
        } else if constexpr (std::is_same_v<B, rich::Quote>) {
          // The bar is a layer over the quote's own box rather than a filling row
          // child: a height that fills would make every enclosing column fill too,
          // and the sections of the reader's scrolled column would collapse.
          auto text = ui::container(paragraph(b.spans, 14, muted, default_font(ui::FontStyle::Italic), palette))
                          .padding({4, 16, 4, 19})
                          .width(Length::fill());
          // The bar is 3 wide, and the quote's left padding of 19 is that 3 plus the 16 used on
          // the right.
          auto bar =
              ui::container(ui::space()).width(Length::fixed(3)).height(Length::fill()).style(style::fill(accent, 0));
          return ui::stack({text, bar}).width(Length::fill()).height(Length::shrink());
        } else if constexpr (std::is_same_v<B, rich::List>) {
          auto column = ui::column().spacing(6).width(Length::fill());
          for (const rich::Spans& item : b.items)
            column.push(ui::row({widgets::plain_text("\u2022", 14, accent).line_height(1.8f),
                                 paragraph(item, 14, text, default_font(), palette)})
                            .spacing(10)
                            .width(Length::fill()));
          return column;
        } else if constexpr (std::is_same_v<B, rich::Figure>) {
          auto column = ui::column().spacing(6).width(Length::fill());
          // A figure without pictures skips the row but can still show its caption.
          if (!b.images.empty()) {
            auto row = ui::row().spacing(10).width(Length::fill());
            for (const std::string& url : b.images) {
              // Only pictures already held in the state are drawn; nothing is loaded from here.
              const auto cached = state.cached_pictures.find(url);
              if (cached != state.cached_pictures.end()) {
                auto picture = ui::image(cached->second)
                                   .width(Length::fill())
                                   .content_fit(ui::ContentFit::Contain)
                                   .border_radius(ui::Radius(10))
                                   .opacity(a);
                // The button carries the picture's place among the pictures of the whole body, not
                // its place in this figure.
                row.push(ui::button(picture)
                             .padding(0)
                             .width(Length::fill_portion(1))
                             .style(style::text_button())
                             .on_press(Message(OpenImage{picture_index(body, url)})));
              } else {
                // The empty box takes the same share of the row as a picture would, so the
                // neighbours keep their widths when the picture arrives.
                row.push(ui::container(ui::space())
                             .width(Length::fill_portion(1))
                             .height(Length::fixed(180))
                             .style(style::bordered(palette[2], palette[6], 10)));
              }
            }
            column.push(ui::container(row).padding({6, 0, 0, 0}).width(Length::fill()));
          }
          if (!b.caption.empty())
            column.push(ui::container(rich::paragraph_view(b.caption, 12, muted, default_font(ui::FontStyle::Italic),
                                                           palette, link_message)
                                          .align_x(ui::Horizontal::Center))
                            .width(Length::fill())
                            .center_x());
          return column;
        } else if constexpr (std::is_same_v<B, rich::Callout>) {
          return ui::container(paragraph(b.spans, 14, palette[4], default_font(), palette))
              .padding({14, 18})
              .width(Length::fill())
              .style(style::tinted_mix(palette[2], accent, a));
        } else {
          // The widest row decides, whether head or body: a head of 2 cells over a row of 4 gives
          // 4 columns. An empty table still counts as 1.
          std::size_t columns = std::max<std::size_t>(1, b.head.size());
          for (const auto& row : b.rows) columns = std::max(columns, row.size());
          auto column = ui::column().spacing(0).width(Length::fill());
          const bool has_head = !b.head.empty();
          if (has_head)
            column.push(ui::container(rich::table_row_view(columns, palette, b.head, true, link_message))
                            .width(Length::fill())
                            .style(style::fill(palette[2], 0)));
          for (std::size_t i = 0; i < b.rows.size(); ++i) {
            // Rules go between rows, so the first row gets one above it only when there is a head.
            if (i > 0 || has_head) column.push(ui::horizontal_rule(1).style(style::rule(palette[6])));
            column.push(rich::table_row_view(columns, palette, b.rows[i], false, link_message));
          }
          return ui::container(column).width(Length::fill()).clip().style(style::outline(palette[6], 10));
        }
      },
      block);
}

// Follows the same choice as the list's titles but takes the colour from the caller, because the
// header draws its title in white over the cover.
ui::AnyElement title_of(const Article& article, const ProductTitle& product_title, float size, ui::Color color) {
  if (article.subject && !article.subject->is_app && product_title)
    if (auto styled = product_title(article.subject->key, article.title))
      return ui::text(styled->text).font(styled->font).size(size).line_height(1.1f).color(color);
  return ui::text(widgets::upper(article.title)).font(widgets::jost()).size(size).line_height(1.1f).color(color);
}

// The header's fade: the cover melting into the page's ground.
ui::AnyElement fade_layer(const Palette& palette) {
  return ui::container(ui::space())
      .width(Length::fill())
      .height(Length::fixed(kHeader))
      .style(style::cover_scrim(palette[0], palette[4].a));
}

// The frosted panel's backdrop: the blurred cover and the fade, both laid
// out as the cover under the panel is (t × 440, shifted with the parallax),
// so the glass shows the blurred part of the picture behind it.
ui::AnyElement frosted_backdrop(const blur::BlurredPicture& blurred, const Palette& palette, const ReaderMetrics& m,
                                float opacity) {
  auto snapshot = std::make_shared<blur::WindowSnapshot>();
  snapshot->image = blurred.image;
  widgets::FrostedPane pane;
  pane.snapshot = std::move(snapshot);
  pane.picture_size = blurred.source_size;
  pane.area_size = {m.width, 440};
  // The place is counted from the bottom left of the cover. With a shift of 35 the cover ends at
  // 475 and the panel at 400 - 26 = 374, a distance of 101, which is 35 + 40 + 26. The panel is
  // centred, so its left edge is half of the remaining width: 120 for a panel of 760 in 1000.
  pane.anchor = widgets::VeilAnchor::bottom_left({(m.width - m.panel_width) / 2, m.cover_shift + 40 + 26});
  pane.radius = 14;
  pane.opacity = opacity;
  // The band is given relative to the top of the cover. The fade starts at the top of the header,
  // which lies cover_shift above the moved picture, hence the negative start.
  pane.bands.push_back(
      {{0, -m.cover_shift}, {0, kHeader - m.cover_shift}, style::cover_scrim_stops(palette[0], palette[4].a)});
  return ui::canvas_widget(std::move(pane)).width(Length::fill()).height(Length::fill());
}

ui::Element<Message> header(const Articles& state, const Article& article, const ProductTitle& product_title,
                            const Palette& palette, const ReaderMetrics& m) {
  const float a = palette[4].a;
  // The layers are pushed from back to front: picture, fade, back button, panel. The fade has to
  // come right after the picture, or it would veil the button and the text.
  ui::Stack stack;
  stack.width(Length::fill()).height(Length::fixed(kHeader));
  if (article.cover) {
    auto picture = ui::image(*article.cover)
                       .width(Length::fill())
                       .height(Length::fixed(440))
                       .content_fit(ui::ContentFit::Cover)
                       .opacity(a);
    // The space above the picture pushes it down as the page scrolls up, so it moves more slowly
    // than the text: at a scroll of 100 the space is 35 and the picture has risen by only 65. The
    // clip cuts off what hangs below the header.
    stack.push(ui::container(ui::column({ui::space(Length::fill(), Length::fixed(m.cover_shift)), picture}))
                   .width(Length::fill())
                   .height(Length::fixed(kHeader))
                   .clip());
  } else {
    stack.push(ui::container(color_placeholder(article.accent, a, ui::Radius(0)))
                   .width(Length::fill())
                   .height(Length::fixed(kHeader)));
  }
  stack.push(fade_layer(palette));
  auto back = ui::button(ui::text("\u2039 Articles")
                             .font(widgets::jost(ui::Weight::Medium))
                             .size(14)
                             .line_height(1.3f)
                             .color(ui::Color::rgba(1, 1, 1, a)))
                  .padding({6, 14})
                  .style(style::reader_back_button(a))
                  .on_press(Message(Back{}));
  stack.push(ui::container(back).padding({18, 22}));

  const ui::Color white = ui::Color::rgba(1, 1, 1, a);
  const ui::Color c = article.accent;
  // Mixes a quarter of white into the accent for use on the dark header: a part of 0.2 becomes
  // 0.4.
  const ui::Color label_colour{c.r + (1 - c.r) * 0.25f, c.g + (1 - c.g) * 0.25f, c.b + (1 - c.b) * 0.25f, a};
  const std::string label = article.subject ? widgets::upper(article.subject->name) : "ARTICLE";
  auto content = ui::column({widgets::kit_text(label, widgets::jost(), 12, label_colour),
                             title_of(article, product_title, 34, white),
                             ui::container(byline(article, white, white.scale_alpha(0.75f), a)).padding({8, 0, 0, 0})})
                     .spacing(6)
                     .width(Length::fill());
  // As long as the state has no blurred cover for this slug, the panel keeps its plain style in
  // the same place, so the glass can be added later without moving the text.
  const auto blurred = state.blurred_covers.find(article.slug);
  const bool frosted = blurred != state.blurred_covers.end();
  auto panel = ui::container(content)
                   .width(Length::fixed(m.panel_width))
                   .padding({22, 26})
                   .style(style::reader_toolbar(frosted, a));
  ui::AnyElement placed = panel;
  if (frosted) {
    // The backdrop fills the space it is given and has no size of its own, so base names layer 1,
    // the panel, as the one to measure by.
    placed = ui::stack({frosted_backdrop(blurred->second, palette, m, a), panel}).base(1);
  }
  // The bottom padding of 26 is the same 26 that frosted_backdrop counts; if they differ, the
  // glass shows the wrong part of the cover.
  stack.push(ui::container(placed)
                 .width(Length::fill())
                 .height(Length::fixed(kHeader))
                 .padding({0, 0, 26, 0})
                 .center_x()
                 .align_y(ui::Vertical::Bottom));
  return stack;
}

ui::Element<Message> next_card(const Articles& state, const Article& next, const Palette& palette,
                               Clock::time_point now) {
  const float a = palette[4].a;
  // Uses the hover state of the list cards, which is keyed by slug, so this card lifts in the same
  // way.
  const float h = hover_amount(state, next.slug, now);
  const ui::Color accent = Palette::accent(palette, next.accent);
  // Cover and placeholder have the same size, close to 16:9 (180 × 9 / 16 is 101.25), so the text
  // starts at the same place with either.
  ui::AnyElement thumb;
  if (next.cover)
    thumb = ui::image(*next.cover)
                .width(180)
                .height(101)
                .content_fit(ui::ContentFit::Cover)
                .border_radius(ui::Radius(8))
                .opacity(a);
  else
    thumb = ui::container(color_placeholder(next.accent, a, ui::Radius(8))).width(180).height(101);
  auto text =
      ui::column({widgets::kit_text("NEXT ARTICLE", widgets::jost(), 11, Palette::readable(palette, next.accent)),
                  widgets::kit_text(next.title, widgets::jost(), 17, palette[4]),
                  widgets::plain_text(std::to_string(next.reading_minutes) + " min read", 12, palette[5])})
          .spacing(4)
          .width(Length::fill());
  auto card = ui::container(ui::row({thumb, text}).spacing(16).align_y(ui::Vertical::Center).width(Length::fill()))
                  .width(Length::fill())
                  .padding(14)
                  .style(style::lift_card(accent, h, palette, 12));
  return card_hover_area(card, next.slug);
}

ui::Element<Message> contents_panel(const Articles& state, const ArticleBody& body, const Palette& palette,
                                    const ReaderMetrics& m, ui::Color accent, ui::Color readable, float t) {
  const auto entries = contents_entries(body.blocks);
  const auto sects = sections(body.blocks);
  // active is a section number, and so is the index of an entry, which lets the loop compare them
  // and send the index in JumpToSection. If the active section has no entry, none is marked.
  const std::size_t active = active_section(sects, state.section_heights, state.scroll_y);
  auto column =
      ui::column({ui::container(widgets::kit_text("CONTENTS", widgets::jost(), 11, palette[5])).padding({0, 0, 6, 0})})
          .width(Length::fixed(200));
  for (const auto& [index, text] : entries) {
    const bool on = index == active;
    // The marker is a layer beside the text (see the quotes): a filling
    // height would stretch every entry down the panel.
    auto label = ui::container(widgets::plain_text(text, 11.5f, on ? readable : palette[5]).line_height(1.4f))
                     .padding({4, 10, 4, 12})
                     .width(Length::fill());
    auto marker = ui::container(ui::space())
                      .width(Length::fixed(2))
                      .height(Length::fill())
                      .style(style::fill(on ? accent : palette[6], 0));
    auto row = ui::stack({label, marker}).width(Length::fill()).height(Length::shrink());
    column.push(ui::button(row)
                    .padding(0)
                    .width(Length::fill())
                    .style(style::ghost_button(palette[7], 4))
                    .on_press(Message(JumpToSection{index})));
  }
  column.push(
      ui::container(ui::row({widgets::icon(kClock, 13, palette[5]),
                             widgets::plain_text(std::to_string(m.minutes_left) + " min left", 11.5f, palette[5])})
                        .spacing(6)
                        .align_y(ui::Vertical::Center))
          .padding({12, 0, 0, 0}));
  // The lane is 940 wide and centred: 700 of text, a gap of 40 and this column of 200, so the
  // column starts 740 into it. For t = 1200 that is 130 + 740 = 870.
  const float left = (t - 940) / 2 + 740;
  // Starts level with the body, at 400 of header plus 30 of padding, and rises with the scrolling.
  // From a scroll of 362 on it stays at 68, which is 18 below the compact bar.
  const float top = std::max(430 - state.scroll_y, 68.f);
  return ui::container(column).width(Length::fill()).height(Length::fill()).padding({top, 0, 0, std::max(left, 0.f)});
}

ui::Element<Message> compact_bar(const Article& article, const Palette& palette, const ReaderMetrics& m) {
  auto back = ui::button(widgets::plain_text("\u2039", 18, palette[8]))
                  .padding({2, 8})
                  .style(style::ghost_button(palette[7], 6))
                  .on_press(Message(Back{}));
  auto row = ui::row({back, widgets::kit_text(widgets::upper(article.title), widgets::jost(), 15, palette[4]),
                      widgets::plain_text(std::to_string(m.minutes_left) + " min left", 11.5f, palette[5])})
                 .spacing(14)
                 .align_y(ui::Vertical::Center);
  const ui::Color ground = palette[0];
  // The bar's height of 50 is also counted in active_section, and the contents panel's lowest top
  // of 68 has to clear it.
  return ui::column({ui::container(row)
                         .width(Length::fill())
                         .height(Length::fixed(50))
                         .padding({0, 22})
                         .center_y()
                         .style(style::reader_bar(ground, palette[6]))})
      .width(Length::fill());
}

}  // namespace

// An address that is not in the body gives 0, the same as the first picture, so callers should
// pass addresses taken from this body.
std::uint32_t picture_index(const ArticleBody& body, std::string_view url) {
  const auto it = std::find(body.images.begin(), body.images.end(), url);
  return it == body.images.end() ? 0 : static_cast<std::uint32_t>(it - body.images.begin());
}

// Derives the measures of the page from its width t and the scroll values in the state. The
// builders share the result, so the panel, the glass behind it and the progress texts agree within
// one build.
ReaderMetrics reader_metrics(const Articles& state, const Article& article, float t) {
  ReaderMetrics m;
  // 996 is the lane of 940 plus the body's side padding of 28 twice, the least width at which the
  // contents column fits.
  m.wide = t >= 996;
  // Without the contents column the text takes the width between the two paddings of 28: a t of
  // 600 gives 544.
  m.content_width = m.wide ? 700 : std::min(t - 56, 700.f);
  m.panel_width = std::min(t - 60, 760.f);
  const float y = state.scroll_y;
  // This is the distance the page can scroll. With content of 3000 in a view of 1000, a scroll of
  // 500 gives 500 / 2000 = 0.25.
  const float overflow = state.content_height - state.view_height;
  if (overflow > 1)
    m.fraction = std::clamp(y / overflow, 0.f, 1.f);
  else
    m.fraction = state.content_height > 0 ? 1.f : 0.f;
  m.minutes_left = minutes_left(m.fraction, article.reading_minutes);
  // A negative scroll leaves the cover in place. The cap of 400 equals the header's height, where
  // the picture is pushed out of it completely.
  m.cover_shift = std::min(std::max(0.f, 0.35f * y), 400.f);
  m.width = t;
  return m;
}

std::size_t active_section(const std::vector<Section>& sects, const Heights& heights, float y) {
  std::size_t active = 0;
  for (std::size_t i = 0; i < sects.size(); ++i)
    if (section_top(i, heights) <= y + 50 + 140) active = i;
  return active;
}

std::vector<ui::Element<Message>> section_elements(const ArticleBody& body, const Articles& state,
                                                   const Palette& palette, ui::Color accent) {
  std::vector<ui::Element<Message>> out;
  const auto sects = sections(body.blocks);
  out.reserve(sects.size());
  for (std::size_t i = 0; i < sects.size(); ++i) {
    auto column = ui::column().spacing(14).width(Length::fill());
    // A section is a half-open range of block numbers: first belongs to it, second does not.
    for (std::size_t b = sects[i].first; b < sects[i].second; ++b)
      column.push(block_view(body.blocks[b], body, state, palette, accent));
    // The very large distance is meant to have sections far outside the view measured as well,
    // since the tops that active_section compares are built from heights. The handler runs after
    // the loop has moved on, so it holds its own copy of i.
    out.push_back(ui::sensor(column).anticipate(1'000'000).on_resize([i](ui::Size s) {
      return Message(SectionMeasured{i, s.height});
    }));
  }
  return out;
}

// Returns none when no article is open or when the open slug is not in the list. The caller has to
// be ready for the second case too.
std::optional<ui::Element<Message>> reader_view(const Articles& state, const ProductTitle& product_title,
                                                const Palette& palette, float t, Clock::time_point now) {
  if (!state.open) return std::nullopt;
  const auto it = std::find_if(state.articles.begin(), state.articles.end(),
                               [&](const Article& a) { return a.slug == *state.open; });
  if (it == state.articles.end()) return std::nullopt;
  const Article& article = *it;
  // The next article is the one after this in list order. The last one has none, and the tail then
  // leaves the card out.
  const Article* next = it + 1 != state.articles.end() ? &*(it + 1) : nullptr;
  const ReaderMetrics m = reader_metrics(state, article, t);
  const ui::Color accent = Palette::accent(palette, article.accent);
  const ui::Color readable = Palette::readable(palette, article.accent);
  // Null when there is no body to show. The header and the tail are still built, with a notice
  // between them.
  const ArticleBody* body = state.open_body();

  auto column = ui::column().spacing(16).width(Length::fixed(m.content_width));
  if (body) {
    for (auto& section : section_elements(*body, state, palette, accent)) column.push(std::move(section));
  } else {
    column.push(
        widgets::plain_text("This article will be readable here as soon as Tarnwick has received it.", 13, palette[5]));
  }
  auto tail = ui::column().spacing(16).width(Length::fill());
  if (next)
    tail.push(ui::container(next_card(state, *next, palette, now)).padding({18, 0, 0, 0}).width(Length::fill()));
  tail.push(
      ui::row({widgets::link<Message>("Read on " + api::site_host() + " \u2197", 12, palette[5],
                                      Message(OpenLink{article.url})),
               ui::horizontal_space(), widgets::text_button<Message>("\u2039 All articles", palette, Message(Back{}))})
          .align_y(ui::Vertical::Center)
          .width(Length::fill()));
  column.push(ui::container(tail).padding({30, 0, 0, 0}).width(Length::fill()));

  ui::AnyElement lane = column;
  // Keeps 240 free on the right, the gap of 40 and the 200 of the contents column. That column is
  // a separate layer, so without this space the text would be centred under it.
  if (m.wide) lane = ui::row({column, ui::space(Length::fixed(240), Length::shrink())});
  // The top padding of 30 and the side padding of 28 are counted again in contents_panel and
  // reader_metrics.
  auto body_area = ui::container(lane).width(Length::fill()).center_x().padding({30, 28, 60, 28});
  auto content = ui::column({header(state, article, product_title, palette, m), body_area}).width(Length::fill());
  const ui::Color muted = palette[5];
  const float a = palette[4].a;
  auto scroll = ui::scrollable(content)
                    .id("article")
                    .width(Length::fill())
                    .height(Length::fill())
                    .vertical_scrollbar({10, 3, 10, std::nullopt})
                    .style(style::scrollbar(muted, a))
                    .on_scroll([](const ui::Viewport& v) {
                      // Sends the offset together with both heights, because reader_metrics needs
                      // the three to work out how far the article has been read.
                      return Message(Scrolled{widgets::absolute_offset_y(v), v.bounds.height, v.content.height});
                    });

  // The layers pushed after the scrolled page do not move with it. Later ones lie on top, so the
  // progress bar is drawn over the compact bar.
  ui::Stack page;
  page.width(Length::fill()).height(Length::fill());
  page.push(scroll);
  // The panel needs the room beside the text, a body and at least one entry; with an empty list
  // only its label and the minutes would show.
  if (m.wide && body && !contents_entries(body->blocks).empty())
    page.push(contents_panel(state, *body, palette, m, accent, readable, t));
  // At 340 there are 60 of the header left in view, so the bar of 50 comes in while the header is
  // still behind it.
  if (state.scroll_y > 340) page.push(compact_bar(article, palette, m));
  // Draws nothing before the first measurement or at the very top. A page that fits its view has a
  // fraction of 1 and so shows a full bar.
  if (state.content_height > 0 && m.fraction > 0)
    page.push(
        ui::column({ui::canvas_widget(ReadingBar(std::nullopt, m.fraction, accent)).width(Length::fill()).height(4)})
            .width(Length::fill()));
  return ui::Element<Message>(page);
}

}  // namespace articles
