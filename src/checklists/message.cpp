/*
 * Expands the definitions macro for Message, counterpart of the members macro in its class.
 */
#include "checklists/message.h"

namespace checklists {

TW_COMPILED_ONCE_DEFINITIONS(Message);

}  // namespace checklists
