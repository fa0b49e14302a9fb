// The product page's bodies: their pieces' choices, and both bodies laid out
// and drawn for every product of the demo catalog, owned and not.
#include "library/showcase/showcase.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "library_fixtures.h"
#include "ui/render/fonts.h"
#include "ui/runtime/headless.h"
#include "ui/widget/button.h"
#include "ui/widget/text.h"

namespace {

catalog::Resource resource(std::string family, std::string type, std::string url = "https://example.com/x") {
  catalog::Resource r;
  r.family = std::move(family);
  r.type = std::move(type);
  r.title = r.type;
  r.url = std::move(url);
  return r;
}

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

  product::Product guides_only;
  guides_only.resources = {list[0], list[1]};
  EXPECT_FALSE(product::resources_card(guides_only, Palette::dark_table()));
}

TEST(ShowcasePieces, MonthAndYearOfADate) {
  EXPECT_EQ(product::date_text(std::string("2025-03-05")), "Mar 2025");
  EXPECT_EQ(product::date_text(std::string("2026-12-31T10:00:00Z")), "Dec 2026");
  EXPECT_EQ(product::date_text(std::nullopt), "");
}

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

struct Body {
  library::LibraryState library;
  std::string slug;
  Simulator sim = Simulator::fs2024;
  bool showcase = false;
  Palette palette = Palette::dark_table();
};

ui::runtime::Application<Body, library::Message> body_app(std::shared_ptr<Body> body) {
  ui::runtime::Application<Body, library::Message> a;
  a.state = std::move(body);
  a.update = [](Body& b, library::Message m) {
    b.library.update(m, b.sim);
    return ui::Task<library::Message>::none();
  };
  a.view = [](const Body& b) {
    const product::Product& p = *b.library.product(b.slug);
    auto content = b.showcase ? showcase::view(b.library, p, b.sim, b.palette, true)
                              : showcase::dashboard_column(b.library, p, b.sim, b.palette, true);
    return ui::Element<library::Message>(ui::scrollable(content.any()).width(ui::Length::fill()));
  };
  return a;
}

TEST(ShowcaseBodies, EveryDemoProductLaysOutAndDrawsInBothModes) {
  qt();
  const library::LibraryState demo = library::demo_installed(false);
  ASSERT_FALSE(demo.products.empty());
  for (const product::Product& p : demo.products)
    for (bool showcase : {false, true})
      for (bool owned : {false, true})
        for (Simulator sim : {Simulator::fs2020, Simulator::fs2024}) {
          auto body = std::make_shared<Body>();
          body->library = demo;
          if (!owned) body->library.owned.erase(p.slug);
          body->slug = p.slug;
          body->sim = sim;
          body->showcase = showcase;
          ui::runtime::Harness<Body, library::Message> h(body_app(body), {1200, 900});
          // The showcase always has its DETAILS card; a dashboard may be empty
          // (an unreleased product that nobody has installed).
          if (showcase) {
            EXPECT_GT(h.bounds_of({}).height, 0) << p.slug;
          }
          (void)h.render();
        }
}

TEST(ShowcaseBodies, VersionHistoryOnlyForAServingBuildWithAChangelog) {
  library::LibraryState s = library::demo_installed(false);
  const Palette palette = Palette::light();
  for (const product::Product& p : s.products) {
    const catalog::Build* b = p.build_for(Simulator::fs2024);
    EXPECT_EQ(showcase::version_history(s, p, Simulator::fs2024, palette).has_value(), b && !b->changelog.empty())
        << p.slug;
  }
}

// What a built element says and what its buttons send, in drawing order
// (the kit's buttons print their labels in capitals).
struct Seen {
  std::vector<std::string> texts;
  std::vector<std::pair<std::string, std::optional<library::Message>>> buttons;  // label, message
  bool has(std::string_view text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }
  const std::optional<library::Message>* button(std::string_view label) const {
    for (const auto& [l, m] : buttons)
      if (l == label) return &m;
    return nullptr;
  }
};

void collect(const ui::Widget& w, Seen& out, std::string* label) {
  if (const auto* t = dynamic_cast<const ui::TextWidget*>(&w)) {
    std::string all;
    for (const auto& span : t->paragraph_text.spans) all += span.text;
    if (label) *label += all;
    out.texts.push_back(std::move(all));
  }
  if (const auto* b = dynamic_cast<const ui::ButtonWidget*>(&w)) {
    std::string own;
    for (const auto& child : w.children())
      if (child.widget()) collect(*child.widget(), out, &own);
    std::optional<library::Message> m;
    if (b->on_press) m = std::any_cast<library::Message>(b->on_press());
    out.buttons.emplace_back(own, std::move(m));
    return;
  }
  for (const auto& child : w.children())
    if (child.widget()) collect(*child.widget(), out, label);
}

Seen seen(const library::Element& e) {
  Seen out;
  const ui::AnyElement any = e.any();
  if (any.widget()) collect(*any.widget(), out, nullptr);
  return out;
}

// Whether `m` is `Inner` wrapped for `sim` (or unwrapped when `sim` is none).
template <class Inner>
bool sends(const std::optional<library::Message>* m, std::optional<Simulator> sim) {
  if (!m || !*m) return false;
  const auto* f = std::get_if<library::msg::ForSim>(&**m);
  if (sim.has_value() != (f != nullptr)) return false;
  if (f && f->sim != *sim) return false;
  return std::holds_alternative<Inner>(library::innermost(**m));
}

