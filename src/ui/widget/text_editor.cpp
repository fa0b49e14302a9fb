/*
 * Holds an editable text model and the widget that shows it. The widget does not edit the content:
 * it turns presses, drags and keys into actions and publishes them through on_action, and the text
 * changes once an action is given to Content::perform. Layout records where the visual rows of
 * each line start, and both drawing and hit testing read that table, so clicks land on the text as
 * painted. Columns are byte offsets into a line, not character counts.
 */
#include "ui/widget/text_editor.h"

#include <algorithm>
#include <cmath>

#include "ui/widget/container.h"
#include "ui/widget/text_input.h"

namespace ui::editor {

namespace {
// The inverse of the detection in split, so splitting a text and joining it again gives back the
// same bytes.
const char* ending_text(LineEnding e) {
  switch (e) {
    case LineEnding::Lf:
      return "\n";
    case LineEnding::CrLf:
      return "\r\n";
    case LineEnding::Cr:
      return "\r";
    case LineEnding::LfCr:
      return "\n\r";
    case LineEnding::None:
      return "";
  }
  return "";
}

// Yields one line more than there are breaks: empty text gives one empty line, and "a\n" gives "a"
// and an empty line. Callers count on there being at least one.
std::vector<Line> split(std::string_view text) {
  std::vector<Line> out;
  Line cur;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\n' && c != '\r') {
      cur.text.push_back(c);
      continue;
    }
    // A two-character break counts once, and pairs are taken from the left: "\n\r\n" is LfCr
    // followed by Lf, so two breaks.
    const bool pair = i + 1 < text.size() && text[i + 1] == (c == '\n' ? '\r' : '\n');
    cur.ending = c == '\n' ? (pair ? LineEnding::LfCr : LineEnding::Lf) : (pair ? LineEnding::CrLf : LineEnding::Cr);
    if (pair) ++i;
    out.push_back(std::move(cur));
    cur = Line{};
  }
  out.push_back(std::move(cur));
  return out;
}

bool before(Position a, Position b) { return a.line < b.line || (a.line == b.line && a.column < b.column); }
}  // namespace

Content Content::with_text(std::string_view text) {
  Content c;
  c.lines_ = split(text);
  return c;
}

std::string Content::text() const {
  std::string out;
  for (const auto& l : lines_) {
    out += l.text;
    out += ending_text(l.ending);
  }
  return out;
}

// The line is limited first because the column is measured against that line's text. Needs at
// least one line. A column inside a multi-byte character is left as it is.
Position Content::clamp(Position p) const {
  p.line = std::min(p.line, lines_.size() - 1);
  p.column = std::min(p.column, lines_[p.line].text.size());
  return p;
}

std::optional<std::string> Content::selection() const {
  if (!anchor_ || *anchor_ == cursor_) return std::nullopt;
  Position a = clamp(*anchor_), b = clamp(cursor_);
  if (before(b, a)) std::swap(a, b);
  std::string out;
  // Breaks between the selected lines are included, the one after the last line is not. From
  // column 1 of "abc" to column 2 of "def" below it, the result is "bc", the first line's break
  // and "de".
  for (std::size_t l = a.line; l <= b.line; ++l) {
    const std::string& t = lines_[l].text;
    const std::size_t from = l == a.line ? a.column : 0;
    const std::size_t to = l == b.line ? b.column : t.size();
    out += t.substr(from, to - from);
    if (l != b.line) out += ending_text(lines_[l].ending);
  }
  return out;
}

