// The product page's two bodies read as a user meets them: what each state
// shows, and what a press on each control sends.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "library/showcase/showcase.h"
#include "library_fixtures.h"
#include "library_reading.h"
#include "transfer/sims.h"

namespace {

using library::LibraryState;
using Seen = libread::Seen<library::Message>;
using Buttons = std::multimap<std::string, std::string>;

// One palette serves both the views under test and the expected colours, so the colour checks
// below compare entries of the same table.
const Palette& palette() { return Palette::dark_table(); }

Seen seen(const library::Element& e) { return libread::seen(e); }

// Every labelled button of a view, by its label, with what a press sends.
Buttons buttons(const Seen& v) {
  // A multimap, because a view may hold several buttons under one label. A label here is the
  // button's texts run together with no separator: a row showing "Paint kit" and "ZIP" is found as
  // "Paint kitZIP".
  Buttons out;
  for (const auto& b : v.buttons)
    if (!b.label.empty()) out.emplace(b.label, libread::describe(b.press));
  return out;
}

// What the buttons without a text (pictures, cards) send, in drawing order.
std::vector<std::string> bare_buttons(const Seen& v) {
  // There is no label to look these up by, so their place in the list is what identifies them, and
  // a changed drawing order fails the comparison.
  std::vector<std::string> out;
  for (const auto& b : v.buttons)
    if (b.label.empty()) out.push_back(libread::describe(b.press));
  return out;
}

// Each expected button is there and sends what it should.
void expect_buttons(const Seen& v, const Buttons& expected, const std::string& what) {
  // Only the listed buttons are looked for; further buttons in the view do not fail the check.
  // Tests that need the full set compare the result of buttons() directly.
  const Buttons all = buttons(v);
  for (const auto& [label, message] : expected) {
    // Collects what every button with this label sends, so the check passes as soon as one of them
    // sends the expected message.
    const auto [from, to] = all.equal_range(label);
    std::vector<std::string> got;
    for (auto it = from; it != to; ++it) got.push_back(it->second);
    // The failure text tells two cases apart: the label is absent altogether, or it is there but
    // sends something else.
    EXPECT_TRUE(std::find(got.begin(), got.end(), message) != got.end())
        << what << ": \"" << label << "\" should send " << message << (got.empty() ? " but is not there" : "");
  }
}

// The absent list relies on has() matching a whole text and not a part of one: the dashboard case
// with guides shows "Quick Tips" and at the same time requires that "Tips" is not there.
void expect_texts(const Seen& v, const std::vector<std::string>& shown, const std::vector<std::string>& absent,
                  const std::string& what) {
  for (const std::string& t : shown) EXPECT_TRUE(v.has(t)) << what << ": shows \"" << t << "\"";
  for (const std::string& t : absent) EXPECT_FALSE(v.has(t)) << what << ": no \"" << t << "\"";
}

// The icons of a view by name, in drawing order.
std::vector<std::string> icon_names(const Seen& v) {
  // Each icon is recognised by a fragment of its path data. When a drawing changes, its fragment
  // here has to change too, or the icon turns into "other", a name that no expected list contains.
  static const std::pair<const char*, const char*> known[] = {
      {"M14 2H6a2", "document"},        {"M14.7 6.3", "wrench"},      {"M19.439 7.85", "puzzle"},
      {"M12 3a9 9", "brush"},           {"M9 18V5l12", "music"},      {"M12 4v11M7 10", "download"},
      {"M8 8h8M8 12h8M8 16h5", "page"}, {"M14 4h6v6M20", "external"}, {"M8 12.2l3 3 5-6", "checklist"},
      {"M9 6l6 6-6 6", "chevron"},      {"M10 8.3v7.4", "play"},
  };
  std::vector<std::string> out;
  for (const std::string& d : v.icons) {
    std::string name = "other";
    // The search does not stop at the first hit, so if a path held two fragments the later entry
    // would win. Keep new fragments specific enough to match one drawing.
    for (const auto& [fragment, n] : known)
      if (d.find(fragment) != std::string::npos) name = n;
    out.push_back(name);
  }
  return out;
}

// Fields not passed in keep their defaults. An empty icon is a case of its own: such a row is
// expected to draw the page icon, just like one with an unknown key.
catalog::Resource resource(std::string family, std::string type, std::string title, std::string url,
                           std::string icon = "") {
  catalog::Resource r;
  r.family = std::move(family);
  r.type = std::move(type);
  r.title = std::move(title);
  r.url = std::move(url);
  r.icon = std::move(icon);
  return r;
}

// This address and the next share a folder and differ in their ending: the .zip row is tagged
// "ZIP" with a download icon, while the .php row shows its host and the external icon.
const std::string kZip = "https://quillmoor.example/resources-files/vantor-paint.zip";
const std::string kPhp = "https://quillmoor.example/resources-files/get.php";
const std::string kForum = "https://www.www.forum.example/threads/7";

// ---- Resource rows and the dashboard's resources card ----

TEST(ResourceRows, EachRowShowsItsKindAndOpensItsAddressAndTheCardGroupsThem) {
  struct Case {
    const char* what;
    std::vector<catalog::Resource> resources;
    // False means resources_card returns no value at all, which differs from a card that is empty.
    bool card;
    std::vector<std::string> texts;  // every text of the card, in order
    // Dividing lines in the card: one when both groups are present, none when a single group
    // stands alone.
    std::size_t rules;
    // Two names for each row: first the icon of its kind, then the one telling whether the press
    // downloads or leads outside.
    std::vector<std::string> icons;
    Buttons buttons;
  };
  // Family and type together decide what appears. "Quick Tips" and "Documentation" of the family
  // "resource" stay out of the card, yet "Documentation" of the family "related" is listed under
  // COMMUNITY. A "dependency" is left out, and RESOURCES comes before COMMUNITY even if the
  // product lists them the other way round.
  const Case cases[] = {
      {"a download with a known icon",
       {resource("resource", "Paint kit", "Paint kit", kZip, "brush")},
       true,
       {"RESOURCES", "Paint kit", "ZIP"},
       0,
       {"brush", "download"},
       {{"Paint kitZIP", "OpenLink(" + kZip + ")"}}},
      {"a script under the files folder is an external link",
       {resource("resource", "Tool", "Load manager", kPhp, "wrench")},
       true,
       {"RESOURCES", "Load manager", "quillmoor.example"},
       0,
       {"wrench", "external"},
       {{"Load managerquillmoor.example", "OpenLink(" + kPhp + ")"}}},
      {"community alone, an unknown icon key",
       {resource("related", "Liveries", "Liveries", kForum, "banana"),
        resource("related", "Documentation", "Forum guide", kForum, "")},
       true,
       {"COMMUNITY", "Liveries", "forum.example", "Forum guide", "forum.example"},
       0,
       {"page", "external", "page", "external"},
       {{"Liveriesforum.example", "OpenLink(" + kForum + ")"},
        {"Forum guideforum.example", "OpenLink(" + kForum + ")"}}},
      {"both groups, a rule between them, other families left out",
       {resource("related", "Music", "Cockpit sounds", kForum, "music"),
        resource("dependency", "Required", "Load manager", kPhp, "puzzle"),
        resource("resource", "Manual", "Checklist cards", kZip, "pdf")},
       true,
       {"RESOURCES", "Checklist cards", "ZIP", "COMMUNITY", "Cockpit sounds", "forum.example"},
       1,
       {"document", "download", "music", "external"},
       {{"Checklist cardsZIP", "OpenLink(" + kZip + ")"}, {"Cockpit soundsforum.example", "OpenLink(" + kForum + ")"}}},
      {"the puzzle and download icons",
       {resource("resource", "Addon", "Load manager", kZip, "puzzle"),
        resource("resource", "Installer", "Installer", kZip, "download")},
       true,
       {"RESOURCES", "Load manager", "ZIP", "Installer", "ZIP"},
       0,
       {"puzzle", "download", "download", "download"},
       {{"Load managerZIP", "OpenLink(" + kZip + ")"}, {"InstallerZIP", "OpenLink(" + kZip + ")"}}},
      {"guides alone make no card",
       {resource("resource", "Quick Tips", "Tips", kForum), resource("resource", "Documentation", "Manual", kZip)},
       false,
       {},
       0,
       {},
       {}},
  };
  for (const Case& c : cases) {
    product::Product p = libfix::product("vantor", "1.2.0");
    p.resources = c.resources;
    const auto card = product::resources_card(p, palette());
    // An assertion, not an expectation: on a mismatch the test ends here, before a card that does
    // not exist could be dereferenced.
    ASSERT_EQ(card.has_value(), c.card) << c.what;
    if (!card) continue;
    const Seen v = seen(*card);
    // Compares the whole list, so order and repeats count: two forum rows must yield
    // "forum.example" twice.
    EXPECT_EQ(v.texts, c.texts) << c.what;
    EXPECT_EQ(v.rules, c.rules) << c.what;
    EXPECT_EQ(icon_names(v), c.icons) << c.what;
    // Unlike expect_buttons, this compares the full set, so an extra button on the card fails too.
    EXPECT_EQ(buttons(v), c.buttons) << c.what;
    // A row alone is the same button.
    for (const catalog::Resource& r : c.resources)
      if (r.family == "resource" || r.family == "related") {
        const Seen row = seen(product::resource_list(r, palette()));
        // Must stop the test on failure, since the next line reads the first button without a
        // further check.
        ASSERT_EQ(row.buttons.size(), 1u) << c.what;
        EXPECT_EQ(libread::describe(row.buttons[0].press), "OpenLink(" + r.url + ")") << c.what;
        EXPECT_EQ(row.texts.front(), r.title) << c.what;
      }
  }
}

// ---- The dashboard column ----

struct Dashboard {
  // The state is declared before the reference below because members are initialised in that order
  // and the reference binds to an element of the state.
  LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0", {"fs2020", "fs2024"})});
  // Changes made through this reference reach the state that the view receives. It points into the
  // products vector, so adding products could leave it dangling, and a copy of the fixture would
  // still refer to the product of the original.
  product::Product& p = s.products[0];
  void install(Simulator sim, const char* version) {
    s.installed_map[{sim, "vantor"}] = {
        std::string(sims::code(sim)), std::nullopt, {}, catalog::Version::parse(version)};
  }
  void guides() {
    catalog::Resource manual = resource("resource", "Documentation", "Manual", kZip);
    // 13107200 bytes are 12.5 times 1024 times 1024, which the card must show as "12.5 MB".
    manual.size = 13107200;
    // The titles "Tips" and "Manual" differ on purpose from the headings "Quick Tips" and "User
    // Manual" that the reading block shows, so a test can tell that the resource's own title is
    // not what gets drawn.
    p.resources = {resource("resource", "Quick Tips", "Tips", kForum), manual,
                   resource("resource", "Paint kit", "Paint kit", kZip, "brush")};
  }
  void checklist(std::size_t current, bool complete) {
    product::Checklist c;
    c.key = "vantor-list";
    p.checklists = {c};
    // The summary is stored under the same key as the checklist, which is what ties the two
    // together. The position counts from zero: 2 with four phases reads "Phase 3 of 4" and lights
    // two bars, while 0 also leaves the flag for a started list false.
    s.checklist_summaries["vantor-list"] = {"Taxi", current, 4, 3, 40, current > 0, complete};
  }
};

// The bars under the checklist card: 22 by 3, bright up to the current group.
std::vector<bool> bars(const Seen& v) {
  std::vector<bool> out;
  for (const Seen::Box* b : v.sized(22, 3)) {
    // A box without a style, or with a background that is not a plain colour, gives null here and
    // counts as dim.
    const auto* c = b->style ? std::get_if<ui::Color>(&b->style->background) : nullptr;
    // Bright and dim are told apart by opacity alone, so a change of hue does not disturb this
    // check.
    out.push_back(c && c->a > 0.9f);
  }
  return out;
}

// The reading block and the resources card side by side (widths 3 : 2) or one above the other.
bool side_by_side(const Seen& v) {
  // The two flags gather over all boxes, since the two parts are separate boxes. Each is
  // recognised by its share of the width together with its heading as the first text; one of them
  // alone is not enough.
  bool three = false, two = false;
  for (const Seen::Box& b : v.boxes) {
    three |= b.width.fill_factor() == 3 && !b.texts.empty() && b.texts.front() == "BEFORE YOU FLY";
    two |= b.width.fill_factor() == 2 && !b.texts.empty() && b.texts.front() == "RESOURCES";
  }
  return three && two;
}

// Either of them in a share of a row's width (3 or 2) at all.
bool in_a_share(const Seen& v) {
  // Stricter than negating side_by_side: a resources card standing alone but still squeezed into
  // its share of 2 makes side_by_side false and this true.
  return std::any_of(v.boxes.begin(), v.boxes.end(), [](const Seen::Box& b) {
    const auto share = b.width.fill_factor();
    return (share == 2 || share == 3) && !b.texts.empty() &&
           (b.texts.front() == "BEFORE YOU FLY" || b.texts.front() == "RESOURCES");
  });
}

TEST(Dashboard, EachStateShowsItsTextsAndItsControlsSendTheirMessages) {
  struct Case {
    const char* what;
    // Runs on a fresh fixture after the product has been marked as owned, so a case states only
    // what differs from an owned product that is installed nowhere.
    std::function<void(Dashboard&)> setup;
    Simulator sim;
    bool wide;
    std::vector<std::string> shown, absent;
    Buttons buttons;
    // One entry for each bar drawn; an empty list demands that there are no bars at all.
    std::vector<bool> bars;
    bool side_by_side;
  };
  const std::string open_manual = "OpenLink(" + kZip + ")";
  // Wide and narrow runs of the same setup check that only the arrangement depends on the width.
  // The single resources card must take the full width in both.
  const Case cases[] = {
      {"owned, installed nowhere: the install card",
       [](Dashboard&) {},
       Simulator::fs2024,
       true,
       {"Ready to install on FS2024", "Version 1.2.0 \u00B7 1000 B"},
       {"BEFORE YOU FLY", "RESOURCES"},
       {{"INSTALL ON FS2024", "Install(vantor)"}, {"FULL CHANGELOG  \u2192", "OpenChangelog(vantor)"}},
       {},
       false},
      {"the build without a size or a version",
       [](Dashboard& d) {
         // The first build is the one for FS2020, following the order of the simulators given to
         // the fixture. Without a version the card falls back to "0.0.0", and without a size the
         // part after the dot disappears.
         d.p.builds[0].size.reset();
         d.p.builds[0].version.reset();
       },
       Simulator::fs2020,
       true,
       {"Ready to install on FS2020", "Version 0.0.0"},
       {"Version 1.2.0 \u00B7 1000 B", "Version 0.0.0 \u00B7 1000 B"},
       {{"INSTALL ON FS2020", "Install(vantor)"}},
       {},
       false},
      {"guides, a checklist under way and a resource, wide",
       [](Dashboard& d) {
         d.guides();
         // Two finished phases, so the third is current: the text says "Phase 3 of 4" and the bars
         // are two bright, two dim.
         d.checklist(2, false);
       },
       Simulator::fs2024,
       true,
       {"BEFORE YOU FLY", "Interactive checklist", "Phase 3 of 4 \u00B7 Taxi", "Quick Tips",
        "The essentials, on forum.example", "User Manual", "PDF \u00B7 12.5 MB", "RESOURCES", "Paint kit"},
       {"COMMUNITY", "Tips", "Manual"},
       {{"Interactive checklistPhase 3 of 4 \u00B7 Taxi", "App(OpenChecklist(vantor-list))"},
        {"Quick TipsThe essentials, on forum.example", "OpenLink(" + kForum + ")"},
        {"User ManualPDF \u00B7 12.5 MB", open_manual},
        {"OPEN", open_manual},
        {"Paint kitZIP", "OpenLink(" + kZip + ")"}},
       {true, true, false, false},
       true},
      {"the same, narrow: one above the other",
       [](Dashboard& d) {
         d.guides();
         d.checklist(2, false);
       },
       Simulator::fs2024,
       false,
       {"BEFORE YOU FLY", "RESOURCES"},
       {},
       {{"OPEN", open_manual}},
       {true, true, false, false},
       false},
      {"a finished checklist: every bar bright",
       [](Dashboard& d) { d.checklist(4, true); },
       Simulator::fs2024,
       true,
       {"All 4 phases checked \u00B7 start a new flight from there"},
       {"Quick Tips", "User Manual"},
       {{"Interactive checklistAll 4 phases checked \u00B7 start a new flight from there",
         "App(OpenChecklist(vantor-list))"}},
       {true, true, true, true},
       false},
      {"resources and nothing to read first, wide: the card alone, at full width",
       [](Dashboard& d) { d.p.resources = {resource("resource", "Paint kit", "Paint kit", kZip, "brush")}; },
       Simulator::fs2024,
       true,
       {"RESOURCES", "Paint kit", "ZIP"},
       {"BEFORE YOU FLY", "Interactive checklist", "Quick Tips", "User Manual"},
       {{"Paint kitZIP", "OpenLink(" + kZip + ")"}},
       {},
       false},
      {"the same, narrow",
       [](Dashboard& d) { d.p.resources = {resource("resource", "Paint kit", "Paint kit", kZip, "brush")}; },
       Simulator::fs2024,
       false,
       {"RESOURCES", "Paint kit", "ZIP"},
       {"BEFORE YOU FLY", "Interactive checklist", "Quick Tips", "User Manual"},
       {{"Paint kitZIP", "OpenLink(" + kZip + ")"}},
       {},
       false},
      {"a checklist not started: every bar dim",
       [](Dashboard& d) { d.checklist(0, false); },
       Simulator::fs2024,
       true,
       {"4 phases \u00B7 Taxi"},
       {},
       {},
       {false, false, false, false},
       false},
  };
  for (const Case& c : cases) {
    Dashboard d;
    // Set before the setup runs, so that a case could still change the ownership.
    d.s.owned = {"vantor"};
    c.setup(d);
    const Seen v = seen(showcase::dashboard_column(d.s, d.p, c.sim, palette(), c.wide));
    expect_texts(v, c.shown, c.absent, c.what);
    expect_buttons(v, c.buttons, c.what);
    EXPECT_EQ(bars(v), c.bars) << c.what;
    EXPECT_EQ(side_by_side(v), c.side_by_side) << c.what;
    // With the line above, this covers both outcomes: where the parts are not side by side,
    // neither may sit in a fractional width.
    EXPECT_EQ(in_a_share(v), c.side_by_side) << c.what;
  }
}

// ---- Description blocks ----

rich::Spans spans(std::string text) { return {rich::RichSpan(rich::Text{std::move(text)})}; }

TEST(DescriptionBlocks, EachKindDrawsItsOwnWay) {
  const Palette& pal = palette();
  struct Case {
    const char* what;
    rich::RichBlock block;
    std::vector<std::string> texts;
    // Size, family and italic are read from the last text of the block; for kinds that draw no
    // text they are placeholders and are not compared.
    float size;
    std::string family;
    bool italic;
    bool bar;  // the accent bar of a quote
  };
  // Quote and callout share one look, with the bar and italics, and subheadings match headings.
  // Table and figure are expected to draw no text, and each list item is preceded by its own
  // bullet text.
  const Case cases[] = {
      {"paragraph", rich::Paragraph{spans("Plain words")}, {"Plain words"}, 13.5f, "Verdana", false, false},
      {"heading", rich::Heading{spans("Cockpit")}, {"Cockpit"}, 17, "Jost", false, false},
      {"subheading", rich::Subheading{spans("Lights")}, {"Lights"}, 17, "Jost", false, false},
      {"quote", rich::Quote{spans("A joy to fly")}, {"A joy to fly"}, 13.5f, "Verdana", true, true},
      {"callout", rich::Callout{spans("Needs the sound pack")}, {"Needs the sound pack"}, 13.5f, "Verdana", true, true},
      {"list",
       rich::List{{spans("One"), spans("Two")}},
       {"\u2022", "One", "\u2022", "Two"},
       13.5f,
       "Verdana",
       false,
       false},
      {"table", rich::Table{}, {}, 0, "", false, false},
      {"figure", rich::Figure{}, {}, 0, "", false, false},
  };
  for (const Case& c : cases) {
    const Seen v = seen(product::description_block(c.block, pal));
    EXPECT_EQ(v.texts, c.texts) << c.what;
    // The bar is known by its fixed width of 3 and by palette entry 8 as background; both must
    // hold, so that another narrow box is not taken for it.
    const auto is_bar = [&](const Seen::Box& b) {
      return b.width.is_fixed() && b.width.value == 3 && b.style && b.style->background == ui::Background(pal[8]);
    };
    EXPECT_EQ(std::any_of(v.boxes.begin(), v.boxes.end(), is_bar), c.bar) << c.what;
    // A table or figure leaves no text whose look could be read, and back() on an empty list would
    // be undefined.
    if (c.texts.empty()) continue;
    const Seen::Look& look = v.looks.back();
    EXPECT_EQ(look.size, c.size) << c.what;
    EXPECT_EQ(look.font.family, c.family) << c.what;
    EXPECT_EQ(look.font.style == ui::FontStyle::Italic, c.italic) << c.what;
  }
}

// ---- The showcase view ----

catalog::Video video(std::string type, std::string id) {
  // The title always starts with "Video ", which cells_of_row_with relies on to recognise rows
  // made up of video cards.
  return catalog::Video{std::move(type), "Video " + id, id, false};
}

struct Showcase {
  LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0", {"fs2020", "fs2024"})});
  // As in the dashboard fixture, this refers into the state's own product list, so edits reach the
  // view and the list must not be resized.
  product::Product& p = s.products[0];
  void pictures(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      // Gives each picture a different grey, so the pictures are not identical; the value would
      // repeat after 256 of them.
      const auto px = static_cast<std::uint8_t>(i);
      p.gallery.push_back({ui::ImageHandle::from_rgba(1, 1, {px, px, px, 255}), {}});
    }
  }
  void features(std::size_t n) {
    // Numbering starts at zero, so eleven features end with "Feature 10". The prefix is what
    // feature_columns looks for.
    for (std::size_t i = 0; i < n; ++i) p.features.push_back("Feature " + std::to_string(i));
  }
};

