#pragma once
// The account's requests as tasks: each runs one blocking call on a thread of
// its own and answers with one account message. When a worker ends without a
// result, every account task answers ActionDone with ApiError::Offline.
#include <functional>

#include "account/account.h"
#include "tasks/run_blocking.h"

namespace account {

using Task = tasks::Future<Message>;

// A worker and the message built from its result; a worker that ends
// without one (it threw) gives ActionDone with ApiError::Offline.
template <class T, class Make>
Task account_task(std::function<T()> worker, Make make) {
  return tasks::blocking_task(std::move(worker), [make = std::move(make)](std::optional<T> result) -> Message {
    if (!result) return ActionDone{api::ApiError::Offline{}};
    return make(std::move(*result));
  });
}

Task fetch_me_task(std::string token);
Task start_sign_in_task(std::string address, std::string device_name);
Task poll_sign_in_task(std::string request_id, std::uint32_t generation);
Task account_post_task(std::string token, std::string path, api::Json body);
Task add_email_task(std::string token, std::string address);
Task verify_email_task(std::string token, std::string address, std::string code);
Task find_purchases_task(std::string token, std::string address);
Task delay_task(std::chrono::seconds after, Message message);

// The task of a request command; none for the user-interface commands
// (FocusWidget, OpenUrl), which the caller performs itself.
std::optional<Task> task_for(Command command);

// The worker bodies, callable on any thread.
std::variant<api::Me, api::ApiError> fetch_me(const std::string& token);

}  // namespace account
