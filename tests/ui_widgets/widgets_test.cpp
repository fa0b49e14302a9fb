/*
 * Tests widgets through a headless harness, together with the text editor's content and line
 * breaking on their own. The widget tests follow a loop: input goes to the widget tree, a widget
 * publishes a message, update changes the state, and the view is built again from it. Layout is
 * checked by asking for the bounds at a path of child indexes and then clicking there. The editor
 * tests first apply actions to a Content directly, then let the widget produce such actions from
 * keys and pointer. The expected positions rest on a test engine that advances 5 units a character
 * at size 10, with rows 13 high.
 */
#include <gtest/gtest.h>

#include "fixtures.h"
#include "ui/runtime/headless.h"
#include "ui/ui.h"

namespace {

using Msg = std::string;
using ui::Length;
using ui::space;
using Strings = std::vector<std::string>;

// A row of equal cells as high as the tallest, written against the public
// widget interface the way an application would write its own layouts.
class GridRow : public ui::Widget {
 public:
  GridRow(std::vector<ui::AnyElement> cells, float spacing) : cells_(std::move(cells)), spacing_(spacing) {}
  // Takes the whole width on offer, while the height follows from the cells.
  ui::SizeHint size() const override { return {Length::fill(), Length::shrink()}; }
  // The order matters: layout and draw pair cells_[i] with tree.children[i].
  std::span<const ui::AnyElement> children() const override { return cells_; }
  ui::Node layout(ui::Tree& tree, const ui::Limits& limits, const ui::Services& services) override {
    const float n = static_cast<float>(cells_.size());
    // The gaps come off first and the rest is shared equally. The lower bound of 0 keeps the width
    // from going negative when the gaps alone exceed the space.
    const float c = std::max(0.f, (limits.max.width - (n - 1) * spacing_) / n);
    std::vector<ui::Node> nodes;
    float h = 0;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      // First pass: the width is fixed to c and the height left open, so each cell shows how high
      // it wants to be. The tallest one sets h.
      nodes.push_back(cells_[i]->layout(tree.children[i], {{c, 0}, {c, ui::kUnbounded}}, services));
      h = std::max(h, nodes.back().size().height);
    }
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      // Second pass: cells more than half a unit off the row height are laid out again at exactly
      // that height. The others keep their first layout.
      if (std::abs(nodes[i].size().height - h) > 0.5f)
        nodes[i] = cells_[i]->layout(tree.children[i], ui::Limits::exact({c, h}), services);
      // Has to follow the second layout, which replaces the node and would lose a position set
      // earlier.
      nodes[i].move_to({static_cast<float>(i) * (c + spacing_), 0});
    }
    return ui::Node(ui::Size{limits.max.width, h}, std::move(nodes));
  }
  void draw(const ui::Tree& tree, const ui::DrawContext& ctx, const ui::Layout& layout,
            const ui::Cursor& cursor) const override {
    // Cells wholly outside the viewport are skipped.
    for (std::size_t i = 0; i < cells_.size(); ++i)
      if (layout.child(i).bounds().intersects(ctx.viewport))
        cells_[i]->draw(tree.children[i], ctx, layout.child(i), cursor);
  }

 private:
  std::vector<ui::AnyElement> cells_;
  float spacing_;
};

struct Sheet {
  // Passed to ui::lazy as its key, so the "rekey" message is what makes a lazy part build again.
  int key = 0;
  bool on = false;
  ui::editor::Content notes;
};

// Only three messages change the state; others, such as "noop" or a button's own text, just go
// through update.
ui::runtime::Application<Sheet, Msg> app(std::function<ui::Element<Msg>(const Sheet&)> view) {
  ui::runtime::Application<Sheet, Msg> a;
  a.state = std::make_shared<Sheet>();
  a.update = [](Sheet& s, Msg m) {
    if (m == "rekey") ++s.key;
    if (m == "on") s.on = true;
    if (m == "off") s.on = false;
    return ui::Task<Msg>::none();
  };
  a.view = std::move(view);
  return a;
}

