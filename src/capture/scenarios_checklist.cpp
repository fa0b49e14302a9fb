// The checklists, the compact checklist window and the hover of neighbouring
// cards.
#include <string>

#include "capture/builders.h"
#include "capture/scenarios.h"

namespace capture {

namespace {

namespace cm = checklists::msg;
namespace lm = library::msg;

// Wraps a checklist message for the application; open and hover below build on it.
Step cl(std::uint64_t delay_ms, checklists::Message m) { return message(delay_ms, msg::Checklists{std::move(m)}); }
Step open(std::uint64_t delay_ms, const char* key) { return cl(delay_ms, cm::Open{key}); }
Step lib(std::uint64_t delay_ms, library::Message m) { return message(delay_ms, msg::Library{std::move(m)}); }
// The key is optional because the message allows no card at all; the scripts here leave a card
// with cm::Unhover and its key instead.
Step hover(std::uint64_t delay_ms, std::optional<std::string> key) { return cl(delay_ms, cm::Hover{std::move(key)}); }

// Walks the checklists in dark, then in light, and last enters them from a product page to show
// where Back leads from there.
Script checklists_scenario() {
  // The number of Back steps follows the depth reached: a flight that was only opened takes one,
  // as with vantor, while a flight with a phase selected takes two, as with dunmore. Each scroll
  // down is followed by a scroll to 0, so later shots of that page start from the top.
  return {
      theme(100, ThemeChoice::Dark),
      message(100, msg::Navigate{Page::Checklists}),
      shot(1500, "31a-checklists"),
      hover(100, "corvane"),
      shot(400, "31b-survol"),
      cl(100, cm::Unhover{"corvane"}),
      open(100, "corvane"),
      shot(1500, "31c-vol"),
      message(100, msg::ScrollChecklistTo{520}),
      shot(600, "31d-vol-bas"),
      message(100, msg::ScrollChecklistTo{0}),
      cl(100, cm::SelectPhase{1}),
      shot(800, "31e-phase"),
      cl(200, cm::CheckCursor{}),
      cl(200, cm::CheckCursor{}),
      cl(200, cm::MoveCursor{2}),
      shot(600, "31f-phase-clavier"),
      cl(100, cm::Back{}),
      cl(100, cm::Back{}),
      open(1200, "dunmore"),
      shot(1500, "31g-vol-variantes"),
      cl(100, cm::SelectPhase{4}),
      shot(800, "31h-phase-variante"),
      cl(100, cm::Back{}),
      cl(100, cm::Back{}),
      open(1200, "vantor"),
      shot(1500, "31i-vol-vantor"),
      cl(100, cm::Back{}),
      theme(100, ThemeChoice::Light),
      open(1200, "sea-dunmore"),
      shot(1500, "31j-vol-clair"),
      cl(100, cm::AskNewFlight{}),
      shot(500, "31k-nouveau-vol-clair"),
      cl(100, cm::CancelNewFlight{}),
      cl(100, cm::Back{}),
      shot(1500, "31l-checklists-clair"),
      message(100, msg::OpenProduct{"corvane", Simulator::fs2024}),
      shot(1500, "31m-fiche-before-you-fly"),
      message(100, msg::ScrollProductTo{300}),
      shot(600, "31n-fiche-before-you-fly-bas"),
      message(100, msg::ScrollProductTo{0}),
      lib(100, lm::App{library::request::OpenChecklist{"corvane"}}),
      shot(1500, "31o-depuis-la-fiche"),
      cl(100, cm::Back{}),
      shot(1500, "31p-retour-fiche"),
      message(100, msg::Product{product::pmsg::SetMode{product::ProductMode::Showcase}}),
      lib(1000, lm::App{library::request::OpenChecklist{"corvane"}}),
      cl(1500, cm::SelectPhase{2}),
      cl(700, cm::Back{}),
      cl(100, cm::Back{}),
      shot(1500, "31q-retour-vitrine"),
      message(100, msg::Product{product::pmsg::Back{}}),
      lib(3800, lm::Back{}),
      end(),
  };
}

// Opens a flight first, since the compact window is entered from it, and ticks two items there
// before changing the pin and the theme.
Script compact_scenario() {
  // The pin is toggled twice, which puts it back as it was before the compact window is left.
  return {
      theme(100, ThemeChoice::Dark),
      message(100, msg::Navigate{Page::Checklists}),
      open(1500, "corvane"),
      cl(1500, cm::Compact{}),
      shot(1000, "36a-compact"),
      cl(300, cm::CheckCursor{}),
      cl(300, cm::CheckCursor{}),
      shot(600, "36b-deux-coches"),
      message(300, msg::TogglePin{}),
      shot(600, "36c-sans-epingle"),
      theme(300, ThemeChoice::Light),
      shot(800, "36d-compact-clair"),
      message(300, msg::TogglePin{}),
      message(300, msg::LeaveCompactWindow{}),
      shot(900, "36e-retour-tarnwick"),
      end(),
  };
}

// The second hover lands on the tick after the first card is left, so each
// shot catches one card rising while its neighbour falls.
Script survol_scenario() {
  // Both halves use the same pattern: one card, then its neighbour, then a leave message for the
  // first with no delay, and a shot 100 ms later. The leave message names its card, so it can be
  // told apart from leaving the neighbour. The library selection is cleared before the page
  // changes.
  return {
      theme(100, ThemeChoice::Dark),
      lib(1400, library::msg::Select{"corvane"}),
      lib(400, library::msg::Select{"merrow"}),
      lib(0, library::msg::Deselect{"corvane"}),
      shot(100, "37a-bibliotheque-voisine"),
      lib(100, library::msg::Select{std::nullopt}),
      message(100, msg::Navigate{Page::Checklists}),
      hover(2300, "corvane"),
      hover(400, "merrow"),
      cl(0, cm::Unhover{"corvane"}),
      shot(100, "37b-checklists-voisine"),
      end(),
  };
}

}  // namespace

std::vector<Scenario> checklist_scenarios() {
  // Only function pointers are stored, so no script is built until its builder is called. The
  // names are string literals, so their views stay valid for the whole run.
  return {{"checklists", checklists_scenario}, {"compact", compact_scenario}, {"survol", survol_scenario}};
}

}  // namespace capture
