#pragma once
// The product page's two bodies: the dashboard column (what the user can do
// with the add-on now, what to read before flying, resources, version
// history) and the showcase view (about, gallery, key features, videos, and
// a side column of resources and details). Both read the library state and
// send library messages.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "library/view.h"

namespace product {

// One resource as a clickable row that opens its address.
library::Element resource_list(const catalog::Resource& resource, const Palette& palette);
std::vector<const catalog::Resource*> plain_resources(const std::vector<catalog::Resource>& resources);
std::vector<const catalog::Resource*> related_resources(const std::vector<catalog::Resource>& resources);
std::optional<library::Element> resources_card(const Product& p, const Palette& palette);
// A card of the reading block that opens its resource: an icon tile, a title
// over a subtitle, and an optional trailing icon or button.
library::Element guide_card(std::string_view icon, std::string title, std::string subtitle,
                            std::optional<std::string_view> trailing, std::optional<std::string> button,
                            const catalog::Resource& resource, const Palette& palette);
// "Mar 2025" from a year-month-day text; empty without one.
std::string date_text(const std::optional<std::string>& date);
library::Element description_block(const rich::RichBlock& block, const Palette& palette);
// One rich-text paragraph whose links send OpenLink.
library::Element description_paragraph(const rich::Spans& spans, float size, ui::Color colour, const ui::Font& base,
                                       const Palette& palette);

// What a picture card draws over its picture.
namespace overlay {
struct None {};
struct Play {};  // a video: darkened, with the play badge
struct Label {   // the "more" card: darkened, the text in the bottom-right corner
  std::string text;
};
}  // namespace overlay
using Overlay = std::variant<overlay::None, overlay::Play, overlay::Label>;

// A picture at full width and `height`, rounded and kept in proportion, as
// one button sending `message`.
library::Element picture_card(const ui::ImageHandle& picture, float height, const Overlay& overlay,
                              library::Message message);
library::Element shade(float height, float alpha);
library::Element play_icon(float height, ui::Color colour = ui::Color::white());

}  // namespace product

namespace showcase {

library::Element section_header(std::string_view title, std::optional<std::size_t> count,
                                std::optional<library::Element> trailing, const Palette& palette);
// Gallery picture `index` (a valid position), opening the picture viewer.
library::Element gallery_card(const product::Product& p, std::size_t index, float height);

// How the gallery is laid out: a strip of every picture, or a mosaic of the
// large first picture, the trailer's card, `grid` and the "more" picture.
struct GalleryPlan {
  bool mosaic = false;
  const catalog::Video* trailer = nullptr;  // only in the mosaic
  std::optional<ui::ImageHandle> poster;    // the trailer's fetched thumbnail
  std::vector<std::size_t> grid;            // gallery indices after the trailer's card
  std::size_t more = 0;                     // the picture under "{} photos →"
};
GalleryPlan gallery_plan(const library::LibraryState& state, const product::Product& p);
std::optional<library::Element> gallery_section(const library::LibraryState& state, const product::Product& p,
                                                const Palette& palette);

// The videos' categories in order of first appearance.
std::vector<std::string> video_categories(const product::Product& p);
// The bar under the video tabs, sliding and narrowing for 0.3 s after a
// tab change: position in tabs, left offset and width in pixels.
struct TabIndicator {
  float position = 0;
  float x = 0;
  float width = 0;
};
TabIndicator tab_indicator(const library::LibraryState& state, std::size_t selected, library::TimePoint now);
std::optional<library::Element> videos_section(const library::LibraryState& state, const product::Product& p,
                                               const Palette& palette, library::TimePoint now);

// A DETAILS line: the label at the left, the value at the right end.
library::Element detail_row(std::string label, library::Element value, const Palette& palette);

// The newest releases of the serving build as a timeline, with the
// installed one marked; none when that build has no changelog.
std::optional<library::Element> version_history(const library::LibraryState& state, const product::Product& p,
                                                Simulator sim, const Palette& palette);
library::Element dashboard_column(const library::LibraryState& state, const product::Product& p, Simulator sim,
                                  const Palette& palette, bool wide);
library::Element view(const library::LibraryState& state, const product::Product& p, Simulator sim,
                      const Palette& palette, bool wide);

}  // namespace showcase
