// What the page's views offer for each install state: the texts of the
// action card, the list card's state row, the header and the overlays.
#include "workshop/views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "ui/qt/run.h"
#include "ui/render/services.h"
#include "ui/runtime/headless.h"
#include "ui/widget/text.h"
#include "ui_widgets/fixtures.h"
#include "workshop/update.h"

namespace {

using Texts = std::vector<std::string>;

// Walks the widget tree depth first, a parent before its children. The spans of one text widget
// are joined into one string, so a label styled in several pieces is still found as a whole.
// Children without a widget are skipped.
void collect(const ui::Widget& widget, Texts& out) {
  if (const auto* text = dynamic_cast<const ui::TextWidget*>(&widget)) {
    std::string all;
    for (const auto& span : text->paragraph_text.spans) all += span.text;
    out.push_back(all);
  }
  for (const auto& child : widget.children())
    if (child.widget()) collect(*child.widget(), out);
}

// An element that holds no widget gives an empty list, so checks that a text is absent pass on it;
// the tests pair them with texts that must be there.
Texts texts(const ui::AnyElement& element) {
  Texts out;
  if (element.widget()) collect(*element.widget(), out);
  return out;
}

// Compares whole texts, not parts of them: "UPDATE ALL (2)" does not count as "UPDATE ALL", and a
// separator at the end of a label belongs to the string looked for.
bool has(const Texts& t, const std::string& s) { return std::find(t.begin(), t.end(), s) != t.end(); }

Workshop demo() { return Workshop::create(false, false); }

// Builds the details page afresh from the current state, so a test can change w between two calls.
// The key must be one of w.apps, because the result of the lookup is dereferenced unchecked.
Texts page(const Workshop& w, std::string_view key) {
  return texts(workshop::view(w, *w.app(key), Palette::dark_table(), 1344, workshop::Clock::now()).any());
}

TEST(WorkshopViews, ActionCardFollowsTheInstallState) {
  Workshop w = demo();
  const Texts fresh = page(w, "parlowen");
  EXPECT_TRUE(has(fresh, "INSTALL \u00B7 FREE"));
  EXPECT_TRUE(has(fresh, "v2.2.0 \u00B7 Oct 9, 2026"));
  EXPECT_FALSE(has(fresh, "Uninstall\u2026"));

  // The demo has 1.6.1 of this app installed and the feed offers 1.7.0, so the card shows the step
  // between the two, and both opening and uninstalling remain on offer beside the update.
  const Texts update = page(w, "glimmick");
  for (const char* t : {"UPDATE AVAILABLE", "1.6.1 \u2192 1.7.0", "UPDATE TO 1.7.0", "OPEN GLIMMICK", "Uninstall\u2026",
                        "NEW IN 1.7.0", "On this PC"})
    EXPECT_TRUE(has(update, t)) << t;

  const Texts current = page(w, "caddry");
  for (const char* t : {"UP TO DATE", "1.1.1", "OPEN CADDRY", "Uninstall\u2026", "WHAT'S NEW IN 1.1.1"})
    EXPECT_TRUE(has(current, t)) << t;

  // The program's own entry never offers Open or Uninstall.
  apps::WorkshopApp own = *w.app("caddry");
  // The copy of Caddry's entry keeps its other fields and takes a new key, name and version. The
  // demo counts this key as installed although its feed does not list it, which is why adding an
  // entry is enough to get an update button.
  own.key = "tarnwick";
  own.name = "Tarnwick";
  own.version = {1, 3, 0};
  w.apps.push_back(own);
  const Texts self = page(w, "tarnwick");
  EXPECT_TRUE(has(self, "UPDATE TO 1.3.0"));
  EXPECT_TRUE(has(self, "Tarnwick closes, updates and restarts by itself, in a few seconds."));
  EXPECT_FALSE(has(self, "OPEN TARNWICK"));
  EXPECT_FALSE(has(self, "Uninstall\u2026"));

  // While a job runs only its progress shows.
  w.enqueue_install("parlowen", workshop::Clock::now());
  const Texts running = page(w, "parlowen");
  EXPECT_TRUE(has(running, "Downloading"));
  // No poll has run since the job was queued, so its progress is still at the start.
  EXPECT_TRUE(has(running, "0 %"));
  EXPECT_FALSE(has(running, "INSTALL \u00B7 FREE"));
}

TEST(WorkshopViews, RuntimeNoticeOnlyForMissingRuntimeAndNotInstalled) {
  Workshop w = demo();
  const std::string notice = "The .NET 9 Desktop Runtime is missing on this PC.";
  EXPECT_FALSE(has(page(w, "parlowen"), notice));
  // The flag alone changes what the same page shows: Parlowen is not installed and needs the
  // runtime, so the notice appears, while Caddry further down is installed and stays without it.
  w.dotnet_present = false;
  EXPECT_TRUE(has(page(w, "parlowen"), notice));
  EXPECT_TRUE(has(page(w, "parlowen"), "Missing on this PC \u00B7"));
  EXPECT_FALSE(has(page(w, "caddry"), notice));  // installed already
}

TEST(WorkshopViews, ListCardsAndHeader) {
  Workshop w = demo();
  // One list holds a card for each state: Parlowen is not installed, Caddry is up to date and
  // Glimmick lags behind, so the texts below come from different cards.
  const Texts list = texts(workshop::app_list(w, Palette::dark_table(), 1344, workshop::Clock::now()).any());
  EXPECT_TRUE(has(list, "Free \u00B7 v2.2.0"));
  EXPECT_TRUE(has(list, "INSTALLED \u00B7 1.1.1"));
  EXPECT_TRUE(has(list, "UPDATE TO 1.7.0"));
  EXPECT_TRUE(has(list, "1.6.1 \u2192 1.7.0"));
  EXPECT_TRUE(has(texts(workshop::header_view(w, Palette::dark_table()).any()), "UPDATE ALL"));
  // Kettlow was up to date. Lowering its installed version makes it the second app with an update
  // beside Glimmick, and from two on the button carries the count.
  w.installed["kettlow"].version = {1, 0, 0};
  EXPECT_TRUE(has(texts(workshop::header_view(w, Palette::dark_table()).any()), "UPDATE ALL (2)"));
  // An app with a job no longer counts as waiting for an update. With both of them queued nothing
  // is left to update, so the button goes.
  w.enqueue_install("glimmick", workshop::Clock::now());
  w.enqueue_install("kettlow", workshop::Clock::now());
  EXPECT_FALSE(has(texts(workshop::header_view(w, Palette::dark_table()).any()), "UPDATE ALL"));
}

TEST(WorkshopViews, Overlays) {
  Workshop w = demo();
  // Neither overlay has anything to show yet: no app has the key "gone", and Glimmick has no
  // screenshots for the viewer to open. The view answers with an empty optional instead of an
  // empty card.
  w.confirm_uninstall = "gone";
  w.selected = "glimmick";
  w.viewer = 9;
  EXPECT_FALSE(workshop::overlay_view(w, Palette::dark_table(), 1280, 762, nullptr, 1));
  // The viewer's index is still set here, so this also shows that the confirmation comes before
  // the viewer when both are asked for.
  w.confirm_uninstall = "caddry";
  auto confirm = workshop::overlay_view(w, Palette::dark_table(), 1280, 762, nullptr, 1);
  ASSERT_TRUE(confirm);
  EXPECT_TRUE(has(texts(confirm->any()), "Uninstall Caddry?"));
  w.confirm_uninstall.reset();
  // The index is still 9, past the end of the three screenshots. The viewer falls back to the last
  // one, hence "3 / 3" below.
  w.apps[1].screenshots.assign(3, apps::AppShot{});
  auto viewer = workshop::overlay_view(w, Palette::dark_table(), 1280, 762, nullptr, 1);
  ASSERT_TRUE(viewer);
  const Texts t = texts(viewer->any());
  EXPECT_TRUE(has(t, "3 / 3"));
  EXPECT_TRUE(has(t, "GLIMMICK \u00B7 SCREENSHOTS"));
}

TEST(WorkshopViews, DescriptionLinksOpenAndEverythingElseIsDropped) {
  namespace lm = library::msg;
  // Gives the address of a link message and nothing for any other message, so one comparison
  // checks both the kind of the message and its content.
  const auto open = [](const workshop::Message& m) -> std::optional<std::string> {
    if (const auto* link = std::get_if<workshop::msg::OpenLink>(&m)) return link->url;
    return std::nullopt;
  };
  EXPECT_EQ(open(workshop::from_description(lm::OpenLink{"https://example.invalid/guide"})),
            "https://example.invalid/guide");
  // A link wrapped for one simulator must come out as the same plain link; the wrapper is taken
  // off and its simulator plays no part on this page.
  EXPECT_EQ(open(workshop::from_description(library::for_sim(Simulator::fs2024, lm::OpenLink{"https://e.invalid/x"}))),
            "https://e.invalid/x");
  for (const library::Message& other : {library::Message(lm::Noop{}), library::Message(lm::ToggleDescription{})})
    EXPECT_TRUE(std::holds_alternative<workshop::msg::RichIgnored>(workshop::from_description(other)));
}

// The details page's bar fills its share of the width from the left edge, as
// high as its canvas, and draws nothing else; a share it cannot read fills
// nothing.
TEST(WorkshopViews, TheProgressBarFillsItsShareAndNothingElse) {
  struct Case {
    const char* what;
    float fraction;
    std::optional<float> width;  // of the one fill; none: nothing drawn
  };
  // With bounds 200 wide, 0.5 gives 100, and 1.7 is held at 1 and gives 200. Not-a-number has a
  // row of its own because it fails every ordered comparison, so limits at 0 and 1 need not catch
  // it.
  const Case cases[] = {{"below 0", -0.3f, std::nullopt},
                        {"0", 0, std::nullopt},
                        {"not a number", std::numeric_limits<float>::quiet_NaN(), std::nullopt},
                        {"half", 0.5f, 100},
                        {"above 1", 1.7f, 200}};
  const ui::Color fill = ui::Color::from_hex(0x3A6EA5);
  // The position is not zero on purpose: the fill is expected at 0, 0 below, since drawing happens
  // in the canvas's own coordinates. Adding 30 and 40 to the path would shift the bar twice.
  const ui::Rect bounds{30, 40, 200, 12};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ui::canvas::Geometry drawn = workshop::progress_draw(workshop::ProgressBar(fill, c.fraction), bounds);
    EXPECT_EQ(drawn.size(), bounds.size());
    if (!c.width) {
      EXPECT_TRUE(drawn.commands().empty());
      continue;
    }
    // Checked with an assert, because the next line reads the first command and must not do so on
    // an empty list.
    ASSERT_EQ(drawn.commands().size(), 1u);
    const auto* bar = std::get_if<ui::canvas::op::FillPath>(&drawn.commands()[0]);
    ASSERT_NE(bar, nullptr);
    const ui::Rect drawn_box = bar->path.bounds();
    EXPECT_NEAR(drawn_box.x, 0, 1e-4);
    EXPECT_NEAR(drawn_box.y, 0, 1e-4);
    EXPECT_NEAR(drawn_box.width, *c.width, 1e-4);
    EXPECT_NEAR(drawn_box.height, 12, 1e-4);
    EXPECT_EQ(std::get<ui::Color>(bar->fill.style), fill);
  }
}

