#include "checklists/screen.h"

namespace checklists {

TW_COMPILED_ONCE_DEFINITIONS(Message);

}  // namespace checklists
