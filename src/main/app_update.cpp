// The update's one visit over every alternative of the message, in a file of
// its own: it instantiates a call for each of them, which made the file that
// also builds the App the heaviest compile of the tree.
#include "main/arms.h"

Task App::update(Message message) {
  return std::visit([this](auto&& m) { return handle(*this, std::move(m)); }, std::move(message));
}
