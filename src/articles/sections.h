#pragma once
// The reader's body cut into sections at its headings, the contents entries
// and where each section starts in the scrolled content. Positions come from
// heights the reader reports; a section not measured yet counts 416 px.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "rich/doc.h"

namespace articles {

// [first, last) block indices of one section.
using Section = std::pair<std::size_t, std::size_t>;
using Heights = std::unordered_map<std::size_t, float>;

// A section starts at every heading, and at 0 when the body does not begin
// with one; empty ranges are dropped.
std::vector<Section> sections(const std::vector<rich::RichBlock>& blocks);

// (section index, text) for every section that begins with a heading.
std::vector<std::pair<std::size_t, std::string>> contents_entries(const std::vector<rich::RichBlock>& blocks);

// The section's top: the reader's header and the body's top padding (430),
// then every section above it with the spacing of 16 between sections.
float section_top(std::size_t index, const Heights& heights);

// Where a contents entry scrolls the reader: a little above its section.
float jump_offset(std::size_t index, const Heights& heights);

}  // namespace articles
