/*
 * Holds the one compiled copy of the definitions that message.h declares for Message.
 */
#include "library/product_page/message.h"

namespace product {

TW_COMPILED_ONCE_DEFINITIONS(Message);

}  // namespace product
