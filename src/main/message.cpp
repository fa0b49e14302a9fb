#include "main/message.h"

// Each of the variant's copy, move and assignments visits all the
// alternatives, the screens' own messages inside them too; one file each
// keeps any single compile small.
Message::Message() = default;
Message::~Message() = default;
