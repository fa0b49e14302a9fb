#pragma once
// Native folder and save dialogs. Each call blocks its thread until the user
// answers, so it runs on a worker thread, never on the user-interface thread.
// Linux: zenity, else kdialog, as a child process; without either the answer
// is nothing, as if the dialog had been closed.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The chosen folder, or nothing when the dialog was closed without a choice.
std::optional<std::filesystem::path> pick_folder(const std::string& title,
                                                 const std::optional<std::filesystem::path>& start);

struct SaveDialog {
  std::string title;
  std::string suggested_name;
  std::string filter_name;  // e.g. "JPEG picture"
  std::string extension;    // without the dot, e.g. "jpg"
};
// The chosen file, or nothing.
std::optional<std::filesystem::path> pick_save_file(const SaveDialog& dialog);

}  // namespace platform
