// What each tower screen shows in its main states: the run's overlays and
// end cards, the heads-up display, the title card and the airport menu.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "shown.h"
#include "tower/airport_list.h"
#include "widgets/medals.h"

namespace tower {
namespace {

using test::shown;

// The red that the upgrade countdown, a lost combo, a fresh strike and one of the arrival slots
// are compared with below; their fades are this colour with a lower alpha.
constexpr ui::Color ALERT = ui::Color::rgb8(217, 83, 79);

// Channels run from 0 to 1, so one 8-bit step is 1/255, about 0.0039, and the 1/512 tolerance
// stays just under half of it. A colour given in bytes thus equals the same one written to four
// decimals, while a neighbouring shade differs. Alpha counts too, which is what lets the fade and
// pulse cases use this.
bool same(ui::Color a, ui::Color b) {
  const auto near = [](float x, float y) { return std::abs(x - y) < 1.f / 512; };
  return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
}

// Goes through the same two messages a player would cause, Open before StartRun. Callers assert
// that `t.game` holds a run before they reach into it.
Tower running(std::string_view icao) {
  Tower t = Tower::create(true);
  t.update(msg::Open{});
  t.update(msg::StartRun{icao});
  return t;
}

// The end cards' fixed figures, matched by literal texts such as "12 345", "31" and "4". The score
// equals the previous best on purpose: a tie is no new best, so a case that wants one must lower
// `previous_best`.
RunSummary summary(std::optional<Medal> medal, bool lost, bool endless) {
  RunSummary r;
  r.medal = medal;
  r.icao = "LFPM";
  // The endless card prints this number in "Down at wave 12.", while the finished run's card
  // speaks of eight waves.
  r.wave = endless ? 12 : 8;
  r.score = 12345;
  r.previous_best = 12345;
  r.landings = 31;
  r.butters = 4;
  r.lost = lost;
  r.endless = endless;
  return r;
}

// Each case starts a new run, changes its state directly and reads the texts of the view built
// from it. Texts match whole, not in part: the bronze case shows "NEW BEST" and still requires
// that "BEST" is absent.
TEST(TowerGameView, OverlaysAndEndCardsFollowTheRecord) {
  struct Case {
    const char* what;
    std::function<void(Tower&)> set;
    std::vector<std::string> shows;
    std::vector<std::string> hides;
    std::vector<Medal> medals = {};  // the medal pictures shown
    // Left empty by cases that need no more than texts and medals; the loop tests it before the
    // call, since calling an empty std::function throws.
    std::function<void(const test::Shown&)> check = nullptr;
  };
  // The cards are assigned first because that replaces the whole object, deadline included; set
  // earlier, `offer_until` would be overwritten. 2.4 s past the run clock reads "3 s", as the
  // countdown rounds up.
  const auto offer = [](Tower& t) {
    t.game->cards = t.game->draw_upgrade_cards();
    t.game->cards.offer_until = t.game->clock + 2.4f;
  };
  // `has` is asked for the texts in `shows` and must not find those in `hides`; the hidden ones
  // are mostly what a neighbouring state would show, so a case also proves that two overlays don't
  // appear together.
  const Case cases[] = {
      {"playing", [](Tower&) {}, {}, {"CHOOSE AN UPGRADE", "PAUSED", "SERVICE COMPLETE"}},
      {"cards offered, 2.4 s left",
       offer,
       {"CHOOSE AN UPGRADE", "3 s", "1, 2, 3 or click. No choice, no upgrade."},
       {"PAUSED"}},
      {"runway card waiting",
       [&](Tower& t) {
         // The offer comes first, since it replaces the cards and would drop the pending upgrade.
         // With one pending, the runway prompt takes the place of the choice, even though the
         // offer's time still runs.
         offer(t);
         t.game->cards.pending_runway_upgrade = 3;
       },
       {"PICK A RUNWAY FOR CROSSWIND KIT", "click it on the map, both ends get it"},
       {"CHOOSE AN UPGRADE"}},
      {"held", [](Tower& t) { t.held = true; }, {"PAUSED \u00B7 SPACE TO RESUME"}, {"Resume"}},
      {"pause menu",
       [](Tower& t) { t.paused = true; },
       {"PAUSED", "The tower holds. Nothing moves until you come back.", "Resume", "Restart", "Other airport",
        "Quit to Games"},
       {"LEAVE THIS RUN?"}},
      {"leave box to the menu",
       [](Tower& t) {
         // The run is paused here as well, yet "PAUSED" must be absent: the leave box replaces the
         // pause menu instead of lying over it.
         t.paused = true;
         t.confirm_leave = true;
       },
       {"LEAVE THIS RUN?", "The wave in progress and its score will be lost.", "Keep playing", "Other airport"},
       {"PAUSED", "Leave"}},
      {"leave box to the games",
       [](Tower& t) {
         // False is an answer here, not the absence of one: it still brings up the leave box, with
         // "Leave" in place of "Other airport". The pause menu case differs by leaving
         // `confirm_leave` untouched.
         t.paused = true;
         t.confirm_leave = false;
       },
       {"LEAVE THIS RUN?", "Leave"},
       {"Other airport"}},
      {"gold run, score equal to the best",
       [](Tower& t) { t.last_run = summary(Medal::GOLD, false, false); },
       {"GOLD MEDAL", "SERVICE COMPLETE", "Eight waves served. The tower thanks you. Or keep going, if you dare.",
        "SCORE", "12 345", "LANDINGS", "31", "BUTTERS", "4", "BEST", "Keep going \u00B7 Endless", "Play again",
        "Other airport", "Quit to Games"},
       {"NEW BEST", "WAVE", "PAUSED"},
       {Medal::GOLD}},
      {"silver run",
       [](Tower& t) { t.last_run = summary(Medal::SILVER, false, false); },
       {"SILVER MEDAL", "SERVICE COMPLETE"},
       {"GOLD MEDAL", "BRONZE MEDAL"},
       {Medal::SILVER}},
      {"bronze run, one point over the best, with departures",
       [](Tower& t) {
         // 12345 against a previous best of 12344 is the smallest win there can be, so the "BEST"
         // label gives way to "NEW BEST". Three takeoffs out of four departures then fill in the
         // bonus line.
         t.last_run = summary(Medal::BRONZE, false, false);
         t.last_run->previous_best = 12344;
         t.last_run->takeoffs = 3;
         t.last_run->departures = 4;
       },
       {"BRONZE MEDAL", "NEW BEST", "BONUS \u00B7 3 / 4 DEPARTURES"},
       {"BEST"},
       {Medal::BRONZE}},
      // The summary names another airport than the run under the card, so the
      // code on the diamond is the summary's, not the display's label.
      {"diamond run",
       [](Tower& t) {
         t.last_run = summary(Medal::DIAMOND, false, false);
         t.last_run->icao = "KBOS";
       },
       {"DIAMOND \u00B7 NEW GAME +", "KBOS", "SERVICE COMPLETE"},
       {"GOLD MEDAL"},
       {Medal::DIAMOND},
       [](const test::Shown& s) {
         // `colour_of` gives a null pointer when the text isn't shown, hence the assertion before
         // it is read. A failed ASSERT leaves only this lambda, so the loop still runs the later
         // cases.
         const ui::Color* code = s.colour_of("KBOS");
         ASSERT_TRUE(code);
         EXPECT_TRUE(same(*code, ui::Color::rgb8(158, 28, 63))) << "the diamond's code";
       }},
      {"lost run, even with the pause menu open",
       [](Tower& t) {
         // Both states are set at once to fix their precedence: the end card wins and the pause
         // menu stays away.
         t.last_run = summary(std::nullopt, true, false);
         t.paused = true;
       },
       {"SERVICE ENDED", "One diversion too many. The tower closes for today.", "Play again"},
       {"Keep going \u00B7 Endless", "PAUSED", "GOLD MEDAL"}},
      {"endless run",
       [](Tower& t) { t.last_run = summary(std::nullopt, false, true); },
       {"ENDLESS OVER", "Down at wave 12. Nobody holds forever.", "WAVE", "12"},
       {"BUTTERS", "Keep going \u00B7 Endless", "BONUS \u00B7 0 / 0 DEPARTURES"}},
  };
  // A new Tower for each case, so nothing set by one leaks into the next.
  for (const auto& c : cases) {
    Tower t = running("LFPM");
    ASSERT_TRUE(t.game);
    // Must follow the assertion above, because several setters dereference `t.game`.
    c.set(t);
    // No update runs between the setter and the view, so no clock moves and 2.4 s left is still
    // 2.4 s when drawn.
    const auto s = shown(view(t, Palette::dark_table(), 1280));
    for (const auto& text : c.shows) EXPECT_TRUE(s.has(text)) << c.what << ": " << text;
    for (const auto& text : c.hides) EXPECT_FALSE(s.has(text)) << c.what << ": " << text;
    // Collects the medals among the images and ignores other pictures. Comparing whole vectors
    // means that a medal drawn twice, or one in a case that lists none, fails too.
    std::vector<Medal> medals;
    for (const auto& image : s.images)
      for (Medal m : {Medal::BRONZE, Medal::SILVER, Medal::GOLD, Medal::DIAMOND})
        if (image == medal_picture(m)) medals.push_back(m);
    EXPECT_EQ(medals, c.medals) << c.what;
    if (c.check) {
      // Adds the case's name to failures raised inside the check, whose own messages don't carry
      // it.
      SCOPED_TRACE(c.what);
      c.check(s);
    }
  }
}

// The same remaining time drives three things at once: the number, rounded up to whole seconds,
// its colour, and the width of the bar.
TEST(TowerGameView, TheUpgradeCountdownTurnsRedAndItsBarShrinks) {
  struct Case {
    float left;
    const char* countdown;
    bool red;
    float bar;
  };
  // The bar is 79 px for each second left: 8 s give 632 px and 2.4 s give 189.6. The number rounds
  // up, so 2.4 reads "3 s", and only exactly nothing left reads "0 s".
  const Case cases[] = {{8, "8 s", false, 632}, {2.4f, "3 s", true, 189.6f}, {0, "0 s", true, 0}};
  for (const auto& c : cases) {
    Tower t = running("KBOS");
    t.game->cards = t.game->draw_upgrade_cards();
    // The deadline is an instant on the run's clock, not a duration, so the time left is added to
    // the clock as it stands after the cards are drawn.
    t.game->cards.offer_until = t.game->clock + c.left;
    const auto s = shown(view(t, Palette::light(), 1280));
    const ui::Color* colour = s.colour_of(c.countdown);
    ASSERT_TRUE(colour) << c.countdown;
    // Compares two booleans, so the 8 s case also fails if the number is already red.
    EXPECT_EQ(same(*colour, ALERT), c.red) << c.countdown;
    // The bar carries no text to find it by, so it is looked up by its width among all the fixed
    // widths of the view.
    EXPECT_TRUE(std::any_of(s.fixed_widths.begin(), s.fixed_widths.end(), [&](float w) {
      return std::abs(w - c.bar) < 1e-3f;
    })) << c.countdown;
  }
}

// The strikes card's bars from the left: 6 px wide and taller than the
// combo's round pips.
std::vector<test::Box> strike_bars(const test::Shown& s) {
  // Keeps the order in which `shown` lists the boxes; the expected colours and heights below are
  // matched to it by index.
  std::vector<test::Box> bars;
  for (const auto& b : s.boxes)
    if (b.width.is_fixed() && b.width.value == 6 && b.height.is_fixed() && b.height.value > 6) bars.push_back(b);
  return bars;
}

// For boxes known to have a plain colour: std::get throws if the background holds anything else.
// `box_filled` further down copes with other kinds.
ui::Color background(const test::Box& b) { return std::get<ui::Color>(b.style.background); }

// The accent border of the card around that text; none for its plain edge.
std::optional<ui::Color> accent(const test::Shown& s, const std::string& text) {
  // A missing card is reported here before nothing is returned. Otherwise a case that expects no
  // accent would pass for a card that isn't there at all. A border 2 px wide counts as the accent;
  // any other width is the plain edge.
  const test::Box* card = s.box_around(text);
  EXPECT_TRUE(card) << text;
  if (!card || card->style.border.width != 2) return std::nullopt;
  return card->style.border.color;
}

// Builds the display alone, without the overlays of the full view. Two clocks matter: the run's
// own clock times strikes, lost combos, events and coming wind shifts, while the Tower's clock
// drives the pulse and the age of a shift that has happened.
TEST(TowerHud, ShowsTheRunsCountersWindAndEvent) {
  struct Case {
    const char* what;
    float width;
    std::function<void(sim::Sim&, Tower&)> set;
    std::vector<std::string> shows;
    std::vector<std::string> hides;
    std::function<void(const test::Shown&, const Tower&)> check;
  };
  // The dark table's colours: the text, a spent strike, the pulse of the page clock.
  const ui::Color ink = Palette::dark_table()[4], spent = ui::Color::rgb8(74, 74, 80);
  // The faint fill of an empty pip, and of the arrival slot with status 0.
  const ui::Color muted = Palette::dark_table()[5].with_alpha(0.35f);
  // The combo's round pips: 6 by 6 px.
  const auto pips_are = [](std::vector<ui::Color> colours) {
    // The colours are captured by copy, as the parameter is gone by the time the returned check
    // runs.
    return [colours](const test::Shown& s) {
      std::vector<ui::Color> pips;
      // The exact 6 px height keeps out the strike bars, which are as wide but taller.
      for (const auto& b : s.boxes)
        if (b.width.is_fixed() && b.width.value == 6 && b.height.is_fixed() && b.height.value == 6)
          pips.push_back(background(b));
      // The count is asserted first so that the loop can't run past the expected colours. An empty
      // list is a check of its own: no pips at all, as while "COMBO LOST" is shown.
      ASSERT_EQ(pips.size(), colours.size());
      for (std::size_t i = 0; i < pips.size(); ++i) EXPECT_TRUE(same(pips[i], colours[i])) << "pip " << i;
    };
  };
  constexpr ui::Color AMBER = ui::Color::rgb8(224, 165, 38);
  // Swings between 0.1 and 1 with the Tower's clock. At clock 1 it is about 0.55 + 0.45 * -0.28 =
  // 0.42, well away from 1, so a solid border can't be mistaken for a pulsing one.
  const auto pulse = [](const Tower& t) { return 0.55f + 0.45f * std::sin(6 * t.clock); };
  // Heights are optional: left empty, only the number of bars and their colours are checked.
  const auto bars_are = [](std::vector<ui::Color> colours, std::vector<float> heights = {}) {
    return [colours, heights](const test::Shown& s, const Tower&) {
      const auto bars = strike_bars(s);
      ASSERT_EQ(bars.size(), colours.size());
      for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_TRUE(same(background(bars[i]), colours[i])) << "bar " << i;
        if (!heights.empty()) {
          EXPECT_EQ(bars[i].height.value, heights[i]) << "bar " << i;
        }
      }
    };
  };
  // Strikes taken, the last one that long before the run clock's 10 s.
  const auto struck = [](std::uint32_t strikes, std::uint32_t extra_lives, float ago) {
    // The notice is stored as an instant, so 0.9 s ago becomes 9.1 on the run clock. A negative
    // `ago` puts it in the future: -0.5 becomes 10.5.
    return [=](sim::Sim& s, Tower&) {
      s.clock = 10;
      s.strikes = strikes;
      s.extra_lives = extra_lives;
      s.strike_notice = sim::StrikeNotice{10 - ago, "GO AROUND"};
    };
  };
  // The strikes card: its bars, and its red border's opacity while it flashes.
  const auto strike_card = [&](std::vector<ui::Color> bars, std::optional<float> border,
                               std::vector<float> heights = {}) {
    // The parameters are copied because they end with this call, while `bars_are` is taken by
    // reference and outlives the cases. The border fades in a straight line over 1.8 s: opacity 1
    // at once, 0.5 after 0.9 s, and no accent from 1.8 s on.
    return [&, bars, border, heights](const test::Shown& s, const Tower& t) {
      bars_are(bars, heights)(s, t);
      const auto a = accent(s, "Strikes");
      // Presence must agree before the value is read; after this line, a border that is expected
      // is also there to dereference.
      ASSERT_EQ(a.has_value(), border.has_value());
      if (border) {
        EXPECT_TRUE(same(*a, ALERT.with_alpha(*border)));
      }
      EXPECT_FALSE(accent(s, "Score")) << "the combo card does not flash with it";
    };
  };
  // Relies on `accent` to report a card that can't be found, so absence of the border is not
  // confused with absence of the card.
  const auto no_accent = [](const char* card) {
    return [card](const test::Shown& s, const Tower&) { EXPECT_FALSE(accent(s, card)) << card; };
  };
  // Finds the wind card by its unit, which stays the same whatever the wind. The expected opacity
  // is computed from the very Tower that was drawn, so it follows the clock each setter chose.
  const auto wind_accent = [pulse](std::optional<ui::Color> colour) {
    return [pulse, colour](const test::Shown& s, const Tower& t) {
      const auto a = accent(s, " kt");
      ASSERT_EQ(a.has_value(), colour.has_value());
      if (colour) {
        EXPECT_TRUE(same(*a, colour->with_alpha(pulse(t))));
      }
    };
  };
  // Sets a shift still to come, timed on the run clock. The amber warning includes its limit: due
  // in 5 s it shows, due in 5.5 s it doesn't.
  const auto shift_in = [](float seconds) {
    return [seconds](sim::Sim& s, Tower& t) {
      t.clock = 1;
      s.clock = 10;
      s.wind_shift = sim::WindShift{10 + seconds, 200, 14, 0};
    };
  };
  // A shift that has happened is timed on the Tower's clock instead: 2.5 s ago is 41 - 2.5 = 38.5.
  // The border then pulses in the text colour, and is gone by 3 s.
  const auto shifted_ago = [](float seconds) {
    return [seconds](sim::Sim&, Tower& t) {
      t.clock = 41;
      t.wind_shift_at = 41 - seconds;
    };
  };
  // A base wind at the run clock's 10 s, and an airport event of that kind
  // from 5 s to 15 s, or from `from` to `to`.
  const auto base_wind = [](float speed, float gust, std::optional<std::uint8_t> event = std::nullopt, float from = 5,
                            float to = 15) {
    // The upper figure is speed plus gust, rounded after adding: 12.5 and 5.9 give 13 and 18.4, so
    // "13-18 kt", where rounding the gust first would give 19. With the default times, the run
    // clock's 10 s lies half-way through the event.
    return [=](sim::Sim& s, Tower&) {
      s.clock = 10;
      s.pinned_wind = sim::Wind{200, speed, gust};
      s.wind_dir = 200, s.wind_speed = speed, s.wind_gust = gust;
      // The event's own times decide whether it touches the wind. One from 12 to 30 already has
      // its chip at 10 s but leaves the wind as it was, and one from 2 to 10 is over at exactly 10
      // s: the end isn't part of it.
      if (event) s.event = sim::ActiveEvent{std::nullopt, from, to, 0, *event};
    };
  };
  const Case cases[] = {
      {"before the first wave",
       1280,
       [](sim::Sim&, Tower&) {},
       {"WAVE 1", "/8", "Score", "0", "\u00D71", "Strikes"},
       {"NG+", "COMBO LOST"},
       [&](const test::Shown& s, const Tower&) {
         // The airport's code is drawn in the palette's quieter colour 5, not in the text colour
         // 4.
         const ui::Color* code = s.colour_of("LXGB");
         ASSERT_TRUE(code) << "the airport's code after the breadcrumb";
         EXPECT_TRUE(same(*code, Palette::dark_table()[5]));
         pips_are({muted, muted, muted})(s);
       }},
      {"wave 3, combo 11, score 1234.5, new game plus",
       1280,
       [](sim::Sim& s, Tower& t) {
         s.wave = 3;
         s.combo = 11;
         s.score = 1234.5f;
         t.game_plus = true;
       },
       {"WAVE 3", "\u00D74", "1 235", "NG+"},
       {"WAVE 1"}},
      {"endless", 1280, [](sim::Sim& s, Tower&) { s.endless = true; }, {"/\u221E"}, {"/8"}},
      {"combo lost at x3 just now",
       1280,
       [](sim::Sim& s, Tower&) {
         // Lost at this very instant, so the age is 0 and the border has its full opacity. The
         // second value is the multiplier that was lost, repeated in the text.
         s.combo_lost = sim::ComboLost{s.clock, 3};
       },
       {"COMBO LOST \u00D73"},
       {"COMBO LOST"},
       [&](const test::Shown& s, const Tower&) {
         const auto a = accent(s, "Score");
         ASSERT_TRUE(a);
         EXPECT_TRUE(same(*a, ALERT));
         EXPECT_FALSE(accent(s, "Strikes")) << "a lost combo is no strike";
         const ui::Color* flash = s.colour_of("COMBO LOST \u00D73");
         ASSERT_TRUE(flash);
         EXPECT_TRUE(same(*flash, ALERT));
         // The lost-combo text takes the place of the pips, so none may be left.
         pips_are({})(s);
       }},
      {"the combo-lost border fades over 1.8 s",
       1280,
       [](sim::Sim& s, Tower&) {
         // Lost at 9.1 with the clock at 10 is 0.9 s ago, half of the 1.8 s fade, hence the
         // opacity of 0.5 below.
         s.clock = 10;
         s.combo_lost = sim::ComboLost{9.1f, 3};
       },
       {"COMBO LOST \u00D73"},
       {},
       [](const test::Shown& s, const Tower&) {
         const auto a = accent(s, "Score");
         ASSERT_TRUE(a);
         EXPECT_TRUE(same(*a, ALERT.with_alpha(0.5f)));
       }},
      {"combo lost at x1",
       1280,
       [](sim::Sim& s, Tower&) {
         // A multiplier of 1 was worth nothing extra, so the text drops its number.
         s.combo_lost = sim::ComboLost{s.clock, 1};
       },
       {"COMBO LOST"},
       {"COMBO LOST \u00D71"},
       [&](const test::Shown& s, const Tower&) {
         const ui::Color* flash = s.colour_of("COMBO LOST");
         ASSERT_TRUE(flash);
         EXPECT_TRUE(same(*flash, ALERT));
         pips_are({})(s);
       }},
      {"combo lost 1.8 s ago",
       1280,
       [](sim::Sim& s, Tower&) {
         // 10 - 8.2 is the full 1.8 s, the first moment without the flash: text and border are
         // gone and the three pips are back, empty since the combo is 0.
         s.clock = 10;
         s.combo_lost = sim::ComboLost{8.2f, 3};
       },
       {},
       {"COMBO LOST \u00D73"},
       [&](const test::Shown& s, const Tower& t) {
         no_accent("Score")(s, t);
         pips_are({muted, muted, muted})(s);
       }},
      {"a combo lost still to come flashes nothing",
       1280,
       [](sim::Sim& s, Tower&) {
         // The loss lies half a second ahead of the clock. Its age is negative, which a test for
         // "less than 1.8 s old" alone would accept as fresh.
         s.clock = 10;
         s.combo_lost = sim::ComboLost{10.5f, 3};
       },
       {},
       {"COMBO LOST \u00D73"},
       no_accent("Score")},
      {"combo 11: two of three pips filled",
       1280,
       [](sim::Sim& s, Tower&) { s.combo = 11; },
       {"\u00D74"},
       {},
       [&](const test::Shown& s, const Tower&) {
         // 11 is three full threes and two over, and those two are the filled pips.
         pips_are({ink, ink, muted})(s);
       }},
      {"combo 12 and on: all three",
       1280,
       [](sim::Sim& s, Tower&) { s.combo = 40; },
       {"\u00D75"},
       {},
       [&](const test::Shown& s, const Tower&) {
         pips_are({ink, ink, ink})(s);
       }},
      {"the wave's arrivals by what became of them",
       1280,
       [](sim::Sim& s, Tower&) {
         // One arrival in each of the five states, so the slots' colours below are listed in the
         // order of the status numbers.
         s.queue_status = {0, 1, 2, 3, 4};
       },
       {},
       {},
       [&](const test::Shown& s, const Tower&) {
         std::vector<ui::Color> slots;
         // The arrival slots are picked out by their width of 7 px; height is not looked at.
         for (const auto& b : s.boxes)
           if (b.width.is_fixed() && b.width.value == 7) slots.push_back(background(b));
         const ui::Color expected[] = {muted, ink, ui::Color::rgb8(47, 174, 111), AMBER, ALERT};
         ASSERT_EQ(slots.size(), 5u);
         for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(same(slots[i], expected[i])) << "slot " << i;
       }},
      {"no strike yet: three bars to take",
       1280,
       [](sim::Sim&, Tower&) {},
       {},
       {},
       bars_are({ink, ink, ink}, {17, 21, 15})},
      {"strike 2 of 3 just now: the last one taken red",
       1280,
       struck(2, 0, 0),
       {},
       {},
       strike_card({spent, ALERT, ink}, 1)},
      {"strike 2 of 3 once the flash is over: both spent",
       1280,
       struck(2, 0, 1.8f),
       {},
       {},
       strike_card({spent, spent, ink}, std::nullopt)},
      {"two extra lives, one strike 0.9 s ago",
       1280,
       struck(1, 2, 0.9f),
       {},
       {},
       strike_card({ALERT, ink, ink, ink, ink}, 0.5f, {17, 21, 15, 19, 16})},
      {"a strike notice still to come flashes nothing",
       1280,
       struck(1, 0, -0.5f),
       {},
       {},
       strike_card({spent, ink, ink}, std::nullopt)},
      {"a wind shift due in 5 s", 1280, shift_in(5), {}, {}, wind_accent(AMBER)},
      {"a wind shift due in 5.5 s", 1280, shift_in(5.5f), {}, {}, wind_accent(std::nullopt)},
      {"a wind shift 2.5 s ago", 1280, shifted_ago(2.5f), {}, {}, wind_accent(ink)},
      {"a wind shift 3 s ago", 1280, shifted_ago(3), {}, {}, wind_accent(std::nullopt)},
      {"wind 12 kt",
       1280,
       [](sim::Sim& s, Tower&) {
         s.pinned_wind = sim::Wind{45.2f, 12, 0};
         s.wind_dir = 45.2f, s.wind_speed = 12, s.wind_gust = 0;
       },
       {"045\u00B0", "12 kt"},
       {}},
      // The card reads the base wind and its gust, not the live gusting speed.
      {"wind 12 gusting 6", 1280, base_wind(12, 6), {"12-18 kt"}, {"12 kt"}},
      {"12.5 gusting 5.9 round to the nearest knot", 1280, base_wind(12.5f, 5.9f), {"13-18 kt"}, {}},
      {"12 gusting 6 in a F\u00D6HN", 1280, base_wind(12, 6, 0), {"F\u00D6HN", "22-32 kt"}, {"12-18 kt"}},
      {"in a WIND SHEAR", 1280, base_wind(12, 6, 1), {"WIND SHEAR", "16-22 kt"}, {"12-18 kt"}},
      {"in a SIROCCO", 1280, base_wind(12, 6, 2), {"SIROCCO", "18-24 kt"}, {"12-18 kt"}},
      {"half-way through a TYPHOON", 1280, base_wind(12, 6, 3), {"TYPHOON", "19-27 kt"}, {"12-18 kt"}},
      {"in a NOR'EASTER", 1280, base_wind(12, 6, 4), {"NOR'EASTER", "22-30 kt"}, {"12-18 kt"}},
      {"8 kt without gust in a SANTA ANA", 1280, base_wind(8, 0, 5), {"SANTA ANA", "12 kt"}, {"8 kt"}},
      {"a NOR'EASTER still to come", 1280, base_wind(12, 6, 4, 12, 30), {"NOR'EASTER", "12-18 kt"}, {"22-30 kt"}},
      {"a NOR'EASTER over", 1280, base_wind(12, 6, 4, 2, 10), {"12-18 kt"}, {"22-30 kt"}},
      {"fog leaves the wind alone", 1280, base_wind(12, 6, 10), {"FOG", "12-18 kt"}, {}},
      {"a level crossing in 3.2 s: its chip pulses amber",
       1280,
       [](sim::Sim& s, Tower& t) {
         // Starts at 13.2 with the run clock at 10, so 3.2 s remain and round up to "IN 4". The
         // Tower's clock is set apart from it because the chip's pulse runs on that one.
         t.clock = 1;
         s.clock = 10;
         s.event = sim::ActiveEvent{std::nullopt, 13.2f, 25.2f, 0, 14};
       },
       {"LEVEL CROSSING", "IN 4"},
       {},
       [&](const test::Shown& s, const Tower& t) {
         const auto a = accent(s, "LEVEL CROSSING");
         ASSERT_TRUE(a);
         EXPECT_TRUE(same(*a, AMBER.with_alpha(pulse(t))));
       }},
      {"a level crossing under way: solid amber",
       1280,
       [](sim::Sim& s, Tower& t) {
         // Begun at 9.5 and ending at 30, so the chip counts the 20 s to the end instead of the
         // time to the start.
         t.clock = 1;
         s.clock = 10;
         s.event = sim::ActiveEvent{std::nullopt, 9.5f, 30, 0, 14};
       },
       {"LEVEL CROSSING", "20 S"},
       {},
       [](const test::Shown& s, const Tower&) {
         // Compared at full opacity: the pulse at clock 1 would be about 0.42, so a chip still
         // pulsing fails here.
         const auto a = accent(s, "LEVEL CROSSING");
         ASSERT_TRUE(a);
         EXPECT_TRUE(same(*a, AMBER));
       }},
      {"a traffic event has no chip",
       1280,
       [](sim::Sim& s, Tower&) {
         // Start and end are the same instant, already half a second past.
         s.clock = 10;
         s.event = sim::ActiveEvent{std::nullopt, 9.5f, 9.5f, 0, 18};
       },
       {},
       {"VIP FLIGHT"}},
  };
  for (const auto& c : cases) {
    Tower t = running("LXGB");
    ASSERT_TRUE(t.game);
    // The setter gets the run and the Tower around it, since the display reads state from both.
    c.set(*t.game, t);
    const auto s = shown(hud(t, *t.game, Palette::dark_table(), c.width));
    for (const auto& text : c.shows) EXPECT_TRUE(s.has(text)) << c.what << ": " << text;
    for (const auto& text : c.hides) EXPECT_FALSE(s.has(text)) << c.what << ": " << text;
    // The pause button must be there in each of the states above, whatever else is shown.
    EXPECT_TRUE(s.presses_a<msg::Escape>()) << c.what;
    if (c.check) {
      SCOPED_TRACE(c.what);
      // The Tower is passed along because pulsing borders are checked against its clock.
      c.check(s, t);
    }
  }
}

// The display's column: one line of groups from 1180 px, two below, then the
// event chip's line.
TEST(TowerHud, TheGroupsShareOneLineFrom1180Pixels) {
  Tower t = running("LXGB");
  // The limit itself and a tenth of a pixel below it. The counts include the event's line: 1 + 1
  // at 1180 px, 2 + 1 below.
  for (const auto& [width, lines] : {std::pair{1180.f, 2u}, std::pair{1179.9f, 3u}}) {
    const Element e = hud(t, *t.game, Palette::light(), width);
    const ui::AnyElement any = e;
    // The line count isn't visible in the flattened `shown` result, so this goes to the widget
    // itself: the outer container holds one child, the column, whose direct children are the
    // lines.
    const auto* outer = dynamic_cast<const ui::ContainerWidget*>(any.widget().get());
    ASSERT_TRUE(outer);
    ASSERT_TRUE(outer->child.widget());
    EXPECT_EQ(outer->child->children().size(), lines) << width;
  }
}

// The scores are changed before the view is built; the title reads them without the game being
// opened.
TEST(TowerTitle, PitchBestLineAndPrompt) {
  struct Case {
    const char* what;
    std::function<void(Scores&)> set;
    std::string best;
  };
  const Case cases[] = {
      {"no score yet", [](Scores&) {}, "20 REAL AIRPORTS \u00B7 NO SCORE YET"},
      {"two bests",
       [](Scores& s) {
         // The highest best is the one named, with its airport: 12345 at KBOS wins over 900 at
         // LFKJ. The butters are a single total, not one per airport.
         s.best["KBOS"] = 12345;
         s.best["LFKJ"] = 900;
         s.butters = 3;
       },
       "BEST 12 345 AT KBOS \u00B7 3 BUTTERS"},
  };
  for (const auto& c : cases) {
    Tower t = Tower::create(true);
    c.set(t.scores);
    const auto s = shown(title_view(t, Palette::dark_table(), Instant{}));
    EXPECT_TRUE(s.has("QM Control Tower")) << c.what;
    EXPECT_TRUE(s.has("INSERT QUILLS \u25B8")) << c.what;
    EXPECT_TRUE(s.has(c.best)) << c.what;
  }
  // A separate view that needs no Tower, only a palette.
  const auto badge = shown(unlocked_view(Palette::light()));
  EXPECT_EQ(std::count(badge.texts.begin(), badge.texts.end(), "UNLOCKED"), 3);
}

TEST(TowerMenu, ColumnsFollowTheWidth) {
  // Widths on both sides of each step. A further column fits every 226 px, at 722, 948 and 1174,
  // but the count stays between 2 and 5: 300 px still gives two and 2000 px no more than five.
  const std::pair<float, std::size_t> cases[] = {{721, 2},  {722, 3},  {947, 3},  {948, 4},
                                                 {1173, 4}, {1174, 5}, {2000, 5}, {300, 2}};
  Tower t = Tower::create(true);
  t.update(msg::Open{});
  for (const auto& [width, columns] : cases) {
    const auto s = shown(menu_view(t, Palette::dark_table(), width, Instant{}));
    ASSERT_FALSE(s.grid_columns.empty()) << width;
    // The menu may hold several grids, one for each class of airport shown, and they must all
    // agree.
    for (std::size_t n : s.grid_columns) EXPECT_EQ(n, columns) << width;
  }
}

// `cleared` maps an airport to a number that picks its medal: 0 is gold, 1 silver, and the 7 used
// below shows as bronze. The NEW GAME + switch appears for gold only.
TEST(TowerMenu, MedalsPillsSwitchesAndCounters) {
  struct Case {
    const char* what;
    std::function<void(Scores&)> set;
    std::vector<std::string> shows;
    std::vector<std::string> hides;
    std::vector<Medal> medals;
    std::vector<bool> switches;
  };
  const Case cases[] = {
      {"empty scores", [](Scores&) {}, {"0 / 20 CLEARED"}, {"NEW GAME +"}, {}, {}},
      {"gold and diamond, plus on",
       [](Scores& s) {
         // The airport has both a gold and a diamond, but its card shows only the diamond. Being
         // in `plus` turns its switch on.
         s.cleared["LXGB"] = 0;
         s.diamonds.insert("LXGB");
         s.plus.insert("LXGB");
       },
       {"1 / 20 CLEARED", "   1 / 20 DIAMONDS", "NEW GAME +"},
       {},
       {Medal::DIAMOND},
       {true}},
      {"silver, bronze, and a diamond never cleared",
       [](Scores& s) {
         // EGLL has a diamond but no cleared entry, so it gets no medal, no switch and no place in
         // the count. The diamond counter stays away as well; it appears in the cases that hold a
         // gold.
         s.cleared["KBOS"] = 1;
         s.cleared["LFKJ"] = 7;
         s.diamonds.insert("EGLL");
       },
       {"2 / 20 CLEARED"},
       {"NEW GAME +", "   1 / 20 DIAMONDS", "   0 / 20 DIAMONDS"},
       {Medal::BRONZE, Medal::SILVER},
       {}},
      {"gold with plus off, a best of 12345 and one of 0, an unknown airport",
       [](Scores& s) {
         // ZZZZ isn't on the airport list, so its gold must not raise the count above 1. A stored
         // best of 0 is treated like none and prints no "BEST" line.
         s.cleared["KBOS"] = 0;
         s.cleared["ZZZZ"] = 0;
         s.best["KBOS"] = 12345;
         s.best["LFKJ"] = 0;
       },
       {"1 / 20 CLEARED", "   0 / 20 DIAMONDS", "BEST 12 345", "NEW GAME +"},
       {"BEST 0"},
       {Medal::GOLD},
       {false}},
  };
  for (const auto& c : cases) {
    Tower t = Tower::create(true);
    t.update(msg::Open{});
    c.set(t.scores);
    const auto s = shown(menu_view(t, Palette::light(), 1280, Instant{}));
    for (const auto& text : c.shows) EXPECT_TRUE(s.has(text)) << c.what << ": " << text;
    for (const auto& text : c.hides) EXPECT_FALSE(s.has(text)) << c.what << ": " << text;
    std::vector<Medal> medals;
    for (const auto& image : s.images)
      for (Medal m : {Medal::BRONZE, Medal::SILVER, Medal::GOLD, Medal::DIAMOND})
        if (image == medal_picture(m)) medals.push_back(m);
    // The medals come in the order of the cards on screen, which isn't what is checked here;
    // sorting both lists by the enum makes them comparable.
    std::sort(medals.begin(), medals.end());
    EXPECT_EQ(medals, c.medals) << c.what;
    // One entry for each switch shown, holding whether it is on, so an empty list means that there
    // is no switch at all.
    EXPECT_EQ(s.switches, c.switches) << c.what;
    EXPECT_TRUE(s.has("SMALL")) << c.what;
    EXPECT_TRUE(s.presses_a<msg::RandomAirport>()) << c.what;
  }
}

// `rfind` with position 0 can match only at the very start, so this tests for a prefix without
// scanning the text. The order of the texts is kept, and the preview cases depend on it.
std::vector<std::string> starting_with(const test::Shown& s, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& t : s.texts)
    if (t.rfind(prefix, 0) == 0) out.push_back(t);
  return out;
}

