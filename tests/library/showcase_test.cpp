// The product page's bodies: their pieces' choices, and both bodies laid out
// and drawn for every product of the demo catalog, owned and not.
#include "library/showcase/showcase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QGuiApplication>

#include "api/base.h"
#include "library/product_page/headers.h"
#include "library_fixtures.h"
#include "library_reading.h"
#include "transfer/sims.h"
#include "ui/render/fonts.h"
#include "ui/runtime/headless.h"
#include "ui/widget/button.h"
#include "ui/widget/container.h"
#include "ui/widget/image.h"
#include "ui/widget/text.h"
#include "widgets/text.h"

namespace {

// The title is copied from the type, so a test can look for a resource in a drawn card by its
// type. The copy has to come after the type is moved in, and it reads the member because the
// parameter is empty by then.
catalog::Resource resource(std::string family, std::string type, std::string url = "https://example.com/x") {
  catalog::Resource r;
  r.family = std::move(family);
  r.type = std::move(type);
  r.title = r.type;
  r.url = std::move(url);
  return r;
}

// Six resources cover every split. "Documentation" and "Quick Tips" of the family "resource" are
// the guides and stay out of the plain list, which leaves the paint kit alone. The same type under
// "related" is kept, because the family is part of the rule, and the dependency lands in neither
// list.
TEST(ShowcasePieces, ResourceGroupsLeaveGuidesToTheDashboard) {
  const std::vector<catalog::Resource> list = {
      resource("resource", "Documentation"), resource("resource", "Quick Tips"),   resource("resource", "Paint kit"),
      resource("related", "Documentation"),  resource("dependency", "dependency"), resource("related", "Liveries")};
  const auto plain = product::plain_resources(list);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0]->type, "Paint kit");
  const auto related = product::related_resources(list);
  ASSERT_EQ(related.size(), 2u);
  EXPECT_EQ(related[0]->type, "Documentation");  // a related manual stays with the community

  // With both guides filtered out nothing is left to list, so there is no card at all rather than
  // an empty one.
  product::Product guides_only;
  guides_only.resources = {list[0], list[1]};
  EXPECT_FALSE(product::resources_card(guides_only, Palette::dark_table()));
}

// The day and a time of day are dropped: "2026-12-31T10:00:00Z" reads "Dec 2026". A missing date
// gives an empty text, not a placeholder.
TEST(ShowcasePieces, MonthAndYearOfADate) {
  EXPECT_EQ(product::date_text(std::string("2025-03-05")), "Mar 2025");
  EXPECT_EQ(product::date_text(std::string("2026-12-31T10:00:00Z")), "Dec 2026");
  EXPECT_EQ(product::date_text(std::nullopt), "");
}

// Tests that lay out or draw call this first. The first call creates the application and registers
// the fonts; later calls return the same object, since a process can hold only one. The argument
// count and array are static because Qt keeps referring to them for as long as the application
// lives. The application is left alive until the process ends.
QGuiApplication& qt() {
  static int argc = 1;
  static char name[] = "showcase_test";
  static char* argv[] = {name, nullptr};
  static auto* app = [] {
    auto* a = new QGuiApplication(argc, argv);
    ui::register_embedded_fonts();
    return a;
  }();
  return *app;
}

// What the harness holds as its state for one product body. The product is named by slug and
// looked up again for each view, so no pointer into the library's product list has to survive a
// copy or an update.
struct Body {
  library::LibraryState library;
  std::string slug;
  Simulator sim = Simulator::fs2024;
  bool showcase = false;
  Palette palette = Palette::dark_table();
};

// Wraps a body as an application the headless harness can run. Messages go to the library with the
// body's simulator, and whatever the library returns for the App to do is dropped, so nothing
// outside the state is touched.
ui::runtime::Application<Body, library::Message> body_app(std::shared_ptr<Body> body) {
  ui::runtime::Application<Body, library::Message> a;
  a.state = std::move(body);
  a.update = [](Body& b, library::Message m) {
    b.library.update(m, b.sim);
    return ui::Task<library::Message>::none();
  };
  a.view = [](const Body& b) {
    // The lookup is dereferenced at once, so the slug must name a product of this library.
    const product::Product& p = *b.library.product(b.slug);
    auto content = b.showcase ? showcase::view(b.library, p, b.sim, b.palette, true)
                              : showcase::dashboard_column(b.library, p, b.sim, b.palette, true);
    // The scrollable lets a body be taller than the window while it still takes the window's full
    // width.
    return ui::Element<library::Message>(ui::scrollable(content.any()).width(ui::Length::fill()));
  };
  return a;
}

// Runs each product through both bodies, with and without ownership, in both simulators: eight
// harnesses per product. Most of the value is in getting through layout and drawing for every
// combination; the height check only adds that something was laid out where content is certain.
TEST(ShowcaseBodies, EveryDemoProductLaysOutAndDrawsInBothModes) {
  qt();
  const library::LibraryState demo = library::demo_installed(false);
  ASSERT_FALSE(demo.products.empty());
  for (const product::Product& p : demo.products)
    for (bool showcase : {false, true})
      for (bool owned : {false, true})
        for (Simulator sim : {Simulator::fs2020, Simulator::fs2024}) {
          auto body = std::make_shared<Body>();
          // Each combination starts from a fresh copy of the demo, so erasing the ownership for
          // one run doesn't reach the next.
          body->library = demo;
          // The owned runs keep the demo's own list as it is; only the other runs change it, by
          // taking the slug out.
          if (!owned) body->library.owned.erase(p.slug);
          body->slug = p.slug;
          body->sim = sim;
          body->showcase = showcase;
          ui::runtime::Harness<Body, library::Message> h(body_app(body), {1200, 900});
          // The showcase always has its DETAILS card; a dashboard may be empty
          // (an unreleased product that nobody has installed), but never
          // when its build has a version history to show.
          const catalog::Build* b = p.build_for(sim);
          // The pointer is tested first because a product may have no build for the simulator, and
          // then it has no changelog to ask about.
          if (showcase || (b && !b->changelog.empty())) {
            EXPECT_GT(h.bounds_of({}).height, 0) << p.slug;
          }
          (void)h.render();
        }
}

// The card's presence must match the condition exactly in both directions: no build for FS2024 or
// an empty changelog gives no card, and one release is enough for a card. Asking each demo product
// covers both sides without naming any.
TEST(ShowcaseBodies, VersionHistoryOnlyForAServingBuildWithAChangelog) {
  library::LibraryState s = library::demo_installed(false);
  const Palette palette = Palette::light();
  for (const product::Product& p : s.products) {
    const catalog::Build* b = p.build_for(Simulator::fs2024);
    EXPECT_EQ(showcase::version_history(s, p, Simulator::fs2024, palette).has_value(), b && !b->changelog.empty())
        << p.slug;
  }
}

// What a built element says and what its buttons send, in drawing order.
using Seen = libread::Seen<library::Message>;
Seen seen(const library::Element& e) { return libread::seen(e); }

// Whether `m` is `Inner` wrapped for `sim` (or unwrapped when `sim` is none).
template <class Inner>
bool sends(const std::optional<library::Message>* m, std::optional<Simulator> sim) {
  // Two different misses end here: a null pointer means no button has the label, and an empty
  // optional means the button is there but sends nothing.
  if (!m || !*m) return false;
  const auto* f = std::get_if<library::msg::ForSim>(&**m);
  // The wrapping itself is checked, not just the simulator inside it. A bare message fails when a
  // simulator is expected, and a wrapped one fails when none is, even if the inner message is
  // right.
  if (sim.has_value() != (f != nullptr)) return false;
  if (f && f->sim != *sim) return false;
  // The type is compared after the wrapping is taken off, so the same call works for bare and
  // wrapped messages.
  return std::holds_alternative<Inner>(library::innermost(**m));
}

// One product at 1.2.0 with a build for each simulator, and a state built anew for every test. The
// panel is about one simulator while the page may show the other; that difference decides whether
// its buttons send bare messages or messages wrapped for the panel's simulator.
class UpdatePanel : public ::testing::Test {
 protected:
  library::LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0", {"fs2020", "fs2024"})});
  const Palette palette = Palette::dark_table();
  // Writes the installation straight into the state's map, so no folder is needed on disk. A
  // second call for the same simulator replaces the first. The build is given apart from the
  // simulator, because a simulator can hold the other one's build.
  void install(Simulator sim, const char* build, const char* version) {
    s.installed_map[{sim, "vantor"}] = {build, std::nullopt, {}, catalog::Version::parse(version)};
  }
  Seen panel(Simulator sim, Simulator page) {
    return seen(library::update_panel(s, s.products[0], sim, page, palette));
  }
};

// FS2020 has 1.0.0 and 1.2.0 is offered. Seen from the FS2024 page, the update and the changelog
// must be wrapped for FS2020, or they would act on the page's simulator. Seen from the FS2020
// page, the same button sends the bare message.
TEST_F(UpdatePanel, ThePanelOfTheOtherSimulatorActsOnItExceptForSigningIn) {
  install(Simulator::fs2020, "fs2020", "1.0.0");
  s.owned = {"vantor"};
  Seen other = panel(Simulator::fs2020, Simulator::fs2024);
  EXPECT_TRUE(other.has("Update available"));
  EXPECT_TRUE(sends<library::msg::Update>(other.button("UPDATE ON FS2020"), Simulator::fs2020));
  EXPECT_TRUE(sends<library::msg::OpenChangelog>(other.button("FULL CHANGELOG  \u2192"), Simulator::fs2020));
  Seen own = panel(Simulator::fs2020, Simulator::fs2020);
  EXPECT_TRUE(sends<library::msg::Update>(own.button("UPDATE ON FS2020"), std::nullopt));

  // Only the flag changes and the slug stays in the owned set, so this shows that a set not yet
  // known doesn't count as ownership. Signing in isn't tied to a simulator, so its message is bare
  // even on the other simulator's page.
  s.owned_known = false;
  Seen signed_out = panel(Simulator::fs2020, Simulator::fs2024);
  EXPECT_TRUE(signed_out.has("Sign in to update it from here."));
  EXPECT_TRUE(sends<library::msg::App>(signed_out.button("SIGN IN"), std::nullopt));
  EXPECT_EQ(signed_out.button("UPDATE ON FS2020"), nullptr);
}

// FS2024 holds the fs2020 build. The installed version is older as well, yet the offer is worded
// as a replacement, because the build differs. The build is named by its stored lower-case key and
// the simulator by its display name, which is why the sentence mixes "fs2020" and "FS2024".
TEST_F(UpdatePanel, AnotherBuildIsOfferedAsAReplacementNamedAsStored) {
  install(Simulator::fs2024, "fs2020", "1.1.0");
  s.owned = {"vantor"};
  Seen p = panel(Simulator::fs2024, Simulator::fs2024);
  EXPECT_TRUE(p.has("New build for FS2024"));
  EXPECT_TRUE(p.has("You have the fs2020 build in FS2024. Replace it with the new FS2024 build?"));
  EXPECT_TRUE(sends<library::msg::Update>(p.button("REPLACE ON FS2024"), std::nullopt));
}

