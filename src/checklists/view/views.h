#pragma once
// The checklists screen's views: the index of every checklist, the page of
// an open checklist (its overview and the phase view) and the compact
// window's mini view. They only read the state and send messages.
#include <optional>
#include <vector>

#include "checklists/screen.h"
#include "library/state.h"
#include "palette/palette.h"
#include "ui/widget/element.h"

namespace checklists {

// The index's two sections: the user's own aircraft (those with progress
// first, otherwise in catalog order) and every other checklist.
struct IndexEntry {
  const product::Product* product;
  const product::Checklist* checklist;
};
struct IndexSections {
  std::vector<IndexEntry> own, others;
};
IndexSections index_sections(const Checklists& state, const library::LibraryState& library);

ui::Element<Message> index_view(const Checklists& state, const library::LibraryState& library, Palette palette,
                                float width);
ui::Element<Message> subtitle_view(const Checklists& state, Palette palette);
ui::Element<Message> card(const Checklists& state, const library::LibraryState& library,
                          const product::Product& product, const product::Checklist& checklist, const Palette& palette,
                          bool other);
// The same at a given moment of the hover animation, with the grid cell's width
// (the blurred band of the bar is cropped to it).
ui::Element<Message> card_at(const Checklists& state, const library::LibraryState& library,
                             const product::Product& product, const product::Checklist& checklist,
                             const Palette& palette, bool other, float width, Clock::time_point now);

// None without an open checklist that some product carries.
std::optional<ui::Element<Message>> page_view(const Checklists& state, const std::vector<product::Product>& products,
                                              Palette palette, float width);
// None unless a phase of the open checklist is shown.
std::optional<ui::Element<Message>> mini_view(const Checklists& state, const std::vector<product::Product>& products,
                                              Palette palette);
ui::Element<Message> compact_button(const Palette& palette);

namespace view {
struct Open {
  const product::Product& product;
  const product::Checklist& checklist;
  const Flight& flight;
  ui::Color accent;
};
ui::Element<Message> phase_view(const Checklists& state, const Open& open, const Palette& palette, std::size_t phase);
}  // namespace view

}  // namespace checklists
