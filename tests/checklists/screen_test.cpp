/*
 * Drives a checklist screen's state with messages and checks what comes back: the changed state,
 * the outcomes handed to the caller, the follow-up task and the sound. The fixture holds one
 * state, two products and a fixed time, and `send` passes a message with them to `update`, so a
 * test reads as a sequence in which a step starts from what the last one left. Ticks are set by
 * messages or directly in the progress, where the cursor does not follow. The later tests check
 * the helpers for scrolling, labels, lookups, focus and demo data on their own.
 */
#include "checklists/screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "checklists/progress/file.h"
#include "test_env.h"

namespace {

using namespace checklists;
using std::chrono::milliseconds;

Phase phase(std::string id, std::size_t items, std::string step = "", std::optional<std::string> variant = {}) {
  Phase p{std::move(id), "Phase " + id, std::move(step), std::move(variant), {}};
  for (std::size_t i = 0; i < items; ++i) p.items.push_back({"line " + std::to_string(i), "SET", ""});
  return p;
}

// The phases sit behind a shared const document, so the copies made when products are put into a
// vector from an initializer list all point at the same phases.
product::Checklist checklist(std::string key, std::vector<Phase> phases) {
  product::Checklist c;
  c.key = std::move(key);
  c.title = "Title";
  c.doc = std::make_shared<const ChecklistDoc>(ChecklistDoc{std::move(phases)});
  return c;
}

product::Product product_with(std::string slug, ui::Color color, std::vector<product::Checklist> lists) {
  product::Product p;
  p.slug = slug;
  p.name = "Name of " + slug;
  p.color = color;
  p.checklists = std::move(lists);
  return p;
}

bool is_none(const ui::Task<Message>& task) { return std::holds_alternative<ui::task_detail::None>(task.node()->kind); }

// True for exactly one outcome, of type T. The size is tested first, so element 0 is read only
// when it exists.
template <class T>
bool only(const Update& u) {
  return u.outcomes.size() == 1 && std::holds_alternative<T>(u.outcomes[0]);
}

// One product with "demo": 01 pre (5 items), 02 [gear: wheels (3), skis (2)],
// 03 empty (0), 04 shutdown (2); a second product whose "later" checklist
// repeats a key of the first, which lookups never reach.
class Screen : public testing::Test {
 protected:
  // The colours differ in one channel, red for the first product and blue for the second, so a
  // lookup that lands on the wrong product shows. The phase indices used below are 0 pre, 1
  // wheels, 2 skis, 3 empty and 4 shutdown.
  std::vector<product::Product> products = {
      product_with(
          "first", ui::Color{1, 0, 0, 1},
          {checklist("demo", {phase("pre", 5), phase("wheels", 3, "FLIGHT_TAKEOFF", "gear"),
                              phase("skis", 2, "FLIGHT_TAKEOFF", "gear"), phase("empty", 0), phase("shutdown", 2)})}),
      product_with("second", ui::Color{0, 0, 1, 1}, {checklist("demo", {phase("x", 1)}), checklist("other", {})}),
  };
  Checklists state;
  Clock::time_point t0 = Clock::time_point{} + std::chrono::hours(1);