// Skips boxes whose background is not a plain colour. The pointer leads into `s.boxes`, so it is
// valid only as long as that `Shown` lives; null means that no box has the colour.
const test::Box* box_filled(const test::Shown& s, ui::Color c) {
  for (const auto& b : s.boxes)
    if (const auto* f = std::get_if<ui::Color>(&b.style.background); f && same(*f, c)) return &b;
  return nullptr;
}

// The next wave's preview under the upgrade choice: the special's card, then
// the event's; none for a wave with neither.
TEST(TowerGameView, TheNextWavePreviewShowsTheSpecialBeforeTheEvent) {
  struct Case {
    std::uint8_t special, event;
    std::vector<std::string> cards;
  };
  // Special and event are independent, which gives four combinations; the last has both and
  // settles their order.
  const Case cases[] = {
      {sim::kNoSpecial, sim::kNoEvent, {}},
      {1, sim::kNoEvent, {"NEXT WAVE \u00B7 TALLOW CONVOY"}},
      {sim::kNoSpecial, 10, {"NEXT WAVE \u00B7 FOG"}},
      {0, 18, {"NEXT WAVE \u00B7 DUNMORE RUSH", "NEXT WAVE \u00B7 VIP FLIGHT"}},
  };
  for (const auto& c : cases) {
    Tower t = running("KBOS");
    t.update(msg::OfferUpgrades{});
    // Written after the offer and just before drawing, so the view shows the case's values and not
    // whatever the run held.
    t.game->next_special = c.special;
    t.game->next_event = c.event;
    const auto s = shown(view(t, Palette::dark_table(), 1280));
    // Comparing whole vectors checks the order and the number of cards together. The casts make
    // the message print numbers, since a `uint8_t` streams as a character.
    EXPECT_EQ(starting_with(s, "NEXT WAVE"), c.cards) << int(c.special) << " " << int(c.event);
    // Checked in each case, so the special's description must also be absent wherever its card is.
    EXPECT_EQ(s.has("Three TALLOW in a row. Mind the wake."), c.special == 1);
    EXPECT_EQ(s.has("A VIP flight. No holding: land it fast, for double points."), c.event == 18);
  }
}

