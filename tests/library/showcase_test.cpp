// The product page's bodies: their pieces' choices, and both bodies laid out
// and drawn for every product of the demo catalog, owned and not.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "library/showcase/showcase.h"
#include "ui/render/fonts.h"
#include "ui/runtime/headless.h"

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
      resource("resource", "Documentation"), resource("resource", "Quick Tips"), resource("resource", "Paint kit"),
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

}  // namespace
