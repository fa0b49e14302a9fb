#pragma once
// The page's answer to its messages: a task of its own messages and the
// effects the application carries out (notices, routed navigation).
#include <utility>
#include <vector>

#include "ui/runtime/task.h"
#include "workshop/message.h"
#include "workshop/state.h"

namespace workshop {

using Task = ui::Task<Message>;

struct Update {
  Task task;
  std::vector<Effect> effects;
};

Update update(Workshop& workshop, Message message, bool page_shown);

// Shows the details of an app, or the list (none, or a key no app has).
Task select_app(Workshop& workshop, std::optional<std::string> key);
// Moves the details page's gallery.
Task show_shot(Workshop& workshop, std::uint64_t index);

// The address "Get it" opens: the .NET 9 Desktop Runtime download page.
inline constexpr const char* runtime_download_url = "https://dotnet.microsoft.com/download/dotnet/9.0";

}  // namespace workshop