// Under everything, the map picture once it is there and a plain fill of the
// scene's land colour before; over everything, the map's attribution.
TEST(TowerGameView, ThePlainFillStandsInForTheMapAndTheAttributionSitsOnTop) {
  for (const Palette& palette : {Palette::light(), Palette::dark_table()}) {
    Tower t = running("LXGB");
    const ui::Color land = palette.dark ? ui::Color::rgb8(47, 48, 44) : ui::Color::rgb8(220, 219, 208);
    ui::AnyElement e = view(t, palette, 1280);
    auto layers = e.widget()->children();
    ASSERT_FALSE(layers.empty());
    const auto under = shown(layers.front());
    ASSERT_FALSE(under.boxes.empty());
    const auto* fill = std::get_if<ui::Color>(&under.boxes.front().style.background);
    ASSERT_TRUE(fill) << palette.dark;
    EXPECT_TRUE(same(*fill, land)) << palette.dark;
    EXPECT_TRUE(under.images.empty());

    // The attribution is asserted non-empty before it is searched for, so that a text is really
    // being looked up. Its colour is the text colour with its alpha cut to three quarters.
    const auto top = shown(layers.back());
    const std::string& attribution = t.game->data().attribution;
    ASSERT_FALSE(attribution.empty());
    const ui::Color* colour = top.colour_of(attribution);
    ASSERT_TRUE(colour) << attribution;
    EXPECT_TRUE(same(*colour, palette[4].scale_alpha(0.75f)));

    // Two by two pixels of four bytes each, hence 16 bytes; the content is irrelevant, only the
    // handle is compared.
    const ui::ImageHandle picture = ui::ImageHandle::from_rgba(2, 2, std::vector<std::uint8_t>(16, 255));
    t.game_map.picture = picture;
    // The view is a snapshot of the state, so it has to be built again after the picture is set,
    // and the layers fetched anew from it.
    e = view(t, palette, 1280);
    layers = e.widget()->children();
    const auto with_map = shown(layers.front());
    ASSERT_EQ(with_map.images.size(), 1u);
    EXPECT_EQ(with_map.images[0], picture);
    // The fill must be gone, not just hidden beneath the picture.
    EXPECT_TRUE(with_map.boxes.empty());
  }
}

