/*
 * Scripts the catalogue and the product pages for screenshot runs, along with the overlays,
 * purchases, installs and simulator switches that belong to them. A script is a list of steps,
 * each a wait in milliseconds followed by a message or a named shot, so the wait on a shot decides
 * which moment of an animation it catches. Messages reach the library either directly or through
 * the open product page, and small helpers build both kinds. Theme, filter, scroll, simulator and
 * ownership last from step to step, so scripts set them first and put them back where a later shot
 * needs it.
 */
#include "capture/builders.h"
#include "capture/fixtures.h"
#include "capture/scenarios.h"

namespace capture {

namespace {

// Sends a message straight to the library, whatever page is open; on_page below sends the same
// kind of message by way of the product page.
Step library(std::uint64_t delay_ms, library::Message m) { return message(delay_ms, msg::Library{std::move(m)}); }
// Opens the page through the library's own request to the app, the path used when the library asks
// for a product, rather than by a direct navigation.
Step open_product(std::uint64_t delay_ms, const char* slug) {
  return library(delay_ms, library::msg::App{library::request::OpenProduct{slug}});
}
// A filter stays until another replaces it, so a script that narrows the catalogue sends FilterAll
// before it shoots the full list again.
Step filter(std::uint64_t delay_ms, catalog::Filter f) { return library(delay_ms, library::msg::SetCatalogFilter{f}); }
// Scrolls the page underneath, such as the catalogue; an open product page has its own position,
// set by scroll_product. Both take a target position and not a distance, so 0 goes back to the
// top.
Step scroll(std::uint64_t delay_ms, float y) { return message(delay_ms, msg::ScrollPageTo{y}); }
Step scroll_product(std::uint64_t delay_ms, float y) { return message(delay_ms, msg::ScrollProductTo{y}); }
Step page(std::uint64_t delay_ms, product::Message m) { return message(delay_ms, msg::Product{std::move(m)}); }
Step close_product(std::uint64_t delay_ms) { return page(delay_ms, product::pmsg::Back{}); }
// Wraps twice: the library message goes into the product page's message, and page wraps that for
// the app. It therefore only makes sense after open_product.
Step on_page(std::uint64_t delay_ms, library::Message m) {
  return page(delay_ms, product::pmsg::Library{std::move(m)});
}
// Puts the product back to not owned for the rest of the script. Scripts send it before
// open_product when they want the showcase from the start.
Step forget(std::uint64_t delay_ms, const char* slug) { return library(delay_ms, library::msg::ForgetOwned{slug}); }
// Sets the state of the wait for a purchase directly: false for a wait under way, true for one
// that has run out, so no script has to sit through the real time.
Step watch(std::uint64_t delay_ms, bool expired) { return message(delay_ms, msg::WatchPurchase{expired}); }

// Each variation is undone before the next: the selection, the filter, the sort order, then the
// scroll and the simulator. The light-theme shots thus start again from the full FS2024 list, and
// the last two show a product opened from the catalogue and the return to it.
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

// The overlays are opened at a scrolled position and closed again before the page moves on, since
// Back closes the overlay on top. The scroll goes to 0 before the light shot, which shows the top
// of the page.
Script fiche() {
  return {
      theme(100, ThemeChoice::Dark),
      open_product(100, "corvane"),
      shot(1800, "09e-fiche-avant-maj"),
      scroll_product(100, 520),
      shot(900, "09b-fiche-bas"),
      library(100, library::msg::OpenManage{"corvane"}),
      shot(900, "09c-manage-installs"),
      library(100, library::msg::Back{}),
      library(100, library::msg::OpenChangelog{"corvane"}),
      shot(900, "09h-changelog"),
      library(100, library::msg::Back{}),
      scroll_product(100, 300),
      message(100, msg::OpenAbout{}),
      shot(1200, "09i-about-sur-fiche"),
      message(100, msg::CloseAbout{}),
      scroll_product(100, 0),
      theme(100, ThemeChoice::Light),
      shot(1200, "09f-fiche-clair"),
      library(100, library::msg::OpenManage{"corvane"}),
      shot(900, "09g-manage-installs-clair"),
      library(100, library::msg::Back{}),
      end(),
  };
}

// An install followed from its start to its end. At the simulated speed of
// 8 % a second the download would outlast the run, so the script sets a
// speed at which, with the pause, it ends before the last shot.
constexpr float telechargement_speed = 0.125f;

// Traced at 0.125 a second, a full download takes 8 s. It runs 0.4 s before the pause, stands
// still for 3.6 s, then runs 2.6 s to the shot after resuming, about 3 s or 37.5 %. The last 6 s
// bring it to 9 s, one more than needed, so a slower speed or shorter waits could leave the final
// shot unfinished.
Script telechargement() {
  // Names the simulator for the install and for both pause toggles alike; a toggle sent for
  // another simulator would not address this install.
  const auto fs2020 = [](library::Message m) { return library::for_sim(Simulator::fs2020, std::move(m)); };
  return {
      theme(100, ThemeChoice::Dark),
      library(0, library::msg::SetSimulatedSpeed{telechargement_speed}),
      open_product(800, "vantor"),
      shot(1500, "20a-avant"),
      on_page(100, fs2020(library::msg::Install{"vantor"})),
      shot(300, "20b-demarrage"),
      on_page(100, fs2020(library::msg::TogglePause{"vantor"})),
      shot(3500, "20c-pause"),
      on_page(100, fs2020(library::msg::TogglePause{"vantor"})),
      shot(2600, "20d-reprise"),
      shot(6000, "20e-installe"),
      end(),
  };
}

// Follows one purchase through waiting, run out, signed out and arrived. The second sign-in toggle
// undoes the first, and the wait is started afresh because the earlier one had been set to
// expired; only then does the account arrive to end it.
Script achat() {
  return {
      theme(100, ThemeChoice::Dark),
      forget(100, "vantor"),
      open_product(100, "vantor"),
      watch(1500, false),
      shot(600, "27-achat-attente"),
      watch(100, true),
      shot(600, "27b-achat-introuvable"),
      message(100, msg::ToggleSignedIn{}),
      shot(600, "27c-achat-deconnecte"),
      message(100, msg::ToggleSignedIn{}),
      watch(100, false),
      // The fake account lists the product: the wait ends with its notice.
      message(100, msg::Account{account::ShowDemo{fake_account()}}),
      shot(1300, "27d-achat-arrive"),
      end(),
  };
}

// Sends nothing after the page opens, so the pictures change by themselves. The shots fall 2.7,
// 9.7 and 16.7 s after opening; the 7 and 14 in their names count from the first shot.
Script diapo() {
  return {
      theme(100, ThemeChoice::Dark),
      forget(100, "vantor"),
      open_product(100, "vantor"),
      shot(2700, "18-diapo-depart"),
      shot(7000, "18b-diapo-7s"),
      shot(7000, "18c-diapo-14s"),
      end(),
  };
}

// The same slideshow on a product that is not forgotten first. After picture 2 is chosen by hand,
// shots follow at 0.4, 1.6 and 8.6 s: during the fade, once it has settled, and after the 7 s in
// which it can move on alone.
Script diapo_possede() {
  return {
      theme(100, ThemeChoice::Dark),      open_product(100, "corvane"),
      shot(2300, "24-possede-depart"),    page(100, product::pmsg::ShowHero{2}),
      shot(400, "24b-possede-fondu"),     shot(1200, "24c-possede-choisie"),
      shot(7000, "24d-possede-auto"),     page(100, product::pmsg::SetMode{product::ProductMode::Showcase}),
      shot(1000, "24e-possede-showcase"), theme(100, ThemeChoice::Light),
      shot(1000, "24f-possede-clair"),    end(),
  };
}

// Goes down the page of a product that is not owned. The viewer opens on picture 2 and steps on by
// one, and it is closed before the scroll so that the next shots show the page itself. The return
// to 0 lets the light shot be compared with the first one.
Script vitrine() {
  return {
      theme(100, ThemeChoice::Dark),
      forget(100, "vantor"),
      open_product(100, "vantor"),
      shot(2600, "17-vitrine-haut"),
      page(100, product::pmsg::ShowHero{2}),
      shot(400, "17e-diapo-fondu"),
      shot(1200, "17f-diapo-pose"),
      library(100, library::msg::OpenViewer{"vantor", 2}),
      shot(900, "17g-visionneuse"),
      library(100, library::msg::ViewerStep{1}),
      shot(700, "17h-visionneuse-suivante"),
      library(100, library::msg::Back{}),
      scroll_product(100, 520),
      shot(700, "17b-vitrine-milieu"),
      scroll_product(100, 1100),
      shot(700, "17c-vitrine-bas"),
      scroll_product(100, 0),
      theme(100, ThemeChoice::Light),
      shot(1200, "17d-vitrine-clair"),
      end(),
  };
}

// The demo library is toggled before the catalogue opens and is not toggled back, so all four
// shots are taken without it.
Script promo() {
  return {
      theme(100, ThemeChoice::Dark),
      message(100, msg::ToggleDemoLibrary{}),  // installed add-ons and ownership put aside
      message(100, msg::Navigate{Page::Catalog}),
      shot(2500, "60a-catalogue-promo"),
      open_product(100, "corvane"),
      shot(2500, "60b-fiche-promo"),
      theme(100, ThemeChoice::Light),
      shot(2000, "60c-fiche-promo-clair"),
      close_product(100),
      shot(2000, "60d-catalogue-promo-clair"),
      end(),
  };
}

// Shoots the same depth, 380, on two products. The scroll waits 2.3 s after opening, so that it
// reaches a page already in place. For the last shot only the simulator changes: the page stays
// open and no new scroll is sent.
Script compat() {
  return {
      theme(100, ThemeChoice::Dark),
      simulator(100, Simulator::fs2024),
      open_product(100, "ferrant-lib"),
      scroll_product(2300, 380),
      shot(1000, "compat-ferrant-fs2024"),
      close_product(100),
      simulator(1500, Simulator::fs2020),
      open_product(100, "brakka"),
      scroll_product(2300, 380),
      shot(1000, "compat-brakka-fs2020"),
      simulator(100, Simulator::fs2024),
      shot(1500, "compat-brakka-fs2024"),
      end(),
  };
}

// Sends the app's general Back twice instead of the product page's own. The first leaves the
// product page and the second closes the changelog, so the same message is tried against two
// different things on top.
Script retour() {
  return {
      theme(100, ThemeChoice::Dark),         open_product(100, "corvane"),
      shot(1900, "25-retour-fiche"),         message(100, msg::Back{}),
      shot(1600, "25b-retour-bibliotheque"), library(100, library::msg::OpenChangelog{"vantor"}),
      shot(900, "25c-retour-changelog"),     message(100, msg::Back{}),
      shot(800, "25d-retour-ferme"),         end(),
  };
}

// Visits six product pages in one pass, always in the dark theme, with the same three steps for
// each.
Script accroches() {
  Script s{theme(100, ThemeChoice::Dark)};
  // Slug and shot name side by side. Both are string literals, so the pointers stay valid after
  // this function returns and the steps are played.
  const std::pair<const char*, const char*> pages[] = {{"vantor", "23-vantor"},         {"corvane", "23b-corvane"},
                                                       {"merrow", "23c-merrow"},        {"dunmore", "23d-dunmore"},
                                                       {"mighty-orrisk", "23e-orrisk"}, {"747-tallow", "23f-tallow"}};
  for (const auto& [slug, name] : pages) {
    // The long wait comes before the opening, not after the closing, because the previous page
    // must finish its closing wipe first. One page takes 1850 + 1300 + 100 = 3250 ms, so six take
    // 19.5 s.
    s.push_back(open_product(1850, slug));
    s.push_back(shot(1300, name));
    s.push_back(close_product(100));
  }
  s.push_back(end());
  return s;
}

// Catches the simulator switch on its way, 90 ms after the message, first in the library and then
// on an open product page; a slightly longer wait would show it nearly done. FS2024 is set at the
// start so that the switch to FS2020 is a real change.
Script bascule() {
  return {
      theme(100, ThemeChoice::Dark),      simulator(100, Simulator::fs2024), simulator(1300, Simulator::fs2020),
      shot(90, "15-bascule-milieu"),      shot(500, "15b-bascule-fin"),      open_product(100, "corvane"),
      simulator(1700, Simulator::fs2024), shot(90, "15c-heros-milieu"),      end(),
  };
}

// The product is dropped before its page opens, so the page and both overlays are shown for
// someone who does not own it. Signing out comes last, as it would change the shots before it; the
// library is then shot again once the page is closed.
Script non_achete() {
  return {
      theme(100, ThemeChoice::Dark),
      library(100, library::msg::DropOwned{"corvane"}),
      shot(1800, "29-non-achete-bibliotheque"),
      open_product(100, "corvane"),
      shot(2100, "29b-non-achete-fiche"),
      on_page(100, library::msg::OpenManage{"corvane"}),
      shot(800, "29c-non-achete-installs"),
      library(100, library::msg::Back{}),
      on_page(100, library::msg::OpenChangelog{"corvane"}),
      shot(800, "29d-non-achete-changelog"),
      library(100, library::msg::Back{}),
      message(100, msg::ToggleSignedIn{}),
      close_product(100),
      shot(1200, "29e-pas-connecte-bibliotheque"),
      end(),
  };
}

// Ownership is taken away last and with the page still open, so the final shot shows that page
// change to its showcase in place. The three shots before it need the product owned.
Script orrisk() {
  return {
      theme(100, ThemeChoice::Dark),
      shot(2100, "20a-orrisk-bibliotheque"),
      open_product(100, "mighty-orrisk"),
      shot(1200, "20-orrisk-tableau"),
      on_page(100, library::msg::OpenManage{"mighty-orrisk"}),
      shot(800, "20b-orrisk-installs"),
      library(100, library::msg::Back{}),
      forget(100, "mighty-orrisk"),
      shot(1200, "20c-orrisk-vitrine"),
      end(),
  };
}

// An add-on whose Community link leads nowhere: its page and its manage
// panel, on a throw-away disk the library rescans.
Script liens() {
  // Built once because it is sent twice, in the light and then in the dark theme. It is const, so
  // each use copies it and the second is as complete as the first. It names FS2024, the same
  // simulator the dead link is made for.
  const Message manage =
      msg::Product{product::pmsg::Library{library::for_sim(Simulator::fs2024, library::msg::OpenManage{"dunmore"})}};
  // FS2024 is the simulator a screenshot run starts on.
  return {
      theme(100, ThemeChoice::Dark),
      // The demo library has no folder on any disk, so nothing a user does
      // can leave a Community link dead; this writes a throw-away disk whose
      // link for the add-on leads nowhere, for the manage panel to show.
      message(100, msg::LeaveLinkDead{"dunmore", Simulator::fs2024}),
      open_product(100, "dunmore"),
      shot(2000, "21a-non-lie"),
      theme(100, ThemeChoice::Light),
      message(100, manage),
      shot(900, "21b-manage-lien-mort-clair"),
      library(100, library::msg::Back{}),
      // Opened again in the dark theme, over a picture of the page in its colours.
      theme(100, ThemeChoice::Dark),
      message(100, manage),
      shot(700, "21c-manage-lien-mort"),
      end(),
  };
}

// The showcase's about text and its video tabs, for a product never bought.
Script texte() {
  // Selects the Community group's tab; only the last value differs between the products, 3 for
  // vantor and 1 for merrow. On vantor the shots at 80 and 580 ms catch the tabs sliding and then
  // at rest.
  const auto community = [](float to) { return library::msg::SelectShowcaseTab{"Community", 0, to}; };
  return {
      theme(100, ThemeChoice::Dark),
      forget(100, "vantor"),
      open_product(100, "vantor"),
      library(1800, library::msg::ToggleDescription{}),
      scroll_product(100, 380),
      shot(900, "19-texte-vantor"),
      library(100, community(3)),
      shot(80, "19d-onglets-videos-glisse"),
      shot(500, "19e-onglets-videos-pose"),
      theme(100, ThemeChoice::Light),
      shot(1200, "19b-texte-vantor-clair"),
      theme(100, ThemeChoice::Dark),
      close_product(100),
      forget(100, "merrow"),
      // A page opens only once the closing wipe is over.
      open_product(1300, "merrow"),
      library(1200, library::msg::ToggleDescription{}),
      scroll_product(100, 380),
      library(100, community(1)),
      shot(400, "19c-texte-merrow"),
      end(),
  };
}

// Animations caught on their way: hovers, the mode switch, a modal rising,
// and the changelog's installed-version marker moving when an update lands.
Script anim() {
  // The update is followed in time only: at 8 % a second it needs 12.5 s, and this script sets no
  // other speed. The first marker shot comes at 12.45 s, just before the end, and the others at
  // 12.85, 13.25 and 13.65 s. A change of the simulated speed would need new waits here.
  return {
      theme(100, ThemeChoice::Dark),
      scroll(1100, 300),  // the tiles below the update cards
      library(100, library::msg::Select{"corvane"}),
      shot(400, "16-tuile-soulevee"),
      scroll(100, 0),
      library(100, library::msg::Select{"card:vantor"}),
      shot(400, "16a-carte-soulevee"),
      open_product(100, "corvane"),
      page(1800, product::pmsg::SetMode{product::ProductMode::Showcase}),
      shot(120, "16b-onglet-milieu"),
      shot(500, "16c-onglet-fin"),
      library(900, library::msg::OpenChangelog{"vantor"}),
      shot(160, "16d-fenetre-monte"),
      shot(700, "16e-fenetre-ouverte"),
      library(100, library::msg::Update{"vantor"}),
      shot(12450, "16f-repere-1"),
      shot(400, "16g-repere-2"),
      shot(400, "16h-repere-3"),
      shot(400, "16i-repere-fin"),
      end(),
  };
}

// What each simulator shows of the same add-ons: the library, two product
// pages with their build lines, and the settings' folders.
Script builds() {
  // Switches the simulator both in the library and under an open product page, with overlays
  // closed first so that the page itself is what changes. The page of dunmore opens while FS2020
  // is still chosen, which gives its FS2020 shot first; the settings are then shot on FS2024.
  return {
      theme(100, ThemeChoice::Dark),
      simulator(100, Simulator::fs2024),
      shot(1100, "14-biblio-fs2024"),
      simulator(100, Simulator::fs2020),
      shot(900, "14b-biblio-fs2020"),
      simulator(100, Simulator::fs2024),
      open_product(100, "corvane"),
      shot(1700, "14c-corvane-fs2024"),
      on_page(100, library::msg::OpenChangelog{"corvane"}),
      shot(800, "14d-corvane-changelog-fs2024"),
      library(100, library::msg::Back{}),
      on_page(100, library::msg::OpenManage{"corvane"}),
      shot(800, "14e-corvane-manage"),
      library(100, library::msg::Back{}),
      simulator(100, Simulator::fs2020),
      shot(900, "14f-corvane-fs2020"),
      close_product(100),
      open_product(1100, "dunmore"),  // once the closing wipe is over
      shot(1300, "14g-dunmore-fs2020"),
      simulator(100, Simulator::fs2024),
      shot(700, "14h-dunmore-fs2024"),
      message(100, msg::Navigate{Page::Settings}),
      shot(900, "14i-reglages-dossiers"),
      end(),
  };
}

}  // namespace

// The names are what a run is asked for by, and some differ from their functions, such as
// diapo-possede for diapo_possede. A new script needs a line here, since the functions cannot be
// seen outside this file.
std::vector<Scenario> product_scenarios() {
  return {{"catalogue", catalogue},
          {"fiche", fiche},
          {"telechargement", telechargement},
          {"achat", achat},
          {"diapo", diapo},
          {"diapo-possede", diapo_possede},
          {"vitrine", vitrine},
          {"promo", promo},
          {"compat", compat},
          {"retour", retour},
          {"accroches", accroches},
          {"bascule", bascule},
          {"non-achete", non_achete},
          {"orrisk", orrisk},
          {"texte", texte},
          {"anim", anim},
          {"builds", builds},
          {"liens", liens}};
}

}  // namespace capture
