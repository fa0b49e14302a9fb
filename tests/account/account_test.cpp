// Sign-in by e-mailed link and the account actions: the update rules, and the
// whole road through the tasks against the local service.
#include "account/account.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "account/tasks.h"
#include "api/files.h"
#include "api/token_store.h"
#include "platform/credentials.h"
#include "run_task.h"
#include "service.h"
#include "test_env.h"

namespace {

using namespace account;
using local_service::ScopedEnv;
using namespace std::chrono_literals;

// Held by record_logout while it appends and by SetUp while it clears. The list is global and
// outlives each test, so tokens recorded by one test would otherwise count in the next.
std::mutex logout_mutex;
std::vector<std::string> logouts;
// Takes the place of the logout starter in the fixture: the token that SignOut hands over lands in
// the list, where a test can compare it, and no request goes out.
void record_logout(std::string token) {
  std::lock_guard lock(logout_mutex);
  logouts.push_back(std::move(token));
}

// Most tests here call update() on a State and inspect the Outcome it returns. The command in it
// is not run, so no service is needed; each test plays the answer itself by passing in the next
// message.
class AccountTest : public ::testing::Test {
 protected:
  // Members are built before SetUp and destroyed after TearDown, so the address is in place for
  // the whole test body.
  ScopedEnv api{"TARNWICK_API", "https://service.test/api/v1/"};
  // One fixed instant, handed to update() as its last argument, so that deadlines and check times
  // can be compared exactly and expiry needs no sleeping.
  Clock::time_point t0 = Clock::now();

  void SetUp() override {
    platform::use_memory_credentials(true);
    set_logout_starter(record_logout);
    std::lock_guard lock(logout_mutex);
    logouts.clear();
  }
  // Both switches are process-wide, so they are put back for tests that don't use this fixture. A
  // null starter brings back the one that posts to the service, which the AccountRoad test depends
  // on.
  void TearDown() override {
    set_logout_starter(nullptr);
    platform::use_memory_credentials(false);
  }

