#include "main/message.h"

// Copy-assigns a message, switching the held alternative when the two differ.
Message& Message::operator=(const Message&) = default;
