#include "contact/tasks.h"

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
                                return FormLoaded{r ? std::move(*r) : std::nullopt};
                              });
}

Task send_contact_task(std::optional<std::string> token, api::Json body) {
  return tasks::blocking_task(
      [token = std::move(token), body = std::move(body)] { return api::send_contact(token, body); },
      [](std::optional<api::ContactResult> r) -> Message {
        if (!r) return Sent{api::ContactFailed{api::ApiError::Offline{}}};
        return Sent{std::move(*r)};
      });
}

std::optional<Task> task_for(Command command) {
  if (std::holds_alternative<FetchForm>(command)) return fetch_contact_form_task();
  if (auto* send = std::get_if<SendForm>(&command)) return send_contact_task(send->token, std::move(send->body));
  return std::nullopt;
}

}  // namespace contact
