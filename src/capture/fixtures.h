#pragma once
// The demo data that screenshot scenarios share: the fake account, the
// folder choice, the jigsaw cells, and the fixed values screenshot mode runs
// with instead of the user's.
#include <cstdint>
#include <utility>
#include <vector>

#include "api/records.h"
#include "main/message.h"

namespace capture {

// The three example addresses of the fake account; C is only ever typed.
inline constexpr const char* address_a = "pilot@example.com";
inline constexpr const char* address_b = "hangar@example.net";
inline constexpr const char* address_c = "new.pilot@example.org";

// What the account scenario types of the six-digit verification code.
inline constexpr const char* demo_code_digits = "4817";

// The day screenshot mode takes as today and as the previous visit.
inline constexpr const char* demo_today = "2026-10-15";
// The first name the contact form starts with in screenshot mode.
inline constexpr const char* demo_contact_name = "Lorvanne";

// The signed-in account the scenarios show: six owned add-ons bought with
// two addresses, and three devices.
api::Me fake_account();

// A folder chosen for "747-tallow" on FS2024.
Message folder_step();

// The 34 cells, as (row, column) of the 7 x 12 board, that the jigsaw
// scenario places: the left and top edges first.
std::vector<std::pair<std::uint16_t, std::uint16_t>> jigsaw_cells();

}  // namespace capture
