#pragma once
// What the App does with the contact form's command; only the arms that
// deliver it include the screen's header.
#include "contact/contact.h"
#include "main/helpers.h"

Task run_contact_command(App& app, contact::Command command);