TEST_F(UpdatePanel, QueueButtonsRestWhileTheJobChecksOrInstalls) {
  s.owned = {"vantor"};
  library::QueueEntry head;
  head.slug = "vantor";
  head.sim = Simulator::fs2020;
  head.job = std::make_shared<transfer::Job>();
  head.state = 0;
  head.job->set_phase(transfer::Phase::Installing);
  // The copy shares the head's job pointer until it is reset. Left in place, the waiting entry
  // would report the phase of the installing one.
  library::QueueEntry queued = head;
  queued.sim = Simulator::fs2024;
  queued.job.reset();
  queued.state = 2;
  s.downloads = {head, queued};

  Seen installing = panel(Simulator::fs2020, Simulator::fs2020);
  EXPECT_TRUE(installing.has("Installing on FS2020"));
  // The button has to exist before it is dereferenced. The two checks after it read the optional
  // message: the buttons are still drawn during the install but send nothing.
  ASSERT_NE(installing.button("PAUSE"), nullptr);
  EXPECT_FALSE(*installing.button("PAUSE"));
  EXPECT_FALSE(*installing.button("CANCEL"));

  // Second in the queue, behind the other simulator's download: still
  // controllable, for its own simulator, and shown as waiting.
  Seen waiting = panel(Simulator::fs2024, Simulator::fs2020);
  // The panel is about FS2024 while the page shows FS2020, so both messages must carry FS2024.
  // Sent bare, they would reach the head of the queue, which is the same product for FS2020.
  EXPECT_TRUE(sends<library::msg::TogglePause>(waiting.button("PAUSE"), Simulator::fs2024));
  EXPECT_TRUE(sends<library::msg::Cancel>(waiting.button("CANCEL"), Simulator::fs2024));
  EXPECT_TRUE(waiting.has("Queued \u2014 starts when the current download ends"));
}

// The flag marks a sub-line. Of the six lines two are sub-lines, one of them ahead of any main
// line; the remaining four are cut after "three". The sub-lines are skipped and don't use up any
// of the three places.
TEST_F(UpdatePanel, ReleaseNotesSkipSubLinesAndStopAtThree) {
  s.products[0].builds[0].changelog.front().lines = {{"lead-in detail", true}, {"one", false},   {"detail", true},
                                                     {"two", false},           {"three", false}, {"four", false}};
  install(Simulator::fs2020, "fs2020", "1.0.0");
  Seen p = panel(Simulator::fs2020, Simulator::fs2020);
  EXPECT_TRUE(p.has("one") && p.has("two") && p.has("three"));
  EXPECT_FALSE(p.has("four") || p.has("detail") || p.has("lead-in detail"));
  // With no notes left the button to the full changelog must still be there.
  s.products[0].builds[0].changelog.front().lines.clear();
  EXPECT_NE(panel(Simulator::fs2020, Simulator::fs2020).button("FULL CHANGELOG  \u2192"), nullptr);
}

// Starts from the one setup in which the note shows, with both simulators on 1.0.0 of the fs2020
// build, then changes one condition at a time. Each change is undone before the next, so every
// missing note has a single cause.
TEST_F(UpdatePanel, TheOtherSimulatorIsMentionedOnlyOnTheSameVersionOfTheSameBuild) {
  s.owned = {"vantor"};
  s.products[0].sims["fs2024"] = catalog::SimEntry{"fs2020", "full"};  // one build serves both
  const std::string note = "FS2024 is on 1.0.0 too. It's offered right after, from the same download.";
  install(Simulator::fs2020, "fs2020", "1.0.0");
  install(Simulator::fs2024, "fs2020", "1.0.0");
  EXPECT_TRUE(panel(Simulator::fs2020, Simulator::fs2020).has(note));
  // Index 0 is FS2020 and index 1 is FS2024, here as in the list of folders.
  s.hidden[1] = true;
  EXPECT_FALSE(panel(Simulator::fs2020, Simulator::fs2020).has(note));
  s.hidden[1] = false;
  install(Simulator::fs2024, "fs2020", "1.1.0");
  EXPECT_FALSE(panel(Simulator::fs2020, Simulator::fs2020).has(note));
  // Back on the same version, so that the build mapping in the next statement is the only
  // difference left.
  install(Simulator::fs2024, "fs2020", "1.0.0");
  s.products[0].sims["fs2024"] = catalog::SimEntry{"fs2024", "native"};  // each simulator its own build
  EXPECT_FALSE(panel(Simulator::fs2020, Simulator::fs2020).has(note));
}

// Makes 1 by 1 pictures, each with its own number as its grey value, so they differ from one
// another up to 256 pictures. No files are read.
product::Product with_media(std::size_t pictures, std::vector<catalog::Video> videos) {
  product::Product p = libfix::product("vantor", "1.0.0");
  for (std::size_t i = 0; i < pictures; ++i) {
    const auto px = static_cast<std::uint8_t>(i);
    p.gallery.push_back({ui::ImageHandle::from_rgba(1, 1, {px, px, px, 255}), {}});
  }
  p.videos = std::move(videos);
  return p;
}

catalog::Video video(std::string type, std::string id, bool featured = false) {
  // Braces evaluate their members from left to right, so the title is built from the id before the
  // id is moved into the last but one field. Swapping the two would give a title without its id.
  return catalog::Video{std::move(type), "Video " + id, std::move(id), featured};
}

// Tells a picture's button from the others: a button that sends nothing, or sends another message,
// gives no index, so comparing with a number fails instead of reading the wrong alternative.
std::optional<std::uint64_t> viewer_index(const std::optional<library::Message>& m) {
  if (!m) return std::nullopt;
  if (const auto* v = std::get_if<library::msg::OpenViewer>(&*m)) return v->index;
  return std::nullopt;
}

// The mosaic has seven tiles: a large picture, five smaller ones and "more". Pictures count
// towards them, and a trailer counts only when its own thumbnail is loaded. So 6 pictures and a
// trailer with a thumbnail make a mosaic, and 6 with a trailer that has none stay a strip. In a
// mosaic without that thumbnail the grid begins at picture 2 instead of 1.
TEST(ShowcaseGallery, StripOrMosaicByPictureCountAndTrailer) {
  struct Case {
    std::size_t pictures;
    bool trailer, thumb;
    bool mosaic;
    std::vector<std::size_t> grid;
    std::size_t more;
  };
  const Case cases[] = {
      {1, false, false, false, {}, 0},
      {6, false, false, false, {}, 0},
      {7, false, false, true, {1, 2, 3, 4, 5}, 6},
      {6, true, true, true, {1, 2, 3, 4}, 5},
      {6, true, false, false, {}, 0},
      {7, true, false, true, {2, 3, 4, 5}, 6},
  };
  for (const Case& c : cases) {
    library::LibraryState s;
    const product::Product p =
        with_media(c.pictures, c.trailer ? std::vector{video("Trailers", "t1")} : std::vector<catalog::Video>{});
    // Preview pictures are stored by the video's id, so this key must match the id given to the
    // trailer above.
    if (c.thumb) s.preview_pictures["t1"] = ui::ImageHandle::from_rgba(1, 1, {9, 9, 9, 255});
    const showcase::GalleryPlan plan = showcase::gallery_plan(s, p);
    SCOPED_TRACE(::testing::Message() << c.pictures << " pictures, trailer " << c.trailer << ", thumb " << c.thumb);
    EXPECT_EQ(plan.mosaic, c.mosaic);
    // A strip has no grid, trailer tile or poster to compare, so the remaining checks are for
    // mosaics only.
    if (!c.mosaic) continue;
    EXPECT_EQ(plan.grid, c.grid);
    EXPECT_EQ(plan.more, c.more);
    EXPECT_EQ(plan.trailer != nullptr, c.trailer);
    EXPECT_EQ(plan.poster.has_value(), c.thumb);
  }
}

// Checks the drawn mosaic against its messages: each tile must open the picture it stands for.
// Neither trailer has a thumbnail, so the grid holds pictures 2 to 5. With the large picture and
// the trailer ahead of them, tile number and picture number happen to agree in the loop.
TEST(ShowcaseGallery, MosaicCardsOpenTheirPicturesAndTheTrailer) {
  library::LibraryState s;
  const product::Product p = with_media(8, {video("Trailers", "early"), video("Trailers", "best", true)});
  const Seen g = seen(*showcase::gallery_section(s, p, Palette::dark_table()));
  ASSERT_EQ(g.buttons.size(), 7u);  // the large picture, the trailer, four pictures, "more"
  EXPECT_EQ(viewer_index(g.buttons[0].press), 0u);
  const auto* link = std::get_if<library::msg::OpenLink>(&*g.buttons[1].press);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->address, "https://www.youtube.com/watch?v=best");  // the featured trailer wins
  for (std::size_t i = 2; i < 6; ++i) EXPECT_EQ(viewer_index(g.buttons[i].press), i);
  // The last tile opens the first picture that has no tile of its own, number 6, while its label
  // counts the whole gallery of 8.
  EXPECT_EQ(viewer_index(g.buttons[6].press), 6u);
  EXPECT_EQ(g.buttons[6].label, "8 photos \u2192");
}

// Four videos in three categories. The tabs follow the order in which a category first turns up,
// not the alphabet, and the second tutorial adds to the count of its tab instead of making another
// one.
TEST(ShowcaseVideos, TabsInFirstAppearanceOrderAndOnlyTheChosenCategory) {
  library::LibraryState s;
  const product::Product p =
      with_media(0, {video("Tutorials", "a"), video("Trailers", "b"), video("Tutorials", "c"), video("Reviews", "d")});
  EXPECT_EQ(showcase::video_categories(p), (std::vector<std::string>{"Tutorials", "Trailers", "Reviews"}));
  s.showcase_tab = "Gone";  // a category this product lacks: the first tab
  const auto now = library::Clock::now();
  Seen v = seen(*showcase::videos_section(s, p, Palette::dark_table(), now));
  ASSERT_EQ(v.buttons.size(), 5u);  // three tabs, then the two tutorials
  // The label is the name and the count run together, because a button's texts are joined without
  // a space.
  EXPECT_EQ(v.buttons[0].label, "Tutorials2");
  const auto* tab = std::get_if<library::msg::SelectShowcaseTab>(&*v.buttons[2].press);
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->tab, "Reviews");
  // The message carries where the indicator starts and where it goes, as tab positions: from the
  // first tab, which is shown because "Gone" matches none, to the third.
  EXPECT_EQ(tab->from, 0.0f);
  EXPECT_EQ(tab->to, 2.0f);
  EXPECT_EQ(std::get<library::msg::OpenLink>(*v.buttons[4].press).address, "https://www.youtube.com/watch?v=c");

  // Sends the tab's own message back into the state, so this covers the whole round from press to
  // redraw. Three tabs and the single review make four buttons.
  s.update(*v.buttons[2].press, Simulator::fs2020);
  v = seen(*showcase::videos_section(s, p, Palette::dark_table(), library::Clock::now()));
  ASSERT_EQ(v.buttons.size(), 4u);
  EXPECT_EQ(std::get<library::msg::OpenLink>(*v.buttons[3].press).address, "https://www.youtube.com/watch?v=d");
}

