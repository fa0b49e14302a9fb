#pragma once
// The JSON text of an airport document: the seventeen keys in their order,
// every number but `capacity` a whole number.
#include <string>

#include "author.h"

namespace author {

std::string write_document(const Site& site);

}  // namespace author
