/*
 * Draws a box with the chosen label and, while open, a menu of all labels above or below it. A
 * left press on the box toggles State::open, and overlay then returns a MenuOverlay working on the
 * same State. The menu publishes on_select with the row under the cursor and clears open on a
 * press or Escape. Box and menu both take their text from text_of and their height from
 * item_height, so rows can be placed by multiplying and found again by dividing.
 */
#include "ui/widget/pick_list.h"

#include <algorithm>

#include "ui/widget/container.h"

namespace ui {

namespace {
const char* const kHandle = "\u25BE";  // small down-pointing triangle

// Holds references to the widget and its tree state, so it must not outlive either. anchor_ is a
// copy of the box's bounds from when the menu was made.
class MenuOverlay : public Overlay {
 public:
  MenuOverlay(PickListWidget& w, PickListWidget::State& st, Rect anchor) : w_(w), st_(st), anchor_(anchor) {}

  Node layout(const Services& services, Size viewport) override {
    float width = anchor_.width;
    // The menu is at least as wide as the box and grows for a longer label. Without a text engine
    // the box's width stands.
    if (services.text)
      for (const auto& l : w_.labels)
        width = std::max(width, services.text->shape(w_.text_of(l))->min_bounds().width + w_.padding.horizontal());
    const float height = w_.item_height() * static_cast<float>(w_.labels.size());
    // Opens upwards only if it does not fit below and does fit above, anchor_.y being the room
    // above the box. In a viewport 600 high, a box from 500 to 530 with a menu of 200 would reach
    // 730, so the menu starts at 300 instead.
    const bool below = anchor_.bottom() + height <= viewport.height || anchor_.y < height;
    Node n(Size{width, height});
    n.move_to({anchor_.x, below ? anchor_.bottom() : anchor_.y - height});
    return n;
  }

  void draw(const DrawContext& ctx, const Layout& layout, const Cursor&) const override {
    const Rect b = layout.bounds();
    const MenuStyle s = w_.menu_style ? w_.menu_style(ctx.theme()) : style::default_menu(ctx.theme());
    ctx.painter().fill_quad(b, s.background, s.border, s.shadow);
    TextEngine& engine = ctx.painter().text();
    const float h = w_.item_height();
    for (std::size_t i = 0; i < w_.labels.size(); ++i) {
      const Rect item{b.x, b.y + h * static_cast<float>(i), b.width, h};
      const bool hot = st_.hovered == i;
      // Shrunk by the border's width so the highlight does not cover the menu's border.
      if (hot) ctx.painter().fill_quad(item.shrink(s.border.width), s.selected_background, Border{}, Shadow{});
      ctx.painter().draw_paragraph(*engine.shape(w_.text_of(w_.labels[i])),
                                   {item.x + w_.padding.left, item.y + w_.padding.top},
                                   hot ? s.selected_text_color : s.text_color, b);
    }
  }

  EventStatus on_event(const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell) override {
    const Rect b = layout.bounds();
    // Finds the row from the distance below the menu's top: 65 down with rows of 30 is row 2. The
    // over test comes first so that a negative distance is not cast to an unsigned index, and the
    // size check catches a result past the last row.
    auto index = [&]() -> std::optional<std::size_t> {
      if (!cursor.is_over(b)) return std::nullopt;
      const auto i = static_cast<std::size_t>((cursor.position->y - b.y) / w_.item_height());
      return i < w_.labels.size() ? std::optional(i) : std::nullopt;
    };
    if (widget_util::is_cursor_moved(event)) {
      st_.hovered = index();
      return cursor.is_over(b) ? EventStatus::Captured : EventStatus::Ignored;
    }
    if (widget_util::pressed_button(event)) {
      const auto i = index();
      const bool on_anchor = cursor.is_over(anchor_);
      if (i && w_.on_select && !shell.is_sync()) shell.publish(w_.on_select(*i));
      st_.open = false;
      st_.hovered.reset();
      // A press on the box counts as handled, because the toggle in PickListWidget::on_event would
      // open the just closed menu again. A press elsewhere closes the menu but stays Ignored.
      return i || on_anchor || cursor.is_over(b) ? EventStatus::Captured : EventStatus::Ignored;
    }
    if (auto k = widget_util::key_pressed(event); k && k->key == keyboard::Named::Escape) {
      st_.open = false;
      return EventStatus::Captured;
    }
    if (widget_util::wheel(event) && cursor.is_over(b)) return EventStatus::Captured;
    return EventStatus::Ignored;
  }

