#include "capture/builders.h"
#include "capture/scenarios.h"

namespace capture {

namespace {

Step library(std::uint64_t delay_ms, library::Message m) { return message(delay_ms, msg::Library{std::move(m)}); }
Step open_product(std::uint64_t delay_ms, const char* slug) {
  return library(delay_ms, library::msg::App{library::request::OpenProduct{slug}});
}
Step filter(std::uint64_t delay_ms, catalog::Filter f) { return library(delay_ms, library::msg::SetCatalogFilter{f}); }
Step scroll(std::uint64_t delay_ms, float y) { return message(delay_ms, msg::ScrollPageTo{y}); }

Script catalogue() {
  return {
      theme(100, ThemeChoice::Dark),
      message(100, msg::Navigate{Page::Catalog}),
      shot(2000, "28-catalogue"),
      library(100, library::msg::Select{"cat:merrow"}),
      shot(1200, "28b-catalogue-survol"),
      library(100, library::msg::Deselect{"cat:merrow"}),
      filter(100, catalog::FilterFictional{}),
      shot(1200, "28c-catalogue-fictifs"),
      filter(100, catalog::FilterAll{}),
      library(100, library::msg::SortBy{catalog::Sort::Name}),
      shot(1200, "28d-catalogue-nom"),
      library(100, library::msg::SortBy{catalog::Sort::Featured}),
      simulator(100, Simulator::fs2020),
      shot(1200, "28h-catalogue-fs2020"),
      scroll(100, 700),
      shot(1000, "28i-catalogue-fs2020-bas"),
      scroll(100, 0),
      simulator(100, Simulator::fs2024),
      theme(100, ThemeChoice::Light),
      shot(1500, "28e-catalogue-clair"),
      filter(100, catalog::FilterFictional{}),
      shot(1200, "28j-catalogue-clair-fictifs"),
      filter(100, catalog::FilterAll{}),
      theme(100, ThemeChoice::Dark),
      open_product(100, "vantor"),
      shot(2000, "28f-catalogue-fiche"),
      message(100, msg::Product{product::pmsg::Back{}}),
      shot(2000, "28g-catalogue-retour"),
      end(),
  };
}

Script fiche() {
  return {
      theme(100, ThemeChoice::Dark),
      open_product(100, "corvane"),
      shot(1800, "09e-fiche-avant-maj"),
      scroll(100, 520),
      shot(900, "09b-fiche-bas"),
      library(100, library::msg::OpenManage{"corvane"}),
      shot(900, "09c-manage-installs"),
      library(100, library::msg::Back{}),
      library(100, library::msg::OpenChangelog{"corvane"}),
      shot(900, "09h-changelog"),
      library(100, library::msg::Back{}),
      scroll(100, 300),
      message(100, msg::OpenAbout{}),
      shot(1200, "09i-about-sur-fiche"),
      message(100, msg::CloseAbout{}),
      scroll(100, 0),
      theme(100, ThemeChoice::Light),
      shot(1200, "09f-fiche-clair"),
      library(100, library::msg::OpenManage{"corvane"}),
      shot(900, "09g-manage-installs-clair"),
      library(100, library::msg::Back{}),
      end(),
  };
}

}  // namespace

std::vector<Scenario> product_scenarios() { return {{"catalogue", catalogue}, {"fiche", fiche}}; }

}  // namespace capture
