// The screen of a run: the map, the scene, the heads-up display and the
// overlays the run's state calls for.
#include <cmath>

#include "tower/game/views.h"
#include "ui/core/image.h"
#include "widgets/fills.h"
#include "widgets/game_styles.h"
#include "widgets/medals.h"
#include "widgets/state_styles.h"
#include "widgets/text.h"

namespace tower {

namespace {

// Turns the state of a run into a stack of layers, built afresh from the Tower on each call
// without changing it. view decides which layers apply and in what order they cover one another,
// while the helpers before it each build one overlay: the upgrade offer, the end card or the pause
// menu. Nothing here acts on input itself: buttons carry messages, and the scene canvas gets a
// pointer to the Sim together with the selection, hover and clock it works with. The time left on
// an upgrade offer is measured on the Sim's clock.
constexpr ui::Color ALERT = ui::Color::rgb8(217, 83, 79);
constexpr ui::Color AMBER = ui::Color::rgb8(224, 165, 38);

// A card sentence, wrapped to the card's width and centred.
ui::AnyElement sentence(std::string s, ui::Color c) {
  return ui::text(std::move(s))
      .size(12)
      .line_height(1.3f)
      .color(c)
      .width(ui::Length::fill())
      .align_x(ui::Horizontal::Center);
}

// The container fills the screen so that the card can be centred across it, and the top padding of
// 74 drops the card below the upper edge, where the heads-up display lies.
ui::AnyElement top_banner(ui::AnyElement card) {
  return ui::container(card)
      .width(ui::Length::fill())
      .height(ui::Length::fill())
      .align_x(ui::Horizontal::Center)
      .padding({74, 0, 0, 0});
}

ui::AnyElement centred(ui::AnyElement e) {
  return ui::container(std::move(e)).width(ui::Length::fill()).height(ui::Length::fill()).center();
}

ui::AnyElement preview_card(const std::string& title, std::string_view sentence, const Palette& palette,
                            ui::Color muted) {
  return ui::container(ui::column({text("NEXT WAVE \u00B7 " + title, widgets::jost(), 15, AMBER),
                                   widgets::plain_text(std::string(sentence), 12, muted)})
                           .spacing(2)
                           .align_x(ui::Horizontal::Center))
      .padding({10, 22})
      .style(style::wave_banner(palette));
}

// Needs an open offer: view calls it only when cards_on_offer() holds and no runway upgrade is
// still waiting for its runway.
ui::AnyElement upgrade_choice(const sim::Sim& s, const Palette& palette) {
  const ui::Color ink = palette[4], muted = palette[5];
  // Held at zero once the deadline has passed, so that neither the figure nor the width of the bar
  // goes negative.
  const float r = std::max(s.cards.offer_until - s.clock, 0.f);
  // Rounded up, so the count does not read 0 while time is left: 2.4 seconds show as 3 s, in the
  // alert colour because 2.4 is under 3. The cap keeps the conversion to 32 bits defined for huge
  // values.
  const auto secs = static_cast<std::uint32_t>(std::min(std::ceil(static_cast<double>(r)), 4294967295.0));
  // 632 is the width of the three cards below: 3 * 200 plus two gaps of 16. The bar uses the same
  // figure, so a new card width in upgrade_card or a new gap here has to be carried through to all
  // of them.
  auto title = ui::row({text("CHOOSE AN UPGRADE", widgets::jost(), 16, ink), ui::horizontal_space(),
                        text(std::to_string(secs) + " s", courier(), 16, r < 3 ? ALERT : ink)})
                   .width(ui::Length::fixed(632))
                   .align_items(ui::Alignment::Center);
  auto cards = ui::row({upgrade_card(s, 0, ink, muted, palette), upgrade_card(s, 1, ink, muted, palette),
                        upgrade_card(s, 2, ink, muted, palette)})
                   .spacing(16);
  // The bar is full at 8 seconds or more and shrinks evenly below that: 4 seconds left give 632 *
  // 4 / 8 = 316. The outer container keeps the faint track at full width behind it.
  auto bar = ui::container(
                 ui::container(ui::space()).width(632 * std::min(r, 8.f) / 8).height(4).style(style::level_bar(ink, r)))
                 .width(632)
                 .style(style::faint_fill(muted));
  auto column =
      // The hint sits on a card of its own: over the scrim alone it can cross a
      // runway and be lost in the light theme.
      ui::column(
          {title, cards, bar,
           hud_card(widgets::plain_text("1, 2, 3 or click. No choice, no upgrade.", 11, muted), palette, std::nullopt)})
          .spacing(12)
          .align_x(ui::Horizontal::Center);
  auto previews = ui::column().spacing(12);
  // An index of 2 or more announces nothing. The test also keeps the lookup inside the two
  // sentences, whose order has to match SPECIAL_NAMES.
  if (s.next_special < 2) {
    constexpr const char* sentences[] = {"Three Dunmores at once, short on fuel.",
                                         "Three TALLOW in a row. Mind the wake."};
    previews.push(
        preview_card(std::string(sim::SPECIAL_NAMES[s.next_special]), sentences[s.next_special], palette, muted));
  }
  // The same convention for events: an index outside the table shows no card.
  if (s.next_event < sim::EVENTS.size())
    previews.push(
        preview_card(std::string(sim::EVENTS[s.next_event].name), sim::EVENTS[s.next_event].text, palette, muted));
  column.push(previews);
  // The scrim goes in first, so it dims the game but not the cards.
  return ui::stack({scrim(palette.dark), centred(column)});
}

// The two flags are read in a fixed order, endless before lost, so an endless run gets the endless
// wording even if lost is set too. Only a run with neither flag counts as completed.
ui::AnyElement end_card(const Tower& t, const RunSummary& run, const Palette& palette) {
  auto col = ui::column().spacing(8).align_x(ui::Horizontal::Center).width(ui::Length::fixed(440));
  if (run.medal) {
    const auto& pictures = medal_pictures();
    // The medal's numeric value picks both picture and name, so the enumerators have to run
    // bronze, silver, gold from 0. Diamond is branched off first, because names has only three
    // entries.
    const auto index = static_cast<std::size_t>(*run.medal);
    if (*run.medal == Medal::DIAMOND) {
      // The airport code is laid over the picture: its layer has the same width of 144, centres
      // the text across it, and the top padding of 114.5 pushes it down into the lower part.
      auto picture = ui::stack({ui::image(pictures[3]).width(ui::Length::fixed(144)).height(ui::Length::fixed(144)),
                                ui::container(text(run.icao, widgets::courier_bold(), 12, ui::Color::rgb8(158, 28, 63)))
                                    .width(ui::Length::fixed(144))
                                    .center_x()
                                    .padding({114.5f, 0, 0, 0})});
      col.push(ui::column({picture, text("DIAMOND \u00B7 NEW GAME +", widgets::jost(ui::Weight::Bold), 12, palette[5])})
                   .spacing(4)
                   .align_x(ui::Horizontal::Center));
    } else {
      constexpr const char* names[] = {"BRONZE", "SILVER", "GOLD"};
      col.push(ui::column({ui::image(pictures[index]).width(ui::Length::fixed(112)).height(ui::Length::fixed(112)),
                           text(std::string(names[index]) + " MEDAL", widgets::jost(ui::Weight::Bold), 12, palette[5])})
                   .spacing(4)
                   .align_x(ui::Horizontal::Center));
    }
  }
  col.push(text(run.endless ? "ENDLESS OVER"
                : run.lost  ? "SERVICE ENDED"
                            : "SERVICE COMPLETE",
                widgets::jost(), 22, palette[4]));
  col.push(sentence(run.endless ? "Down at wave " + std::to_string(run.wave) + ". Nobody holds forever."
                    : run.lost  ? "One diversion too many. The tower closes for today."
                                : "Eight waves served. The tower thanks you. Or keep going, if you dare.",
                    palette[5]));
  col.push(ui::space(ui::Length::shrink(), ui::Length::fixed(8)));
  auto stats = ui::row().spacing(10);
  stats.push(stat_cell("SCORE", group_digits(run.score), palette[5], palette[4]));
  stats.push(stat_cell("LANDINGS", std::to_string(run.landings), palette[5], palette[4]));
  if (run.endless)
    stats.push(stat_cell("WAVE", std::to_string(run.wave), palette[5], palette[4]));
  else
    stats.push(stat_cell("BUTTERS", std::to_string(run.butters), palette[5], palette[4]));
  // Strictly greater, so equalling the best is not announced as a new one. previous_best has to be
  // the value from before this run was recorded: if it already took in this score, the test could
  // never pass.
  if (run.score > run.previous_best)
    stats.push(stat_cell("NEW BEST", group_digits(run.score), palette[11], palette[4]));
  else
    stats.push(stat_cell("BEST", group_digits(run.previous_best), palette[5], palette[4]));
  col.push(stats);
  // A run without departures leaves the line out instead of showing 0 / 0.
  if (run.departures != 0)
    col.push(widgets::plain_text(
        "BONUS \u00B7 " + std::to_string(run.takeoffs) + " / " + std::to_string(run.departures) + " DEPARTURES", 11,
        palette[5]));
  col.push(ui::space(ui::Length::shrink(), ui::Length::fixed(10)));
  // Only a completed run of the regular waves can go on into endless play. Play again is then
  // demoted to a secondary button, so the card has one primary action in either case.
  if (!run.lost && !run.endless) {
    col.push(primary_button("Keep going \u00B7 Endless", palette, Message(msg::KeepGoing{})));
    col.push(secondary_button("Play again", palette, Message(msg::Restart{})));
  } else {
    col.push(primary_button("Play again", palette, Message(msg::Restart{})));
  }
  col.push(secondary_button("Other airport", palette, Message(msg::ToMenu{})));
  col.push(secondary_button("Quit to Games", palette, Message(msg::Quit{})));
  (void)t;
  return ui::container(col).padding({26, 30}).style(style::floating_card(palette[1], palette[6]));
}

// One panel with two faces. confirm_leave is an optional bool, and the first test asks whether it
// is set, not whether it is true: unset gives the pause menu, set gives the question before
// leaving.
ui::AnyElement pause_menu(const Tower& t, const Palette& base) {
  // A copy, because two entries are replaced for this panel alone. The texts, the buttons and the
  // panel itself all have to be given the copy, not base.
  Palette palette = base;
  palette.colors[5] = base.dark ? ui::Color::rgb8(196, 192, 182) : ui::Color::rgb8(92, 92, 92);
  palette.colors[11] = base.dark ? ui::Color::rgb8(143, 211, 178) : ui::Color::rgb8(29, 107, 77);
  auto col = ui::column().spacing(8).align_x(ui::Horizontal::Center).width(ui::Length::fixed(280));
  if (!t.confirm_leave) {
    col.push(text("PAUSED", widgets::jost(), 22, palette[4]));
    col.push(sentence("The tower holds. Nothing moves until you come back.", palette[5]));
    col.push(ui::space(ui::Length::shrink(), ui::Length::fixed(10)));
    col.push(primary_button("Resume", palette, Message(msg::Resume{})));
    col.push(secondary_button("Restart", palette, Message(msg::Restart{})));
    col.push(secondary_button("Other airport", palette, Message(msg::ToMenu{})));
    col.push(secondary_button("Quit to Games", palette, Message(msg::Quit{})));
  } else {
    col.push(text("LEAVE THIS RUN?", widgets::jost(), 22, palette[4]));
    col.push(sentence("The wave in progress and its score will be lost.", palette[5]));
    col.push(ui::space(ui::Length::shrink(), ui::Length::fixed(10)));
    col.push(primary_button("Keep playing", palette, Message(msg::Resume{})));
    // The value inside the optional tells the two ways out apart: true labels the button Other
    // airport, false Leave. The same value travels on in msg::Leave, so label and action cannot
    // disagree.
    col.push(
        secondary_button(*t.confirm_leave ? "Other airport" : "Leave", palette, Message(msg::Leave{*t.confirm_leave})));
  }
  return panel(col, palette, t.game_backdrop);
}

}  // namespace

Element view(const Tower& t, const Palette& palette, float width) {
  // Without a game an empty element is returned, and everything after this line may rely on the
  // Sim being there. The layers are then pushed from back to front, so moving a push changes what
  // covers what.
  if (!t.game) return ui::space(ui::Length::shrink(), ui::Length::shrink());
  const sim::Sim& s = *t.game;
  const ui::Length fill = ui::Length::fill();
  ui::Stack stack;
  // The scene's rings, chips and streaks stay inside the playfield.
  stack.width(fill).height(fill).clip();
  if (t.game_map.picture) {
    stack.push(ui::image(*t.game_map.picture).width(fill).height(fill).content_fit(ui::ContentFit::Fill));
  } else {
    // Without a map picture the scene is drawn over a plain ground in a tone chosen for the theme.
    ui::ContainerStyle st;
    st.background = palette.dark ? ui::Color::rgb8(47, 48, 44) : ui::Color::rgb8(220, 219, 208);
    stack.push(ui::container(ui::space()).width(fill).height(fill).style(st));
  }
  SceneProgram program;
  // A plain pointer to the Sim that t.game holds: that Sim has to stay alive for as long as the
  // canvas built from this program may draw or take input.
  program.sim = &s;
  program.selected = t.selected;
  // Used both for drawing and for the shape of the mouse pointer. The canvas does not update it,
  // but reports a change as msg::SceneHover.
  program.hover = t.hover;
  program.dark = palette.dark;
  program.clock = t.clock;
  program.ui_scale = t.ui_scale;
  stack.push(ui::Canvas(program).width(fill).height(fill));
  stack.push(hud(t, s, palette, width));
  if (s.cards_on_offer()) {
    // An offer has two stages. While no runway upgrade is pending, the cards are shown over a
    // scrim; once one is, a banner alone asks for the runway, without a scrim, since the player
    // has to see and click the map beneath it.
    if (s.cards.pending_runway_upgrade == sim::kNoCard) {
      stack.push(upgrade_choice(s, palette));
    } else {
      // The index is held to 5, so a larger value still finds a title.
      const std::string name(sim::UPGRADES[std::min<std::size_t>(s.cards.pending_runway_upgrade, 5)].title);
      stack.push(
          top_banner(hud_card(ui::row({text("PICK A RUNWAY FOR " + name, widgets::jost(), 14, palette[4]),
                                       widgets::plain_text("click it on the map, both ends get it", 12, palette[5])})
                                  .spacing(10)
                                  .align_items(ui::Alignment::Center),
                              palette, std::nullopt)));
    }
  }
  if (t.held)
    stack.push(top_banner(
        hud_card(text("PAUSED \u00B7 SPACE TO RESUME", widgets::jost(), 14, palette[4]), palette, std::nullopt)));
  // The end card wins over the pause menu: once there is a summary, it is shown even if paused is
  // set. In both cases the scrim goes in before the card.
  if (t.last_run) {
    stack.push(scrim(palette.dark));
    stack.push(centred(end_card(t, *t.last_run, palette)));
  } else if (t.paused) {
    stack.push(scrim(palette.dark));
    stack.push(centred(pause_menu(t, palette)));
  }
  // Pushed last, so that neither a scrim nor a card covers the credit line.
  stack.push(ui::container(widgets::plain_text(s.data().attribution, 9, palette[4].scale_alpha(0.75f)))
                 .width(fill)
                 .height(fill)
                 .align_x(ui::Horizontal::Right)
                 .align_y(ui::Vertical::Bottom)
                 .padding({0, 10, 6, 0}));
  return stack;
}

}  // namespace tower
