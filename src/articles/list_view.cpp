/*
 * Builds the list page: the first article as a large card, the others in a grid of smaller cards
 * under a label. list_view is the entry and passes the palette, the width and the time down to the
 * card builders; header_view stands apart and is not called by it. A card looks up its reading
 * progress by slug in the saved state and shows one of three forms: done, begun or not begun. Its
 * lift comes from hover_amount and its messages from card_hover_area. The state is only read here.
 */
#include <algorithm>

#include "articles/view.h"
#include "widgets/buttons.h"
#include "widgets/container_styles.h"
#include "widgets/fills.h"
#include "widgets/icons.h"
#include "widgets/layout_helpers.h"
#include "widgets/scroll_styles.h"
#include "widgets/state_styles.h"
#include "widgets/text.h"

namespace articles {
namespace {

using ui::Length;

constexpr std::string_view kClock = R"(<circle cx="12" cy="12" r="9"/><path d="M12 7v5l3 2"/>)";
constexpr std::string_view kCheck = R"(<path d="M5 12.5l4.5 4.5L19 7.5"/>)";

// The pointer leads into the map inside saved, so it must not outlive that entry. Null means that
// no progress is stored for the slug.
const Progress* progress_of(const Saved& saved, const std::string& slug) {
  const auto it = saved.progress.find(slug);
  return it == saved.progress.end() ? nullptr : &it->second;
}

ui::AnyElement title_of(const Article& article, const ProductTitle& product_title, float size, const Palette& palette) {
  // Product styling is tried only for a subject that is not an app, and only when a product_title
  // function was given. If that function returns nothing, the title falls through to upper case in
  // the usual font.
  if (article.subject && !article.subject->is_app && product_title)
    if (auto styled = product_title(article.subject->key, article.title))
      return ui::text(styled->text).font(styled->font).size(size).line_height(1.1f).color(palette[4]);
  return ui::text(widgets::upper(article.title)).font(widgets::jost()).size(size).line_height(1.1f).color(palette[4]);
}

ui::AnyElement cover_or_placeholder(const Article& article, const Palette& palette, Length height, ui::Radius radii) {
  // The alpha of the text colour doubles as the opacity of the picture, so both fade together.
  const float a = palette[4].a;
  if (article.cover)
    return ui::image(*article.cover)
        .width(Length::fill())
        .height(height)
        .content_fit(ui::ContentFit::Cover)
        .border_radius(radii)
        .opacity(a);
  // The placeholder fills its parent in both directions, so the container around it is what sets
  // the height.
  return ui::container(color_placeholder(article.accent, 1, radii)).width(Length::fill()).height(height);
}

ui::Element<Message> featured(const Articles& state, const Article& article, const ProductTitle& product_title,
                              const Palette& palette, float w, Clock::time_point now) {
  const float a = palette[4].a;
  // The text part gets 46 of 100 shares of the row, so this estimates its width. A w of 1200 gives
  // 552 and the wide form, a w of 1100 gives 506 and the narrow one.
  const bool wide = 0.46f * w >= 520;
  auto text = ui::column().spacing(12).width(Length::fill());
  if (state.new_slugs.contains(article.slug)) text.push(new_badge(article.accent, a));
  text.push(title_of(article, product_title, 30, palette));
  // The factor is squared in a, so the excerpt weakens faster than the title when the palette
  // fades: 0.82 at a = 1 but 0.205 at a = 0.5.
  text.push(widgets::plain_text(excerpt(article.excerpt, wide ? 230 : 160), 13, palette[4].with_alpha(0.82f * a * a))
                .line_height(1.65f));
  auto by = byline(article, palette[4], palette[5], a);
  auto action = featured_action(state.saved, article, palette);
  ui::AnyElement lower;
  // In the wide form the byline fills the row and pushes the action to the right edge; in the
  // narrow form the action goes below it.
  if (wide)
    lower = ui::row({ui::container(by).width(Length::fill()), action.any()})
                .spacing(18)
                .align_y(ui::Vertical::Center)
                .width(Length::fill());
  else
    lower = ui::column({by, action.any()}).spacing(14);
  text.push(ui::container(lower).padding({8, 0, 0, 0}).width(Length::fill()));

  auto text_part =
      ui::container(text).width(Length::fill_portion(46)).height(Length::fill()).padding({28, 30, 28, 30}).center_y();
  auto divider = ui::vertical_rule(1).style(style::rule(palette[6]));
  // The padding of 1 keeps the picture off the card's outer edge on three sides. The left side
  // meets the divider, so it has no padding and square corners.
  auto cover = ui::container(cover_or_placeholder(article, palette, Length::fill(), ui::Radius(0, 13, 13, 0)))
                   .width(Length::fill_portion(54))
                   .height(Length::fill())
                   .padding({1, 1, 1, 0});
  auto row = ui::row({text_part, divider, cover}).height(Length::fixed(400)).width(Length::fill());
  const float h = hover_amount(state, article.slug, now);
  auto card = ui::container(row)
                  .width(Length::fill())
                  .style(style::lift_card(Palette::accent(palette, article.accent), h, palette, 12));
  return card_hover_area(card, article.slug);
}

// Chooses the foot of a card. done is tested first, so a finished article shows READ whatever its
// position is. A position up to 0.02 still counts as not begun and shows the full time; at 0.5 an
// article of 10 minutes shows the bar and "5 min left".
ui::Element<Message> status_view(const Articles& state, const Article& article, const Palette& palette) {
  const Progress* p = progress_of(state.saved, article.slug);
  if (p && p->done) {
    const ui::Color ok = palette[11];
    return ui::container(ui::row({widgets::icon(kCheck, 12, ok), widgets::kit_text("READ", widgets::jost(), 11, ok)})
                             .spacing(4)
                             .align_y(ui::Vertical::Center))
        .padding({2, 8})
        .style(style::tinted(ok, 0.1f, 6));
  }
  if (p && p->at > 0.02f) {
    return ui::row({widgets::text_button<Message>("Continue", palette, Message(Open{article.slug})),
                    ui::canvas_widget(ReadingBar(palette[2], p->at, Palette::accent(palette, article.accent)))
                        .width(Length::fill())
                        .height(6),
                    widgets::plain_text(std::to_string(minutes_left(p->at, article.reading_minutes)) + " min left",
                                        11.5f, palette[5])})
        .spacing(10)
        .align_y(ui::Vertical::Center)
        .width(Length::fill());
  }
  return ui::row({widgets::icon(kClock, 13, palette[5]),
                  widgets::plain_text(std::to_string(article.reading_minutes) + " min read", 11.5f, palette[5])})
      .spacing(6)
      .align_y(ui::Vertical::Center);
}

}  // namespace

// thumbnail_height asks this same function, so the heights fit the number of columns that
// list_view gives to the grid.
std::size_t grid_columns(float w) { return w < 900 ? 2 : 3; }

// Gives a thumbnail the shape 16:9 from the width of one column, after taking off 16 for the gap
// between neighbours. At w = 1000 there are 3 columns, (1000 - 32) / 3 is about 322.7, and the
// height comes to 181.5. The floor of 90 holds for narrow pages.
float thumbnail_height(float w) {
  const auto n = static_cast<float>(grid_columns(w));
  return std::max(90.f, ((w - (n * 16 - 16)) / n) * 9 / 16);
}

ui::AnyElement header_view(const Articles& state, const Palette& palette) {
  return widgets::plain_text(header_text(state.articles.size()), 12, palette[5]);
}

// The three forms send the same Open message and differ in the label; a begun article also gets
// the bar and the minutes left.
ui::Element<Message> featured_action(const Saved& saved, const Article& article, const Palette& palette) {
  const Message open(Open{article.slug});
  const Progress* p = progress_of(saved, article.slug);
  if (p && p->done) return widgets::primary_button<Message>("Read again", palette, open);
  // The null test must stay first, because p is read right after it. The limit of 0.02 is the one
  // in status_view, so both kinds of card agree on when an article has been begun.
  if (!p || p->at <= 0.02f) return widgets::primary_button<Message>("Read the article", palette, open);
  auto side =
      ui::column({ui::canvas_widget(ReadingBar(palette[2], p->at, Palette::accent(palette, article.accent)))
                      .width(90)
                      .height(6),
                  widgets::plain_text(std::to_string(minutes_left(p->at, article.reading_minutes)) + " min left", 11,
                                      palette[5])})
          .spacing(4);
  return ui::row({widgets::primary_button<Message>("Continue", palette, open).any(), side})
      .spacing(12)
      .align_y(ui::Vertical::Center);
}

// The caller works out thumb once for the whole grid, so the covers of the small cards are equally
// high. The card itself fills the height that the grid gives it.
ui::Element<Message> card_view(const Articles& state, const Article& article, float thumb, const Palette& palette,
                               Clock::time_point now) {
  const float a = palette[4].a;
  auto top = ui::row({widgets::kit_text(card_date_label(article.date), widgets::jost(), 11, palette[5])})
                 .spacing(8)
                 .align_y(ui::Vertical::Center);
  if (state.new_slugs.contains(article.slug)) top.push(new_badge(article.accent, a));
  // Unlike the featured card, the title keeps its own case here and does not go through
  // product_title.
  auto text =
      ui::column({top, ui::text(article.title).font(widgets::jost()).size(17).line_height(1.2f).color(palette[4]),
                  widgets::plain_text(excerpt(article.excerpt, 150), 12, palette[5]).line_height(1.55f),
                  ui::container(status_view(state, article, palette)).padding({6, 0, 0, 0}).width(Length::fill())})
          .spacing(6)
          .width(Length::fill());
  auto column =
      ui::column({ui::container(cover_or_placeholder(article, palette, Length::fixed(thumb), ui::Radius(11, 11, 0, 0)))
                      .padding({1, 1, 0, 1})
                      .width(Length::fill()),
                  ui::container(text).padding({13, 15, 14, 15}).width(Length::fill())})
          .width(Length::fill());
  const float h = hover_amount(state, article.slug, now);
  auto card = ui::container(column)
                  .width(Length::fill())
                  .height(Length::fill())
                  .style(style::lift_card(Palette::accent(palette, article.accent), h, palette, 12));
  return card_hover_area(card, article.slug);
}

ui::Element<Message> list_view(const Articles& state, const ProductTitle& product_title, const Palette& palette,
                               float w, Clock::time_point now) {
  // This return must come before the call of front() below, which is undefined on an empty list.
  if (state.articles.empty()) {
    return ui::container(widgets::plain_text("No articles yet. They will show up here as soon as the site answers.", 13,
                                             palette[5]))
        .width(Length::fill())
        .padding(20)
        .style(style::bordered(palette[1], palette[6], 10));
  }
  auto page =
      ui::column({featured(state, state.articles.front(), product_title, palette, w, now)}).width(Length::fill());
  // A single article gets neither label nor grid. With five articles the label counts 4, since the
  // featured one is left out.
  if (state.articles.size() > 1) {
    auto label = ui::row({widgets::kit_text("EARLIER", widgets::jost(), 13, palette[5]),
                          ui::container(widgets::plain_text(std::to_string(state.articles.size() - 1), 11, palette[5]))
                              .padding({0, 7})
                              .style(style::bordered(palette[2], palette[6], 9))})
                     .spacing(10)
                     .align_y(ui::Vertical::Center);
    page.push(ui::container(label).padding({26, 0, 12, 0}));
    const float thumb = thumbnail_height(w);
    std::vector<ui::AnyElement> cards;
    // Starts at 1 because article 0 is already shown as the featured card.
    for (std::size_t i = 1; i < state.articles.size(); ++i)
      cards.push_back(card_view(state, state.articles[i], thumb, palette, now).any());
    page.push(widgets::grid(std::move(cards), grid_columns(w)));
  }
  return page;
}

}  // namespace articles
