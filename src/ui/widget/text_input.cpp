/*
 * Measures, draws and edits one line of text. Layout runs first, because it stores the text engine
 * that later turns a pointer position into a byte offset. Events change the caret, selection and
 * focus in the tree's State, while an edit builds a new string for `on_input` and leaves `value`
 * untouched. The caret offset can therefore outlive the text it was set for, so it is clamped
 * before use. Drawing and hit testing each derive the horizontal scroll from the caret, and the
 * two formulas must stay equal.
 */
#include "ui/widget/text_input.h"

#include <algorithm>
#include <optional>

#include "ui/widget/container.h"

namespace ui {

namespace utf8 {
// Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte. In "aé" (61 c3 a9), 3 goes
// to 2, which is a continuation byte, then to 1. `i` must not exceed the size.
std::size_t prev(const std::string& s, std::size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80) --i;
  return i;
}
// At or past the end this returns the size, which is what ends the loop in `index_at`. In "aé", 1
// leads to 3.
std::size_t next(const std::string& s, std::size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80) ++i;
  return i;
}
// A single control byte rejects the whole string. The unsigned cast matters: where char is signed,
// UTF-8 bytes from 0x80 up would be negative and count as below 0x20.
bool is_insertable(const std::string& s) {
  if (s.empty()) return false;
  return std::none_of(s.begin(), s.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
}
}  // namespace utf8

// Measuring and drawing both build their paragraphs here, so caret positions match the drawn text.
ParagraphText TextInputWidget::text_of(std::string text) const {
  ParagraphText s;
  s.spans = {text_span(std::move(text))};
  s.font = font;
  s.size = text_size;
  s.line_height = line_height;
  s.wrapping = Wrapping::None;
  return s;
}

float TextInputWidget::width_of(TextEngine& engine, const std::string& text) const {
  return text.empty() ? 0.f : engine.shape(text_of(text))->min_bounds().width;
}

// Must give the same area as the icon arithmetic in `draw`, or clicks land beside the drawn
// characters.
Rect TextInputWidget::text_area(const Rect& b, TextEngine* engine) const {
  Rect area{b.x + padding.left, b.y + padding.top, std::max(0.f, b.width - padding.horizontal()),
            std::max(0.f, b.height - padding.vertical())};
  if (icon && engine) {
    const float w = width_of(*engine, *icon) + text_size * 0.4f;
    area.x += w;
    area.width = std::max(0.f, area.width - w);
  }
  return area;
}

// The character boundary nearest to `x` (window coordinates).
std::size_t TextInputWidget::index_at(const State& st, const Rect& bounds, float x) const {
  if (!st.engine || value.empty()) return value.size();
  const Rect area = text_area(bounds, st.engine);
  const float caret = width_of(*st.engine, value.substr(0, std::min(st.cursor, value.size())));
  // Undoes the scroll that `draw` applies. With the caret at 250 in an area 200 wide the scroll is
  // 51, so a click 10 from the left edge is at 61 in the text.
  const float local = x - area.x + std::max(0.f, caret - area.width + 1);
  std::size_t best = 0;
  float best_d = std::abs(local);
  // Measures the prefix up to each boundary and leaves only after testing the end, so the end can
  // win too. With boundaries at 0, 8 and 16 and a click at 11, the distances 11, 3 and 5 select 8.
  for (std::size_t i = utf8::next(value, 0);; i = utf8::next(value, i)) {
    const float d = std::abs(width_of(*st.engine, value.substr(0, i)) - local);
    if (d < best_d) {
      best = i;
      best_d = d;
    }
    if (i >= value.size()) break;
  }
  return best;
}

Node TextInputWidget::layout(Tree& tree, const Limits& limits, const Services& services) {
  tree.as<State>().engine = services.text;
  const Limits l = limits.width(width);
  // The height depends on the line height and padding alone, so typing never changes it.
  const float h = line_height.box(text_size) + padding.vertical();
  return Node(l.resolve(width, Length::shrink(), {padding.horizontal(), h}));
}

