#include "news/message.h"

namespace news {

TW_COMPILED_ONCE_DEFINITIONS(Message);

}  // namespace news
