#pragma once
// System libraries opened while the program runs, for facilities that only
// some runs use (the network, the credential store, sound): linked, each
// would be mapped and relocated, with its whole chain, before the first
// window. Linux: dlopen by soname; Windows: LoadLibraryW.
#include <optional>
#include <string>
#include <variant>

namespace platform {

struct Library {
  void* handle = nullptr;  // kept open for the rest of the run
};

// The library of that file name, or the system's reason it cannot be opened.
std::variant<Library, std::string> open_library(const std::string& name);

// The address of an exported symbol of the library or of what it depends on;
// null when there is none.
void* library_symbol(Library library, const char* name);

// Fills each function pointer of a table from the library: `bind(symbol,
// "name")` for each, then `missing()` names the first one not found.
class LibraryBinder {
 public:
  explicit LibraryBinder(Library library) : library_(library) {}
  template <class F>
  void bind(F& slot, const char* name) {
    slot = reinterpret_cast<F>(library_symbol(library_, name));
    if (!slot && missing_.empty()) missing_ = name;
  }
  const std::string& missing() const { return missing_; }

 private:
  Library library_;
  std::string missing_;
};

// Why a table of a library's functions could not be filled.
struct LibraryRefusal {
  bool opened = false;  // it opened, but lacks the function `reason` names
  std::string reason;   // else the system's reason it can't be opened
};

// Opens the library `name` and lets `bind_all` fill a table through a
// LibraryBinder; the refusal when it can't be opened or lacks a function.
template <class BindAll>
std::optional<LibraryRefusal> bind_library(const std::string& name, BindAll bind_all) {
  auto opened = open_library(name);
  if (auto* why = std::get_if<std::string>(&opened)) return LibraryRefusal{false, *why};
  LibraryBinder binder(std::get<Library>(opened));
  bind_all(binder);
  if (!binder.missing().empty()) return LibraryRefusal{true, binder.missing()};
  return std::nullopt;
}

}  // namespace platform
