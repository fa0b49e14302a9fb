#pragma once
// The news and articles screens in the window: their pages (the news list
// over its backdrop, the articles list, the article reader) and their
// picture viewers over the window.
#include <optional>

#include "main/app.h"
#include "news/item.h"
#include "ui/ui.h"

// What a post's subject line says: 0 installed and up to date, 1 installed
// with an update to apply, 2 not installed (or unknown). A product counts in
// whichever simulator holds it; an app is the workshop's.
std::uint8_t news_install_state(const App& app, const news::Subject& subject);

// The page that replaces the router's own layout: the news page, or the
// reader while an article is open. None for every other page.
std::optional<ui::Element<Message>> reading_page(const App& app, const Palette& palette);
// The articles list under the router's page header.
ui::Element<Message> articles_list(const App& app, const Palette& palette);
ui::Element<Message> articles_header(const App& app, const Palette& palette);
// The open picture viewer of the current page, at overlay progress p.
std::optional<ui::Element<Message>> reading_overlay(const App& app, const Palette& palette, float p);
