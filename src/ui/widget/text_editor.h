#pragma once
// A multi-line editor. Its content belongs to the application (kept in the
// state, changed by `Content::perform`); the widget sends the edit actions.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/core/text.h"
#include "ui/style/text_input.h"
#include "ui/widget/widget.h"

namespace ui::editor {

// The numbering is the one stored files use: 0 "\n", 1 "\r\n", 2 "\r",
// 3 "\n\r". The last line has no ending.
enum class LineEnding : std::uint8_t { Lf = 0, CrLf = 1, Cr = 2, LfCr = 3, None = 255 };

struct Line {
  std::string text;
  LineEnding ending = LineEnding::None;
  friend bool operator==(const Line&, const Line&) = default;
};

struct Position {
  std::size_t line = 0, column = 0;  // column in bytes
  friend bool operator==(const Position&, const Position&) = default;
};

enum class Motion : std::uint8_t { Left, Right, Up, Down, Home, End, DocumentStart, DocumentEnd };

namespace action {
struct Move {
  Motion motion;
};
struct Select {
  Motion motion;
};
struct SelectAll {};
struct Insert {
  std::string text;  // may hold line breaks
};
struct Enter {};
struct Backspace {};
struct Delete {};
// The pointer pressed at a place (the cursor goes there) or dragged to one
// (the selection grows to it).
struct Click {
  Position at;
};
struct Drag {
  Position at;
};
}  // namespace action
using Action = std::variant<action::Move, action::Select, action::SelectAll, action::Insert, action::Enter,
                            action::Backspace, action::Delete, action::Click, action::Drag>;

inline bool is_edit(const Action& a) {
  return std::holds_alternative<action::Insert>(a) || std::holds_alternative<action::Enter>(a) ||
         std::holds_alternative<action::Backspace>(a) || std::holds_alternative<action::Delete>(a);
}

class Content {
 public:
  Content() : lines_{Line{}} {}
  static Content with_text(std::string_view text);

  const std::vector<Line>& lines() const { return lines_; }
  // The lines joined by their own endings.
  std::string text() const;
  bool is_empty() const { return lines_.size() == 1 && lines_[0].text.empty(); }
  Position cursor() const { return cursor_; }
  std::optional<Position> selection_anchor() const { return anchor_; }
  std::optional<std::string> selection() const;

  void perform(const Action& action);

  friend bool operator==(const Content&, const Content&) = default;

 private:
  void move(Motion m);
  void erase_selection();
  void insert(std::string_view text);
  Position clamp(Position p) const;

  std::vector<Line> lines_;
  Position cursor_;
  std::optional<Position> anchor_;
  std::optional<std::size_t> goal_column_;
};

// Byte offsets at which the visual rows of one line of `text` start (the
// first is 0), so that no row is wider than `width`: rows break after a
// blank, and a word wider than the row is broken between characters.
// `measure(from, to)` is the drawn width of text[from, to).
std::vector<std::size_t> wrap_rows(std::string_view text, float width,
                                   const std::function<float(std::size_t, std::size_t)>& measure);

}  // namespace ui::editor

namespace ui {

class TextEditorWidget : public Widget {
 public:
  std::shared_ptr<const editor::Content> content;
  std::string placeholder;
  std::optional<std::string> id;
  std::function<std::any(editor::Action)> on_action;
  Font font;
  float text_size = 16;
  LineHeight line_height;
  Padding padding{5};
  Length width = Length::fill(), height = Length::shrink();
  // Word: long lines continue on the next row, inside the editor's width.
  Wrapping wrapping = Wrapping::Word;
  TextEditorStyleFn style;

  struct State : WidgetState, FocusTarget {
    bool focused = false;
    bool dragging = false;
    TextEngine* engine = nullptr;  // from the last layout, to find the place under the pointer
    // Per line, where its visual rows start; from the last layout.
    std::vector<std::vector<std::size_t>> rows;
    bool is_focused() const override { return focused; }
    void focus() override { focused = true; }
    void unfocus() override { focused = false; }
  };

  SizeHint size() const override { return {width, height}; }
  std::unique_ptr<WidgetState> state() const override { return std::make_unique<State>(); }
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
  EventStatus on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                       const Rect& viewport) override;
  MouseInteraction mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                     const Rect& viewport) const override;
  void operate(Tree& tree, const Layout& layout, Operation& operation) override;

 private:
  editor::Position position_at(const State& st, const Rect& bounds, Point p) const;
  float width_of(TextEngine& engine, std::string_view text) const;
};

class TextEditor {
 public:
  explicit TextEditor(const editor::Content& content) : w_(std::make_shared<TextEditorWidget>()) {
    w_->content = std::make_shared<const editor::Content>(content);
  }
  // Without it the editor is read-only and cannot take the focus.
  template <class F>
  TextEditor& on_action(F f) {
    w_->on_action = [f = std::move(f)](editor::Action a) -> std::any { return std::any(f(std::move(a))); };
    return *this;
  }
  TextEditor& placeholder(std::string p) {
    w_->placeholder = std::move(p);
    return *this;
  }
  TextEditor& id(std::string id) {
    w_->id = std::move(id);
    return *this;
  }
  TextEditor& font(Font f) {
    w_->font = std::move(f);
    return *this;
  }
  TextEditor& size(float s) {
    w_->text_size = s;
    return *this;
  }
  TextEditor& line_height(float factor) {
    w_->line_height = LineHeight::relative(factor);
    return *this;
  }
  TextEditor& padding(Padding p) {
    w_->padding = p;
    return *this;
  }
  TextEditor& width(Length l) {
    w_->width = l;
    return *this;
  }
  TextEditor& height(Length l) {
    w_->height = l;
    return *this;
  }
  TextEditor& height(float v) { return height(Length::fixed(v)); }
  TextEditor& wrapping(Wrapping w) {
    w_->wrapping = w;
    return *this;
  }
  TextEditor& style(TextEditorStyleFn f) {
    w_->style = std::move(f);
    return *this;
  }
  std::shared_ptr<Widget> widget() const { return w_; }

 private:
  std::shared_ptr<TextEditorWidget> w_;
};

inline TextEditor text_editor(const editor::Content& content) { return TextEditor(content); }

}  // namespace ui