TEST(Widgets, ApplicationLayoutsUseTheSameInterface) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<Sheet, Msg> h(
      app([](const Sheet&) -> ui::Element<Msg> {
        // Three kinds of content: a single line, a wrapping text above a button, and a space that
        // fills what it is given. The middle one sets the height and the others must stretch to
        // it.
        std::vector<ui::AnyElement> cells{
            ui::container(ui::text("short").size(10).width(Length::fill())).style(ui::style::rounded_box),
            ui::column({ui::text("a much longer text that wraps").size(10).width(Length::fill()),
                        ui::button(space(Length::fixed(20), Length::fixed(10))).on_press(Msg("cell 1"))}),
            ui::container(space(Length::fill(), Length::fill())).style(ui::style::rounded_box)};
        return ui::column({ui::AnyElement(std::make_shared<GridRow>(std::move(cells), 14))});
      }),
      {314, 300}, {&engine, nullptr});
  // Cells of (314 - 2 x 14) / 3 = 95.33; the wrapping text takes 2 lines of 13.
  const float c = (314 - 28) / 3.f;
  // Two text lines of 13 and the button of 20, whose content is 10 high with 10 of default padding
  // around it.
  const float row_h = 2 * 13 + 20;
  struct Cell {
    std::size_t i;
    ui::Rect rect;
  };
  // With c at 95.33 the cells start at 0, 109.33 and 218.67.
  for (const Cell& cell :
       {Cell{0, {0, 0, c, row_h}}, Cell{1, {c + 14, 0, c, row_h}}, Cell{2, {2 * (c + 14), 0, c, row_h}}}) {
    // Child 0 of the root column is the GridRow, and its child i is the cell.
    const ui::Rect r = h.bounds_of({0, cell.i});
    EXPECT_NEAR(r.x, cell.rect.x, 1e-3) << cell.i;
    EXPECT_NEAR(r.width, cell.rect.width, 1e-3) << cell.i;
    EXPECT_NEAR(r.height, cell.rect.height, 1e-3) << cell.i;
  }
  const ui::Rect b = h.bounds_of({0, 1, 1});
  // GridRow handles no events of its own, so the press gets to the button through what ui::Widget
  // does by default.
  h.click({b.x + 5, b.y + 5});
  EXPECT_EQ(h.messages(), (Strings{"cell 1"}));
}

TEST(Widgets, ResponsiveBuildsForItsSizeAndLazyOnlyForANewKey) {
  fixtures::MonoTextEngine engine;
  // Shared pointers let the test read what the builders write, since the view holds copies of the
  // pointers and sees the state as const.
  auto sizes = std::make_shared<std::vector<ui::Size>>();
  auto builds = std::make_shared<int>(0);
  ui::runtime::Harness<Sheet, Msg> h(
      app([sizes, builds](const Sheet& s) -> ui::Element<Msg> {
        return ui::column({ui::container(ui::responsive([sizes](ui::Size sz) -> ui::Element<Msg> {
                             sizes->push_back(sz);
                             // The width tells which size the builder was given: 30 for more than
                             // 500, otherwise 10.
                             return space(Length::fixed(sz.width > 500 ? 30.f : 10.f), Length::fixed(5));
                           })).height(260),
                           ui::lazy(s.key, [builds]() -> ui::Element<Msg> {
                             ++*builds;
                             return space(Length::fixed(10), Length::fixed(10));
                           })});
      }),
      {800, 600}, {&engine, nullptr});
  ASSERT_FALSE(sizes->empty());
  EXPECT_EQ(sizes->back(), (ui::Size{800, 260}));
  EXPECT_EQ(h.bounds_of({0, 0, 0}).width, 30);
  // Later counts are taken relative to this one, so the test does not depend on how often the part
  // is built at the start.
  const int after_start = *builds;
  h.send("noop");
  h.send("noop");
  EXPECT_EQ(*builds, after_start);
  h.send("rekey");
  EXPECT_EQ(*builds, after_start + 1);
  // The new width of 400 is below 500, so the content must be built again at a width of 10,
  // although no message was sent.
  h.resize({400, 600});
  EXPECT_EQ(sizes->back(), (ui::Size{400, 260}));
  EXPECT_EQ(h.bounds_of({0, 0, 0}).width, 10);
}

