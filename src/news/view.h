#pragma once
// The news page drawn from the News state: the header, one card per post,
// the side index on wide pages, and the pop-out picture viewer. Views change
// nothing; every action leaves as a news::Message.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/title_font.h"
#include "news/state.h"
#include "palette/palette.h"
#include "rich/doc.h"
#include "ui/ui.h"
#include "widgets/veil.h"

namespace news {

// 0 installed and up to date, 1 installed with an update, 2 not installed
// (also for a key nobody knows).
using InstallState = std::function<std::uint8_t(const Subject&)>;
// The text written as the catalog product with the subject's key writes its
// title; none when no product has that key.
using ProductTitle = std::function<std::optional<catalog::TitleText>(const Subject&, std::string_view)>;

struct Lookups {
  InstallState install_state;
  ProductTitle product_title;
};

ui::Element<Message> view(const News& news, const Lookups& lookups, const Palette& palette, float content_width);
ui::Element<Message> card(const News& news, std::size_t index, const Lookups& lookups, const Palette& palette);
// One text block of a post: a single rich text, or word by word with the
// emoji pictures inline when it holds any.
ui::Element<Message> rich_paragraph(const News& news, const rich::Spans& runs, float size, ui::Color color,
                                    const ui::Font& font, const Palette& palette);
// The viewer over the window while it is open on a post that exists.
std::optional<ui::Element<Message>> viewer_view(const News& news, const Palette& palette, float window_width,
                                                float window_height, const widgets::SharedSnapshot& snapshot, float p);

// The side index shows only on pages wider than 900 with two posts or more.
bool side_index_shown(float content_width, std::size_t posts);
// "MARCH 2026" for the month key "2026-03" (see the index's rules).
std::string month_heading(std::string_view key);
// The accent darkened until white text on it reads; the brand gold is kept.
ui::Color deep_accent(ui::Color accent);
// The source line under the title.
std::string source_line(std::size_t new_count);

}  // namespace news
