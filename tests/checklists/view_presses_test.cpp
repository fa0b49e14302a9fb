// What the index, the checklist page, the phase view and the compact window
// show in their main states, and what each of their controls sends, read
// from the built views.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "app/widget_walk.h"
#include "checklists/view/views.h"
#include "ui/widget/space.h"

namespace checklists {
namespace {

using Read = walk::Read<Message>;

// A message as a short text: its name and the payload the views fill in.
std::string describe(const std::optional<Message>& m) {
  // The optional has to be tested before the visit below, which dereferences it.
  if (!m) return "none";
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        // `if constexpr` drops the branches for other types, so a field such as `v.key` or
        // `v.phase` is compiled only for a message that has it. A type that matches none of the
        // tests falls through to the last return.
        if constexpr (std::is_same_v<T, msg::Open>) return "Open(" + v.key + ")";
        if constexpr (std::is_same_v<T, msg::Back>) return "Back";
        if constexpr (std::is_same_v<T, msg::Hover>) return "Hover(" + v.key.value_or("none") + ")";
        if constexpr (std::is_same_v<T, msg::Unhover>) return "Unhover(" + v.key + ")";
        if constexpr (std::is_same_v<T, msg::SelectPhase>) return "SelectPhase(" + std::to_string(v.phase) + ")";
        if constexpr (std::is_same_v<T, msg::ToggleItem>) return "ToggleItem(" + std::to_string(v.item) + ")";
        if constexpr (std::is_same_v<T, msg::CheckCursor>) return "CheckCursor";
        if constexpr (std::is_same_v<T, msg::NextPhase>) return "NextPhase";
        if constexpr (std::is_same_v<T, msg::PreviousPhase>) return "PreviousPhase";
        if constexpr (std::is_same_v<T, msg::ToggleAll>) return "ToggleAll";
        if constexpr (std::is_same_v<T, msg::AskNewFlight>) return "AskNewFlight";
        if constexpr (std::is_same_v<T, msg::CancelNewFlight>) return "CancelNewFlight";
        if constexpr (std::is_same_v<T, msg::ConfirmNewFlight>) return "ConfirmNewFlight";
        if constexpr (std::is_same_v<T, msg::Compact>) return "Compact";
        // A message without a name here is given as its index in the variant, so a control that
        // sends it fails the comparison with a text that differs from `none`.
        return "message " + std::to_string(Message(v).index());
      },
      static_cast<const MessageVariant&>(*m));
}

// Every button by its label, with what a press sends ("none" when drawn but
// not pressable); icon-only buttons have an empty label.
std::multimap<std::string, std::string> buttons(const Read& r) {
  // A multimap, because labels repeat: both icon-only arrows have an empty one. Entries with
  // different labels may be listed in any order in the expected tables, but those with equal
  // labels keep their order of insertion and are compared in it. The previous arrow therefore has
  // to be listed before the next arrow, as the view draws them.
  std::multimap<std::string, std::string> out;
  for (const auto& b : r.buttons) out.emplace(b.label, describe(b.press));
  return out;
}

// The item rows, in order, as a user tells them apart: "ticked" when the box
// shows the tick (else "open"), "lit" for the row with the highlighted face
// (the one Space ticks), "dim" for a row drawn faded.
std::vector<std::string> item_rows(const ui::AnyElement& view, const Palette& p) {
  std::vector<std::string> out;
  for (const ui::ButtonWidget* b : walk::all<ui::ButtonWidget>(view)) {
    const std::string label = walk::label_of(b->content);
    // The test items are all named `line N`, and the phase page shows them in capitals. Whatever
    // does not start that way is another control and is left out.
    if (!label.starts_with("line ") && !label.starts_with("LINE ")) continue;
    // The tick is recognised by the path data of its icon. If the drawing of the tick changes,
    // this text has to change with it, or every row reads as open.
    std::string row =
        walk::icons_of(b->content).find("M5 12.5l4.5 4.5L19 7.5") != std::string::npos ? "ticked" : "open";
    // The face is asked for in the Active state, neither hovered nor pressed, so a border seen
    // here comes from the row itself and not from the pointer.
    const ui::ButtonStyle face = b->style(ui::Theme{}, ui::ButtonStatus::Active);
    if (face.border.width > 0 && face.border.color.a > 0) row += " lit";
    // The first text in a row is its subject, and it alone decides whether the row counts as dim.
    // The limit is nine tenths of the normal text colour's alpha, so a palette whose text is
    // itself partly transparent does not make all rows look dim.
    const ui::TextWidget* subject = walk::all<ui::TextWidget>(b->content).front();
    if (subject->color && subject->color->a < 0.9f * p[4].a) row += " dim";
    out.push_back(row);
  }
  return out;
}

