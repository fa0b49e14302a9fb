/*
 * Reduces the contact form's messages to changes of State and an Outcome that carries out whatever
 * must happen elsewhere. Nothing here does I/O: a Command asks for a request or a toolkit
 * operation, an Event asks something of the application, and a sound number may go with them. Send
 * checks the fields, marks the state as sending and returns SendForm; the answer comes back later
 * as Sent, which ends the sending state. FormLoaded likewise answers the command from load_once
 * and replaces the built-in topics and length limits.
 */
#include "contact/contact.h"

#include <algorithm>

#include "api/text.h"

namespace contact {

// Built at the first call and kept for the whole run, so the reference can be held.
const Settings& settings() {
  static const Settings s;
  return s;
}

api::Topic topic_from_pair(std::string key, std::string label) { return api::Topic{std::move(key), std::move(label)}; }

State new_state(std::string name) {
  State s;
  const std::pair<const char*, const char*> builtin[] = {{"general", "General enquiry"},
                                                         {"support", "Technical support"},
                                                         {"purchase", "Purchase or account"},
                                                         {"privacy", "Privacy and personal data"},
                                                         {"business", "Business and partnership"}};
  for (const auto& [key, label] : builtin) s.topics.push_back(topic_from_pair(key, label));
  // Needs a topic in the list: front() on an empty one is undefined, so the built-in table must
  // not become empty.
  s.topic = s.topics.front();
  s.name = std::move(name);
  return s;
}

std::optional<Command> load_once(State& s) {
  if (s.form_requested) return std::nullopt;
  // Set when the fetch is asked for, not when it succeeds, so a failed fetch is not repeated for
  // this state.
  s.form_requested = true;
  return FetchForm{};
}

std::size_t message_chars(const State& s) { return api::code_points(api::trim(s.editor.text)); }

Outcome update(State& s, Message message, const std::optional<std::string>& token,
               const std::optional<std::string>& account_address) {
  return std::visit(
      [&](auto&& m) -> Outcome {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, FormLoaded>) {
          // A failed fetch leaves the built-in topics and limits in force, and the form stays
          // usable.
          if (!m.form) return {};
          s.topics = std::move(m.form->topics);
          s.message_min = m.form->message_min;
          s.message_max = m.form->message_max;
          if (!s.topics.empty()) {
            auto same = std::find_if(s.topics.begin(), s.topics.end(),
                                     [&](const api::Topic& t) { return t.key == s.topic.key; });
            // The choice survives by key and takes over the loaded label; a key the service no
            // longer lists falls back to its first topic.
            s.topic = same != s.topics.end() ? *same : s.topics.front();
          }
          return {};
        } else if constexpr (std::is_same_v<M, TopicPicked>) {
          s.topic = std::move(m.topic);
          s.errors.erase("topic");
          return {};
        } else if constexpr (std::is_same_v<M, FromPicked>) {
          s.from = std::move(m.address);
          s.errors.erase("from");
          return {};
        } else if constexpr (std::is_same_v<M, NameChanged>) {
          s.name = std::move(m.text);
          s.errors.erase("name");
          return {};
        } else if constexpr (std::is_same_v<M, Edit>) {
          if (!edits(m.action)) {
            s.editor.apply(m.action);
            return {};
          }
          const std::size_t count = api::code_points(s.editor.text);
          // The count is taken before the edit and includes outer white space, unlike
          // message_chars. With 5000 characters at a limit of 5000, typing is dropped while
          // Backspace still works.
          if (count < s.message_max || !adds_text(m.action)) s.editor.apply(m.action);
          s.errors.erase("message");
          return {};
        } else if constexpr (std::is_same_v<M, Send>) {
          // Comes before the field checks, so a signed-out user is sent to the account without
          // seeing errors, and the text stays as written.
          if (!token || !account_address) return Outcome{std::nullopt, {OpenAccount{}}, std::nullopt};
          // One request at a time: a second press before Sent arrives does nothing.
          if (s.sending) return {};
          s.errors.clear();
          s.failure.reset();
          const std::string name(api::trim(s.name));
          if (name.empty()) s.errors["name"] = "Your name, so we know who we're answering.";
          const std::size_t n = message_chars(s);
          if (n < s.message_min)
            s.errors["message"] = "At least " + std::to_string(s.message_min) + " characters, so we can help (" +
                                  std::to_string(s.message_min - n) + " more).";
          if (!s.errors.empty()) return {};
          s.sending = true;
          api::Json body = {{"from", s.from ? *s.from : *account_address},
                            {"message", std::string(api::trim(s.editor.text))},
                            {"name", name},
                            {"topic", s.topic.key}};
          return Outcome{SendForm{token, std::move(body)}, {RememberName{name}}, std::nullopt};
        } else if constexpr (std::is_same_v<M, Sent>) {
          // Reset before the result is looked at, so that sending is possible again after a
          // refusal or a failure too.
          s.sending = false;
          if (std::holds_alternative<api::ContactSent>(m.result)) {
            s.sent_to = s.from ? *s.from : account_address.value_or("");
            s.editor.clear();
            return Outcome{std::nullopt, {}, sent_sound};
          }
          if (auto* invalid = std::get_if<api::ContactInvalid>(&m.result)) {
            s.errors.clear();
            // The service's field errors use the same map as the local checks, and the message
            // text is kept for correction.
            for (auto& [key, text] : invalid->fields) s.errors[key] = text;
            return {};
          }
          s.failure = std::get<api::ContactFailed>(m.result).error.text();
          return Outcome{std::nullopt, {}, alert_sound};
        } else if constexpr (std::is_same_v<M, WriteAnother>) {
          s.sent_to.reset();
          return {};
        } else if constexpr (std::is_same_v<M, ShowSent>) {
          s.sent_to = std::move(m.address);
          s.editor.clear();
          return {};
        } else if constexpr (std::is_same_v<M, Open>) {
          return Outcome{OpenUrl{std::move(m.url)}, {}, std::nullopt};
        } else if constexpr (std::is_same_v<M, CopyAddress>) {
          s.copied = true;
          return Outcome{CopyToClipboard{settings().contact_email}, {}, std::nullopt};
        } else if constexpr (std::is_same_v<M, SignIn>) {
          return Outcome{std::nullopt, {OpenAccount{}}, std::nullopt};
        } else {
          // Makes a message type without its own branch a compile error instead of letting it act
          // as BackToLibrary.
          static_assert(std::is_same_v<M, BackToLibrary>);
          return Outcome{std::nullopt, {OpenLibrary{}}, std::nullopt};
        }
      },
      std::move(message));
}

}  // namespace contact
