/*
 * Runs the contact form's requests through blocking_task and turns their results into messages for
 * update. task_for picks the task for a command, and failures also come back as messages, so the
 * form hears of them.
 */
#include "contact/tasks.h"

// GCC 12 warns about moving the result variant's strings as if they could be
// uninitialized (a known false report for std::variant).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace contact {

std::optional<api::ContactForm> fetch_contact_form() {
  auto result = api::call("GET", "contact");
  auto* value = std::get_if<api::Json>(&result);
  if (!value) return std::nullopt;
  auto form = api::ContactForm::deserialize(*value);
  if (!form) return std::nullopt;
  return std::move(*form);
}

Task fetch_contact_form_task() {
  return tasks::blocking_task([] { return fetch_contact_form(); },
                              [](std::optional<std::optional<api::ContactForm>> r) -> Message {
                                // Two layers of optional: the outer is empty when the worker gave
                                // no result, the inner when the request or its reading failed.
                                // Both become a FormLoaded without a form, which update ignores.
                                return FormLoaded{r ? std::move(*r) : std::nullopt};
                              });
}

Task send_contact_task(std::optional<std::string> token, api::Json body) {
  return tasks::blocking_task(
      [token = std::move(token), body = std::move(body)] { return api::send_contact(token, body); },
      [](std::optional<api::ContactResult> r) -> Message {
        static const api::ContactResult offline = api::ContactFailed{api::ApiError::Offline{}};
        return Sent{r ? std::move(*r) : offline};
      });
}

std::optional<Task> task_for(Command command) {
  if (std::holds_alternative<FetchForm>(command)) return fetch_contact_form_task();
  // The pointer refers to the local command, so the body can be moved out of it.
  if (auto* send = std::get_if<SendForm>(&command)) return send_contact_task(send->token, std::move(send->body));
  return std::nullopt;
}

}  // namespace contact
