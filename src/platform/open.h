#pragma once
// Opening an address with the desktop's default handler: a web page in the
// browser, or one of the program's own folders in the file manager.
// Linux: xdg-open, started without a shell with the address as its only
// argument.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// True for a well-formed http or https address. Addresses come from the
// service (links, payment pages, store pages): anything else is refused, since
// the default handler would also run programs, scripts and other schemes'
// handlers, and a local path or file: address would open whatever it names.
bool openable_address(std::string_view address);

// Hands a web address to the default handler; the reason, as a sentence, when
// it was refused (nothing is started then) or could not be handed over. May
// wait for the handler: call it off the user-interface thread.
std::optional<std::string> open_address(std::string_view address);

// Shows a folder the program itself named (an add-on's install folder) in the
// file manager; only an existing folder is handed over, never a file. The
// folder is given as UTF-8 text, as the program shows it.
std::optional<std::string> open_folder(std::string_view folder);

// The program started in place of xdg-open, so tests see what it receives;
// none restores xdg-open. Windows ignores it.
void set_opener_program(std::optional<std::filesystem::path> program);

}  // namespace platform