// A lazy part keeps its content's layout while only its place changes; the
// content is found, drawn and pressed where the part now is.
TEST(Widgets, LazyContentFollowsItsPlaceWithoutBeingLaidOutAgain) {
  fixtures::MonoTextEngine engine;
  auto builds = std::make_shared<int>(0);
  ui::runtime::Harness<Sheet, Msg> h(
      app([builds](const Sheet& s) -> ui::Element<Msg> {
        // "on" makes the space above 30 higher and leaves the lazy part's key alone, so the part
        // moves without changing.
        return ui::column(
            {space(Length::fixed(10), Length::fixed(s.on ? 40.f : 10.f)),
             ui::lazy(s.key, [builds]() -> ui::Element<Msg> {
               ++*builds;
               return ui::row(
                   {space(Length::fixed(20), Length::fixed(20)),
                    ui::button(space(Length::fixed(20), Length::fixed(20))).padding(0).on_press(Msg("pressed"))});
             })});
      }),
      {300, 200}, {&engine, nullptr});
  // The lazy part is child 1, its row is child 0 of that, and the button is child 1 of the row. It
  // lies right of a 20-wide space and below the 10-high one.
  EXPECT_EQ(h.bounds_of({1, 0, 1}), (ui::Rect{20, 10, 20, 20}));
  const int built = *builds;
  h.send("on");
  // The key is the same, so the builder must not have run.
  EXPECT_EQ(*builds, built);
  EXPECT_EQ(h.bounds_of({1, 0, 1}), (ui::Rect{20, 40, 20, 20}));
  h.clear_messages();
  // The button used to cover y 10 to 30 here; now it begins at 40.
  h.click({25, 15});
  EXPECT_EQ(h.messages(), Strings{}) << "where the button was";
  h.click({25, 45});
  EXPECT_EQ(h.messages(), Strings{"pressed"});
  fixtures::RecordingPainter p;
  h.draw(p);
  const auto quads = p.of_kind("quad");
  EXPECT_TRUE(std::any_of(quads.begin(), quads.end(), [](auto* q) {
    return q->rect == ui::Rect{20, 40, 20, 20};
  })) << "the button is drawn where it now is";
  h.send("rekey");
  // A new key builds the content exactly once more, and the result must land in the moved place.
  EXPECT_EQ(*builds, built + 1);
  EXPECT_EQ(h.bounds_of({1, 0, 1}), (ui::Rect{20, 40, 20, 20}));
}

TEST(Widgets, TogglersSendTheNewValueUnlessLocked) {
  fixtures::MonoTextEngine engine;
  for (bool locked : {false, true}) {
    ui::runtime::Harness<Sheet, Msg> h(app([locked](const Sheet& s) -> ui::Element<Msg> {
                                         auto t = ui::toggler(s.on).size(16);
                                         // A toggler without a handler is the locked one: the
                                         // clicks below must then give no message.
                                         if (!locked) t.on_toggle([](bool v) { return Msg(v ? "on" : "off"); });
                                         return t;
                                       }),
                                       {300, 200}, {&engine, nullptr});
    // The toggler is twice as wide as its size of 16.
    EXPECT_EQ(h.bounds_of({}), (ui::Rect{0, 0, 32, 16}));
    h.click({8, 8});
    h.click({8, 8});
    // The second click sends "off" because the first message had already set the state to true and
    // the view was built from it.
    EXPECT_EQ(h.messages(), (locked ? Strings{} : Strings{"on", "off"})) << locked;
  }
}

TEST(Editor, LinesKeepTheirEndingKinds) {
  struct Case {
    const char* text;
    std::vector<ui::editor::Line> lines;
  };
  using E = ui::editor::LineEnding;
  // Two different end characters in a row count as one ending, so "\r\r\n" is Cr followed by CrLf.
  // The last line has no ending, which means that a text closing with a line end has an extra
  // empty line.
  const Case cases[] = {
      {"", {{"", E::None}}},
      {"a\nb", {{"a", E::Lf}, {"b", E::None}}},
      {"a\r\nb\rc\n\rd\n", {{"a", E::CrLf}, {"b", E::Cr}, {"c", E::LfCr}, {"d", E::Lf}, {"", E::None}}},
      {"\r\r\n", {{"", E::Cr}, {"", E::CrLf}, {"", E::None}}},
  };
  for (const auto& c : cases) {
    const auto content = ui::editor::Content::with_text(c.text);
    EXPECT_EQ(content.lines(), c.lines) << c.text;
    // Keeping the kind of each ending is what lets the text come back byte for byte.
    EXPECT_EQ(content.text(), c.text);
  }
}

