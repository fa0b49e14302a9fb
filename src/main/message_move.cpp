#include "main/message.h"

// Moves the held alternative out; the source keeps its alternative, moved-from.
Message::Message(Message&&) noexcept = default;
