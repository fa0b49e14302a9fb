#pragma once
// What the App does with the library's effects and what it shows since the last visit; only the arms that
// deliver it include the screen's header.
#include <cstdint>
#include <vector>

#include "library/state.h"
#include "main/helpers.h"

Task run_library_effects(App& app, library::Effects effects);
bool library_has_open_layer(const library::LibraryState& library);
std::vector<library::VisitNote> since_last_visit(const App& app, std::int64_t today);
