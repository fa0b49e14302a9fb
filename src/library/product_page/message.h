#pragma once
// The product page's messages, apart from its views so that the application's
// message can carry them without the toolkit's widgets.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "library/message.h"
#include "ui/core/compiled_once.h"

namespace product {

enum class ProductMode : std::uint8_t { Dashboard = 0, Showcase = 1 };

namespace pmsg {
struct Back {};
struct SetMode {
  ProductMode mode = ProductMode::Dashboard;
};
struct SetSimulator {
  bool fs2024 = false;
};
struct Library {
  library::Message message;
};
struct ShowHero {
  std::size_t index = 0;
};
struct Buy {
  std::string address;  // empty when the product has none
};
struct RecheckPurchase {};
}  // namespace pmsg

using MessageVariant = std::variant<pmsg::Back, pmsg::SetMode, pmsg::SetSimulator, pmsg::Library, pmsg::ShowHero,
                                    pmsg::Buy, pmsg::RecheckPurchase>;
struct Message : MessageVariant {
  using MessageVariant::MessageVariant;
  TW_COMPILED_ONCE_MEMBERS(Message);
};

}  // namespace product