TEST(Editor, EditsFollowTheCursorAcrossLines) {
  using namespace ui::editor;
  Content c = Content::with_text("ab\r\ncd");
  struct Step {
    Action action;
    const char* text;
  };
  // The steps act on one Content in order, each from the caret the last one left. Backspace
  // removes the two-byte letter whole. Up keeps the column, so Enter splits after "ab" and takes
  // over that line's CrLf. Backspace at the start of "cd" removes both characters of the ending.
  // The two Select steps at the end cover "x" and the line break, so Delete leaves "y".
  const Step steps[] = {
      {action::Move{Motion::DocumentEnd}, "ab\r\ncd"},
      {action::Insert{"é"}, "ab\r\ncdé"},
      {action::Backspace{}, "ab\r\ncd"},
      {action::Move{Motion::Up}, "ab\r\ncd"},
      {action::Enter{}, "ab\r\n\r\ncd"},
      {action::Backspace{}, "ab\r\ncd"},
      {action::Move{Motion::Down}, "ab\r\ncd"},
      {action::Move{Motion::Home}, "ab\r\ncd"},
      {action::Backspace{}, "abcd"},
      {action::SelectAll{}, "abcd"},
      {action::Insert{"x\ny"}, "x\ny"},
      {action::Move{Motion::DocumentStart}, "x\ny"},
      {action::Select{Motion::Right}, "x\ny"},
      {action::Select{Motion::Right}, "x\ny"},
      {action::Delete{}, "y"},
  };
  for (const auto& s : steps) {
    c.perform(s.action);
    // On failure this prints the index of the action's kind, not the number of the step.
    EXPECT_EQ(c.text(), s.text) << s.action.index();
  }
}

TEST(Editor, TheWidgetSendsActionsWhileFocused) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Application<Sheet, ui::editor::Action> a;
  a.state = std::make_shared<Sheet>();
  // The message type is the editor's action itself, so update just applies it to the content.
  a.update = [](Sheet& s, ui::editor::Action act) {
    s.notes.perform(act);
    return ui::Task<ui::editor::Action>::none();
  };
  a.view = [](const Sheet& s) -> ui::Element<ui::editor::Action> {
    return ui::text_editor(s.notes).on_action([](ui::editor::Action act) { return act; }).height(100);
  };
  ui::runtime::Harness<Sheet, ui::editor::Action> h(std::move(a), {300, 200}, {&engine, nullptr});
  // The editor has no focus before the click, so this text must not turn up.
  h.type("lost");
  h.click({10, 10});
  h.type("hi");
  h.key(ui::keyboard::Named::Enter);
  h.type("there");
  // With the modifier held, the arrow extends a selection. The caret goes from column 5 of "there"
  // to the end of the shorter "hi", so the line break and "there" are selected.
  h.key(ui::keyboard::Named::ArrowUp, "", {true});
  EXPECT_EQ(h.state().notes.text(), "hi\nthere");
  EXPECT_EQ(h.state().notes.selection(), std::optional<std::string>("\nthere"));
}

}  // namespace

namespace {

struct Form {
  std::string value = "hello";
  ui::editor::Content notes = ui::editor::Content::with_text("ab\ncd");
};
// Carries an edit from one of the two widgets; the member left empty is skipped by update.
struct FormMsg {
  std::optional<std::string> input;
  std::optional<ui::editor::Action> edit;
};

TEST(Editor, ThePointerPlacesTheCaretAndDragsASelection) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Application<Form, FormMsg> a;
  a.state = std::make_shared<Form>();
  a.update = [](Form& f, FormMsg m) {
    if (m.input) f.value = *m.input;
    if (m.edit) f.notes.perform(*m.edit);
    return ui::Task<FormMsg>::none();
  };
  a.view = [](const Form& f) -> ui::Element<FormMsg> {
    return ui::column({ui::text_input("", f.value).size(10).width(200).on_input([](std::string s) {
                         return FormMsg{std::move(s), std::nullopt};
                       }),
                       ui::text_editor(f.notes).size(10).on_action([](ui::editor::Action act) {
                         return FormMsg{std::nullopt, std::move(act)};
                       })});
  };
  ui::runtime::Harness<Form, FormMsg> h(std::move(a), {300, 200}, {&engine, nullptr});
  // Characters advance 5 px after a padding of 5: x = 17 is nearest the boundary after "he".
  h.click({17, 10});
  h.type("X");
  EXPECT_EQ(h.state().value, "heXllo");
  // Drags from the boundary at 0 to (20 - 5) / 5 = 3, which selects "heX"; typing then replaces it
  // and leaves "Yllo".
  h.move_to({5, 10});
  h.press();
  h.move_to({20, 10});
  h.release();
  h.type("Y");
  EXPECT_EQ(h.state().value, "Yllo");
  // The editor's second line starts 13 px below its first (size 10 x 1.3).
  const ui::Rect ed = h.bounds_of({1});
  // Across, (10 - 5) / 5 = 1 puts the caret after "c"; down, the padding of 5 and one row of 13
  // lead into the second line.
  h.click({ed.x + 10, ed.y + 5 + 13 + 2});
  h.type("Z");
  EXPECT_EQ(h.state().notes.text(), "ab\ncZd");
  h.move_to({ed.x + 5, ed.y + 7});
  h.press();
  // Far to the right of the text the caret stops at the end of the line, so the drag covers both
  // lines.
  h.move_to({ed.x + 100, ed.y + 5 + 13 + 2});
  h.release();
  EXPECT_EQ(h.state().notes.selection(), std::optional<std::string>("ab\ncZd"));
}

}  // namespace