// Alpha is left out on purpose of the comparison, since `group_bars` uses it to tell done from
// current. The small tolerance absorbs rounding in the colour arithmetic.
bool same_hue(ui::Color a, ui::Color b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}

// The bars of the group bar or the phase strip (plain boxes `height` high
// across the width), left to right: "done" in the full accent, "current" in
// the accent at a lower alpha, "other" in the muted colour.
std::vector<std::string> group_bars(const ui::AnyElement& view, float height, const Palette& p) {
  // The base colour has to be the one given to the product in `aircraft`; with another, no bar
  // would match the accent and all done or current ones would read as `?`. The alpha is scaled by
  // that of the text colour before the comparison.
  const ui::Color accent = Palette::accent(p, ui::Color::from_hex(0x3A6EA5)).scale_alpha(p[4].a);
  std::vector<std::string> out;
  for (const ui::ContainerWidget* c : walk::all<ui::ContainerWidget>(view)) {
    // Only a box with exactly the wanted fixed height and a filling width can be a bar. The height
    // is what separates the two kinds: 4 in the compact window, 5 on the phase page.
    if (!c->height.is_fixed() || c->height.value != height || !c->width.is_fill() || !c->style) continue;
    // A bar holds nothing but empty space, so a box of the same size with real content is passed
    // over.
    if (!std::dynamic_pointer_cast<const ui::SpaceWidget>(c->child.widget())) continue;
    const ui::ContainerStyle style = c->style(ui::Theme{});
    const auto* colour = std::get_if<ui::Color>(&style.background);
    // The background need not be a plain colour. A bar with another kind of background gives `?`,
    // as does an unknown hue, so that it fails the comparison instead of vanishing from the list.
    // For the accent hue, full alpha within the tolerance means done and anything lower means
    // current.
    if (!colour)
      out.push_back("?");
    else if (same_hue(*colour, accent))
      out.push_back(colour->a > accent.a - 1e-4f ? "done" : "current");
    else
      out.push_back(same_hue(*colour, p[5]) ? "other" : "?");
  }
  return out;
}

Phase phase(std::string id, std::size_t items, std::string step, std::optional<std::string> variant = {}) {
  Phase p{id, "Phase " + id, std::move(step), std::move(variant), {}};
  for (std::size_t i = 0; i < items; ++i) p.items.push_back({"line " + std::to_string(i), "SET", ""});
  return p;
}

// Three groups: one phase of two items, two alternatives of one item each,
// one phase of one item.
std::vector<Phase> flight_phases() {
  // The ids equal the indices, so `Phase 2` in a text is index 2, while the group numbers differ:
  // index 2 belongs to group 2 and index 3 to group 3. The group with alternatives counts once,
  // which is why the views speak of 3 phases and 2 + 1 + 1 = 4 checks although there are four
  // phases and five items.
  return {phase("0", 2, "taxi"), phase("1", 1, "takeoff", "normal"), phase("2", 1, "takeoff", "normal"),
          phase("3", 1, "landing")};
}

// One slug serves as product slug, checklist key and end of the title, so a message that carries a
// key can be matched with the card it came from.
product::Product aircraft(std::string slug) {
  product::Product p;
  p.slug = slug;
  p.name = "Name of " + slug;
  p.color = ui::Color::from_hex(0x3A6EA5);
  product::Checklist c;
  c.key = slug;
  c.title = "Title " + slug;
  c.doc = std::make_shared<const ChecklistDoc>(ChecklistDoc{flight_phases()});
  p.checklists.push_back(std::move(c));
  return p;
}

// The state of checklist "a" after `checks` (phase, item) ticks.
Checklists opened(std::optional<std::size_t> shown, std::vector<std::pair<std::size_t, std::size_t>> checks = {}) {
  // The phase is set after `open`, which clears it. The ticks go straight into the progress, so
  // the cursor does not move with them; a case that needs it elsewhere sets it afterwards. A shown
  // phase beyond the end is accepted as given.
  Checklists s;
  s.open("a");
  s.phase = shown;
  const auto phases = flight_phases();
  for (const auto& [p, i] : checks) s.progress.flight_mut("a").toggle(phases, p, i);
  return s;
}

// Phase 2 is missing because one alternative is enough to finish its group. These four ticks
// therefore make a complete flight.
const std::vector<std::pair<std::size_t, std::size_t>> kAll = {{0, 0}, {0, 1}, {1, 0}, {3, 0}};

