/*
 * Holds the definitions matching the macro's member declarations inside Message.
 */
#include "account/message.h"

namespace account {

TW_COMPILED_ONCE_DEFINITIONS(Message);

}  // namespace account
