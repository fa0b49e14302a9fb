#pragma once
// The desktop side of the screens' commands: opening an address in the
// user's browser (or mail program, or file manager) and copying a text.
// Neither answers with a message; a failure leaves things as they were.
#include <cstdio>
#include <optional>
#include <string>
#include <variant>

#include "account/account.h"
#include "contact/contact.h"
#include "platform/open.h"
#include "ui/runtime/clipboard.h"
#include "ui/runtime/task.h"

// Opens the address on a thread of its own (the handler may take a while);
// anything but a web address is refused and nothing is started. The screens
// ignore a failure; the reason goes to standard error.
template <class M>
ui::Task<M> open_url_task(std::string address) {
  return ui::perform(
             [address = std::move(address)] {
               if (auto failure = platform::open_address(address)) std::fprintf(stderr, "%s\n", failure->c_str());
               return std::monostate{};
             },
             [](std::monostate done) { return done; })
      .template discard<M>();
}

// Shows one of the program's own folders in the file manager, the same way.
template <class M>
ui::Task<M> open_folder_task(std::string folder) {
  return ui::perform(
             [folder = std::move(folder)] {
               if (auto failure = platform::open_folder(folder)) std::fprintf(stderr, "%s\n", failure->c_str());
               return std::monostate{};
             },
             [](std::monostate done) { return done; })
      .template discard<M>();
}

// Puts the text on the clipboard.
template <class M>
ui::Task<M> copy_text_task(std::string text) {
  return ui::clipboard_write<M>(std::move(text));
}

// The task of one of the account's user-interface commands; none for its
// requests, which account::task_for turns into tasks.
template <class M>
std::optional<ui::Task<M>> ui_command_task(const account::Command& command) {
  if (const auto* open = std::get_if<account::OpenUrl>(&command)) return open_url_task<M>(open->url);
  if (const auto* focus = std::get_if<account::FocusWidget>(&command)) return ui::focus<M>(focus->id);
  return std::nullopt;
}

// The task of one of the contact page's user-interface commands; none for its
// requests, which contact::task_for turns into tasks.
template <class M>
std::optional<ui::Task<M>> ui_command_task(const contact::Command& command) {
  if (const auto* open = std::get_if<contact::OpenUrl>(&command)) return open_url_task<M>(open->url);
  if (const auto* copy = std::get_if<contact::CopyToClipboard>(&command)) return copy_text_task<M>(copy->text);
  return std::nullopt;
}