TextInputStatus TextInputWidget::status(const Tree& tree, const Layout& layout, const Cursor& cursor) const {
  const bool over = cursor.is_over(layout.bounds());
  // The order sets the priority: disabled beats focused, and focused beats hovered. The first two
  // still carry the hover flag.
  if (!on_input) return {TextInputStatus::Kind::Disabled, over};
  if (tree.as<State>().focused) return {TextInputStatus::Kind::Focused, over};
  if (over) return {TextInputStatus::Kind::Hovered, true};
  return {TextInputStatus::Kind::Active, false};
}

void TextInputWidget::draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const {
  const auto& st = tree.as<State>();
  const Rect b = layout.bounds();
  const TextInputStatus status_now = status(tree, layout, cursor);
  const TextInputStyle s = style ? style(ctx.theme(), status_now) : style::default_text_input(ctx.theme(), status_now);
  draw_box(ctx.painter(), b, s.background, s.border, Shadow{});

  TextEngine& engine = ctx.painter().text();
  Rect area{b.x + padding.left, b.y + padding.top, std::max(0.f, b.width - padding.horizontal()),
            std::max(0.f, b.height - padding.vertical())};
  if (icon) {
    auto p = engine.shape(text_of(*icon));
    ctx.painter().draw_paragraph(*p, area.position(), s.icon, ctx.viewport);
    const float w = p->min_bounds().width + text_size * 0.4f;
    area.x += w;
    area.width = std::max(0.f, area.width - w);
  }
  // Set after the icon is drawn, since the icon lies outside the narrowed area and would be cut
  // off.
  Painter::ClipScope clip(ctx.painter(), area);
  const Rect visible = ctx.viewport.intersection(area);
  if (value.empty()) {
    if (!placeholder.empty())
      ctx.painter().draw_paragraph(*engine.shape(text_of(placeholder)), area.position(), s.placeholder, visible);
  }
  const std::size_t cur = std::min(st.cursor, value.size());
  const float caret = value.empty() ? 0.f : engine.shape(text_of(value.substr(0, cur)))->min_bounds().width;
  // The extra 1 keeps the one-unit caret inside the area: with caret 250 and width 200 the scroll
  // is 51 and the caret lands at 199.
  const float scroll = std::max(0.f, caret - area.width + 1);
  const Point origin{area.x - scroll, area.y};
  // Filled before the text so that the glyphs stay on top. The anchor may lie on either side of
  // the caret, hence the min and max.
  if (st.focused && st.selected && *st.selected != cur) {
    const std::size_t a = std::min(*st.selected, value.size());
    const float other = engine.shape(text_of(value.substr(0, a)))->min_bounds().width;
    const float l = std::min(caret, other), r = std::max(caret, other);
    ctx.painter().fill_quad({origin.x + l, area.y, r - l, area.height}, s.selection, Border{}, Shadow{});
  }
  if (!value.empty()) ctx.painter().draw_paragraph(*engine.shape(text_of(value)), origin, s.value, visible);
  if (st.focused && on_input)
    ctx.painter().fill_quad({origin.x + caret, area.y, 1, area.height}, s.value, Border{}, Shadow{});
}