// How many features each of the two feature columns holds.
std::vector<std::size_t> feature_columns(const Seen& v) {
  std::vector<std::size_t> out;
  // A feature column is a vertical line of fill share 1 that holds nothing but features and their
  // diamond marks. Empty ones are kept as well, because a single feature must still give two
  // columns, counted as 1 and 0.
  for (const Seen::Line& l : v.lines)
    if (!l.row && l.width.fill_factor() == 1 &&
        (l.texts.empty() || std::all_of(l.texts.begin(), l.texts.end(), [](const std::string& t) {
           return t.starts_with("Feature ") || t == "\u25C6";
         })))
      out.push_back(static_cast<std::size_t>(std::count_if(
          l.texts.begin(), l.texts.end(), [](const std::string& t) { return t.starts_with("Feature "); })));
  return out;
}

// The row of video cards holding `title`: how many cells it has.
std::optional<std::size_t> cells_of_row_with(const Seen& v, const std::string& title) {
  // Every text in the row must be a video title, which passes over an outer row that also contains
  // this title among other sections. The count is of cells and not of cards, so blank cells that
  // pad a short row are included.
  for (const Seen::Line& l : v.lines)  // outer rows come first
    if (l.row && std::find(l.texts.begin(), l.texts.end(), title) != l.texts.end() &&
        std::all_of(l.texts.begin(), l.texts.end(), [](const std::string& t) { return t.starts_with("Video "); }))
      return l.items;
  // An empty result never equals an expected number, so a title that is not found fails the
  // comparison in the test.
  return std::nullopt;
}

