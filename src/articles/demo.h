#pragma once
// The demo documents compiled into the program: a list of nine articles and
// their nine bodies, one document a line.
#include <string_view>

namespace articles {

std::string_view demo_list_bytes();
std::string_view demo_bodies_bytes();

}  // namespace articles
