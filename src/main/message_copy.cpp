/*
 * Copy-constructs a message by copying whichever alternative the source holds.
 */
#include "main/message.h"

Message::Message(const Message&) = default;
