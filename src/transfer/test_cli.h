#pragma once
// The developer harness behind --transfer-test: one real transfer without a
// window, logged line by line.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "transfer/sims.h"

namespace transfer {

// What the harness needs of a product's build for one simulator.
struct HarnessBuild {
  std::string sim;
  std::vector<std::string> packages;
};
using BuildLookup = std::function<std::optional<HarnessBuild>(std::string_view product, Simulator sim)>;

// The build from the catalog (its cached copy first, else the built-in one).
std::optional<HarnessBuild> catalog_build(std::string_view product, Simulator sim);

// True when the command line asked for the harness and it ran; the program
// then ends with success.
bool test_cli(const std::vector<std::string>& args, const BuildLookup& lookup = catalog_build);

// The fifth argument: a whole number of MiB, optionally with a leading "+".
std::optional<std::uint64_t> pause_limit(std::string_view arg);
// The remaining-time part of a status line: "None" or "Some(n)".
std::string remaining_text(std::uint8_t phase, std::uint64_t done, std::uint64_t total, std::uint64_t rate);

}  // namespace transfer