// Moves the cursor only; perform looks after the anchor.
void Content::move(Motion m) {
  cursor_ = clamp(cursor_);
  const std::string& t = lines_[cursor_.line].text;
  if (m != Motion::Up && m != Motion::Down) goal_column_.reset();
  switch (m) {
    // At column 0 Left goes to the end of the line above, which is also how Backspace removes a
    // break. At the start of the document nothing moves.
    case Motion::Left:
      if (cursor_.column > 0)
        cursor_.column = utf8::prev(t, cursor_.column);
      else if (cursor_.line > 0)
        cursor_ = {cursor_.line - 1, lines_[cursor_.line - 1].text.size()};
      break;
    case Motion::Right:
      if (cursor_.column < t.size())
        cursor_.column = utf8::next(t, cursor_.column);
      else if (cursor_.line + 1 < lines_.size())
        cursor_ = {cursor_.line + 1, 0};
      break;
    case Motion::Up:
    case Motion::Down: {
      // Remembers the column of the first vertical step, so a short line on the way does not lose
      // it: from column 8 through a line of 3 bytes to a long one, the cursor stands at 3 and then
      // at 8 again.
      if (!goal_column_) goal_column_ = cursor_.column;
      if (m == Motion::Up && cursor_.line == 0) {
        cursor_.column = 0;
        break;
      }
      if (m == Motion::Down && cursor_.line + 1 == lines_.size()) {
        cursor_.column = t.size();
        break;
      }
      // The -1 wraps around as an unsigned value and the sum wraps back; the two checks above keep
      // the result within the lines.
      cursor_.line += m == Motion::Up ? -1 : 1;
      const std::string& n = lines_[cursor_.line].text;
      // The goal comes from another line and may fall inside a character here. Bytes of the form
      // 10xxxxxx continue a character, so stepping back over them finds its start: in "aé" column
      // 2 becomes 1.
      std::size_t col = std::min(*goal_column_, n.size());
      while (col > 0 && col < n.size() && (static_cast<unsigned char>(n[col]) & 0xc0) == 0x80) --col;
      cursor_.column = col;
      break;
    }
    case Motion::Home:
      cursor_.column = 0;
      break;
    case Motion::End:
      cursor_.column = t.size();
      break;
    case Motion::DocumentStart:
      cursor_ = {0, 0};
      break;
    case Motion::DocumentEnd:
      cursor_ = {lines_.size() - 1, lines_.back().text.size()};
      break;
  }
}

void Content::erase_selection() {
  // With nothing selected only the anchor goes, so callers can run this before an insert without
  // checking first.
  if (!anchor_ || *anchor_ == cursor_) {
    anchor_.reset();
    return;
  }
  Position a = clamp(*anchor_), b = clamp(cursor_);
  if (before(b, a)) std::swap(a, b);
  // Built before the erase below, which destroys both lines. The break between them is gone, so
  // the merged line takes the ending of the last one: from column 1 of "abc" to column 2 of "def",
  // "af" remains.
  Line merged{lines_[a.line].text.substr(0, a.column) + lines_[b.line].text.substr(b.column), lines_[b.line].ending};
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(a.line),
               lines_.begin() + static_cast<std::ptrdiff_t>(b.line) + 1);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(a.line), std::move(merged));
  cursor_ = a;
  anchor_.reset();
}

// Leaves the anchor alone, so a selection must be erased first, as perform does. The cursor ends
// up behind the inserted text.
void Content::insert(std::string_view text) {
  cursor_ = clamp(cursor_);
  std::vector<Line> parts = split(text);
  Line& line = lines_[cursor_.line];
  // The tail and the ending are copied now because the line is overwritten next, and inserting
  // into lines_ further down invalidates the reference to it.
  const std::string tail = line.text.substr(cursor_.column);
  const LineEnding tail_ending = line.ending;
  line.text = line.text.substr(0, cursor_.column) + parts.front().text;
  if (parts.size() == 1) {
    cursor_.column = line.text.size();
    line.text += tail;
    return;
  }
  // Breaks typed or pasted into a line take the line's own ending (the
  // file's style), or "\n" on a last line.
  const LineEnding inner = tail_ending == LineEnding::None ? LineEnding::Lf : tail_ending;
  line.ending = inner;
  std::size_t at = cursor_.line + 1;
  for (std::size_t i = 1; i < parts.size(); ++i, ++at) {
    Line l = std::move(parts[i]);
    l.ending = inner;
    // The last part receives the old tail and its ending. The cursor is set before the tail is
    // appended, so it stands between the two: "x\ny" put at column 1 of "ab" gives "ax" and "yb"
    // with the cursor at column 1 of the second line.
    if (i + 1 == parts.size()) {
      cursor_ = {at, l.text.size()};
      l.text += tail;
      l.ending = tail_ending;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(l));
  }
}

