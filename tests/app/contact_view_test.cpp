// The contact page as drawn: its layouts with what each shows and sends,
// the sender box or list, the message counter, the busy send button and the
// topic list.
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "account/account.h"
#include "api/base.h"
#include "app_fixture.h"
#include "main/pages_view.h"
#include "main/router.h"
#include "main/view_contact.h"
#include "ui/runtime/headless.h"
#include "ui/widget/button.h"
#include "ui/widget/pick_list.h"
#include "ui/widget/text.h"
#include "ui_widgets/fixtures.h"
#include "view_reading.h"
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

// Bundles the arguments of `contact::view` as the state of a headless application. Inside this
// namespace the name hides the application's own `Page`, which is why the layout test writes
// `::Page::Contact`.
struct Page {
  contact::State state;
  std::optional<api::Me> account;
  float width;
};

// Lays the page out in a headless harness and returns the bounds of one element. `path` holds
// child indexes from the root, so `{}` is the root and `{1}` its second child. The same `width`
// goes to the window and to the view; if they differed, the layout chosen and the space it gets
// would not match. The harness is given a pointer to `engine`, so `engine` is declared first and
// outlives it.
ui::Rect bounds_at(const Page& page, std::initializer_list<std::size_t> path) {
  fixtures::MonoTextEngine engine;
  ui::runtime::Application<Page, Message> a;
  a.state = std::make_shared<Page>(page);
  a.update = [](Page&, Message) { return Task::none(); };
  a.view = [](const Page& p) { return contact::view(p.state, p.account, Palette::light(), p.width); };
  ui::runtime::Harness<Page, Message> h(std::move(a), {page.width, 2000}, {&engine, nullptr});
  return h.bounds_of(path);
}

// 899 and 900 are the two sides of the switch, so moving the limit by one pixel in either
// direction fails here. Below it the root itself is measured; from it on, the root's children are
// the form, then the notes.
TEST(ContactView, NotesBesideTheFormFromNineHundredPixels) {
  const contact::State s = contact::new_state("Ada");
  const Page narrow{s, me({"ada@example.invalid"}), 899};
  EXPECT_FLOAT_EQ(bounds_at(narrow, {}).width, 860) << "one column, at most 860 wide";
  const Page wide{s, me({"ada@example.invalid"}), 900};
  EXPECT_FLOAT_EQ(bounds_at(wide, {1}).width, 320) << "the notes column";
  // The form takes what the notes leave: 900 - 320 - 20 = 560.
  EXPECT_FLOAT_EQ(bounds_at(wide, {0}).width, 900 - 320 - 20);
}

// Both pages differ only in the number of addresses, and 800 keeps them in the one-column layout.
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
  // The sender list comes before the topic list in the tree, so index 0 is the sender. The layout
  // test relies on the same order.
  EXPECT_EQ(lists[0]->labels, (std::vector<std::string>{"ada@example.invalid", "work@example.invalid"}));
  EXPECT_EQ(lists[0]->selected, 0u);
}

// 49 and 50 sit on either side of the limit: 49 must still have colour `p[5]`, 50 must already
// have `p[11]`. 0 and 120 cover the empty message and one well past the limit.
TEST(ContactView, TheCounterTurnsGreenAtTheShortestMessage) {
  const Palette p = Palette::light();
  for (const std::size_t length : {0u, 49u, 50u, 120u}) {
    contact::State s = contact::new_state("Ada");
    s.editor = contact::Editor::with_text(std::string(length, 'x'));
    const ui::AnyElement page = contact::view(s, me({"ada@example.invalid"}), p, 800);
    const ui::TextWidget* counter = text_starting(page, std::to_string(length) + " / 5000");
    // A missing counter comes back as null, so the test has to stop here before the colour is read
    // through the pointer.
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
  // The label is a text widget inside the button's content, not a property of the button, so each
  // button's content is walked to find the one that carries it.
  for (const ui::ButtonWidget* b : all<ui::ButtonWidget>(page)) {
    bool sending_label = false;
    walk::each(b->content, [&](const ui::Widget& w) {
      if (const auto* t = dynamic_cast<const ui::TextWidget*>(&w)) sending_label |= text_of(*t) == "SENDING\u2026";
    });
    if (sending_label) {
      EXPECT_FALSE(b->on_press) << "a second send cannot start";
    }
  }
}

// Two topics may carry one label: the list answers with the topic picked,
// not the first one of that label.
TEST(ContactView, TheTopicListPicksTheTopicItselfNotItsLabel) {
  contact::State s = contact::new_state("Ada");
  s.topics = {contact::topic_from_pair("billing", "Other"), contact::topic_from_pair("bug", "Other")};
  // The second topic is chosen on purpose: a search by label would stop at the first "Other" and
  // select index 0 instead of 1.
  s.topic = s.topics[1];
  const ui::AnyElement page = contact::view(s, me({"ada@example.invalid"}), Palette::light(), 800);
  const auto lists = all<ui::PickListWidget>(page);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0]->selected, 1u);
  // The list's callback takes an index and returns a `std::any`. It is unwrapped in three steps:
  // the application's message, the contact page's message, then the picked topic. Each cast gives
  // null on a mismatch, so each is asserted before the next one reads through it.
  const std::any picked = lists[0]->on_select(1);
  const auto* message = std::any_cast<Message>(&picked);
  ASSERT_TRUE(message);
  const auto* screen = std::get_if<msg::Contact>(message);
  ASSERT_TRUE(screen);
  const auto* topic = std::get_if<contact::TopicPicked>(&screen->message);
  ASSERT_TRUE(topic);
  EXPECT_EQ(topic->topic.key, "bug");
}

