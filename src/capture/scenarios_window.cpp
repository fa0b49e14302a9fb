/*
 * Builds the capture scripts for the application's window and its panels: About, contact,
 * settings, account and the glass behind overlays. As the scripts run without a real account or a
 * real detection, they send messages that put the wanted state in place, such as ShowDemo,
 * ShowSent, SetDetection or SetAboutEvent, and then take shots of it. Many shots are timed against
 * an animation, so their delays add up from the step that starts it. Themes, window sizes and
 * scroll positions last until a later step changes them.
 */
#include "capture/builders.h"
#include "capture/fixtures.h"
#include "capture/scenarios.h"

namespace capture {
namespace {

// Chooses the event that About plays. The scripts send it before OpenAbout, so that the event is
// in place when the overlay appears.
Step about_event(std::uint64_t delay_ms, msg::AboutEvent event) { return message(delay_ms, msg::SetAboutEvent{event}); }
Step contact(std::uint64_t delay_ms, contact::Message m) { return message(delay_ms, msg::Contact{std::move(m)}); }
Step account(std::uint64_t delay_ms, account::Message m) { return message(delay_ms, msg::Account{std::move(m)}); }
Step library(std::uint64_t delay_ms, library::Message m) { return message(delay_ms, msg::Library{std::move(m)}); }
Step scroll(std::uint64_t delay_ms, float y) { return message(delay_ms, msg::ScrollPageTo{y}); }
Step resize(std::uint64_t delay_ms, float w, float h) { return message(delay_ms, msg::ResizeWindow{ui::Size{w, h}}); }

// The first three shots follow the opening at 0.6, 2.0 and 2.9 s, to catch the decoding, the
// settled text and the reflection. About is opened once by OpenAbout and once by navigating to its
// page, and the release notes likewise by two different messages.
Script about() {
  return {
      theme(100, ThemeChoice::Dark),           message(1500, msg::OpenAbout{}),
      shot(600, "13-about-decodage"),          shot(1400, "13b-about-pose"),
      shot(900, "13c-about-reflet"),           message(100, msg::CheckForUpdates{}),
      shot(1500, "13d-about-a-jour"),          message(100, msg::CloseAbout{}),
      theme(300, ThemeChoice::Light),          message(300, msg::Navigate{Page::About}),
      shot(2000, "13e-about-clair"),           message(100, msg::ShowReleaseNotes{true}),
      shot(700, "13f-about-nouveautes-clair"), message(100, msg::CloseAbout{}),
      theme(300, ThemeChoice::Dark),           message(300, msg::OpenWhatsNew{}),
      shot(1500, "13g-nouveautes-sombre"),     end(),
  };
}

// Sending with an empty name brings up the errors, and the fields are filled only after that shot.
// ShowSent displays the confirmation without sending the filled form. ShowDemo with an account
// signs in and with nullopt signs out again, for the last shot.
Script contact_form() {
  return {
      theme(100, ThemeChoice::Dark),
      message(300, msg::Navigate{Page::Contact}),
      shot(1200, "32a-contact-deconnecte"),
      account(100, account::ShowDemo{fake_account()}),
      contact(100, contact::NameChanged{""}),
      contact(100, contact::Send{}),
      shot(700, "32b-contact-erreurs"),
      contact(100, contact::NameChanged{demo_contact_name}),
      contact(100,
              contact::Edit{contact::Paste{"Hi! Since the 2.5.1 update, the Dunmore rolls slowly to the left in FS2024 "
                                           "(SU7), even with the trim centered. FS2020 flies level. No other "
                                           "add-ons loaded, a clean Community folder."}}),
      shot(500, "32c-contact-rempli"),
      contact(100, contact::ShowSent{address_a}),
      shot(800, "32d-contact-envoye"),
      theme(100, ThemeChoice::Light),
      contact(100, contact::WriteAnother{}),
      shot(500, "32e-contact-clair"),
      account(100, account::ShowDemo{std::nullopt}),
      shot(500, "32f-contact-deconnecte-clair"),
      end(),
  };
}

// A resize closes the panel (its glass no longer matches the window), so
// each size opens it again.
Script reglages() {
  // The theme changes while the panel is open at its last size, so 12b shows the open panel
  // redrawn in the light theme.
  return {
      theme(100, ThemeChoice::Dark),
      message(100, msg::OpenProduct{"corvane", Simulator::fs2024}),
      message(1500, msg::Navigate{Page::Settings}),
      shot(1000, "12-reglages"),
      message(100, msg::ResizeWindow{{1100, 760}}),
      message(600, msg::Navigate{Page::Settings}),
      shot(900, "12d-reglages-redimensionnes"),
      message(100, msg::ResizeWindow{{1280, 800}}),
      message(600, msg::Navigate{Page::Settings}),
      theme(100, ThemeChoice::Light),
      shot(900, "12b-reglages-clair"),
      message(100, msg::CloseSettings{}),
      shot(400, "12c-reglages-fermes"),
      end(),
  };
}

Script detection() {
  // The paths are made-up samples carried inside the messages. One stands for a file that cannot
  // be read, for fs2020, and the other for a file that names no path, for fs2024. The second
  // result joins the first, so 73b shows both. The panel is closed and opened again after the
  // theme change.
  const std::string root = "C:\\Users\\Pilot\\AppData\\";
  const std::string store = root + "Local\\Packages\\Microsoft.FlightSimulator_8wekyb3d8bbwe\\LocalCache\\UserCfg.opt";
  const std::string steam = root + "Roaming\\Microsoft Flight Simulator 2024\\UserCfg.opt";
  return {
      theme(100, ThemeChoice::Dark),
      message(1400, msg::Navigate{Page::Settings}),
      message(300, msg::SetDetection{sims::Unreadable{store}, Simulator::fs2020}),
      shot(800, "73a-detection-illisible"),
      message(300, msg::SetDetection{sims::NoPath{steam}, Simulator::fs2024}),
      shot(800, "73b-detection-deux"),
      theme(300, ThemeChoice::Light),
      message(100, msg::CloseSettings{}),
      message(300, msg::Navigate{Page::Settings}),
      shot(800, "73c-detection-clair"),
      end(),
  };
}

// Counted from the opening, the dark shots come at 1.5, 2.0, 2.9, 4.1 and 6.6 s. The event is not
// set again for the light theme: it still holds when About opens a second time.
Script about_fireworks() {
  return {
      theme(100, ThemeChoice::Dark),
      about_event(100, msg::AboutEvent::Fireworks),
      message(1500, msg::OpenAbout{}),
      shot(1500, "71a-feu-montee"),
      shot(500, "71b-feu-eclat"),
      shot(900, "71c-feu-gerbe"),
      shot(1200, "71d-feu-scintille"),
      shot(2500, "71e-feu-plein"),
      message(100, msg::CloseAbout{}),
      theme(300, ThemeChoice::Light),
      message(300, msg::OpenAbout{}),
      shot(3500, "71f-feu-clair"),
      end(),
  };
}

// The wave starts at UnlockGames, not at the opening, and the dark shots follow it at 100, 250,
// 400, 600, 850 and 2350 ms. The message is sent again in the light theme to replay the wave, and
// its shot at 250 ms matches 42c.
Script about_wave() {
  return {
      theme(100, ThemeChoice::Dark),     message(1500, msg::OpenAbout{}),
      shot(2600, "42a-indice-italique"), message(100, msg::UnlockGames{}),
      shot(100, "42b-onde-1"),           shot(150, "42c-onde-2"),
      shot(150, "42d-onde-3"),           shot(200, "42e-onde-4"),
      shot(250, "42f-onde-5"),           shot(1500, "42h-onde-finie"),
      message(100, msg::CloseAbout{}),   theme(100, ThemeChoice::Light),
      message(300, msg::OpenAbout{}),    message(1000, msg::UnlockGames{}),
      shot(250, "42g-onde-clair"),       end(),
  };
}

// The dark shots stand 0.6, 3.0 and 4.0 s after the opening, so the last two show the same
// snowfall one second apart.
Script about_snow() {
  return {
      theme(100, ThemeChoice::Dark),
      about_event(100, msg::AboutEvent::Snow),
      message(1500, msg::OpenAbout{}),
      shot(600, "70a-neige-arrivee"),
      shot(2400, "70b-neige-sombre"),
      shot(1000, "70c-neige-sombre-1s"),
      message(100, msg::CloseAbout{}),
      theme(300, ThemeChoice::Light),
      message(300, msg::OpenAbout{}),
      shot(2500, "70d-neige-clair"),
      end(),
  };
}

// The account page from signed out to signed in, the add-an-address code
// step, and the pages it opens.
Script compte() {
  // SetPendingEmail brings up the code step for the address just typed, so both messages carry the
  // same one. The page returns to the top before the product opens, and Back then leads from the
  // product to the account page.
  return {
      theme(100, ThemeChoice::Dark),
      message(800, msg::Navigate{Page::Account}),
      shot(700, "26-compte-deconnecte"),
      account(100, account::EmailChanged{address_a}),
      account(100, account::ShowDemo{std::nullopt}),
      shot(500, "26b-compte-attente"),
      account(100, account::ShowDemo{fake_account()}),
      shot(800, "26c-compte-connecte"),
      scroll(100, 700),
      shot(500, "26d-compte-bas"),
      scroll(100, 0),
      theme(100, ThemeChoice::Light),
      shot(800, "26e-compte-clair"),
      theme(100, ThemeChoice::Dark),
      scroll(100, 700),
      account(100, account::NewEmailChanged{address_c}),
      shot(800, "26f-compte-ajout"),
      account(100, account::SetPendingEmail{address_c}),
      account(100, account::CodeChanged{demo_code_digits}),
      shot(500, "26g-compte-code"),
      theme(100, ThemeChoice::Light),
      shot(800, "26h-compte-code-clair"),
      theme(100, ThemeChoice::Dark),
      scroll(100, 0),
      library(300, library::msg::App{library::request::OpenProduct{"vantor"}}),
      shot(1800, "26i-compte-fiche"),
      message(100, msg::Back{}),
      shot(1800, "26j-compte-retour"),
      library(300, library::msg::App{library::request::ManageInstalls{"corvane", Simulator::fs2024}}),
      shot(3000, "26k-compte-manage"),
      end(),
  };
}

// The blurred glass of a changelog and of the About overlay while the window
// changes size under them.
Script verre_taille() {
  // The shot 160 ms after the resize catches the glass while it is cleared, and the next, about a
  // second after the resize, shows it rebuilt. The changelog is closed before About opens, and
  // About then has 1200 ms to settle before its own resize.
  return {
      theme(100, ThemeChoice::Dark),
      resize(100, 1500, 950),
      library(1100, library::msg::OpenChangelog{"vantor"}),
      shot(900, "21-verre-avant"),
      resize(100, 1300, 820),
      shot(160, "21f-verre-efface"),
      shot(900, "21b-verre-apres-redim"),
      resize(100, 1500, 950),
      shot(1000, "21e-verre-retour"),
      theme(100, ThemeChoice::Light),
      shot(800, "21c-verre-apres-theme"),
      library(100, library::msg::Back{}),
      message(300, msg::OpenAbout{}),
      resize(1200, 1100, 760),
      shot(1000, "21d-about-apres-redim"),
      end(),
  };
}

}  // namespace

// The scenario names are separate from the function names: "about-feu" runs about_fireworks and
// "about-onde" runs about_wave.
std::vector<Scenario> window_scenarios() {
  return {{"about", about},
          {"contact", contact_form},
          {"reglages", reglages},
          {"detection", detection},
          {"about-feu", about_fireworks},
          {"about-onde", about_wave},
          {"about-neige", about_snow},
          {"compte", compte},
          {"verre-taille", verre_taille}};
}

}  // namespace capture
