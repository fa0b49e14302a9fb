// The games page and the tower game: the games' discovery, the title card,
// the airport menu and scripted runs at the airports.
#include "capture/builders.h"
#include "capture/scenarios.h"

namespace capture {

namespace {

namespace t = tower::msg;
using tower::Hit;

// Wraps a tower message in the application's own; the message is taken by value, so a temporary is
// moved into the step.
Step tw(std::uint64_t delay_ms, tower::Message m) { return message(delay_ms, msg::Tower{std::move(m)}); }
Step dark(std::uint64_t delay_ms = 100) { return theme(delay_ms, ThemeChoice::Dark); }
Step light(std::uint64_t delay_ms = 100) { return theme(delay_ms, ThemeChoice::Light); }
Step games(std::uint64_t delay_ms = 100) { return message(delay_ms, msg::Navigate{Page::Games}); }
Step unlock(std::uint64_t delay_ms = 100) { return message(delay_ms, msg::UnlockGames{}); }
Step resize(std::uint64_t delay_ms, float w, float h) { return message(delay_ms, msg::ResizeWindow{ui::Size{w, h}}); }
// Moves the game on by s seconds with a single message. Game time is thus set apart from the
// step's own delay: advance(4), advance(4) gives the run 8 s for 200 ms of delays.
Step advance(float s) { return tw(100, t::Advance{s}); }

// Dark theme, the games unlocked and the tower menu (opening the game shows
// the games page); a run starts 300 ms later with start().
Script opening() { return {dark(), unlock(), tw(100, t::Open{})}; }
// For the first run after opening(), whose last step opens the menu. Scripts that replace a run
// already under way send StartRun directly, mostly after 100 ms.
Step start(std::string_view icao) { return tw(300, t::StartRun{icao}); }

// Lets a script carry on from opening() with a braced list. The elements of an initializer_list
// are const, so the steps are copied into a, which is itself moved out on return.
Script append(Script a, std::initializer_list<Step> b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Goes from the About page to a run's summary, then leaves for the library. UnlockGames comes
// between the first two shots so that About is seen before and after it. In each run SelectArrival
// comes before HoverHalf or ClearSelectedFor, which act on the selected arrival, and game time is
// advanced before it so that there is an arrival to select. The light theme set before 38g lasts
// through the LXGB and NZQN runs, until the dark() before LFPM.
Script tower_scenario() {
  return {dark(), message(100, msg::OpenAbout{}), shot(2600, "38a-about-indice"), unlock(100),
          shot(600, "38b-about-debloque"), message(100, msg::CloseAbout{}), games(300),
          message(800, msg::ScrollPageTo{4000}), shot(1500, "38c-workshop-games"), message(100, msg::ScrollPageTo{0}),
          tw(100, t::Open{}), shot(2000, "38d-choix"), tw(100, t::HoverAirport{"LXGB"}), shot(500, "38o-choix-survol"),
          tw(100, t::HoverAirport{std::nullopt}), tw(100, t::StartRun{"KJFK"}), advance(4), advance(4),
          // By then the first wave's own arrivals fly to their stacks; the
          // first of them is the one selected.
          shot(1500, "38e-kjfk-attente"), advance(1), advance(1), tw(100, t::SelectArrival{}),
          tw(100, t::HoverHalf{"31R"}), shot(1200, "38f-kjfk-selection"), light(),
          shot(1200, "38g-kjfk-selection-clair"), tw(100, t::ClearSelectedFor{"31R"}),
          advance(1),  // inside the approach funnel's 1.5 s
          shot(1000, "38h-kjfk-assigne-clair"), tw(100, t::AutoPlay{40}), shot(1500, "38i-kjfk-trafic-clair"),
          tw(100, t::Escape{}), shot(1200, "38n-menu-clair"),
          tw(100, t::StartRun{"LXGB"}),  // a new run closes the pause menu
          tw(100, t::SetWind{90, 20, 6}), advance(10), advance(1), advance(1), tw(100, t::SelectArrival{}),
          tw(100, t::HoverHalf{"09"}), shot(2000, "38j-lxgb-selection-clair"), tw(100, t::StartRun{"NZQN"}),
          // The shot comes as the first arrival touches down.
          tw(100, t::AutoPlayLanding{60}), shot(1500, "38k-nzqn-clair"), dark(), tw(100, t::StartRun{"LFPM"}),
          tw(100, t::AutoPlay{30}),
          // The autopilot clears every arrival as it appears; the next one of
          // the wave comes in these four seconds.
          advance(4), tw(100, t::SelectArrival{}), shot(1500, "38l-lfpm-selection"), tw(100, t::FinishRun{}),
          shot(2500, "38m-bilan"), tw(100, t::ToMenu{}), message(100, msg::Navigate{Page::Library}), end()};
}

// Stays on the games page and never opens the tower game. The hover on the start prompt is taken
// off before the theme changes, so the light shot shows the prompt at rest. About comes last, with
// the games already unlocked, unlike the first shot of tower_scenario.
Script games_scenario() {
  return {dark(),
          unlock(),
          games(),
          message(1500, msg::ScrollPageTo{5000}),
          shot(2500, "51a-games"),
          tw(100, t::StartPromptHover{true}),
          shot(600, "51b-games-survol"),
          tw(100, t::StartPromptHover{false}),
          light(),
          shot(2100, "51c-games-clair"),
          dark(),
          message(100, msg::OpenAbout{}),
          shot(2500, "51d-about-souvenir"),
          end()};
}

// DemoScores comes first so that the menu has scores to show. Each StartNewGamePlus then replaces
// the run before it without a return to the menu, and AirportEvents is sent after the start and
// before any jump to an event. The LXGB closure is taken twice, once as announced (3) and once in
// force (-2). At KSFO the upgrade is put on 28L, the same half that is hovered for the shot. The
// VIP run sends no SelectArrival, because that arrival comes already selected.
Script ng_scenario() {
  return append(
      opening(),
      {tw(100, t::DemoScores{}), shot(2500, "80a-ng-choix"), message(100, msg::ScrollPageTo{400}),
       shot(1400, "80b-ng-choix-bas"), message(100, msg::ScrollPageTo{0}), tw(100, t::StartNewGamePlus{"LXGB"}),
       tw(100, t::AirportEvents{}), tw(100, t::OfferUpgrades{}), shot(2500, "80c-ng-annonce"),
       tw(100, t::AdvanceToEvent{3}), shot(1500, "80d-ng-fermeture-annonce"), tw(100, t::AdvanceToEvent{-2}),
       shot(1500, "80e-ng-fermeture"), tw(100, t::StartNewGamePlus{"KSFO"}), tw(100, t::ApplyUpgrade{"28L", 4}),
       tw(100, t::AirportEvents{}), tw(100, t::AdvanceToEvent{-4}), tw(100, t::SpawnArrival{"airliner"}), advance(1),
       tw(100, t::SelectArrival{}), tw(100, t::HoverHalf{"28L"}), shot(2500, "80f-ng-brouillard"), light(),
       shot(1500, "80g-ng-brouillard-clair"), dark(), tw(100, t::StartNewGamePlus{"KDCA"}), tw(100, t::AirportEvents{}),
       tw(100, t::AdvanceToVip{}),
       // It appears outside the playfield, selected.
       advance(4), shot(2500, "80h-ng-vip"), tw(100, t::StartNewGamePlus{"LXGB"}), tw(100, t::FinishRun{}),
       shot(3000, "80i-ng-diamant"), end()});
}

// The first brakka is selected and sent to pad 0 by a hover and a click on the same target, the
// click following with no delay. The second is given no order: it appears just after an aircraft
// is placed on final for 20, and the five shots from 48d to 48h follow it 3, 7, 12, 15 and 19 s of
// advanced time after it appears.
Script brakka_scenario() {
  return append(opening(), {start("LFKJ"),
                            tw(100, t::SpawnArrival{"brakka"}),
                            advance(4),
                            tw(100, t::SelectArrival{}),
                            shot(2500, "48a-brakka-choisi"),
                            tw(100, t::SceneHover{Hit::pad(0)}),
                            tw(0, t::SceneClick{Hit::pad(0)}),
                            advance(2),
                            shot(1800, "48b-brakka-en-route"),
                            light(),
                            shot(1800, "48c-brakka-clair"),
                            dark(),
                            tw(100, t::PlaceOnFinal{"20"}),
                            tw(100, t::SpawnArrival{"brakka"}),
                            advance(3),
                            shot(1800, "48d-brakka-attend"),
                            advance(4),
                            shot(1800, "48e-brakka-attend"),
                            advance(5),
                            shot(1800, "48f-brakka"),
                            advance(3),
                            shot(1800, "48g-brakka"),
                            advance(4),
                            shot(1800, "48h-brakka"),
                            end()});
}

// Escape opens the pause menu over the run, and Resume has to close it before the shot of the game
// itself. Leaving takes two messages: AskLeave shows the question, and Leave{true} answers it and
// brings back the airport menu. The theme stays light from 47b on.
Script pause_scenario() {
  return append(opening(),
                {start("LXGB"), tw(100, t::SpawnArrival{"vantor"}), tw(100, t::SpawnArrival{"airliner"}), advance(6),
                 tw(100, t::Escape{}), shot(2500, "47a-pause-sombre"), light(), shot(2000, "47b-pause-clair"),
                 tw(100, t::Resume{}), shot(2000, "47c-partie-fil"), tw(100, t::AskLeave{true}),
                 shot(1800, "47d-quitter-la-vague"), tw(100, t::Leave{true}), shot(2000, "47e-choix-aeroport"), end()});
}

// Nothing is spawned here, so the 12 s must be long enough for the wave to bring an arrival to
// select. That one selection serves all three hovers. 15L and 33R are the two ends of one runway:
// 15 + 18 = 33, and left becomes right when seen from the other end.
Script seuil_scenario() {
  return append(opening(),
                {start("KBOS"), advance(12), tw(100, t::SelectArrival{}), tw(100, t::HoverHalf{"15L"}),
                 shot(2300, "43a-kbos-survol-15l"), tw(100, t::HoverHalf{"33R"}), shot(1600, "43b-kbos-survol-33r"),
                 light(), tw(100, t::HoverHalf{"09"}), shot(1600, "43c-kbos-survol-09-clair"), end()});
}

// The steps of opening() are written out because the resize has to come between the unlocking and
// the opening of the menu, so that the menu first appears in the 1500 by 1500 window.
Script choix_scenario() {
  return {dark(),
          unlock(),
          resize(100, 1500, 1500),
          tw(300, t::Open{}),
          shot(3800, "45a-choix-tailles-sombre"),
          light(),
          shot(3000, "45b-choix-tailles-clair"),
          end()};
}

// One arrival of every kind, two at a time. The eight at LXGB fill its two
// stacks, so they come before the first wave releases an arrival of its own.
Script flotte_scenario() {
  Script s = opening();
  // Adds 0.3 s of play after every second arrival, so the pairs do not all appear at the same
  // moment. The count starts again at each call: eight kinds give four pauses, 1.2 s in all, and
  // an odd last kind would get none. The lambda appends to s, so the run must have been started
  // there first.
  const auto arrivals = [&](std::initializer_list<const char*> kinds) {
    int spawned = 0;
    for (const char* kind : kinds) {
      s.push_back(tw(100, t::SpawnArrival{kind}));
      if (++spawned % 2 == 0) s.push_back(advance(0.3f));
    }
  };
  s.push_back(start("LXGB"));
  arrivals({"vantor", "tallow", "bush", "sea", "merrow", "corvane", "airliner", "regional"});
  s.push_back(shot(2500, "40a-flotte-sombre"));
  s.push_back(light());
  s.push_back(shot(2000, "40b-flotte-clair"));
  // A new run replaces the LXGB one and its traffic. The theme is still light from the shot
  // before, and these four kinds take 0.6 s of game time.
  s.push_back(tw(100, t::StartRun{"KJFK"}));
  arrivals({"airliner", "regional", "bizjet", "military"});
  s.push_back(shot(3000, "40c-generiques-clair"));
  s.push_back(end());
  return s;
}

Script cartes_scenario() {
  return append(opening(), {start("KBOS"),
                            advance(2),
                            tw(100, t::OfferUpgrades{}),
                            shot(1000, "47a-cartes"),
                            light(),
                            shot(1000, "47b-cartes-clair"),
                            dark(),
                            advance(8),
                            shot(800, "47c-trop-tard"),
                            tw(100, t::OfferUpgrades{}),
                            tw(100, t::ChooseUpgrade{0}),
                            tw(100, t::SceneHover{Hit::half(0)}),
                            advance(3.5f),  // the lapsed offer's banner is gone by then
                            shot(800, "47d-choisir-la-piste"),
                            tw(100, t::SceneClick{Hit::half(0)}),
                            advance(0.2f),
                            shot(600, "47e-carte-posee"),
                            advance(3),
                            shot(600, "47f-badge"),
                            end()});
}

// The advances add up, so the four shots stand 0.12, 0.72, 1.22 and 3.22 s of advanced time after
// the strike. Changing one of them shifts every later shot. The theme turns light between the
// second and the third, while the strike is still on screen.
Script strike_scenario() {
  return append(opening(), {start("LXGB"), advance(6), tw(100, t::Strike{"DIVERTED \u00B7 FUEL", 6}), advance(0.12f),
                            shot(500, "46a-strike-debut"), advance(0.6f), shot(700, "46b-strike-milieu"), light(),
                            advance(0.5f), shot(700, "46c-strike-clair"), advance(2), shot(500, "46d-apres"), end()});
}

// Two arrivals cleared to land, an airliner and the run's first one, then
// the same scene at other window sizes.
Script taille_scenario() {
  // Each SelectArrival is followed by its own clearance, so the second one finds the arrival still
  // waiting. The first shot uses the window as it stands, since no resize comes before it. The
  // sizes then range from very wide, 2400 by 900, to taller than wide, 1100 by 1300. No Advance is
  // sent between the shots, which keeps the traffic comparable.
  return append(opening(),
                {start("LFPM"), tw(100, t::SpawnArrival{"airliner"}), advance(6), tw(100, t::SelectArrival{}),
                 tw(100, t::ClearSelectedFor{"01"}), tw(100, t::SelectArrival{}), tw(100, t::ClearSelectedFor{"01"}),
                 shot(2500, "39a-lfpm-1920"), resize(100, 2560, 1440), shot(2500, "39b-lfpm-2560"),
                 resize(100, 1000, 650), shot(2500, "39c-lfpm-1000"), resize(100, 2400, 900),
                 shot(2500, "39d-lfpm-large"), resize(100, 1100, 1300), shot(2500, "39e-lfpm-haute"), end()});
}

// Departures have their own messages: PlaceReady sets one waiting at a runway half and SelectReady
// selects it, where SelectArrival is for arrivals. HoverHalf and ClearSelectedFor then serve both.
// After the airliner is cleared, its shots come at 1, 6, 12.5 and 16.5 s of advanced time, so 49f
// falls just past the end of the roll.
Script departs_scenario() {
  // In the second half a departure and an arrival share 20. The merrow is cleared to land there
  // first, then the tallow is selected and the half merely hovered: no takeoff clearance is sent.
  // From 49h on, the shots follow 4, 8, 14, 17, 23 and 27 s later in game time.
  return {dark(),
          unlock(),
          tw(100, t::Open{}),
          tw(300, t::StartRun{"LFKJ"}),
          tw(100, t::SetWind{200, 10, 0}),
          tw(100, t::PlaceReady{"airliner", "20"}),
          advance(0.8f),
          shot(2500, "49a-depart-pret"),
          tw(100, t::SelectReady{}),
          tw(100, t::HoverHalf{"20"}),
          shot(1500, "49b-depart-choisi"),
          light(),
          shot(2500, "49c-depart-clair"),
          dark(),
          tw(100, t::ClearSelectedFor{"20"}),
          advance(1),
          shot(1500, "49d-alignement"),
          advance(5),
          shot(1500, "49e-roulage"),
          advance(6.5f),  // the roll takes about 12 s
          shot(1500, "49f-decolle"),
          advance(4),
          shot(1500, "49g-parti"),
          tw(100, t::PlaceReady{"tallow", "20"}),
          tw(100, t::SpawnArrival{"merrow"}),
          advance(0.3f),
          tw(100, t::SelectArrival{}),
          tw(100, t::ClearSelectedFor{"20"}),
          advance(12),  // near enough that the takeoff would not clear before it
          tw(100, t::SelectReady{}),
          tw(100, t::HoverHalf{"20"}),
          shot(1500, "49h-risque"),
          advance(4),
          shot(1500, "49i-refus"),
          advance(4),
          shot(1500, "49j-refus"),
          advance(6),
          shot(1500, "49k-refus"),
          advance(3),
          shot(1500, "49l-refus"),
          advance(6),
          shot(1500, "49m-refus"),
          advance(4),
          shot(1500, "49n-refus"),
          tw(100, t::FinishRun{}),
          shot(2500, "49o-bilan"),
          end()};
}

// The airliner is already cleared for 33L when it is sent back to hold, so it is picked with
// SelectOrderable instead of SelectArrival. The hover on stack 0 is photographed before the click
// gives the order, and 6 s of play then let the aircraft turn back.
Script attente_scenario() {
  return append(opening(),
                {start("KBOS"), tw(100, t::SpawnArrival{"airliner"}), advance(1), tw(100, t::SelectArrival{}),
                 tw(100, t::ClearSelectedFor{"33L"}), advance(3), tw(100, t::SelectOrderable{}),
                 tw(100, t::SceneHover{Hit::stack(0)}), shot(2700, "44a-kbos-attente-survol"),
                 tw(100, t::SceneClick{Hit::stack(0)}), advance(6), shot(2400, "44b-kbos-attente-retour"), light(),
                 shot(2400, "44c-kbos-attente-clair"), end()});
}

// The menu is taken before the run starts. AutoPlay clears arrivals as they appear, so the 4 s
// after it are there to bring a new one that SelectArrival can still pick.
Script edwards_scenario() {
  return append(opening(), {shot(3000, "43a-choix"), start("KEDW"), tw(100, t::AutoPlay{90}), advance(4),
                            tw(100, t::SelectArrival{}), shot(3500, "43b-edwards-sombre"), light(),
                            shot(2400, "43c-edwards-clair"), end()});
}

// Each run is given a few seconds of play before it ends, so that its summary
// and the menu's records have a run to show; the summary shown comes late
// enough that the wave's banner and the strikes' flash are over, since an
// ended run stands still under its card.
Script reussis_scenario() {
  // The runs take 0, 1, 2 and 3 strikes in turn, so that the menu at the end shows a different
  // result for each airport.
  const auto strike = [] { return tw(100, t::Strike{"HOLDS FULL \u00B7 DIVERTED", 0}); };
  // The window is sized before the menu opens, which is why opening() is not used.
  Script s = {dark(), unlock(), resize(100, 1500, 1350), tw(100, t::Open{})};
  s.push_back(start("LXGB"));
  s.push_back(advance(2));
  s.push_back(tw(100, t::FinishRun{}));
  s.push_back(tw(300, t::ToMenu{}));
  s.push_back(tw(100, t::StartRun{"KEDW"}));
  s.push_back(advance(2));
  s.push_back(strike());
  s.push_back(tw(100, t::FinishRun{}));
  s.push_back(tw(300, t::ToMenu{}));
  s.push_back(tw(100, t::StartRun{"LOWI"}));
  // Unlike in the KEDW run, the strikes come before the play time: the 5 s then let their flash
  // pass before FinishRun stops the run for the shot.
  s.push_back(strike());
  s.push_back(strike());
  s.push_back(advance(5));
  s.push_back(tw(100, t::FinishRun{}));
  s.push_back(shot(2800, "41q2-bilan-bronze"));
  s.push_back(tw(100, t::ToMenu{}));
  s.push_back(tw(100, t::StartRun{"LFKJ"}));
  s.push_back(advance(2));
  // No FinishRun is sent for this last run: the third strike and 0.1 s of play take its place.
  for (int i = 0; i < 3; ++i) s.push_back(strike());
  s.push_back(advance(0.1f));
  s.push_back(tw(300, t::ToMenu{}));
  // The height grows from 1350 to 2300 for the menu, after the summary has been taken at the
  // smaller size.
  s.push_back(resize(100, 1500, 2300));
  s.push_back(shot(4000, "41r-reussis"));
  s.push_back(end());
  return s;
}

// The settings open over a run in progress. The last shot repeats the first after a passage
// through the light theme, so the two can be compared.
Script reglages_scenario() {
  return append(opening(), {start("KJFK"), message(100, msg::Navigate{Page::Settings}),
                            shot(1600, "46a-tour-reglages-sombre"), light(), shot(1200, "46b-tour-reglages-clair"),
                            dark(), shot(1200, "46c-tour-reglages-resombre"), end()});
}

// The upgrade must be on 09 before the aircraft lands there. AutoPlayLanding stops at the
// touchdown, so the later shots stand 2, 4 and 7 s of game time after it. The last step sets the
// window to 1280 by 800 again after the capture size.
Script bretelle_scenario() {
  return {dark(),
          unlock(),
          resize(100, 1700, 1150),
          games(),
          tw(300, t::Open{}),
          tw(100, t::StartRun{"LXGB"}),
          tw(100, t::ApplyUpgrade{"09", 0}),
          tw(100, t::PlaceOnFinal{"09"}),
          tw(100, t::AutoPlayLanding{60}),
          shot(700, "49a-toucher"),
          advance(2),
          shot(700, "49b-vers-la-bretelle"),
          advance(2),
          shot(700, "49c-dans-la-bretelle"),
          advance(3),
          shot(700, "49d-sorti"),
          message(100, msg::ResizeWindow{ui::Size{1280, 800}}),
          end()};
}

// The completed run is shown once its first wave's banner is over: an ended
// run stands still under its card.
Script sans_fin_scenario() {
  const auto strike = [] { return tw(100, t::Strike{"HOLDS FULL \u00B7 DIVERTED", 0}); };
  // KeepGoing takes up the run that FinishRun has just completed, so it has to follow it directly,
  // with no new start. The game then plays on for 7, 20 and 2 s before 42b. The run's second end
  // comes from three strikes, not from another FinishRun.
  return append(opening(),
                {start("LFKJ"), advance(5), tw(100, t::FinishRun{}), shot(2500, "42a-service-fini"),
                 tw(100, t::KeepGoing{}), advance(7), tw(100, t::AutoPlay{20}), advance(2), shot(2200, "42b-vague-9"),
                 strike(), strike(), strike(), advance(0.1f), shot(2800, "42c-sans-fin-fini"), end()});
}

Script bretelles_scenario() {
  Script s = opening();
  // Starts a run, fits upgrade 0 to each half listed and takes one shot. The start has to come
  // first, since the halves belong to that airport. One half gives three steps, as at LXGB, and
  // four give six. The first call waits 300 ms because it follows the opening of the menu.
  const auto airport = [&](std::uint64_t delay_ms, std::string_view icao,
                           std::initializer_list<std::string_view> halves, const char* name) {
    s.push_back(tw(delay_ms, t::StartRun{icao}));
    for (auto h : halves) s.push_back(tw(100, t::ApplyUpgrade{h, 0}));
    s.push_back(shot(2650, name));
  };
  airport(300, "LXGB", {"09"}, "81a-bretelles-gibraltar");
  airport(100, "KSFO", {"28R", "28L", "1L", "1R"}, "81b-bretelles-sfo");
  airport(100, "KLAX", {"24R", "24L", "25R", "25L"}, "81c-bretelles-lax");
  airport(100, "KJFK", {"22R", "22L", "31R", "31L"}, "81d-bretelles-jfk");
  s.push_back(end());
  return s;
}

Script aeroports_scenario() {
  // The short LXGB run gives the menu a finished run to show. The light shot is taken first, hence
  // the opening in the light theme, and the window is resized once both menu shots are done.
  Script s = {light(),
              unlock(),
              games(),
              tw(300, t::Open{}),
              tw(100, t::StartRun{"LXGB"}),
              tw(100, t::AutoPlay{30}),
              advance(4),
              tw(100, t::FinishRun{}),
              tw(300, t::ToMenu{}),
              shot(3000, "41b-choix-clair"),
              dark(),
              shot(2500, "41a-choix-sombre"),
              resize(100, 1600, 1000)};
  // Both columns point to string literals, which outlive this local array, so the steps may keep
  // them after the function returns.
  const std::pair<std::string_view, const char*> airports[] = {
      {"EGLL", "41c-egll"}, {"KLAX", "41d-klax"}, {"SBGL", "41e-sbgl"}, {"RJTT", "41f-rjtt"}, {"LFMN", "41g-lfmn"},
      {"KSFO", "41h-ksfo"}, {"KBOS", "41i-kbos"}, {"KMDW", "41j-kmdw"}, {"KDCA", "41k-kdca"}, {"VHHH", "41l-vhhh"},
      {"PAJN", "41m-pajn"}, {"LICJ", "41n-licj"}, {"LFKJ", "41o-lfkj"}, {"TNCM", "41p-tncm"}, {"LOWI", "41q-lowi"}};
  // The theme alternates by position, beginning dark: EGLL is dark, KLAX light, and LOWI, the
  // fifteenth, dark again. An airport added in the middle flips the theme of those after it.
  bool is_dark = true;
  for (const auto& [icao, name] : airports) {
    s.push_back(is_dark ? dark() : light());
    s.push_back(tw(100, t::StartRun{icao}));
    s.push_back(tw(100, t::AutoPlay{70}));
    s.push_back(advance(4));
    // As after the other AutoPlay runs, the 4 s just before bring an arrival that the autopilot
    // has not cleared yet.
    s.push_back(tw(100, t::SelectArrival{}));
    s.push_back(shot(2900, name));
    is_dark = !is_dark;
  }
  s.push_back(end());
  return s;
}

// OfferUpgrades comes before each ForceConvoy, so the announcement is shown along with an offer.
// After the convoy is announced, the shots come at 10.5, 22.5 and 30.5 s of advanced time. The
// rush is announced later in the same run, in the light theme.
Script evenements_scenario() {
  return append(opening(),
                {start("KJFK"), tw(100, t::OfferUpgrades{}), tw(100, t::ForceConvoy{"convoy"}),
                 shot(2000, "50a-annonce-convoi"), advance(10.5f), shot(2000, "50b-vague-convoi"), advance(12),
                 shot(2000, "50c-convoi"), advance(8), shot(2000, "50d-convoi"), tw(100, t::OfferUpgrades{}),
                 tw(100, t::ForceConvoy{"rush"}), light(), shot(1500, "50e-annonce-rafale-clair"), end()});
}

// ApplyUpgrade fits equipment directly, without the offer, card and click of cartes_scenario. At
// KMDW, 04R and 22L are the two ends of one runway (4 + 18 = 22), and each gets its own upgrade.
// At KBOS, 04R takes two on the same half. Each StartRun needs its upgrades applied anew, as they
// belong to that run's airport.
Script equipements_scenario() {
  return append(opening(), {resize(100, 1700, 1150),
                            start("KMDW"),
                            advance(1),
                            tw(100, t::ApplyUpgrade{"13L", 0}),
                            tw(100, t::ApplyUpgrade{"04R", 0}),
                            tw(100, t::ApplyUpgrade{"13R", 3}),
                            tw(100, t::ApplyUpgrade{"22L", 4}),
                            shot(1300, "48a-kmdw-equipements"),
                            light(),
                            shot(900, "48b-kmdw-clair"),
                            dark(),
                            tw(100, t::StartRun{"KBOS"}),
                            advance(1),
                            tw(100, t::ApplyUpgrade{"04R", 4}),
                            tw(100, t::ApplyUpgrade{"04R", 3}),
                            tw(100, t::ApplyUpgrade{"33L", 0}),
                            shot(900, "48c-kbos-equipements"),
                            tw(100, t::StartRun{"KJFK"}),
                            advance(1),
                            tw(100, t::ApplyUpgrade{"13R", 0}),
                            shot(900, "48d-kjfk-13r"),
                            end()});
}

}  // namespace

// Pairs each name with the function that builds its script, so a script is made when that function
// is called. The functions are local to this file, and a new one can be reached from elsewhere
// only through this table. Shot numbers recur between scenarios, as in 47a-pause-sombre and
// 47a-cartes, so it is the full shot name that tells them apart.
std::vector<Scenario> tower_scenarios() {
  return {{"tower", tower_scenario},
          {"games", games_scenario},
          {"tower-ng", ng_scenario},
          {"tower-brakka", brakka_scenario},
          {"tower-pause", pause_scenario},
          {"tower-seuil", seuil_scenario},
          {"tower-choix", choix_scenario},
          {"tower-flotte", flotte_scenario},
          {"tower-cartes", cartes_scenario},
          {"tower-strike", strike_scenario},
          {"tower-taille", taille_scenario},
          {"tower-departs", departs_scenario},
          {"tower-attente", attente_scenario},
          {"tower-edwards", edwards_scenario},
          {"tower-reussis", reussis_scenario},
          {"tower-reglages", reglages_scenario},
          {"tower-bretelle", bretelle_scenario},
          {"tower-sans-fin", sans_fin_scenario},
          {"tower-bretelles", bretelles_scenario},
          {"tower-aeroports", aeroports_scenario},
          {"tower-evenements", evenements_scenario},
          {"tower-equipements", equipements_scenario}};
}

}  // namespace capture