// The Space pause's banner lies above the upgrade choice, and both show.
TEST(TowerGameView, TheHeldBannerLiesOverTheUpgradeChoice) {
  Tower t = running("KBOS");
  t.update(msg::OfferUpgrades{});
  t.held = true;
  const auto s = shown(view(t, Palette::light(), 1280));
  // Gives the position of a text in the list. Both are asserted to exist first, because a missing
  // banner would give `end()`, which lies after any other position and would pass the comparison.
  const auto at = [&](const std::string& text) { return std::find(s.texts.begin(), s.texts.end(), text); };
  ASSERT_NE(at("CHOOSE AN UPGRADE"), s.texts.end());
  ASSERT_NE(at("PAUSED \u00B7 SPACE TO RESUME"), s.texts.end());
  EXPECT_LT(at("CHOOSE AN UPGRADE"), at("PAUSED \u00B7 SPACE TO RESUME"));
}

// The title card's attract board: its label, and the land-coloured panel
// until the map picture comes.
TEST(TowerTitle, TheDemoBoardLabelsItsAirportAndWaveOverTheLandUntilTheMapComes) {
  struct Case {
    std::uint32_t wave;
    const char* label;
  };
  // Wave 0, before the first wave, is labelled as wave 1, and so is not a number shown to the
  // player; from there on the label is the wave itself.
  for (const auto& c : {Case{0, "KJFK \u00B7 WAVE 1"}, Case{3, "KJFK \u00B7 WAVE 3"}}) {
    for (const Palette& palette : {Palette::light(), Palette::dark_table()}) {
      Tower t = Tower::create(true);
      t.restart_demo();
      ASSERT_TRUE(t.demo);
      // Set by hand so that the label doesn't depend on which airport the demo was started with.
      t.demo->icao = "KJFK";
      t.demo->run.sim.wave = c.wave;
      const auto s = shown(title_view(t, palette, Instant{}));
      ASSERT_TRUE(s.colour_of("DEMO"));
      EXPECT_TRUE(same(*s.colour_of("DEMO"), palette[4]));
      ASSERT_TRUE(s.colour_of(c.label)) << c.label;
      EXPECT_TRUE(same(*s.colour_of(c.label), palette[5]));
      // The same land colours as in the game view, written as fractions: 47/255 is 0.1843. `same`
      // absorbs the rounding to four decimals.
      const ui::Color land =
          palette.dark ? ui::Color::rgb(0.1843f, 0.1882f, 0.1725f) : ui::Color::rgb(0.8627f, 0.8588f, 0.8157f);
      // The panel has no text of its own, so it is found by its fill; size and corners are then
      // read from that box.
      const test::Box* panel = box_filled(s, land);
      ASSERT_TRUE(panel) << palette.dark;
      EXPECT_EQ(panel->width, ui::Length::fixed(760));
      EXPECT_EQ(panel->height, ui::Length::fixed(300));
      EXPECT_EQ(panel->style.border.radius, ui::Radius(0, 14, 14, 0));
      EXPECT_TRUE(s.images.empty());

      // The demo keeps its own map, separate from the `game_map` of a run. With a picture in it
      // the land fill disappears and that picture is the only image.
      t.demo->map.picture = ui::ImageHandle::from_rgba(2, 2, std::vector<std::uint8_t>(16, 255));
      const auto mapped = shown(title_view(t, palette, Instant{}));
      EXPECT_FALSE(box_filled(mapped, land));
      EXPECT_EQ(mapped.images.size(), 1u);
    }
  }
}