void Content::perform(const Action& a) {
  std::visit(
      [&](const auto& act) {
        using A = std::decay_t<decltype(act)>;
        if constexpr (std::is_same_v<A, action::Move>) {
          // With a selection, Left and Right only collapse it to its start or end; other motions
          // set off from the cursor.
          if (anchor_ && *anchor_ != cursor_ && (act.motion == Motion::Left || act.motion == Motion::Right)) {
            Position a = clamp(*anchor_), b = clamp(cursor_);
            if (before(b, a)) std::swap(a, b);
            cursor_ = act.motion == Motion::Left ? a : b;
          } else {
            move(act.motion);
          }
          anchor_.reset();
        } else if constexpr (std::is_same_v<A, action::Select>) {
          // The anchor is set at the first extending step and kept by later ones, so the selection
          // grows or shrinks around a fixed end.
          if (!anchor_) anchor_ = cursor_;
          move(act.motion);
        } else if constexpr (std::is_same_v<A, action::SelectAll>) {
          anchor_ = Position{0, 0};
          cursor_ = {lines_.size() - 1, lines_.back().text.size()};
        } else if constexpr (std::is_same_v<A, action::Insert>) {
          erase_selection();
          insert(act.text);
        } else if constexpr (std::is_same_v<A, action::Enter>) {
          erase_selection();
          insert("\n");
        } else if constexpr (std::is_same_v<A, action::Backspace>) {
          if (anchor_ && *anchor_ != cursor_) return erase_selection();
          // Selects the step to the left and erases it, which covers one character, or a break at
          // column 0. At the start of the document the selection stays empty and nothing is
          // erased.
          anchor_ = cursor_;
          move(Motion::Left);
          std::swap(*anchor_, cursor_);
          erase_selection();
        } else if constexpr (std::is_same_v<A, action::Click>) {
          cursor_ = clamp(act.at);
          anchor_.reset();
        } else if constexpr (std::is_same_v<A, action::Drag>) {
          if (!anchor_) anchor_ = cursor_;
          cursor_ = clamp(act.at);
        } else if constexpr (std::is_same_v<A, action::Delete>) {
          if (anchor_ && *anchor_ != cursor_) return erase_selection();
          // The same to the right: at the end of a line Right steps to the next one, so the break
          // goes and the lines join.
          anchor_ = cursor_;
          move(Motion::Right);
          erase_selection();
        }
        // Up and Down must find the goal column again in the next call, so Move and Select are
        // exempt from this reset.
        if constexpr (!std::is_same_v<A, action::Move> && !std::is_same_v<A, action::Select>) goal_column_.reset();
      },
      a);
}

// Returns the byte offsets at which visual rows start. The first is 0, so empty text still has a
// row. measure(from, to) gives the width of that byte range. At one unit per character and a width
// of 5, "ab cdef gh" gives 0, 3 and 8.
std::vector<std::size_t> wrap_rows(std::string_view text, float width,
                                   const std::function<float(std::size_t, std::size_t)>& measure) {
  std::vector<std::size_t> rows{0};
  const std::string str(text);
  const std::size_t n = str.size();
  std::size_t start = 0;
  while (start < n && measure(start, n) > width) {
    // After the last blank before which the row still fits; the blank itself
    // may hang past the edge.
    std::size_t cut = start;
    for (std::size_t i = start; i < n; ++i) {
      if (str[i] != ' ') continue;
      if (i > start && measure(start, i) > width) break;
      cut = i + 1;
    }
    if (cut >= n) break;  // only blanks overhang
    if (cut == start) {
      // One word wider than the row: as many characters as fit, at least one.
      cut = utf8::next(str, start);
      // cut already covers one character, even if that alone is too wide, so start advances on
      // each pass and the outer loop ends. At a width of 3, "abcdefg" breaks at 3 and 6.
      while (cut < n) {
        const std::size_t next = utf8::next(str, cut);
        if (measure(start, next) > width) break;
        cut = next;
      }
      if (cut >= n) break;
    }
    rows.push_back(cut);
    start = cut;
  }
  return rows;
}

}  // namespace ui::editor

