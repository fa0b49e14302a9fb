/*
 * Supplies, through one macro, the Message members that message.h declares.
 */
#include "articles/message.h"

namespace articles {

TW_COMPILED_ONCE_DEFINITIONS(Message);

}  // namespace articles