// Tabs are 126 apart and the bar is 124 wide, so the third tab rests at 252. Halfway through the
// 300 ms the bar has covered 126 and is half as wide, 62; keeping it centred adds (124 - 62) / 2 =
// 31 to its left edge, which gives 157.
TEST(ShowcaseVideos, IndicatorSlidesAndNarrowsHalfway) {
  library::LibraryState s;
  EXPECT_EQ(showcase::tab_indicator(s, 2, library::Clock::now()).x, 252.0f);  // at rest on the third tab
  const auto t0 = library::Clock::now();
  s.update(library::msg::SelectShowcaseTab{"Reviews", 0, 2}, Simulator::fs2020);
  // The start is set by hand after the update, so that the sampled times are exact distances from
  // it and the test doesn't depend on how fast it runs.
  s.tab_changed_at = t0;
  const struct {
    int ms;
    float x, width;
  } cases[] = {{0, 0, 124}, {150, 126 + 31, 62}, {300, 252, 124}, {900, 252, 124}};
  for (const auto& c : cases) {
    const showcase::TabIndicator bar = showcase::tab_indicator(s, 2, t0 + std::chrono::milliseconds(c.ms));
    EXPECT_NEAR(bar.x, c.x, 0.01) << c.ms << " ms";
    EXPECT_NEAR(bar.width, c.width, 0.01) << c.ms << " ms";
  }
}

// Looks at the text widget itself, since the link's message comes from a callback that takes the
// address. The second span is the one with a link and must come out underlined.
TEST(ShowcaseDescription, LinksSendOpenLinkAndFiguresDrawNothing) {
  const rich::Spans spans = {rich::Text{"see ", std::nullopt, false, false},
                             rich::Text{"the manual", std::string("https://example.com/m"), true, false}};
  const library::Element e =
      product::description_paragraph(spans, 13.5f, ui::Color::white(), ui::Font{}, Palette::dark_table());
  // Keeps the widget tree alive: the text pointer taken from it below doesn't own anything.
  const ui::AnyElement any = e.any();
  const auto* text = dynamic_cast<const ui::TextWidget*>(any.widget().get());
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(text->on_link);
  // The callback returns an untyped value, and this cast throws if it holds anything but a library
  // message, which fails the test too.
  const auto m = std::any_cast<library::Message>(text->on_link("https://example.com/m"));
  EXPECT_EQ(std::get<library::msg::OpenLink>(m).address, "https://example.com/m");
  EXPECT_TRUE(text->paragraph_text.spans[1].underline);

  // A figure with nothing in it must leave no caption or stray text behind.
  const Seen figure = seen(product::description_block(rich::Figure{}, Palette::dark_table()));
  EXPECT_TRUE(figure.texts.empty());
}

// Ends each text with a line break, so that a sentence searched for in the result can't be matched
// across two neighbouring texts.
std::string joined(const Seen& seen) {
  std::string all;
  for (const std::string& t : seen.texts) all += t + "\n";
  return all;
}

// Works on real folders, because the warnings depend on where the add-on was found. First both
// simulators read the same add-ons folder outside Community, which must bring both warnings. Then
// the add-on sits in FS2024's Community folder only, and the plain sentence must stand without the
// warning about the outside folder.
TEST(UninstallConfirmation, WarnsOfAFolderBothSimulatorsUseAndOfOneOutsideCommunity) {
  namespace fs = std::filesystem;
  // The process id keeps two runs at the same time out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("tarnwick-uninstall-" + std::to_string(::getpid()));
  const fs::path addons = root / "addons", community = root / "Community";
  libfix::addon(addons / "quillmoor-aircraft-vantor", "1.0.0");
  fs::create_directories(community);
  library::LibraryState s = libfix::empty_state({libfix::product("vantor", "1.0.0")});
  // Setting the folders is also what makes the state find the installation on disk, as the next
  // check relies on.
  s.set_folders({library::SimFolders{addons, community}, library::SimFolders{addons, community}});
  ASSERT_NE(s.installed(Simulator::fs2024, "vantor"), nullptr);  // one folder serves both
  const std::string shared =
      "This folder is also the one FS2024 uses: the add-on will be gone from both simulators. You can reinstall it at "
      "any time from your library.";
  const std::string outside =
      "This folder isn't your Community folder: remember to remove it from your add-on manager.";

  s.update(library::msg::AskUninstall{"vantor"}, Simulator::fs2020);
  std::string drawn =
      joined(seen(*library::overlays_view(s, Palette::dark_table(), Simulator::fs2020, 1200, 800, nullptr, 1)));
  EXPECT_NE(drawn.find(shared), std::string::npos) << drawn;
  EXPECT_NE(drawn.find(outside), std::string::npos) << drawn;

  // Moved into Community for FS2024 alone: a plain body and no warning there.
  fs::rename(addons / "quillmoor-aircraft-vantor", community / "quillmoor-aircraft-vantor");
  // Comes after the rename, so that the state sees the new place. FS2020 gets a Community folder
  // that doesn't exist and an add-ons folder that is now empty, so only FS2024 still has the
  // add-on.
  s.set_folders({library::SimFolders{addons, root / "elsewhere"}, library::SimFolders{addons, community}});
  // Leaves the confirmation for FS2020 before the one for FS2024 is asked for.
  s.update(library::msg::Back{}, Simulator::fs2024);
  s.update(library::msg::AskUninstall{"vantor"}, Simulator::fs2024);
  drawn = joined(seen(*library::overlays_view(s, Palette::dark_table(), Simulator::fs2024, 1200, 800, nullptr, 1)));
  EXPECT_NE(drawn.find("The add-on folder will be deleted."), std::string::npos) << drawn;
  EXPECT_EQ(drawn.find(outside), std::string::npos) << drawn;
  fs::remove_all(root);
}

// The steps build on one another in one state. A simulator is listed when the product is made for
// it or it already holds an installation; having no add-ons folder while the other simulator has
// one, or being hidden, takes it out again.
TEST(ManagePanel, ListsTheSimulatorsTheAddonCanLiveInSelectedFirst) {
  library::LibraryState s = libfix::empty_state({libfix::product("vantor", "1.0.0", {"fs2024"})});
  product::Product& p = s.products[0];
  p.sims.erase("fs2020");  // made for FS2024 only
  using V = std::vector<Simulator>;
  EXPECT_EQ(library::listed_sims(s, p, Simulator::fs2020), V{Simulator::fs2024});
  // FS2020 holds the fs2024 build, so there is something to manage although the product isn't made
  // for it. Being the selected simulator, it comes first.
  s.installed_map[{Simulator::fs2020, "vantor"}] = {"fs2024", std::nullopt, {}, catalog::Version::parse("1.0.0")};
  EXPECT_EQ(library::listed_sims(s, p, Simulator::fs2020), (V{Simulator::fs2020, Simulator::fs2024}));
  s.folders[1].addons = std::filesystem::path("/addons/2024");  // only FS2024 has a folder
  EXPECT_EQ(library::listed_sims(s, p, Simulator::fs2020), V{Simulator::fs2024});
  // Undoes the folder condition first; the installation in FS2020 remains, so hiding it is the
  // only reason for its absence in the last check.
  s.folders[1].addons.reset();
  s.hidden[0] = true;
  EXPECT_EQ(library::listed_sims(s, p, Simulator::fs2020), V{Simulator::fs2024});
}

// Unlike the update panel, this one wraps its messages even for the simulator the page shows,
// since it can hold a card for each. That is why every expected message names FS2024 although
// FS2024 is selected.
TEST(ManagePanel, ActionsFollowOwnershipTheBuildAndRunningJobs) {
  library::LibraryState s = library::demo_installed(false);
  const product::Product& p = *s.product("corvane");
  // Captures the state by reference and builds the panel again at every call, so each step below
  // sees the change made just before it.
  const auto panel = [&] {
    return seen(library::manage_panel(s, p, Simulator::fs2024, Palette::dark_table(), 1, nullptr));
  };
  Seen owned = panel();
  EXPECT_TRUE(owned.has("FS2020 build"));  // the demo's fs2020 build in FS2024
  EXPECT_TRUE(owned.has("You have the FS2020 build in FS2024. Replace it with the new FS2024 build?"));
  EXPECT_TRUE(sends<library::msg::Update>(owned.button("REPLACE"), Simulator::fs2024));
  EXPECT_TRUE(sends<library::msg::ChooseMoveTarget>(owned.button("MOVE\u2026"), Simulator::fs2024));

  s.owned.erase("corvane");  // known not owned: no build talk and no install or update, folders still work
  Seen not_owned = panel();
  EXPECT_FALSE(not_owned.has("FS2020 build"));
  EXPECT_EQ(not_owned.button("REPLACE"), nullptr);
  EXPECT_TRUE(sends<library::msg::AskUninstall>(not_owned.button("UNINSTALL"), Simulator::fs2024));
  // Ownership is put back so the next step differs from the first panel only by the running move.
  s.owned.insert("corvane");

  s.moving = library::MoveJob{"corvane", {Simulator::fs2020}, "E:\\Elsewhere"};  // a move in the other simulator
  Seen moving = panel();
  ASSERT_NE(moving.button("MOVE\u2026"), nullptr);
  // There may be one move button per card and a lookup by label gives just one button, so the loop
  // visits them all.
  for (const auto& b : moving.buttons)
    if (b.label == "MOVE\u2026") {
      EXPECT_FALSE(b.press) << "every card's move waits for the running one";
    }
  s.moving.reset();

  library::QueueEntry e;
  e.slug = "corvane";
  e.sim = Simulator::fs2024;
  s.downloads = {e};
  Seen downloading = panel();
  // A queued download takes the place of the offer: its controls appear and the replace button
  // goes, so the same build can't be queued from here a second time.
  EXPECT_TRUE(sends<library::msg::TogglePause>(downloading.button("PAUSE"), Simulator::fs2024));
  EXPECT_EQ(downloading.button("REPLACE"), nullptr);
}

}  // namespace