  // The token is in the state only, not in the store. Tests that check that the store gets emptied
  // must call api::save_token first, or they would prove nothing.
  static State signed_in() {
    State s = initial_state(std::string("tok"));
    s.me = api::Me{"a@b.co", {}, {}, true, {}, std::nullopt};
    return s;
  }
  // The deadline lies 600 s after the real clock, so updates that pass no time of their own don't
  // run into it. The generation numbers the polling round, and a tick or answer has to carry the
  // same number to count.
  static State waiting(std::uint32_t generation = 0) {
    State s = initial_state(std::nullopt);
    s.sign_in = Waiting{"a@b.co", "req-1", Clock::now() + 600s, 2s, generation};
    return s;
  }
};

// Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value. The
// reference points into the outcome, so the outcome has to be kept in a variable for as long as
// the command is used.
template <class T>
const T& command_as(const Outcome& o) {
  EXPECT_TRUE(o.command.has_value());
  EXPECT_TRUE(std::holds_alternative<T>(*o.command));
  return std::get<T>(*o.command);
}

// The rows fit a loose rule: something before the @, a dot somewhere after it, and at least five
// characters. So "ab@.c" passes with five while "a@.c" fails with four, and "a.b@cd" fails because
// its only dot comes before the @. Spaces inside and a second @ are let through.
TEST(AddressTest, Table) {
  struct Case {
    std::string text;
    bool ok;
  };
  for (const Case& c : {Case{"a@b.c", true},
                        {"@b.c", false},
                        {"ab@.c", true},
                        {"a@.c", false},
                        {"@ab.cd", false},
                        {"a.b@cd", false},
                        {"ab@cd.", true},
                        {"a b@c.d", true},
                        {"a@b@c.d", true},
                        {"abcdef", false},
                        {"", false}})
    EXPECT_EQ(looks_like_email(c.text), c.ok) << c.text;
}

// A value that is set is used as it stands; only a missing variable leads to the fallback, whose
// text depends on the machine and is therefore only checked for not being empty.
TEST(DeviceName, ComesFromComputerName) {
  {
    ScopedEnv name("COMPUTERNAME", "HANGAR-PC");
    EXPECT_EQ(device_name(), "HANGAR-PC");
  }
  {
    ScopedEnv name("COMPUTERNAME", "");
    EXPECT_EQ(device_name(), "");
  }
  ScopedEnv name("COMPUTERNAME", std::nullopt);
  EXPECT_FALSE(device_name().empty()) << "the host name, or \"this PC\"";
}

// The typed address has blanks and a tab around it, and the command must carry it without them.
// Pressing the button only marks the state busy; the wait begins when LinkSent brings the
// request's id, so sign_in is still SignedOut here.
TEST_F(AccountTest, SendLink) {
  State s = initial_state(std::nullopt);
  update(s, EmailChanged{"  pilot@example.com \t"});
  ScopedEnv name("COMPUTERNAME", "HANGAR-PC");
  Outcome o = update(s, SendLink{});
  EXPECT_EQ(command_as<StartSignIn>(o).address, "pilot@example.com");
  EXPECT_EQ(command_as<StartSignIn>(o).device_name, "HANGAR-PC");
  EXPECT_EQ(s.busy, Busy::SendingLink);
  EXPECT_TRUE(std::holds_alternative<SignedOut>(s.sign_in));
  EXPECT_FALSE(update(s, SendLink{}).command) << "a second press while the first runs";

  State bad = initial_state(std::nullopt);
  update(bad, EmailChanged{"nope"});
  EXPECT_FALSE(update(bad, SendLink{}).command);
  EXPECT_EQ(bad.feedback, "That does not look like an email address.");
  EXPECT_FALSE(bad.feedback_is_info);
  // The new text is no better than the old one, yet the complaint goes away: typing clears the
  // feedback, and the address is judged again only at the next press.
  update(bad, EmailChanged{"nope2"});
  EXPECT_FALSE(bad.feedback);
}

TEST_F(AccountTest, LinkSentStartsTheWait) {
  struct Case {
    std::uint64_t interval;
    std::chrono::seconds every;
  };
  // The service's interval has a floor of two seconds: 0 and 1 are raised to 2 s, while 5 is kept.
  // The same value sets the delay before the first poll.
  for (const Case& c : {Case{0, 2s}, {1, 2s}, {2, 2s}, {5, 5s}}) {
    State s = initial_state(std::nullopt);
    s.busy = Busy::SendingLink;
    Outcome o = update(s, LinkSent{"a@b.co", api::AuthStart{"req-9", 600, c.interval}}, t0);
    EXPECT_FALSE(s.busy);
    const auto& w = std::get<Waiting>(s.sign_in);
    EXPECT_EQ(w.address, "a@b.co");
    EXPECT_EQ(w.request_id, "req-9");
    EXPECT_EQ(w.deadline, t0 + 600s);
    EXPECT_EQ(w.interval, c.every);
    EXPECT_EQ(w.generation, 0u);
    EXPECT_EQ(command_as<Delay>(o).after, c.every);
    EXPECT_EQ(std::get<PollDue>(command_as<Delay>(o).message).generation, 0u);
  }
  State s = initial_state(std::nullopt);
  // Added unchecked, the largest 64-bit count of seconds would overflow the clock and could put
  // the deadline in the past, so that the first poll would already end the wait.
  update(s, LinkSent{"a@b.co", api::AuthStart{"r", std::numeric_limits<std::uint64_t>::max(), 1u << 31}}, t0);
  EXPECT_GT(std::get<Waiting>(s.sign_in).deadline, t0) << "huge numbers from the service do not wrap";

  State failed = initial_state(std::nullopt);
  failed.busy = Busy::SendingLink;
  // On failure the service's own text is shown, and busy must end as well, since a set busy blocks
  // the next SendLink.
  update(failed, LinkSent{"a@b.co", api::ApiError::http(429, "Slow down.")});
  EXPECT_EQ(failed.feedback, "Slow down.");
  EXPECT_FALSE(failed.busy);
  EXPECT_TRUE(std::holds_alternative<SignedOut>(failed.sign_in));
}

TEST_F(AccountTest, PollDue) {
  State s = waiting(3);
  EXPECT_FALSE(update(s, PollDue{2}).command) << "stale tick";
  // A tick of the current round becomes a poll that carries the same generation, so that its
  // answer can be matched in turn.
  Outcome o = update(s, PollDue{3});
  EXPECT_EQ(command_as<PollSignIn>(o).request_id, "req-1");
  EXPECT_EQ(command_as<PollSignIn>(o).generation, 3u);

  // expires_in 0: the first due poll finds the deadline passed.
  State e = initial_state(std::nullopt);
  update(e, LinkSent{"a@b.co", api::AuthStart{"r", 0, 2}}, t0);
  EXPECT_FALSE(update(e, PollDue{0}, t0 + 2s).command);
  EXPECT_TRUE(std::holds_alternative<SignedOut>(e.sign_in));
  EXPECT_EQ(e.feedback, "The link expired. Send a new one.");
}

TEST_F(AccountTest, PollAnswers) {
  struct Case {
    api::PollResult result;
    bool keeps_waiting;
  };
  // Only 404 and 410 end the wait, as they mean the request is gone. Anything that may pass, such
  // as being offline or a 500, and even a 401, leads to another round, because the user may still
  // open the link.
  const Case cases[] = {
      {api::NotYet{}, true},
      {api::ApiError::Offline{}, true},
      {api::ApiError::http(401), true},
      {api::ApiError::http(500, "busy"), true},
      {api::ApiError::http(404), false},
      {api::ApiError::http(410), false},
  };
  for (const auto& c : cases) {
    State s = waiting(4);
    Outcome o = update(s, PollAnswered{4, c.result});
    if (c.keeps_waiting) {
      // Each round moves the generation on, here from 4 to 5. The next tick carries the 5, and
      // ticks or answers still marked 4 no longer match, so two chains of polls cannot run side by
      // side.
      EXPECT_EQ(std::get<Waiting>(s.sign_in).generation, 5u);
      EXPECT_EQ(command_as<Delay>(o).after, 2s);
      EXPECT_EQ(std::get<PollDue>(command_as<Delay>(o).message).generation, 5u);
      EXPECT_FALSE(s.feedback);
    } else {
      EXPECT_TRUE(std::holds_alternative<SignedOut>(s.sign_in));
      EXPECT_EQ(s.feedback, "The link expired. Send a new one.");
      EXPECT_FALSE(o.command);
    }
  }
  State s = waiting(4);
  // The answer holds a real token but belongs to round 3 while round 4 is waiting, so it is
  // dropped and the wait goes on.
  EXPECT_FALSE(update(s, PollAnswered{3, api::Token{"late"}}).command);
  EXPECT_TRUE(std::holds_alternative<Waiting>(s.sign_in));
  update(s, UseAnotherAddress{});
  // Here the generation does match the last round, but the state is no longer waiting. The late
  // token must neither sign in nor reach the store, or the user would end up in the account of the
  // address just abandoned.
  EXPECT_FALSE(update(s, PollAnswered{4, api::Token{"late"}}).command) << "after Use another address";
  EXPECT_TRUE(std::holds_alternative<SignedOut>(s.sign_in));
  EXPECT_FALSE(api::load_token());
}

// Approval does several things in one update: the token goes into both the state and the store,
// the sound is named in the outcome, the typed address is cleared, and the account is fetched with
// the new token.
TEST_F(AccountTest, ApprovalSignsIn) {
  for (std::string token : {"tok-7", ""}) {
    State s = waiting(1);
    s.email = "a@b.co";
    Outcome o = update(s, PollAnswered{1, api::Token{token}});
    EXPECT_EQ(std::get<SignedIn>(s.sign_in).token, token);
    EXPECT_EQ(api::load_token(), token);
    EXPECT_EQ(o.sound, approved_sound);
    EXPECT_EQ(s.email, "");
    EXPECT_EQ(command_as<FetchMe>(o).token, token);
  }
}

// Fields are filled in first so the test can tell what signing out clears from what it leaves. The
// account record and everything about adding an address go; the feedback and the time of the last
// check stay.
TEST_F(AccountTest, SignOut) {
  api::save_token("tok");
  State s = signed_in();
  s.pending_email = "x@y.z";
  s.code = "123";
  s.add_error = "err";
  s.feedback = "a@b.co is now on your account. We found 1 purchase with it.";
  s.feedback_is_info = true;
  s.checked_at = t0;
  EXPECT_FALSE(update(s, SignOut{}).command);
  EXPECT_TRUE(std::holds_alternative<SignedOut>(s.sign_in));
  EXPECT_FALSE(s.me);
  EXPECT_FALSE(s.pending_email);
  EXPECT_EQ(s.code, "");
  EXPECT_FALSE(s.add_error);
  EXPECT_EQ(s.feedback, "a@b.co is now on your account. We found 1 purchase with it.") << "signing out writes none";
  EXPECT_TRUE(s.feedback_is_info);
  EXPECT_EQ(s.checked_at, t0);
  EXPECT_FALSE(api::load_token());
  EXPECT_EQ(logouts, (std::vector<std::string>{"tok"}));
  // A waiting state holds no token yet, so leaving it adds nothing to the list, which keeps its
  // single entry from above.
  State w = waiting();
  update(w, SignOut{});
  EXPECT_EQ(logouts.size(), 1u) << "no logout request without a token";
}

// A failed read shows its error only when there is no record to show instead. With a record held,
// a 500 changes nothing on the page. A 401 is different: the token is refused, so the user is
// signed out, told so, and the stored token is removed.
TEST_F(AccountTest, MeLoaded) {
  State s = signed_in();
  s.me.reset();
  update(s, MeLoaded{api::ApiError::Offline{}});
  EXPECT_EQ(s.load_error, api::ApiError(api::ApiError::Offline{}).text());
  update(s, MeLoaded{api::Me{"a@b.co", {}, {}, false, {}, std::nullopt}}, t0);
  EXPECT_FALSE(s.load_error);
  EXPECT_EQ(s.checked_at, t0);
  update(s, MeLoaded{api::ApiError::http(500)});
  EXPECT_FALSE(s.load_error) << "a held record stays";
  EXPECT_TRUE(s.me);
  api::save_token("tok");
  update(s, MeLoaded{api::ApiError::http(401)});
  EXPECT_TRUE(std::holds_alternative<SignedOut>(s.sign_in));
  EXPECT_EQ(s.feedback, "You were signed out of this PC. Sign in again.");
  EXPECT_FALSE(api::load_token());
}

TEST_F(AccountTest, RefreshFollowsTheSignIn) {
  EXPECT_FALSE(refresh(initial_state(std::nullopt)));
  EXPECT_EQ(std::get<FetchMe>(*refresh(signed_in())).token, "tok");
  // While waiting, refresh asks for a poll through a Delay of zero and not by a PollSignIn of its
  // own. The tick then passes the same generation and deadline checks in update() as any other.
  auto due = std::get<Delay>(*refresh(waiting(7)));
  EXPECT_EQ(due.after, 0s);
  EXPECT_EQ(std::get<PollDue>(due.message).generation, 7u);
  State s = signed_in();
  s.load_error = "old";
  EXPECT_TRUE(std::holds_alternative<FetchMe>(*update(s, Refresh{}).command));
  EXPECT_FALSE(s.load_error);
}

// Each action turns into one AccountPost, with the path and body the service expects and the token
// taken from the state. Starting one also clears the old feedback, so that a message from an
// earlier action isn't read as the answer to this one.
TEST_F(AccountTest, Actions) {
  struct Case {
    Message message;
    std::string path;
    api::Json body;
    Busy busy;
  };
  const Case cases[] = {
      {FindPurchases{}, "me/find-purchases", api::Json::object(), Busy::FindingPurchases},
      {SetNotices{true}, "me/notices", {{"on", true}}, Busy::Updating},
      {SetNotices{false}, "me/notices", {{"on", false}}, Busy::Updating},
      {DisconnectDevice{"app", "d1"}, "me/devices/disconnect", {{"kind", "app"}, {"ref", "d1"}}, Busy::Updating},
      {DisconnectOthers{}, "me/devices/disconnect-others", api::Json::object(), Busy::Updating},
  };
  for (const auto& c : cases) {
    State s = signed_in();
    s.feedback = "old";
    Outcome o = update(s, c.message);
    const auto& post = command_as<AccountPost>(o);
    EXPECT_EQ(post.path, c.path);
    EXPECT_EQ(post.body, c.body) << c.path;
    EXPECT_EQ(post.token, "tok");
    EXPECT_EQ(s.busy, c.busy);
    EXPECT_FALSE(s.feedback);
    State out = initial_state(std::nullopt);
    EXPECT_FALSE(update(out, c.message).command) << "signed out: nothing";
  }
  State s = signed_in();
  s.busy = Busy::Verifying;
  EXPECT_FALSE(update(s, FindPurchases{}).command);
  EXPECT_TRUE(update(s, SetNotices{true}).command) << "starts regardless and overwrites busy";
  EXPECT_EQ(s.busy, Busy::Updating);
}

TEST_F(AccountTest, ActionDone) {
  State s = signed_in();
  s.busy = Busy::Updating;
  // After a success the account is fetched again, since the reply holds a sentence to show but not
  // the changed record.
  Outcome o = update(s, ActionDone{api::Json{{"message", "Notices are on."}}});
  EXPECT_FALSE(s.busy);
  EXPECT_EQ(s.feedback, "Notices are on.");
  EXPECT_TRUE(s.feedback_is_info);
  EXPECT_TRUE(std::holds_alternative<FetchMe>(*o.command));

  s.feedback.reset();
  // A reply without a message is still a success; it just writes no feedback.
  update(s, ActionDone{api::Json{{"ok", true}}});
  EXPECT_FALSE(s.feedback);
  update(s, ActionDone{api::ApiError::Offline{}});
  EXPECT_EQ(s.feedback, api::ApiError(api::ApiError::Offline{}).text());
  EXPECT_FALSE(s.feedback_is_info);

  api::save_token("tok");
  s.feedback.reset();
  EXPECT_FALSE(update(s, ActionDone{api::ApiError::http(401, "x")}).command);
  EXPECT_TRUE(std::holds_alternative<SignedOut>(s.sign_in));
  EXPECT_FALSE(s.feedback) << "a 401 on an action signs out silently";
  EXPECT_FALSE(api::load_token());
}

// The field keeps digits only and stops at six, and the sixth digit starts the check without a
// button. So "1a2b3 c4-5-6" becomes 123456 and verifies, "1234567" loses its 7, and "12 3-4a5"
// stays at five digits and waits.
TEST_F(AccountTest, CodeField) {
  struct Case {
    std::string typed;
    std::string code;
    bool verifies;
  };
  for (const Case& c : {Case{"12 3-4a5", "12345", false},
                        {"1a2b3 c4-5-6", "123456", true},
                        {"1234567", "123456", true},
                        {"", "", false}}) {
    State s = signed_in();
    s.pending_email = "new@b.co";
    s.add_error = "old";
    Outcome o = update(s, CodeChanged{c.typed});
    EXPECT_EQ(s.code, c.code);
    EXPECT_FALSE(s.add_error);
    EXPECT_EQ(o.command.has_value(), c.verifies) << c.typed;
    if (c.verifies) {
      const auto& v = command_as<VerifyEmailRequest>(o);
      EXPECT_EQ(v.address, "new@b.co");
      EXPECT_EQ(v.code, "123456");
      EXPECT_EQ(s.busy, Busy::Verifying);
    }
  }
  State busy = signed_in();
  busy.pending_email = "new@b.co";
  // Another action is running, so the six digits are kept in the field but no second request
  // starts.
  busy.busy = Busy::Updating;
  EXPECT_FALSE(update(busy, CodeChanged{"123456"}).command) << "a check runs already";
  EXPECT_EQ(busy.code, "123456");
  State none = signed_in();
  EXPECT_FALSE(update(none, CodeChanged{"123456"}).command) << "no pending address";
}

// Walks one state through the whole exchange, so the order of the steps matters: each update
// builds on the pending address and the errors left by the one before.
TEST_F(AccountTest, AddingAnAddress) {
  State s = signed_in();
  update(s, NewEmailChanged{"  new@b.co "});
  Outcome o = update(s, AddEmail{});
  EXPECT_EQ(command_as<AddEmailRequest>(o).address, "new@b.co");
  EXPECT_EQ(s.busy, Busy::AddingEmail);
  // The address becomes pending only once the service has sent the code, and the focus then moves
  // to the code field.
  o = update(s, CodeSent{api::Json::object(), "new@b.co"});
  EXPECT_EQ(s.pending_email, "new@b.co");
  EXPECT_EQ(command_as<FocusWidget>(o).id, "account-code");

  update(s, NewEmailChanged{"other@b.co"});
  o = update(s, AddEmail{});
  EXPECT_EQ(command_as<AddEmailRequest>(o).address, "new@b.co") << "Send a new code goes to the pending address";
  update(s, CodeSent{api::ApiError::http(422, "That address does not work."), "new@b.co"});
  EXPECT_EQ(s.add_error, "That address does not work.");

  update(s, CodeChanged{"123456"});
  // After a refused code the field is emptied and focused again, ready for another try against the
  // same pending address.
  o = update(s, Verified{api::ApiError::http(422, "That code is not right."), "new@b.co"});
  EXPECT_EQ(s.code, "");
  EXPECT_EQ(s.add_error, "That code is not right.");
  EXPECT_EQ(command_as<FocusWidget>(o).id, "account-code");

  // Success leads straight into a search for purchases made with the new address, so busy passes
  // to FindingPurchases without a pause in between.
  o = update(s, Verified{api::Json::object(), "new@b.co"});
  EXPECT_FALSE(s.pending_email);
  EXPECT_EQ(s.new_email, "");
  EXPECT_EQ(command_as<FindPurchasesRequest>(o).address, "new@b.co");
  EXPECT_EQ(s.busy, Busy::FindingPurchases);

  State bad = signed_in();
  update(bad, NewEmailChanged{"bad"});
  EXPECT_FALSE(update(bad, AddEmail{}).command);
  EXPECT_EQ(bad.add_error, "That does not look like an email address.");
  update(bad, CancelAddEmail{});
  EXPECT_FALSE(bad.add_error);
}

// The address is already on the account by now, so the first sentence appears whatever the search
// gives. The count is added only for a whole number above zero, with a singular for 1; 2.0 is left
// out because it arrives as a floating-point number. Even a 401 doesn't sign out here, but the
// FetchMe that follows would meet it again and do so.
TEST_F(AccountTest, PurchaseCountSentence) {
  struct Case {
    JsonOrError result;
    std::string tail;
  };
  const Case cases[] = {
      {api::Json{{"found", 1}}, " We found 1 purchase with it."},
      {api::Json{{"found", 3}}, " We found 3 purchases with it."},
      {api::parse_json(R"({"found":2})"), " We found 2 purchases with it."},
      {api::parse_json(R"({"found":2.0})"), ""},
      {api::Json{{"found", 0}}, ""},
      {api::Json{{"found", -2}}, ""},
      {api::Json{{"found", 1.5}}, ""},
      {api::Json{{"found", "2"}}, ""},
      {api::Json::object(), ""},
      {api::ApiError::http(401), ""},
  };
  for (const auto& c : cases) {
    State s = signed_in();
    s.busy = Busy::FindingPurchases;
    Outcome o = update(s, PurchasesFound{c.result, "new@b.co"});
    EXPECT_EQ(s.feedback, "new@b.co is now on your account." + c.tail);
    EXPECT_TRUE(s.feedback_is_info);
    EXPECT_FALSE(s.busy);
    EXPECT_TRUE(std::holds_alternative<FetchMe>(*o.command));
  }
}

TEST_F(AccountTest, ScreenshotMessages) {
  State s = initial_state(std::nullopt);
  s.email = "demo@b.co";
  // Without a record the demo shows the waiting page. Its interval of 3600 s is longer than the
  // 900 s to the deadline, so a poll after one interval would come too late to matter.
  update(s, ShowDemo{std::nullopt}, t0);
  const auto& w = std::get<Waiting>(s.sign_in);
  EXPECT_EQ(w.address, "demo@b.co");
  EXPECT_EQ(w.deadline, t0 + 900s);
  EXPECT_EQ(w.interval, 3600s);
  update(s, ShowDemo{api::Me{"d@b.co", {}, {}, true, {}, std::nullopt}}, t0);
  EXPECT_EQ(std::get<SignedIn>(s.sign_in).token, "");
  EXPECT_EQ(s.me->email, "d@b.co");
  update(s, SetPendingEmail{"p@b.co"});
  EXPECT_EQ(s.pending_email, "p@b.co");
  EXPECT_EQ(std::get<OpenUrl>(*update(s, OpenLink{"https://portal"}).command).url, "https://portal");
}

// The whole road through the real tasks and the local service; delays are
// delivered at once. The token must show up nowhere but in the store.
TEST(AccountRoad, SignInReadActSignOut) {
  local_service::Service service;
  // With approve_after at 2, two polls are answered with not yet and the third brings the token,
  // which is why three requests are counted below.
  service.set_sign_in({.expires_in = 60, .interval = 1, .approve_after = 2});
  local_service::TempDir local;
  ScopedEnv api("TARNWICK_API", service.base_url());
  // Files written under the local application data folder land in the temporary directory, which
  // is searched for the token at the end.
  ScopedEnv appdata("LOCALAPPDATA", local.path().string());
  platform::use_memory_credentials(true);
  testing::internal::CaptureStderr();

  State s = initial_state(api::load_token());
  // Plays the part of the application's loop: runs the command's task, feeds its message back to
  // update() and goes on until no command or no task is left. Signing in takes eight steps: the
  // start, three pairs of delay and poll, and the account read, whose answer brings no command.
  // The limit of 20 stops a chain of polls that never ends.
  auto drive = [&](Message m) {
    Outcome o = update(s, std::move(m));
    int steps = 0;
    while (o.command && steps++ < 20) {
      if (auto* d = std::get_if<Delay>(&*o.command)) {
        o = update(s, d->message);
        continue;
      }
      auto task = task_for(*o.command);
      if (!task) break;
      o = update(s, local_service::run_task(std::move(*task)));
    }
    return o;
  };
  update(s, EmailChanged{"pilot@example.com"});
  drive(SendLink{});
  const auto issued = service.issued_tokens();
  ASSERT_EQ(issued.size(), 1u);
  const std::string token = issued[0];
  EXPECT_EQ(std::get<SignedIn>(s.sign_in).token, token);
  EXPECT_EQ(api::load_token(), token);
  ASSERT_TRUE(s.me) << "the account was read after the approval";
  EXPECT_EQ(s.me->email, "pilot@example.com");
  EXPECT_EQ(service.server().requests_to("/api/v1/auth/poll").size(), 3u);

  // One drive covers the post, its answer and the new account read, so the feedback comes from the
  // reply while the notices flag comes from the fetched record.
  drive(SetNotices{false});
  EXPECT_EQ(s.feedback, "Notices are off.");
  EXPECT_FALSE(s.me->notices);

  update(s, NewEmailChanged{"second@example.com"});
  drive(AddEmail{});
  EXPECT_EQ(s.pending_email, "second@example.com");
  drive(CodeChanged{"111111"});
  EXPECT_EQ(s.add_error, "That code is not right.");
  // The right code sets off the longest chain: the check, the purchase search and the account
  // read. Two addresses in the record show that the last step ran too.
  drive(CodeChanged{"123456"});
  EXPECT_EQ(s.feedback, "second@example.com is now on your account.");
  EXPECT_EQ(s.me->emails.size(), 2u);

  // Makes sure the real starter is in use, so that the logout request reaches the local service.
  set_logout_starter(nullptr);
  drive(SignOut{});
  EXPECT_TRUE(std::holds_alternative<SignedOut>(s.sign_in));
  EXPECT_FALSE(api::load_token());
  // The logout is not a command in the outcome, so drive() does not wait for it. The loop gives
  // the request up to 100 times 20 ms, two seconds in all, to arrive.
  for (int i = 0; i < 100 && service.server().requests_to("/api/v1/auth/logout").empty(); ++i)
    std::this_thread::sleep_for(20ms);
  auto logout = service.server().requests_to("/api/v1/auth/logout");
  ASSERT_EQ(logout.size(), 1u);
  EXPECT_EQ(logout[0].header("X-QM-Token"), token);
  EXPECT_EQ(logout[0].body, "{}");

  // A token the service no longer knows: the account read signs out.
  State stale = initial_state(token);
  Outcome o = update(stale, Refresh{});
  update(stale, local_service::run_task(std::move(*task_for(*o.command))));
  EXPECT_EQ(stale.feedback, "You were signed out of this PC. Sign in again.");

  // The capture ends only here, so it covers every step above, the refused read included.
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find(token), std::string::npos);
  std::error_code ec;
  // A default-constructed iterator marks the end. The credentials are kept in memory for this
  // test, so no file below the directory has a reason to contain the token.
  for (auto it = std::filesystem::recursive_directory_iterator(local.path(), ec); it != decltype(it)(); ++it) {
    if (it->is_regular_file()) {
      EXPECT_EQ(api::read_file(it->path())->find(token), std::string::npos);
    }
  }
  platform::use_memory_credentials(false);
}

