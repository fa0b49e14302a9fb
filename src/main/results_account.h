#pragma once
// What the App does with the account screen's outcome; only the arms that
// deliver it include the screen's header.
#include "account/account.h"
#include "main/helpers.h"

Task run_account_outcome(App& app, account::Outcome outcome);
