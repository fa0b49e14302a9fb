// The rail drawn from its record: the Downloads section and its rows' events,
// every entry with its state, the chevron, the selection layer and the
// badges.
#include "rail/view.h"

#include <gtest/gtest.h>

#include "app/widget_walk.h"
#include "library/library_reading.h"
#include "rail/entries.h"
#include "ui/runtime/headless.h"
#include "ui/widget/container.h"
#include "ui/widget/space.h"
#include "ui_widgets/fixtures.h"

namespace {

// The harness state, which holds nothing but the model that the view is drawn from.
struct Shown {
  rail::Model model;
};

// A row with a fixed status and colour, for tests that care about the name, the simulator and the
// number of rows.
rail::DownloadRow row(std::string name, Simulator sim, float progress = 0.4f) {
  return rail::DownloadRow{std::move(name), "12 s left", ui::Color::rgb(0.2f, 0.4f, 0.6f), progress, sim};
}

// A rail in the light palette with its chevron shown and the selection bar on the first entry;
// tests change what they need from there.
rail::Model model(std::vector<rail::DownloadRow> downloads, bool compact = false) {
  rail::Model m;
  m.palette = Palette::light();
  m.downloads = std::move(downloads);
  m.compact = compact;
  m.chevron_shown = true;
  m.highlight = 0;
  return m;
}

// Runs the rail in a headless harness so that layout and clicks can be tested. The harness is
// given the engine's address, so engine is declared first: members are destroyed in reverse order
// and it outlives the harness. Keep a Rail where it was made, since moving it would give the
// engine a new address.
struct Rail {
  fixtures::MonoTextEngine engine;
  std::unique_ptr<ui::runtime::Harness<Shown, rail::Event>> harness;
  explicit Rail(rail::Model m) {
    ui::runtime::Application<Shown, rail::Event> a;
    a.state = std::make_shared<Shown>(Shown{std::move(m)});
    // Events change nothing here; the tests read them from the harness's message list, and the
    // drawn rail stays as the model gave it.
    a.update = [](Shown&, rail::Event) { return ui::Task<rail::Event>::none(); };
    a.view = [](const Shown& s) { return rail::view(s.model); };
    harness = std::make_unique<ui::runtime::Harness<Shown, rail::Event>>(std::move(a), ui::Size{300, 900},
                                                                         ui::Services{&engine, nullptr});
  }
  // The rail's bottom column: the Downloads section (when there is one), then
  // Account, Settings, About and the chevron.
  ui::Rect bottom(std::size_t i) { return harness->bounds_of({0, 2, 0, i}); }
  // Clicks the middle of the rectangle and returns the simulator of the first OpenDownloads event,
  // or nothing when the click sends none. Older messages are cleared first, so an earlier click
  // can't supply the answer.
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
  // With downloads queued, the section takes index 0 of the bottom column and pushes Account to
  // index 1. Without them index 0 is Account, which is why the height tells the two apart.
  const ui::Rect section = wide.bottom(0);
  EXPECT_GT(section.height, rail::entry_height) << "the Downloads panel comes first";
  EXPECT_FLOAT_EQ(section.width, rail::wide_width - 20);
  // The panel's column: header, row 1, divider, row 2.
  const ui::Rect first = wide.harness->bounds_of({0, 2, 0, 0, 0, 1});
  // Index 3, since the divider sits at index 2 between the rows.
  const ui::Rect second = wide.harness->bounds_of({0, 2, 0, 0, 0, 3});
  EXPECT_EQ(wide.opened_after_click(first), Simulator::fs2024);
  EXPECT_EQ(wide.opened_after_click(second), Simulator::fs2020);

  // In the compact form the whole section is a single target, so a click in its middle must give
  // the first row's fs2020 and not the second row's fs2024.
  Rail compact(model({row("Kestrel", Simulator::fs2020), row("Osprey", Simulator::fs2024)}, true));
  EXPECT_EQ(compact.opened_after_click(compact.bottom(0)), Simulator::fs2020) << "the block opens row 1's";
}

TEST(RailView, TheWidePanelShowsFourRowsAndCountsTheRest) {
  // Six rows are two more than the panel shows, so the panel ends in a counting line. The seven
  // children are 1 header, 1 first row, 1 divider, 3 further rows and 1 count.
  std::vector<rail::DownloadRow> rows;
  for (int i = 0; i < 6; ++i) rows.push_back(row("Addon " + std::to_string(i), Simulator::fs2024));
  Rail r(model(rows));
  // Header, row 1, divider, rows 2 to 4, "+ 2 more".
  const ui::Layout panel = ui::Layout(r.harness->layout()).child(0).child(2).child(0).child(0).child(0);
  EXPECT_EQ(panel.child_count(), 7u);
}

}  // namespace

