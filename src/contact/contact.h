#pragma once
// The contact form's logic: the form's description (built in until the
// service answers), editing with its length guard, the checks before sending,
// the send and its outcomes. Requests come back from `update` as Commands
// (see contact/tasks.h); requests to the application as Events.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "api/client.h"
#include "api/records.h"
#include "contact/editor.h"
#include "contact/message.h"
#include "contact/settings.h"
#include "ui/core/compiled_once.h"

namespace contact {

struct State {
  std::vector<api::Topic> topics;
  api::Topic topic;
  std::string name;
  std::optional<std::string> from;
  std::optional<std::string> failure;
  std::optional<std::string> sent_to;
  std::map<std::string, std::string> errors;
  std::uint64_t message_min = 50;
  std::uint64_t message_max = 5000;
  Editor editor;
  bool form_requested = false;
  bool sending = false;
  bool copied = false;
};

// A new state with the built-in topics, the first of them chosen, and the name.
State new_state(std::string name);
api::Topic topic_from_pair(std::string key, std::string label);

struct OpenAccount {
  bool operator==(const OpenAccount&) const = default;
};
struct OpenLibrary {
  bool operator==(const OpenLibrary&) const = default;
};
struct RememberName {
  std::string text;
  bool operator==(const RememberName&) const = default;
};
using Event = std::variant<OpenAccount, OpenLibrary, RememberName>;

// Requests (tasks through contact::task_for) and user-interface operations.
struct FetchForm {};
struct SendForm {
  std::optional<std::string> token;
  api::Json body;
};
struct OpenUrl {
  std::string url;
};
struct CopyToClipboard {
  std::string text;
};
using Command = std::variant<FetchForm, SendForm, OpenUrl, CopyToClipboard>;

struct Outcome {
  std::optional<Command> command;
  std::vector<Event> events;
  std::optional<int> sound;
};

// The form fetch the first time; nothing afterwards.
std::optional<Command> load_once(State& state);
Outcome update(State& state, Message message, const std::optional<std::string>& token,
               const std::optional<std::string>& account_address);
// Code points of the message with leading and trailing white space removed.
std::size_t message_chars(const State& state);

inline constexpr int sent_sound = 8;
inline constexpr int alert_sound = 9;

}  // namespace contact
