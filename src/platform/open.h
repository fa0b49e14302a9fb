#pragma once
// Opening an address with the desktop's default handler: a web page in the
// browser, a mail address in the mail program, a local file or folder.
// Linux: xdg-open, started without a shell with the address as its only
// argument.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// True for an http, https or mailto address and for the absolute path of an
// existing local file or folder. Everything else is refused: the default
// handler would also run programs, scripts and other schemes' handlers.
bool openable_address(std::string_view address);

// Hands the address to the default handler; the reason when it was refused or
// could not be handed over. May wait for the handler: call it off the
// user-interface thread.
std::optional<std::string> open_address(std::string_view address);

// The program started in place of xdg-open, so tests see what it receives;
// none restores xdg-open. Windows ignores it.
void set_opener_program(std::optional<std::filesystem::path> program);

}  // namespace platform