namespace {

// Five pixels a byte, as the monospaced test engine draws size 10.
float five_a_byte(std::size_t from, std::size_t to) { return 5.f * static_cast<float>(to - from); }

TEST(Editor, LongLinesBreakAfterBlanksAndInsideWordsTooWideForARow) {
  struct Case {
    std::string text;
    float width;
    // The byte offset at which each row starts, beginning with 0 even for an empty text.
    std::vector<std::size_t> rows;
  };
  // Width 30 holds six bytes, just enough for "hello ". At 45, nine bytes would fit, but the row
  // breaks after the last blank, at 8. "aa bbbbbbbbbb" first breaks after its blank and then cuts
  // the long word every four bytes. In "ab   " the blank after "ab" may hang over the edge, so the
  // second row starts at 3.
  const std::vector<Case> cases{
      {"", 50, {0}},
      {"hello world", 100, {0}},
      {"hello world", 30, {0, 6}},
      {"abcdefghij", 20, {0, 4, 8}},
      {"aa bbbbbbbbbb", 20, {0, 3, 7, 11}},
      {"ab   ", 10, {0, 3}},
      {"one two three four", 45, {0, 8, 14}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::editor::wrap_rows(c.text, c.width, five_a_byte), c.rows) << c.text << " at " << c.width;
  // A character is never split: two-byte letters break between letters.
  EXPECT_EQ(ui::editor::wrap_rows("\u00e9\u00e9\u00e9", 20, five_a_byte), (std::vector<std::size_t>{0, 4}));
}

struct Note {
  ui::editor::Content text = ui::editor::Content::with_text("aaaa bbbb cccc");
  ui::Wrapping wrapping = ui::Wrapping::Word;
};

// The wrapping is set in the state before a harness builds the first view, so the two harnesses
// below differ in that alone.
ui::runtime::Application<Note, ui::editor::Action> note_app(ui::Wrapping wrapping) {
  ui::runtime::Application<Note, ui::editor::Action> a;
  a.state = std::make_shared<Note>();
  a.state->wrapping = wrapping;
  a.update = [](Note& n, ui::editor::Action act) {
    n.text.perform(act);
    return ui::Task<ui::editor::Action>::none();
  };
  a.view = [](const Note& n) -> ui::Element<ui::editor::Action> {
    return ui::column({ui::text_editor(n.text)
                           .size(10)
                           .width(ui::Length::fixed(60))
                           .wrapping(n.wrapping)
                           .on_action([](ui::editor::Action act) { return act; })});
  };
  return a;
}

TEST(Editor, AWrappedLineTakesMoreRowsAndThePointerFindsItsSecondRow) {
  fixtures::MonoTextEngine engine;
  // 60 wide with padding 5: ten characters a row, rows 13 high.
  ui::runtime::Harness<Note, ui::editor::Action> wrapped(note_app(ui::Wrapping::Word), {300, 200}, {&engine, nullptr});
  const ui::Rect ed = wrapped.bounds_of({0});
  // The first row holds ten characters, 50 wide, which is 60 less the padding on both sides.
  EXPECT_FLOAT_EQ(ed.height, 2 * 13 + 10) << "\"aaaa bbbb \" and \"cccc\"";
  // Two characters in on the second row is offset 12 in the text, between the second and third
  // "c". The wrapped row adds no line break to the content.
  wrapped.click({ed.x + 5 + 10, ed.y + 5 + 13 + 2});
  wrapped.type("Z");
  EXPECT_EQ(wrapped.state().text.text(), "aaaa bbbb ccZcc");

  ui::runtime::Harness<Note, ui::editor::Action> plain(note_app(ui::Wrapping::None), {300, 200}, {&engine, nullptr});
  // Without wrapping the same text stays on one row, even though it is wider than the editor.
  EXPECT_FLOAT_EQ(plain.bounds_of({0}).height, 13 + 10);
}

}  // namespace
