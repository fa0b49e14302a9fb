/*
 * Cuts a body's blocks into consecutive sections at its headings and estimates where each one sits
 * in the scrolled content. contents_entries and the position functions share one numbering: the
 * index into the result of sections, which also keys Heights.
 */
#include "articles/sections.h"

#include <algorithm>

#include "articles/body.h"

namespace articles {

namespace {

constexpr float body_top = 430;    // header 400 plus the body's top padding 30
constexpr float spacing = 16;      // between sections of the article column
constexpr float unmeasured = 416;  // a section that has not reported its height
constexpr float jump_margin = 64;  // room left above a section jumped to

bool is_heading(const rich::RichBlock& b) { return std::holds_alternative<rich::Heading>(b); }

}  // namespace

std::vector<Section> sections(const std::vector<rich::RichBlock>& blocks) {
  std::vector<std::size_t> starts;
  // With headings at 2 and 5 of 8 blocks, the added 0 gives [0,2), [2,5) and [5,8).
  if (blocks.empty() || !is_heading(blocks.front())) starts.push_back(0);
  for (std::size_t i = 0; i < blocks.size(); ++i)
    if (is_heading(blocks[i])) starts.push_back(i);
  std::vector<Section> out;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : blocks.size();
    // An empty body yields the single start 0 with end 0, dropped here, so it has no sections.
    if (end > starts[k]) out.emplace_back(starts[k], end);
  }
  return out;
}

std::vector<std::pair<std::size_t, std::string>> contents_entries(const std::vector<rich::RichBlock>& blocks) {
  std::vector<std::pair<std::size_t, std::string>> entries;
  const auto list = sections(blocks);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (auto heading = heading_text(blocks, list[i].first)) entries.emplace_back(i, std::move(heading->second));
  }
  return entries;
}

float section_top(std::size_t index, const Heights& heights) {
  float top = body_top;
  for (std::size_t k = 0; k < index; ++k) {
    auto h = heights.find(k);
    // With section 0 measured at 200 and section 1 unmeasured, section 2 starts at 430 + 200 + 16
    // + 416 = 1062.
    top += h != heights.end() ? h->second + spacing : unmeasured;
  }
  return top;
}

float jump_offset(std::size_t index, const Heights& heights) {
  return std::max(0.0f, section_top(index, heights) - jump_margin);
}

}  // namespace articles
