#pragma once
// Tasks that show a native dialog and answer with the user's choice. The
// dialog blocks only its own worker thread; the application keeps handling
// messages meanwhile.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/dialogs.h"
#include "tasks/run_blocking.h"

namespace tasks {

// Answers `make(folder)`, the folder absent when the dialog was closed
// without a choice (or its worker died).
template <class Make>
auto folder_dialog_task(std::string title, std::optional<std::filesystem::path> start, Make make) {
  return blocking_task(
      [title = std::move(title), start = std::move(start)] { return platform::pick_folder(title, start); },
      [make = std::move(make)](std::optional<std::optional<std::filesystem::path>> chosen) {
        return make(chosen ? *chosen : std::nullopt);
      });
}

// "Your FS2020 add-ons folder": the title of the Community folder dialog.
inline std::string community_folder_title(bool fs2024) {
  return std::string("Your ") + (fs2024 ? "FS2024" : "FS2020") + " add-ons folder";
}
// "Folder for {name} on FS2024", or "Move {name} to" for a move.
inline std::string product_folder_title(const std::string& name, bool fs2024, bool move) {
  if (move) return "Move " + name + " to";
  return "Folder for " + name + " on " + (fs2024 ? "FS2024" : "FS2020");
}

// Shows the save dialog and, when a file was chosen, runs `work(path)` on the
// same worker thread; answers `make(result)` with the work's result, or
// nothing when no file was chosen or the worker died.
template <class Work, class Make>
auto save_dialog_task(platform::SaveDialog dialog, Work work, Make make) {
  using Result = std::invoke_result_t<Work&, const std::filesystem::path&>;
  return blocking_task(
      [dialog = std::move(dialog), work = std::move(work)]() mutable -> std::optional<Result> {
        auto path = platform::pick_save_file(dialog);
        if (!path) return std::nullopt;
        return work(*path);
      },
      [make = std::move(make)](std::optional<std::optional<Result>> r) {
        return make(r ? std::move(*r) : std::optional<Result>{});
      });
}

}  // namespace tasks
