#pragma once
// The contact page's two requests as tasks.
#include "contact/contact.h"
#include "tasks/run_blocking.h"

namespace contact {

using Task = tasks::Future<Message>;

// GET "contact" read as the form's description; none on any failure.
Task fetch_contact_form_task();
// api::send_contact; a worker that ends without a result gives Offline.
Task send_contact_task(std::optional<std::string> token, api::Json body);
// The task of a request command; none for OpenUrl and CopyToClipboard.
std::optional<Task> task_for(Command command);

std::optional<api::ContactForm> fetch_contact_form();

}  // namespace contact
