// Qt's clipboard.
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

std::optional<std::string> write_clipboard(NativeHandle, std::string_view text) {
  // qGuiApp is null until the application object exists.
  if (!qGuiApp) return "there is no clipboard before the window system is started";
  // The length is passed along because a string_view need not end in a null character.
  QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  return std::nullopt;
}

}  // namespace platform