namespace {

// The window is nine wide and its end is exclusive. It begins four before the shown picture: 10 of
// 20 gives 6 to 15. Near an end it is pushed back inside, so 19 of 20 gives 11 to 20 rather than
// 15 to 24. A gallery shorter than nine is shown whole, and an empty one gives 0 to 0.
TEST(PictureViewer, NineThumbnailsKeepTheShownPictureInTheMiddle) {
  struct Case {
    std::size_t count, shown, first, end;
  };
  const Case cases[] = {{20, 0, 0, 9}, {20, 10, 6, 15}, {20, 19, 11, 20}, {7, 6, 0, 7}, {1, 0, 0, 1}, {0, 0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(library::viewer_thumb_window(c.count, c.shown), std::pair(c.first, c.end)) << c.count << "/" << c.shown;
}

// Draws the viewer overlay for a gallery of any length and sorts its buttons by what they send:
// thumbnails open a picture by index, arrows step. Telling them apart by message keeps the tests
// independent of labels, which pictures and arrows may not have.
class LibraryViewer : public ::testing::Test {
 protected:
  library::LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0")});
  Seen open(std::size_t pictures, std::size_t index) {
    // The gallery is replaced by blank shots, so only their number matters and one test can open
    // several galleries in turn.
    s.products[0].gallery.assign(pictures, product::GalleryShot{});
    s.viewer = "vantor";
    s.viewer_index = index;
    auto view = library::overlays_view(s, Palette::dark_table(), Simulator::fs2020, 1280, 720, {}, 1);
    EXPECT_TRUE(view);
    // A failed expectation doesn't stop the function, so a missing overlay gives an empty reading
    // instead of being dereferenced.
    return view ? seen(*view) : Seen{};
  }
  static std::vector<std::uint64_t> thumbs(const Seen& v) {
    std::vector<std::uint64_t> out;
    for (const auto& b : v.buttons)
      if (b.press)
        if (const auto* o = std::get_if<library::msg::OpenViewer>(&*b.press)) out.push_back(o->index);
    return out;
  }
  static std::size_t arrows(const Seen& v) {
    std::size_t n = 0;
    // The message is tested before it is looked into, because inert buttons have none; the outcome
    // counts as 0 or 1.
    for (const auto& b : v.buttons) n += b.press && std::holds_alternative<library::msg::ViewerStep>(*b.press);
    return n;
  }
};

// Index 12 in a gallery of 7 must fall back to the last picture, which the counter shows as "7 /
// 7". Arrows need at least two pictures. With 20 pictures and number 10 shown the strip holds nine
// thumbnails, 6 to 14.
TEST_F(LibraryViewer, HeaderCounterArrowsAndStripFollowTheGallery) {
  Seen v = open(7, 12);  // the gallery shrank under the index
  EXPECT_TRUE(v.has(widgets::upper(s.products[0].name) + " \u00B7 GALLERY"));
  EXPECT_TRUE(v.has("7 / 7"));
  EXPECT_EQ(arrows(v), 2u);
  EXPECT_EQ(thumbs(v), (std::vector<std::uint64_t>{0, 1, 2, 3, 4, 5, 6}));

  Seen one = open(1, 0);
  EXPECT_TRUE(one.has("1 / 1"));
  EXPECT_EQ(arrows(one), 0u);
  EXPECT_EQ(thumbs(one).size(), 1u);

  Seen none = open(0, 0);
  EXPECT_TRUE(none.has("1 / 0"));
  EXPECT_EQ(arrows(none), 0u);
  EXPECT_TRUE(thumbs(none).empty());

  EXPECT_EQ(thumbs(open(20, 10)), (std::vector<std::uint64_t>{6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

}  // namespace

namespace {

// Reads the colour each drawn icon would have when idle. Icons without a style, or whose style
// sets no colour, are left out, so the result can be shorter than the number of icons.
std::vector<ui::Color> svg_colours(const ui::AnyElement& e) {
  std::vector<ui::Color> out;
  for (const ui::SvgWidget* s : walk::all<ui::SvgWidget>(e))
    if (s->style)
      if (auto c = s->style(ui::Theme::light(), ui::SvgStatus::Idle).color) out.push_back(*c);
  return out;
}

// Without its preview picture a video card is a pale box in the light
// theme: a white play badge would vanish into it.
TEST(ShowcaseVideos, ThePlayBadgeShowsOnThePlaceholderInEitherTheme) {
  library::LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0")});
  // No preview picture is stored for this id, so the card has to draw its placeholder.
  s.products[0].videos = {catalog::Video{"Trailers", "First flight", "abcdefghijk", false}};
  for (const Palette& palette : {Palette::dark_table(), Palette::light()}) {
    const auto section = showcase::videos_section(s, s.products[0], palette, library::Clock::now());
    ASSERT_TRUE(section);
    const std::vector<ui::Color> colours = svg_colours(section->any());
    const ui::Color expected = palette.dark ? ui::Color::white() : palette[5];
    EXPECT_NE(std::find(colours.begin(), colours.end(), expected), colours.end()) << (palette.dark ? "dark" : "light");
    // In the light theme the right colour isn't enough: no other icon of the section may be white
    // either.
    if (!palette.dark) {
      EXPECT_EQ(std::find(colours.begin(), colours.end(), ui::Color::white()), colours.end());
    }
  }
}

}  // namespace

namespace {

// The slide is 0 at the moment of the update and 1 from 700 ms on. A value of 1 is also the
// resting state, so a product or simulator without a fresh update looks finished rather than about
// to move. The halfway value is compared with a small tolerance because it comes from float
// arithmetic.
TEST(ChangelogSlide, RisesOverSevenHundredMillisecondsForItsProductAndSimulator) {
  library::LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0")});
  const auto at = library::Clock::now();
  EXPECT_EQ(library::changelog_slide(s, "vantor", Simulator::fs2020, at), 1.0f);  // none running
  s.just_updated = library::JustUpdated{"vantor", catalog::Version::parse("1.0.0"), Simulator::fs2020, at};
  using std::chrono::milliseconds;
  EXPECT_EQ(library::changelog_slide(s, "vantor", Simulator::fs2020, at), 0.0f);
  EXPECT_NEAR(library::changelog_slide(s, "vantor", Simulator::fs2020, at + milliseconds(350)), 0.5f, 1e-4f);
  EXPECT_EQ(library::changelog_slide(s, "vantor", Simulator::fs2020, at + milliseconds(700)), 1.0f);
  EXPECT_EQ(library::changelog_slide(s, "vantor", Simulator::fs2024, at), 1.0f);
  EXPECT_EQ(library::changelog_slide(s, "corvane", Simulator::fs2020, at), 1.0f);
}

// Releases above the new version weigh 0, and those at or below the old one weigh 1. Only those
// the update passed over, above the old version and up to and including the new one, take the
// slide's value: 1.2.0 and 1.1.0 get 0.25 here, while 1.0.0 was there before.
TEST(ChangelogSlide, ReleasesBetweenTheMarkersTurnInstalledWithTheSlide) {
  const auto v = [](const char* t) { return catalog::Version::parse(t); };
  struct Case {
    const char* release;
    float weight;
  };
  // Updated from 1.0.0 to 1.2.0, a quarter of the way.
  const Case cases[] = {{"1.3.0", 0}, {"1.2.0", 0.25f}, {"1.1.0", 0.25f}, {"1.0.0", 1}, {"0.9.0", 1}};
  for (const Case& c : cases)
    EXPECT_EQ(library::release_weight(v("1.2.0"), v("1.0.0"), v(c.release), 0.25f), c.weight) << c.release;
  // Without an installed version nothing counts as installed, even with the slide at its end.
  EXPECT_EQ(library::release_weight(std::nullopt, std::nullopt, v("1.0.0"), 1), 0);
  EXPECT_EQ(library::release_weight(v("1.2.0"), std::nullopt, v("1.1.0"), 1), 1);
}

TEST(ChangelogSlide, TheMarkerTextSwapsFromTheOldVersionToTheNewHalfWay) {
  library::LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0")});
  // The state already has the new version while the slide runs; the old one is known only from the
  // record of the update.
  s.installed_map[{Simulator::fs2020, "vantor"}] = {"fs2020", std::nullopt, {}, catalog::Version::parse("1.2.0")};
  s.changelog = "vantor";
  // The overlay isn't given a time, so the update is dated back instead. The samples at 50, 600
  // and 2000 ms lie well away from the swap at 350 ms, because real time goes on passing while the
  // view is built.
  const auto texts = [&](std::chrono::milliseconds ago) {
    s.just_updated = library::JustUpdated{"vantor", catalog::Version::parse("1.0.0"), Simulator::fs2020,
                                          library::Clock::now() - ago};
    auto view = library::overlays_view(s, Palette::dark_table(), Simulator::fs2020, 1280, 720, {}, 1);
    return view ? seen(*view) : Seen{};
  };
  const Seen early = texts(std::chrono::milliseconds(50));
  EXPECT_TRUE(early.has("You have 1.0.0"));
  EXPECT_FALSE(early.has("You have 1.2.0"));
  const Seen late = texts(std::chrono::milliseconds(600));
  EXPECT_FALSE(late.has("You have 1.0.0"));
  EXPECT_TRUE(late.has("You have 1.2.0"));
  const Seen done = texts(std::chrono::milliseconds(2000));
  EXPECT_FALSE(done.has("You have 1.0.0"));
  EXPECT_TRUE(done.has("You have 1.2.0"));
}

}  // namespace

namespace {

// The card is built anew at every call from the shared state, so a test can change the state
// between two readings.
class CompatCard : public ::testing::Test {
 protected:
  library::LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0")});
  Seen card(Simulator sim) { return seen(library::compat_card(s, s.products[0], sim, Palette::dark_table())); }
};

TEST_F(CompatCard, TagsNameAPartialFitAndEachDependency) {
  // FS2024 is served by the fs2020 build and only partly, so the tag belongs to FS2024 alone. The
  // dependencies belong to the product and are named in both simulators, in their own order, after
  // the tag if there is one.
  s.products[0].sims["fs2024"] = catalog::SimEntry{"fs2020", "partial"};
  for (const char* title : {"Load manager", "Sound pack"}) {
    catalog::Resource r;
    r.family = "dependency";
    r.type = "dependency";
    r.title = title;
    s.products[0].resources.push_back(r);
  }
  EXPECT_TRUE(
      card(Simulator::fs2024).has("Partly compatible with FS2024 \u00B7 needs Load manager \u00B7 needs Sound pack"));
  EXPECT_TRUE(card(Simulator::fs2020).has("needs Load manager \u00B7 needs Sound pack"));
}

// Three uses of the same line, from the strongest reason down. A product not made for the
// simulator names the other one and offers no install. Otherwise an entry in the queue replaces
// the button, and without one the size and the button are shown.
TEST_F(CompatCard, TheBottomLineIsTheOtherSimulatorTheQueueOrInstall) {
  s.products[0].sims.erase("fs2024");
  EXPECT_TRUE(card(Simulator::fs2024).has("FS2020 only"));
  EXPECT_EQ(card(Simulator::fs2024).button("INSTALL"), nullptr);

  const Seen ready = card(Simulator::fs2020);
  EXPECT_TRUE(ready.has("1000 B"));
  EXPECT_TRUE(sends<library::msg::Install>(ready.button("INSTALL"), std::nullopt));

  library::QueueEntry other, mine;
  other.slug = "corvane";
  other.sim = Simulator::fs2020;
  mine.slug = "vantor";
  mine.sim = Simulator::fs2020;
  s.downloads = {mine};
  EXPECT_TRUE(card(Simulator::fs2020).has("0 %"));  // first in the queue, nothing downloaded yet
  // The same entry, now behind another add-on's download, reads as waiting instead of showing a
  // percentage.
  s.downloads = {other, mine};
  EXPECT_TRUE(card(Simulator::fs2020).has("Queued"));
  EXPECT_EQ(card(Simulator::fs2020).button("INSTALL"), nullptr);
}

}  // namespace

namespace {

// The dashboard's state card, told apart by what each kind of card says.
enum class StateCard { None, Development, Panel, OtherPanel, Install, EntryHeader };

// Recognises the card from its wording and messages, so the order of the tests matters. The panel
// of the other simulator can say "Update available" just like the page's own, so a changelog
// button wrapped for a simulator is looked for first and only then the shared headings.
StateCard state_card(const Seen& column) {
  const auto starts = [&](std::string_view prefix) {
    return std::any_of(column.texts.begin(), column.texts.end(),
                       [&](const std::string& t) { return t.starts_with(prefix); });
  };
  if (column.has("Development build")) return StateCard::Development;
  if (starts("Ready to install on")) return StateCard::Install;
  for (const auto& b : column.buttons)
    if (b.press && std::holds_alternative<library::msg::ForSim>(*b.press) &&
        std::holds_alternative<library::msg::OpenChangelog>(library::innermost(*b.press)))
      return StateCard::OtherPanel;
  if (column.has("Update available") || starts("New build for") || starts("Installing on")) return StateCard::Panel;
  if (column.has("Installed, but not linked to your account yet.")) return StateCard::EntryHeader;
  return StateCard::None;
}

// The product member is a reference into the state's list, which needs the state declared before
// it and the list left at its size. A copy of this struct would still refer to the product of the
// one it was copied from, so the tests pass it by reference.
struct Dashboard {
  library::LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0", {"fs2020", "fs2024"})});
  product::Product& p = s.products[0];
  void install(Simulator sim, const char* version) {
    // Installs the simulator's own build, so in these tests a difference in version is the only
    // reason for an offer.
    s.installed_map[{sim, "vantor"}] = {
        std::string(sims::code(sim)), std::nullopt, {}, catalog::Version::parse(version)};
  }
  // The entry has no job, as for a download that hasn't begun.
  void queue(Simulator sim) {
    library::QueueEntry e;
    e.slug = "vantor";
    e.sim = sim;
    s.downloads.push_back(e);
  }
  Seen column(Simulator sim, bool wide = true) {
    return seen(showcase::dashboard_column(s, p, sim, Palette::dark_table(), wide));
  }
};

// Each case starts from an owned product at 1.2.0, installed nowhere, and the setup changes what
// it needs. The pairs that differ in one condition, such as the hidden simulator or the missing
// folder, show which rule takes a card away.
TEST(Dashboard, TheFirstRuleThatAppliesChoosesTheStateCard) {
  struct Case {
    const char* name;
    std::function<void(Dashboard&)> setup;
    Simulator sim;
    StateCard card;
  };
  // A product counts as unreleased when none of its builds has a version, so all of them are
  // cleared.
  const auto unreleased = [](Dashboard& d) {
    for (auto& b : d.p.builds) b.version.reset();
  };
  const Case cases[] = {
      {"unreleased, installed in the other simulator",
       [&](Dashboard& d) {
         unreleased(d);
         d.install(Simulator::fs2024, "1.0.0");
       },
       Simulator::fs2020, StateCard::Development},
      {"unreleased, installed nowhere", unreleased, Simulator::fs2020, StateCard::None},
      {"a queued first install", [](Dashboard& d) { d.queue(Simulator::fs2024); }, Simulator::fs2024, StateCard::Panel},
      {"owned with an update", [](Dashboard& d) { d.install(Simulator::fs2024, "1.0.0"); }, Simulator::fs2024,
       StateCard::Panel},
      {"signed out with an update",
       [](Dashboard& d) {
         // The offer stays when the owned list isn't known, because something is installed to
         // update; the panel then asks for a sign-in.
         d.s.owned_known = false;
         d.install(Simulator::fs2024, "1.0.0");
       },
       Simulator::fs2024, StateCard::Panel},
      {"signed out, installed nowhere",
       [](Dashboard& d) {
         d.s.owned_known = false;
         // The slug is in the set but the list isn't known, so the install card must not trust it.
         d.s.owned = {"vantor"};
       },
       Simulator::fs2024, StateCard::None},
      {"known not owned, with an update: no panel",
       [](Dashboard& d) {
         d.s.owned.clear();
         d.install(Simulator::fs2024, "1.0.0");
       },
       Simulator::fs2024, StateCard::None},
      {"the update is in the other simulator",
       [](Dashboard& d) {
         // The page's own simulator is up to date here. Otherwise its own panel would be shown and
         // the other simulator wouldn't get its turn.
         d.install(Simulator::fs2024, "1.2.0");
         d.install(Simulator::fs2020, "1.0.0");
       },
       Simulator::fs2024, StateCard::OtherPanel},
      {"the other simulator is hidden",
       [](Dashboard& d) {
         d.install(Simulator::fs2024, "1.2.0");
         d.install(Simulator::fs2020, "1.0.0");
         d.s.hidden[0] = true;
       },
       Simulator::fs2024, StateCard::None},
      {"only this simulator's folder is known",
       [](Dashboard& d) {
         d.install(Simulator::fs2024, "1.2.0");
         d.install(Simulator::fs2020, "1.0.0");
         // Once FS2024 has an add-ons folder and FS2020 has none, FS2020 no longer counts, and its
         // older version brings up no card.
         d.s.folders[1].addons = std::filesystem::path("/addons/2024");
       },
       Simulator::fs2024, StateCard::None},
      {"the other simulator's download", [](Dashboard& d) { d.queue(Simulator::fs2020); }, Simulator::fs2024,
       StateCard::OtherPanel},
      {"owned, installed nowhere", [](Dashboard&) {}, Simulator::fs2024, StateCard::Install},
      {"not owned, installed nowhere", [](Dashboard& d) { d.s.owned.clear(); }, Simulator::fs2024, StateCard::None},
      {"installed, not linked, free",
       [](Dashboard& d) {
         d.s.owned.clear();
         d.p.price_cents = 0;
         d.p.buy_url = "https://shop.example/vantor";
         d.install(Simulator::fs2024, "1.2.0");
       },
       Simulator::fs2024, StateCard::EntryHeader},
  };
  for (const Case& c : cases) {
    // A new state for every case, since the setups change ownership, prices and versions in place.
    Dashboard d;
    d.s.owned = {"vantor"};
    c.setup(d);
    EXPECT_EQ(state_card(d.column(c.sim)), c.card) << c.name;
  }
}

// The page shows FS2020 while the build is in FS2024 only, so the card must name the simulator
// that holds it and not the selected one. A release text from the product replaces the general
// sentence: "this spring" becomes "Coming this spring".
TEST(Dashboard, TheDevelopmentCardListsOnlyWhereTheBuildIsInstalled) {
  Dashboard f;
  auto& p = f.p;
  for (auto& b : p.builds) b.version.reset();
  f.install(Simulator::fs2024, "0.9.1");
  const Seen c = f.column(Simulator::fs2020);
  EXPECT_TRUE(c.has("0.9.1 installed on FS2024"));
  EXPECT_FALSE(c.has("0.9.1 installed on FS2020"));
  EXPECT_TRUE(c.has("Not released yet"));
  p.release_placeholder = "this spring";
  EXPECT_TRUE(f.column(Simulator::fs2020).has("Coming this spring"));
}

// The three summaries stand for a checklist not begun, one under way and one finished. The stored
// phase counts from zero, so 1 of 11 reads "Phase 2 of 11". The finished one has no current phase
// name and its line does without one.
TEST(Dashboard, TheChecklistCardReadsTheSavedProgress) {
  Dashboard f;
  auto& p = f.p;
  product::Checklist checklist;
  checklist.key = "vantor";
  p.checklists = {checklist};
  struct Case {
    checklists::ChecklistSummary summary;
    const char* line;
  };
  const Case cases[] = {
      {{"Before start", 0, 11, 0, 40, false, false}, "11 phases \u00B7 Before start"},
      {{"Engine start", 1, 11, 5, 40, true, false}, "Phase 2 of 11 \u00B7 Engine start"},
      {{"", 11, 11, 40, 40, true, true}, "All 11 phases checked \u00B7 start a new flight from there"},
  };
  for (const Case& c : cases) {
    // The summary is found by the checklist's key, which must equal the key set above.
    f.s.checklist_summaries["vantor"] = c.summary;
    const Seen d = f.column(Simulator::fs2024);
    EXPECT_TRUE(d.has("BEFORE YOU FLY"));
    EXPECT_TRUE(d.has(c.line)) << c.line;
    // The label is the card's title and its line joined without a space, so the lookup also proves
    // that both are inside the same button.
    ASSERT_NE(d.button("Interactive checklist" + std::string(c.line)), nullptr) << c.line;
    const auto& m = *d.button("Interactive checklist" + std::string(c.line));
    ASSERT_TRUE(m);
    const auto* app = std::get_if<library::msg::App>(&*m);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(std::get<library::request::OpenChecklist>(app->request).key, "vantor");
  }
}

// One guide is enough for the reading block, and the missing tips leave no card of their own. The
// size is worked out with 1024 steps: 13107200 / 1048576 = 12.5 MB. Without a size the line is
// just the kind of document, with no separator left hanging.
TEST(Dashboard, AManualAloneMakesAReadingBlockOfOneCard) {
  Dashboard f;
  auto& p = f.p;
  catalog::Resource manual = resource("resource", "Documentation", "https://x.example/resources-files/m.pdf");
  manual.size = 13107200;
  p.resources = {manual};
  const Seen d = f.column(Simulator::fs2024);
  EXPECT_TRUE(d.has("BEFORE YOU FLY"));
  EXPECT_TRUE(d.has("User Manual"));
  EXPECT_TRUE(d.has("PDF \u00B7 12.5 MB"));
  EXPECT_FALSE(d.has("Quick Tips"));
  EXPECT_FALSE(d.has("RESOURCES"));  // the guide is not listed again
  p.resources[0].size.reset();
  EXPECT_TRUE(f.column(Simulator::fs2024).has("PDF"));
}

// What the showcase view says for a product, with the flags of the state.
class Showcase : public ::testing::Test {
 protected:
  library::LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0", {"fs2020", "fs2024"})});
  product::Product& p = s.products[0];
  Seen view(Simulator sim = Simulator::fs2024) { return seen(showcase::view(s, p, sim, Palette::dark_table(), true)); }
  // The shortest block the description accepts: one paragraph with one plain span.
  static rich::RichBlock paragraph(std::string text) {
    return rich::Paragraph{{rich::RichSpan(rich::Text{std::move(text)})}};
  }
  static std::size_t count_prefix(const Seen& v, std::string_view prefix) {
    return std::count_if(v.texts.begin(), v.texts.end(), [&](const std::string& t) { return t.starts_with(prefix); });
  }
};

// The fold is the number of blocks shown before the text is expanded. A fold at or past the end,
// as 10 of 10 or 9 of 4, shows everything and needs no toggle. A fold of 0 still shows the first
// block, and a product without blocks has no heading either.
TEST_F(Showcase, TheAboutTextFoldsAtItsBreak) {
  struct Case {
    std::size_t blocks, fold;
    bool expanded;
    std::size_t shown;
    const char* toggle;
  };
  const Case cases[] = {
      {10, 10, false, 10, nullptr},
      {10, 3, false, 3, "READ MORE \u2193"},
      {10, 3, true, 10, "SHOW LESS \u2191"},
      {4, 9, false, 4, nullptr},
      {4, 0, false, 1, nullptr},
      {0, 0, false, 0, nullptr},
  };
  for (const Case& c : cases) {
    // The product is shared by all cases, so the blocks of the previous one have to go first.
    p.description.blocks.clear();
    for (std::size_t i = 0; i < c.blocks; ++i) p.description.blocks.push_back(paragraph("Block " + std::to_string(i)));
    p.description.fold = c.fold;
    s.description_expanded = c.expanded;
    const Seen v = view();
    SCOPED_TRACE(::testing::Message() << c.blocks << " blocks, fold " << c.fold << ", expanded " << c.expanded);
    EXPECT_EQ(v.has("ABOUT"), c.blocks > 0);
    EXPECT_EQ(count_prefix(v, "Block "), c.shown);
    for (const char* label : {"READ MORE \u2193", "SHOW LESS \u2191"}) {
      const auto* b = v.button(label);
      // The null test comes first because a string view can't be made from a null pointer. Both
      // labels are checked in every case, so a toggle with the wrong wording fails twice.
      EXPECT_EQ(b != nullptr, c.toggle && std::string_view(label) == c.toggle) << label;
      if (b) {
        EXPECT_TRUE(*b && std::holds_alternative<library::msg::ToggleDescription>(**b));
      }
    }
  }
}

// Ten is the limit: the tenth feature brings no button, the eleventh does, and the button names
// the full count rather than the one hidden.
TEST_F(Showcase, KeyFeaturesShowTenUntilExpanded) {
  struct Case {
    std::size_t features;
    bool expanded;
    std::size_t shown;
    std::string button;
  };
  const Case cases[] = {
      {10, false, 10, ""}, {11, false, 10, "SHOW ALL 11"}, {11, true, 11, "SHOW LESS"}, {1, false, 1, ""}};
  for (const Case& c : cases) {
    p.features.clear();
    for (std::size_t i = 0; i < c.features; ++i) p.features.push_back("Feature " + std::to_string(i));
    s.features_expanded = c.expanded;
    const Seen v = view();
    SCOPED_TRACE(::testing::Message() << c.features << " features, expanded " << c.expanded);
    EXPECT_TRUE(v.has("KEY FEATURES"));
    EXPECT_EQ(count_prefix(v, "Feature "), c.shown);
    EXPECT_EQ(v.button("SHOW ALL 11") != nullptr, c.button == "SHOW ALL 11");
    EXPECT_EQ(v.button("SHOW LESS") != nullptr, c.button == "SHOW LESS");
  }
}

TEST_F(Showcase, TheResourcesCardOffersTheFirstChecklistAndWhatIsFreeToAll) {
  product::Checklist first, second;
  first.key = "vantor";
  second.key = "vantor-floats";
  p.checklists = {first, second};
  Seen v = view();
  EXPECT_TRUE(v.has("RESOURCES"));
  EXPECT_TRUE(v.has("Free for everyone, owned or not."));
  EXPECT_TRUE(v.has("Opens in the Tarnwick"));
  EXPECT_FALSE(v.has("COMMUNITY"));
  const auto* button = v.button("Interactive checklistOpens in the Tarnwick");
  ASSERT_TRUE(button && *button);
  // Two checklists, one button: it must lead to the first in the list.
  EXPECT_EQ(std::get<library::request::OpenChecklist>(std::get<library::msg::App>(**button).request).key, "vantor");

  p.checklists.clear();
  // A dependency alone is neither a plain nor a community resource, so the whole card disappears.
  p.resources = {resource("dependency", "Required Add-on")};
  EXPECT_FALSE(view().has("RESOURCES"));

  p.resources = {resource("related", "Liveries"), resource("resource", "Documentation")};
  v = view();
  EXPECT_TRUE(v.has("COMMUNITY"));
  EXPECT_TRUE(v.has("Documentation"));  // the showcase lists the guides too
  // Community links alone keep the card, with both headings.
  p.resources = {resource("related", "Liveries")};
  v = view();
  EXPECT_TRUE(v.has("RESOURCES") && v.has("COMMUNITY") && v.has("Liveries"));
}

// One product is taken apart step by step, so the order of the blocks matters: later ones rely on
// builds and simulators removed earlier. Build 1 and folder 1 belong to FS2024, the simulator the
// view shows unless told otherwise.
TEST_F(Showcase, DetailsFollowTheSelectedSimulatorsBuild) {
  s.folders[1].addons = std::filesystem::path("/sim/Community");
  Seen v = view();
  EXPECT_TRUE(v.has("DETAILS") && v.has("Version") && v.has("Updated") && v.has("Download"));
  EXPECT_TRUE(v.has("Mar 5, 2025"));
  EXPECT_NE(v.button("1 VERSION \u2192"), nullptr);
  EXPECT_TRUE(v.has("Installs in"));
  EXPECT_TRUE(v.has("/sim/Community"));
  // A screenshot run's throw-away folder reads as the demo disk it stands for.
  s.shown_folders = {{"/sim/Community", "E:\\FS24 Data\\Community"}};
  v = view();
  EXPECT_TRUE(v.has("E:\\FS24 Data\\Community"));
  EXPECT_FALSE(v.has("/sim/Community"));
  s.shown_folders.clear();

  for (const char* version : {"1.1.0", "1.0.0"})
    p.builds[1].changelog.push_back(catalog::Release{version, std::nullopt, {}});
  // The fixture's own release and the two added ones make three, and the button's wording changes
  // from singular to plural.
  EXPECT_NE(view().button("3 VERSIONS \u2192"), nullptr);

  // This simulator's build has no version while the other one has.
  p.builds[1].version.reset();
  v = view();
  EXPECT_TRUE(v.has("Version") && v.has("0.0.0"));
  EXPECT_TRUE(v.has("Download"));  // a version anywhere is enough for the size
  // Gives the version back, so the next step begins from a released product.
  p.builds[1].version = "1.2.0";

  // Made for FS2024 only, seen from FS2020.
  p.builds.erase(p.builds.begin());
  // The simulator's entry goes together with its build; what is left at index 0 is the FS2024
  // build.
  p.sims.erase("fs2020");
  v = view(Simulator::fs2020);
  EXPECT_TRUE(v.has("Not available for FS2020"));
  EXPECT_TRUE(v.has("Made for FS2024 only."));
  EXPECT_FALSE(v.has("Download") || v.has("Installs in"));

  // Not released: no version and no size, but still where it goes.
  for (auto& b : p.builds) b.version.reset();
  v = view();
  EXPECT_FALSE(v.has("Version") || v.has("Download"));
  EXPECT_TRUE(v.has("Installs in"));
  // The row naming the target needs a folder for the selected simulator, whatever the state of the
  // release.
  s.folders[1].addons.reset();
  EXPECT_FALSE(view().has("Installs in"));

  p.builds.clear();
  p.sims.clear();
  v = view();
  EXPECT_TRUE(v.has("DETAILS") && v.has("Not available for FS2024"));
  // With no simulator left there is none to name, so neither sentence may appear.
  EXPECT_FALSE(v.has("Made for FS2020 only.") || v.has("Made for FS2024 only."));
}

}  // namespace

namespace {

using libread::text_bounds;

// The product is a copy of its own, so a test can change its pictures without touching the library
// it came from.
struct Header {
  library::LibraryState library = library::demo_installed(false);
  product::Product product;
  Palette palette = Palette::dark_table();
};

// Kept as a plain function because it is used twice: the harness calls it to lay out the header,
// and a test calls it again to get matching widgets. The inputs only point at the library and
// product, so the header state must outlive the call. The width given here is that of the window
// the harness opens.
ui::Element<product::Message> header_view(const Header& h) {
  product::PageInputs in;
  in.library = &h.library;
  in.product = &h.product;
  in.fs2024 = true;
  in.palette = h.palette;
  in.page_title = "Library";
  return product::dashboard_header(in, 1160);
}

ui::runtime::Application<Header, product::Message> header_app(std::shared_ptr<Header> header) {
  ui::runtime::Application<Header, product::Message> a;
  a.state = std::move(header);
  a.update = [](Header&, product::Message) { return ui::Task<product::Message>::none(); };
  a.view = header_view;
  return a;
}

// The status panel sits 26 above the header's bottom edge, or 53 when the
// hero dots take the row under it.
TEST(DashboardHeader, TheStatusPanelMakesRoomForTheHeroDots) {
  qt();
  // Builds the header with the given number of hero pictures and returns the bottom edge of the
  // button text inside the status panel, which moves with the panel.
  const auto manage_bottom = [](std::size_t heroes) {
    auto h = std::make_shared<Header>();
    h->product = *h->library.product("corvane");
    h->product.heroes.assign(heroes, ui::ImageHandle::from_rgba(1, 1, {40, 60, 80, 255}));
    ui::runtime::Harness<Header, product::Message> harness(header_app(h), {1160, 260});
    // The same view built again has the widgets the harness laid out.
    const ui::AnyElement root = header_view(*h).any();
    // Bounds come from the harness's layout and texts from the widgets, so the two trees must have
    // the same shape. That holds because both were built from the same state.
    const auto at = text_bounds(*root.widget(), ui::Layout(harness.layout()), "MANAGE INSTALLS  \u203A");
    EXPECT_TRUE(at);
    return at ? at->y + at->height : 0.f;
  };
  // One picture needs no dots and three do, so the panel moves up by 53 - 26 = 27. The first two
  // checks make sure the text is near the bottom at all: below 200 and above the 26 kept free in a
  // header 260 high.
  const float one = manage_bottom(1), three = manage_bottom(3);
  EXPECT_GT(one, 200.f);
  EXPECT_LT(one, 260.f - 26.f);
  EXPECT_FLOAT_EQ(one - three, 27.f);
}

}  // namespace

namespace {

// A product for sale at 24.99 for someone signed in who hasn't tried to buy it. The tests change
// single members, and each call of the view builds the block again from the current values.
struct Priced {
  product::Product product;
  bool signed_in = true;
  product::PurchaseWait purchase = product::PurchaseWait::NoPurchase;
  Priced() {
    product.name = "Vantor V-7";
    product.available = true;
    product.buy_url = "https://shop.example/vantor";
    product.price_cents = 2499;
  }
  ui::Element<product::Message> view() const {
    return product::price_block(product, Palette::dark_table(), signed_in, purchase);
  }
  std::vector<std::string> texts() const { return walk::texts(view().any()); }
  bool has(std::string_view text) const {
    const auto all = texts();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
};

// Taken from the address the program is built with, so the expected captions follow it instead of
// repeating a host name here.
const std::string kHost = api::host_of(api::builtin_base_url()).value_or("");

// Three price forms. A price of 0 reads "Free" and drops the remark about tax. During a promotion
// its 3499 is the regular price, shown beside the reduced 2499. An end date long past cancels the
// promotion, and the regular price is shown, not the product's current one.
TEST(PriceBlock, PriceCaptionAndPromotion) {
  Priced free;
  free.product.price_cents = 0;
  EXPECT_TRUE(free.has("Free") && free.has("on " + kHost) && free.has("GET IT FREE"));

  Priced sale;
  sale.product.promo = catalog::Promo{3499, 28, std::nullopt};
  EXPECT_TRUE(sale.has("$34.99") && sale.has("$24.99") && sale.has("\u221228%"));
  EXPECT_TRUE(sale.has("excl. tax \u00B7 " + kHost) && sale.has("GET IT NOW!"));

  Priced ended;
  ended.product.promo = catalog::Promo{3499, 28, std::string("2001-04-01T00:00:00Z")};
  EXPECT_TRUE(ended.has("$34.99"));
  EXPECT_FALSE(ended.has("$24.99") || ended.has("\u221228%"));
}

// The listed texts must all be present but others may be too, while the buttons are compared as a
// complete list, so an extra or missing one fails. In the first case a purchase is awaited but
// nobody is signed in; the sign-in comes first and no waiting text takes its place.
TEST(PriceBlock, TheTextsFollowTheSignInAndThePurchase) {
  using Buttons = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    bool signed_in;
    product::PurchaseWait wait;
    std::vector<std::string> shown;
    Buttons buttons;  // every button, in order
    std::uint32_t price = 2499;
  };
  using W = product::PurchaseWait;
  const std::string buy = "Buy(https://shop.example/vantor)";
  const Case cases[] = {
      {false,
       W::Waiting,
       {"Checkout opens in your browser. Sign in to the Tarnwick with the same address, and the Vantor V-7 lands in "
        "your library.",
        "Already bought? Sign in to install it"},
       {{"GET IT NOW!", buy}, {"Already bought? Sign in to install it", "Library(App(OpenAccount))"}}},
      {true,
       W::NoPurchase,
       {"Checkout opens in your browser. The Vantor V-7 lands in your library as soon as you come back."},
       {{"GET IT NOW!", buy}}},
      {true, W::NoPurchase, {"Free"}, {{"GET IT FREE", buy}}, 0},
      {true,
       W::Waiting,
       {"The checkout opened in your browser. The Vantor V-7 lands here as soon as you come back.",
        "Waiting for your purchase\u2026", "Already paid? Refresh"},
       {{"GET IT NOW!", buy}, {"Already paid? Refresh", "RecheckPurchase"}}},
      {true,
       W::NotFound,
       {"We did not find this purchase on your account. Bought with another address? Add it in your account, we will "
        "look there too.",
        "Open my account", "Refresh"},
       {{"GET IT NOW!", buy}, {"Open my account", "Library(App(OpenAccount))"}, {"Refresh", "RecheckPurchase"}}},
  };
  for (const Case& c : cases) {
    Priced p;
    p.signed_in = c.signed_in;
    p.purchase = c.wait;
    p.product.price_cents = c.price;
    for (const std::string& text : c.shown) EXPECT_TRUE(p.has(text)) << text;
    Buttons got;
    // Messages are compared as short texts, which shows at a glance on a failure which button
    // sends what.
    for (const auto& b : libread::seen(p.view()).buttons) got.emplace_back(b.label, libread::describe(b.press));
    EXPECT_EQ(got, c.buttons) << c.shown.front();
  }
}

// The container gives the block the same width as in the panel, since the place of the caption
// depends on it. Messages are ignored because only the layout is of interest.
ui::runtime::Application<Priced, product::Message> priced_app(std::shared_ptr<Priced> priced) {
  ui::runtime::Application<Priced, product::Message> a;
  a.state = std::move(priced);
  a.update = [](Priced&, product::Message) { return ui::Task<product::Message>::none(); };
  a.view = [](const Priced& p) { return ui::Element<product::Message>(ui::container(p.view().any()).width(254)); };
  return a;
}

// The panel is 254 wide inside its padding: beside both prices of a sale
// the caption would not fit, so it goes under them; otherwise it stays in
// the price's row.
TEST(PriceBlock, TheCaptionLeavesThePriceRowOnlyDuringASale) {
  qt();
  const auto caption_below_price = [](const Priced& setup) {
    auto priced = std::make_shared<Priced>(setup);
    ui::runtime::Harness<Priced, product::Message> h(priced_app(priced), {254, 600});
    // Must repeat the container of the application's view, or widgets and layout wouldn't line up.
    const ui::AnyElement root = ui::container(priced->view().any()).width(254);
    const ui::Layout layout(h.layout());
    const auto price = text_bounds(*root.widget(), layout, "$24.99");
    const auto caption = text_bounds(*root.widget(), layout, "excl. tax \u00B7 " + kHost);
    EXPECT_TRUE(price && caption);
    // The expectation above only records a failure, so this return is what keeps the missing
    // bounds from being read.
    if (!price || !caption) return false;
    // Half a pixel of room for rounding; past that the caption would run out of the panel.
    EXPECT_LE(caption->x + caption->width, 254.5f);
    // True only if the caption starts at or under the bottom of the price. On a shared row the two
    // overlap in height and this is false.
    return caption->y >= price->y + price->height;
  };
  Priced plain;
  plain.product.price_cents = 2499;
  EXPECT_FALSE(caption_below_price(plain));
  Priced sale;
  sale.product.promo = catalog::Promo{3499, 28, std::nullopt};
  EXPECT_TRUE(caption_below_price(sale));
}

}  // namespace

namespace {

// Down the header's right edge, past the side scrim and clear of the
// panels: the page colour fades in from 72 % of the height in the dark
// theme and from 88 % in the light one.
TEST(DashboardHeader, TheBottomFadeStartsLaterInTheLightTheme) {
  qt();
  for (const Palette& palette : {Palette::dark_table(), Palette::light()}) {
    auto h = std::make_shared<Header>();
    h->product = *h->library.product("corvane");
    // Without hero pictures and cover the sampled column has no image in it, so a change of colour
    // down the column can only come from the fade.
    h->product.heroes.clear();
    h->product.cover.reset();
    h->palette = palette;
    ui::runtime::Harness<Header, product::Message> harness(header_app(h), {1160, 260});
    const ui::runtime::Screenshot shot = harness.render(1, ui::Color::rgba(1, 0, 1, 1));
    // Samples ten pixels in from the right edge of a window 1160 wide.
    const auto at = [&](float y) { return ui::runtime::pixel(shot, 1150, static_cast<std::uint32_t>(y)); };
    // For a height of 260 the fade starts at 187.2 in the dark theme and 228.8 in the light one.
    // The samples are taken 3 above and 12 below, at rows 184 and 199 or 225 and 240, and compared
    // with row 10.
    const float from = (palette.dark ? 0.72f : 0.88f) * 260;
    SCOPED_TRACE(palette.dark ? "dark" : "light");
    EXPECT_EQ(at(from - 3), at(10)) << "no fade above its start";
    EXPECT_NE(at(from + 12), at(10)) << "fading below its start";
  }
}

}  // namespace

namespace {

// ---- Version history timeline and changelog modal ----

// 14 releases, newest first as the feed lists them: 1.13.0 down to 1.0.0.
library::LibraryState with_releases(std::size_t count) {
  // The product's version is the newest release, so the catalog and the changelog agree. The count
  // must be at least 1, as the unsigned subtraction would wrap for 0.
  library::LibraryState s = libfix::empty_state({libfix::product("vantor", "1." + std::to_string(count - 1) + ".0")});
  auto& changelog = s.products[0].builds[0].changelog;
  changelog.clear();
  // Counts down with an unsigned index: the test happens before the decrement, so the body sees
  // count - 1 down to 0 and the loop ends without passing below zero.
  for (std::size_t i = count; i-- > 0;)
    changelog.push_back(catalog::Release{"1." + std::to_string(i) + ".0", std::string("2026-03-05"), {{"Fix", false}}});
  s.owned = {"vantor"};
  return s;
}

// Picks the versions out by their first characters, which works because each release made above
// begins with "1." and the card's other texts don't.
std::vector<std::string> versions_in(const Seen& v) {
  std::vector<std::string> out;
  for (const std::string& t : v.texts)
    if (t.starts_with("1.")) out.push_back(t);
  return out;
}

// The text right after each "YOU HAVE" or "You have …" marker.
std::vector<std::string> marked(const Seen& v, std::string_view marker) {
  std::vector<std::string> out;
  // Written as i + 1 < size so that an empty list doesn't wrap, and so that a marker at the very
  // end, with nothing after it, is left out.
  for (std::size_t i = 0; i + 1 < v.texts.size(); ++i)
    if (v.texts[i].starts_with(marker)) out.push_back(v.texts[i + 1]);
  return out;
}

// Of 14 releases the card shows 1.3.0 to 1.13.0. An installed version between two releases marks
// the lower one, so 1.5.5 marks 1.5.0. 1.2.0 is a real release but lies before the shown ones, so
// nothing is marked, and the same version of another build doesn't count either.
TEST(VersionHistory, TheElevenNewestReleasesWithTheInstalledOneMarked) {
  struct Case {
    const char* what;
    const char* installed;  // nullptr: not installed
    const char* build;
    std::vector<std::string> you_have;  // the version under "YOU HAVE"
  };
  const Case cases[] = {
      {"the newest installed", "1.13.0", "fs2020", {"1.13.0"}},  {"between two releases", "1.5.5", "fs2020", {"1.5.0"}},
      {"older than every shown release", "1.2.0", "fs2020", {}}, {"older than every release", "0.9.0", "fs2020", {}},
      {"another build installed", "1.13.0", "fs2024", {}},       {"not installed", nullptr, "fs2020", {}},
  };
  for (const Case& c : cases) {
    library::LibraryState s = with_releases(14);
    if (c.installed)
      s.installed_map[{Simulator::fs2020, "vantor"}] = {
          c.build, std::nullopt, {}, catalog::Version::parse(c.installed)};
    const auto card = showcase::version_history(s, s.products[0], Simulator::fs2020, Palette::dark_table());
    ASSERT_TRUE(card) << c.what;
    const Seen v = seen(*card);
    EXPECT_TRUE(v.has("VERSION HISTORY")) << c.what;
    std::vector<std::string> oldest_first;
    for (int i = 3; i <= 13; ++i) oldest_first.push_back("1." + std::to_string(i) + ".0");
    std::vector<std::string> both_rows = oldest_first;  // the row is drawn twice, under and over the line
    both_rows.insert(both_rows.end(), oldest_first.begin(), oldest_first.end());
    EXPECT_EQ(versions_in(v), both_rows) << c.what << ": the 11 newest, oldest on the left";
    std::vector<std::string> twice;
    // The marker is part of the row, so it is found once in each of the two rows.
    for (const auto& m : c.you_have) twice.insert(twice.end(), {m, m});
    EXPECT_EQ(marked(v, "YOU HAVE"), twice) << c.what;
    const auto* full = v.button("FULL CHANGELOG  \u2192");
    ASSERT_TRUE(full && *full) << c.what;
    EXPECT_EQ(std::get<library::msg::OpenChangelog>(**full).slug, "vantor");
  }
}

// What the timeline draws of each shown release, oldest first (the first of
// its two rows), and the segments of its line.
struct Timeline {
  std::vector<bool> hollow;                               // the dot: colour 1 inside a 2-px colour-8 ring
  std::vector<ui::Color> version_ink;                     // the version's colour
  std::vector<std::pair<std::uint16_t, ui::Color>> line;  // width portion and colour of each segment
};

// Recognises the parts of the timeline by shape, since they carry no names: styled containers of
// 12 by 12 are dots, filled ones 2 high are pieces of the line, and texts beginning with "1." are
// versions. A parent is read before its children and the children in order, so each list comes out
// in drawing order. A change to those sizes has to be made here too.
void walk_timeline(const ui::Widget& w, const Palette& palette, Timeline& out) {
  if (const auto* c = dynamic_cast<const ui::ContainerWidget*>(&w); c && c->style) {
    const ui::ContainerStyle st = c->style(ui::Theme::dark_theme());
    const auto* fill = std::get_if<ui::Color>(&st.background);
    if (c->width == ui::Length::fixed(12) && c->height == ui::Length::fixed(12))
      out.hollow.push_back(fill && *fill == palette[1] && st.border.width == 2 && st.border.color == palette[8]);
    if (c->height == ui::Length::fixed(2) && fill) out.line.emplace_back(c->width.fill_factor(), *fill);
  }
  if (const auto* t = dynamic_cast<const ui::TextWidget*>(&w); t && !t->paragraph_text.spans.empty()) {
    const auto& span = t->paragraph_text.spans.front();
    if (span.text.starts_with("1.") && t->color) out.version_ink.push_back(*t->color);
  }
  for (const auto& child : w.children())
    if (child.widget()) walk_timeline(*child.widget(), palette, out);
}

// Installed 1.5.5 of 1.3.0 .. 1.13.0 (installed index 2): the eight newer
// releases can still be got while the account owns the add-on or its owned
// list is not known yet, not once it is known without it; the line is in
// the accent up to the installed release and in colour 6 after it.
TEST(VersionHistory, TheReleasesAUserCanStillGetAndTheLineUpToTheInstalledOne) {
  const Palette& palette = Palette::dark_table();
  struct Case {
    const char* what;
    const char* installed;
    bool owned_known;
    bool owned;
    std::size_t available;  // the newest ones, hollow and in colour 8
    std::uint16_t accent_portion, rest_portion;
  };
  const Case cases[] = {
      {"owned", "1.5.5", true, true, 8, 4, 16},
      {"the owned list unknown", "1.5.5", false, false, 8, 4, 16},
      {"known not owned", "1.5.5", true, false, 0, 4, 16},
      {"the newest installed", "1.13.0", true, true, 0, 20, 0},
      {"not installed", nullptr, true, true, 0, 20, 0},
  };
  for (const Case& c : cases) {
    library::LibraryState s = with_releases(14);
    s.owned_known = c.owned_known;
    if (!c.owned) s.owned.clear();
    if (c.installed)
      s.installed_map[{Simulator::fs2020, "vantor"}] = {
          "fs2020", std::nullopt, {}, catalog::Version::parse(c.installed)};
    const auto card = showcase::version_history(s, s.products[0], Simulator::fs2020, palette);
    ASSERT_TRUE(card) << c.what;
    Timeline t;
    const ui::AnyElement any = card->any();
    walk_timeline(*any.widget(), palette, t);
    ASSERT_EQ(t.hollow.size(), 22u) << c.what << ": two rows of eleven";
    ASSERT_EQ(t.version_ink.size(), 22u) << c.what;
    for (std::size_t k = 0; k < 11; ++k) {
      // The releases still to be had are the last ones of the row: with 8 available, places 3 to
      // 10. With 0 the limit is 11, which no place reaches.
      const bool available = k >= 11 - c.available;
      EXPECT_EQ(t.hollow[k], available) << c.what << ": release " << k;
      EXPECT_EQ(t.version_ink[k], available ? palette[8] : palette[4]) << c.what << ": release " << k;
    }
    const ui::Color accent = Palette::accent(palette, s.products[0].color).scale_alpha(0.8f);
    std::vector<std::pair<std::uint16_t, ui::Color>> line;
    // A piece without width isn't drawn at all, so the expected line has one entry in that case
    // and not an empty second one.
    if (c.accent_portion) line.emplace_back(c.accent_portion, accent);
    if (c.rest_portion) line.emplace_back(c.rest_portion, palette[6]);
    EXPECT_EQ(t.line, line) << c.what;
  }
}

// Three releases, 1.2.0 to 1.0.0, and one row for each relation between the installed version and
// the list. The count in the status is the number of releases above the installed one. A newer dev
// build puts its marker before the first release, a version older than all puts it after the last,
// and another build gets no marker because its versions can't be compared.
TEST(ChangelogModal, StatusMarkerAndFooterFollowTheInstalledVersion) {
  struct Case {
    const char* what;
    const char* installed;  // nullptr: not installed
    const char* build;
    bool owned;
    bool queued;
    const char* status;
    std::vector<std::string> marker_before;  // the release each "You have" marker stands before ("end": after the last)
    const char* marker_text;
    const char* footer;  // a text or button label of the footer
  };
  const Case cases[] = {
      {"one release behind",
       "1.1.0",
       "fs2020",
       true,
       false,
       "1 version you haven't installed yet",
       {"1.1.0"},
       "You have 1.1.0",
       "UPDATE TO 1.2.0"},
      {"two behind",
       "1.0.0",
       "fs2020",
       true,
       false,
       "2 versions you haven't installed yet",
       {"1.0.0"},
       "You have 1.0.0",
       "UPDATE TO 1.2.0"},
      {"older than every release",
       "0.5.0",
       "fs2020",
       true,
       false,
       "3 versions you haven't installed yet",
       {"end"},
       "You have 0.5.0",
       "UPDATE TO 1.2.0"},
      {"up to date",
       "1.2.0",
       "fs2020",
       true,
       false,
       "Up to date",
       {"1.2.0"},
       "You have 1.2.0",
       "The vantor 1.2.0 installed"},
      {"a dev build",
       "1.6.0",
       "fs2020",
       true,
       false,
       "Dev build, newer than the published version",
       {"1.2.0"},
       "You have 1.6.0 \u00B7 dev build",
       "The vantor 1.2.0 installed"},
      {"the other simulator's build",
       "1.2.0",
       "fs2024",
       true,
       false,
       "You have the FS2024 build",
       {},
       nullptr,
       "REPLACE WITH 1.2.0"},
      {"owned, not installed", nullptr, "fs2020", true, false, "Not installed", {}, nullptr, "UPDATE TO 1.2.0"},
      {"installed, not owned",
       "1.1.0",
       "fs2020",
       false,
       false,
       "Installed",
       {"1.1.0"},
       "You have 1.1.0",
       "Installed, but not in your Quillmoor purchases."},
      {"a download queued",
       "1.1.0",
       "fs2020",
       true,
       true,
       "1 version you haven't installed yet",
       {"1.1.0"},
       "You have 1.1.0",
       "Queued \u2014 starts when the current download ends"},
  };
  for (const Case& c : cases) {
    library::LibraryState s = with_releases(3);
    if (!c.owned) s.owned.clear();
    if (c.installed)
      s.installed_map[{Simulator::fs2020, "vantor"}] = {
          c.build, std::nullopt, {}, catalog::Version::parse(c.installed)};
    if (c.queued) {
      // The first entry belongs to another add-on, so the product's own stands second and the
      // footer has to say it is waiting.
      library::QueueEntry running, waiting;
      running.slug = "other";
      waiting.slug = "vantor";
      s.downloads = {running, waiting};
    }
    s.changelog = "vantor";
    const auto view = library::overlays_view(s, Palette::dark_table(), Simulator::fs2020, 1280, 800, {}, 1);
    ASSERT_TRUE(view) << c.what;
    const Seen v = seen(*view);
    EXPECT_TRUE(v.has("CHANGELOG")) << c.what;
    EXPECT_TRUE(v.has(c.status)) << c.what;
    std::vector<std::string> before;
    // The status line "You have the FS2024 build" begins like a marker, so it is left out by its
    // longer prefix. A marker followed by something other than a version stands after the last
    // release and is noted as "end".
    for (std::size_t i = 0; i < v.texts.size(); ++i)
      if (v.texts[i].starts_with("You have ") && !v.texts[i].starts_with("You have the "))
        before.push_back(i + 1 < v.texts.size() && v.texts[i + 1].starts_with("1.") ? v.texts[i + 1] : "end");
    EXPECT_EQ(before, c.marker_before) << c.what;
    if (c.marker_text) {
      EXPECT_TRUE(v.has(c.marker_text)) << c.what;
    }
    // Depending on the case the footer's words are a plain text or the label of a button, so
    // either one will do.
    EXPECT_TRUE(v.has(c.footer) || v.button(c.footer) != nullptr) << c.what << ": " << c.footer;
    const auto* close = v.button("CLOSE");
    ASSERT_TRUE(close && *close) << c.what;
    EXPECT_TRUE(std::holds_alternative<library::msg::Back>(**close));
  }
}

}  // namespace