// The start prompt blinks with the demo's clock unless the pointer is on the
// card; the hover rises and falls over 180 ms.
TEST(TowerTitle, ThePromptBlinksWithTheDemoAndStaysLitUnderThePointer) {
  // A fixed instant passed to the view, with the hover times counted back from it, so the fades
  // don't depend on the real clock.
  const Instant now{std::chrono::seconds(100)};
  const auto ms = [&](int n) { return now - std::chrono::milliseconds(n); };
  struct Case {
    const char* what;
    std::optional<float> demo_clock;
    std::optional<Instant> since, left;
    float alpha;
  };
  // The hover eases out: 90 of 180 ms is half-way, and 1 - 0.5^3 = 0.875; on leaving, 0.125
  // remains. It lifts the opacity from the dim 0.25 toward 1, so entering gives 0.25 + 0.75 *
  // 0.875 = 0.906 and leaving 0.344. Without a demo there is no clock to blink with and the prompt
  // stays lit.
  const Case cases[] = {
      {"no demo", std::nullopt, std::nullopt, std::nullopt, 1},
      {"lit part of the period", 0.5f, std::nullopt, std::nullopt, 1},
      {"dim part of the period", 0.8f, std::nullopt, std::nullopt, 0.25f},
      {"dim, pointer on the card for a second", 0.8f, ms(1000), std::nullopt, 1},
      {"dim, pointer entered 90 ms ago", 0.8f, ms(90), std::nullopt, 0.25f + 0.75f * 0.875f},
      {"dim, pointer left 90 ms ago", 0.8f, std::nullopt, ms(90), 0.25f + 0.75f * 0.125f},
      {"dim, pointer left long ago", 0.8f, std::nullopt, ms(1000), 0.25f},
  };
  for (const auto& c : cases) {
    Tower t = Tower::create(true);
    if (c.demo_clock) {
      t.restart_demo();
      ASSERT_TRUE(t.demo);
      // Sets the demo run's elapsed time directly; 0.5 falls in the lit part of the blink and 0.8
      // in the dim one.
      t.demo->run.elapsed = *c.demo_clock;
    }
    t.start_hover_since = c.since;
    t.start_hover_left = c.left;
    const auto s = shown(title_view(t, Palette::dark_table(), now));
    const ui::Color* prompt = s.colour_of("INSERT QUILLS \u25B8");
    ASSERT_TRUE(prompt) << c.what;
    EXPECT_NEAR(prompt->a, c.alpha, 1e-4f) << c.what;
  }
}