  MouseInteraction mouse_interaction(const Layout& layout, const Cursor& cursor) const override {
    return cursor.is_over(layout.bounds()) ? MouseInteraction::Pointer : MouseInteraction::None;
  }

 private:
  PickListWidget& w_;
  PickListWidget::State& st_;
  Rect anchor_;
};
}  // namespace

ParagraphText PickListWidget::text_of(const std::string& text) const {
  ParagraphText s;
  s.spans = {text_span(text)};
  s.font = font;
  s.size = text_size;
  s.line_height = line_height;
  s.wrapping = Wrapping::None;
  return s;
}

Node PickListWidget::layout(Tree&, const Limits& limits, const Services& services) {
  float widest = 0;
  if (services.text) {
    // Measures all labels and the placeholder, not just the text shown, so the box keeps its width
    // when the choice changes.
    for (const auto& l : labels) widest = std::max(widest, services.text->shape(text_of(l))->min_bounds().width);
    if (!placeholder.empty()) widest = std::max(widest, services.text->shape(text_of(placeholder))->min_bounds().width);
  }
  // The arrow is allowed one text size of width, and a second right padding separates it from the
  // text. A widest label of 80 at size 16 with 10 of padding on each side asks for 80 + 16 + 20 +
  // 10 = 126.
  const float handle = text_size;
  const Limits l = limits.width(width);
  return Node(
      l.resolve(width, Length::shrink(), {widest + handle + padding.horizontal() + padding.right, item_height()}));
}

void PickListWidget::draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const {
  const auto& st = tree.as<State>();
  const Rect b = layout.bounds();
  const PickListStatus status = st.open             ? PickListStatus::Opened
                                : cursor.is_over(b) ? PickListStatus::Hovered
                                                    : PickListStatus::Active;
  const PickListStyle s = style ? style(ctx.theme(), status) : style::default_pick_list(ctx.theme(), status);
  draw_box(ctx.painter(), b, s.background, s.border, Shadow{});
  TextEngine& engine = ctx.painter().text();
  const Rect clip = ctx.viewport.intersection(b);
  // An index past the end of labels is treated as no choice and shows the placeholder.
  const bool has = selected && *selected < labels.size();
  const std::string& label = has ? labels[*selected] : placeholder;
  if (!label.empty())
    ctx.painter().draw_paragraph(*engine.shape(text_of(label)), {b.x + padding.left, b.y + padding.top},
                                 has ? s.text_color : s.placeholder_color, clip);
  auto arrow = engine.shape(text_of(kHandle));
  ctx.painter().draw_paragraph(*arrow, {b.right() - padding.right - arrow->min_bounds().width, b.y + padding.top},
                               s.handle_color, clip);
}

EventStatus PickListWidget::on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell&,
                                     const Rect&) {
  auto& st = tree.as<State>();
  // Without on_select the box never opens. The highlight starts on the current choice and follows
  // the cursor once it moves.
  if (widget_util::pressed_button(event) == MouseButton::Left && cursor.is_over(layout.bounds()) && on_select) {
    st.open = !st.open;
    st.hovered = selected;
    return EventStatus::Captured;
  }
  return EventStatus::Ignored;
}

MouseInteraction PickListWidget::mouse_interaction(const Tree&, const Layout& layout, const Cursor& cursor,
                                                   const Rect&) const {
  if (!cursor.is_over(layout.bounds())) return MouseInteraction::None;
  return on_select ? MouseInteraction::Pointer : MouseInteraction::Idle;
}

std::unique_ptr<Overlay> PickListWidget::overlay(Tree& tree, const Layout& layout, const Services&) {
  auto& st = tree.as<State>();
  if (!st.open || labels.empty()) return nullptr;
  return std::make_unique<MenuOverlay>(*this, st, layout.bounds());
}

}  // namespace ui
