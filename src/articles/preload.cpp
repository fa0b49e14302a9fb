/*
 * Wraps picture decoding as a task that answers with a message.
 */
#include "articles/preload.h"

#include "ui/runtime/images.h"

namespace articles {

ui::Task<Message> preload_task(const PreloadPicture& command) {
  // Captures copies, because the answer can arrive after command is gone.
  return ui::preload_image(command.picture, [url = command.url, picture = command.picture](bool decoded) -> Message {
    return Message(PictureLoaded{url, decoded ? std::optional(picture) : std::nullopt});
  });
}

}  // namespace articles
