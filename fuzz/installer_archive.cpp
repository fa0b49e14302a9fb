// A companion app's downloaded archive as any bytes. It is opened only once
// its SHA-256 is the expected one; the installer taken out of it is a top
// entry whose name ends with ".exe", so writing it into the work folder can
// not land anywhere else.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "check.h"
#include "setup/installer.h"

namespace {

namespace fs = std::filesystem;
fs::path folder;
fs::path archive;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = fs::temp_directory_path() / ("tarnwick-fuzz-installer-" + std::to_string(getpid()));
  fs::create_directories(folder);
  archive = folder / "app.zip";
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(folder, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::text_of(data, size);
  {
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string sha = setup::sha256_hex(bytes);
  const auto taken = setup::extract_installer(archive.string(), sha);
  if (const auto* failure = std::get_if<std::string>(&taken)) {
    fuzz::require(!failure->empty(), "a failure without a text", bytes);
  } else {
    const auto& installer = std::get<setup::Installer>(taken);
    fuzz::require(installer.name.find_first_of("/\\") == std::string::npos, "an installer below a folder", bytes);
    fuzz::require(installer.name.size() >= 4, "an installer name too short to end with .exe", bytes);
    std::string ending = installer.name.substr(installer.name.size() - 4);
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    fuzz::require(ending == ".exe", "an installer that is not a program", bytes);
  }
  // Another digest: refused whatever the archive holds.
  sha[0] = sha[0] == '0' ? '1' : '0';
  fuzz::require(std::holds_alternative<std::string>(setup::extract_installer(archive.string(), sha)),
                "an archive opened under a digest that is not its own", bytes);
  return 0;
}
