/*
 * Fills a table of libzip functions at run time and keeps one copy for the process.
 * open_library_file does the binding and words the failure; library() runs it once for the
 * system's file and stores either the table or the sentence that missing_library_text() returns.
 */
#include "transfer/zip_library.h"

#include <mutex>

#include "platform/library.h"

namespace ziplib {

namespace {
std::once_flag once;
Library table;
bool loaded = false;
std::string missing_text;
}  // namespace

std::variant<Library, std::string> open_library_file(const std::string& file) {
  Library out;
  auto refused = platform::bind_library(file, [&out](platform::LibraryBinder& bind) {
    bind.bind(out.open, "zip_open");
    bind.bind(out.open_from_source, "zip_open_from_source");
    bind.bind(out.discard, "zip_discard");
    bind.bind(out.get_num_entries, "zip_get_num_entries");
    bind.bind(out.stat_init, "zip_stat_init");
    bind.bind(out.stat_index, "zip_stat_index");
    bind.bind(out.fopen_index, "zip_fopen_index");
    bind.bind(out.fread, "zip_fread");
    bind.bind(out.fclose, "zip_fclose");
    bind.bind(out.compression_method_supported, "zip_compression_method_supported");
    bind.bind(out.source_buffer_create, "zip_source_buffer_create");
    bind.bind(out.source_free, "zip_source_free");
    bind.bind(out.error_init, "zip_error_init");
    bind.bind(out.error_fini, "zip_error_fini");
  });
  // The table is handed out only when nothing was refused, so callers never get a partly bound
  // one; `opened` then tells an unopenable file from a missing function.
  if (!refused) return out;
  if (!refused->opened)
    return "Tarnwick can't read archives: its archive library " + file + " can't be opened (" + refused->reason +
           "). Install libzip, then start Tarnwick again.";
  return "Tarnwick can't read archives: its archive library " + file + " has no " + refused->reason +
         ". Install a current libzip, then start Tarnwick again.";
}

const Library* library() {
  // A failure is remembered like a success: later calls return null without trying again.
  std::call_once(once, [] {
    auto opened = open_library_file(system_library_file);
    if (auto* why = std::get_if<std::string>(&opened)) {
      missing_text = std::move(*why);
      return;
    }
    table = std::get<Library>(opened);
    loaded = true;
  });
  return loaded ? &table : nullptr;
}

// Calls library() first so the text is settled before it is read; it stays empty when loading
// succeeded.
const std::string& missing_library_text() {
  library();
  return missing_text;
}

}  // namespace ziplib
