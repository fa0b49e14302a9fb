// A flight checked through the App: the keys reach the shown phase only, the
// ticks survive a restart, and the compact window comes and goes.
#include <gtest/gtest.h>

#include <set>

#include "app_fixture.h"
#include "checklists/screen.h"
#include "checklists/summary.h"
#include "library/state.h"
#include "main/view.h"
#include "ui/qt/run.h"
#include "ui/render/services.h"
#include "ui/runtime/headless.h"
#include "ui/widget/mouse_area.h"
#include "widget_walk.h"

namespace {

namespace cm = checklists::msg;

product::Product aircraft() {
  std::vector<checklists::Phase> phases;
  for (const char* id : {"pre", "taxi"}) {
    checklists::Phase p{id, std::string("Phase ") + id, "", std::nullopt, {}};
    for (int i = 0; i < 3; ++i) p.items.push_back({"line " + std::to_string(i), "SET", "hint"});
    phases.push_back(std::move(p));
  }
  product::Checklist list;
  list.key = "kestrel";
  list.title = "Kestrel";
  list.doc = std::make_shared<const checklists::ChecklistDoc>(checklists::ChecklistDoc{std::move(phases)});
  product::Product p;
  p.slug = "kestrel";
  p.name = "Kestrel";
  p.color = ui::Color::from_hex(0x3A6EA5);
  p.checklists.push_back(std::move(list));
  return p;
}

const std::vector<checklists::Phase>& phases_of(const App& app) {
  return checklists::phases_of(app.library->products.at(0).checklists.at(0));
}

class AppChecklists : public AppTest {
 protected:
  App open_app() {
    App app = make();
    app.library->products = {aircraft()};
    app.page = Page::Checklists;
    app.checklists->open("kestrel");
    return app;
  }
};

TEST_F(AppChecklists, KeysTickTheShownPhaseAndTheTicksSurviveARestart) {
  App app = open_app();
  // No phase shown: Space does nothing.
  app.update(msg::SpacePressed{});
  EXPECT_TRUE(app.checklists->progress.flight("kestrel").phases.empty());

  app.update(msg::Checklists{cm::SelectPhase{0}});
  app.update(msg::SpacePressed{});
  app.update(msg::Checklists{cm::CheckCursor{}});
  EXPECT_EQ(app.checklists->cursor, 2u);
  EXPECT_EQ(app.checklists->progress.flight("kestrel").checked_count(phases_of(app)[0]), 2u);
  EXPECT_EQ(app.library->checklist_summaries.at("kestrel").checked, 2u);  // the other views' copy follows

  // Another page, or an open panel, keeps the keys away from the checklist.
  app.page = Page::Library;
  app.update(msg::Checklists{cm::CheckCursor{}});
  app.page = Page::Checklists;
  app.settings_open = true;
  app.update(msg::Checklists{cm::CheckCursor{}});
  app.settings_open = false;
  EXPECT_EQ(app.checklists->progress.flight("kestrel").checked_count(phases_of(app)[0]), 2u);

  app.update(msg::Checklists{cm::CheckCursor{}});
  app.update(msg::Checklists{cm::NextPhase{}});
  EXPECT_EQ(app.checklists->phase, 1u);

  App again = make();
  again.library->products = {aircraft()};
  const auto& flight = again.checklists->progress.flight("kestrel");
  EXPECT_TRUE(flight.is_complete(phases_of(again)[0]));
  EXPECT_EQ(checklists::summary(again.library->products[0].checklists[0], flight).group_index, 1u);

  // A new flight starts clean, on disk too.
  again.page = Page::Checklists;
  again.checklists->open("kestrel");
  again.update(msg::Checklists{cm::AskNewFlight{}});
  again.update(msg::Checklists{cm::ConfirmNewFlight{}});
  App third = make();
  EXPECT_TRUE(third.checklists->progress.flight("kestrel").phases.empty());
}

TEST_F(AppChecklists, TheCompactWindowShowsTheCurrentPhaseAndStaysClosedAfterLeaving) {
  App app = open_app();
  app.checklists->progress.flight_mut("kestrel").set_phase(phases_of(app), 0, true);
  app.maximized = true;
  EXPECT_FALSE(is_none(app.update(msg::Checklists{cm::Compact{}})));
  EXPECT_EQ(app.window_mode, WindowMode::CompactPinned);
  EXPECT_EQ(app.checklists->phase, 1u);  // the overview went to its current phase
  EXPECT_FALSE(app.maximized);
  EXPECT_TRUE(app.compact_saved_maximized);

  app.update(msg::TogglePin{});
  EXPECT_EQ(app.window_mode, WindowMode::Compact);
  app.update(msg::Checklists{cm::ToggleItem{0}});
  EXPECT_EQ(app.checklists->progress.flight("kestrel").checked_count(phases_of(app)[1]), 1u);

  EXPECT_FALSE(is_none(app.update(msg::LeaveCompactWindow{})));
  EXPECT_EQ(app.window_mode, WindowMode::Full);
  EXPECT_TRUE(app.maximized);
  // What the return sends 200 ms later re-scrolls the list; it must not
  // shrink the window again.
  app.update(msg::Checklists{cm::ScrollToCursor{}});
  EXPECT_EQ(app.window_mode, WindowMode::Full);
}

// Where the scroll operations of a task move the scrollable `id`.
struct ScrollRecord : ui::ScrollTarget {
  std::optional<ui::AbsoluteOffset> to;
  void scroll_to(ui::AbsoluteOffset o) override { to = o; }
  void snap_to(ui::RelativeOffset) override {}
  void scroll_by(ui::Vector, ui::Rect, ui::Size) override {}
};
void scrolls_of(const ui::task_detail::NodePtr& node, const std::string& id, ScrollRecord& record) {
  std::visit(
      [&](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, ui::task_detail::Batch>) {
          for (const auto& p : k.parts) scrolls_of(p, id, record);
        } else if constexpr (std::is_same_v<K, ui::task_detail::Map>) {
          scrolls_of(k.inner, id, record);
        } else if constexpr (std::is_same_v<K, ui::task_detail::Widgets>) {
          k.make()->scrollable(record, id, {}, {});
        }
      },
      node->kind);
}