using Buttons = std::multimap<std::string, std::string>;

TEST(ChecklistViews, TheCompactViewShowsThePhaseAndSendsItsControls) {
  const std::vector<product::Product> products = {aircraft("a")};
  struct Case {
    const char* what;
    Checklists state;
    std::vector<std::string> texts;
    Buttons buttons;
    std::vector<std::string> rows;  // the item rows, read by `item_rows`
    std::vector<std::string> bars;  // the group bar, read by `group_bars`
  };
  Checklists cursor_on_ticked = opened(0, {{0, 1}});
  cursor_on_ticked.cursor = 1;
  // The numbers in the texts come from groups. With phase index 2 shown the heading is `Phase 2 of
  // 3`, since indices 1 and 2 share the second group. With item 1 of phase 0 ticked the count is
  // 1/2 with 1 left, and the light stays on row 0, where the cursor is. A complete phase replaces
  // Check by a button for the next phase, and the last one has no such button at all.
  const Case cases[] = {
      {"first phase, nothing checked",
       opened(0),
       {"Phase 0", "0/2", "Phase 1 of 3 \u00B7 2 left"},
       {{"line 0 SET", "ToggleItem(0)"},
        {"line 1 SET", "ToggleItem(1)"},
        {"", "none"},
        {"Check", "CheckCursor"},
        {"", "NextPhase"}},
       {"open lit", "open"},
       {"current", "other", "other"}},
      {"first phase half done",
       opened(0, {{0, 1}}),
       {"1/2", "Phase 1 of 3 \u00B7 1 left"},
       {{"line 0 SET", "ToggleItem(0)"},
        {"line 1 SET", "ToggleItem(1)"},
        {"", "none"},
        {"Check", "CheckCursor"},
        {"", "NextPhase"}},
       {"open lit", "ticked dim"},
       {"current", "other", "other"}},
      {"half done, the cursor on the ticked row: lit, not dimmed",
       cursor_on_ticked,
       {"1/2", "Phase 1 of 3 \u00B7 1 left"},
       {{"line 0 SET", "ToggleItem(0)"},
        {"line 1 SET", "ToggleItem(1)"},
        {"", "none"},
        {"Check", "CheckCursor"},
        {"", "NextPhase"}},
       {"open", "ticked lit"},
       {"current", "other", "other"}},
      {"first phase complete: no row lit",
       opened(0, {{0, 0}, {0, 1}}),
       {"2/2", "Phase 1 of 3 \u00B7 complete"},
       {{"line 0 SET", "ToggleItem(0)"},
        {"line 1 SET", "ToggleItem(1)"},
        {"", "none"},
        {"Next phase \u2192", "NextPhase"},
        {"", "NextPhase"}},
       {"ticked dim", "ticked dim"},
       {"done", "other", "other"}},
      {"an alternative counts as its group",
       opened(2),
       {"Phase 2", "0/1", "Phase 2 of 3 \u00B7 1 left"},
       {{"line 0 SET", "ToggleItem(0)"}, {"", "PreviousPhase"}, {"Check", "CheckCursor"}, {"", "NextPhase"}},
       {"open lit"},
       {"other", "current", "other"}},
      {"the second alternative chosen and complete: its group is done",
       opened(2, {{2, 0}}),
       {"Phase 2", "1/1", "Phase 2 of 3 \u00B7 complete"},
       {{"line 0 SET", "ToggleItem(0)"}, {"", "PreviousPhase"}, {"Next phase \u2192", "NextPhase"}, {"", "NextPhase"}},
       {"ticked dim"},
       {"other", "done", "other"}},
      {"the last phase after the first group: alternatives without a choice are not done",
       opened(3, {{0, 0}, {0, 1}}),
       {"Phase 3", "0/1", "Phase 3 of 3 \u00B7 1 left"},
       {{"line 0 SET", "ToggleItem(0)"}, {"", "PreviousPhase"}, {"Check", "CheckCursor"}, {"", "none"}},
       {"open lit"},
       {"done", "other", "current"}},
      {"last phase complete",
       opened(3, kAll),
       {"Phase 3", "1/1", "Phase 3 of 3 \u00B7 complete", "\u2713 FLIGHT COMPLETE"},
       {{"line 0 SET", "ToggleItem(0)"}, {"", "PreviousPhase"}, {"", "none"}},
       {"ticked dim"},
       {"done", "done", "done"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Palette& palette = Palette::dark_table();
    const auto view = mini_view(c.state, products, palette);
    ASSERT_TRUE(view.has_value());
    const Read r = walk::read<Message>(*view);
    for (const std::string& t : c.texts) EXPECT_TRUE(r.has(t)) << t;
    // Works because a case that expects this text lists it last. It also checks the opposite: the
    // text must be missing in the other cases.
    EXPECT_EQ(r.has("\u2713 FLIGHT COMPLETE"), c.texts.back() == "\u2713 FLIGHT COMPLETE");
    // The whole set is compared, so a control too many fails as well as a missing one.
    EXPECT_EQ(buttons(r), c.buttons);
    EXPECT_EQ(item_rows(view->any(), palette), c.rows);
    EXPECT_EQ(group_bars(view->any(), 4, palette), c.bars);
  }
}

// Builds a library for each case, draws the index and reads it in four ways: the loose texts, the
// sequence of headings and titles, the cards as press areas, and the pictures. The last part
// covers an empty library and the subtitle.
TEST(ChecklistViews, TheIndexCardShowsWhereTheFlightStandsAndOpensIt) {
  struct Case {
    const char* what;
    std::vector<std::string> catalog;                         // the aircraft, in the catalog's order
    std::set<std::string> owned;                              // none: the account has not answered
    std::vector<std::pair<std::size_t, std::size_t>> checks;  // on aircraft a's flight
    std::vector<std::string> texts, absent;
    std::vector<std::string> sections;  // section titles, counts, notes and card titles, from the top
    std::string badges;                 // each card's action badge: > a chevron, P the resume triangle
    std::set<std::string> dress;        // what aircraft a has: "hero", "cover", "blurred" (the cover's frosted copy)
    std::vector<std::string> pictures;  // the pictures drawn, from the top: the card's own, then its bar's
  };
  // The mixed case shows the sorting. The catalog runs x, b, a, y, z with a and b owned; a comes
  // before b because its flight is under way, and the others keep the catalog's order. The badges
  // follow the cards, so only the first is P. In the picture cases a hero hides the cover and its
  // frosted copy, and a cover without a copy is drawn once, alone.
  const Case cases[] = {
      {"own, not started",
       {"a"},
       {"a"},
       {},
       {"3 phases \u00B7 4 checks"},
       {"Flight complete"},
       {"YOUR AIRCRAFT", "1", "Title a"},
       ">",
       {},
       {}},
      {"own, under way",
       {"a"},
       {"a"},
       {{0, 0}},
       {"Resume \u00B7 Phase 0", "Phase 1 of 3"},
       {"Flight complete"},
       {"YOUR AIRCRAFT", "1", "Title a"},
       "P",
       {},
       {}},
      {"own, complete",
       {"a"},
       {"a"},
       kAll,
       {"Flight complete", "4 checks"},
       {"Resume \u00B7 Phase 0"},
       {"YOUR AIRCRAFT", "1", "Title a"},
       ">",
       {},
       {}},
      {"nobody's own",
       {"a"},
       {},
       {},
       {},
       {},
       {"AIRCRAFT", "1", "Checklists are free for everyone", "Title a"},
       ">",
       {},
       {}},
      {"own and other aircraft: the own first, a flight under way before them",
       {"x", "b", "a", "y", "z"},
       {"a", "b"},
       {{0, 0}},
       {"Resume \u00B7 Phase 0"},
       {"AIRCRAFT"},
       {"YOUR AIRCRAFT", "2", "Title a", "Title b", "OTHER AIRCRAFT", "3", "Checklists are free for everyone",
        "Title x", "Title y", "Title z"},
       "P>>>>",
       {},
       {}},
      {"a hero over a cover: the hero alone, no frosted band",
       {"a"},
       {"a"},
       {},
       {},
       {},
       {"YOUR AIRCRAFT", "1", "Title a"},
       ">",
       {"hero", "cover", "blurred"},
       {"hero"}},
      {"a cover with its frosted copy under the bar",
       {"a"},
       {"a"},
       {},
       {},
       {},
       {"YOUR AIRCRAFT", "1", "Title a"},
       ">",
       {"cover", "blurred"},
       {"cover", "blurred"}},
      {"a cover whose frosted copy is not ready",
       {"a"},
       {"a"},
       {},
       {},
       {},
       {"YOUR AIRCRAFT", "1", "Title a"},
       ">",
       {"cover"},
       {"cover"}},
  };
  // The names on the left are those used in `dress` and `pictures`, so a drawn image can be turned
  // back into a name by its handle.
  const std::map<std::string, ui::ImageHandle> picture = {
      {"hero", ui::ImageHandle::from_path("/pictures/a-hero.jpg")},
      {"cover", ui::ImageHandle::from_path("/pictures/a-cover.jpg")},
      {"blurred", ui::ImageHandle::from_path("/pictures/a-cover-frosted.png")}};
  const std::set<std::string> headings = {"YOUR AIRCRAFT", "OTHER AIRCRAFT", "AIRCRAFT",
                                          "Checklists are free for everyone"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    library::LibraryState library;
    for (const std::string& slug : c.catalog) library.products.push_back(aircraft(slug));
    // Taken after the loop, since a growing vector would leave the reference dangling. Element 0
    // is aircraft a in the cases with pictures; in the mixed case it is x, which does no harm
    // because nothing is dressed there.
    product::Product& a = library.products[0];
    // The hero belongs to the checklist, while the cover belongs to the product.
    if (c.dress.contains("hero")) a.checklists[0].hero = "/pictures/a-hero.jpg";
    if (c.dress.contains("cover")) {
      a.cover = picture.at("cover");
      a.cover_path = "/pictures/a-cover.jpg";
    }
    // The frosted copy is stored under the path of the cover it was made from, so this path has to
    // equal `cover_path` above for the view to find it.
    if (c.dress.contains("blurred"))
      library.store_blurred_picture("/pictures/a-cover.jpg", {picture.at("blurred"), {1600, 900}});
    // An empty set here means that ownership is unknown, so `set_owned` is not called at all and
    // the index shows one section for all aircraft.
    if (!c.owned.empty()) library.set_owned(c.owned);
    // The checklist is opened only so that its ticks can be set, then closed again, because the
    // index is shown with nothing open. The progress outlives the closing.
    Checklists state = opened(std::nullopt, c.checks);
    state.open(std::nullopt);
    const auto view = index_view(state, library, Palette::dark_table(), 900);
    const Read r = walk::read<Message>(view);
    for (const std::string& t : c.texts) EXPECT_TRUE(r.has(t)) << t;
    for (const std::string& t : c.absent) EXPECT_FALSE(r.has(t)) << t;
    std::vector<std::string> sections, opens;
    std::string badges;
    // Keeps the headings, the card titles and texts made of digits only, which are the section
    // counts. The test for an empty text is needed because `all_of` is true for an empty range.
    for (const std::string& t : r.texts)
      if (headings.contains(t) || t.starts_with("Title ") ||
          (!t.empty() && std::all_of(t.begin(), t.end(), [](char d) { return d >= '0' && d <= '9'; })))
        sections.push_back(t);
    EXPECT_EQ(sections, c.sections);
    for (const auto& area : r.areas) {
      const std::string key = describe(area.press);
      // Cuts the key out of the text: five characters for `Open(` and one for the closing bracket.
      // `Open(a)` has seven, so one character is taken from position 5, giving `a`. Entering and
      // leaving the card have to carry the same key.
      opens.push_back("Title " + key.substr(5, key.size() - 6));  // "Open(" key ")"
      EXPECT_EQ(describe(area.enter), "Hover(" + key.substr(5, key.size() - 6) + ")");
      EXPECT_EQ(describe(area.exit), "Unhover(" + key.substr(5, key.size() - 6) + ")");
      // A card with neither icon gives `?`, which no case expects, so a lost badge fails the
      // comparison.
      badges += area.has_icon("M10 8.3v7.4l6-3.7z") ? "P" : area.has_icon("M9 6l6 6-6 6") ? ">" : "?";
    }
    EXPECT_EQ(badges, c.badges);
    std::vector<std::string> pictures;
    // The walk goes through the view from the top, so a cover comes before its frosted copy. An
    // image that matches no handle in the table is not listed.
    for (const ui::ImageWidget* image : walk::all<ui::ImageWidget>(view.any()))
      for (const auto& [name, handle] : picture)
        if (image->handle == handle) pictures.push_back(name);
    EXPECT_EQ(pictures, c.pictures);
    std::vector<std::string> titles;
    // The expected titles without headings and counts. The order has to match too, so a card that
    // shows one title and opens another checklist is found.
    std::copy_if(c.sections.begin(), c.sections.end(), std::back_inserter(titles),
                 [](const std::string& t) { return t.starts_with("Title "); });
    EXPECT_EQ(opens, titles) << "each card opens its own checklist";
    // The cards are press areas, not buttons, so the index has no button at all.
    EXPECT_TRUE(r.buttons.empty());
  }
  library::LibraryState empty;
  const Read none = walk::read<Message>(index_view(Checklists{}, empty, Palette::dark_table(), 900));
  EXPECT_TRUE(none.has_starting("The checklists arrive with the catalog."));
  EXPECT_TRUE(none.areas.empty());
  EXPECT_EQ(
      walk::read<Message>(subtitle_view(Checklists{}, Palette::dark_table())).texts,
      std::vector<std::string>{"Interactive checklists \u00B7 your progress is kept until you start a new flight"});
}

// Checks the page without a shown phase: a card for each phase, the button that leads on, and the
// new-flight button with its question.
TEST(ChecklistViews, TheOverviewOffersTheWayOnAndTheNewFlight) {
  const std::vector<product::Product> products = {aircraft("a")};
  // The phase cards as they read before any check; a complete phase shows
  // the tick in place of its number.
  const Buttons fresh_cards = {{"01 PHASE 0 0/2", "SelectPhase(0)"},
                               {"2A PHASE 1 One of 2 \u00B7 pick the one you fly 0/1", "SelectPhase(1)"},
                               {"2B PHASE 2 One of 2 \u00B7 pick the one you fly 0/1", "SelectPhase(2)"},
                               {"03 PHASE 3 0/1", "SelectPhase(3)"}};
  // Both arguments are taken by value, so the shared lists stay as they are for the next case.
  const auto with = [](Buttons all, Buttons more) {
    all.insert(more.begin(), more.end());
    return all;
  };
  const Buttons always = {{"Compact window PIN", "Compact"}};
  struct Case {
    const char* what;
    Checklists state;
    std::vector<std::string> texts, absent;
    Buttons buttons;
  };
  // One tick, so that the question can name the number of checks it would clear. The flag stands
  // in for the AskNewFlight message.
  Checklists confirming = opened(std::nullopt, {{0, 0}});
  confirming.confirm_new_flight = true;
  Checklists from_library = opened(std::nullopt, kAll);
  from_library.back_label = "Library";
  // The button that leads on goes to the first group not yet done: with phase 0 complete it is
  // phase 1, the first alternative, as none was chosen. A flight without ticks has nothing to
  // reset, so NEW FLIGHT is drawn without a message. While the question is open, RESET and CANCEL
  // take its place. In the complete flight phase 2 keeps its number 2B and 0/1, because the other
  // alternative was flown.
  const Case cases[] = {
      {"not started",
       opened(std::nullopt),
       {"INTERACTIVE CHECKLIST", "3 flight phases \u00B7 4 checks \u00B7 0 completed",
        "Starting a new flight resets every phase."},
       {},
       with(with(fresh_cards, always),
            {{"Checklists", "Back"}, {"START: PHASE 0 \u2192", "SelectPhase(0)"}, {"NEW FLIGHT", "none"}})},
      {"a phase past the end falls back to the overview",
       opened(7),
       {"3 flight phases \u00B7 4 checks \u00B7 0 completed"},
       {},
       with(with(fresh_cards, always),
            {{"Checklists", "Back"}, {"START: PHASE 0 \u2192", "SelectPhase(0)"}, {"NEW FLIGHT", "none"}})},
      {"under way",
       opened(std::nullopt, {{0, 0}, {0, 1}}),
       {"3 flight phases \u00B7 4 checks \u00B7 2 completed", "Starting a new flight resets every phase."},
       {},
       with(always, {{"PHASE 0 2/2", "SelectPhase(0)"},
                     {"2A PHASE 1 One of 2 \u00B7 pick the one you fly 0/1", "SelectPhase(1)"},
                     {"2B PHASE 2 One of 2 \u00B7 pick the one you fly 0/1", "SelectPhase(2)"},
                     {"03 PHASE 3 0/1", "SelectPhase(3)"},
                     {"Checklists", "Back"},
                     {"CONTINUE: PHASE 1 \u2192", "SelectPhase(1)"},
                     {"NEW FLIGHT", "AskNewFlight"}})},
      {"asking for a new flight",
       confirming,
       {"Start a new flight? The 1 checks of this one will be cleared."},
       {"Starting a new flight resets every phase."},
       with(always, {{"01 PHASE 0 1/2", "SelectPhase(0)"},
                     {"2A PHASE 1 One of 2 \u00B7 pick the one you fly 0/1", "SelectPhase(1)"},
                     {"2B PHASE 2 One of 2 \u00B7 pick the one you fly 0/1", "SelectPhase(2)"},
                     {"03 PHASE 3 0/1", "SelectPhase(3)"},
                     {"Checklists", "Back"},
                     {"CONTINUE: PHASE 0 \u2192", "SelectPhase(0)"},
                     {"RESET", "ConfirmNewFlight"},
                     {"CANCEL", "CancelNewFlight"}})},
      {"complete, opened from the library: no start button",
       from_library,
       {"3 flight phases \u00B7 4 checks \u00B7 4 completed"},
       {},
       with(always, {{"PHASE 0 2/2", "SelectPhase(0)"},
                     {"PHASE 1 One of 2 \u00B7 pick the one you fly 1/1", "SelectPhase(1)"},
                     {"2B PHASE 2 One of 2 \u00B7 pick the one you fly 0/1", "SelectPhase(2)"},
                     {"PHASE 3 1/1", "SelectPhase(3)"},
                     {"Library", "Back"},
                     {"NEW FLIGHT", "AskNewFlight"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto view = page_view(c.state, products, Palette::dark_table(), 900);
    ASSERT_TRUE(view.has_value());
    const Read r = walk::read<Message>(*view);
    for (const std::string& t : c.texts) EXPECT_TRUE(r.has(t)) << t;
    for (const std::string& t : c.absent) EXPECT_FALSE(r.has(t)) << t;
    // Comparing all buttons is what proves that a complete flight has no START or CONTINUE, since
    // no text in the table says so.
    EXPECT_EQ(buttons(r), c.buttons);
  }
}

// The alternative buttons as "selected" or "plain": the shown phase's
// button has its label in the text colour and an outline other than the
// border colour; the others neither.
std::vector<std::string> alternatives(const ui::AnyElement& view, const Palette& p) {
  std::vector<std::string> out;
  for (const ui::ButtonWidget* b : walk::all<ui::ButtonWidget>(view)) {
    // Only the alternative buttons send SelectPhase on this page, so the message picks them out
    // whatever their label says.
    const auto sent = walk::sent_by<Message>(b->on_press);
    if (!sent || !std::holds_alternative<msg::SelectPhase>(static_cast<const MessageVariant&>(*sent))) continue;
    const ui::TextWidget* label = walk::all<ui::TextWidget>(b->content).front();
    const bool bright = label->color == p[4];
    const bool outlined = b->style(ui::Theme{}, ui::ButtonStatus::Active).border.color != p[6];
    // Both signs have to agree. A button with a bright label but the plain border, or the reverse,
    // is half selected and gives `?`.
    out.push_back(bright == outlined ? (bright ? "selected" : "plain") : "?");
  }
  return out;
}

// Checks the page with a phase shown. The same readers as for the compact window are used, so the
// two views can be compared case by case.
TEST(ChecklistViews, ThePhaseViewShowsItsStateAndSendsItsControls) {
  const std::vector<product::Product> products = {aircraft("a")};
  struct Case {
    const char* what;
    Checklists state;
    std::vector<std::string> texts, absent;
    Buttons buttons;
    std::vector<std::string> rows;          // the item rows, read by `item_rows`
    std::vector<std::string> strip;         // the phase strip, read by `group_bars`
    std::vector<std::string> alternatives;  // the alternative buttons in group order
  };
  // These three are present in every phase. The title and PHASES are separate buttons that send
  // the same message.
  const Buttons fixed = {{"Title a", "Back"}, {"PHASES", "Back"}, {"Compact window PIN", "Compact"}};
  const auto with = [&](Buttons more) {
    Buttons all = fixed;
    all.insert(more.begin(), more.end());
    return all;
  };
  // The cursor is moved by hand to the second row, to show that in a complete phase the light
  // follows the cursor and is not fixed to the first row.
  Checklists complete_cursor_below = opened(0, {{0, 0}, {0, 1}});
  complete_cursor_below.cursor = 1;
  // Unlike the compact window, this page keeps the cursor row lit and undimmed when the phase is
  // complete. CHECK ALL turns into UNCHECK ALL at that point, while both send ToggleAll. PREVIOUS
  // is still drawn in the first phase but sends nothing, whereas the last phase has no NEXT PHASE
  // button. In the last case a tick in phase 2 completes the second group, so its bar reads done
  // although phase 1 is untouched.
  const Case cases[] = {
      {"first phase, nothing checked",
       opened(0),
       {"PHASE 01 OF 03", "PHASE 0", "0", "/ 2 checks", "Phase 1",
        "Space check \u00B7 \u2191 \u2193 move \u00B7 N next phase"},
       {"\u2713 PHASE COMPLETE", "Pick the one you fly:", "Last phase of the flight"},
       with({{"LINE 0 SET", "ToggleItem(0)"},
             {"LINE 1 SET", "ToggleItem(1)"},
             {"NEXT PHASE \u2192", "NextPhase"},
             {"\u2039 PREVIOUS", "none"},
             {"CHECK ALL", "ToggleAll"}}),
       {"open lit", "open"},
       {"current", "other", "other"},
       {}},
      {"first phase half done",
       opened(0, {{0, 1}}),
       {"1", "/ 2 checks"},
       {"\u2713 PHASE COMPLETE"},
       with({{"LINE 0 SET", "ToggleItem(0)"},
             {"LINE 1 SET", "ToggleItem(1)"},
             {"NEXT PHASE \u2192", "NextPhase"},
             {"\u2039 PREVIOUS", "none"},
             {"CHECK ALL", "ToggleAll"}}),
       {"open lit", "ticked dim"},
       {"current", "other", "other"},
       {}},
      {"first phase complete: the cursor row keeps its face",
       opened(0, {{0, 0}, {0, 1}}),
       {"2", "/ 2 checks", "\u2713 PHASE COMPLETE"},
       {"Last phase of the flight"},
       with({{"LINE 0 SET", "ToggleItem(0)"},
             {"LINE 1 SET", "ToggleItem(1)"},
             {"NEXT PHASE \u2192", "NextPhase"},
             {"\u2039 PREVIOUS", "none"},
             {"UNCHECK ALL", "ToggleAll"}}),
       {"ticked lit", "ticked dim"},
       {"done", "other", "other"},
       {}},
      {"first phase complete, the cursor on its second row",
       complete_cursor_below,
       {"2", "/ 2 checks", "\u2713 PHASE COMPLETE"},
       {},
       with({{"LINE 0 SET", "ToggleItem(0)"},
             {"LINE 1 SET", "ToggleItem(1)"},
             {"NEXT PHASE \u2192", "NextPhase"},
             {"\u2039 PREVIOUS", "none"},
             {"UNCHECK ALL", "ToggleAll"}}),
       {"ticked dim", "ticked lit"},
       {"done", "other", "other"},
       {}},
      {"an alternative",
       opened(2),
       {"PHASE 02 OF 03", "PHASE 2", "Pick the one you fly:", "Phase 3"},
       {"\u2713 PHASE COMPLETE"},
       with({{"LINE 0 SET", "ToggleItem(0)"},
             {"2A \u00B7 Phase 1", "SelectPhase(1)"},
             {"2B \u00B7 Phase 2", "SelectPhase(2)"},
             {"NEXT PHASE \u2192", "NextPhase"},
             {"\u2039 PREVIOUS", "PreviousPhase"},
             {"CHECK ALL", "ToggleAll"}}),
       {"open lit"},
       {"other", "current", "other"},
       {"plain", "selected"}},
      {"last phase",
       opened(3),
       {"PHASE 03 OF 03", "PHASE 3", "Last phase of the flight"},
       {"Pick the one you fly:"},
       with({{"LINE 0 SET", "ToggleItem(0)"}, {"\u2039 PREVIOUS", "PreviousPhase"}, {"CHECK ALL", "ToggleAll"}}),
       {"open lit"},
       {"other", "other", "current"},
       {}},
      {"last phase, the first group done and the other alternative chosen",
       opened(3, {{0, 0}, {0, 1}, {2, 0}}),
       {"PHASE 03 OF 03", "0", "/ 1 checks"},
       {"\u2713 PHASE COMPLETE"},
       with({{"LINE 0 SET", "ToggleItem(0)"}, {"\u2039 PREVIOUS", "PreviousPhase"}, {"CHECK ALL", "ToggleAll"}}),
       {"open lit"},
       {"done", "done", "current"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The light palette here and the dark one in the other tests; the readers take the palette as
    // an argument, so they compare against the colours the view was built with.
    const Palette& palette = Palette::light();
    const auto view = page_view(c.state, products, palette, 1200);
    ASSERT_TRUE(view.has_value());
    const Read r = walk::read<Message>(*view);
    for (const std::string& t : c.texts) EXPECT_TRUE(r.has(t)) << t;
    for (const std::string& t : c.absent) EXPECT_FALSE(r.has(t)) << t;
    EXPECT_EQ(buttons(r), c.buttons);
    EXPECT_EQ(item_rows(view->any(), palette), c.rows);
    // The strip shows one bar a group, so three bars for four phases, with the shown one current
    // until it is complete.
    EXPECT_EQ(group_bars(view->any(), 5, palette), c.strip);
    // Empty for a phase without alternatives, which also shows that no such buttons are drawn
    // there.
    EXPECT_EQ(alternatives(view->any(), palette), c.alternatives);
  }
}

}  // namespace
}  // namespace checklists
