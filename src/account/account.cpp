/*
 * A state machine for signing in and managing the account: update applies one message to the State
 * and returns at most one command, whose answer arrives as a later message. Signing in goes from
 * SignedOut through Waiting to SignedIn. While waiting, Delay, PollDue and PollAnswered form a
 * loop, and a generation number marks which round is current. The busy field is set when an
 * action's request starts and cleared by the message that brings its answer. Saving or forgetting
 * the token and starting the logout happen directly here, not through commands.
 */
#include "account/account.h"

#include <atomic>

#include "api/base.h"
#include "api/text.h"
#include "api/token_store.h"
#include "platform/paths.h"
#include "platform/threads.h"

namespace account {

namespace {

const char* const expired = "The link expired. Send a new one.";
const char* const not_an_address = "That does not look like an email address.";
const char* const signed_out_here = "You were signed out of this PC. Sign in again.";

// The thread owns its copy of the token, so the request still works after the state has dropped
// it.
void default_logout(std::string token) {
  platform::start_detached_thread_or_stop(
      [token = std::move(token)] { api::call("POST", "auth/logout", token, std::nullopt); });
}

// Atomic, so that replacing the starter does not race with a sign-out reading it on another
// thread.
std::atomic<LogoutStarter> logout_starter{default_logout};

// The pointer leads into s.sign_in and dies when that is assigned; copy the token before changing
// the sign-in state.
const std::string* token_of(const State& s) {
  if (auto* in = std::get_if<SignedIn>(&s.sign_in)) return &in->token;
  return nullptr;
}

// Forgets the stored token and takes the signed-out values. The typed
// addresses, the feedback line, the read error, the check time and the busy
// kind stay: each caller decides what the user is told.
void sign_out_locally(State& s) {
  api::forget_token();
  s.sign_in = SignedOut{};
  s.me.reset();
  s.pending_email.reset();
  s.code.clear();
  s.add_error.reset();
}

// The HTTP status for missing or refused credentials. Callers answer it by dropping the stored
// token.
bool is_401(const api::ApiError& e) { return e.status() == 401; }

void fail(State& s, std::string text) {
  s.feedback = std::move(text);
  s.feedback_is_info = false;
}

// Builds a sentence to append, hence the leading space. An error, an odd body, a negative number
// or zero all give an empty string, so the caller can add the result without checking it.
std::string purchase_count(const JsonOrError& result) {
  const auto* body = std::get_if<api::Body>(&result);
  if (!body || !body->json().is_object()) return {};
  const api::Json* value = &body->json();
  auto found = value->find("found");
  // Parsed answers hold non-negative integers as unsigned; values built in
  // code may hold them as signed.
  if (found == value->end() || !found->is_number_integer()) return {};
  if (!found->is_number_unsigned() && found->get<std::int64_t>() < 0) return {};
  const auto n = found->get<std::uint64_t>();
  if (n == 0) return {};
  if (n == 1) return " We found 1 purchase with it.";
  return " We found " + std::to_string(n) + " purchases with it.";
}

Outcome with(std::optional<Command> c) { return Outcome{std::move(c), std::nullopt}; }

}  // namespace

void logout_thread(std::string token) { logout_starter.load()(std::move(token)); }
// Null restores the default, so logout_thread always has a function to call.
void set_logout_starter(LogoutStarter starter) { logout_starter.store(starter ? starter : default_logout); }

// A stored token is taken at its word here; a refused one shows only when a FetchMe comes back
// with 401. No command is returned, so the caller has to ask refresh for the first one.
State initial_state(std::optional<std::string> token) {
  State s;
  if (token)
    s.sign_in = SignedIn{std::move(*token)};
  else
    s.sign_in = SignedOut{};
  return s;
}

std::string device_name() {
  // A name that is not valid UTF-8 is passed over as if the variable were unset.
  if (auto v = platform::env("COMPUTERNAME"); v && api::valid_utf8(*v)) return *v;
#ifdef _WIN32
  return "this PC";
#else
  std::string host = platform::device_name();
  return host.empty() ? "this PC" : host;
#endif
}

bool looks_like_email(std::string_view t) {
  if (t.size() <= 4) return false;
  const auto at = t.find('@');
  if (at == std::string_view::npos || at == 0) return false;
  return t.find('.', at + 1) != std::string_view::npos;
}

std::optional<Command> refresh(const State& s) {
  if (auto* in = std::get_if<SignedIn>(&s.sign_in)) return FetchMe{in->token};
  // An immediate poll goes through PollDue, so the deadline is still checked. It shares its
  // generation with the delayed poll already under way; whichever answer comes first raises the
  // number and the other is ignored.
  if (auto* w = std::get_if<Waiting>(&s.sign_in)) return Delay{std::chrono::seconds(0), PollDue{w->generation}};
  return std::nullopt;
}

// Without a token nothing is touched. Setting busy first would leave it set with no request to
// clear it.
std::optional<Command> spawn_request(State& s, Busy busy, std::string path, api::Json body) {
  const std::string* token = token_of(s);
  if (!token) return std::nullopt;
  s.busy = busy;
  s.feedback.reset();
  return AccountPost{*token, std::move(path), std::move(body)};
}

Outcome update(State& s, Message message, Clock::time_point now) {
  return std::visit(
      [&](auto&& m) -> Outcome {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, EmailChanged>) {
          s.email = std::move(m.text);
          s.feedback.reset();
          return {};
        } else if constexpr (std::is_same_v<M, SendLink>) {
          // A second press while a request runs is dropped.
          if (s.busy) return {};
          const std::string address(api::trim(s.email));
          if (!looks_like_email(address)) {
            fail(s, not_an_address);
            return {};
          }
          s.busy = Busy::SendingLink;
          s.feedback.reset();
          return with(StartSignIn{address, device_name()});
        } else if constexpr (std::is_same_v<M, LinkSent>) {
          s.busy.reset();
          if (auto* e = std::get_if<api::ApiError>(&m.result)) {
            fail(s, e->text());
            return {};
          }
          const auto& start = std::get<api::AuthStart>(m.result);
          // At least two seconds between polls; an interval of 0 from the service would otherwise
          // poll without a pause.
          const std::uint64_t interval = start.interval < 2 ? 2 : start.interval;
          // The service's numbers are clamped (ten years, one day) so that the
          // clock arithmetic cannot overflow; nobody waits that long anyway.
          const auto expires = std::chrono::seconds(std::min<std::uint64_t>(start.expires_in, 10ull * 365 * 86400));
          Waiting w{m.address, start.request_id, now + expires,
                    std::chrono::seconds(std::min<std::uint64_t>(interval, 86400)), 0};
          s.sign_in = w;
          // The first poll waits one full interval, and its 0 matches the generation just stored
          // in the Waiting.
          return with(Delay{w.interval, PollDue{0}});
        } else if constexpr (std::is_same_v<M, PollDue>) {
          auto* w = std::get_if<Waiting>(&s.sign_in);
          // A timer cannot be called back, so one that fires after the wait has ended, or for an
          // earlier round, is dropped here.
          if (!w || w->generation != m.generation) return {};
          // Expiry is noticed only when a poll comes due, so it can show up to one interval late.
          if (now >= w->deadline) {
            s.sign_in = SignedOut{};
            fail(s, expired);
            return {};
          }
          return with(PollSignIn{w->request_id, m.generation});
        } else if constexpr (std::is_same_v<M, PollAnswered>) {
          auto* w = std::get_if<Waiting>(&s.sign_in);
          if (!w || w->generation != m.generation) return {};
          if (auto* token = std::get_if<api::Token>(&m.result)) {
            api::save_token(token->value);
            // This assignment destroys the Waiting that w points to, so w must not be used after
            // it. It also has to come before refresh, which then returns a FetchMe with the new
            // token.
            s.sign_in = SignedIn{token->value};
            s.email.clear();
            return Outcome{refresh(s), approved_sound};
          }
          // 404 and 410 end the wait. Other errors count as passing trouble and lead to another
          // poll, as does an answer without a token.
          if (auto* e = std::get_if<api::ApiError>(&m.result); e && (e->status() == 404 || e->status() == 410)) {
            s.sign_in = SignedOut{};
            fail(s, expired);
            return {};
          }
          // Raising the number before scheduling makes a duplicate answer of this round stale:
          // after round 4 is handled, only 5 is accepted.
          w->generation = m.generation + 1;
          return with(Delay{w->interval, PollDue{w->generation}});
        } else if constexpr (std::is_same_v<M, MeLoaded>) {
          if (auto* me = std::get_if<api::Me>(&m.result)) {
            s.load_error.reset();
            s.me = std::move(*me);
            s.checked_at = now;
            return {};
          }
          const auto& e = std::get<api::ApiError>(m.result);
          if (is_401(e)) {
            sign_out_locally(s);
            fail(s, signed_out_here);
          } else if (!s.me) {
            s.load_error = e.text();
          }
          return {};
        } else if constexpr (std::is_same_v<M, Refresh>) {
          s.load_error.reset();
          return with(refresh(s));
        } else if constexpr (std::is_same_v<M, UseAnotherAddress>) {
          // Leaving Waiting is enough to stop the polling, since the pending timer finds nothing
          // to match. The typed address stays for editing.
          s.sign_in = SignedOut{};
          s.feedback.reset();
          return {};
        } else if constexpr (std::is_same_v<M, SignOut>) {
          // The token must be handed over before sign_out_locally destroys it.
          if (const std::string* token = token_of(s)) logout_thread(*token);
          sign_out_locally(s);
          return {};
        } else if constexpr (std::is_same_v<M, FindPurchases>) {
          if (s.busy) return {};
          return with(spawn_request(s, Busy::FindingPurchases, "me/find-purchases", api::Json::object()));
        } else if constexpr (std::is_same_v<M, SetNotices>) {
          return with(spawn_request(s, Busy::Updating, "me/notices", api::Json{{"on", m.on}}));
        } else if constexpr (std::is_same_v<M, DisconnectDevice>) {
          return with(
              spawn_request(s, Busy::Updating, "me/devices/disconnect", api::Json{{"kind", m.kind}, {"ref", m.ref}}));
        } else if constexpr (std::is_same_v<M, DisconnectOthers>) {
          return with(spawn_request(s, Busy::Updating, "me/devices/disconnect-others", api::Json::object()));
        } else if constexpr (std::is_same_v<M, ActionDone>) {
          // Also reached when the worker of another account task ended without a result, so this
          // frees the screen after those requests too.
          s.busy.reset();
          if (auto* e = std::get_if<api::ApiError>(&m.result)) {
            if (is_401(*e)) {
              sign_out_locally(s);
              return {};
            }
            fail(s, e->text());
          } else {
            const auto& v = std::get<api::Body>(m.result).json();
            if (v.is_object()) {
              auto msg = v.find("message");
              if (msg != v.end() && msg->is_string()) {
                s.feedback = msg->template get<std::string>();
                s.feedback_is_info = true;
              }
            }
          }
          // The record is read again even after a failure. If a poll's worker was the one that
          // failed, the state is still Waiting and refresh restarts the polling, which would
          // otherwise stop.
          return with(refresh(s));
        } else if constexpr (std::is_same_v<M, OpenLink>) {
          return with(OpenUrl{std::move(m.url)});
        } else if constexpr (std::is_same_v<M, NewEmailChanged>) {
          s.new_email = std::move(m.text);
          s.add_error.reset();
          return {};
        } else if constexpr (std::is_same_v<M, AddEmail>) {
          if (s.busy) return {};
          // While a code is awaited the pending address wins, so sending again goes to the same
          // address whatever the field now holds.
          const std::string address = s.pending_email ? *s.pending_email : std::string(api::trim(s.new_email));
          if (!looks_like_email(address)) {
            s.add_error = not_an_address;
            return {};
          }
          const std::string* token = token_of(s);
          if (!token) return {};
          s.busy = Busy::AddingEmail;
          s.add_error.reset();
          return with(AddEmailRequest{*token, address});
        } else if constexpr (std::is_same_v<M, CodeSent>) {
          s.busy.reset();
          if (auto* e = std::get_if<api::ApiError>(&m.result)) {
            if (is_401(*e))
              sign_out_locally(s);
            else
              s.add_error = e->text();
            return {};
          }
          // Set only once the request has succeeded; Verify does nothing without it.
          s.pending_email = m.address;
          s.code.clear();
          return with(FocusWidget{code_field_id});
        } else if constexpr (std::is_same_v<M, CodeChanged>) {
          // Rebuilt from the whole text each time, keeping the first six digits: "12-34 567"
          // becomes "123456".
          s.code.clear();
          for (char c : m.text)
            if (c >= '0' && c <= '9' && s.code.size() < 6) s.code.push_back(c);
          s.add_error.reset();
          // The sixth digit submits by itself, through the same checks as a pressed button.
          if (s.code.size() == 6) return update(s, Verify{}, now);
          return {};
        } else if constexpr (std::is_same_v<M, Verify>) {
          const std::string* token = token_of(s);
          if (!s.pending_email || !token) return {};
          if (s.code.size() != 6 || s.busy) return {};
          s.busy = Busy::Verifying;
          return with(VerifyEmailRequest{*token, *s.pending_email, s.code});
        } else if constexpr (std::is_same_v<M, Verified>) {
          s.busy.reset();
          if (auto* e = std::get_if<api::ApiError>(&m.result)) {
            if (is_401(*e)) {
              sign_out_locally(s);
              return {};
            }
            // The pending address stays, so only the code has to be typed again.
            s.code.clear();
            s.add_error = e->text();
            return with(FocusWidget{code_field_id});
          }
          s.pending_email.reset();
          s.code.clear();
          s.new_email.clear();
          if (const std::string* token = token_of(s)) {
            // Busy passes straight from verifying to the purchase search, which starts without
            // another press. If the user signed out meanwhile, there is no token and the chain
            // ends.
            s.busy = Busy::FindingPurchases;
            return with(FindPurchasesRequest{*token, m.address});
          }
          return {};
        } else if constexpr (std::is_same_v<M, PurchasesFound>) {
          s.busy.reset();
          // The address was added before the search began, so this is reported even when the
          // search failed; the count is then empty. A refused token comes to light through the
          // refresh below.
          s.feedback = m.address + " is now on your account." + purchase_count(m.result);
          s.feedback_is_info = true;
          return with(refresh(s));
        } else if constexpr (std::is_same_v<M, CancelAddEmail>) {
          s.pending_email.reset();
          s.code.clear();
          s.add_error.reset();
          return {};
        } else if constexpr (std::is_same_v<M, ShowDemo>) {
          if (m.me) {
            s.sign_in = SignedIn{""};
            s.me = std::move(*m.me);
            s.checked_at = now;
          } else {
            // No command goes with this Waiting, so no poll starts until something calls refresh.
            s.sign_in = Waiting{s.email, "", now + std::chrono::seconds(900), std::chrono::seconds(3600), 0};
          }
          return {};
        } else {
          // A message type added to the variant without a branch above fails to compile here.
          static_assert(std::is_same_v<M, SetPendingEmail>);
          s.pending_email = std::move(m.text);
          return {};
        }
      },
      std::move(message));
}

}  // namespace account