// The compact window opens small: its list is scrolled for that height, so
// a cursor far down the phase is in the middle of the list, not under the
// footer.
TEST_F(AppChecklists, TheCompactListOpensWithTheCursorRowCentred) {
  App app = open_app();
  checklists::Phase long_phase{"long", "Long phase", "", std::nullopt, {}};
  for (int i = 0; i < 20; ++i) long_phase.items.push_back({"line " + std::to_string(i), "SET", ""});
  auto& list = app.library->products.at(0).checklists.at(0);
  list.doc = std::make_shared<const checklists::ChecklistDoc>(checklists::ChecklistDoc{{long_phase}});
  for (std::size_t i = 0; i < 9; ++i) app.checklists->progress.flight_mut("kestrel").toggle(phases_of(app), 0, i);
  app.window_size = {1440, 920};
  const Task task = app.update(msg::Checklists{cm::Compact{}});
  ASSERT_EQ(app.checklists->cursor, 9u);
  ScrollRecord mini;
  scrolls_of(task.node(), "checklist-mini", mini);
  ASSERT_TRUE(mini.to);
  EXPECT_FLOAT_EQ(*mini.to->y, checklists::scroll_offsets(9, 560 - 38).mini);
}

TEST_F(AppChecklists, BackFromTheOverviewAsksForTheIndex) {
  App app = open_app();
  EXPECT_FALSE(is_none(app.update(msg::Checklists{cm::Back{}})));
  EXPECT_TRUE(app.shot_pending);  // the page transition towards the index waits for its picture
}

// A checklist opened from a product page remembers the way back (product, page, mode); one
// opened elsewhere has none.
TEST_F(AppTest, AChecklistOpenedFromAProductPageKeepsTheWayBack) {
  App app = make(true);
  app.update(msg::OpenProduct{"corvane", Simulator::fs2024});
  app.open_product = "corvane";  // as the product wipe leaves it
  app.product_view_mode = 1;
  app.update(msg::Library{library::msg::App{library::request::OpenChecklist{"corvane"}}});
  ASSERT_TRUE(app.checklist_return);
  EXPECT_EQ(app.checklist_return->product, "corvane");
  EXPECT_EQ(app.checklist_return->page, Page::Library);
  EXPECT_EQ(app.checklist_return->mode, 1);
  EXPECT_TRUE(app.checklists->back_label);

  app.open_product.reset();
  app.page = Page::Settings;
  app.update(msg::Library{library::msg::App{library::request::OpenChecklist{"corvane"}}});
  EXPECT_FALSE(app.checklist_return);
  EXPECT_FALSE(app.checklists->back_label);
}

}  // namespace

namespace {

std::set<std::uint8_t> resize_directions(const ui::AnyElement& root) {
  std::set<std::uint8_t> out;
  for (const ui::MouseAreaWidget* area : walk::all<ui::MouseAreaWidget>(root)) {
    if (!area->on_press) continue;
    const std::any pressed = area->on_press();
    if (const auto* m = std::any_cast<Message>(&pressed))
      if (const auto* drag = std::get_if<msg::DragResize>(m)) out.insert(drag->direction);
  }
  return out;
}

// The compact window: its 30-pixel bar over the open checklist's phase, or
// "No flight open." without one, and the resize areas on every side.
TEST_F(AppChecklists, TheCompactWindowIsItsBarOverThePhaseOrNoFlight) {
  ASSERT_TRUE(ui::qt::ensure_application());
  struct Case {
    const char* what;
    bool checklist_open;
    bool no_flight;
  };
  const Case cases[] = {{"a checklist open", true, false}, {"nothing open", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    App app = open_app();
    app.checklists->progress.flight_mut("kestrel").set_phase(phases_of(app), 0, true);
    app.update(msg::Checklists{cm::Compact{}});
    ASSERT_EQ(app.window_mode, WindowMode::CompactPinned);
    if (!c.checklist_open) app.checklists->open(std::nullopt);
    const ui::AnyElement window = window_view(app);
    EXPECT_EQ(walk::shows(window, "No flight open."), c.no_flight);
    if (c.checklist_open) {
      EXPECT_TRUE(walk::shows(window, "line 0"));
    }
    EXPECT_TRUE(walk::shows(window, "QM"));
    EXPECT_EQ(resize_directions(window).size(), 8u) << "four edges and four corners";

    ui::runtime::Application<App, Message> a;
    a.state = std::make_shared<App>(std::move(app));
    a.update = [](App&, Message) { return Task::none(); };
    a.view = [](const App& s) { return window_view(s); };
    ui::runtime::Harness<App, Message> h(std::move(a), {360, 520},
                                         {&ui::render::default_text_engine(), &ui::render::default_image_info()});
    const ui::Layout bar = ui::Layout(h.layout()).child(0).child(0).child(0);
    EXPECT_FLOAT_EQ(bar.bounds().height, 30);
    EXPECT_FLOAT_EQ(bar.bounds().width, 360);
  }
}

}  // namespace
