#include "tower/game/tower.h"

namespace tower {

TW_COMPILED_ONCE_DEFINITIONS(Message);

}  // namespace tower