EventStatus TextInputWidget::on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor,
                                      Shell& shell, const Rect&) {
  auto& st = tree.as<State>();
  // The application may have supplied a shorter value since the last event, and `substr` throws
  // when its start is past the end.
  if (st.cursor > value.size()) st.cursor = value.size();
  if (widget_util::pressed_button(event) == MouseButton::Left) {
    if (cursor.is_over(layout.bounds()) && on_input) {
      st.focused = true;
      st.cursor = index_at(st, layout.bounds(), cursor.position->x);
      // The anchor starts at the caret; equal ends count as no selection until a drag moves the
      // caret away.
      st.selected = st.cursor;
      st.dragging = true;
      return EventStatus::Captured;
    }
    st.unfocus();
    return EventStatus::Ignored;
  }
  // The pointer may leave the field during a drag; `index_at` still finds the nearest boundary,
  // and the anchor stays put.
  if (st.dragging && widget_util::is_cursor_moved(event) && cursor.position && !shell.is_sync()) {
    st.cursor = index_at(st, layout.bounds(), cursor.position->x);
    return EventStatus::Ignored;
  }
  if (st.dragging && widget_util::released_button(event) == MouseButton::Left) {
    st.dragging = false;
    if (st.selected == st.cursor) st.selected.reset();
    return EventStatus::Captured;
  }
  if (!st.focused || !on_input) return EventStatus::Ignored;
  auto* k = std::get_if<keyboard::Event>(&event);
  if (!k) return EventStatus::Ignored;
  const auto* press = std::get_if<keyboard::KeyPressed>(k);
  if (!press) return EventStatus::Captured;  // releases of keys typed here

  using keyboard::Named;
  const bool command = press->modifiers.control || press->modifiers.logo;
  // Returns the ends in ascending order, as `replace` needs them: anchor 7 and caret 3 give {3,
  // 7}.
  auto selection = [&]() -> std::optional<std::pair<std::size_t, std::size_t>> {
    if (!st.selected || *st.selected == st.cursor) return std::nullopt;
    const std::size_t a = std::min(*st.selected, value.size());
    return std::pair{std::min(a, st.cursor), std::max(a, st.cursor)};
  };
  // Replacing 1 to 3 of "hello" with "a" publishes "halo" and puts the caret at 2. Equal ends make
  // it a plain insertion.
  auto replace = [&](std::size_t from, std::size_t to, const std::string& with) {
    std::string next = value.substr(0, from) + with + value.substr(to);
    st.cursor = from + with.size();
    st.selected.reset();
    shell.publish(on_input(std::move(next)));
  };
  auto move = [&](std::size_t to) {
    if (press->modifiers.shift) {
      // The anchor must be taken before the caret moves; further shifted moves keep it and extend
      // the same selection.
      if (!st.selected) st.selected = st.cursor;
    } else {
      st.selected.reset();
    }
    st.cursor = to;
  };

  if (command && press->physical == keyboard::Physical::KeyA) {
    st.selected = 0;
    st.cursor = value.size();
    return EventStatus::Captured;
  }
  switch (press->key) {
    case Named::Enter:
      if (on_submit) shell.publish(on_submit());
      return EventStatus::Captured;
    case Named::Escape:
      st.unfocus();
      return EventStatus::Captured;
    // A selection is removed as a whole, otherwise the one character before the caret. At offset 0
    // nothing is published.
    case Named::Backspace:
      if (auto sel = selection())
        replace(sel->first, sel->second, "");
      else if (st.cursor > 0)
        replace(utf8::prev(value, st.cursor), st.cursor, "");
      return EventStatus::Captured;
    case Named::Delete:
      if (auto sel = selection())
        replace(sel->first, sel->second, "");
      else if (st.cursor < value.size())
        replace(st.cursor, utf8::next(value, st.cursor), "");
      return EventStatus::Captured;
    case Named::ArrowLeft:
      move(utf8::prev(value, st.cursor));
      return EventStatus::Captured;
    case Named::ArrowRight:
      move(utf8::next(value, st.cursor));
      return EventStatus::Captured;
    case Named::Home:
      move(0);
      return EventStatus::Captured;
    case Named::End:
      move(value.size());
      return EventStatus::Captured;
    default:
      break;
  }
  // Keys held with control, logo or alt insert nothing, even when they carry text.
  if (!command && !press->modifiers.alt && utf8::is_insertable(press->text)) {
    if (auto sel = selection())
      replace(sel->first, sel->second, press->text);
    else
      replace(st.cursor, st.cursor, press->text);
  }
  return EventStatus::Captured;
}

MouseInteraction TextInputWidget::mouse_interaction(const Tree&, const Layout& layout, const Cursor& cursor,
                                                    const Rect&) const {
  if (!cursor.is_over(layout.bounds())) return MouseInteraction::None;
  return on_input ? MouseInteraction::Text : MouseInteraction::Idle;
}

void TextInputWidget::operate(Tree& tree, const Layout&, Operation& operation) {
  auto& st = tree.as<State>();
  // Remembers the focus from before the operation, so only a newly gained focus moves the caret to
  // the end. A field without `on_input` loses the focus again before that check.
  const bool was = st.focused;
  operation.focusable(st, id);
  if (!on_input) st.unfocus();
  if (st.focused && !was) st.cursor = value.size();
}

}  // namespace ui
