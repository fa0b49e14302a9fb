#include "capture/builders.h"
#include "capture/fixtures.h"
#include "capture/scenarios.h"

namespace capture {

namespace {

Step library(std::uint64_t delay_ms, library::Message m) { return message(delay_ms, msg::Library{std::move(m)}); }
Step hold(std::uint64_t delay_ms, std::optional<float> progress) {
  return message(delay_ms, msg::SetFadeOverride{progress});
}

Step open_product(std::uint64_t delay_ms, const char* slug) {
  return library(delay_ms, library::msg::App{library::request::OpenProduct{slug}});
}
Step manage(std::uint64_t delay_ms, const char* slug, Simulator sim) {
  return library(delay_ms, library::msg::App{library::request::ManageInstalls{slug, sim}});
}
Step close_product(std::uint64_t delay_ms) { return message(delay_ms, msg::Product{product::pmsg::Back{}}); }

Script tuiles() {
  return {
      theme(100, ThemeChoice::Dark),
      shot(1200, "23-tuiles-sombre"),
      theme(100, ThemeChoice::Light),
      shot(1200, "23b-tuiles-clair"),
      end(),
  };
}

// Each overlay held half-way and at the very start of its opening.
Script zero() {
  Script s{theme(100, ThemeChoice::Dark)};
  const auto overlay = [&](Message open, Message close, const char* half, const char* start) {
    s.push_back(message(1200, std::move(open)));
    s.push_back(hold(900, 0.5f));
    s.push_back(shot(300, half));
    s.push_back(hold(100, 0.0f));
    s.push_back(shot(300, start));
    s.push_back(hold(100, std::nullopt));
    s.push_back(message(100, std::move(close)));
  };
  const Message back = msg::Library{library::msg::Back{}};
  overlay(msg::Library{library::msg::OpenChangelog{"vantor"}}, back, "22-changelog", "22b-changelog");
  overlay(msg::Library{library::msg::OpenManage{"vantor"}}, back, "22c-installs", "22d-installs");
  overlay(msg::Library{library::msg::OpenViewer{"vantor", 2}}, back, "22e-visionneuse", "22f-visionneuse");
  overlay(msg::OpenAbout{}, msg::CloseAbout{}, "22g-about", "22h-about");
  s.push_back(end());
  return s;
}

// The blurred glass over the settings, a changelog and the About overlay.
Script verre() {
  const Message settings = msg::Navigate{Page::Settings};
  return {
      theme(100, ThemeChoice::Dark),
      message(800, settings),
      shot(700, "v1-reglages"),
      message(100, settings),
      library(600, library::msg::OpenChangelog{"vantor"}),
      shot(700, "v2-changelog"),
      library(100, library::msg::Back{}),
      message(600, settings),
      shot(700, "v3-reglages"),
      message(100, msg::CloseSettings{}),
      message(600, msg::OpenAbout{}),
      shot(700, "v4-about"),
      message(100, msg::CloseAbout{}),
      library(600, library::msg::OpenChangelog{"vantor"}),
      shot(700, "v5-changelog"),
      message(300, settings),
      shot(700, "v6-reglages"),
      end(),
  };
}

// The interface at Normal and Large, and a work area too small for Large.
Script taille() {
  const Message settings = msg::Navigate{Page::Settings};
  const Message small_screen = msg::MonitorMeasured{placement::AreaSize{1920, 1032}};
  return {
      theme(100, ThemeChoice::Dark),        message(800, settings),
      shot(1500, "72a-reglages-normal"),    message(100, msg::SetZoom{1.25f}),
      shot(1800, "72b-reglages-large"),     message(100, settings),
      shot(1500, "72c-bibliotheque-large"), message(100, msg::OpenAbout{}),
      shot(1700, "72d-about-large"),        message(100, msg::CloseAbout{}),
      message(100, msg::SetZoom{1.0f}),     message(100, settings),
      shot(1700, "72e-retour-normal"),      message(100, msg::SetZoom{1.25f}),
      message(100, small_screen),           message(100, small_screen),
      shot(1600, "72f-ecran-trop-petit"),   end(),
  };
}

// Folders chosen for one add-on, and a move of an installed one: the move
// runs as the library runs every move, a simulated one on the demo library
// and the mover's copy once the simulators' folders are known.
Script dossier() {
  const std::filesystem::path vantor_fs2020(R"(D:\MSFS Addons\Props)");
  const std::filesystem::path hangar(R"(D:\MSFS Addons\Hangar)");
  return {
      theme(100, ThemeChoice::Dark),
      open_product(100, "747-tallow"),
      shot(2300, "24a-dossier-defaut"),
      message(100, folder_step()),
      shot(800, "24b-dossier-choisi"),
      theme(100, ThemeChoice::Light),
      shot(800, "24c-dossier-choisi-clair"),
      theme(100, ThemeChoice::Dark),
      close_product(100),
      manage(1200, "vantor", Simulator::fs2024),
      shot(2200, "24d-manage-a-installer"),
      message(100, msg::ProductFolderPicked{"vantor", vantor_fs2020, Simulator::fs2020}),
      shot(800, "24e-manage-dossier-choisi"),
      library(100, library::msg::Back{}),
      close_product(100),
      manage(1200, "corvane", Simulator::fs2024),
      shot(2200, "24f-manage-move"),
      // The folder the move dialog asks for, as the folder dialog answers it.
      message(100, msg::MoveTargetPicked{"corvane", hangar, Simulator::fs2024}),
      shot(800, "24g-move-confirmer"),
      library(100, library::msg::ConfirmMove{}),
      shot(2100, "24h-move-en-cours"),
      theme(100, ThemeChoice::Light),
      shot(800, "24i-move-en-cours-clair"),
      theme(100, ThemeChoice::Dark),
      // Hidden, the move goes on; a simulated one needs 12.5 s of frames.
      library(100, library::msg::Back{}),
      shot(10000, "24j-move-fini"),
      library(100, library::msg::Back{}),
      close_product(100),
      message(1500, msg::Navigate{Page::Settings}),
      shot(1500, "24k-reglages-tableau"),
      theme(100, ThemeChoice::Light),
      shot(800, "24l-reglages-tableau-clair"),
      theme(100, ThemeChoice::Dark),
      // What the table's FS2020 folder button of "vantor" sends.
      manage(100, "vantor", Simulator::fs2020),
      shot(2300, "24m-case-vers-manage"),
      end(),
  };
}

}  // namespace

std::vector<Scenario> library_scenarios() {
  return {{"tuiles", tuiles}, {"zero", zero}, {"verre", verre}, {"taille", taille}, {"dossier", dossier}};
}

}  // namespace capture