// Each layout: the cards and texts it shows, what is left out, and what
// each button, field, list and the editor sends.
TEST_F(AppTest, TheContactPageShowsEachLayoutAndSends) {
  // The expected texts and links are built from the same settings the page uses, so a changed
  // address or host does not break the test.
  const std::string host = api::site_host();
  const contact::Settings& at = contact::settings();
  const std::string join = "Contact.Open(" + at.chat_invite_url + ")";
  const std::string privacy = "Contact.Open(" + at.privacy_url + ")";
  using Presses = std::multimap<std::string, std::string>;
  // Maps a button's label to a description of what it sends. A multimap keeps two buttons with the
  // same label apart, where a plain map would drop one.
  const Presses signed_out = {{"JOIN THE SERVER", join},
                              {"OPEN THE FORM", "Contact.Open(" + at.web_form_url + ")"},
                              {"COPY THE ADDRESS", "Contact.CopyAddress"},
                              {"SIGN IN", "Contact.SignIn"}};
  // After copying, only the label changes; the button still sends the same message.
  Presses copied = signed_out;
  copied.erase("COPY THE ADDRESS");
  copied.emplace("COPIED \u2713", "Contact.CopyAddress");
  const std::vector<std::string> signed_out_texts = {
      "THE FASTEST WAY: DISCORD",
      "Ask the community, or send a direct message to Quillet.",
      "Contact form",
      "Opens " + host + "/contact in your browser, protected against spam like the rest of the site.",
      "Email",
      at.contact_email + ". Not as fast as Discord, but you will get an answer.",
      "Write from here",
      "Sign in with your " + host + " account, and write to us right from the Tarnwick."};
  const std::vector<std::string> form_texts = {"THE FASTEST WAY: DISCORD",
                                               "SEND US A MESSAGE",
                                               "From your account. The answer comes to your inbox.",
                                               "From",
                                               "Your name",
                                               "What is it about?",
                                               "Message",
                                               "0 / 5000",
                                               "Usually answered within two days."};
  const std::vector<std::string> notes = {"WHAT HAPPENS NEXT", "PRIVACY"};
  const std::vector<std::string> sent_texts = {"MESSAGE SENT",
                                               "Quillet will answer at ada@example.invalid, usually within two days."};
  // Takes the first list by value, so the shared lists such as `form_texts` stay unchanged for the
  // other cases.
  const auto joined = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* what;
    std::function<void(contact::State&)> set;
    std::vector<std::string> addresses;  // none: no account passed
    float width;
    // When set, the page comes from `page_view` on a whole App, so `addresses` and `width` of the
    // case are not used.
    bool through_router;  // signed in, the account still being read
    Presses presses;
    std::vector<std::string> shows, absent;
    std::size_t lists;  // drop-down lists
    bool form;          // the name field and the editor stand
  };
  const Case cases[] = {
      {"signed out",
       [](contact::State&) {},
       {},
       1000,
       false,
       signed_out,
       signed_out_texts,
       {"SEND US A MESSAGE", "WHAT HAPPENS NEXT", "PRIVACY", "MESSAGE SENT"},
       0,
       false},
      {"signed out, address copied",
       [](contact::State& s) { s.copied = true; },
       {},
       1000,
       false,
       copied,
       signed_out_texts,
       {"SEND US A MESSAGE"},
       0,
       false},
      {"signed in, account still read",
       [](contact::State&) {},
       {},
       0,
       true,
       signed_out,
       joined(signed_out_texts, {"We read everything. We answer by email."}),
       {"SEND US A MESSAGE"},
       0,
       false},
      {"form, one address, narrow",
       [](contact::State&) {},
       {"ada@example.invalid"},
       899,
       false,
       {{"JOIN THE SERVER", join}, {"SEND MESSAGE", "Contact.Send"}},
       joined(form_texts, {"ada@example.invalid"}),
       joined(joined(notes, sent_texts), {"Contact form"}),
       1,
       true},
      {"form, two addresses, wide",
       [](contact::State&) {},
       {"ada@example.invalid", "work@example.invalid"},
       900,
       false,
       {{"JOIN THE SERVER", join}, {"SEND MESSAGE", "Contact.Send"}, {"Privacy policy", privacy}},
       joined(form_texts, notes),
       sent_texts,
       2,
       true},
      {"form, sending with errors and a failure",
       [](contact::State& s) {
         s.sending = true;
         // Two of the three errors belong to fields and must appear; the one under "account" must
         // not, as this case's `absent` list says.
         s.errors = {{"name", "Give us a name."}, {"message", "Write a little more."}, {"account", "Not shown."}};
         s.failure = "The message could not be sent. Try again.";
       },
       {"ada@example.invalid"},
       899,
       false,
       {{"JOIN THE SERVER", join}, {"SENDING\u2026", "nothing"}},
       joined(form_texts, {"Give us a name.", "Write a little more.", "The message could not be sent. Try again."}),
       {"Not shown.", "SEND MESSAGE"},
       1,
       true},
      {"sent, wide",
       [](contact::State& s) { s.sent_to = "ada@example.invalid"; },
       {"ada@example.invalid"},
       900,
       false,
       {{"WRITE ANOTHER MESSAGE", "Contact.WriteAnother"},
        {"BACK TO YOUR LIBRARY", "Contact.BackToLibrary"},
        {"Privacy policy", privacy}},
       joined(sent_texts, notes),
       {"THE FASTEST WAY: DISCORD", "SEND US A MESSAGE"},
       0,
       false},
  };
  for (const Case& c : cases) {
    contact::State state = contact::new_state("Ada");
    c.set(state);
    std::optional<api::Me> record;
    // Without addresses `record` stays empty, which gives the signed-out layout; it also keeps
    // `me` from being called with an empty list.
    if (!c.addresses.empty()) record = me(c.addresses);
    ui::AnyElement page;
    if (c.through_router) {
      App app = make(true);
      app.page = ::Page::Contact;
      app.page_switched_at.reset();
      // Signed in but with no account record: the page must then offer the same buttons as when
      // signed out.
      app.account->sign_in = account::SignedIn{"token"};
      app.account->me.reset();
      app.contact = state;
      page = page_view(app);
    } else {
      page = contact::view(state, record, Palette::light(), c.width);
    }
    const reading::Shown s = reading::shown(page);
    // The whole map is compared, so an unexpected extra button fails just like a missing one.
    EXPECT_EQ(reading::presses(s), c.presses) << c.what;
    for (const std::string& t : c.shows) EXPECT_TRUE(s.has(t)) << c.what << ": missing \"" << t << "\"";
    for (const std::string& t : c.absent) EXPECT_FALSE(s.has(t)) << c.what << ": shows \"" << t << "\"";
    for (const auto& [key, error] : state.errors) {
      if (key != "account") {
        EXPECT_EQ(s.colour_of(error), std::optional(Palette::light()[14])) << c.what;
      }
    }
    ASSERT_EQ(s.lists.size(), c.lists) << c.what;
    if (c.lists == 2) {
      // Picking the last entry tells the addresses apart: it must send the second one, not the
      // main one selected at the start.
      EXPECT_EQ(reading::describe(s.lists[0].picked_last), "Contact.FromPicked(work@example.invalid)") << c.what;
    }
    if (c.lists > 0) {
      // `back()` is the topic list whether it stands alone or follows the sender list.
      EXPECT_EQ(reading::describe(s.lists.back().picked_last), "Contact.TopicPicked(business)") << c.what;
    }
    // The counts are asserted first because index 0 is read below; a mismatch ends the test, and
    // the remaining cases do not run.
    ASSERT_EQ(s.fields.size(), c.form ? 1u : 0u) << c.what;
    ASSERT_EQ(s.editors.size(), c.form ? 1u : 0u) << c.what;
    if (c.form) {
      EXPECT_EQ(reading::describe(s.fields[0].typed), "Contact.NameChanged(x)") << c.what;
      EXPECT_EQ(reading::describe(s.editors[0]), "Contact.Edit") << c.what;
    }
  }
}

}  // namespace
