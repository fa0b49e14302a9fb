// Any bytes as a downloaded add-on archive: the checks, then (for archives
// they accept) the extraction into a staging folder. Whatever the archive
// holds, nothing is written outside the staging folder, and everything
// written there is one of the archive's entries below its top folder, at the
// size the entry declares.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <variant>

#include "check.h"
#include "transfer/archive.h"
#include "transfer/job.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch;
fs::path sandbox;
fs::path archive_file;
fs::path staging;

// Extraction of what the checks accepted is skipped above this many bytes,
// which only a compression bomb reaches from a small input.
constexpr std::uint64_t kExtractLimit = 8u << 20;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const fs::path root = fs::temp_directory_path() / ("tarnwick-fuzz-archive-" + std::to_string(getpid()));
  fs::remove_all(root);
  scratch = root;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(scratch, ec);
  });
  archive_file = root / "download.zip";
  sandbox = root / "Community";
  staging = sandbox / "addon-a.tarnwick-new";
  fs::create_directories(sandbox);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::text_of(data, size);
  {
    std::ofstream out(archive_file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const auto checked = transfer::archive::check(archive_file, {"addon-a", "ADDON-B"}, catalog::Version{1, 0, 0});
  if (const auto* text = std::get_if<std::string>(&checked)) {
    fuzz::require(!text->empty(), "a refusal without a text", bytes);
    return 0;
  }
  const auto& ok = std::get<transfer::archive::Checked>(checked);
  for (const auto& entry : ok.entries) {
    fuzz::require(ok.unpacked >= entry.size, "the unpacked size is less than one entry's", bytes);
  }
  if (ok.unpacked > kExtractLimit) return 0;

  std::set<fs::path> expected{staging};
  for (const auto& entry : ok.entries) {
    fs::path p = staging;
    for (const auto& part : entry.parts) {
      p /= part;
      expected.insert(p);
    }
  }
  fs::remove_all(sandbox);
  fs::create_directories(staging);
  transfer::Job job;
  const auto extracted = transfer::archive::extract(archive_file, ok, staging, job);
  for (const auto& e : fs::recursive_directory_iterator(sandbox)) {
    fuzz::require(expected.count(e.path()) == 1, "extraction wrote " + e.path().string(), bytes);
    fuzz::require(!e.is_symlink(), "extraction made a link " + e.path().string(), bytes);
  }
  if (!std::holds_alternative<transfer::archive::Extracted>(extracted)) return 0;
  // A finished extraction wrote every file at the size its entry declares.
  std::uint64_t files = 0;
  for (const auto& entry : ok.entries) {
    if (entry.is_folder) continue;
    fs::path p = staging;
    for (const auto& part : entry.parts) p /= part;
    fuzz::require(fs::file_size(p) == entry.size, "extracted size differs from the declared one", bytes);
    files += entry.size;
  }
  fuzz::require(job.done.load() == files, "progress differs from the bytes written", bytes);
  return 0;
}
