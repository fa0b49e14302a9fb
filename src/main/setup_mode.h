#pragma once
// The elevated setup mode: a non-elevated copy of the program starts this one
// with administrator rights to install or remove companion apps. It performs
// each request, reporting one line per request in the result file
// ("go", then "ok" or "err " and the failure text), and exits without a window.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace setup_mode {

// One result line: "ok", or "err " and the text with every CR and LF made a
// blank; each ends with a line feed.
std::string result_line(const std::optional<std::string>& failure);

// Removes an app through its registered uninstaller; the failure text, or
// nothing on success.
std::optional<std::string> uninstall(std::string_view registry_key);
// Runs the installer inside an archive proven by its SHA-256.
std::optional<std::string> install(std::string_view archive_path, std::string_view sha256);

// Writes "go" and then one line per request of `requests` (the words after
// the result file), each as soon as its request has ended.
void run(std::ostream& result, const std::vector<std::string>& requests);

// When `args` hold "--tarnwick-setup" followed by a result file that can be
// created, runs the setup mode and returns true (the program then ends with
// code 0); false otherwise (the switch is ignored).
bool run_if_requested(const std::vector<std::string>& args);

}  // namespace setup_mode
