#include "platform/library.h"

#include <dlfcn.h>

namespace platform {

std::variant<Library, std::string> open_library(const std::string& name) {
  // Local scope: its symbols must not stand in for anyone else's.
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    return std::string(why ? why : "the library can't be opened");
  }
  return Library{handle};
}

void* library_symbol(Library library, const char* name) {
  return library.handle ? dlsym(library.handle, name) : nullptr;
}

}  // namespace platform
