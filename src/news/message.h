#pragma once
// The news page's messages, apart from its state so that the application's
// message can carry them without the page's records and layout.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "ui/core/compiled_once.h"
#include "ui/core/image.h"
#include "ui/render/images.h"

namespace news {

// ---- Messages ------------------------------------------------------------

struct Scrolled {
  float offset_y = 0;
  float view_height = 0;
};
struct ItemMeasured {
  std::string id;
  float height = 0;
};
struct HeaderMeasured {
  float height = 0;
};
struct ScrollToItem {
  std::size_t index = 0;
};
struct SetExpanded {
  std::string id;
  bool expanded = false;
};
struct MarkAllRead {};
struct OpenUrl {
  std::string url;
};
struct OpenSubject {
  std::string key;
  bool is_app = false;
};
struct OpenViewer {
  std::size_t item = 0;
  std::size_t image = 0;
};
struct GalleryStep {
  std::int32_t step = 0;
};
struct CloseViewer {};
struct Noop {};
struct GifReady {
  std::string url;
  std::optional<ui::images::AnimationRef> frames;  // none when decoding failed
};
struct CoverBlurred {
  std::string id;
  std::optional<ui::ImageHandle> picture;  // none when the cover did not decode
};

using MessageVariant =
    std::variant<Scrolled, ItemMeasured, HeaderMeasured, ScrollToItem, SetExpanded, MarkAllRead, OpenUrl, OpenSubject,
                 OpenViewer, GalleryStep, CloseViewer, Noop, GifReady, CoverBlurred>;
struct Message : MessageVariant {
  using MessageVariant::MessageVariant;
  TW_COMPILED_ONCE_MEMBERS(Message);
};

}  // namespace news