namespace {

// Turns an event into text so that expected and actual presses can be compared, and failures read,
// as strings. A control without a press gives "nothing".
std::string said(const std::optional<rail::Event>& e) {
  if (!e) return "nothing";
  if (const auto* n = std::get_if<rail::Navigate>(&*e)) return std::string("Navigate ") + page_title(n->page);
  if (const auto* o = std::get_if<rail::OpenDownloads>(&*e))
    return std::string("OpenDownloads ") + (o->sim == Simulator::fs2024 ? "fs2024" : "fs2020");
  // Whatever is neither of the two events above ends up here, so a new kind of event needs its own
  // branch or it will be reported as ToggleCompact.
  return "ToggleCompact";
}

// The container's plain background colour. It is empty when there is no style function, which must
// be tested before the call, or when the background is something other than a single colour.
std::optional<ui::Color> background(const ui::ContainerWidget& box) {
  if (!box.style) return std::nullopt;
  const ui::Background ground = box.style(ui::Theme{}).background;
  if (const auto* c = std::get_if<ui::Color>(&ground)) return *c;
  return std::nullopt;
}

// The Downloads section: the first of the bottom column's children.
ui::AnyElement downloads_section(const ui::AnyElement& rail) {
  // Follows the same path as Rail::bottom(0), child by child. Each size is checked before its
  // index is used, and a tree of another shape gives an empty element.
  const auto body = rail->children();
  if (body.empty() || body[0]->children().size() < 3) return {};
  const auto bottom = body[0]->children()[2]->children();
  if (bottom.empty() || bottom[0]->children().empty()) return {};
  return bottom[0]->children()[0];
}

// The section's dots, each named by the 1-based queue position of the row
// whose colour it wears (0 for none).
std::vector<std::size_t> dot_rows(const ui::AnyElement& section, const Palette& p,
                                  const std::vector<rail::DownloadRow>& rows) {
  std::vector<std::size_t> out;
  for (const ui::ContainerWidget* box : walk::all<ui::ContainerWidget>(section)) {
    // A dot is a container whose child has no children of its own and is a single space with a
    // fixed width of 6. A change to the dot's size in the rail has to be made here too, or no dots
    // are found.
    const auto sizes = walk::all<ui::SpaceWidget>(box->child);
    if (!box->child->children().empty() || sizes.size() != 1 || !sizes[0]->width.is_fixed() ||
        sizes[0]->width.value != 6)
      continue;
    std::size_t which = 0;
    // The search does not stop at the first match, so of two rows with the same colour the later
    // position would be reported. The rows of a case therefore need different colours, which
    // queued provides.
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (background(*box) == Palette::accent(p, rows[i].color).scale_alpha(0.75f)) which = i + 1;
    out.push_back(which);
  }
  return out;
}

// The selection layer under the entries: as tall as the list, and when a
// page of the list is current, a space that puts the bar at its entry.
struct Selection {
  // Stays 0 when no layer is found, which no rail with entries expects, so a missing layer fails
  // the height check.
  float height = 0;
  bool bar = false;
  float offset = 0;
};

Selection selection(const ui::AnyElement& rail, const Palette& p, std::size_t entries) {
  // Entries are 44 high with gaps of 2: seven make 308 + 12 = 320, eight make 352 + 14 = 366. The
  // count must be at least 1, because entries - 1 is unsigned. These whole numbers are exact as
  // floats, so the comparison below can be exact.
  const float height = 44.f * entries + 2.f * (entries - 1);
  for (const ui::ContainerWidget* box : walk::all<ui::ContainerWidget>(rail)) {
    if (!box->height.is_fixed() || box->height.value != height) continue;
    Selection s{height};
    // The bar is recognised by its ground in palette colour 8, anywhere inside the layer.
    for (const ui::ContainerWidget* inner : walk::all<ui::ContainerWidget>(box->child))
      s.bar |= background(*inner) == p[8];
    // The first space in the layer is the one above the bar. Without one of fixed height the
    // offset stays 0, the same as for a bar at the first entry.
    if (const auto spaces = walk::all<ui::SpaceWidget>(box->child); !spaces.empty() && spaces[0]->height.is_fixed())
      s.offset = spaces[0]->height.value;
    return s;
  }
  return {};
}

// The rail by state: every entry in its order with the page it opens (its
// label and badge in the wide form, the icon alone in the compact one), the
// chevron and which way it points, the selection layer's height and place,
// which entries are lit or have a ground of their own, the badges as pills
// or dots, and the Account icon's gold while signed in.
TEST(RailView, EveryEntryOpensItsPageAndShowsItsState) {
  using B = std::array<std::size_t, 11>;
  // Places each count at its page's own index; pages not named keep 0, which shows no badge.
  const auto badges = [](std::initializer_list<std::pair<Page, std::size_t>> counts) {
    B b{};
    for (const auto& [page, n] : counts) b[static_cast<std::size_t>(page)] = n;
    return b;
  };
  struct Case {
    const char* what;
    // The defaults describe a wide rail on Library with its chevron, so a case names just what
    // differs. Compact is the form drawn, while chosen decides which way the chevron points.
    bool compact = false, chosen = false, chevron = true, games = false, signed_in = false, settings_open = false,
         about_open = false;
    Page page = Page::Library;
    // The bar's position counted in entries. It is fractional while the bar slides and empty when
    // the current page is outside the list, as with Account, and then there is no bar.
    std::optional<float> highlight;
    B counts{};
    std::vector<std::string> labels;  // in order, the chevron last when shown
    // Page titles in rail order: those whose icon has the text colour, then those whose button has
    // a visible background. A compact badge is a dot and counts as an empty text.
    std::vector<std::string> lit, own_ground, badge_texts;
    // The highlight times 46, an entry's height plus its gap: 7 gives 322, 2.5 gives 115 and 4
    // gives 184.
    float offset = 0;
    std::vector<rail::DownloadRow> downloads;
    // The Downloads section: its texts in order, its buttons (label, then
    // what a press sends) and its dots by the queue position of their row.
    std::vector<std::string> section, rows;
    std::vector<std::size_t> dots;
    std::vector<long> bars;  // how much of each progress bar is drawn, in thousandths
  };
  // The given status and progress go to the first row alone. The others get "12 s left" and 0.875,
  // values that must not turn up among the section's expected texts or bars. Red alternates and
  // green grows with the index, so each row has its own colour for dot_rows to recognise.
  const auto queued = [](std::vector<std::pair<const char*, Simulator>> list, std::string status, float progress) {
    std::vector<rail::DownloadRow> out;
    for (std::size_t i = 0; i < list.size(); ++i)
      out.push_back({list[i].first, i == 0 ? status : "12 s left",
                     ui::Color::rgb(i % 2 ? 0.9f : 0.1f, 0.1f * static_cast<float>(i + 1), 0.5f),
                     i == 0 ? progress : 0.875f, list[i].second});
    return out;
  };
  constexpr Simulator fs20 = Simulator::fs2020, fs24 = Simulator::fs2024;
  // The list while Games is locked. Once unlocked, Games stands before Contact and moves Contact
  // from index 6 to 7.
  const std::vector<std::string> seven{"Library", "Catalog", "Checklists", "Workshop", "News", "Articles", "Contact"};
  const auto with = [](std::vector<std::string> list, std::vector<std::string> more) {
    list.insert(list.end(), more.begin(), more.end());
    return list;
  };
  // Ten empty labels for the compact form: the seven entries plus Account, Settings and About. The
  // chevron adds one more when shown.
  const std::vector<std::string> blank(10, "");
  // Initializers must follow the order in which Case declares its fields, or the code does not
  // compile. The download cases cover when a year is added to the names: it appears as soon as the
  // queue spans two simulators, even if the one that differs is the fifth row and hidden. With six
  // rows on one simulator no year is shown. The compact section stops at five dots, for rows 2 to
  // 6, so a seventh download leaves no trace there.
  const Case cases[] = {
      {.what = "wide, on Library",
       .highlight = 0.f,
       .labels = with(seven, {"Account", "Settings", "About", ""}),
       .lit = {"Library"}},
      {.what = "wide, games unlocked, on Contact with badges and Settings open",
       .games = true,
       .signed_in = true,
       .settings_open = true,
       .page = Page::Contact,
       .highlight = 7.f,
       .counts = badges({{Page::Library, 3}, {Page::Workshop, 1}, {Page::News, 12}, {Page::Articles, 2}}),
       .labels = {"Library 3", "Catalog", "Checklists", "Workshop 1", "News 12", "Articles 2", "Games", "Contact",
                  "Account", "Settings", "About", ""},
       .lit = {"Contact", "Settings"},
       .own_ground = {"Settings"},
       .badge_texts = {"3", "1", "12", "2"},
       .offset = 322},
      {.what = "wide, on Account with About open",
       .about_open = true,
       .page = Page::Account,
       .labels = with(seven, {"Account", "Settings", "About", ""}),
       .lit = {"Account", "About"},
       .own_ground = {"Account", "About"}},
      {.what = "compact by choice, mid-slide",
       .compact = true,
       .chosen = true,
       .signed_in = true,
       .page = Page::Checklists,
       .highlight = 2.5f,
       .counts = badges({{Page::Library, 3}, {Page::News, 12}, {Page::Catalog, 0}}),
       .labels = with(blank, {""}),
       .lit = {"Checklists"},
       .badge_texts = {"", ""},
       .offset = 115},
      {.what = "compact below the chevron's width",
       .compact = true,
       .chevron = false,
       .page = Page::News,
       .highlight = 4.f,
       .labels = blank,
       .lit = {"News"},
       .offset = 184},
      {.what = "wide, one download",
       .highlight = 0.f,
       .labels = with(seven, {"Account", "Settings", "About", ""}),
       .lit = {"Library"},
       .downloads = queued({{"Kestrel", fs24}}, "12 s left", 0.4f),
       .section = {"Downloads", "1 of 1", "Kestrel", "40 %", "FS2024 \u00B7 12 s left"},
       .rows = {"Kestrel 40 % FS2024 \u00B7 12 s left: OpenDownloads fs2024"},
       .bars = {400}},
      {.what = "wide, two on different simulators: the year after the queued name, next on the second",
       .highlight = 0.f,
       .labels = with(seven, {"Account", "Settings", "About", ""}),
       .lit = {"Library"},
       .downloads = queued({{"Kestrel", fs24}, {"Osprey", fs20}}, "paused", 0.999f),
       .section = {"Downloads", "1 of 2", "Kestrel", "99 %", "FS2024 \u00B7 paused", "2", "Osprey \u00B7 2020", "next"},
       .rows = {"Kestrel 99 % FS2024 \u00B7 paused: OpenDownloads fs2024",
                "2 Osprey \u00B7 2020 next: OpenDownloads fs2020"},
       .dots = {2},
       .bars = {999}},
      {.what = "wide, six on one simulator: rows 2 to 4 and the rest counted",
       .highlight = 0.f,
       .labels = with(seven, {"Account", "Settings", "About", ""}),
       .lit = {"Library"},
       .downloads =
           queued({{"Alder", fs20}, {"Birch", fs20}, {"Cedar", fs20}, {"Dogwood", fs20}, {"Elm", fs20}, {"Fir", fs20}},
                  "", 0.25f),
       .section = {"Downloads", "1 of 6", "Alder", "25 %", "FS2020 \u00B7 ", "2", "Birch", "next", "3", "Cedar", "4",
                   "Dogwood", "+ 2 more"},
       .rows = {"Alder 25 % FS2020 \u00B7 : OpenDownloads fs2020", "2 Birch next: OpenDownloads fs2020",
                "3 Cedar: OpenDownloads fs2020", "4 Dogwood: OpenDownloads fs2020"},
       .dots = {2, 3, 4},
       .bars = {250}},
      {.what = "wide, five where only the fifth, not shown, is on the other simulator",
       .highlight = 0.f,
       .labels = with(seven, {"Account", "Settings", "About", ""}),
       .lit = {"Library"},
       .downloads =
           queued({{"Alder", fs24}, {"Birch", fs24}, {"Cedar", fs24}, {"Dogwood", fs24}, {"Elm", fs20}}, "starting", 0),
       .section = {"Downloads", "1 of 5", "Alder", "0 %", "FS2024 \u00B7 starting", "2", "Birch \u00B7 2024", "next",
                   "3", "Cedar \u00B7 2024", "4", "Dogwood \u00B7 2024", "+ 1 more"},
       .rows = {"Alder 0 % FS2024 \u00B7 starting: OpenDownloads fs2024",
                "2 Birch \u00B7 2024 next: OpenDownloads fs2024", "3 Cedar \u00B7 2024: OpenDownloads fs2024",
                "4 Dogwood \u00B7 2024: OpenDownloads fs2024"},
       .dots = {2, 3, 4},
       .bars = {0}},
      {.what = "compact, seven: row 1's bar, a dot for each of rows 2 to 6 and no text",
       .compact = true,
       .chosen = true,
       .page = Page::News,
       .highlight = 4.f,
       .labels = with(blank, {""}),
       .lit = {"News"},
       .offset = 184,
       .downloads = queued({{"Alder", fs20},
                            {"Birch", fs24},
                            {"Cedar", fs24},
                            {"Dogwood", fs24},
                            {"Elm", fs24},
                            {"Fir", fs24},
                            {"Gum", fs24}},
                           "12 s left", 0.5f),
       .rows = {": OpenDownloads fs2020"},
       .dots = {2, 3, 4, 5, 6},
       .bars = {500}},
      {.what = "compact, one download: the bar alone",
       .compact = true,
       .chosen = true,
       .page = Page::News,
       .highlight = 4.f,
       .labels = with(blank, {""}),
       .lit = {"News"},
       .offset = 184,
       .downloads = queued({{"Alder", fs24}}, "12 s left", 0.5f),
       .rows = {": OpenDownloads fs2024"},
       .bars = {500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rail::Model m = model({}, c.compact);
    m.palette = Palette::dark_table();
    m.compact_chosen = c.chosen;
    m.chevron_shown = c.chevron;
    m.games_unlocked = c.games;
    m.signed_in = c.signed_in;
    m.settings_open = c.settings_open;
    m.about_open = c.about_open;
    m.page = c.page;
    m.highlight = c.highlight;
    m.badges = c.counts;
    m.downloads = c.downloads;
    // Refers into m, so the palette lives as long as this case's model.
    const Palette& p = m.palette;
    // The local variable does not hide the namespace of the same name: before "::" the language
    // looks up only namespaces, types and templates that name types, so rail::view and rail::Event
    // still resolve.
    const ui::AnyElement rail = rail::view(m);

    // These stay empty when nothing is queued, which matches the defaults of a case without
    // downloads.
    std::vector<std::string> section, rows;
    std::vector<std::size_t> dots;
    std::vector<long> bars;
    if (!c.downloads.empty()) {
      const ui::AnyElement shown = downloads_section(rail);
      section = walk::texts(shown);
      for (const auto& control : walk::controls<rail::Event>(shown))
        rows.push_back(control.label + ": " + said(control.press));
      dots = dot_rows(shown, p, c.downloads);
      // Canvases that yield no share are skipped. Rounding to thousandths keeps float noise out of
      // the comparison: 0.999 becomes 999.
      for (const ui::CanvasWidget* canvas : walk::all<ui::CanvasWidget>(shown))
        if (const auto share = libread::detail::bar_share(*canvas)) bars.push_back(std::lround(*share * 1000));
    }
    EXPECT_EQ(section, c.section);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(dots, c.dots);
    EXPECT_EQ(bars, c.bars);

    // The entries, the Downloads section's buttons left out.
    std::vector<Page> pages = rail::navigation(c.games);
    // The same order as the rail draws them, so pages[i] belongs to controls[i] and the index
    // after the last page is the chevron's.
    pages.insert(pages.end(), {Page::Account, Page::Settings, Page::About});
    std::vector<walk::Control<rail::Event>> controls;
    std::vector<const ui::ButtonWidget*> buttons;
    {
      const auto every = walk::controls<rail::Event>(rail);
      const auto pressed = walk::all<ui::ButtonWidget>(rail);
      // The two walks are paired by index below, so different lengths would match a control with
      // another control's button. That makes further checks pointless and ends the test.
      ASSERT_EQ(every.size(), pressed.size());
      for (std::size_t i = 0; i < every.size(); ++i) {
        // Skipped in both lists at once, which keeps them paired.
        if (said(every[i].press).starts_with("OpenDownloads")) continue;
        controls.push_back(every[i]);
        buttons.push_back(pressed[i]);
      }
    }
    EXPECT_EQ(controls.size(), pages.size() + (c.chevron ? 1 : 0));
    EXPECT_EQ(controls.size(), c.labels.size());
    EXPECT_EQ(buttons.size(), controls.size());
    // The loop below indexes labels and buttons by the control's position. On a mismatch, already
    // reported above, the remaining checks of this case are skipped and the next case still runs.
    if (controls.size() != c.labels.size() || buttons.size() != controls.size()) continue;
    std::vector<std::string> lit, own;
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const auto& control = controls[i];
      EXPECT_EQ(control.label, c.labels[i]) << i;
      if (i == pages.size()) {
        EXPECT_EQ(said(control.press), "ToggleCompact");
        // The first path points right, for a rail the user chose to make compact; the second
        // points left.
        EXPECT_TRUE(control.has_icon(c.chosen ? R"(<path d="M9 6l6 6-6 6"/>)" : R"(<path d="M15 6l-6 6 6 6"/>)"));
        continue;
      }
      const Page page = pages[i];
      EXPECT_EQ(said(control.press), said(rail::Navigate{page}));
      // The Catalog's icon is its cycling silhouette; the others are line
      // icons, tinted with the text colour while lit.
      if (page != Page::Catalog) {
        EXPECT_TRUE(control.has_icon(rail::icon_body(page))) << page_title(page);
        const auto icons = walk::all<ui::SvgWidget>(buttons[i]->content);
        EXPECT_EQ(icons.size(), 1u) << page_title(page);
        // Guards the index on the next line; the missing icon has already been reported.
        if (icons.empty()) continue;
        const auto tint = icons[0]->style(ui::Theme{}, ui::SvgStatus::Idle).color;
        // Gold replaces both the lit and the unlit tint, so a signed-in Account never enters the
        // lit list, and a case with it as the current page must leave it out. The Catalog skips
        // this block and is never listed either.
        if (page == Page::Account && c.signed_in) {
          EXPECT_EQ(tint, p[8]) << "the signed-in Account icon";
        } else {
          // Colour 4 marks a lit icon and colour 5 an unlit one; any other tint fails.
          EXPECT_TRUE(tint == p[4] || tint == p[5]) << page_title(page);
          if (tint == p[4]) lit.push_back(page_title(page));
        }
      }
      const ui::ButtonStyle idle = buttons[i]->style(ui::Theme{}, ui::ButtonStatus::Active);
      const auto* ground = std::get_if<ui::Color>(&idle.background);
      // A fully transparent colour counts as no ground.
      if (ground && ground->a > 0) own.push_back(page_title(page));
    }
    EXPECT_EQ(lit, c.lit);
    EXPECT_EQ(own, c.own_ground);

    std::vector<std::string> badge_texts;
    // Badges are found by their ground in palette colour 9 across the whole rail, so their order
    // is that of the tree. Wide pills give their number and compact dots an empty string, so the
    // count of badges is checked in both forms.
    for (const ui::ContainerWidget* box : walk::all<ui::ContainerWidget>(rail))
      if (background(*box) == p[9]) badge_texts.push_back(walk::label_of(box->child));
    EXPECT_EQ(badge_texts, c.badge_texts);

    const Selection s = selection(rail, p, rail::navigation(c.games).size());
    // Fails when no layer of that height was found, since selection then returns a height of 0.
    EXPECT_EQ(s.height, 44.f * rail::navigation(c.games).size() + 2.f * (rail::navigation(c.games).size() - 1));
    // A bar is expected exactly when the case has a highlight, so opening Account must remove it.
    EXPECT_EQ(s.bar, c.highlight.has_value());
    EXPECT_FLOAT_EQ(s.offset, c.offset);
  }
}

}  // namespace
