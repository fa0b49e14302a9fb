#pragma once
// The picture decoding that the preload command asks for, as a task of the
// articles screen.
#include "articles/state.h"
#include "ui/runtime/task.h"

namespace articles {

// Decodes the picture into the renderer's cache on a worker thread and
// answers PictureLoaded with the address, and the picture when it decoded.
ui::Task<Message> preload_task(const PreloadPicture& command);

}  // namespace articles
