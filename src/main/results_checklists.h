#pragma once
// What the App does with the checklists screen's update; only the arms that
// deliver it include the screen's header.
#include "checklists/screen.h"
#include "main/helpers.h"

Task apply_checklists_update(App& app, checklists::Update update);