// The texts of the card that starts a run at that airport, in order.
std::string card_of(const test::Shown& s, std::string_view code) {
  // Areas without a press, or with one that sends another message, are passed over. An airport
  // that has no card gives an empty string, which no expectation below matches.
  for (const auto& a : s.areas)
    if (const auto* start = a.press ? std::get_if<msg::StartRun>(&*a.press) : nullptr; start && start->icao == code) {
      // The label joins the card's texts with spaces, so a city without text leaves a blank at the
      // end, which is trimmed on this copy.
      std::string label = a.label;
      while (!label.empty() && label.back() == ' ') label.pop_back();  // an empty city
      return label;
    }
  return "";
}

// Thumbnails are asked and kept per theme: a dark one never shows in the
// light menu. Airports not loaded yet show their code for a name and no
// city, all count as small, and the classes left empty show no section.
TEST(TowerMenu, ThumbnailsFollowTheThemeAndEmptyClassesShowNoSection) {
  Tower t = Tower::create(true);
  t.update(msg::Open{});
  const ui::ImageHandle dark_thumb = ui::ImageHandle::from_rgba(2, 2, std::vector<std::uint8_t>(16, 255));
  // The key is the airport and whether the theme is dark; only the dark entry is filled in.
  t.thumbs[{"LXGB", true}] = {dark_thumb, 2, 2};
  const auto dark = shown(menu_view(t, Palette::dark_table(), 1280, Instant{}));
  // Exactly once: on its own airport's card and on no other.
  EXPECT_EQ(std::count(dark.images.begin(), dark.images.end(), dark_thumb), 1);
  const auto light = shown(menu_view(t, Palette::light(), 1280, Instant{}));
  EXPECT_EQ(std::count(light.images.begin(), light.images.end(), dark_thumb), 0);
  for (const auto* s : {&dark, &light}) {
    EXPECT_TRUE(s->has("SMALL"));
    for (const char* heading : {"MEDIUM", "LARGE", "EXTRA HARD"}) EXPECT_FALSE(s->has(heading)) << heading;
    EXPECT_EQ(card_of(*s, "KBOS"), "KBOS KBOS") << "the code for a name, no city";
  }
  // Called for its effect, not its result: after it the airports' names, cities and classes are
  // known to the menu, so the view built next has all four sections.
  for (std::string_view code : AIRPORT_LIST) t.airport(code);
  const auto loaded = shown(menu_view(t, Palette::dark_table(), 1280, Instant{}));
  for (const char* heading : {"SMALL", "MEDIUM", "LARGE", "EXTRA HARD"}) EXPECT_TRUE(loaded.has(heading)) << heading;
  EXPECT_EQ(card_of(loaded, "KBOS"), "KBOS Boston Logan Boston");
  // "Boston Logan" and "Boston" are looked up as separate texts, so the name and the city can have
  // different colours.
  const ui::Color* name = loaded.colour_of("Boston Logan");
  const ui::Color* city = loaded.colour_of("Boston");
  ASSERT_TRUE(name && city);
  EXPECT_TRUE(same(*name, Palette::dark_table()[4]));
  EXPECT_TRUE(same(*city, Palette::dark_table()[5]));
}

