/*
 * Connects the news and articles screens to the App: it hands them their state, sizes and
 * look-ups, and wraps their messages as msg::News or msg::Articles. page_view asks reading_page
 * first; when that returns nothing, the articles list and header are drawn within the router's
 * common layout. Picture viewers come separately from reading_overlay.
 */
#include "main/router_reading.h"

#include <algorithm>

#include "articles/view.h"
#include "library/state.h"
#include "main/helpers.h"
#include "main/router.h"
#include "main/view_parts.h"
#include "news/view.h"
#include "widgets/news_backdrop.h"
#include "widgets/view_callbacks.h"
#include "workshop/views.h"

namespace {

Message wrap_news(news::Message m) { return msg::News{std::move(m)}; }
Message wrap_articles(articles::Message m) { return msg::Articles{std::move(m)}; }

}  // namespace

// The look-ups go in as callables for apps and for products, and is_app travels with the key
// because the key alone does not tell which kind it is.
std::uint8_t news_install_state(const App& app, const news::Subject& subject) {
  const auto app_state = [&app](std::string_view key) { return workshop::update_state(app.workshop, key); };
  const auto product_state = [&app](std::string_view slug) { return app.library->update_state(slug); };
  return static_cast<std::uint8_t>(
      widgets::update_state_lookup({subject.key, subject.is_app}, app_state, product_state));
}

namespace {

// Both callables hold app by reference and read its state when called, so they must not outlive
// it.
news::Lookups news_lookups(const App& app) {
  return {[&app](const news::Subject& s) { return news_install_state(app, s); },
          [&app](const news::Subject& s, std::string_view text) {
            return widgets::title_text_lookup(app.library->products, s.key, text);
          }};
}

articles::ProductTitle article_titles(const App& app) {
  return [&app](std::string_view key, std::string_view text) {
    return widgets::title_text_lookup(app.library->products, key, text);
  };
}

widgets::NewsBackdropState backdrop_of(const news::News& news) {
  widgets::NewsBackdropState state;
  state.backdrop_key = news.backdrop.current;
  state.backdrop_previous_key = news.backdrop.previous;
  state.backdrop_since = news.backdrop.changed_at;
  // Either key may be unset, and a cover may not be in the map; both cases are skipped. Equal keys
  // simply write the same entry twice.
  for (const auto* key : {&news.backdrop.current, &news.backdrop.previous})
    if (*key)
      if (const auto it = news.blurred_covers.find(**key); it != news.blurred_covers.end())
        state.backdrop_pictures.insert_or_assign(it->first, it->second);
  state.items.reserve(news.items.size());
  for (const news::NewsItem& item : news.items) state.items.push_back({item.id, item.accent});
  state.header_height = news.header_height;
  return state;
}

float page_area_width(const App& app) { return app.window_size.width - rail_width(app); }

}  // namespace

std::optional<ui::Element<Message>> reading_page(const App& app, const Palette& palette) {
  const ui::Length fill = ui::Length::fill();
  if (app.page == Page::News) {
    auto page = news::view(app.news, news_lookups(app), palette, content_width(app)).map(wrap_news);
    auto backdrop =
        widgets::news_backdrop<Message>(backdrop_of(app.news), palette, app.window_size.width, app.last_tick);
    return ui::Element<Message>(ui::stack({backdrop, page}).width(fill).height(fill).base(1));
  }
  // Without an open article the reader is empty and control falls through to nothing, which lets
  // page_layout draw the list. The reader gets the full page area width, not content_width.
  if (app.page == Page::Articles) {
    auto reader =
        articles::reader_view(app.articles, article_titles(app), palette, page_area_width(app), app.last_tick);
    if (reader) return reader->map(wrap_articles);
  }
  return std::nullopt;
}

ui::Element<Message> articles_list(const App& app, const Palette& palette) {
  return articles::list_view(app.articles, article_titles(app), palette, content_width(app), app.last_tick)
      .map(wrap_articles);
}

ui::Element<Message> articles_header(const App& app, const Palette& palette) {
  return articles::header_view(app.articles, palette);
}

std::optional<ui::Element<Message>> reading_overlay(const App& app, const Palette& palette, float p) {
  // The viewer spans the whole window width, rail included, but only the height below the title
  // strip.
  const float height = app.window_size.height - title_strip_height;
  if (app.page == Page::News) {
    if (auto viewer = news::viewer_view(app.news, palette, app.window_size.width, height, overlay_snapshot(app), p))
      return viewer->map(wrap_news);
  }
  // An open product keeps the articles viewer away, even if the articles state still has a picture
  // open.
  if (app.page == Page::Articles && !app.open_product) {
    if (auto viewer =
            articles::image_viewer_view(app.articles, palette, app.window_size.width, height, overlay_snapshot(app), p))
      return viewer->map(wrap_articles);
  }
  return std::nullopt;
}
