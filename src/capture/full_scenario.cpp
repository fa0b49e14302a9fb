/*
 * Builds one ordered script that walks through the library, changelogs, updates, the product page
 * and finally the light theme. Each step acts on the state left by the steps before it, so moving,
 * adding or dropping one can change every later shot. Delays are short waits between neighbouring
 * steps, not times from the start.
 */
#include "capture/builders.h"
#include "capture/script.h"

namespace capture {

namespace {
// Wraps a library message in the application's message type, so library steps read like the
// others.
Step lib(std::uint64_t delay_ms, library::Message m) { return message(delay_ms, msg::Library{std::move(m)}); }
}  // namespace

// The scenario of a run without a name: the library, the product page and the
// light theme.
Script full_scenario() {
  // The numbers in shot names do not follow the order of capture: "09e" is second and "06" comes
  // after "11". The simulator switches to FS2020 for one extra corvane update and back to FS2024
  // before the download shot. The closing changes of theme, simulator, sign-in and window size are
  // not undone, so a step added near the end inherits them.
  return {
      theme(100, ThemeChoice::Dark),
      shot(1500, "01-bibliotheque"),
      lib(100, library::msg::App{library::request::OpenProduct{"corvane"}}),
      shot(1500, "09e-fiche-avant-maj"),
      message(100, msg::Product{product::pmsg::Back{}}),
      lib(1200, library::msg::Back{}),
      lib(100, library::msg::Select{"merrow"}),
      lib(100, library::msg::ToggleMenu{"merrow"}),
      shot(500, "02-menu"),
      lib(100, library::msg::Back{}),
      lib(100, library::msg::OpenChangelog{"corvane"}),
      message(600, msg::ScrollChangelogTo{420}),
      shot(500, "03a-changelog-repere"),
      lib(100, library::msg::Back{}),
      lib(100, library::msg::OpenChangelog{"vantor"}),
      shot(700, "03-changelog"),
      lib(100, library::msg::Update{"vantor"}),
      shot(2000, "03b-changelog-en-cours"),
      shot(11500, "03c-changelog-installe"),
      lib(100, library::msg::Back{}),
      lib(100, library::msg::Update{"corvane"}),
      lib(100, library::msg::Update{"vantor"}),
      lib(100, library::msg::Update{"merrow"}),
      simulator(100, Simulator::fs2020),
      lib(100, library::msg::Update{"corvane"}),
      simulator(100, Simulator::fs2024),
      shot(2500, "04-telechargement"),
      lib(100, library::msg::AskUninstall{"merrow"}),
      shot(600, "05-desinstaller"),
      lib(100, library::msg::Back{}),
      lib(100, library::msg::App{library::request::OpenProduct{"corvane"}}),
      shot(540, "08-transition-aller"),
      shot(1000, "09-fiche"),
      message(100, msg::ScrollProductTo{520}),
      shot(400, "09b-fiche-bas"),
      message(100, msg::ScrollProductTo{0}),
      lib(100, library::msg::OpenManage{"corvane"}),
      shot(700, "09c-manage-installs"),
      lib(100, library::for_sim(Simulator::fs2020, library::msg::AskUninstall{"corvane"})),
      shot(500, "09d-desinstaller-fs2020"),
      lib(100, library::msg::Back{}),
      lib(100, library::msg::Back{}),
      message(100, msg::Product{product::pmsg::Back{}}),
      shot(540, "10-transition-retour"),
      shot(1000, "11-retour"),
      theme(100, ThemeChoice::Light),
      shot(700, "06-clair"),
      message(100, msg::ShowDemoNotices{}),
      shot(900, "06b-clair-notifications"),
      simulator(100, Simulator::fs2020),
      message(100, msg::ToggleSignedIn{}),
      message(100, msg::ResizeWindow{ui::Size{960, 720}}),
      shot(1300, "07-fs2020-deconnecte-etroit"),
      end(),
  };
}

}  // namespace capture