// The uninstall question leaves the window as it is around its card (the
// window's own veil dims the page), and the viewer does too.
TEST(WorkshopViews, OverlayBackdropsDrawNothingOverThePage) {
  // Comes before the default text engine and image info are used, as Qt needs its application
  // object before it can work with fonts.
  ASSERT_TRUE(ui::qt::ensure_application());
  for (const bool dark : {false, true}) {
    Workshop w = demo();
    w.confirm_uninstall = "caddry";
    const Palette palette = dark ? Palette::dark_table() : Palette::light();
    ui::runtime::Application<Workshop, workshop::Message> screen;
    screen.state = std::make_shared<Workshop>(std::move(w));
    // Messages are recorded by the harness but change nothing. If Dismiss were carried out,
    // overlay_view would return an empty optional and the view below would dereference it.
    screen.update = [](Workshop&, workshop::Message) { return workshop::Task::none(); };
    screen.view = [palette](const Workshop& s) { return *workshop::overlay_view(s, palette, 900, 600, nullptr, 1); };
    ui::runtime::Harness<Workshop, workshop::Message> h(
        std::move(screen), {900, 600}, {&ui::render::default_text_engine(), &ui::render::default_image_info()});
    // The page is rendered on white and read at a point beside the card. Any tint laid over it
    // would pull the channels below 0.99, with the dark palette as with the light one.
    const ui::Color corner = ui::runtime::pixel(h.render(1, ui::Color::white()), 4, 4);
    EXPECT_GT(corner.r, 0.99f) << (dark ? "dark" : "light");
    EXPECT_GT(corner.b, 0.99f) << (dark ? "dark" : "light");
    // The same corner that shows no drawing must still take the press, so the backdrop is
    // invisible but present.
    h.click({4, 4});
    ASSERT_EQ(h.messages().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<workshop::msg::Dismiss>(h.messages()[0]));
  }
}

