/*
 * Expands the definitions macro that pairs with the members macro inside Message.
 */
#include "tower/game/message.h"

namespace tower {

TW_COMPILED_ONCE_DEFINITIONS(Message);

}  // namespace tower
