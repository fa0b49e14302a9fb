/*
 * Invokes the definitions macro matching the members macro inside Message.
 */
#include "workshop/message.h"

namespace workshop {

TW_COMPILED_ONCE_DEFINITIONS(Message);

}  // namespace workshop
