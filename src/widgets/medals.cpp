/*
 * Builds the four picture handles once, in a function-local static; medal_picture indexes them by
 * enum value, so this order must follow Medal.
 */
#include "widgets/medals.h"

#include "tw_widgets_medals_embedded.h"

namespace tower {

const std::array<ui::ImageHandle, 4>& medal_pictures() {
  static const std::array<ui::ImageHandle, 4> table = {
      ui::ImageHandle::from_static_bytes(medals::embedded("bronze")),
      ui::ImageHandle::from_static_bytes(medals::embedded("silver")),
      ui::ImageHandle::from_static_bytes(medals::embedded("gold")),
      ui::ImageHandle::from_static_bytes(medals::embedded("diamond")),
  };
  return table;
}

}  // namespace tower
