/*
 * Expands TW_COMPILED_ONCE_DEFINITIONS for Message in this source file.
 */
#include "contact/message.h"

namespace contact {

TW_COMPILED_ONCE_DEFINITIONS(Message);

}  // namespace contact
