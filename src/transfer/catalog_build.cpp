#include "transfer/test_cli.h"

namespace transfer {

// Filled in from the catalog module once it is part of the build.
std::optional<HarnessBuild> catalog_build(std::string_view, Simulator) { return std::nullopt; }

}  // namespace transfer
