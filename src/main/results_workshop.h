#pragma once
// What the App does with the companion-apps page's effects; only the arms that
// deliver it include the screen's header.
#include "main/helpers.h"
#include "workshop/update.h"

Task apply_workshop_update(App& app, workshop::Update update);
