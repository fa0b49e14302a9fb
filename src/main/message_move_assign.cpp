#include "main/message.h"

// Move-assigns a message; being noexcept, an exception in here ends the program.
Message& Message::operator=(Message&&) noexcept = default;
