#include "capture/builders.h"
#include "capture/script.h"

namespace capture {

// The scenario of a run without a name: the library, the product page and the
// light theme, as the screens join; the steps of screens still to come keep
// their places.
Script full_scenario() {
  return {
      theme(100, ThemeChoice::Dark),
      shot(1500, "01-bibliotheque"),
      awaiting_screen(100),  // Library: open the product page of "corvane"
      shot(1500, "09e-fiche-avant-maj"),
      awaiting_screen(100),   // Product: close
      awaiting_screen(1200),  // Library: close the overlay
      awaiting_screen(100),   // Library: hover "merrow"
      awaiting_screen(100),   // Library: entry menu of "merrow"
      shot(500, "02-menu"),
      awaiting_screen(100),  // Library: close the overlay
      awaiting_screen(100),  // Library: changelog of "corvane"
      message(600, msg::ScrollChangelogTo{420}),
      shot(500, "03a-changelog-repere"),
      awaiting_screen(100),  // Library: close the overlay
      awaiting_screen(100),  // Library: changelog of "vantor"
      shot(700, "03-changelog"),
      awaiting_screen(100),  // Library: update "vantor"
      shot(2000, "03b-changelog-en-cours"),
      shot(11500, "03c-changelog-installe"),
      awaiting_screen(100),  // Library: close the overlay
      awaiting_screen(100),  // Library: update "corvane"
      awaiting_screen(100),  // Library: update "vantor"
      awaiting_screen(100),  // Library: update "merrow"
      simulator(100, Simulator::fs2020),
      awaiting_screen(100),  // Library: update "corvane"
      simulator(100, Simulator::fs2024),
      shot(2500, "04-telechargement"),
      awaiting_screen(100),  // Library: ask to uninstall "merrow"
      shot(600, "05-desinstaller"),
      awaiting_screen(100),  // Library: close the overlay
      awaiting_screen(100),  // Library: open the product page of "corvane"
      shot(540, "08-transition-aller"),
      shot(1000, "09-fiche"),
      message(100, msg::ScrollProductTo{520}),
      shot(400, "09b-fiche-bas"),
      message(100, msg::ScrollProductTo{0}),
      awaiting_screen(100),  // Product: manage-installs panel of "corvane"
      shot(700, "09c-manage-installs"),
      awaiting_screen(100),  // Product: ask to uninstall "corvane" from FS2020
      shot(500, "09d-desinstaller-fs2020"),
      awaiting_screen(100),  // Library: close the overlay
      awaiting_screen(100),  // Library: close the overlay
      awaiting_screen(100),  // Product: close
      shot(540, "10-transition-retour"),
      shot(1000, "11-retour"),
      theme(100, ThemeChoice::Light),
      shot(700, "06-clair"),
      message(100, msg::ShowDemoNotices{}),
      shot(900, "06b-clair-notifications"),
      simulator(100, Simulator::fs2020),
      message(100, msg::ToggleDemoLibrary{}),
      message(100, msg::ResizeWindow{ui::Size{960, 720}}),
      shot(1300, "07-fs2020-deconnecte-etroit"),
      end(),
  };
}

}  // namespace capture
