#pragma once
// The articles screen's messages, apart from its state so that the
// application's message can carry them without the screen's records.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "blur/picture.h"
#include "ui/core/compiled_once.h"
#include "ui/core/image.h"

namespace articles {

// ---- Messages --------------------------------------------------------------

struct Hover {
  std::optional<std::string> slug;
};
struct Unhover {
  std::string slug;
};
struct Open {
  std::string slug;
};
struct Back {};
struct Scrolled {
  float y = 0;
  float viewport = 0;
  float content = 0;
};
// The reader is measured and jumped through by section (a heading and the
// blocks under it), not block by block: a section is the unit the reader
// lays out and the contents list points at.
struct SectionMeasured {
  std::size_t index = 0;
  float height = 0;
};
struct JumpToSection {
  std::size_t index = 0;
};
struct OpenLink {
  std::string url;
};
struct OpenImage {
  std::uint32_t index = 0;
};
struct StepImage {
  std::int32_t step = 0;
};
struct CloseImage {};
struct Ignore {};
struct PicturesFetched {
  std::uint64_t count = 0;  // 0 also when the download failed
};
struct PictureLoaded {
  std::string url;
  std::optional<ui::ImageHandle> picture;  // none when it did not decode
};
struct CoverBlurred {
  std::string slug;
  std::optional<blur::BlurredPicture> picture;
};

using MessageVariant =
    std::variant<Hover, Unhover, Open, Back, Scrolled, SectionMeasured, JumpToSection, OpenLink, OpenImage, StepImage,
                 CloseImage, Ignore, PicturesFetched, PictureLoaded, CoverBlurred>;
struct Message : MessageVariant {
  using MessageVariant::MessageVariant;
  TW_COMPILED_ONCE_MEMBERS(Message);
};

}  // namespace articles
