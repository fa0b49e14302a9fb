#include <nlohmann/json.hpp>

#include "apps/feed.h"
#include "capture/builders.h"
#include "capture/scenarios.h"

namespace capture {

namespace {

Step ws(std::uint64_t delay_ms, workshop::Message m) { return message(delay_ms, msg::Workshop{std::move(m)}); }
Step navigate(std::uint64_t delay_ms, Page page) { return message(delay_ms, msg::Navigate{page}); }

namespace w = workshop::msg;

Script workshop_script() {
  return {theme(100, ThemeChoice::Dark),
          navigate(100, Page::Workshop),
          shot(1500, "30a-workshop"),
          ws(100, w::Hover{"glimmick"}),
          shot(500, "30b-survol"),
          ws(100, w::Hover{std::nullopt}),
          message(100, msg::ScrollPageTo{600}),
          shot(500, "30c-bas"),
          message(100, msg::ScrollPageTo{0}),
          ws(100, w::OpenApp{"parlowen"}),
          shot(2200, "30d-page"),
          message(100, msg::ScrollWorkshopTo{620}),
          shot(500, "30e-page-bas"),
          message(100, msg::ScrollWorkshopTo{0}),
          ws(100, w::OpenViewer{1}),
          shot(900, "30f-visionneuse"),
          ws(100, w::Dismiss{}),
          ws(300, w::Install{"parlowen"}),
          shot(900, "30g-installation"),
          shot(3200, "30h-installee"),
          theme(100, ThemeChoice::Light),
          ws(100, w::BackToList{}),
          ws(1500, w::OpenApp{"glimmick"}),
          shot(2200, "30i-page-maj-clair"),
          ws(100, w::AskUninstall{"glimmick"}),
          shot(600, "30j-desinstaller-clair"),
          ws(100, w::Dismiss{}),
          navigate(100, Page::Workshop),
          shot(1200, "30k-workshop-clair"),
          end()};
}

// The program's own update as an offer the service would make: newer than
// the running version and required by the service, so it blocks the window.
apps::UpdateManifest demo_offer() {
  apps::UpdateManifest offer;
  offer.min_version = catalog::Version{1, 3, 0};
  offer.version = catalog::Version{1, 3, 0};
  return offer;
}

// The built-in document lists only the companion apps; the service's feed
// also lists this program, and a newer version of it is what the About card
// offers and what its own app page installs.
std::string feed_with_newer_own_entry() {
  auto doc = nlohmann::ordered_json::parse(apps::builtin_feed_bytes());
  nlohmann::ordered_json own;
  own["key"] = apps::own_key;
  own["name"] = "Tarnwick";
  own["tagline"] = "The studio's news and your checklists come with it.";
  own["headline"] = "Installs and updates what you bought.";
  own["color"] = "#C2991E";
  own["description_html"] =
      "<p>Tarnwick installs and updates the add-ons you bought, shows the studio's news and keeps your "
      "checklists at hand.</p>";
  own["features"] = {"Works again with the renewed service site", "Faster start-up"};
  own["requirements"] = {"Windows 10 or 11 (64-bit)"};
  own["version"] = "1.3.0";
  own["released"] = "2026-10-14";
  own["notes"]["en"] = "Works with the renewed service site again.";
  own["installer"]["url"] = "https://www.quillmoor.example/downloads/apps/tarnwick/Tarnwick-Setup-1.3.0.zip";
  own["installer"]["size"] = 31457280;
  own["installer"]["sha256"] = "5d41402abc4b2a76b9719d911017c5925d41402abc4b2a76b9719d911017c592";
  own["installer"]["registry_key"] = "{0B7E4C52-9A13-4F6D-8E21-C4D95A7B3E60}_is1";
  doc["apps"].push_back(std::move(own));
  return doc.dump();
}

// The offer and both of its shots come within the demo download's 2.9 s:
// once that download ends the page calls 1.3.0 installed, while the offer
// still speaks of the running 1.2.0. Taking the offer then adds nothing, the
// download under way being that update.
Script own_update_script() {
  return {theme(100, ThemeChoice::Dark),
          message(100, msg::AppsFetched{api::Fresh{feed_with_newer_own_entry()}}),
          shot(1500, "50a-accueil"),
          navigate(100, Page::Workshop),
          shot(1500, "50b-workshop"),
          navigate(100, Page::About),
          shot(1500, "50c-about"),
          message(100, msg::CloseAbout{}),
          message(100, msg::ShowAppPage{"tarnwick"}),
          shot(2000, "50d-page"),
          ws(3300, w::Install{"tarnwick"}),
          shot(800, "50e-telechargement"),
          message(100, msg::UpdateOfferFetched{demo_offer()}),
          shot(600, "50f-bloque"),
          message(100, msg::StartSelfUpdate{}),
          shot(600, "50g-bloque-maj"),
          end()};
}

Script since_script() {
  return {theme(100, ThemeChoice::Dark), shot(1500, "35a-depuis"),
          // The banner's line of a companion app opens its page.
          message(100, msg::ShowAppPage{"parlowen"}), shot(2200, "35b-appli-depuis-le-bandeau"),
          navigate(100, Page::Library), message(100, msg::ScrollPageTo{0}), theme(100, ThemeChoice::Light),
          shot(1500, "35c-depuis-clair"), end()};
}

Script wide_script() {
  return {theme(100, ThemeChoice::Dark),
          message(100, msg::ResizeWindow{ui::Size{2560, 1440}}),
          navigate(1500, Page::Workshop),
          ws(100, w::OpenApp{"parlowen"}),
          shot(2200, "largeur-appli"),
          navigate(100, Page::Library),
          message(100, msg::OpenProduct{"vantor", Simulator::fs2024}),
          shot(3500, "largeur-fiche"),
          end()};
}

}  // namespace

std::vector<Scenario> workshop_scenarios() {
  return {{"workshop", workshop_script},
          {"maj-tarnwick", own_update_script},
          {"depuis", since_script},
          {"largeur", wide_script}};
}

}  // namespace capture
