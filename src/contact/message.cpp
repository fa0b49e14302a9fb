#include "contact/contact.h"

namespace contact {

TW_COMPILED_ONCE_DEFINITIONS(Message);

}  // namespace contact
