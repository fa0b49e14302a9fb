#pragma once
// Installing, updating and removing an add-on folder. The simulator only
// ever sees a whole add-on: the new content is built beside the destination
// and takes its place by two renames.
#include <filesystem>
#include <optional>
#include <string>

#include "transfer/download.h"
#include "transfer/job.h"
#include "transfer/sims.h"
#include "transfer/swaps.h"

namespace transfer {

// The whole work of a transfer job; runs on the job's thread.
Outcome install(const Request& request, Job& job);
// The part of `install` after the download: checks, extraction and swap.
Outcome install_from_archive(const Request& request, Job& job, const Downloaded& downloaded);

// Takes the add-on folder out of the simulator's sight and deletes it on a
// thread of its own; a failure is the text for the user.
std::optional<std::string> uninstall(const std::filesystem::path& folder, Simulator sim);

// Undoes what an interrupted swap left beside `destination`: a backup with no
// destination gets its name back, other backups and staging folders go.
void clean_swap_leftovers(const std::filesystem::path& destination);

}  // namespace transfer
