// The contact page as drawn: its two layouts, the sender box or list, the
// message counter, the busy send button and the topic list.
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "main/pages_view.h"
#include "main/view_contact.h"
#include "ui/runtime/headless.h"
#include "ui/widget/button.h"
#include "ui/widget/pick_list.h"
#include "ui/widget/text.h"
#include "ui_widgets/fixtures.h"
#include "widget_walk.h"

namespace {

using walk::all;
using walk::text_of;
using walk::text_starting;

api::Me me(std::vector<std::string> addresses) {
  api::Me m;
  m.email = addresses.front();
  for (const std::string& a : addresses) m.emails.push_back(api::Email{a, a == addresses.front(), 0});
  return m;
}

struct Page {
  contact::State state;
  std::optional<api::Me> account;
  float width;
};

ui::Rect bounds_at(const Page& page, std::initializer_list<std::size_t> path) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Application<Page, Message> a;
  a.state = std::make_shared<Page>(page);
  a.update = [](Page&, Message) { return Task::none(); };
  a.view = [](const Page& p) { return contact::view(p.state, p.account, Palette::light(), p.width); };
  ui::runtime::Harness<Page, Message> h(std::move(a), {page.width, 2000}, {&engine, nullptr});
  return h.bounds_of(path);
}

TEST(ContactView, NotesBesideTheFormFromNineHundredPixels) {
  const contact::State s = contact::new_state("Ada");
  const Page narrow{s, me({"ada@example.invalid"}), 899};
  EXPECT_FLOAT_EQ(bounds_at(narrow, {}).width, 860) << "one column, at most 860 wide";
  const Page wide{s, me({"ada@example.invalid"}), 900};
  EXPECT_FLOAT_EQ(bounds_at(wide, {1}).width, 320) << "the notes column";
  EXPECT_FLOAT_EQ(bounds_at(wide, {0}).width, 900 - 320 - 20);
}

TEST(ContactView, OneAddressIsShownAndSeveralArePicked) {
  const contact::State s = contact::new_state("Ada");
  const ui::AnyElement one = contact::view(s, me({"ada@example.invalid"}), Palette::light(), 800);
  const ui::AnyElement two =
      contact::view(s, me({"ada@example.invalid", "work@example.invalid"}), Palette::light(), 800);
  // The topic list is always there; the sender list only with two addresses.
  EXPECT_EQ(all<ui::PickListWidget>(one).size(), 1u);
  EXPECT_TRUE(text_starting(one, "ada@example.invalid"));
  const auto lists = all<ui::PickListWidget>(two);
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0]->labels, (std::vector<std::string>{"ada@example.invalid", "work@example.invalid"}));
  EXPECT_EQ(lists[0]->selected, 0u);
}

TEST(ContactView, TheCounterTurnsGreenAtTheShortestMessage) {
  const Palette p = Palette::light();
  for (const std::size_t length : {0u, 49u, 50u, 120u}) {
    contact::State s = contact::new_state("Ada");
    s.editor = contact::Editor::with_text(std::string(length, 'x'));
    const ui::AnyElement page = contact::view(s, me({"ada@example.invalid"}), p, 800);
    const ui::TextWidget* counter = text_starting(page, std::to_string(length) + " / 5000");
    ASSERT_TRUE(counter) << length;
    EXPECT_EQ(counter->color, std::optional(length >= 50 ? p[11] : p[5])) << length;
  }
}

TEST(ContactView, WhileSendingTheButtonSaysSoAndSendsNothing) {
  contact::State s = contact::new_state("Ada");
  s.sending = true;
  const ui::AnyElement page = contact::view(s, me({"ada@example.invalid"}), Palette::light(), 800);
  EXPECT_TRUE(text_starting(page, "SENDING\u2026"));
  EXPECT_FALSE(text_starting(page, "SEND MESSAGE"));
  for (const ui::ButtonWidget* b : all<ui::ButtonWidget>(page)) {
    bool sending_label = false;
    walk::each(b->content, [&](const ui::Widget& w) {
      if (const auto* t = dynamic_cast<const ui::TextWidget*>(&w)) sending_label |= text_of(*t) == "SENDING\u2026";
    });
    if (sending_label) EXPECT_FALSE(b->on_press) << "a second send cannot start";
  }
}

// Two topics may carry one label: the list answers with the topic picked,
// not the first one of that label.
TEST(ContactView, TheTopicListPicksTheTopicItselfNotItsLabel) {
  contact::State s = contact::new_state("Ada");
  s.topics = {contact::topic_from_pair("billing", "Other"), contact::topic_from_pair("bug", "Other")};
  s.topic = s.topics[1];
  const ui::AnyElement page = contact::view(s, me({"ada@example.invalid"}), Palette::light(), 800);
  const auto lists = all<ui::PickListWidget>(page);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0]->selected, 1u);
  const std::any picked = lists[0]->on_select(1);
  const auto* message = std::any_cast<Message>(&picked);
  ASSERT_TRUE(message);
  const auto* screen = std::get_if<msg::Contact>(message);
  ASSERT_TRUE(screen);
  const auto* topic = std::get_if<contact::TopicPicked>(&screen->message);
  ASSERT_TRUE(topic);
  EXPECT_EQ(topic->topic.key, "bug");
}

}  // namespace
