// A state file on disk with any bytes in it. A file that reads is left
// untouched; one that does not is moved aside to "<name>.bak" with its bytes
// intact and nothing is left under its own name; a text that is not UTF-8 is
// not read at all and stays where it is.
#include "json/state_file.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "check.h"
#include "main/prefs.h"

namespace {

namespace fs = std::filesystem;
fs::path folder;

std::optional<std::string> contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = fs::temp_directory_path() / ("tarnwick-fuzz-state-" + std::to_string(getpid()));
  fs::create_directories(folder);
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(folder, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const fs::path file = folder / "prefs.json";
  const fs::path bak = folder / "prefs.json.bak";
  std::error_code ec;
  fs::remove(bak, ec);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  const auto text = read_state_text(file);
  const auto prefs = read_state_file(file, [](std::string_view t) { return Prefs::read_map(t); });
  if (!text) {
    fuzz::require(!prefs, "settings read from a file that has no text", bytes);
    // A file that is no text is set aside whole, so no save can write over it.
    fuzz::require(!fs::exists(file), "a file without text stayed in place", bytes);
    fuzz::require(contents(bak) == bytes, "the file without text put aside lost its bytes", bytes);
  } else if (prefs) {
    fuzz::require(contents(file) == bytes && !fs::exists(bak), "a file that reads was touched", bytes);
    fuzz::require(Prefs::read_map(*text) == prefs, "the file and its text read differently", bytes);
  } else {
    fuzz::require(!fs::exists(file), "a file that does not read stayed in place", bytes);
    fuzz::require(contents(bak) == bytes, "the file put aside lost its bytes", bytes);
  }
  // What is written is what the next read finds.
  if (prefs) {
    fuzz::require(write_state_file(file, prefs->to_json()), "the settings could not be written", bytes);
    fuzz::require(read_state_file(file, [](std::string_view t) { return Prefs::read_map(t); }) ==
                      Prefs::read_map(prefs->to_json()),
                  "written settings read back differently", bytes);
  }
  return 0;
}
