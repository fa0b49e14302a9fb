#pragma once
// The clipboard as a task: the text is written on the UI thread, where the
// system's clipboard belongs. It yields nothing, so it fits any message type;
// a clipboard that cannot be written leaves what was there.
#include <string>

#include "platform/clipboard.h"
#include "ui/runtime/host.h"
#include "ui/runtime/task.h"

namespace ui {

template <class M>
Task<M> clipboard_write(std::string text) {
  return Task<M>(task_detail::make(task_detail::Window{[text = std::move(text)](runtime::WindowControl& w) -> std::any {
    platform::write_clipboard(w.native_handle(), text);
    return {};
  }}));
}

}  // namespace ui