// The shades over the picture cards, by their darkness.
std::vector<float> shades(const Seen& v) {
  // Any box with a plain black background counts, whatever its opacity. Rounding to two decimals
  // lets values such as 0.35 be compared exactly.
  std::vector<float> out;
  for (const Seen::Box& b : v.boxes)
    if (b.style)
      if (const auto* c = std::get_if<ui::Color>(&b.style->background); c && c->r == 0 && c->g == 0 && c->b == 0)
        out.push_back(std::round(c->a * 100) / 100);
  return out;
}

TEST(Showcase, EachStateShowsItsSectionsAndItsControlsSendTheirMessages) {
  const std::string watch = "https://www.youtube.com/watch?v=";
  struct Case {
    const char* what;
    std::function<void(Showcase&)> setup;
    bool wide;
    std::vector<std::string> shown, absent;
    Buttons buttons;
    // Compared as a complete list, so an additional picture button fails the case as well.
    std::vector<std::string> bare;  // the picture buttons, in order
    std::vector<float> shades;
    std::vector<std::size_t> feature_columns;
    std::map<std::string, std::size_t> row_cells;  // a video's row: its cells
    // The number is an index into the palette, which lets a case tell the selected tab (4) from an
    // unselected one (5).
    std::map<std::string, int> colours;            // a text: its palette colour
    std::size_t plays;                             // play badges (trailer card and video cards)
    // Only neighbouring pairs are compared, so a list of fewer than two texts checks nothing.
    std::vector<std::string> order;                // texts that come in this order
    bool row;                                      // the two columns side by side
  };
  const Case cases[] = {
      {"a strip of three pictures, wide",
       [](Showcase& c) { c.pictures(3); },
       true,
       {"GALLERY", "3", "DETAILS"},
       {"VIDEOS", "KEY FEATURES"},
       {{"1 VERSION \u2192", "OpenChangelog(vantor)"}},
       {"OpenViewer(vantor, 0)", "OpenViewer(vantor, 1)", "OpenViewer(vantor, 2)"},
       {},
       {},
       {},
       {},
       0,
       {"GALLERY", "DETAILS"},
       true},
      {"a mosaic with the trailer's picture, narrow",
       [&](Showcase& c) {
         // Eight pictures go into a mosaic with the trailer in second place, leaving pictures 0 to
         // 4 visible. The "8 photos" button therefore opens the viewer at 5, the first picture not
         // shown.
         c.pictures(8);
         c.p.videos = {video("Trailers", "t1")};
         // The preview is stored under the video's id. The same video then appears twice, in the
         // mosaic and as a card under VIDEOS, which is why the case expects two play badges.
         c.s.preview_pictures["t1"] = ui::ImageHandle::from_rgba(1, 1, {9, 9, 9, 255});
       },
       false,
       {"GALLERY", "8", "8 photos \u2192", "VIDEOS", "1"},
       {},
       {{"8 photos \u2192", "OpenViewer(vantor, 5)"}, {"Video t1", "OpenLink(" + watch + "t1)"}},
       {"OpenViewer(vantor, 0)", "OpenLink(" + watch + "t1)", "OpenViewer(vantor, 1)", "OpenViewer(vantor, 2)",
        "OpenViewer(vantor, 3)", "OpenViewer(vantor, 4)"},
       {0.35f, 0.55f},
       {},
       {{"Video t1", 3}},
       {},
       2,
       {"GALLERY", "VIDEOS", "DETAILS"},
       false},
      {"videos in two categories, a short last row",
       [](Showcase& c) {
         // No tab has been chosen, so the first category, Tours, is shown and "Video e" is not.
         // Its four videos fill one row of three and leave "Video d" alone in the next, which
         // still has three cells. Only the four visible cards carry a play badge.
         c.p.videos = {video("Tours", "a"), video("Tours", "b"), video("Tours", "c"), video("Tours", "d"),
                       video("Trailers", "e")};
       },
       true,
       {"VIDEOS", "5", "Tours", "4", "Trailers", "1", "Video d"},
       {"Video e"},
       {{"Tours4", "SelectShowcaseTab(Tours)"},
        {"Trailers1", "SelectShowcaseTab(Trailers)"},
        {"Video a", "OpenLink(" + watch + "a)"},
        {"Video d", "OpenLink(" + watch + "d)"}},
       {},
       {},
       {},
       {{"Video a", 3}, {"Video d", 3}},
       {{"Tours", 4}, {"Trailers", 5}},
       4,
       {"VIDEOS", "Tours", "Trailers", "Video a", "Video d"},
       true},
      {"eleven features, collapsed",
       [](Showcase& c) { c.features(11); },
       true,
       {"KEY FEATURES", "11", "Feature 9"},
       {"Feature 10"},
       {{"SHOW ALL 11", "ToggleFeatures"}},
       {},
       {},
       {5, 5},
       {},
       {},
       0,
       {"KEY FEATURES", "DETAILS"},
       true},
      {"eleven features, expanded",
       [](Showcase& c) {
         c.features(11);
         // The switch lives in the library state, not in the product. Collapsed, ten of the eleven
         // features show, 5 and 5; expanded, the odd one goes to the first column, 6 and 5.
         c.s.features_expanded = true;
       },
       true,
       {"Feature 10"},
       {"SHOW ALL 11"},
       {{"SHOW LESS", "ToggleFeatures"}},
       {},
       {},
       {6, 5},
       {},
       {},
       0,
       {},
       true},
      {"one feature: the second column empty",
       [](Showcase& c) { c.features(1); },
       true,
       {"KEY FEATURES", "Feature 0"},
       {"SHOW LESS"},
       {},
       {},
       {},
       {1, 0},
       {},
       {},
       0,
       {},
       true},
      {"three releases, and the free add-on's card on top",
       [](Showcase& c) {
         // These two join the release the fixture already has for the FS2024 build, giving "3
         // VERSIONS"; the first case, with one release, checks the singular form.
         for (const char* version : {"1.1.0", "1.0.0"})
           c.p.builds[1].changelog.push_back(catalog::Release{version, std::nullopt, {}});
         // Not owned, free of charge and yet installed: together these lead to the card about
         // linking the account, whose button claims the product instead of installing it.
         c.s.owned.clear();
         c.p.price_cents = 0;
         c.p.buy_url = "https://shop.example/vantor";
         c.s.installed_map[{Simulator::fs2024, "vantor"}] = {
             "fs2024", std::nullopt, {}, catalog::Version::parse("1.2.0")};
         c.p.description.blocks = {rich::Paragraph{spans("About it")}};
         c.p.description.fold = 1;
       },
       true,
       {"ABOUT", "About it", "Installed, but not linked to your account yet."},
       {},
       {{"3 VERSIONS \u2192", "OpenChangelog(vantor)"}, {"GET IT FREE", "ClaimFree(vantor)"}},
       {},
       {},
       {},
       {},
       {},
       0,
       {"Installed, but not linked to your account yet.", "ABOUT", "DETAILS"},
       true},
  };
  for (const Case& c : cases) {
    // A new fixture for each case, so that no setup can carry over into the next.
    Showcase f;
    c.setup(f);
    const library::Element e = showcase::view(f.s, f.p, Simulator::fs2024, palette(), c.wide);
    const Seen v = seen(e);
    const std::vector<std::string> icons = icon_names(v);
    expect_texts(v, c.shown, c.absent, c.what);
    expect_buttons(v, c.buttons, c.what);
    EXPECT_EQ(bare_buttons(v), c.bare) << c.what;
    EXPECT_EQ(shades(v), c.shades) << c.what;
    EXPECT_EQ(feature_columns(v), c.feature_columns) << c.what;
    // The expected number is compared with an optional, so a row that was not found is reported
    // like a wrong count.
    for (const auto& [title, cells] : c.row_cells) EXPECT_EQ(cells_of_row_with(v, title), cells) << c.what << title;
    EXPECT_EQ(std::count(icons.begin(), icons.end(), "play"), static_cast<std::ptrdiff_t>(c.plays)) << c.what;
    for (const auto& [text, colour] : c.colours) {
      const Seen::Look* look = v.look(text);
      // Ends the test if the text is not in the view, because the next line follows the pointer.
      ASSERT_NE(look, nullptr) << c.what << text;
      EXPECT_EQ(look->colour, palette()[static_cast<std::size_t>(colour)]) << c.what << ": " << text;
    }
    for (std::size_t i = 1; i < c.order.size(); ++i)
      EXPECT_LT(v.position(c.order[i - 1]), v.position(c.order[i])) << c.what << ": " << c.order[i];
    // The root: the main column beside a 300-wide side column, or above it.
    ASSERT_FALSE(v.lines.empty());
    // The first line is the outermost one: a row when wide, a column when narrow, and in both
    // layouts exactly two children.
    EXPECT_EQ(v.lines[0].row, c.row) << c.what;
    EXPECT_EQ(v.lines[0].items, 2u) << c.what;
    // The fixed width of 300 belongs to the wide layout alone; a narrow page that still held such
    // a column would fail here.
    const bool side_300 = std::any_of(v.lines.begin(), v.lines.end(), [](const Seen::Line& l) {
      return !l.row && l.width.is_fixed() && l.width.value == 300;
    });
    EXPECT_EQ(side_300, c.row) << c.what;
  }
}

}  // namespace