namespace ui {

namespace {
ParagraphText line_text(const TextEditorWidget& w, std::string text) {
  ParagraphText s;
  s.spans = {text_span(std::move(text))};
  s.font = w.font;
  s.size = w.text_size;
  s.line_height = w.line_height;
  // Rows are broken by wrap_rows, so the engine must not wrap them again. Measuring and drawing
  // both use these settings, which keeps the caret in line with the text.
  s.wrapping = Wrapping::None;
  return s;
}

TextInputStatus editor_status(const TextEditorWidget& w, const Tree& tree, const Layout& layout, const Cursor& cursor) {
  const bool over = cursor.is_over(layout.bounds());
  // The order sets the priority: a missing on_action outranks focus, and focus outranks hover.
  if (!w.on_action) return {TextInputStatus::Kind::Disabled, over};
  if (tree.as<TextEditorWidget::State>().focused) return {TextInputStatus::Kind::Focused, over};
  if (over) return {TextInputStatus::Kind::Hovered, true};
  return {TextInputStatus::Kind::Active, false};
}
}  // namespace

namespace {
// The starts of line i's visual rows; one row when the layout gave none.
const std::vector<std::size_t>& rows_of(const TextEditorWidget::State& st, std::size_t i) {
  // Static because a reference to it is returned. The index may lie past the table if lines were
  // added after the last layout.
  static const std::vector<std::size_t> one{0};
  return i < st.rows.size() && !st.rows[i].empty() ? st.rows[i] : one;
}
std::size_t row_end(const std::vector<std::size_t>& rows, std::size_t r, std::size_t line_size) {
  return r + 1 < rows.size() ? rows[r + 1] : line_size;
}
}  // namespace

float TextEditorWidget::width_of(TextEngine& engine, std::string_view text) const {
  if (text.empty()) return 0;
  return engine.shape(line_text(*this, std::string(text)))->min_bounds().width;
}

// Picks the visual row from the height and then the nearest character boundary in it. Points above
// the text count as the first row.
editor::Position TextEditorWidget::position_at(const State& st, const Rect& b, Point p) const {
  const auto& lines = content->lines();
  const float box = line_height.box(text_size);
  const float y = p.y - b.y - padding.top;
  // With rows 20 high, a y of 45 gives 2, the third row. The lower bound of 1 keeps a tiny row
  // height from blowing up the quotient.
  std::size_t wanted = y <= 0 ? 0 : static_cast<std::size_t>(y / std::max(box, 1.f));
  // The visual row under the pointer, or the last one below the text.
  std::size_t line = lines.size() - 1, row = rows_of(st, line).size() - 1;
  // wanted counts rows over the whole text, and taking off each line's rows leaves the row within
  // the line. With 2 and 3 rows, a wanted of 3 ends as row 1 of the second line.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t count = rows_of(st, i).size();
    if (wanted < count) {
      line = i;
      row = wanted;
      break;
    }
    wanted -= count;
  }
  const std::string& t = lines[line].text;
  const auto& rows = rows_of(st, line);
  const std::size_t from = rows[row], to = row_end(rows, row, t.size());
  if (!st.engine || from >= to) return {line, from};
  const float x = p.x - b.x - padding.left;
  if (x <= 0) return {line, from};
  const std::string part = t.substr(from, to - from);
  std::size_t best = 0;
  float best_d = std::abs(x);
  // Compares the width of each prefix that ends on a character boundary with x. For boundaries at
  // 0, 10 and 20, an x of 14 picks 10; a tie keeps the earlier one.
  for (std::size_t i = utf8::next(part, 0);; i = utf8::next(part, i)) {
    const float d = std::abs(width_of(*st.engine, std::string_view(part).substr(0, i)) - x);
    if (d < best_d) {
      best = i;
      best_d = d;
    }
    if (i >= part.size()) break;
  }
  return {line, from + best};
}

Node TextEditorWidget::layout(Tree& tree, const Limits& limits, const Services& services) {
  auto& st = tree.as<State>();
  // Kept for position_at, since on_event is given no services to measure with.
  st.engine = services.text;
  const Limits l = limits.width(width).height(height);
  // Only the padding is passed as content width, so the editor does not widen with its text.
  const float inner = l.resolve_width(width, padding.horizontal()) - padding.horizontal();
  // With an infinite width, or none left after the padding, there is nothing to wrap against and
  // each line stays one row.
  const bool wraps = wrapping == Wrapping::Word && st.engine && inner > 0 && std::isfinite(inner);
  const auto& lines = content->lines();
  st.rows.assign(lines.size(), std::vector<std::size_t>{0});
  std::size_t count = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (wraps) {
      const std::string_view t = lines[i].text;
      st.rows[i] = editor::wrap_rows(
          t, inner, [&](std::size_t from, std::size_t to) { return width_of(*st.engine, t.substr(from, to - from)); });
    }
    count += st.rows[i].size();
  }
  const float rows = static_cast<float>(std::max<std::size_t>(1, count));
  return Node(l.resolve(width, height, {padding.horizontal(), rows * line_height.box(text_size) + padding.vertical()}));
}

