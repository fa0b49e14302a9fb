#pragma once
// The checklists screen's messages, apart from its state so that the
// application's message carries them without the documents, the products
// and the toolkit's tasks.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "ui/core/compiled_once.h"

namespace checklists {

namespace msg {
struct Open {  // an index card was pressed
  std::string key;
};
struct Back {};
struct Hover {  // a card under the pointer, or none
  std::optional<std::string> key;
};
struct Unhover {
  std::string key;
};
struct SelectPhase {
  std::size_t phase = 0;
};
struct ToggleItem {  // an item row of the shown phase
  std::size_t item = 0;
};
struct CheckCursor {};  // Space, or the mini view's "Check"
struct MoveCursor {     // the arrow keys: -1 and +1
  std::int32_t delta = 0;
};
struct NextPhase {};
struct PreviousPhase {};
struct ToggleAll {};
struct AskNewFlight {};
struct CancelNewFlight {};
struct ConfirmNewFlight {};
struct Compact {};
struct ScrollToCursor {};
}  // namespace msg

using MessageVariant =
    std::variant<msg::Open, msg::Back, msg::Hover, msg::Unhover, msg::SelectPhase, msg::ToggleItem, msg::CheckCursor,
                 msg::MoveCursor, msg::NextPhase, msg::PreviousPhase, msg::ToggleAll, msg::AskNewFlight,
                 msg::CancelNewFlight, msg::ConfirmNewFlight, msg::Compact, msg::ScrollToCursor>;
struct Message : MessageVariant {
  using MessageVariant::MessageVariant;
  TW_COMPILED_ONCE_MEMBERS(Message);
};

}  // namespace checklists
