#pragma once
// The demo library written out as real folders, for the scenarios that need
// a state only a disk can give (a Community link that leads nowhere): the
// library then finds it with its ordinary rescan.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "library/state.h"

namespace capture {

using DemoFolders = std::array<library::SimFolders, 2>;

// Writes each installed record of `state` into `base` as the package folder
// of its build (with a manifest of its version), in the sandbox layout of
// sims::test_folders, and links it from its simulator's Community folder when
// `state` gives that simulator one. The link of `dead` points at a folder
// that is gone. Whatever stood in `base` is removed first. Answers the
// folders to hand to the library, or the sentence of the first failure.
std::variant<DemoFolders, std::string> write_demo_disk(const std::filesystem::path& base,
                                                       const library::LibraryState& state,
                                                       const std::optional<library::InstalledKey>& dead);

}  // namespace capture
