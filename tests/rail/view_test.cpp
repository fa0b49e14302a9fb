// The rail drawn from its record: the Downloads section and its rows' events,
// the badges.
#include "rail/view.h"

#include <gtest/gtest.h>

#include "rail/entries.h"
#include "ui/runtime/headless.h"
#include "ui_widgets/fixtures.h"

namespace {

struct Shown {
  rail::Model model;
};

rail::DownloadRow row(std::string name, Simulator sim, float progress = 0.4f) {
  return rail::DownloadRow{std::move(name), "12 s left", ui::Color::rgb(0.2f, 0.4f, 0.6f), progress, sim};
}

rail::Model model(std::vector<rail::DownloadRow> downloads, bool compact = false) {
  rail::Model m;
  m.palette = Palette::light();
  m.downloads = std::move(downloads);
  m.compact = compact;
  m.chevron_shown = true;
  m.highlight = 0;
  return m;
}

struct Rail {
  fixtures::MonoTextEngine engine;
  std::unique_ptr<ui::runtime::Harness<Shown, rail::Event>> harness;
  explicit Rail(rail::Model m) {
    ui::runtime::Application<Shown, rail::Event> a;
    a.state = std::make_shared<Shown>(Shown{std::move(m)});
    a.update = [](Shown&, rail::Event) { return ui::Task<rail::Event>::none(); };
    a.view = [](const Shown& s) { return rail::view(s.model); };
    harness = std::make_unique<ui::runtime::Harness<Shown, rail::Event>>(std::move(a), ui::Size{300, 900},
                                                                         ui::Services{&engine, nullptr});
  }
  // The rail's bottom column: the Downloads section (when there is one), then
  // Account, Settings, About and the chevron.
  ui::Rect bottom(std::size_t i) { return harness->bounds_of({0, 2, 0, i}); }
  std::optional<Simulator> opened_after_click(ui::Rect r) {
    harness->clear_messages();
    harness->click({r.x + r.width / 2, r.y + r.height / 2});
    for (const rail::Event& e : harness->messages())
      if (const auto* open = std::get_if<rail::OpenDownloads>(&e)) return open->sim;
    return std::nullopt;
  }
};

TEST(RailView, WithoutDownloadsTheBottomHoldsOnlyItsEntries) {
  Rail r(model({}));
  // Account, Settings, About, chevron: the first is an entry 44 high.
  EXPECT_FLOAT_EQ(r.bottom(0).height, rail::entry_height);
}

TEST(RailView, EveryDownloadsRowOpensTheLibraryOnItsSimulator) {
  Rail wide(model({row("Kestrel", Simulator::fs2024), row("Osprey", Simulator::fs2020)}));
  const ui::Rect section = wide.bottom(0);
  EXPECT_GT(section.height, rail::entry_height) << "the Downloads panel comes first";
  EXPECT_FLOAT_EQ(section.width, rail::wide_width - 20);
  // The panel's column: header, row 1, divider, row 2.
  const ui::Rect first = wide.harness->bounds_of({0, 2, 0, 0, 0, 1});
  const ui::Rect second = wide.harness->bounds_of({0, 2, 0, 0, 0, 3});
  EXPECT_EQ(wide.opened_after_click(first), Simulator::fs2024);
  EXPECT_EQ(wide.opened_after_click(second), Simulator::fs2020);

  Rail compact(model({row("Kestrel", Simulator::fs2020), row("Osprey", Simulator::fs2024)}, true));
  EXPECT_EQ(compact.opened_after_click(compact.bottom(0)), Simulator::fs2020) << "the block opens row 1's";
}

TEST(RailView, TheWidePanelShowsFourRowsAndCountsTheRest) {
  std::vector<rail::DownloadRow> rows;
  for (int i = 0; i < 6; ++i) rows.push_back(row("Addon " + std::to_string(i), Simulator::fs2024));
  Rail r(model(rows));
  // Header, row 1, divider, rows 2 to 4, "+ 2 more".
  const ui::Layout panel = ui::Layout(r.harness->layout()).child(0).child(2).child(0).child(0).child(0);
  EXPECT_EQ(panel.child_count(), 7u);
}

}  // namespace