void TextEditorWidget::draw(const Tree& tree, const DrawContext& ctx, const Layout& layout,
                            const Cursor& cursor) const {
  const State& st = tree.as<State>();
  const Rect b = layout.bounds();
  const TextInputStatus status = editor_status(*this, tree, layout, cursor);
  const TextEditorStyle s = style ? style(ctx.theme(), status) : style::default_text_editor(ctx.theme(), status);
  draw_box(ctx.painter(), b, s.background, s.border, Shadow{});
  const Rect area{b.x + padding.left, b.y + padding.top, std::max(0.f, b.width - padding.horizontal()),
                  std::max(0.f, b.height - padding.vertical())};
  // Lasts until draw returns, so text, selection and caret are cut off at the padding, while the
  // box above is not.
  Painter::ClipScope clip(ctx.painter(), area);
  const Rect visible = ctx.viewport.intersection(area);
  TextEngine& engine = ctx.painter().text();
  const float box = line_height.box(text_size);
  if (content->is_empty() && !placeholder.empty()) {
    ParagraphText hint = line_text(*this, placeholder);
    if (wrapping == Wrapping::Word) {
      hint.wrapping = Wrapping::Word;
      hint.max_width = area.width;
    }
    ctx.painter().draw_paragraph(*engine.shape(hint), area.position(), s.placeholder, visible);
  }
  const auto& lines = content->lines();
  const auto cur = content->cursor();
  auto anchor = content->selection_anchor();
  // Put in document order below, because the anchor lies after the cursor when the selection was
  // made backwards.
  editor::Position sa = cur, sb = cur;
  if (anchor) {
    sa = *anchor;
    if (sb.line < sa.line || (sb.line == sa.line && sb.column < sa.column)) std::swap(sa, sb);
  }
  const bool selecting = anchor && sa != sb;
  // Counts rows over all lines and advances for skipped rows too, since each row's height on
  // screen follows from it.
  std::size_t visual = 0;
  std::optional<Point> caret;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view t = lines[i].text;
    const auto& rows = rows_of(st, i);
    for (std::size_t r = 0; r < rows.size(); ++r, ++visual) {
      const std::size_t from = rows[r], to = row_end(rows, r, t.size());
      const float y = area.y + static_cast<float>(visual) * box;
      const bool last_row = r + 1 == rows.size();
      auto x_at = [&](std::size_t col) { return width_of(engine, t.substr(from, std::min(col, to) - from)); };
      // Where a line wraps, one column is both the end of a row and the start of the next. The
      // caret goes to the later row; only a line's last row accepts its end.
      if (i == cur.line && cur.column >= from && (cur.column < to || last_row))
        caret = Point{area.x + x_at(cur.column), y};
      if (y > visible.bottom() || y + box < visible.y) continue;
      if (selecting && i >= sa.line && i <= sb.line) {
        // Cuts the selection down to this row: for a row from 10 to 20 and a selection from 5 to
        // 14, lo is 10 and hi is 14. In a row outside the selection lo is not below hi.
        const std::size_t lo = std::max(i == sa.line ? sa.column : 0, from);
        const std::size_t hi = std::min(i == sb.line ? sb.column : t.size(), to);
        // A selection that goes on past the line's end shows a sliver there.
        const float tail = i != sb.line && last_row ? text_size / 3 : 0.f;
        // Both are equal on an empty line inside the selection, where only the sliver is drawn.
        if (lo < hi || (tail > 0 && lo <= hi)) {
          const float l = x_at(lo), right = x_at(hi) + tail;
          ctx.painter().fill_quad({area.x + l, y, right - l, box}, s.selection, Border{}, Shadow{});
        }
      }
      if (from < to)
        ctx.painter().draw_paragraph(*engine.shape(line_text(*this, std::string(t.substr(from, to - from)))),
                                     {area.x, y}, s.value, visible);
    }
  }
  // Drawn after the text so that it lies on top, and left out when there is no on_action to edit
  // with.
  if (st.focused && on_action && caret)
    ctx.painter().fill_quad({caret->x, caret->y, 1, box}, s.value, Border{}, Shadow{});
}

