#include "jigsaw/message.h"

namespace jigsaw {

TW_COMPILED_ONCE_DEFINITIONS(Message);

}  // namespace jigsaw