// Only a press beside an overlay's card closes it: one on the viewer's
// picture, title, counter, caption or the card's own padding, or on the
// confirmation's padding, leaves it open. Laid out with the mono text engine
// in a 1280 x 762 page: the viewer's card spans 80..1200 x 35..727, the
// confirmation's 420..860 around the middle.
TEST(WorkshopViews, APressInsideAnOverlayCardKeepsItOpen) {
  // Fixed text measures keep the card's layout, and so the points below, independent of the fonts
  // on the PC. The harness holds a pointer to this engine, which therefore has to outlive it.
  fixtures::MonoTextEngine engine;
  Workshop w = demo();
  w.selected = "glimmick";
  w.viewer = 0;
  w.apps[1].screenshots.assign(3, apps::AppShot{});
  w.apps[1].screenshots[0].caption = "Runway view";
  // The screenshots and the caption were set by index while the viewer goes by the selected key,
  // so both have to mean the same app.
  ASSERT_EQ(w.apps[1].key, "glimmick");
  struct Case {
    const char* what;
    bool confirm;
    ui::Point at;
    bool closes;
  };
  // The padding points lie 5 inside an edge: 85 against the viewer card's left edge at 80, 1195
  // against its right edge at 1200, 425 against the confirmation's left edge at 420. The point 20,
  // 20 is outside both cards.
  const Case cases[] = {
      {"the picture", false, {640, 380}, false},           {"the title", false, {110, 61}, false},
      {"the counter", false, {1125, 61}, false},           {"the caption", false, {640, 640}, false},
      {"the card's corner", false, {85, 722}, false},      {"the card's right padding", false, {1195, 400}, false},
      {"beside the viewer's card", false, {20, 20}, true}, {"the confirmation's padding", true, {425, 381}, false},
      {"beside the confirmation", true, {20, 20}, true},
  };
  for (const Case& c : cases) {
    Workshop state = w;
    // The viewer stays set in the copy; the confirmation is the one drawn, as it goes first.
    if (c.confirm) state.confirm_uninstall = "caddry";
    ui::runtime::Application<Workshop, workshop::Message> screen;
    screen.state = std::make_shared<Workshop>(std::move(state));
    screen.update = [](Workshop&, workshop::Message) { return workshop::Task::none(); };
    screen.view = [](const Workshop& s) {
      return *workshop::overlay_view(s, Palette::dark_table(), 1280, 762, nullptr, 1);
    };
    ui::runtime::Harness<Workshop, workshop::Message> h(std::move(screen), {1280, 762}, ui::Services{&engine, nullptr});
    h.click(c.at);
    // Looks for Dismiss among all messages instead of counting them, because a press inside the
    // card may send a message of its own.
    const bool closed = std::any_of(h.messages().begin(), h.messages().end(), [](const workshop::Message& m) {
      return std::holds_alternative<workshop::msg::Dismiss>(m);
    });
    EXPECT_EQ(closed, c.closes) << c.what;
  }
}

}  // namespace
