// Presses as a user makes them: inside a library overlay's card nothing
// closes, outside it the topmost overlay does; inside the entry card's open
// menu nothing reaches the card beneath. And what a hovered entry card shows
// along its edge.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "library/view.h"
#include "library_fixtures.h"
#include "ui/qt/run.h"
#include "ui/render/services.h"
#include "ui/runtime/headless.h"
#include "ui_widgets/fixtures.h"

namespace {

using library::LibraryState;
using library::Message;
namespace msg = library::msg;

// The overlay view is built for this size and the harness opens a window of the same size. If the
// two differed, the card would be placed for one window and pressed in another, and the press
// points below would miss.
constexpr ui::Size kWindow{1280, 760};

struct Shown {
  LibraryState library;
};

// Wraps a fixed state in an application whose update does nothing. The harness still records the
// messages a press sends, but none of them changes the state, so an overlay stays open for the
// next press of its case.
ui::runtime::Application<Shown, Message> overlay_app(LibraryState state) {
  ui::runtime::Application<Shown, Message> a;
  a.state = std::make_shared<Shown>(Shown{std::move(state)});
  a.update = [](Shown&, Message) { return ui::Task<Message>::none(); };
  a.view = [](const Shown& s) -> ui::Element<Message> {
    auto view = library::overlays_view(s.library, Palette::dark_table(), Simulator::fs2020, kWindow.width,
                                       kWindow.height, {}, 1);
    // With no overlay to show the view is empty, and a blank space takes its place because the
    // application needs an element.
    return view ? *view : ui::Element<Message>(ui::space());
  };
  return a;
}

template <class T>
bool any_of(const std::vector<Message>& sent) {
  // The type is tested on what innermost returns, not on the message as it was sent. An empty list
  // gives false.
  for (const Message& m : sent)
    if (std::holds_alternative<T>(library::innermost(m))) return true;
  return false;
}

TEST(LibraryOverlayPresses, InsideTheCardNothingClosesOutsideItBackDoes) {
  struct Case {
    const char* overlay;
    std::function<void(LibraryState&)> open;
  };
  const Case cases[] = {
      {"picture viewer",
       [](LibraryState& s) {
         // Three default shots replace whatever gallery the product had, so the viewer opens on a
         // gallery that is not empty.
         s.products[0].gallery.assign(3, product::GalleryShot{});
         s.viewer = "vantor";
       }},
      {"changelog", [](LibraryState& s) { s.changelog = "vantor"; }},
      {"move dialog",
       [](LibraryState& s) {
         // The dialog is optional state: it must hold a value before the lines below write through
         // it. The move in progress is filled in the same way.
         s.move_dialog.emplace();
         s.move_dialog->slug = "vantor";
         s.move_dialog->sims = {Simulator::fs2020};
         s.move_dialog->from = "/a/vantor";
         s.move_dialog->to = "/b";
       }},
      {"move progress",
       [](LibraryState& s) {
         s.moving.emplace();
         s.moving->slug = "vantor";
         s.moving->sims = {Simulator::fs2020};
         s.moving->target = "/b/vantor";
         s.moving_shown = true;
       }},
      {"uninstall confirmation",
       [](LibraryState& s) {
         s.confirm = "vantor";
         s.confirm_sim = Simulator::fs2020;
       }},
      {"manage panel",
       [](LibraryState& s) {
         s.manage = "vantor";
         s.manage_sim = Simulator::fs2020;
       }},
  };
  for (const Case& c : cases) {
    // A fresh state for each case means exactly the overlay opened by this case is set, with
    // nothing left over from the one before.
    LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0")});
    c.open(s);
    // Declared before the harness, which is given its address: locals are destroyed in reverse
    // order, so the engine outlives the harness.
    fixtures::MonoTextEngine engine;
    ui::runtime::Harness<Shown, Message> h(overlay_app(std::move(s)), kWindow, ui::Services{&engine, nullptr});
    // The card is centred in the window; its middle and a point just inside
    // its top edge are the card's.
    const ui::Rect card = h.bounds_of({1, 0});
    // The press points are worked out from this rectangle, so the test stops here if the path
    // finds no real card.
    ASSERT_GT(card.width, 100) << c.overlay;
    for (ui::Point inside : {card.center(), ui::Point{card.x + card.width / 2, card.y + 4}}) {
      // Messages pile up in the harness. Clearing them first lets each press be judged by what it
      // alone sent.
      h.clear_messages();
      h.click(inside);
      EXPECT_FALSE(any_of<msg::Back>(h.messages())) << c.overlay << " at " << inside.x << "," << inside.y;
    }
    h.clear_messages();
    // A point 6 in from the window's top left corner is clear of a centred card that leaves a
    // wider margin than that at the side or above.
    h.click({6, 6});
    EXPECT_TRUE(any_of<msg::Back>(h.messages())) << c.overlay << ": a press on the backdrop";
  }
}

struct Card {
  LibraryState library;
};

TEST(EntryCardPresses, TheOpenMenuTakesPressesOnItsPaddingAndDivider) {
  LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0")});
  // The menu is opened through the state, by the product's slug, so no earlier press leaves
  // messages behind.
  s.menu = "vantor";
  ui::runtime::Application<Card, Message> a;
  a.state = std::make_shared<Card>(Card{std::move(s)});
  a.update = [](Card&, Message) { return ui::Task<Message>::none(); };
  a.view = [](const Card& c) {
    return library::entry_card(c.library, c.library.products[0], Simulator::fs2020, Palette::dark_table());
  };
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<Card, Message> h(std::move(a), {420, 700}, ui::Services{&engine, nullptr});

  // hover area > card stack > the menu's place > float > opaque > menu box > items
  const ui::Rect menu = h.bounds_of({0, 2, 0, 0, 0});
  // Two steps below the menu box: 0 is the list of items and 3 its fourth entry, the divider.
  // Adding or removing an entry above the divider shifts this index.
  const ui::Rect divider = h.bounds_of({0, 2, 0, 0, 0, 0, 3});
  // Guards the two paths: a menu no taller than its divider would mean they no longer lead to a
  // box and a line within it.
  ASSERT_GT(menu.height, divider.height);
  // The first two points lie 2 inside the menu's top and bottom edges, on its padding, and the
  // third on the divider.
  const ui::Point presses[] = {
      {menu.x + 2, menu.y + 2}, {menu.x + menu.width / 2, menu.y + menu.height - 2}, divider.center()};
  for (ui::Point p : presses) {
    h.clear_messages();
    h.click(p);
    // A press that sends nothing passes too, as does any other message; only the request to open
    // the product fails.
    for (const Message& m : h.messages()) {
      const auto* app = std::get_if<msg::App>(&m);
      EXPECT_FALSE(app && std::holds_alternative<library::request::OpenProduct>(app->request))
          << "a press at " << p.x << "," << p.y << " opened the product page";
    }
  }
  // The card itself, clear of the menu, still opens the product page.
  h.clear_messages();
  // The empty path names the root. The press goes 10 in from its bottom right corner.
  const ui::Rect card = h.bounds_of({});
  h.click({card.x + card.width - 10, card.y + card.height - 10});
  bool opened = false;
  for (const Message& m : h.messages())
    if (const auto* app = std::get_if<msg::App>(&m))
      opened |= std::holds_alternative<library::request::OpenProduct>(app->request);
  EXPECT_TRUE(opened);
}

// A hovered card's glowing border runs over its picture: the card's left
// edge, beside the hero band, takes the accent, where at rest it takes the
// resting border colour; neither is the picture's own colour.
TEST(EntryCardLook, TheHoverBorderShowsOverThePicture) {
  // The shots below use the default text engine and image info instead of the fixture's engine, so
  // the Qt application has to be there first.
  ASSERT_TRUE(ui::qt::ensure_application());
  for (const Palette* palette : {&Palette::dark_table(), &Palette::light()}) {
    // Renders the card once, at rest or hovered, and returns two pixels of row 60: the one on the
    // left edge and the one 4 further in, past the border.
    const auto edge = [&](bool hovered) {
      LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0")});
      // The accent expected below is worked out from this same colour, so the two must change
      // together.
      s.products[0].color = ui::Color::rgba(0.1f, 0.3f, 0.9f, 1);
      if (hovered) {
        s.selected = "vantor";
        // Dated two seconds back, so an effect that eases in from this time is read well after its
        // start.
        s.selected_at = library::Clock::now() - std::chrono::seconds(2);
      }
      ui::runtime::Application<Card, Message> a;
      a.state = std::make_shared<Card>(Card{std::move(s)});
      a.update = [](Card&, Message) { return ui::Task<Message>::none(); };
      a.view = [palette](const Card& c) {
        return library::entry_card(c.library, c.library.products[0], Simulator::fs2020, *palette);
      };
      ui::runtime::Harness<Card, Message> h(std::move(a), {420, 240},
                                            {&ui::render::default_text_engine(), &ui::render::default_image_info()});
      const auto shot = h.render(1, (*palette)[0]);
      return std::pair{ui::runtime::pixel(shot, 0, 60), ui::runtime::pixel(shot, 4, 60)};
    };
    const auto [rest, rest_inside] = edge(false);
    const auto [hover, picture] = edge(true);
    const ui::Color accent = Palette::accent(*palette, ui::Color::rgba(0.1f, 0.3f, 0.9f, 1));
    // Mixes one channel of a colour at opacity a over the picture. A red of 0.5 at 0.8 over a
    // picture red of 0.1 gives 0.5 * 0.8 + 0.1 * 0.2 = 0.42.
    const auto over_picture = [&](ui::Color c, float a, auto part) { return part(c) * a + part(picture) * (1 - a); };
    const auto r = [](ui::Color c) { return c.r; };
    const auto b = [](ui::Color c) { return c.b; };
    const char* name = palette->dark ? "dark" : "light";
    // The tolerance of 0.03 is between 7 and 8 steps of a 255-step channel.
    EXPECT_NEAR(hover.r, over_picture(accent, 0.8f, r), 0.03f) << name;
    EXPECT_NEAR(hover.b, over_picture(accent, 0.8f, b), 0.03f) << name;
    // At opacity 1 the picture's share is zero, so the resting edge must be palette entry 6
    // itself.
    EXPECT_NEAR(rest.r, over_picture((*palette)[6], 1, r), 0.03f) << name;
    EXPECT_EQ(rest_inside, picture) << name << ": the picture inside the edge is the same either way";
  }
}

}  // namespace
