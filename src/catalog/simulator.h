#pragma once
// The two simulators a product can be built for. Also the index of every
// per-simulator pair.
#include <cstdint>
#include <string_view>

enum class Simulator : std::uint8_t { fs2020 = 0, fs2024 = 1 };

namespace catalog {

// "fs2020" / "fs2024": the simulator's code in the catalog.
constexpr std::string_view sim_code(Simulator sim) { return sim == Simulator::fs2024 ? "fs2024" : "fs2020"; }
// "FS2020" / "FS2024": its short label in user texts.
constexpr std::string_view sim_short(Simulator sim) { return sim == Simulator::fs2024 ? "FS2024" : "FS2020"; }

}  // namespace catalog