EventStatus TextEditorWidget::on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor,
                                       Shell& shell, const Rect&) {
  auto& st = tree.as<State>();
  if (widget_util::pressed_button(event) == MouseButton::Left) {
    if (cursor.is_over(layout.bounds()) && on_action) {
      st.focused = true;
      st.dragging = true;
      shell.publish(on_action(editor::action::Click{position_at(st, layout.bounds(), *cursor.position)}));
      return EventStatus::Captured;
    }
    // A press elsewhere takes the focus away but stays ignored, so the widget that was hit can
    // still handle it.
    st.focused = false;
    return EventStatus::Ignored;
  }
  // A replayed pointer position after a new layout is not a real move; without the is_sync check
  // it would extend the selection by itself.
  if (st.dragging && widget_util::is_cursor_moved(event) && cursor.position && !shell.is_sync()) {
    shell.publish(on_action(editor::action::Drag{position_at(st, layout.bounds(), *cursor.position)}));
    return EventStatus::Ignored;
  }
  if (st.dragging && widget_util::released_button(event) == MouseButton::Left) {
    st.dragging = false;
    return EventStatus::Captured;
  }
  if (!st.focused || !on_action) return EventStatus::Ignored;
  auto* k = std::get_if<keyboard::Event>(&event);
  if (!k) return EventStatus::Ignored;
  const auto* press = std::get_if<keyboard::KeyPressed>(k);
  // While focused, other keyboard events such as releases are captured as well, though nothing is
  // sent for them.
  if (!press) return EventStatus::Captured;
  using editor::Motion;
  using keyboard::Named;
  const bool command = press->modifiers.control || press->modifiers.logo;
  auto send = [&](editor::Action a) { shell.publish(on_action(std::move(a))); };
  // Shift turns a motion into a selecting one, for the arrows as well as Home and End.
  auto motion = [&](Motion m) {
    if (press->modifiers.shift)
      send(editor::action::Select{m});
    else
      send(editor::action::Move{m});
  };
  // Compares the physical key, so the character the key produces does not matter.
  if (command && press->physical == keyboard::Physical::KeyA) {
    send(editor::action::SelectAll{});
    return EventStatus::Captured;
  }
  switch (press->key) {
    case Named::Enter:
      send(editor::action::Enter{});
      return EventStatus::Captured;
    case Named::Backspace:
      send(editor::action::Backspace{});
      return EventStatus::Captured;
    case Named::Delete:
      send(editor::action::Delete{});
      return EventStatus::Captured;
    case Named::Escape:
      st.focused = false;
      return EventStatus::Captured;
    case Named::ArrowLeft:
      motion(Motion::Left);
      return EventStatus::Captured;
    case Named::ArrowRight:
      motion(Motion::Right);
      return EventStatus::Captured;
    case Named::ArrowUp:
      motion(Motion::Up);
      return EventStatus::Captured;
    case Named::ArrowDown:
      motion(Motion::Down);
      return EventStatus::Captured;
    case Named::Home:
      motion(command ? Motion::DocumentStart : Motion::Home);
      return EventStatus::Captured;
    case Named::End:
      motion(command ? Motion::DocumentEnd : Motion::End);
      return EventStatus::Captured;
    default:
      break;
  }
  // Text typed with Control, the logo key or Alt held is not inserted, yet the key still counts as
  // captured.
  if (!command && !press->modifiers.alt && utf8::is_insertable(press->text)) send(editor::action::Insert{press->text});
  return EventStatus::Captured;
}

MouseInteraction TextEditorWidget::mouse_interaction(const Tree&, const Layout& layout, const Cursor& cursor,
                                                     const Rect&) const {
  if (!cursor.is_over(layout.bounds())) return MouseInteraction::None;
  // Idle is not None: a StackWidget treats it as a layer that takes the pointer, so an editor
  // without on_action still covers the layers beneath.
  return on_action ? MouseInteraction::Text : MouseInteraction::Idle;
}

void TextEditorWidget::operate(Tree& tree, const Layout&, Operation& operation) {
  auto& st = tree.as<State>();
  operation.focusable(st, id);
  // Comes after the operation, so focus it may have given to an editor without on_action is taken
  // back at once.
  if (!on_action) st.unfocus();
}

}  // namespace ui
