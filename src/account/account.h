#pragma once
// The account screen's logic: sign-in by e-mailed link, the account record as
// last read, and the account actions. It runs on the user-interface thread;
// every request it needs comes back from `update` as a Command for the
// caller to run (see account/tasks.h), and its answer returns as a Message.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "account/message.h"
#include "api/client.h"
#include "api/records.h"

namespace account {

using Clock = std::chrono::steady_clock;

struct SignedOut {
  bool operator==(const SignedOut&) const = default;
};
struct Waiting {
  std::string address;
  std::string request_id;
  Clock::time_point deadline;
  std::chrono::seconds interval{2};
  std::uint32_t generation = 0;
  bool operator==(const Waiting&) const = default;
};
struct SignedIn {
  std::string token;
  bool operator==(const SignedIn&) const = default;
};
using SignInState = std::variant<SignedOut, Waiting, SignedIn>;

enum class Busy { SendingLink, AddingEmail, Verifying, FindingPurchases, Updating };

struct State {
  std::string email;
  std::string new_email;
  std::string code;
  std::optional<api::Me> me;
  std::optional<std::string> pending_email;
  std::optional<std::string> add_error;
  std::optional<std::string> load_error;
  bool feedback_is_info = false;
  std::optional<std::string> feedback;
  SignInState sign_in;
  std::optional<Clock::time_point> checked_at;
  std::optional<Busy> busy;
};

// The state at start: signed in with the stored token when there is one.
State initial_state(std::optional<std::string> token);

// What update asks the caller to run. The requests become tasks through
// account::task_for; the others are user-interface operations.
struct StartSignIn {
  std::string address;
  std::string device_name;
};
struct PollSignIn {
  std::string request_id;
  std::uint32_t generation = 0;
};
// Deliver the message after the duration (at once for zero).
struct Delay {
  std::chrono::seconds after{0};
  Message message;
};
struct FetchMe {
  std::string token;
};
struct AccountPost {
  std::string token;
  std::string path;
  api::Json body;
};
struct AddEmailRequest {
  std::string token;
  std::string address;
};
struct VerifyEmailRequest {
  std::string token;
  std::string address;
  std::string code;
};
struct FindPurchasesRequest {
  std::string token;
  std::string address;
};
struct FocusWidget {
  std::string id;
};
struct OpenUrl {
  std::string url;
};
using Command = std::variant<StartSignIn, PollSignIn, Delay, FetchMe, AccountPost, AddEmailRequest, VerifyEmailRequest,
                             FindPurchasesRequest, FocusWidget, OpenUrl>;

struct Outcome {
  std::optional<Command> command;
  std::optional<int> sound;  // a sound clip to play
};

// Starts the sign-out request on a detached thread; the default sends POST
// "auth/logout" with the token and ignores the answer. Tests may replace it.
using LogoutStarter = void (*)(std::string token);
void logout_thread(std::string token);
void set_logout_starter(LogoutStarter starter);

Outcome update(State& state, Message message, Clock::time_point now = Clock::now());
std::optional<Command> refresh(const State& state);
std::optional<Command> spawn_request(State& state, Busy busy, std::string path, api::Json body);

// COMPUTERNAME unchanged (even empty); without it the host name on Linux and
// "this PC" on Windows.
std::string device_name();
bool looks_like_email(std::string_view text);

inline constexpr int approved_sound = 13;
inline constexpr const char* code_field_id = "account-code";

}  // namespace account
