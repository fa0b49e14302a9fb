/*
 * Carries out install and uninstall requests given on the command line and reports on each in a
 * result file. run_if_requested finds the switch and opens the file, run walks through the words,
 * and install or uninstall returns a failure text or nothing, which result_line turns into one
 * line. Requests run one after another, each waiting for its program to end, and a failed one does
 * not stop those after it. Only a request with missing words ends the run early.
 */
#include "main/setup_mode.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/registry.h"
#include "setup/installer.h"
#include "setup/registry_path.h"

namespace fs = std::filesystem;

namespace setup_mode {
namespace {

// Passed to installers and uninstallers alike: with nobody to answer a prompt, a visible question
// would leave run_and_wait waiting.
const std::vector<std::string> silent_switches = {"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART"};

// Folds only A to Z, independent of the locale; other bytes must match exactly. The size test
// comes first because std::equal reads as many characters from b as a has.
bool same_ascii_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return fold(x) == fold(y);
         });
}

// Value names are not case-sensitive in the registry.
const platform::RegistryValue* find_value(const platform::RegistryValues& values, std::string_view name) {
  for (const auto& [key, value] : values)
    if (same_ascii_ignoring_case(key, name)) return &value;
  return nullptr;
}

// Going through u8string makes the path read the bytes as UTF-8; a plain string would be read in
// the code page on Windows.
fs::path utf8_path(std::string_view s) { return fs::path(std::u8string(s.begin(), s.end())); }

std::string code_text(std::int32_t code) { return std::to_string(code); }

// Only called with a code other than 0. Codes without their own text show the number, so 4 gives
// "(code 4)".
std::string installer_failure(std::int32_t code) {
  switch (code) {
    case 1:
      return "The installer couldn't start. Is the .NET 9 Desktop Runtime installed?";
    case 2:
    case 5:
      return "The installation was canceled.";
    case 7:
    case 8:
      return "The installer couldn't prepare the installation: close the app, then try again.";
    default:
      return "The installer stopped with an error (code " + code_text(code) + ").";
  }
}

// A fresh folder "tarnwick-xxxxxxxx" under the system's temporary folder. It
// must be new: removing it afterwards must never take someone else's files.
std::variant<fs::path, std::string> make_work_folder() {
  std::random_device random;
  const fs::path parent = platform::system_temp_dir();
  std::error_code ec;
  // An error here is not examined, since creating the folder below then fails and reports it.
  fs::create_directories(parent, ec);
  for (int attempt = 0; attempt < 16; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "tarnwick-%08x", static_cast<unsigned>(random()));
    fs::path folder = parent / name;
    ec.clear();
    // create_directory returns false without an error when the folder already exists; only then is
    // another name tried. A real error ends the search at once, as a new name would not help.
    if (fs::create_directory(folder, ec)) return folder;
    if (ec) return ec.message();
  }
  return std::string("no unused folder name");
}

}  // namespace

std::string result_line(const std::optional<std::string>& failure) {
  if (!failure) return "ok\n";
  std::string text = *failure;
  // A line break inside the text would look like a further result to the reader. "a\r\nb" becomes
  // "err a  b", with two blanks.
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return "err " + text + "\n";
}

std::optional<std::string> uninstall(std::string_view registry_key) {
  std::optional<platform::RegistryValues> entry =
      platform::uninstall_entry(registry_key, platform::RegistryView::Machine64);
  // The 32-bit view is asked only if the 64-bit one has no entry, so an app registered in both is
  // removed through the 64-bit one.
  if (!entry) entry = platform::uninstall_entry(registry_key, platform::RegistryView::Machine32);
  if (!entry) return "This app isn't installed.";
  const platform::RegistryValue* command = find_value(*entry, "UninstallString");
  // A value of another type than text counts as no uninstaller, just like a missing one.
  const std::string* text = command ? std::get_if<std::string>(command) : nullptr;
  if (!text) return "This app has no uninstaller.";
  auto ran = platform::run_and_wait(registry_program_path(*text), silent_switches);
  if (auto* err = std::get_if<std::string>(&ran)) return "Can't start the uninstaller: " + *err;
  std::int32_t code = std::get<std::int32_t>(ran);
  if (code != 0) return "The uninstaller stopped with an error (code " + code_text(code) + ").";
  return std::nullopt;
}

