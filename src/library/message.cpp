/*
 * Expands `TW_COMPILED_ONCE_DEFINITIONS` for `Message`, whose struct uses the matching
 * `TW_COMPILED_ONCE_MEMBERS`.
 */
#include "library/message.h"

namespace library {

TW_COMPILED_ONCE_DEFINITIONS(Message);

}  // namespace library
