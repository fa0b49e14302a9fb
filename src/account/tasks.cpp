/*
 * Turns the commands that update returns into tasks. task_for picks a builder by command type; the
 * builder pairs a blocking service call with a function that wraps its result in a message, and
 * account_task joins the two. The worker functions own their strings, because they run after the
 * builder has returned. Service errors travel inside the message as ordinary values, so update
 * decides what they mean.
 */
#include "account/tasks.h"

#include "tasks/delay_task.h"

namespace account {

// An answer that does not read as an account record is reported as Offline, so the caller sees
// either a full record or an error.
std::variant<api::Me, api::ApiError> fetch_me(const std::string& token) {
  auto result = api::call("GET", "me", token, std::nullopt);
  if (auto* e = std::get_if<api::ApiError>(&result)) return *e;
  auto me = api::Me::deserialize(std::get<api::Json>(result));
  if (!me) return api::ApiError::Offline{};
  return std::move(*me);
}

Task fetch_me_task(std::string token) {
  return account_task<std::variant<api::Me, api::ApiError>>([token = std::move(token)] { return fetch_me(token); },
                                                            [](auto r) -> Message { return MeLoaded{std::move(r)}; });
}

Task start_sign_in_task(std::string address, std::string device_name) {
  // The address is copied into both functions, since one sends it and the other reports it. Moving
  // it into one could leave the other empty, as the order in which arguments are evaluated is not
  // fixed.
  return account_task<std::variant<api::AuthStart, api::ApiError>>(
      [address, device_name = std::move(device_name)] { return api::auth_start(address, device_name); },
      [address](auto r) -> Message {
        return LinkSent{address, std::move(r)};
      });
}

Task poll_sign_in_task(std::string request_id, std::uint32_t generation) {
  return account_task<api::PollResult>([id = std::move(request_id)] { return api::auth_poll(id); },
                                       [generation](auto r) -> Message {
                                         // The generation is not sent to the service; it only
                                         // comes back with the answer so that update can tell a
                                         // stale one.
                                         return PollAnswered{generation, std::move(r)};
                                       });
}

Task account_post_task(std::string token, std::string path, api::Json body) {
  return account_task<JsonOrError>(
      [token = std::move(token), path = std::move(path), body = std::move(body)] {
        return api::body_or_error(api::call("POST", path, token, body));
      },
      [](auto r) -> Message { return ActionDone{std::move(r)}; });
}

Task add_email_task(std::string token, std::string address) {
  return account_task<JsonOrError>(
      [token = std::move(token), address] {
        return api::body_or_error(api::call("POST", "me/emails/add", token, api::Json{{"email", address}}));
      },
      [address](auto r) -> Message {
        // The address returns with the answer because update stores it as the pending one only
        // then, and the field may have changed meanwhile.
        return CodeSent{std::move(r), address};
      });
}

Task verify_email_task(std::string token, std::string address, std::string code) {
  return account_task<JsonOrError>(
      [token = std::move(token), address, code = std::move(code)] {
        return api::body_or_error(
            api::call("POST", "me/emails/verify", token, api::Json{{"code", code}, {"email", address}}));
      },
      [address](auto r) -> Message {
        return Verified{std::move(r), address};
      });
}

Task find_purchases_task(std::string token, std::string address) {
  return account_task<JsonOrError>(
      [token = std::move(token)] {
        // The request names no address. It is carried along only for the feedback line that
        // PurchasesFound produces, so here it can be moved.
        return api::body_or_error(api::call("POST", "me/find-purchases", token, api::Json::object()));
      },
      [address = std::move(address)](auto r) -> Message {
        return PurchasesFound{std::move(r), address};
      });
}

Task delay_task(std::chrono::seconds after, Message message) { return tasks::delay_task(after, std::move(message)); }

// Passing a Delay through here is what keeps the sign-in polling going: its message returns to
// update when the time is up.
std::optional<Task> task_for(Command command) {
  return std::visit(
      [](auto&& c) -> std::optional<Task> {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, StartSignIn>) return start_sign_in_task(c.address, c.device_name);
        if constexpr (std::is_same_v<C, PollSignIn>) return poll_sign_in_task(c.request_id, c.generation);
        if constexpr (std::is_same_v<C, Delay>) return delay_task(c.after, std::move(c.message));
        if constexpr (std::is_same_v<C, FetchMe>) return fetch_me_task(c.token);
        if constexpr (std::is_same_v<C, AccountPost>) return account_post_task(c.token, c.path, c.body);
        if constexpr (std::is_same_v<C, AddEmailRequest>) return add_email_task(c.token, c.address);
        if constexpr (std::is_same_v<C, VerifyEmailRequest>) return verify_email_task(c.token, c.address, c.code);
        if constexpr (std::is_same_v<C, FindPurchasesRequest>) return find_purchases_task(c.token, c.address);
        // Reached by FocusWidget and OpenUrl. A new command type without a line above also ends
        // here and compiles without complaint, so a request added to Command needs its own line.
        return std::nullopt;
      },
      std::move(command));
}

}  // namespace account