// A card lifts over 180 ms while the pointer is on it and settles as it
// leaves: its border moves from the line colour toward the text colour.
TEST(TowerMenu, TheHoveredCardLiftsAndTheLeftOneSettles) {
  const Instant now{std::chrono::seconds(100)};
  const auto ms = [&](int n) { return now - std::chrono::milliseconds(n); };
  struct Case {
    const char* what;
    std::optional<Instant> hovered, unhovered;
    float amount;
  };
  // The same 180 ms ease as the start prompt's: half-way in is 1 - 0.5^3 = 0.875, half-way out is
  // what is left of it, 0.125.
  const Case cases[] = {
      {"entered 90 ms ago", ms(90), std::nullopt, 0.875f},
      {"entered a second ago", ms(1000), std::nullopt, 1},
      {"left 90 ms ago", std::nullopt, ms(90), 0.125f},
      {"left a second ago", std::nullopt, ms(1000), 0},
  };
  for (const Palette& palette : {Palette::light(), Palette::dark_table()}) {
    for (const auto& c : cases) {
      Tower t = Tower::create(true);
      t.update(msg::Open{});
      // The fields are set directly instead of sending the hover messages, so that the times are
      // exactly those of the case. Only one of the two airports is set, as each case is either
      // entering or leaving.
      if (c.hovered) {
        t.hovered = "LXGB";
        t.hovered_at = *c.hovered;
      } else {
        t.unhovered = "LXGB";
        t.unhovered_at = c.unhovered;
      }
      // The two ends of the blend: the line colour at rest and, fully lifted, the text colour at
      // 80 % of its alpha.
      const ui::Color c6 = palette[6], c4 = palette[4].scale_alpha(0.8f);
      const float o = c.amount;
      // A straight mix of all four channels, alpha included; at amount 0 it is exactly the line
      // colour.
      const ui::Color lifted{c6.r + o * (c4.r - c6.r), c6.g + o * (c4.g - c6.g), c6.b + o * (c4.b - c6.b),
                             c6.a + o * (c4.a - c6.a)};
      const auto s = shown(menu_view(t, palette, 1280, now));
      // The card and the outline over its picture carry the same border.
      const auto borders = std::count_if(s.boxes.begin(), s.boxes.end(), [&](const test::Box& b) {
        return b.style.border.width == 1 && b.style.border.radius == ui::Radius(10) &&
               same(b.style.border.color, lifted);
      });
      // A lifted border belongs to LXGB alone, on its two boxes. At amount 0 the expected colour
      // is the one every card has at rest, so all 20 airports match with two boxes each, 40 in
      // total.
      EXPECT_EQ(borders, o == 0 ? 40 : 2) << c.what << (palette.dark ? " (dark)" : " (light)");
    }
  }
}

}  // namespace
}  // namespace tower