// The worker throws before there is a result, so the second function, which would build a
// MeLoaded, has nothing to work on. The task still has to answer with some message, or the page
// would wait for ever, and that message is an ActionDone that reads as offline.
TEST(AccountTasks, AWorkerThatDiesAnswersActionDoneOffline) {
  testing::internal::CaptureStderr();
  Message m = local_service::run_task(account_task<std::variant<api::Me, api::ApiError>>(
      []() -> std::variant<api::Me, api::ApiError> { throw std::runtime_error("boom"); },
      [](auto r) -> Message { return MeLoaded{std::move(r)}; }));
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(std::holds_alternative<ActionDone>(m));
  EXPECT_EQ(std::get<api::ApiError>(std::get<ActionDone>(m).result), api::ApiError(api::ApiError::Offline{}));
}

TEST(AccountTasks, UnreadableAccountIsOffline) {
  local_service::Service service;
  ScopedEnv api("TARNWICK_API", service.base_url());
  // The reply is valid JSON but lacks the rest of the account, so it cannot be read as a record
  // and counts as offline, not as an account with gaps.
  service.server().handle("GET", "/api/v1/me", [](const local_service::Request&) {
    return local_service::Response::json(R"({"email":"a@b.co"})");
  });
  Message m = local_service::run_task(fetch_me_task(service.valid_token()));
  EXPECT_EQ(std::get<api::ApiError>(std::get<MeLoaded>(m).result), api::ApiError(api::ApiError::Offline{}));
  // A status of 200 is not enough either: the body is an array where the request's id and times
  // are expected.
  service.server().fault("/api/v1/auth/start", {.status = 200, .body = "[]"});
  Message started = local_service::run_task(start_sign_in_task("a@b.co", "PC"));
  EXPECT_EQ(std::get<LinkSent>(started).address, "a@b.co");
  EXPECT_TRUE(std::get<api::ApiError>(std::get<LinkSent>(started).result).offline());
  // The address is not sent, as the empty JSON body shows. It only travels through the task into
  // PurchasesFound, where the feedback sentence needs it.
  Message found = local_service::run_task(find_purchases_task(service.valid_token(), "x@y.z"));
  EXPECT_EQ(std::get<PurchasesFound>(found).address, "x@y.z");
  EXPECT_EQ(service.server().requests_to("/api/v1/me/find-purchases").back().body, "{}");
}

}  // namespace
