#pragma once
// libzip, opened by the first archive the program reads instead of linked:
// with the cryptography and compression libraries it pulls in, it is mapped
// and relocated before the first window otherwise, which has no use for it.
// Every archive the program reads goes through this table.
#include <zip.h>

#include <string>
#include <variant>

namespace ziplib {

struct Library {
  decltype(&::zip_open) open = nullptr;
  decltype(&::zip_open_from_source) open_from_source = nullptr;
  decltype(&::zip_discard) discard = nullptr;
  decltype(&::zip_get_num_entries) get_num_entries = nullptr;
  decltype(&::zip_stat_init) stat_init = nullptr;
  decltype(&::zip_stat_index) stat_index = nullptr;
  decltype(&::zip_fopen_index) fopen_index = nullptr;
  decltype(&::zip_fread) fread = nullptr;
  decltype(&::zip_fclose) fclose = nullptr;
  decltype(&::zip_compression_method_supported) compression_method_supported = nullptr;
  decltype(&::zip_source_buffer_create) source_buffer_create = nullptr;
  decltype(&::zip_source_free) source_free = nullptr;
  decltype(&::zip_error_init) error_init = nullptr;
  decltype(&::zip_error_fini) error_fini = nullptr;
};

// The soname of the library the program is built against.
inline constexpr const char* system_library_file = "libzip.so.4";

// Opens a libzip by file name and fills the table; the sentence for the user
// when it can't be opened or lacks a function.
std::variant<Library, std::string> open_library_file(const std::string& file);

// The system's library, opened once by whichever thread asks first; null
// when it can't be opened.
const Library* library();

// The sentence for the user when library() is null.
const std::string& missing_library_text();

}  // namespace ziplib
