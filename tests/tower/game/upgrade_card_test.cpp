// The upgrade cards after a wave: which badge, texts and border each kind
// and slot gets, that the face-down card never gives its kind away, and that
// a card's corner number and its press name the same slot.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "palette/palette.h"
#include "tower/game/views.h"
#include "ui/widget/button.h"
#include "ui/widget/text.h"

namespace tower {
namespace {

// Builds upgrade cards straight from a started run and reads them back from their widget tree. For
// each look, light and dark, and each case, the kind is written into the game's cards,
// upgrade_card makes the element, and walk gathers its texts with their colours and its button.
// The button is then pressed and styled by hand, so the message and the border are checked without
// a window. Slots count from 0, and slot 2 is the one dealt face down.
constexpr ui::Color AMBER = ui::Color::rgb8(224, 165, 38);

// Colours made in different ways (bytes, hex, fractions) differ in their
// last bits only.
bool same(ui::Color a, ui::Color b) {
  // 1/512 is about half a step of an 8-bit channel (1/255), so rounding noise passes while colours
  // one byte apart still count as different.
  const auto near = [](float x, float y) { return std::abs(x - y) < 1.f / 512; };
  return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
}

struct Shown {
  std::string text;
  ui::Color colour;
};

struct Card {
  std::vector<Shown> texts;
  // Points into the element's widget tree and does not own it, so the element must outlive the
  // Card.
  const ui::ButtonWidget* button = nullptr;
};

void walk(const ui::Widget& w, Card& card) {
  if (const auto* t = dynamic_cast<const ui::TextWidget*>(&w)) {
    // A paragraph may be split into spans; they are joined so that a text can be looked up whole.
    std::string s;
    for (const auto& span : t->paragraph_text.spans) s += span.text;
    card.texts.push_back({s, t->color.value_or(ui::Color::transparent())});
  }
  // Keeps the first button met. Parents are visited before their children, so this is the
  // outermost one on its branch.
  if (const auto* b = dynamic_cast<const ui::ButtonWidget*>(&w); b && !card.button) card.button = b;
  for (const auto& child : w.children())
    if (child.widget()) walk(*child, card);
}

// Matches the whole text, not a part of it, and returns the first match or null. The pointer is
// valid as long as the card's texts are not changed.
const Shown* find(const Card& c, const std::string& text) {
  for (const auto& t : c.texts)
    if (t.text == text) return &t;
  return nullptr;
}

TEST(TowerUpgradeCard, BadgeTextsAndBorderFollowTheKindAndTheSlot) {
  const std::string ils = "Every landing on a runway of your choice is a butter, unless the light is red.";
  const std::string life = "A fourth strike before the end of the shift.";
  const std::string fuel = "The next wave arrives with full tanks.";
  struct Case {
    const char* what;
    std::uint8_t kind;
    std::size_t slot;
    const char* badge;
    // The badge is amber for rare kinds and for any face-down card; otherwise it has the muted
    // ink.
    bool amber_badge;
    std::vector<std::string> texts;
    // Expected for the kinds that apply to one runway: FAST EXIT, CROSSWIND KIT and ILS. Face down
    // it must be missing even for FAST EXIT, since it would narrow down the kind.
    bool runway_line;
    bool rare_border;
  };
  const Case cases[] = {
      {"ILS", 4, 0, "RARE", true, {"ILS", ils}, true, true},
      {"EXTRA LIFE", 5, 1, "RARE", true, {"EXTRA LIFE", life}, false, true},
      {"FUEL RESERVE", 2, 0, "COMMON", false, {"FUEL RESERVE", fuel}, false, false},
      {"FAST EXIT", 0, 1, "COMMON", false, {"FAST EXIT"}, true, false},
      {"CROSSWIND KIT", 3, 0, "COMMON", false, {"CROSSWIND KIT"}, true, false},
      {"EXTRA HOLDING", 1, 1, "COMMON", false, {"EXTRA HOLDING"}, false, false},
      // Face down: whatever it hides, the card shows only its promise.
      {"a FAST EXIT face down", 0, 2, "FACE DOWN", true, {"?", "Often rare. Sometimes not."}, false, true},
      {"an EXTRA HOLDING face down", 1, 2, "FACE DOWN", true, {"?", "Often rare. Sometimes not."}, false, true},
  };
  // Every title a face-down card could leak, in the order of the kind numbers: 0 is FAST EXIT, 5
  // is EXTRA LIFE.
  const char* titles[] = {"FAST EXIT", "EXTRA HOLDING", "FUEL RESERVE", "CROSSWIND KIT", "ILS", "EXTRA LIFE"};
  Tower t = Tower::create(true);
  t.start_run("KBOS");
  ASSERT_TRUE(t.game);
  for (bool dark : {false, true}) {
    const Palette palette = dark ? Palette::dark_table() : Palette::light();
    const ui::Theme& theme = dark ? ui::Theme::dark_theme() : ui::Theme::light();
    const ui::Color ink = dark ? ui::Color::rgb8(240, 237, 229) : ui::Color::rgb8(37, 37, 37);
    const ui::Color muted = dark ? ui::Color::rgb8(154, 151, 141) : ui::Color::rgb8(107, 107, 107);
    const ui::Color faint = dark ? ui::Color::white().with_alpha(0.12f) : ui::Color::black().with_alpha(0.08f);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (dark ? " (dark)" : " (light)"));
      // All slots are reset for each case, so no kind from the case before remains. Kind 1, EXTRA
      // HOLDING, fills the slots not under test.
      t.game->cards.kinds = {1, 1, 1};
      t.game->cards.kinds[c.slot] = c.kind;
      // The element is kept in a variable because the card's button pointer looks into it until
      // the end of the loop body.
      const auto element = upgrade_card(*t.game, c.slot, ink, muted, palette);
      ASSERT_TRUE(element.widget());
      Card card;
      walk(*element.widget(), card);
      const Shown* badge = find(card, c.badge);
      ASSERT_TRUE(badge);
      EXPECT_TRUE(same(badge->colour, c.amber_badge ? AMBER : muted));
      for (const auto& text : c.texts) EXPECT_TRUE(find(card, text)) << text;
      EXPECT_EQ(find(card, "Then pick the runway") != nullptr, c.runway_line);
      // The hidden kind is one of these titles, so finding none of them shows that the card does
      // not give it away.
      if (c.slot == 2) {
        for (const char* title : titles) EXPECT_FALSE(find(card, title)) << title;
      }
      // The corner number is the key that takes the card, and so is the press.
      const Shown* number = find(card, std::to_string(c.slot + 1));
      // The number counts from 1 and the message from 0: the card in slot 0 shows "1" and sends
      // slot 0.
      ASSERT_TRUE(number);
      EXPECT_TRUE(same(number->colour, muted));
      ASSERT_TRUE(card.button && card.button->on_press && card.button->style);
      const std::any pressed = card.button->on_press();
      // The button hands its message over as std::any, and the cast gives null unless it holds
      // exactly a Message. The alternative inside is checked after that.
      const auto* message = std::any_cast<Message>(&pressed);
      ASSERT_TRUE(message);
      const auto* choose = std::get_if<msg::ChooseUpgrade>(&*message);
      ASSERT_TRUE(choose);
      EXPECT_EQ(choose->slot, c.slot);

      const auto resting = card.button->style(theme, ui::ButtonStatus::Active).border;
      // A rare or face-down card has a 2 px amber border at rest, a common one a faint 1 px line.
      // Hovering gives both the same 2 px border in ink.
      EXPECT_FLOAT_EQ(resting.width, c.rare_border ? 2 : 1);
      EXPECT_TRUE(same(resting.color, c.rare_border ? AMBER : faint));
      EXPECT_EQ(resting.radius.corners(), (std::array<float, 4>{12, 12, 12, 12}));
      const auto hovered = card.button->style(theme, ui::ButtonStatus::Hovered).border;
      EXPECT_FLOAT_EQ(hovered.width, 2);
      EXPECT_TRUE(same(hovered.color, ink));
      // Pressed must equal the resting border in full, so the ink outline goes away while the
      // button is held.
      EXPECT_EQ(card.button->style(theme, ui::ButtonStatus::Pressed).border, resting);
    }
  }
}

}  // namespace
}  // namespace tower
