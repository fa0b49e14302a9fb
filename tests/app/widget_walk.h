#pragma once
// Reading a built view: every widget of a tree, the texts it shows.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/widget/text.h"
#include "ui/widget/widget.h"

namespace walk {

inline void each(const ui::AnyElement& e, const std::function<void(const ui::Widget&)>& visit) {
  if (!e.widget()) return;
  visit(*e);
  for (const ui::AnyElement& child : e->children()) each(child, visit);
}

inline std::string text_of(const ui::TextWidget& t) {
  std::string out;
  for (const ui::Span& s : t.paragraph_text.spans) out += s.text;
  return out;
}

template <class W>
std::vector<const W*> all(const ui::AnyElement& root) {
  std::vector<const W*> out;
  each(root, [&](const ui::Widget& w) {
    if (const auto* found = dynamic_cast<const W*>(&w)) out.push_back(found);
  });
  return out;
}

inline std::vector<std::string> texts(const ui::AnyElement& root) {
  std::vector<std::string> out;
  for (const ui::TextWidget* t : all<ui::TextWidget>(root)) out.push_back(text_of(*t));
  return out;
}

inline bool shows(const ui::AnyElement& root, std::string_view text) {
  for (const std::string& t : texts(root))
    if (t == text) return true;
  return false;
}

inline const ui::TextWidget* text_starting(const ui::AnyElement& root, std::string_view start) {
  for (const ui::TextWidget* t : all<ui::TextWidget>(root))
    if (text_of(*t).starts_with(start)) return t;
  return nullptr;
}

}  // namespace walk