std::optional<std::string> install(std::string_view archive_path, std::string_view sha256) {
  auto extracted = setup::extract_installer(archive_path, sha256);
  if (auto* err = std::get_if<std::string>(&extracted)) return *err;
  // Refers into `extracted`, which therefore has to stay alive until the installer's bytes are
  // written.
  auto& installer = std::get<setup::Installer>(extracted);

  auto made = make_work_folder();
  if (auto* err = std::get_if<std::string>(&made)) return "Can't prepare the installation: " + *err;
  const fs::path folder = std::get<fs::path>(made);

  // The steps sit in a lambda so that each early return still reaches the removal of the work
  // folder below.
  auto outcome = [&]() -> std::optional<std::string> {
    // A drive or stream mark in the name could write outside the folder.
    if (installer.name.find(':') != std::string::npos)
      return "Can't prepare the installation: the installer's name \"" + installer.name +
             "\" is not a plain file name.";
    const fs::path program = folder / utf8_path(installer.name);
    {
      std::ofstream out(program, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(installer.bytes.data()),
                static_cast<std::streamsize>(installer.bytes.size()));
      // Closed explicitly before the test, because buffered bytes may fail only when flushed. The
      // file must also be closed before it is started: Windows refuses to run a program still open
      // for writing.
      out.close();
      if (!out) return "Can't prepare the installation: can't write " + program.string() + ".";
    }
    std::error_code ec;
    // Adds the right to execute where the system needs one. A failure is ignored here, as starting
    // the program would then report it.
    fs::permissions(program, fs::perms::owner_all, fs::perm_options::add, ec);
    auto ran = platform::run_and_wait(program, silent_switches);
    if (auto* err = std::get_if<std::string>(&ran)) return "Can't start the installer: " + *err;
    std::int32_t code = std::get<std::int32_t>(ran);
    if (code != 0) return installer_failure(code);
    return std::nullopt;
  }();
  std::error_code ec;
  // Runs only after the installer has ended. Errors are ignored, so leftover files do not turn a
  // finished installation into a failure.
  fs::remove_all(folder, ec);
  return outcome;
}

void run(std::ostream& result, const std::vector<std::string>& requests) {
  // Flushes after each line, so whoever reads the file can follow the progress while later
  // requests still run.
  auto write = [&](std::string_view line) {
    result.write(line.data(), static_cast<std::streamsize>(line.size()));
    result.flush();
    result.clear();  // a failed write is ignored
  };
  write("go\n");
  std::size_t i = 0;
  // The index moves by the length of each request: for "uninstall", a key, "install", an archive
  // and a hash, it goes 0, 2, 5.
  while (i < requests.size()) {
    const std::string& word = requests[i];
    std::optional<std::string> failure;
    if (word == "uninstall") {
      // With the key missing there is nothing left to read, so one error line is written and the
      // loop ends.
      if (i + 1 >= requests.size()) {
        write(result_line("Bad request."));
        break;
      }
      failure = uninstall(requests[i + 1]);
      i += 2;
    } else if (word == "install") {
      if (i + 2 >= requests.size()) {
        write(result_line("Bad request."));
        break;
      }
      failure = install(requests[i + 1], requests[i + 2]);
      i += 3;
    } else {
      // Only the unknown word is skipped. Words meant as its arguments are then read as requests
      // themselves, and each may add an error line of its own.
      failure = "Bad request.";
      i += 1;
    }
    write(result_line(failure));
  }
}

bool run_if_requested(const std::vector<std::string>& args) {
  auto it = std::find(args.begin(), args.end(), "--tarnwick-setup");
  if (it == args.end() || it + 1 == args.end()) return false;
  // Binary mode keeps each line end a single LF on Windows too.
  std::ofstream result(utf8_path(*(it + 1)), std::ios::binary | std::ios::trunc);
  if (!result) return false;
  // With no words after the file name the list is empty, and only "go" is written.
  run(result, std::vector<std::string>(it + 2, args.end()));
  return true;
}

}  // namespace setup_mode
