// The airport menu: the header with the progress counters, the twenty
// airports as picture cards grouped by size class, and the footer.
#include <cmath>

#include "tower/airport_list.h"
#include "tower/game/views.h"
#include "widgets/input_styles.h"
#include "widgets/layout_helpers.h"
#include "widgets/medals.h"
#include "widgets/state_styles.h"
#include "widgets/text.h"

namespace tower {

namespace {

// Builds the airport menu anew on each call from the Tower's airports, thumbnails and scores, with
// now passed in so that the hover fades on all cards go by one time. menu_view sorts the airports
// by capacity into four classes, has airport_card make the cards, and lays each class out as a
// grid; a second pass over the list counts the progress for the header. An airport that is not
// loaded or has no thumbnail still gets a card. Cards start runs and report hovering through
// messages that carry the airport code.
float seconds(Instant from, Instant to) { return std::chrono::duration<float>(to - from).count(); }

// Gives how far a card is raised, from 0 to 1. Only the hovered card and the one left last can be
// above 0, because the Tower remembers just those two.
float hover_of(const Tower& t, std::string_view code, Instant now) {
  if (t.hovered == code) {
    // x runs from 1 down to 0 within 0.18 seconds, and its cube makes the rise quick at first and
    // gentle at the end: after 0.09 seconds x is 0.5 and the result 0.875.
    const float x = 1 - std::min(seconds(t.hovered_at, now) / 0.18f, 1.f);
    return 1 - x * x * x;
  }
  if (t.unhovered == code && t.unhovered_at) {
    // The way back uses the same curve, falling from 1 to 0: 0.125 is left after 0.09 seconds.
    const float x = 1 - std::min(seconds(*t.unhovered_at, now) / 0.18f, 1.f);
    return x * x * x;
  }
  return 0;
}

// The result indexes the four class lists, headings and lines in menu_view, so it has to stay
// within 0 to 3. A limit belongs to the class above it: 2.5 is already class 2, and 5 is class 3.
int size_class(float capacity) {
  if (capacity < 1.5f) return 0;
  if (capacity < 2.5f) return 1;
  if (capacity < 5) return 2;
  return 3;
}

// Indexes medal_pictures() in the order the end card uses: 0 bronze, 1 silver, 2 gold, 3 diamond.
// The stored result runs the other way, with 0 the best. An airport without a cleared entry has no
// medal, even if it is listed among the diamonds.
std::optional<std::size_t> medal_index(const Scores& scores, const std::string& code) {
  const auto it = scores.cleared.find(code);
  if (it == scores.cleared.end()) return std::nullopt;
  // An airport won in new game plus shows its diamond in the menu too.
  if (scores.diamonds.contains(code)) return 3;
  return it->second == 0 ? 2 : it->second == 1 ? 1 : 0;
}

ui::AnyElement airport_card(const Tower& t, std::string_view code_view, const Palette& palette, Instant now) {
  const std::string code(code_view);
  const float o = hover_of(t, code_view, now);
  const auto loaded = t.airports.entries.find(code);
  // Null when the airport is not loaded; the card then shows the code in place of the name and
  // leaves the city empty.
  const airport::Airport* ap = loaded != t.airports.entries.end() ? loaded->second.get() : nullptr;
  ui::AnyElement picture;
  // Thumbnails are kept per theme, so the key holds the code and the dark flag. The width is
  // checked too, so that an empty picture falls back to the plain block.
  const auto thumb = t.thumbs.find({code, palette.dark});
  if (thumb != t.thumbs.end() && thumb->second.width > 0) {
    // The zoom on hover only narrows the crop, so the card keeps its size. At full hover a picture
    // 800 wide is cropped to 800 / 1.07, rounded to 748, with 26 cut off on each side.
    const float z = 1 + 0.07f * o;
    const float w = std::round(static_cast<float>(thumb->second.width) / z),
                h = std::round(static_cast<float>(thumb->second.height) / z);
    picture = ui::image(thumb->second.image)
                  .width(ui::Length::fill())
                  .height(150)
                  .content_fit(ui::ContentFit::Cover)
                  .crop(ui::Rect{(static_cast<float>(thumb->second.width) - w) / 2,
                                 (static_cast<float>(thumb->second.height) - h) / 2, w, h})
                  .border_radius(ui::Radius{10, 10, 0, 0});
  } else {
    // Same height and corners as the picture, so the layout does not jump when a thumbnail takes
    // its place.
    ui::ContainerStyle st;
    st.background = palette[2];
    st.border = {ui::Color::transparent(), 0, ui::Radius{10, 10, 0, 0}};
    picture = ui::container(ui::space()).width(ui::Length::fill()).height(150).style(st);
  }
  auto pic_stack = ui::stack({picture});
  if (auto m = medal_index(t.scores, code))
    pic_stack.push(ui::container(ui::image(medal_pictures()[*m]).width(52).height(52)).padding(6));
  auto top =
      ui::row({text(code, courier(), 15, palette[4]), ui::horizontal_space()}).align_items(ui::Alignment::Center);
  // A stored best of 0 is treated like none at all and gets no pill.
  if (const auto b = t.scores.best.find(code); b != t.scores.best.end() && b->second != 0) {
    ui::ContainerStyle pill;
    pill.background = palette[8];
    pill.border = {ui::Color::transparent(), 0, ui::Radius(9)};
    top.push(ui::container(text("BEST " + group_digits(b->second), widgets::jost(), 11, ui::Color::white()))
                 .padding({2, 8})
                 .style(pill));
  }
  auto info = ui::column({top, widgets::plain_text(ap ? ap->data.name : code, 13, palette[4]),
                          widgets::plain_text(ap ? ap->data.city : "", 11, palette[5])})
                  .spacing(3);
  // New game plus is offered only where the stored result is 0, the one that earns gold in
  // medal_index.
  if (const auto c = t.scores.cleared.find(code); c != t.scores.cleared.end() && c->second == 0) {
    const bool on = t.scores.plus.contains(code);
    // The callback runs after this function has returned, when the local string code is gone. It
    // therefore holds the view passed in, whose characters belong to the caller's airport list and
    // have to outlive the card.
    const std::string_view icao = code_view;
    info.push(ui::space(ui::Length::shrink(), ui::Length::fixed(4)));
    info.push(ui::row({ui::toggler(on)
                           .size(14)
                           .style(style::toggle(palette[2], palette[5], palette[6], palette[8], on))
                           .on_toggle([icao](bool v) {
                             return Message(msg::SetNewGamePlus{icao, v});
                           }),
                       text("NEW GAME +", widgets::jost(), 11, on ? palette[4] : palette[5])})
                  .spacing(8)
                  .align_items(ui::Alignment::Center));
  }
  // The outline is a layer of its own on top, so the picture cannot cover it. Both layers take the
  // same hover value and therefore rise together.
  auto card = ui::stack({ui::container(ui::column({pic_stack, ui::container(info).padding({10, 12})}))
                             .style(style::lift_card(palette[4], o, palette, 10)),
                         ui::container(ui::space())
                             .width(ui::Length::fill())
                             .height(ui::Length::fill())
                             .style(style::lift_outline(palette[4], o, palette))});
  return ui::mouse_area(card)
      .on_press(Message(msg::StartRun{code_view}))
      .on_enter(Message(msg::HoverAirport{code_view}))
      .on_exit(Message(msg::UnhoverAirport{code_view}))
      .interaction(ui::MouseInteraction::Pointer);
}

}  // namespace

Element menu_view(const Tower& t, const Palette& palette, float width, Instant now) {
  std::array<std::vector<ui::AnyElement>, 4> classes;
  for (std::string_view code : AIRPORT_LIST) {
    const auto loaded = t.airports.entries.find(std::string(code));
    // An airport that is not loaded counts as capacity 1 and so stands under SMALL; it moves to
    // its own class once its data is there.
    const float capacity =
        loaded != t.airports.entries.end() && loaded->second ? loaded->second->data.game.capacity : 1.f;
    classes[size_class(capacity)].push_back(airport_card(t, code, palette, now));
  }
  // Widths above 1200 count as 1200, which gives 1156 / 226 and so 5 columns; 900 gives 856 / 226,
  // hence 3. The type is signed because a very narrow window makes the sum negative, and the next
  // line turns that into 2.
  const long raw = static_cast<long>(std::floor((std::min(width, 1200.f) - 60 + 16) / 226));
  const std::size_t columns = static_cast<std::size_t>(std::clamp<long>(raw < 3 ? 2 : raw, 2, 5));
  constexpr const char* headings[] = {"SMALL", "MEDIUM", "LARGE", "EXTRA HARD"};
  constexpr const char* lines[] = {"One runway at a time", "Two runways at once", "Three runways or more at once",
                                   "Runways everywhere, traffic to match. Good luck."};
  auto sections = ui::column().spacing(30);
  for (int c = 0; c < 4; ++c) {
    // A class without airports is left out along with its heading.
    if (classes[c].empty()) continue;
    const ui::Color hc = c == 3 ? ui::Color::rgb(0.8510f, 0.3255f, 0.3098f) : palette[4];
    // Each list is moved into its grid, so classes[c] must not be read again after this.
    sections.push(
        ui::column({ui::row({text(headings[c], widgets::jost(), 16, hc), widgets::plain_text(lines[c], 12, palette[5])})
                        .spacing(12)
                        .align_items(ui::Alignment::Center),
                    widgets::grid(std::move(classes[c]), columns)})
            .spacing(12));
  }
  std::size_t cleared = 0, diamonds = 0;
  bool any_gold = false;
  // Counts by the airport list and not by the size of the score tables, so an entry for a code
  // that is not on the list does not add to the total. The 20 in the texts below is written out
  // and has to follow the length of the list.
  for (std::string_view code : AIRPORT_LIST) {
    const std::string key(code);
    if (const auto it = t.scores.cleared.find(key); it != t.scores.cleared.end()) {
      ++cleared;
      any_gold = any_gold || it->second == 0;
    }
    if (t.scores.diamonds.contains(key)) ++diamonds;
  }
  auto name_row =
      ui::row({text("QM ", widgets::jost(), 30, palette[4]), text("CONTROL TOWER", widgets::jost(), 30, palette[4]),
               ui::horizontal_space(), text(std::to_string(cleared) + " / 20 CLEARED", courier(), 13, palette[5])})
          .align_items(ui::Alignment::Center);
  // The diamond count stays hidden until one airport has gold, the same condition that brings out
  // the NEW GAME + switch on a card.
  if (any_gold) name_row.push(text("   " + std::to_string(diamonds) + " / 20 DIAMONDS", courier(), 13, palette[5]));
  auto crumbs =
      widgets::breadcrumb<Message>({{"Games", Message(msg::Quit{})}, {"QM Control Tower", std::nullopt}}, palette, 12);
  auto header_col =
      ui::column(
          {crumbs, name_row,
           ui::text("Pick an airport, or let chance decide. Click an aircraft, then the runway half where it should "
                    "touch down, or a holding pattern to send it back.")
               .size(13)
               .line_height(1.3f)
               .color(palette[5])
               .width(ui::Length::fill())})
          .spacing(6)
          .width(ui::Length::fill());
  auto header = ui::row({header_col, primary_button("Random airport", palette, Message(msg::RandomAirport{}))})
                    .spacing(16)
                    .align_items(ui::Alignment::Start);
  auto footer =
      ui::column(
          {widgets::plain_text("More airports, and maybe more aircraft, will come with future versions of Tarnwick.",
                               12, palette[5]),
           widgets::plain_text("Maps \u00A9 OpenStreetMap contributors \u00B7 OurAirports \u00B7 Terrain Tiles (SRTM)",
                               10, palette[5])})
          .spacing(10);
  auto page = ui::column({header, sections, footer}).spacing(24).max_width(1200);
  // "page" is the id the window's scroll requests name on every page.
  return widgets::scroll(ui::container(page).width(ui::Length::fill()).padding({26, 30}), palette, "page");
}

}  // namespace tower