  // Messages sent here all carry the time t0. A test that needs time to pass calls `update`
  // itself.
  Update send(Message m, float height = 700) { return update(state, std::move(m), products, height, t0); }
  const std::vector<Phase>& phases() { return phases_of(products[0].checklists[0]); }
  const Flight& flight() { return state.progress.flight("demo"); }
  // Opens the checklist on the state directly, because an Open message only returns an outcome and
  // leaves `open_key` unset. SelectPhase then puts the cursor on the first open item.
  void show(std::size_t p) {
    state.open("demo");
    send(msg::SelectPhase{p});
  }
};

TEST_F(Screen, OpenAndBack) {
  auto u = send(msg::Open{"demo"});
  ASSERT_TRUE(only<outcome::Open>(u));
  EXPECT_EQ(std::get<outcome::Open>(u.outcomes[0]).key, "demo");
  EXPECT_FALSE(state.open_key);  // the App opens it when its transition lands

  show(1);
  // Set by hand so that Back has something to clear: leaving a phase also drops a pending
  // new-flight question.
  state.confirm_new_flight = true;
  u = send(msg::Back{});
  EXPECT_TRUE(only<outcome::FadeIn>(u));
  EXPECT_FALSE(state.phase);
  EXPECT_FALSE(state.confirm_new_flight);
  // With no phase shown, a second Back asks to leave the checklist: an Open outcome without a key.
  u = send(msg::Back{});
  ASSERT_TRUE(only<outcome::Open>(u));
  EXPECT_FALSE(std::get<outcome::Open>(u.outcomes[0]).key);
  EXPECT_TRUE(only<outcome::EnterCompact>(send(msg::Compact{})));
}

TEST_F(Screen, SelectPhase) {
  state.open("demo");
  auto u = send(msg::SelectPhase{5});  // the phase count: nothing
  EXPECT_TRUE(u.outcomes.empty());
  EXPECT_TRUE(is_none(u.task));
  EXPECT_FALSE(state.phase);

  // Items 0 and 1 are ticked behind the cursor's back, so the first open item is 2 and SelectPhase
  // has to find it.
  state.progress.flight_mut("demo").toggle(phases(), 0, 0);
  state.progress.flight_mut("demo").toggle(phases(), 0, 1);
  state.confirm_new_flight = true;
  u = send(msg::SelectPhase{0});
  EXPECT_TRUE(only<outcome::FadeIn>(u));
  EXPECT_FALSE(is_none(u.task));
  EXPECT_EQ(state.phase, 0u);
  EXPECT_EQ(state.cursor, 2u);
  EXPECT_FALSE(state.confirm_new_flight);

  state.progress.flight_mut("demo").set_phase(phases(), 4, true);
  send(msg::SelectPhase{4});
  EXPECT_EQ(state.cursor, 0u);  // every item checked
}

TEST_F(Screen, ToggleItemMovesToTheFirstUncheckedAndSoundsTheCompletion) {
  show(0);
  auto u = send(msg::ToggleItem{3});
  EXPECT_FALSE(u.sound);
  EXPECT_EQ(state.cursor, 0u);
  // Item 3 is ticked already, so after 0, 1 and 2 only item 4 is open and the cursor lands there.
  // Ticking it completes the phase and returns the clip.
  for (std::size_t k : {0, 1, 2}) send(msg::ToggleItem{k});
  EXPECT_EQ(state.cursor, 4u);
  u = send(msg::ToggleItem{4});
  EXPECT_EQ(u.sound, phase_complete_clip);
  EXPECT_EQ(state.cursor, 4u);  // nothing left: the toggled item
  EXPECT_TRUE(flight().is_complete(phases()[0]));
  // Unticking takes the same path to the first open item, now 2, but makes no sound.
  u = send(msg::ToggleItem{2});
  EXPECT_FALSE(u.sound);
  EXPECT_EQ(state.cursor, 2u);
  EXPECT_TRUE(is_none(u.task));
  EXPECT_TRUE(u.outcomes.empty());
}

TEST_F(Screen, CheckCursor) {
  show(0);
  for (std::size_t k : {3, 4}) send(msg::ToggleItem{k});
  // Items 3 and 4 are ticked. Checking item 2 leaves nothing open below it, so the search wraps
  // round to item 0; the next two checks take 0 and then 1.
  state.cursor = 2;
  auto u = send(msg::CheckCursor{});
  EXPECT_EQ(state.cursor, 0u);  // nothing after 2 is open: from the start
  EXPECT_FALSE(is_none(u.task));
  EXPECT_FALSE(u.sound);
  send(msg::CheckCursor{});
  EXPECT_EQ(state.cursor, 1u);
  u = send(msg::CheckCursor{});  // the last open item
  EXPECT_EQ(u.sound, phase_complete_clip);
  EXPECT_EQ(state.cursor, 1u);
  u = send(msg::CheckCursor{});  // unchecks it again, silently, and stays
  EXPECT_FALSE(u.sound);
  EXPECT_EQ(state.cursor, 1u);
  EXPECT_EQ(flight().checked_count(phases()[0]), 4u);
}

TEST_F(Screen, MoveCursorStaysInThePhase) {
  show(4);
  send(msg::MoveCursor{-1});
  EXPECT_EQ(state.cursor, 0u);
  send(msg::MoveCursor{+1});
  send(msg::MoveCursor{+1});
  EXPECT_EQ(state.cursor, 1u);
  // Adding this step to cursor 1 would overflow a 32-bit int, so the move has to be computed
  // without wrapping and then held to the last item, 1. The negative extreme is held to 0 in the
  // same way.
  send(msg::MoveCursor{INT32_MAX});
  EXPECT_EQ(state.cursor, 1u);
  send(msg::MoveCursor{INT32_MIN});
  EXPECT_EQ(state.cursor, 0u);
  // Phase 3 has no items, so there is no last index to stop at; the cursor stays 0.
  show(3);
  send(msg::MoveCursor{+1});
  EXPECT_EQ(state.cursor, 0u);
  // A cursor left beyond the phase is pulled back first.
  show(0);
  // The message sent next has nothing to do with the cursor, which shows that the correction to
  // the last of five items, index 4, is not tied to cursor messages.
  state.cursor = 40;
  send(msg::AskNewFlight{});
  EXPECT_EQ(state.cursor, 4u);
}

TEST_F(Screen, NextAndPreviousPhaseFollowTheGroups) {
  show(0);
  auto u = send(msg::PreviousPhase{});
  EXPECT_EQ(state.phase, 0u);
  EXPECT_TRUE(u.outcomes.empty());
  u = send(msg::NextPhase{});  // alternatives nobody chose: the first
  EXPECT_EQ(state.phase, 1u);
  EXPECT_TRUE(only<outcome::FadeIn>(u));
  // From wheels the next stop is 3, not 2, because skis is an alternative in the same group and
  // the whole group is left at once.
  send(msg::NextPhase{});
  EXPECT_EQ(state.phase, 3u);
  // A tick in skis makes it the group's choice, so coming back from phase 3 leads to 2 instead of
  // the first alternative.
  state.progress.flight_mut("demo").toggle(phases(), 2, 0);  // skis chosen
  send(msg::PreviousPhase{});
  EXPECT_EQ(state.phase, 2u);
  send(msg::NextPhase{});
  send(msg::NextPhase{});
  EXPECT_EQ(state.phase, 4u);
  u = send(msg::NextPhase{});
  EXPECT_EQ(state.phase, 4u);
  EXPECT_TRUE(u.outcomes.empty());
}

TEST_F(Screen, ToggleAll) {
  show(0);
  send(msg::ToggleItem{1});
  state.cursor = 3;
  // One of five items is ticked, so this ticks the rest and leaves the cursor at 3. Only when all
  // are ticked does the same message clear them.
  auto u = send(msg::ToggleAll{});
  EXPECT_EQ(u.sound, phase_complete_clip);
  EXPECT_TRUE(flight().is_complete(phases()[0]));
  EXPECT_EQ(state.cursor, 3u);
  u = send(msg::ToggleAll{});
  EXPECT_FALSE(u.sound);
  EXPECT_EQ(flight().checked_count(phases()[0]), 0u);
  show(3);  // no items: nothing to complete, no sound, no marks
  u = send(msg::ToggleAll{});
  EXPECT_FALSE(u.sound);
  EXPECT_FALSE(flight().phases.contains("empty"));
}

TEST_F(Screen, NewFlight) {
  show(0);
  send(msg::ToggleItem{0});
  send(msg::AskNewFlight{});
  EXPECT_TRUE(state.confirm_new_flight);
  send(msg::CancelNewFlight{});
  EXPECT_FALSE(state.confirm_new_flight);
  send(msg::AskNewFlight{});
  // Confirming removes the flight's whole entry and goes back to the overview, but the checklist
  // itself stays open.
  send(msg::ConfirmNewFlight{});
  EXPECT_FALSE(state.confirm_new_flight);
  EXPECT_FALSE(state.phase);
  EXPECT_EQ(state.open_key, "demo");
  EXPECT_FALSE(state.progress.flights.contains("demo"));
}

TEST_F(Screen, ChangesAreSavedAtOnce) {
  local_service::TempDir roaming;
  // The variable has to point at the temporary folder before the progress is loaded and its path
  // is asked for, or the test would work on the user's own file. It is declared after the folder,
  // so it is destroyed first.
  local_service::ScopedEnv appdata("APPDATA", roaming.path().string());
  state.progress = progress::load(true);
  const auto file = *progress::path();
  // Reads the file again on every call, so each expectation sees what the last message wrote and
  // not what is in memory.
  auto saved = [&] {
    std::ifstream in(file, std::ios::binary);
    return progress::read_saved(std::string(std::istreambuf_iterator<char>(in), {}));
  };
  show(1);
  // One tick in wheels also records wheels as the choice for gear. The cursor moves on to item 1,
  // which CheckCursor then ticks, making two; ToggleAll adds the third.
  send(msg::ToggleItem{0});
  ASSERT_TRUE(saved());
  EXPECT_EQ(saved()->flights.at("demo").chosen.at("gear"), "wheels");
  send(msg::CheckCursor{});
  EXPECT_EQ(saved()->flights.at("demo").phases.at("wheels").checked.size(), 2u);
  send(msg::ToggleAll{});
  EXPECT_EQ(saved()->flights.at("demo").phases.at("wheels").checked.size(), 3u);
  send(msg::ConfirmNewFlight{});
  EXPECT_TRUE(saved()->flights.empty());
}

TEST_F(Screen, MessagesThatNeedTheChecklistWaitForIt) {
  // No key open, or a key no product carries (a catalog reload dropped it).
  for (const std::optional<std::string>& key : {std::optional<std::string>{}, std::optional<std::string>{"gone"}}) {
    state.open(key);
    // A phase is set after `open`, so that the missing checklist is the only thing that can stop
    // these messages.
    state.phase = 0;
    for (Message m : std::vector<Message>{msg::SelectPhase{0}, msg::ToggleItem{0}, msg::CheckCursor{},
                                          msg::MoveCursor{1}, msg::NextPhase{}, msg::ToggleAll{}}) {
      auto u = send(std::move(m));
      EXPECT_TRUE(u.outcomes.empty());
      EXPECT_TRUE(is_none(u.task));
    }
    // Not even ToggleItem may create a flight for a checklist that cannot be found, and the open
    // key is kept as it was.
    EXPECT_TRUE(state.progress.flights.empty());
    EXPECT_EQ(state.open_key, key);
  }
  // A phase that no longer exists is cleared by the next update.
  state.open("demo");
  state.phase = 9;
  send(msg::CancelNewFlight{});
  EXPECT_FALSE(state.phase);
}

TEST_F(Screen, Hover) {
  send(msg::Hover{"a"});
  EXPECT_EQ(state.hovered, "a");
  EXPECT_FALSE(state.previous_hover);
  // The animation lasts 180 ms with the end excluded: still running at 179, over at 180.
  EXPECT_TRUE(state.is_animating(t0 + milliseconds(179)));
  EXPECT_FALSE(state.is_animating(t0 + milliseconds(180)));
  update(state, msg::Hover{"a"}, products, 700, t0 + milliseconds(500));
  EXPECT_EQ(state.hovered_at, t0);  // the same card does not restart
  // Leaving a card that is not the hovered one changes nothing, so a late Unhover cannot clear the
  // card entered since.
  update(state, msg::Unhover{"b"}, products, 700, t0 + milliseconds(500));
  EXPECT_EQ(state.hovered, "a");
  update(state, msg::Hover{"b"}, products, 700, t0 + milliseconds(500));
  EXPECT_EQ(state.previous_hover, "a");
  EXPECT_EQ(state.previous_at, t0 + milliseconds(500));
  // Leaving b at 900 ms starts its fade-out, which runs until 1080: active at 1000, over at 1100.
  update(state, msg::Unhover{"b"}, products, 700, t0 + milliseconds(900));
  EXPECT_FALSE(state.hovered);
  EXPECT_EQ(state.previous_hover, "b");
  EXPECT_TRUE(state.is_animating(t0 + milliseconds(1000)));
  EXPECT_FALSE(state.is_animating(t0 + milliseconds(1100)));
}

TEST(ScreenScroll, CursorInTheMiddle) {
  struct Case {
    float height;
    std::size_t cursor;
    float page, mini;
  };
  // At height 300 the page offset grows by (289 - 25) / 4 = 66 a row, and a window 400 taller
  // takes off half of that. Cursor 10 at height 700 therefore gives 289 + 5 * 66 - 200 = 419. The
  // mini offset follows the same rule with 42 a row: 155 + 210 - 200 = 165. Results below zero
  // become 0.
  for (const Case c : {Case{300, 0, 0, 0}, Case{300, 1, 25, 0}, Case{300, 5, 289, 155}, Case{700, 3, 0, 0},
                       Case{700, 10, 419, 165}, Case{0, 2, 132, 84}}) {
    const auto o = scroll_offsets(c.cursor, c.height);
    EXPECT_FLOAT_EQ(o.page, c.page) << c.height << " " << c.cursor;
    EXPECT_FLOAT_EQ(o.mini, c.mini) << c.height << " " << c.cursor;
  }
}

TEST_F(Screen, PhaseLabels) {
  EXPECT_EQ(phase_label(phases(), 0), "01");
  EXPECT_EQ(phase_label(phases(), 1), "2A");
  EXPECT_EQ(phase_label(phases(), 2), "2B");
  EXPECT_EQ(phase_label(phases(), 4), "04");
  EXPECT_EQ(phase_label(phases(), 5), "");
  std::vector<Phase> many;
  for (int i = 0; i < 12; ++i) many.push_back(phase("p" + std::to_string(i), 1));
  // These 28 phases share a step and a variant, so they form one group, number 13. Letters run
  // past Z as in a spreadsheet: the 26th is Z, the 27th AA, the 28th AB.
  for (int i = 0; i < 28; ++i) many.push_back(phase("alt" + std::to_string(i), 1, "s", "v"));
  EXPECT_EQ(phase_label(many, 11), "12");
  EXPECT_EQ(phase_label(many, 12 + 25), "13Z");
  EXPECT_EQ(phase_label(many, 12 + 27), "13AB");
}

TEST_F(Screen, LookupsTakeTheFirstProductWithTheKey) {
  // Comparing addresses shows that the lookup points into the given vector and does not return a
  // copy.
  EXPECT_EQ(find_checklist(products, "demo")->product, &products[0]);
  EXPECT_EQ(find_checklist(products, "other")->product, &products[1]);
  EXPECT_FALSE(find_checklist(products, "none"));
  EXPECT_EQ(product_color(products, "other")->b, 1.f);
  EXPECT_FALSE(product_color(products, "none"));
  EXPECT_FALSE(open_product(state, products));
  state.open("demo");
  EXPECT_EQ(open_product(state, products), &products[0]);
  EXPECT_EQ(open_color(state, products)->r, 1.f);
  state.close();
  EXPECT_FALSE(open_color(state, products));
}

TEST_F(Screen, FocusCurrent) {
  state.open("demo");
  state.progress.flight_mut("demo").set_phase(phases(), 0, true);
  // Group one is done and skis is the choice in the second, with item 0 ticked, so the focus goes
  // to phase 2 and its item 1.
  state.progress.flight_mut("demo").toggle(phases(), 2, 0);
  state.focus_current(products);
  EXPECT_EQ(state.phase, 2u);
  EXPECT_EQ(state.cursor, 1u);
  state.phase = 0;  // a shown phase stays
  state.focus_current(products);
  EXPECT_EQ(state.phase, 0u);
  // A checklist without phases, or one that is gone, stays at its overview.
  for (const char* key : {"other", "gone"}) {
    state.open(key);
    state.focus_current(products);
    EXPECT_FALSE(state.phase);
  }
  // A flight with nothing open left starts again at the first phase.
  std::vector<product::Product> done = {product_with("p", {}, {checklist("k", {phase("a", 1), phase("b", 2)})})};
  state.open("k");
  for (std::size_t p : {0, 1}) state.progress.flight_mut("k").set_phase(phases_of(done[0].checklists[0]), p, true);
  state.focus_current(done);
  EXPECT_EQ(state.phase, 0u);
  EXPECT_EQ(state.cursor, 0u);
}

TEST(ScreenDemo, SeedsTheDemoChecklists) {
  auto doc = [](std::size_t phases, std::size_t items) {
    std::vector<Phase> list;
    for (std::size_t p = 0; p < phases; ++p) list.push_back(phase("p" + std::to_string(p), items));
    return list;
  };
  const std::vector<product::Product> products = {
      product_with("c", {}, {checklist("corvane", doc(3, 12))}),
      product_with("d", {}, {checklist("dunmore", doc(6, 5)), checklist("vantor", doc(2, 2))}),
  };
  ChecklistProgress progress;
  progress.persist = false;
  seed_demo_progress(progress, products);
  const auto& corvane = phases_of(products[0].checklists[0]);
  EXPECT_TRUE(progress.flight("corvane").is_complete(corvane[0]));
  EXPECT_EQ(progress.flight("corvane").checked_count(corvane[1]), 9u);
  EXPECT_EQ(progress.flight("corvane").first_unchecked(corvane[1]), 9u);
  const auto& dunmore = phases_of(products[1].checklists[0]);
  EXPECT_EQ(progress.flight("dunmore").current_group(dunmore), 4u);
  // 30 is six phases of five items. 23 ticks fill four phases and three items of the fifth, which
  // agrees with the current group at index 4.
  EXPECT_EQ(progress.flight("dunmore").counts(dunmore), (progress::Counts{23, 30}));
  EXPECT_FALSE(progress.flights.contains("vantor"));
  // Without products there is no checklist to seed, and the call has to cope with that.
  seed_demo_progress(progress, {});
}

}  // namespace