class UpdatePanel : public ::testing::Test {
 protected:
  library::LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0", {"fs2020", "fs2024"})});
  const Palette palette = Palette::dark_table();
  void install(Simulator sim, const char* build, const char* version) {
    s.installed_map[{sim, "vantor"}] = {build, std::nullopt, {}, catalog::Version::parse(version)};
  }
  Seen panel(Simulator sim, Simulator page) {
    return seen(library::update_panel(s, s.products[0], sim, page, palette));
  }
};

TEST_F(UpdatePanel, ThePanelOfTheOtherSimulatorActsOnItExceptForSigningIn) {
  install(Simulator::fs2020, "fs2020", "1.0.0");
  s.owned = {"vantor"};
  Seen other = panel(Simulator::fs2020, Simulator::fs2024);
  EXPECT_TRUE(other.has("Update available"));
  EXPECT_TRUE(sends<library::msg::Update>(other.button("UPDATE ON FS2020"), Simulator::fs2020));
  EXPECT_TRUE(sends<library::msg::OpenChangelog>(other.button("FULL CHANGELOG  \u2192"), Simulator::fs2020));
  Seen own = panel(Simulator::fs2020, Simulator::fs2020);
  EXPECT_TRUE(sends<library::msg::Update>(own.button("UPDATE ON FS2020"), std::nullopt));

  s.owned_known = false;
  Seen signed_out = panel(Simulator::fs2020, Simulator::fs2024);
  EXPECT_TRUE(signed_out.has("Sign in to update it from here."));
  EXPECT_TRUE(sends<library::msg::App>(signed_out.button("SIGN IN"), std::nullopt));
  EXPECT_EQ(signed_out.button("UPDATE ON FS2020"), nullptr);
}

TEST_F(UpdatePanel, AnotherBuildIsOfferedAsAReplacementNamedForTheUser) {
  install(Simulator::fs2024, "fs2020", "1.1.0");
  s.owned = {"vantor"};
  Seen p = panel(Simulator::fs2024, Simulator::fs2024);
  EXPECT_TRUE(p.has("New build for FS2024"));
  EXPECT_TRUE(p.has("You have the FS2020 build in FS2024. Replace it with the new FS2024 build?"));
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
  library::QueueEntry queued = head;
  queued.sim = Simulator::fs2024;
  queued.job.reset();
  queued.state = 2;
  s.downloads = {head, queued};

  Seen installing = panel(Simulator::fs2020, Simulator::fs2020);
  EXPECT_TRUE(installing.has("Installing on FS2020"));
  ASSERT_NE(installing.button("PAUSE"), nullptr);
  EXPECT_FALSE(*installing.button("PAUSE"));
  EXPECT_FALSE(*installing.button("CANCEL"));

  // Second in the queue, behind the other simulator's download: still
  // controllable, for its own simulator, and shown as waiting.
  Seen waiting = panel(Simulator::fs2024, Simulator::fs2020);
  EXPECT_TRUE(sends<library::msg::TogglePause>(waiting.button("PAUSE"), Simulator::fs2024));
  EXPECT_TRUE(sends<library::msg::Cancel>(waiting.button("CANCEL"), Simulator::fs2024));
  EXPECT_TRUE(waiting.has("Queued \u2014 starts when the current download ends"));
}

TEST_F(UpdatePanel, ReleaseNotesSkipSubLinesAndStopAtThree) {
  s.products[0].builds[0].changelog.front().lines = {{"lead-in detail", true}, {"one", false},   {"detail", true},
                                                     {"two", false},           {"three", false}, {"four", false}};
  install(Simulator::fs2020, "fs2020", "1.0.0");
  Seen p = panel(Simulator::fs2020, Simulator::fs2020);
  EXPECT_TRUE(p.has("one") && p.has("two") && p.has("three"));
  EXPECT_FALSE(p.has("four") || p.has("detail") || p.has("lead-in detail"));
  s.products[0].builds[0].changelog.front().lines.clear();
  EXPECT_NE(panel(Simulator::fs2020, Simulator::fs2020).button("FULL CHANGELOG  \u2192"), nullptr);
}

TEST_F(UpdatePanel, TheOtherSimulatorIsMentionedOnlyOnTheSameVersionOfTheSameBuild) {
  s.owned = {"vantor"};
  s.products[0].sims["fs2024"] = catalog::SimEntry{"fs2020", "full"};  // one build serves both
  const std::string note = "FS2024 is on 1.0.0 too. It's offered right after, from the same download.";
  install(Simulator::fs2020, "fs2020", "1.0.0");
  install(Simulator::fs2024, "fs2020", "1.0.0");
  EXPECT_TRUE(panel(Simulator::fs2020, Simulator::fs2020).has(note));
  s.hidden[1] = true;
  EXPECT_FALSE(panel(Simulator::fs2020, Simulator::fs2020).has(note));
  s.hidden[1] = false;
  install(Simulator::fs2024, "fs2020", "1.1.0");
  EXPECT_FALSE(panel(Simulator::fs2020, Simulator::fs2020).has(note));
  install(Simulator::fs2024, "fs2020", "1.0.0");
  s.products[0].sims["fs2024"] = catalog::SimEntry{"fs2024", "native"};  // each simulator its own build
  EXPECT_FALSE(panel(Simulator::fs2020, Simulator::fs2020).has(note));
}

}  // namespace
