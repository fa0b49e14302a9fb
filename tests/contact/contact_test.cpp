// The contact form: its description, the length guard, the checks, the send
// and its outcomes, and the two tasks against the local service.
#include "contact/contact.h"

#include <gtest/gtest.h>

#include "api/text.h"
#include "contact/tasks.h"
#include "run_task.h"
#include "service.h"
#include "test_env.h"

namespace {

using namespace contact;
using local_service::ScopedEnv;

// Sending works only when both of these are present. The tests pass kNone for either one to stand
// for somebody who isn't signed in.
const std::optional<std::string> kToken = std::string("tok");
const std::optional<std::string> kAddress = std::string("me@b.co");
const std::optional<std::string> kNone;

std::string repeat(const std::string& s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Sends with a token and an address, so update gets past the account check and reaches the field
// checks. Tests that need another account state call update themselves.
Outcome send(State& s) { return update(s, Send{}, kToken, kAddress); }

// A new state must be usable before the service has answered: it already holds topics, a chosen
// topic and both length limits. A FormLoaded without a form, which is how a failed load arrives,
// leaves all five topics in place.
TEST(ContactForm, StartsWithTheBuiltInDescription) {
  State s = new_state("Ada");
  ASSERT_EQ(s.topics.size(), 5u);
  EXPECT_EQ(s.topic, (api::Topic{"general", "General enquiry"}));
  EXPECT_EQ(s.topics[4], (api::Topic{"business", "Business and partnership"}));
  EXPECT_EQ(s.name, "Ada");
  EXPECT_EQ(s.message_min, 50u);
  EXPECT_EQ(s.message_max, 5000u);
  EXPECT_TRUE(load_once(s));
  EXPECT_FALSE(load_once(s)) << "requested once per run, even after a failure";
  update(s, FormLoaded{std::nullopt}, kNone, kNone);
  EXPECT_EQ(s.topics.size(), 5u);
}

// The chosen topic is carried over by its id, not its label: "support" survives the first load and
// takes the new label "Help". The second load has no "support", so the choice falls to the first
// entry, "a". An empty list has no first entry, so the old choice stays although the topics are
// gone.
TEST(ContactForm, ServiceTopicsReplaceTheBuiltInOnes) {
  State s = new_state("");
  update(s, TopicPicked{{"support", "Technical support"}}, kNone, kNone);
  update(s, FormLoaded{api::ContactForm{{{"sales", "Sales"}, {"support", "Help"}}, 10, 900}}, kNone, kNone);
  EXPECT_EQ(s.topic, (api::Topic{"support", "Help"}));
  EXPECT_EQ(s.message_min, 10u);
  EXPECT_EQ(s.message_max, 900u);
  update(s, FormLoaded{api::ContactForm{{{"a", "A"}, {"b", "B"}}, 10, 900}}, kNone, kNone);
  EXPECT_EQ(s.topic, (api::Topic{"a", "A"}));
  update(s, FormLoaded{api::ContactForm{{}, 1, 2}}, kNone, kNone);
  EXPECT_TRUE(s.topics.empty());
  EXPECT_EQ(s.topic, (api::Topic{"a", "A"}));
}

// The guard looks at the length before an edit, not at the length it would lead to. At 5000
// characters typing, pasting and Enter are refused, while edits that shorten the text still work.
// At 4999 a paste of 100 is let in and ends at 5099, and Delete must still work from there.
TEST(ContactForm, LengthGuard) {
  State s = new_state("");
  s.editor = Editor::with_text(std::string(5000, 'x'));
  s.errors["message"] = "old";
  for (EditorAction a : {EditorAction{Type{"y"}}, EditorAction{Paste{"more"}}, EditorAction{Enter{}}})
    update(s, Edit{a}, kNone, kNone);
  EXPECT_EQ(s.editor.text.size(), 5000u);
  EXPECT_FALSE(s.errors.count("message")) << "refused edits still clear the error";
  update(s, Edit{Backspace{}}, kNone, kNone);
  EXPECT_EQ(s.editor.text.size(), 4999u);
  update(s, Edit{Paste{std::string(100, 'p')}}, kNone, kNone);
  EXPECT_EQ(s.editor.text.size(), 5099u) << "a paste below the limit goes in whole";
  update(s, Edit{MoveTo{0}}, kNone, kNone);
  update(s, Edit{Delete{}}, kNone, kNone);
  EXPECT_EQ(s.editor.text.size(), 5098u);

  // Characters, not bytes: 4999 two-byte letters still take one more.
  State u = new_state("");
  // 4999 letters of two bytes make 9998 bytes, well over 5000 if bytes were counted. The first
  // extra letter brings the count to 5000 and the second is refused.
  u.editor = Editor::with_text(repeat("\xC3\xA9", 4999));
  update(u, Edit{Type{"\xC3\xA9"}}, kNone, kNone);
  update(u, Edit{Type{"\xC3\xA9"}}, kNone, kNone);
  EXPECT_EQ(api::code_points(u.editor.text), 5000u);
}

// A token without an address, or an address without a token, counts as not signed in. Send then
// asks for the account page through an event, gives no command and leaves sending off, so the form
// isn't locked while the person signs in.
TEST(ContactForm, SendNeedsASignedInAccount) {
  State s = new_state("Ada");
  s.editor = Editor::with_text(std::string(60, 'm'));
  for (auto [token, address] : {std::pair{kNone, kNone}, {kToken, kNone}, {kNone, kAddress}}) {
    Outcome o = update(s, Send{}, token, address);
    EXPECT_FALSE(o.command);
    ASSERT_EQ(o.events.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<OpenAccount>(o.events[0]));
    EXPECT_FALSE(s.sending);
  }
}

// Both fields are checked on the same Send, so two errors can appear together. Lengths are taken
// after trimming: the second case holds 49 letters between blanks and is told "1 more", and a name
// of three spaces counts as empty. A command may exist only when neither field has an error.
TEST(ContactForm, Checks) {
  struct Case {
    std::string name;
    std::string message;
    std::optional<std::string> name_error;
    std::optional<std::string> message_error;
  };
  const std::string name_error = "Your name, so we know who we're answering.";
  const Case cases[] = {
      {"Ada", std::string(50, 'm'), std::nullopt, std::nullopt},
      {"Ada", "  " + std::string(49, 'm') + "\n ", std::nullopt, "At least 50 characters, so we can help (1 more)."},
      {"   ", std::string(50, 'm'), name_error, std::nullopt},
      {"", "", name_error, "At least 50 characters, so we can help (50 more)."},
  };
  for (const auto& c : cases) {
    State s = new_state(c.name);
    s.editor = Editor::with_text(c.message);
    // A failure left from an earlier try has to go on the next Send, even when the checks then
    // stop it.
    s.failure = "old";
    Outcome o = send(s);
    EXPECT_FALSE(s.failure);
    // Turns a missing key into nullopt, so "no error" can be compared directly with the expected
    // value in the table.
    auto error = [&](const char* key) -> std::optional<std::string> {
      auto it = s.errors.find(key);
      return it == s.errors.end() ? std::nullopt : std::optional(it->second);
    };
    EXPECT_EQ(error("name"), c.name_error) << c.name;
    EXPECT_EQ(error("message"), c.message_error) << c.message;
    EXPECT_EQ(o.command.has_value(), !c.name_error && !c.message_error);
    EXPECT_FALSE(o.sound);
  }
}

// Follows one message through sending, success, WriteAnother and a second message from another
// address. The body takes the trimmed name and message, while the state keeps the name as typed.
TEST(ContactForm, SendBuildsTheBody) {
  State s = new_state("  Ada  ");
  s.editor = Editor::with_text("\n  " + std::string(50, 'm') + "  \n");
  Outcome o = send(s);
  ASSERT_TRUE(o.command);
  const auto& form = std::get<SendForm>(*o.command);
  EXPECT_EQ(form.token, kToken);
  EXPECT_EQ(api::compact(form.body),
            R"({"from":"me@b.co","message":")" + std::string(50, 'm') + R"(","name":"Ada","topic":"general"})");
  ASSERT_EQ(o.events.size(), 1u);
  EXPECT_EQ(std::get<RememberName>(o.events[0]).text, "Ada");
  EXPECT_EQ(s.name, "  Ada  ") << "the field keeps what was typed";
  EXPECT_TRUE(s.sending);
  // The first request has no answer yet, so sending is still true and no second command may come
  // out.
  EXPECT_FALSE(send(s).command) << "a second Send while sending";

  update(s, Sent{api::ContactSent{}}, kToken, kAddress);
  EXPECT_EQ(s.sent_to, "me@b.co");
  update(s, WriteAnother{}, kToken, kAddress);
  // The picked address takes the place of the signed-in one, both in the body and in sent_to.
  update(s, FromPicked{"other@b.co", "other@b.co"}, kToken, kAddress);
  // The text has to be filled in again, because a successful send empties the editor. With fewer
  // than 50 characters there would be no command to read below.
  s.editor = Editor::with_text(std::string(50, 'm'));
  o = send(s);
  EXPECT_EQ(std::get<SendForm>(*o.command).body["from"], "other@b.co");
  Outcome done = update(s, Sent{api::ContactSent{}}, kToken, kAddress);
  EXPECT_EQ(s.sent_to, "other@b.co");
  EXPECT_EQ(done.sound, sent_sound);
  EXPECT_EQ(s.editor.text, "");
  EXPECT_EQ(s.name, "  Ada  ");
  EXPECT_FALSE(s.sending);
}

// A refusal by the service replaces the whole error map. Of two entries for "message" the later
// one wins, a field the form doesn't know is kept, and a refusal without fields leaves the map
// empty.
TEST(ContactForm, Outcomes) {
  State s = new_state("Ada");
  s.sending = true;
  update(s, Sent{api::ContactInvalid{{{"message", "Too short."}, {"extra", "kept"}, {"message", "Later."}}}}, kToken,
         kAddress);
  EXPECT_FALSE(s.sending);
  EXPECT_EQ(s.errors, (std::map<std::string, std::string>{{"extra", "kept"}, {"message", "Later."}}));
  update(s, Sent{api::ContactInvalid{}}, kToken, kAddress);
  EXPECT_TRUE(s.errors.empty());

  s.editor = Editor::with_text("typed");
  // A send that fails for lack of a connection must not cost the person their text, so the editor
  // is left alone, unlike after a success.
  Outcome o = update(s, Sent{api::ContactFailed{api::ApiError::Offline{}}}, kToken, kAddress);
  EXPECT_EQ(s.failure, api::ApiError(api::ApiError::Offline{}).text());
  EXPECT_EQ(o.sound, alert_sound);
  EXPECT_EQ(s.editor.text, "typed");

  EXPECT_EQ(std::get<CopyToClipboard>(*update(s, CopyAddress{}, kNone, kNone).command).text, settings().contact_email);
  EXPECT_TRUE(s.copied);
  EXPECT_TRUE(std::holds_alternative<OpenLibrary>(update(s, BackToLibrary{}, kNone, kNone).events.at(0)));
  EXPECT_TRUE(std::holds_alternative<OpenAccount>(update(s, SignIn{}, kNone, kNone).events.at(0)));
  update(s, ShowSent{"demo@b.co"}, kNone, kNone);
  EXPECT_EQ(s.sent_to, "demo@b.co");
}

TEST(ContactTasks, AgainstTheLocalService) {
  local_service::Service service;
  // Points the API at the local service until the end of the test, so it must come before the
  // first task runs.
  ScopedEnv api("TARNWICK_API", service.base_url());
  Message loaded = local_service::run_task(fetch_contact_form_task());
  ASSERT_TRUE(std::get<FormLoaded>(loaded).form);
  EXPECT_EQ(std::get<FormLoaded>(loaded).form->topics.size(), 2u);
  // The form's description is public: the request carries no token header, unlike the send further
  // down.
  EXPECT_FALSE(service.server().requests_to("/api/v1/contact").back().header("X-QM-Token"));

  // A description with no topics and no message_max gives no form, the same answer as the status
  // 500 below, so the state would keep what it had.
  service.set_contact_form(R"({"topics":[],"message_min":5})");
  EXPECT_FALSE(std::get<FormLoaded>(local_service::run_task(fetch_contact_form_task())).form);
  service.server().fault("/api/v1/contact", {.status = 500, .times = 1});
  EXPECT_FALSE(std::get<FormLoaded>(local_service::run_task(fetch_contact_form_task())).form);

  State s = new_state("Ada");
  s.editor = Editor::with_text(std::string(60, 'm'));
  Outcome o = update(s, Send{}, service.valid_token(), kAddress);
  // The command from update becomes a task, and the task's message goes back into update, which is
  // the full round the screen makes.
  Message sent = local_service::run_task(std::move(*task_for(*o.command)));
  update(s, sent, service.valid_token(), kAddress);
  EXPECT_EQ(s.sent_to, "me@b.co");
  ASSERT_EQ(service.contact_messages().size(), 1u);
  EXPECT_EQ(service.server().requests_to("/api/v1/contact").back().header("X-QM-Token"), service.valid_token());

  // The service refuses a name the local checks let through.
  update(s, WriteAnother{}, kNone, kNone);
  // An em space followed by "x", which is not empty for the local check. The prepared 422 answer
  // then has to land in errors under the field's own name.
  s.name = "\xE2\x80\x83x";
  s.editor = Editor::with_text(std::string(60, 'm'));
  service.server().fault("/api/v1/contact", {.status = 422, .body = R"({"fields":{"name":"Who are you?"}})"});
  o = update(s, Send{}, service.valid_token(), kAddress);
  update(s, local_service::run_task(std::move(*task_for(*o.command))), service.valid_token(), kAddress);
  EXPECT_EQ(s.errors.at("name"), "Who are you?");
  EXPECT_FALSE(s.sent_to);
}

}  // namespace
